#pragma once

#include "models/order.h"

#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

/// The recent orders of one table as cards (every table's when no table is
/// given): lines with their states, totals, and for staff a delete button
/// on orders that are not locked. A reservation that is not paid offers
/// "Switch to Order", which pops the page with the order's reservation time
/// (a DateTime) as its result; the ordinary back navigation gives none.
///
/// Asks the store for the order history once, after its first frame, and
/// otherwise shows and follows SocketService::orders (one refresh per
/// event-loop turn after any number of notifications).
///
/// Object names: the page "order_history_screen"; "order_history_empty";
/// per order "order_history_card_<id>" with "order_history_switch_<id>" and
/// "order_history_delete_<id>".
class OrderHistoryScreen : public QWidget {
public:
    OrderHistoryScreen(AppScope& scope, std::optional<QString> tableId,
                       std::optional<DateTime> reservationContext, QWidget* parent = nullptr);

    /// The ids of the listed orders, top to bottom.
    QStringList shownOrderIds() const { return shown_; }
    /// Runs a refresh that is waiting, now.
    void refreshNow();

private:
    void refresh();
    QWidget* makeCard(const Order& order, bool staff);
    void confirmDelete(const Order& order);

    AppScope& scope_;
    std::optional<QString> tableId_;
    std::optional<DateTime> reservationContext_;
    CoalescedCall* refresh_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QWidget* empty_ = nullptr;
    QStringList shown_;
};

} // namespace talvorin
