#pragma once

#include "platform/app_locale.h"
#include "screens/kitchen/kitchen_cards.h"

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPixmap>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>

#include <vector>

namespace talvorin {

class AppLocalizations;

/// The cards of the kitchen display as a list model. setCards() compares the
/// new cards with the shown ones by their keys and only inserts, removes,
/// moves or changes the rows that differ, so the view keeps its scroll
/// position and repaints only what changed.
class KitchenCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KitchenCardModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    /// Display role: the dish name; CardKeyRole: the card's key.
    QVariant data(const QModelIndex& index, int role) const override;
    static constexpr int CardKeyRole = Qt::UserRole + 1;

    /// Replaces the cards, row by row (see the class comment).
    void setCards(std::vector<KitchenDishGroup> cards);
    const std::vector<KitchenDishGroup>& cards() const { return cards_; }
    const KitchenDishGroup& card(int row) const { return cards_[std::size_t(row)]; }
    /// Grows whenever the card in `row` is inserted or changed.
    quint64 revision(int row) const { return revisions_[std::size_t(row)]; }
    /// The row of the card with this key, or -1.
    int rowOf(const QString& key) const;

    /// What every card is drawn with: the time of the build, the UI language
    /// and the busy keys. Changing them repaints every card.
    void setContext(const DateTime& now, const AppLocale& locale, const AppLocalizations* l10n,
                    const QSet<QString>& busyKeys);
    const DateTime& now() const { return now_; }
    const AppLocale& locale() const { return locale_; }
    const AppLocalizations* l10n() const { return l10n_; }
    bool isBusy(const KitchenDishGroup& card) const;
    bool anyBusy() const { return !busyKeys_.isEmpty(); }

    /// Rows inserted, removed, moved and changed by the last setCards().
    struct Changes {
        int inserted = 0, removed = 0, moved = 0, changed = 0;
    };
    const Changes& lastChanges() const { return lastChanges_; }

private:
    std::vector<KitchenDishGroup> cards_;
    std::vector<quint64> revisions_;
    quint64 lastRevision_ = 0;
    DateTime now_;
    AppLocale locale_;
    const AppLocalizations* l10n_ = nullptr;
    QSet<QString> busyKeys_;
    Changes lastChanges_;
};

/// Where the parts of a card lie inside its rectangle.
struct KitchenCardGeometry {
    QRectF frame;
    QRectF header;
    QRectF middle;
    QRectF actionRow;
    std::vector<std::pair<kitchen::CardAction, QRectF>> buttons;
};
KitchenCardGeometry kitchenCardGeometry(const QRect& rect, const KitchenDishGroup& card);

/// Paints one card of a KitchenCardModel.
class KitchenCardDelegate : public QStyledItemDelegate {
public:
    explicit KitchenCardDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setCardSize(const QSize& size) { size_ = size; }
    QSize cardSize() const { return size_; }
    /// The spinner's angle in degrees (turned by the view while a command is
    /// in flight).
    void setSpinnerAngle(int degrees) { spinnerAngle_ = degrees; }

    static constexpr int kCardHeight = 225;
    /// Pictures of the cards last painted, up to this many kilobytes.
    static constexpr int kCacheKilobytes = 48 * 1024;

private:
    void paintCard(QPainter& p, const QRect& rect, const KitchenDishGroup& card,
                   const KitchenCardModel& model) const;
    QSize size_{360, kCardHeight};
    int spinnerAngle_ = 0;
    mutable QCache<QString, QPixmap> cache_;
};

/// The card area: a grid of cards at most 360 pixels wide when the area is
/// at least 600 pixels wide, else a single column; only the cards in view
/// are painted. A click on a card's button emits actionTriggered().
class KitchenCardView : public QListView {
    Q_OBJECT
public:
    explicit KitchenCardView(QWidget* parent = nullptr);
    void setCardModel(KitchenCardModel* model);
    KitchenCardModel* cardModel() const { return model_; }

    static constexpr int kGridMinWidth = 600;
    static constexpr int kMaxColumnWidth = 360;
    static constexpr int kGridSpacing = 10;
    static constexpr int kListSpacing = 8;

    /// Repaints every card after the model's context changed.
    void contextChanged();

    bool isGrid() const { return grid_; }
    int columns() const { return columns_; }
    QSize cardSize() const { return delegate_->cardSize(); }
    /// A button of the card in `row`, in viewport coordinates (empty when the
    /// card has no such button).
    QRect buttonRect(int row, kitchen::CardAction action) const;

Q_SIGNALS:
    void actionTriggered(const QString& cardKey, kitchen::CardAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateMetrics();
    void updateSpinner();
    std::optional<std::pair<int, kitchen::CardAction>> buttonAt(const QPoint& pos) const;

    KitchenCardModel* model_ = nullptr;
    KitchenCardDelegate* delegate_ = nullptr;
    QTimer spinner_;
    int spinnerAngle_ = 0;
    bool grid_ = true;
    int columns_ = 1;
    std::optional<std::pair<int, kitchen::CardAction>> pressed_;
};

} // namespace talvorin
