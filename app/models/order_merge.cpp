/*
 * Keeps a terminal's list of orders in step with what the store sends and with status changes made
 * locally. A full order goes through mergeReceived, which replaces the stored one; a partial
 * update is laid over a copy by applyPartialUpdate. Local line changes are followed by
 * applyLineChangeStatus and can be undone with rollBack. The status rules depend on the lines, the
 * paid flag and the table, so they run after those are in place.
 */
#include "models/order_merge.h"

#include "models/json_read.h"

#include <QSet>

#include <algorithm>

namespace talvorin::ordermerge {

using namespace jsonread;

// Gives the first match, or -1 when there is none; callers must test for that before indexing.
qsizetype indexOfOrder(const QList<Order>& orders, const QString& id) {
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders[i].id == id)
            return i;
    return -1;
}

qsizetype indexOfLine(const Order& order, const QString& lineId) {
    for (qsizetype i = 0; i < order.items.size(); ++i)
        if (order.items[i].id == lineId)
            return i;
    return -1;
}

MergeOutcome mergeReceived(QList<Order>& orders, Order incoming) {
    const qsizetype at = indexOfOrder(orders, incoming.id);
    if (at < 0) {
        // An order seen for the first time has no earlier state to compare with, so newItems is
        // absent.
        incoming.newItems.reset();
        orders.append(std::move(incoming));
        return {orders.size() - 1, true};
    }
    // The stored ids must be collected before the order is overwritten below. Stored lines a and b
    // with incoming a, b and c give newItems holding just c; a known line whose content changed is
    // not listed. When nothing was added, newItems is an empty list, not absent.
    QSet<QString> known;
    known.reserve(orders[at].items.size());
    for (const OrderItem& line : orders[at].items)
        known.insert(line.id);
    QList<OrderItem> added;
    for (const OrderItem& line : incoming.items)
        if (!known.contains(line.id))
            added.append(line);
    incoming.newItems = std::move(added);
    // The incoming order replaces the stored one entirely, so lines it no longer has disappear.
    orders[at] = std::move(incoming);
    return {at, false};
}

// A paid dine-in order is done once its lines are; a paid takeaway order stays at ready.
OrderStatus finishedStatus(const Order& order) {
    return order.isPaid && !order.isTakeaway() ? OrderStatus::completed : OrderStatus::ready;
}

void applyFinishedLinesRule(Order& order) {
    // The empty test is needed because allLinesReadyOrCompleted is true for an order without
    // lines, which would otherwise become ready at once.
    if (order.status == OrderStatus::pending && !order.items.isEmpty() &&
        order.allLinesReadyOrCompleted())
        order.status = finishedStatus(order);
}

// Follows the lines in both directions, unlike applyFinishedLinesRule, which only touches pending
// orders: a completed order with a line back at preparing becomes preparing. If no line has
// started, the status stays as it is.
void applyLineChangeStatus(Order& order, bool completedCountsAsStarted) {
    if (order.status == OrderStatus::cancelled || order.status == OrderStatus::expired ||
        order.items.isEmpty())
        return;
    if (order.allLinesReadyOrCompleted()) {
        order.status = finishedStatus(order);
        return;
    }
    // The flag matters for an order with one completed and one pending line: with it the order
    // becomes preparing, without it the status is kept.
    const bool started =
        std::any_of(order.items.cbegin(), order.items.cend(), [&](const OrderItem& line) {
            return line.status == OrderStatus::preparing || line.status == OrderStatus::ready ||
                   (completedCountsAsStarted && line.status == OrderStatus::completed);
        });
    if (started)
        order.status = OrderStatus::preparing;
}

// A completed line has already passed ready, but a ready line has not reached completed.
bool hasReachedTarget(OrderStatus lineStatus, OrderStatus target) {
    return lineStatus == target ||
           (target == OrderStatus::ready && lineStatus == OrderStatus::completed);
}

// ---- "order_status_updated" ------------------------------------------------

const Json& updatedOrderObject(const Json& payload) {
    static const Json empty = Json::object();
    if (!payload.is_object())
        return empty;
    // Accepts both {"order": {...}} and the bare object. The result refers into the payload, which
    // must outlive it.
    if (const Json* inner = member(payload, "order"); inner && inner->is_object())
        return *inner;
    return payload;
}

QString updatedOrderId(const Json& object) {
    if (auto id = textOf(member(object, "id")))
        return *id;
    return textOf(member(object, "orderId")).value_or(QString());
}

// Tests which keys exist, not their values, so a null "items" counts as present.
bool isFullUpdate(const Json& object) {
    return object.is_object() && object.contains("items") &&
           (object.contains("status") || object.contains("tableId"));
}

namespace {

// A text field of a partial update: the value's text, else the stored value.
void takeText(std::optional<QString>& field, const Json& object, const char* key) {
    // A null or missing value keeps the stored text, so a partial update cannot clear these fields
    // with null.
    if (auto text = textOf(member(object, key)))
        field = std::move(text);
}

} // namespace

ReadResult<Order> applyPartialUpdate(const Order& stored, const Json& object) {
    // All work is done on a copy, so a refused line leaves the stored order untouched.
    Order order = stored;
    order.newItems.reset();

    // An unknown status name keeps the stored status, whereas Order::fromJson would read it as
    // pending.
    if (auto name = textOf(member(object, "status")))
        order.status = orderStatusByExactName(*name).value_or(stored.status);
    if (const Json* paid = member(object, "isPaid"); hasValue(paid))
        order.isPaid = truthOf(paid);
    if (const Json* total = member(object, "total"); hasValue(total))
        order.total = numberOf(total).value_or(stored.total);
    // A list replaces all lines, and an empty one removes them; null or a missing key keeps them.
    if (const Json* items = member(object, "items"); hasValue(items)) {
        if (!items->is_array())
            return ReadResult<Order>::failure(QStringLiteral("items: must be a list (found ") +
                                              kindOf(*items) + QStringLiteral(")"));
        QList<OrderItem> lines;
        lines.reserve(static_cast<qsizetype>(items->size()));
        std::size_t index = 0;
        for (const Json& element : *items) {
            auto line = OrderItem::fromJson(element);
            if (!line.ok())
                return ReadResult<Order>::failure(QStringLiteral("items[") +
                                                  QString::number(index) + QStringLiteral("].") +
                                                  line.error());
            lines.append(std::move(line).value());
            ++index;
        }
        order.items = std::move(lines);
    }
    if (auto table = textOf(member(object, "tableId")))
        order.tableId = *table;
    takeText(order.customerName, object, "customerName");
    takeText(order.phoneNumber, object, "phoneNumber");
    takeText(order.message, object, "message");
    takeText(order.metadata, object, "metadata");
    takeText(order.languageCode, object, "languageCode");
    takeText(order.scriptCode, object, "scriptCode");
    takeText(order.operatorName, object, "operator");
    // Unlike the total, an unreadable number here does not keep the stored value: "four" makes it
    // absent.
    if (const Json* seats = member(object, "needSeats"); hasValue(seats))
        order.needSeats = wholeNumberOf(seats);
    // There is no hasValue test as for the neighbouring fields, so a value with empty text clears
    // the stored reservation.
    if (const Json* reservation = member(object, "reservationTime")) {
        const std::optional<QString> text = textOf(reservation);
        order.reservationTime =
            text && !text->isEmpty() ? parseDate(text->toStdString()) : std::nullopt;
    }
    if (const Json* updated = member(object, "updatedAt"); hasValue(updated))
        order.updatedAt = dateOf(updated);

    // Runs last because it reads the status, lines, paid flag and table set above. A pending
    // dine-in order whose update brings isPaid true and only ready lines ends as completed.
    applyFinishedLinesRule(order);
    return ReadResult<Order>::success(std::move(order));
}

// ---- latest order time per dish ------------------------------------------------

void recordDishTime(QHash<QString, DateTime>& times, const QString& dishId, const DateTime& time) {
    // Only a strictly later time replaces the recorded one, so orders may be fed in any sequence.
    auto it = times.find(dishId);
    if (it == times.end())
        times.insert(dishId, time);
    else if (time.isAfter(*it))
        *it = time;
}

void recordDishTimes(QHash<QString, DateTime>& times, const Order& order, const DateTime& now) {
    const DateTime base = order.updatedAt   ? *order.updatedAt
                          : order.createdAt ? *order.createdAt
                                            : now;
    for (qsizetype i = 0; i < order.items.size(); ++i) {
        const OrderItem& line = order.items[i];
        // An unfinished line gets the base time plus its position in milliseconds, so later lines
        // count as later: with a base of 12:00:00.000 the third line gets 12:00:00.002.
        const DateTime time =
            line.finishedAt ? *line.finishedAt : base.add(Duration::milliseconds(i));
        recordDishTime(times, line.menuItem.id, time);
    }
}

// ---- taking an item status change back -----------------------------------------

bool rollBack(Order& order, const QList<LineChange>& changes, OrderStatus statusBefore,
              OrderStatus statusAfter, bool completedCountsAsStarted) {
    bool restored = false;
    for (const LineChange& change : changes) {
        const qsizetype at = indexOfLine(order, change.after.id);
        // The whole line is compared, not just its id, so a line that was changed again in the
        // meantime, or has gone, is left alone.
        if (at >= 0 && order.items[at] == change.after) {
            order.items[at] = change.before;
            restored = true;
        }
    }
    // The status is taken back only if it is still the one this change set. The lines must be
    // restored before this, as the rule below reads them: going back from preparing to pending
    // while another line has become ready ends at preparing again.
    if (statusBefore != statusAfter && order.status == statusAfter) {
        // The lines that others changed since still count.
        order.status = statusBefore;
        applyLineChangeStatus(order, completedCountsAsStarted);
        restored = true;
    }
    return restored;
}

} // namespace talvorin::ordermerge
