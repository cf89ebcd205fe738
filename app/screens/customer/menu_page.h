#pragma once

#include "screens/customer/customer_screen_texts.h"
#include "screens/customer/menu_item_card_model.h"

#include <QHash>
#include <QScrollArea>
#include <QStringList>

class QLabel;

namespace talvorin {

class MenuItemCard;

/// The notes under a category page: the category's note and the store's
/// global note on a dark card; hidden while both are empty.
class CategoryNotesCard : public QWidget {
public:
    explicit CategoryNotesCard(QWidget* parent = nullptr);
    void setNotes(const CategoryNotesTexts& notes);
    const CategoryNotesTexts& notes() const { return notes_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    CategoryNotesTexts notes_;
    QLabel* category_ = nullptr;
    QLabel* global_ = nullptr;
};

/// One category page: a grid of menu cards (1 to 4 columns by width) and
/// the notes card, in a vertical scroll area. Cards are kept by dish id and
/// reused across refreshes: a refresh that changes one dish touches one
/// card, and the scroll position stays where the guest left it. A layout
/// moves, resizes and shows only the cards whose place changed.
class MenuPage : public QScrollArea {
    Q_OBJECT
public:
    explicit MenuPage(const QString& category, QWidget* parent = nullptr);

    const QString& category() const { return category_; }

    /// The dishes of this category in menu order; `editing` sets the card
    /// height. Cards of dishes no longer listed go. A model may be the one
    /// its card already shows (card(id)->model()): that card stays as it is.
    void setCards(const QList<const MenuCardModel*>& models, bool editing);
    void setNotes(const CategoryNotesTexts& notes);

    MenuItemCard* card(const QString& dishId) const { return cards_.value(dishId); }
    /// The card at a place of the grid (menu order), or nullptr past the end.
    MenuItemCard* cardAt(qsizetype position) const {
        return position < orderCards_.size() ? orderCards_[position] : nullptr;
    }
    QStringList dishIds() const { return order_; }
    CategoryNotesCard* notesCard() const { return notes_; }
    int columns() const { return columns_; }
    /// How many times the grid was laid out again (tests count them).
    int layoutCount() const { return layoutCount_; }
    /// How many cards the layouts moved or resized in all (tests count them).
    int cardPlacements() const { return cardPlacements_; }

Q_SIGNALS:
    void cardTapped(const QString& dishId);
    void addClicked(const QString& dishId);
    void editClicked(const QString& dishId);
    void soldOutActionClicked(const QString& dishId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MenuItemCard* makeCard(const QString& dishId);
    void relayout();

    QString category_;
    QWidget* content_ = nullptr;
    CategoryNotesCard* notes_ = nullptr;
    QHash<QString, MenuItemCard*> cards_;
    QStringList order_;
    QList<MenuItemCard*> orderCards_; // the cards of order_, place for place
    bool editing_ = false;
    int columns_ = 1;
    int layoutCount_ = 0;
    int cardPlacements_ = 0;
    int laidOutWidth_ = -1;
};

} // namespace talvorin
