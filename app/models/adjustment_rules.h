#pragma once

#include "models/order.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>

#include <optional>

/// Surcharges and discounts: which bill of a table takes one, and which
/// amounts are accepted. The connection service adds the line by these rules
/// and the surcharge dialog shows its hints by the same ones, so the dialog
/// never promises an addition that the command would not make.
namespace talvorin::adjustment {

/// The largest surcharge or discount accepted, in yen.
inline constexpr double kMaxAmount = 1'000'000;
/// The order is an open bill at `now`: unpaid; neither completed, cancelled
/// nor expired; not a reservation beyond the stations' horizon
/// (orderdisplay::isReservedBeyondHorizon: more than 12 hours after `now`).
bool isOpenBill(const Order& order, const DateTime& now);

/// The order that an adjustment for `tableId` joins: the first open bill, in
/// list order, whose table is `tableId` itself or its master table
/// (`masterTableId`, the table itself when it is not linked); null when the
/// table has none.
const Order* tableBill(const QList<Order>& orders, const QString& tableId,
                       const QString& masterTableId, const DateTime& now);

/// The order that was chosen by its id (an order card) accepts an
/// adjustment: it is unpaid and neither completed, cancelled nor expired. A
/// reservation of any time counts: the cashier chose that very order.
bool acceptsChosenAdjustment(const Order& order);

/// A signed amount that may be added: finite, not zero, and at most
/// kMaxAmount either way.
bool isAcceptedAmount(double signedAmount);

} // namespace talvorin::adjustment
