#pragma once

#include "screens/cashier/order_card.h"

#include <QHash>
#include <QLayout>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace talvorin::cashier {

/// Lays out the cards of a board in their given order: stacked at full
/// width with their own heights (list), or as tiles of a fixed height in
/// columns of at most 600 (grid), 8 apart and 8 from the edges.
class BoardLayout : public QLayout {
public:
    explicit BoardLayout(QWidget* parent);
    ~BoardLayout() override;

    /// The widgets in display order; widgets of the layout that are not
    /// listed are taken out (not deleted).
    void setOrder(const QList<QWidget*>& widgets);
    void setGrid(bool grid);
    bool isGrid() const { return grid_; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    int place(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    bool grid_ = false;
};

/// One board of the cashier station (live or future orders): the cards of
/// the orders it is given, a list below 901 pixels of width and a grid
/// above, an empty view when there is none, and on the future board a
/// header with the count.
///
/// Cards are keyed by order id and reused across refreshes: setOrders()
/// builds a card for an order new to the board, drops the cards of orders
/// that left, moves the others into the new order and lets each card decide
/// whether its content changed (OrderCard::show), so an unchanged card is
/// not touched and the scroll position, open dialogs and the expansion of
/// cards survive every refresh.
///
/// Expansion: grid cards are spread when their id is in the set handed to
/// setOrders() (the station keeps it for both boards); list cards remember
/// their own state while their order stays on the board. A tap that folds
/// or spreads a grid card is reported as CardAction::toggleExpanded; list
/// cards toggle by themselves.
///
/// Element names: "cashier_live_board" / "cashier_future_board", the empty
/// views "cashier_live_empty" / "cashier_future_empty", the future header
/// "cashier_future_header", the scroll area "<board>_scroll".
class OrderBoard : public QWidget {
    Q_OBJECT
public:
    enum class Kind { live, future };

    explicit OrderBoard(Kind kind, QWidget* parent = nullptr);

    /// Shows `orders` (filtered and sorted by the board rules) as cards.
    void setOrders(const QList<Order>& orders, const CardContext& context,
                   const QSet<QString>& expandedGridIds);

    Kind kind() const { return kind_; }
    bool isGrid() const { return layout_->isGrid(); }
    bool isEmpty() const { return shown_.isEmpty(); }
    /// The ids of the cards, in display order.
    const QStringList& shownOrderIds() const { return shown_; }
    OrderCard* card(const QString& orderId) const { return cards_.value(orderId); }
    QScrollArea* scrollArea() const { return scroll_; }

    /// What the last setOrders() did to the cards.
    struct Changes {
        int built = 0;   ///< cards made for orders new to the board
        int rebuilt = 0; ///< cards whose content changed (new ones included)
        int contents = 0; ///< card contents worked out (unchanged stamps skip it)
        int removed = 0;
        int moved = 0;
    };
    const Changes& lastChanges() const { return changes_; }

Q_SIGNALS:
    void actionTriggered(cashier::CardAction action, const QString& orderId,
                         const QString& lineId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void onCardAction(CardAction action, const QString& orderId, const QString& lineId);

    const Kind kind_;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* host_ = nullptr;
    BoardLayout* layout_ = nullptr;

    QHash<QString, OrderCard*> cards_;
    /// What each card's content was last built from.
    QHash<QString, CardStamp> stamps_;
    QStringList shown_;
    QSet<QString> listExpanded_;
    // The inputs of the last setOrders(), for a relayout when the width
    // crosses from list to grid.
    QList<Order> orders_;
    CardContext context_;
    QSet<QString> expandedGridIds_;
    Changes changes_;
};

} // namespace talvorin::cashier
