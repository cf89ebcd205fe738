#pragma once

#include "models/order.h"
#include "models/order_display.h"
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
/// Open reservations further ahead than the stations' horizon (12 hours)
/// are left out.
using orderdisplay::kReservationHorizon;

/// "manager", "admin", "cashier", "server" and "all_in_one" see delete
/// buttons; "kitchen", "drink" and "customer" do not.
bool isStaffRole(const std::optional<QString>& role);

/// Which orders pass, for a table or for every table.
///
/// A guest (no staff role) sees only the orders that belong to this
/// terminal: on a kiosk bound to a table, that table's orders (with its
/// linked tables); on an unbound kiosk, the orders this terminal placed (by
/// its customer id), never another guest's. A guest's own open reservation
/// is listed however far ahead it lies and however long ago it was made.
struct Filter {
    /// Trimmed and lower-cased; empty: every table.
    QString table;
    /// The table's master (itself when it is no linked child), lower-cased.
    QString master;
    /// The table's own linked children, lower-cased.
    QStringList children;
    bool staff = false;
    /// This terminal's customer id (orders placed here carry it).
    std::optional<QString> terminal;
    /// The opener has a reservation choice (only tested for presence).
    bool reservationContext = false;
    DateTime now;

    /// The filter of the connection service's table links and role.
    static Filter of(const SocketService& socket, const std::optional<QString>& tableId,
                     bool reservationContext, const DateTime& now);
    bool passes(const Order& order) const;
};

/// The phone number as the history shows it: whole for staff; for a guest
/// every digit but the last four is hidden, so the guest can tell the own
/// reservation without the kiosk showing anyone's number to the next guest.
QString shownPhone(const QString& phone, bool staff);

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
