#pragma once

#include "models/cart_item.h"
#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

/// What the customer screen holds between refreshes. Everything the screen
/// shows is derived from this state and the connection service's live state
/// by the pure functions below and in customer_screen_texts.h, so tests can
/// ask them without building a widget.
struct CustomerScreenState {
    /// The table this kiosk is bound to, trimmed; absent or empty: none (the
    /// kiosk then orders takeaway or reservations).
    std::optional<QString> kioskTableId;
    /// The guest's name and phone from the reservation dialog.
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    /// Guests of a reservation.
    std::optional<int> needSeats;
    /// The chosen reservation time (UTC); absent: the order is for now.
    std::optional<DateTime> reservationTime;
    /// The store notification on show: its "id" and its text in the UI
    /// language; no text means none is on show.
    std::optional<QString> noticeId;
    std::optional<QString> noticeText;
    /// When the last notification was put up (device-local).
    std::optional<DateTime> lastNoticeAt;
    /// The cart, one entry per portion.
    QList<CartItem> cart;
    /// The order note typed in the cart sheet.
    QString note;

    /// The menu tab keys in tab order: "Dishes", "Desserts", "Appetizer",
    /// "NonAlcoholicBeverages", "AlcoholicBeverages", "BottledAlcohol",
    /// "Others".
    static const QStringList& categoryTabs();

    /// A table is bound: kioskTableId is present and not blank.
    bool hasTable() const;
    /// The time the order is for: the reservation time, else `now`; UTC.
    DateTime orderTime(const DateTime& now) const;
    /// Where the order goes: the bound table, else "R" for a reservation with
    /// guests, else "takeaway".
    QString orderTarget() const;
    /// Every portion is taken away (the target is "takeaway").
    bool isTakeawayOrder() const;
    /// Clears a reservation time that lies 6 hours or more before `now`;
    /// true when it did.
    bool dropStaleReservation(const DateTime& now);
};

// ---- buffet and prices ------------------------------------------------------------

/// The table whose running buffet counts: the bound table, else the table of
/// the connection's role join (links between tables play no part).
QString buffetTable(const CustomerScreenState& state, const std::optional<QString>& serviceTableId);

/// The table has a running buffet order: an order of that table (compared
/// trimmed and lower-cased) that is unpaid, neither cancelled nor expired,
/// created fewer than 8 whole hours before `now` (when it has a creation
/// time), not a reservation more than 12 hours ahead, and holding a plan
/// line. False for an empty table.
bool hasActiveBuffetOrder(const QList<Order>& orders, const QString& table, const DateTime& now);

// ---- adding to the cart ---------------------------------------------------------

/// Why a dish cannot go into the cart now, in the order the checks run.
enum class AddRefusal {
    None,
    CannotTakeaway,     ///< a takeaway portion of a dish that is dine-in only
    SoldOut,            ///< sold out at the order time
    OutsideWeekdays,    ///< not served on the order day's weekday (store time)
    NotYetReleased,     ///< released after the order time
    OutsideServingTime, ///< no serving slot holds the order time (store time)
};

struct AddCheck {
    AddRefusal refusal = AddRefusal::None;
    /// For NotYetReleased: the release day as "MM-dd" in store time.
    QString releaseDate;
    bool ok() const { return refusal == AddRefusal::None; }
};

/// The checks of adding one portion of `item` for the order time of
/// `state` (its reservation time, else `now`), judged in the store's zone.
AddCheck checkAddToCart(const MenuItem& item, const CustomerScreenState& state,
                        const QString& storeZone, const DateTime& now);

// ---- reservations -----------------------------------------------------------------

/// The order that is already this reservation: the first order for a table
/// "R…" whose reservation time falls in the same UTC minute as
/// `reservationTime`, unpaid, neither cancelled nor expired.
const Order* findReservationOrder(const QList<Order>& orders,
                                  const std::optional<DateTime>& reservationTime);

/// The reserve-only bar shows: empty cart, no table, a reservation time
/// with guests, and no order yet for that reservation.
bool showsReserveOnlyBar(const CustomerScreenState& state, const QList<Order>& orders);

// ---- store notices ------------------------------------------------------------------

/// What a change notification does to the notice on show.
struct NoticeDecision {
    enum class Action { Keep, Clear, Show };
    Action action = Action::Keep;
    QString id;
    QString text;
    bool operator==(const NoticeDecision&) const = default;
};

/// The notice rotation: at most one new notice every 5 whole minutes,
/// picked among the active notifications (start < now < end) at index
/// (now in ms) modulo their count; its "message" in the UI language. A notice
/// already on show stays; with none active the one on show is cleared.
NoticeDecision decideNotice(const std::optional<nlohmann::ordered_json>& storeStatus,
                            const CustomerScreenState& state, const AppLocale& locale,
                            const DateTime& now);

} // namespace talvorin
