#pragma once

#include "models/order.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

class AppLocalizations;
class SocketService;

/// What the order history shows and in which order, worked out afresh on
/// every refresh from the live orders.
namespace orderhistory {

/// How long an order stays listed after its reference time (updated, else
/// reserved, else created).
inline constexpr Duration kListedFor = Duration::hours(8);
/// Open reservations further ahead than this are left out.
inline constexpr Duration kReservationHorizon = Duration::hours(12);

/// "manager", "admin", "cashier", "server" and "all_in_one" see delete
/// buttons; "kitchen", "drink" and "customer" do not.
bool isStaffRole(const std::optional<QString>& role);

/// Which orders pass, for a table or for every table.
struct Filter {
    /// Trimmed and lower-cased; empty: every table.
    QString table;
    /// The table's master (itself when it is no linked child), lower-cased.
    QString master;
    /// The table's own linked children, lower-cased.
    QStringList children;
    bool staff = false;
    /// The opener has a reservation choice (only tested for presence).
    bool reservationContext = false;
    DateTime now;

    /// The filter of the connection service's table links and role.
    static Filter of(const SocketService& socket, const std::optional<QString>& tableId,
                     bool reservationContext, const DateTime& now);
    bool passes(const Order& order) const;
};

/// Paid or completed, and every line ready (an order without lines: paid or
/// completed).
bool isFinished(const Order& order);

/// The orders that pass `filter`, unfinished first, each group newest
/// `createdAt` first (none counts as the oldest); stable otherwise.
QList<Order> listedOrders(const QList<Order>& orders, const Filter& filter);

/// The status word in capitals: the catalogue's texts for pending,
/// preparing, ready and completed; the names for expired and cancelled.
QString statusBadgeText(OrderStatus status, const AppLocalizations& l10n);

/// The options of a line as "option: choice" pairs in the line's order, ids
/// that the dish does not know shown as they are.
QString optionsText(const OrderItem& line, const AppLocale& locale);

} // namespace orderhistory
} // namespace talvorin
