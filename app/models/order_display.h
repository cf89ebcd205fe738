#pragma once

#include "models/order.h"
#include "models/order_status.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

class AppLocalizations;

/// Rules that the staff stations share for showing orders: which tables are
/// takeaway slots, the delivery platform's order number, the order in which
/// lines are listed, the short date-time and the amount a bill shows.
namespace orderdisplay {

/// The stations' takeaway-slot test: the id, lower-cased but not trimmed,
/// begins with "takeaway", or it contains "外卖" or "外带". (The connection
/// service trims first; Order::isTakeaway is wider.) " takeaway1" is no slot.
bool isTakeawayTable(const QString& tableId);

/// The tables the staff stations offer, in their order: the dine-in tables
/// "1" to "8", then the takeaway slots "takeaway1" to "takeaway4".
const QStringList& storeTableIds();

/// How far ahead a reservation counts on the stations' boards: one more than
/// 12 hours away is not active yet.
inline constexpr Duration kReservationHorizon = Duration::hours(12);

/// The order is a reservation more than kReservationHorizon after `now`
/// (exactly 12 hours ahead is not beyond it).
inline bool isReservedBeyondHorizon(const Order& order, const DateTime& now) {
    return order.reservationTime && order.reservationTime->isAfter(now.add(kReservationHorizon));
}

/// The order is an open bill on the staff stations at `now` (the waiter's
/// tables, the quick-append targets, the workbench's badges), by the first
/// rule that applies: cancelled or expired, not; a reservation more than
/// kReservationHorizon after `now`, not yet (exactly 12 hours ahead is
/// active); completed, not; on a takeaway slot (isTakeawayTable), paid or
/// not; any other order while it is not paid. So a paid dine-in order stops
/// at once, a takeaway order only when it is completed.
bool isActiveOrder(const Order& order, const DateTime& now);

/// The delivery platform's order number of an order, first source that
/// gives a non-empty text, trimmed:
/// 1. the metadata, read as JSON: an object's "platformOrderId" (not null)
///    in its text form; metadata that is not JSON at all is searched for
///    "platformOrderId": "<id>" instead (metadata that reads as something
///    else, or lacks the key, goes on);
/// 2. the message: a platform label (平台单号, 平台编号, 平台订单号,
///    "Platform Order ID", "Platform Order", "Platform ID"; any case) with
///    blanks, colons or "#" after it, then the id (letters, digits, "-",
///    "_", "#");
/// 3. the customer name, when it holds "#": the id after the first "#".
/// None otherwise.
std::optional<QString> platformOrderId(const Order& order);

/// The lines in display order, a new list: dishes before adjustments; lines
/// not done (ready or completed) before done ones, keeping their own order;
/// done lines by finish time, earliest first, those without a time after
/// them in their own order.
QList<OrderItem> sortedOrderItems(const QList<OrderItem>& items);

/// Device-local "3/8 9:05": month/day hour:minute, only the minute padded.
QString shortDateTime(const DateTime& time);

/// What a bill shows as its total: for a buffet order the lines priced
/// again with the buffet's free dishes, else the order's own total.
double displayTotal(const Order& order, const QStringList& buffetItemIds);

/// A status as staff read it: the catalogue's words for pending, preparing,
/// ready and completed; expired and cancelled by their own names.
QString statusLabel(OrderStatus status, const AppLocalizations& l10n);

} // namespace orderdisplay
} // namespace talvorin
