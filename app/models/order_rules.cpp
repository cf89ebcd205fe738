// Order: its rules (takeaway, buffet, prices, effective
// status, first dish time, last known time, completion lock).
#include "models/order.h"

#include "models/buffet.h"
#include "models/json_read.h"
#include "models/line_pricing.h"
#include "models/line_time.h"
#include "models/money.h"

#include <algorithm>

namespace talvorin {

bool Order::isTakeawayTableId(const QString& tableId) {
    // Blanks around the id and its letter case do not matter, so " TakeOut " matches "takeout".
    const QString t = tableId.trimmed().toLower();
    static const QStringList exact = {QStringLiteral("takeaway"), QStringLiteral("takeout"),
                                      QStringLiteral("to-go"),    QStringLiteral("外卖"),
                                      QStringLiteral("外带"),     QStringLiteral("お持ち帰り"),
                                      QStringLiteral("포장")};
    if (exact.contains(t))
        return true;
    // Just these two names may carry a suffix: "Takeaway-12" matches here, while "to-go 2" matches
    // neither test.
    return t.startsWith(QLatin1String("takeaway")) || t.startsWith(QStringLiteral("外卖"));
}

bool Order::isTakeaway() const {
    if (isTakeawayTableId(tableId))
        return true;
    // all_of is true for an empty list, so without the emptiness check a table order that has no
    // lines yet would count as takeaway.
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(),
                                           [](const OrderItem& l) { return l.isTakeaway; });
}

bool Order::isBuffetOrder() const {
    return std::any_of(items.cbegin(), items.cend(),
                       [](const OrderItem& l) { return isBuffetPlanItemId(l.menuItem.id); });
}

double Order::calculateEffectiveItemPrice(const OrderItem& line,
                                          const QStringList& buffetIncludedIds,
                                          bool isBuffetOrder) {
    return effectiveUnitPrice(line.menuItem, line.options(), buffetIncludedIds, isBuffetOrder);
}

double Order::recalculateTotal(const QStringList& buffetIncludedIds) const {
    // Whether this is a buffet order depends on all lines together, so it is settled once before
    // any line is priced.
    const bool buffet = isBuffetOrder();
    double sum = 0.0;
    for (const auto& line : items)
        sum += calculateEffectiveItemPrice(line, buffetIncludedIds, buffet);
    // Rounding happens once, on the sum, so that rounding differences of single lines do not add
    // up.
    return money::roundToDecimals(sum, 2);
}

QList<OrderItem> Order::activeLines() const {
    QList<OrderItem> active;
    // A cancelled or expired order has no active lines, whatever the lines' own statuses say.
    if (isCancelledOrExpired(status))
        return active;
    for (const OrderItem& line : items) {
        if (!isCancelledOrExpired(line.status))
            active.append(line);
    }
    return active;
}

// Also true for an order without lines, so effectiveStatus and isLockedAfterCompletion check for
// lines themselves.
bool Order::allLinesReadyOrCompleted() const {
    return std::all_of(items.cbegin(), items.cend(),
                       [](const OrderItem& l) { return isReadyOrCompleted(l.status); });
}

OrderStatus Order::effectiveStatus() const {
    if (status == OrderStatus::cancelled || status == OrderStatus::expired)
        return status;
    if (items.isEmpty())
        return status;
    // The lines outrank the stored status: a paid table order with one line ready and one
    // completed gives completed, and the same order unpaid gives ready even if completed is
    // stored.
    if (allLinesReadyOrCompleted())
        return (isPaid && !isTakeaway()) ? OrderStatus::completed : OrderStatus::ready;
    // Only pending is raised by a started line; a stored ready with a pending line left stays
    // ready.
    if (status == OrderStatus::pending) {
        const bool started = std::any_of(items.cbegin(), items.cend(), [](const OrderItem& l) {
            return l.status == OrderStatus::preparing || isReadyOrCompleted(l.status);
        });
        if (started)
            return OrderStatus::preparing;
    }
    return status;
}

std::optional<DateTime> Order::earliestItemTime() const {
    if (items.isEmpty())
        return createdAt;
    std::optional<DateTime> earliest;
    for (const auto& line : items) {
        std::optional<DateTime> t = lineOrderedAt(line);
        // A line without a time of its own counts with the order's creation time, which may be
        // absent too.
        if (!t)
            t = createdAt;
        if (t && (!earliest || t->isBefore(*earliest)))
            earliest = t;
    }
    return earliest ? earliest : createdAt;
}

std::optional<DateTime> Order::lastKnownTime() const {
    // The first time present wins, not the latest: a reservation time is used only when there is
    // no updatedAt.
    return updatedAt ? updatedAt : reservationTime ? reservationTime : createdAt;
}

bool Order::isLockedAfterCompletion(const DateTime& now) const {
    // A paid order whose lines are all finished counts as finished even while its stored status is
    // still pending.
    const bool finished = status == OrderStatus::completed || status == OrderStatus::cancelled ||
                          status == OrderStatus::expired ||
                          (isPaid && !items.isEmpty() && allLinesReadyOrCompleted());
    if (!finished)
        return false;
    std::optional<DateTime> reference;
    for (const auto& line : items) {
        // Looks for the latest finish time; a finishedAt on a line that is no longer ready or
        // completed is ignored.
        if (isReadyOrCompleted(line.status) && line.finishedAt &&
            (!reference || line.finishedAt->isAfter(*reference)))
            reference = line.finishedAt;
    }
    if (!reference)
        reference = lastKnownTime();
    // With no time to count from, the order stays unlocked.
    if (!reference)
        return false;
    // The limit itself is still open: an order finished on Monday at 12:00 is not locked on
    // Thursday at 12:00, only after it.
    return now.difference(*reference) > Duration::hours(72);
}

} // namespace talvorin
