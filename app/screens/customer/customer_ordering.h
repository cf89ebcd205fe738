#pragma once

// The rules of turning the customer screen's cart into an order: the order
// target, the open order a cart is appended to, the serving and takeaway
// checks, the order lines, the cart sheet's row actions, and the reservation
// details of an unbound kiosk (opening hours, phone forms, the date range).
// Pure functions of their arguments, so tests can ask them directly.

#include "models/cart_item.h"
#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "screens/customer/customer_screen_state.h"
#include "services/socket_service.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

namespace talvorin {

class AppLocalizations;

// ---- order target and open orders ------------------------------------------------

/// Where a new order goes: the master of the bound table (the table itself
/// when it is not a linked child), else "R" for a reservation with guests,
/// else "takeaway". `masterOfBound` is the master table id of the bound table.
QString orderType(const CustomerScreenState& state, const QString& masterOfBound);

/// The open order of a bound table that the cart is appended to: the first
/// order whose table id (trimmed, lower-cased) is the master or the bound
/// table, unpaid, neither cancelled nor expired, created at most 7 whole hours
/// before `now` (when it has a creation time), and not a reservation more than
/// 12 hours ahead.
const Order* findOpenTableOrder(const QList<Order>& orders, const QString& boundTable,
                                const QString& masterTable, const DateTime& now);

/// The order of an unbound kiosk's time slot that the guest may add to: an
/// order for exactly "takeaway" or "R" whose reservation time falls in the
/// same UTC minute, unpaid, neither cancelled nor expired, and placed by this
/// terminal (`customerId`); another guest's bill is never offered.
const Order* findSameSlotOrder(const QList<Order>& orders, const DateTime& reservationTime,
                               const std::optional<QString>& customerId);

// ---- checks before placing ----------------------------------------------------------

/// Cart positions of entries that are not served at `at` (UTC) in the store's
/// zone: a weekday list without that day, or serving slots none of which holds
/// the time ("HH:mm", both ends included).
QList<int> entriesNotServedAt(const QList<CartItem>& cart, const DateTime& at,
                              const QString& storeZone);
/// Cart positions of dishes that cannot be taken away.
QList<int> entriesNotForTakeaway(const QList<CartItem>& cart);
/// Cart positions that cannot be served at a newly chosen `reservationTime`:
/// the serving check, a pre-release after it, sold out at it, and, when
/// `takeawayApplies`, dine-in-only dishes.
QList<int> entriesUnavailableAt(const QList<CartItem>& cart, const DateTime& reservationTime,
                                const QString& storeZone, bool takeawayApplies);

/// The display names of the entries at `positions`, one per entry, joined by
/// ", ".
QString entryNames(const QList<CartItem>& cart, const QList<int>& positions,
                   const AppLocale& locale);

// ---- order lines ---------------------------------------------------------------------

/// The lines of a new order, in cart order. A buffet-free portion carries a
/// copy of its dish with price 0 and no discount price.
QList<CartLine> placeOrderLines(const QList<CartItem>& cart, const BuffetContext& buffet);
/// The lines appended to an open order: as for placing, but the options are a
/// copy that a linked child table (`childTable`) extends with "座位/桌号" =
/// the table followed by "桌", and absent when that copy is empty.
QList<CartLine> appendOrderLines(const QList<CartItem>& cart, const BuffetContext& buffet,
                                 const std::optional<QString>& childTable);
/// The message of an append: the trimmed note, led by "[来自<table>号桌]" for a
/// linked child table (once); absent when empty.
std::optional<QString> appendMessage(const QString& note, const std::optional<QString>& childTable);

/// The meal time of the same-slot question: store-local "M/d H:mm".
QString formatMealTime(const DateTime& instant, const QString& storeZone);

// ---- cart sheet row actions -------------------------------------------------------

/// The group of the current cart with this grouping key.
std::optional<CartGroup> findCartGroup(const QList<CartItem>& cart, const BuffetContext& buffet,
                                       const QString& key);
/// The selected options of an entry as "Option: Choice (+¥100), ..."; pairs
/// the dish no longer has are left out.
QString selectedOptionsText(const CartItem& entry, const AppLocale& locale);

// ---- reservation details -----------------------------------------------------------

/// The guest's phone number has a Japanese mobile form: 0[2789]0 or
/// +81[2789]0 and eight more digits, each group optionally separated by "-"
/// or a blank.
bool isValidPhoneNumber(const QString& phone);

/// Whether the chosen store-local date and time lie in the store's opening
/// hours: the weekday's ranges of "allWorkHours", replaced by the hours of an
/// "upcomingOverrides" entry for that date; open ≤ time < close. Valid when
/// nothing is chosen or the store status has no opening hours; a day without
/// ranges is closed. Ranges of another shape are skipped.
bool isReservationTimeValid(const std::optional<nlohmann::ordered_json>& storeStatus,
                            const std::optional<QDate>& date, const std::optional<QTime>& time);

/// The days a reservation may be made for: today in the store's zone up to
/// the same day six months later (an overflowing day rolls on into the next
/// month).
struct ReservationDateRange {
    QDate first;
    QDate last;
};
ReservationDateRange reservationDateRange(const DateTime& now, const QString& storeZone);

/// A reservation instant as the screen shows it: store-local "YYYY-MM-DD",
/// the short weekday (the first three characters of the weekday's name) and
/// "HH:mm".
struct ShownReservationTime {
    QString date;
    QString weekday;
    QString time;
    /// "date (weekday) time".
    QString text() const;
};
ShownReservationTime shownReservationTime(const DateTime& instant, const QString& storeZone,
                                          const AppLocalizations& l10n);

/// Shown while an order is on its way and the guest confirms again.
QString orderOnItsWayText(const AppLocale& locale);
/// Shown when the store has not confirmed an order in time, and whenever the
/// guest confirms again while it stays so: its fate is not known yet, it is
/// not lost, and it must not be ordered a second time.
QString orderNotConfirmedText(const AppLocale& locale);
/// How long that text stays on show.
constexpr int kOrderNotConfirmedShownMs = 10000;

// ---- orders on their way ----------------------------------------------------------

/// An order (or appended lines) that the screen handed to the store and whose
/// fate is still open: its delivery ticket, which cart portions went out
/// (their serials) and with which note.
struct SentOrder {
    QString ticket;
    QSet<std::uint64_t> serials;
    QString note;
    /// The store did not confirm it in time; it stays on its way.
    bool unconfirmed = false;
};

/// What a delivery report did to the screen's orders on their way.
enum class SentOrderChange { none, confirmed, refused, unconfirmed };

/// Applies a delivery report: a confirmation takes out of the cart exactly
/// the portions of the order it confirms (and the note, when the guest has
/// not changed it since); a refusal forgets the order and keeps the cart; a
/// time-out marks the order not confirmed yet. A report of another ticket
/// changes nothing (none), and so does a second one of a settled order.
SentOrderChange applyDelivery(QList<SentOrder>& sent, QList<CartItem>& cart, QString& note,
                              const OrderDeliveryReport& report);

} // namespace talvorin
