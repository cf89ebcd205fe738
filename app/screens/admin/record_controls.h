#pragma once

#include "platform/ui/icon.h"
#include "screens/admin/store_record_rules.h"

#include <QHash>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>

class QAbstractButton;
class QFrame;
class QToolButton;

namespace talvorin::admin {

class TextField;

// Controls shared by the store record editors.

/// The five language fields of a record: "English" beside "日本語",
/// "简体中文" beside "繁體中文", "한국어" alone; each a one-line field.
/// Editors are named "<prefix>_<lang>".
class LanguageFields : public QWidget {
    Q_OBJECT
public:
    LanguageFields(const QString& prefix, QWidget* parent = nullptr);

    /// Sets every field (a language without a text: empty) without
    /// reporting it as typed.
    void setTexts(const LanguageTexts& texts);
    /// `base` with the five languages as typed.
    LanguageTexts texts(LanguageTexts base = {}) const;
    TextField* field(const QString& language) const { return fields_.value(language); }
    void setPrefix(const QString& prefix);

Q_SIGNALS:
    void edited();

private:
    QHash<QString, TextField*> fields_;
};

/// The head of a record's card, added to `column`: `title` in bold at the
/// start and a red delete button at the end, which is returned.
QToolButton* addCardHeader(QVBoxLayout* column, const QString& title, QWidget* card);

/// A red icon button (delete, remove) without a frame.
QToolButton* redIconButton(ui::Icon::Kind icon, QWidget* parent);

/// A thin grey line across a card.
QFrame* cardDivider(QWidget* parent);

/// A round blue add button floating over the bottom right corner of `over`
/// (it follows the corner when `over` is resized).
QAbstractButton* floatingAddButton(QWidget* over, const QString& objectName);

/// The cards of a record list, in list order, in the column of `layout`
/// (before its trailing stretch). Each card names its controls after its
/// place (Card::setIndex) whenever the list changes; a card removed is
/// hidden at once and deleted later.
template <typename Card> class CardColumn {
public:
    explicit CardColumn(QVBoxLayout* layout) : layout_(layout) {}

    const QList<Card*>& cards() const { return cards_; }
    QWidget* parentWidget() const { return layout_->parentWidget(); }

    void clear() {
        for (Card* card : cards_)
            drop(card);
        cards_.clear();
    }
    void append(Card* card) {
        layout_->insertWidget(int(cards_.size()), card);
        cards_.append(card);
        renumber();
    }
    bool remove(Card* card) {
        const qsizetype at = cards_.indexOf(card);
        if (at < 0)
            return false;
        cards_.removeAt(at);
        drop(card);
        renumber();
        return true;
    }
    /// Every card's draft (Card::draft()), in list order.
    auto drafts() const {
        QList<decltype(std::declval<const Card&>().draft())> out;
        for (const Card* card : cards_)
            out.append(card->draft());
        return out;
    }

private:
    void drop(Card* card) {
        layout_->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    void renumber() {
        for (int i = 0; i < cards_.size(); ++i)
            cards_[i]->setIndex(i);
    }

    QVBoxLayout* layout_;
    QList<Card*> cards_;
};

/// A record list's page body: a scrolling column for the cards (with room
/// under them for the floating add button) filling `body`; returns the
/// column's layout.
QVBoxLayout* cardListIn(QWidget* body);

} // namespace talvorin::admin
