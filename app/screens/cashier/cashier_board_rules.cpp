/*
 * Works out which orders the live and future cashier boards show, in what order, in which tone and
 * in how many columns. Both list builders split the same orders with one horizon test, so for a
 * given "now" no order lands on both. The live builder also uses isOrderFinished and
 * lastFinishTime to let finished orders linger briefly. No state is kept between calls.
 */
#include "screens/cashier/cashier_board_rules.h"

#include "models/order_display.h"

#include <algorithm>

namespace talvorin::cashier {

namespace {

bool isGone(const Order& order) {
    return order.status == OrderStatus::expired || order.status == OrderStatus::cancelled;
}

bool beyondHorizon(const Order& order, const DateTime& now) {
    return orderdisplay::isReservedBeyondHorizon(order, now);
}

/// Reservation time, else creation time; orders with neither go first.
std::int64_t keyTime(const Order& order) {
    if (order.reservationTime)
        return order.reservationTime->microsecondsSinceEpoch();
    if (order.createdAt)
        return order.createdAt->microsecondsSinceEpoch();
    return DateTime::local(0).microsecondsSinceEpoch();
}

} // namespace

bool isOrderFinished(const Order& order) {
    if (orderdisplay::isTakeawayTable(order.tableId))
        return order.status == OrderStatus::completed;
    return (order.isPaid || order.status == OrderStatus::completed) &&
           order.allLinesReadyOrCompleted();
}

// A line that is not ready or completed is skipped even if it carries a finish time.
std::optional<DateTime> lastFinishTime(const Order& order) {
    std::optional<DateTime> latest;
    for (const OrderItem& line : order.items) {
        if (!isReadyOrCompleted(line.status) || !line.finishedAt)
            continue;
        if (!latest || line.finishedAt->isAfter(*latest))
            latest = line.finishedAt;
    }
    if (latest)
        return latest;
    return order.updatedAt ? order.updatedAt : order.createdAt;
}

QList<Order> liveBoardOrders(const QList<Order>& orders, const DateTime& now) {
    struct Entry {
        bool finished;
        std::int64_t key;
        const Order* order;
    };
    std::vector<Entry> kept;
    kept.reserve(std::size_t(orders.size()));
    for (const Order& order : orders) {
        if (isGone(order) || beyondHorizon(order, now))
            continue;
        const bool finished = isOrderFinished(order);
        if (finished) {
            const std::optional<DateTime> at = lastFinishTime(order);
            // Whole seconds count: 59.9 s gives 59 and the order stays, 60 s drops it. A finish
            // time ahead of now gives a negative difference, so the order stays too.
            if (at && now.difference(*at).inSeconds() >= kFinishedGraceSeconds)
                continue;
        }
        // The entry points into the caller's list, which must stay unchanged until the copies
        // below are made.
        kept.push_back({finished, keyTime(order), &order});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (a.finished != b.finished)
            return !a.finished;
        return a.key < b.key;
    });
    QList<Order> shown;
    shown.reserve(qsizetype(kept.size()));
    for (const Entry& e : kept)
        shown.append(*e.order);
    return shown;
}

QList<Order> futureBoardOrders(const QList<Order>& orders, const DateTime& now) {
    QList<Order> shown;
    for (const Order& order : orders) {
        // The sort below dereferences reservationTime unchecked, so it relies on beyondHorizon
        // accepting only orders that have one.
        if (isGone(order) || order.status == OrderStatus::completed || !beyondHorizon(order, now))
            continue;
        shown.append(order);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Order& a, const Order& b) {
        return a.reservationTime->isBefore(*b.reservationTime);
    });
    return shown;
}

CardTone cardTone(const Order& order, bool futureBoard, const DateTime& now) {
    if (futureBoard)
        return CardTone::future;
    if (!order.reservationTime || isOrderFinished(order))
        return CardTone::plain;
    const DateTime at = order.reservationTime->toLocal();
    // Tested before the calendar day: a reservation for 18:00 today is overdue at 18:01, not
    // dueToday.
    if (at.isBefore(now))
        return CardTone::overdue;
    const DateTime today = now.toLocal();
    // Compares local calendar days, not hours: at 23:00 a reservation for 00:30 is still plain.
    if (at.year() == today.year() && at.month() == today.month() && at.day() == today.day())
        return CardTone::dueToday;
    return CardTone::plain;
}

int gridColumns(int width) {
    const int available = std::max(1, width - 2 * kGridSpacing);
    // Division rounded up: width 1200 leaves 1184, and (1184 + 607) / 608 gives 2 columns; width
    // 1233 leaves 1217 and gives 3.
    return std::max(1, (available + kGridMaxTileWidth + kGridSpacing - 1) /
                           (kGridMaxTileWidth + kGridSpacing));
}

} // namespace talvorin::cashier
