#pragma once

// The rules by which the live order list takes in what the store sends: a
// received order replaces the stored one in place and names its new lines, a
// status update comes whole or as a few fields, finished lines finish the
// order, every order feeds the latest order time of its dishes, and an item
// status change that does not hold is taken back line by line. The
// connection service applies them; they are pure, so tests call them
// directly.

#include "models/order.h"
#include "models/read_result.h"
#include "platform/date_time.h"

#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

namespace talvorin::ordermerge {

using Json = nlohmann::ordered_json;

/// Position of the first order with exactly this id, or -1.
qsizetype indexOfOrder(const QList<Order>& orders, const QString& id);
/// Position of the first line with exactly this id, or -1.
qsizetype indexOfLine(const Order& order, const QString& lineId);

/// Where a received order went.
struct MergeOutcome {
    qsizetype index = -1;
    bool isNew = false; // appended, not replacing a stored order
};

/// "order_received" / "order_confirmed": an order with a stored id replaces
/// it at its position, and its newItems are its lines whose ids the stored
/// version lacked (empty when none is new); any other order is appended
/// with no newItems. Nothing of the stored version is carried over.
MergeOutcome mergeReceived(QList<Order>& orders, Order incoming);

/// The status of an order whose lines are all ready or completed, by the
/// order rules (Order::effectiveStatus): completed when paid and not
/// takeaway, else ready.
OrderStatus finishedStatus(const Order& order);

/// A pending order with lines that are all ready or completed takes its
/// finishedStatus; any other order keeps its status.
void applyFinishedLinesRule(Order& order);

/// The status after an item status change on some of the order's lines:
/// every line ready or completed gives finishedStatus; otherwise a line
/// preparing or ready (with `completedCountsAsStarted`, also completed)
/// gives preparing; otherwise, and always for a cancelled or expired order,
/// the status stays.
void applyLineChangeStatus(Order& order, bool completedCountsAsStarted);

/// A line's status meets a status update's target: the same status, or
/// completed where ready was asked for.
bool hasReachedTarget(OrderStatus lineStatus, OrderStatus target);

// ---- "order_status_updated" ------------------------------------------------

/// The order object of an update: the value under "order" when that is an
/// object, else the payload itself; a payload that is not an object gives an
/// empty object.
const Json& updatedOrderObject(const Json& payload);
/// The order an update names: the text of "id", else (missing or null) of
/// "orderId"; the empty text when neither is given.
QString updatedOrderId(const Json& object);
/// A full update carries "items" and also "status" or "tableId" (whatever
/// their values); anything else is partial.
bool isFullUpdate(const Json& object);

/// The stored order with the fields that a partial update gives:
/// - "status": the status named exactly by its text, else the stored one;
/// - "isPaid": jsonread::truthOf;
/// - "total": a number, else its text as a decimal, else the stored total;
/// - "items": must be a list of readable lines (else the update fails);
/// - "tableId", "customerName", "phoneNumber", "message", "metadata",
///   "languageCode", "scriptCode", "operator": the value's text;
/// - "needSeats": its text as a whole number, else no seat count;
/// - "reservationTime": null or empty text clears it, other text is parsed
///   (no time when it does not parse);
/// - "updatedAt": parsed, no time when it does not parse.
/// A key that is missing or null keeps the stored value ("reservationTime"
/// excepted: null clears it); id and createdAt always stay; newItems is
/// absent. Then the finished-lines rule is applied to the result.
ReadResult<Order> applyPartialUpdate(const Order& stored, const Json& object);

// ---- latest order time per dish ------------------------------------------------

/// Records the order's lines into `times` (menu item id to time): a line's
/// time is its finishedAt, else the order's updatedAt, createdAt or `now`
/// (the first present) plus its position in milliseconds; an entry only
/// moves to a strictly later time.
void recordDishTimes(QHash<QString, DateTime>& times, const Order& order, const DateTime& now);
/// Stores `time` for the dish when it has no entry or the entry is earlier.
void recordDishTime(QHash<QString, DateTime>& times, const QString& dishId, const DateTime& time);

// ---- taking an item status change back -----------------------------------------

/// One line that an item status change rebuilt: as it was and as the change
/// left it.
struct LineChange {
    OrderItem before;
    OrderItem after;
};

/// Takes a change back in whatever version of the order is stored now: each
/// changed line that still equals what the change left gets its earlier
/// version back; an order status that still holds the value the change set
/// gets its earlier value, then follows the lines as applyLineChangeStatus
/// says (so a line that others started since keeps the order preparing).
/// Lines added since, and lines or a status that others changed since, stay.
/// Returns whether anything was restored.
bool rollBack(Order& order, const QList<LineChange>& changes, OrderStatus statusBefore,
              OrderStatus statusAfter, bool completedCountsAsStarted);

} // namespace talvorin::ordermerge
