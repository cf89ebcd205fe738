#pragma once

// The waiter station's rules as pure functions of their arguments, "now"
// passed in: which orders are open bills, how tables are named, which lines
// of an order are listed, what a submitted cart becomes, and the quick add
// of a dish by its code or name. The station's widgets only lay out what
// these give.

#include "models/cart_item.h"
#include "models/menu_item.h"
#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "services/socket_service.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin::waiter {

// ---- tables and open bills ---------------------------------------------------------

/// The station's tables in dashboard order: "1" to "8", then "takeaway1" to
/// "takeaway4".
const QStringList& tableIds();

/// A takeaway slot: the id, lower-cased but not trimmed, begins with
/// "takeaway" or contains "外卖" or "外带".
bool isTakeawayTable(const QString& tableId);

/// An order of the reservation table: its id is "R" or begins with "R".
bool isReservationOrder(const Order& order);

/// The order is an open bill on the station at `now`, by the first rule that
/// applies: cancelled or expired, not; a reservation more than 12 hours
/// after `now`, not yet (exactly 12 hours ahead is active); on a takeaway
/// slot, while it is not completed (paid or not); any other order while it
/// is neither paid nor completed.
bool isOrderActive(const Order& order, const DateTime& now);

/// The orders that isOrderActive holds for, in list order.
QList<Order> activeOrders(const QList<Order>& orders, const DateTime& now);

/// The first active order whose table id is exactly `tableId`.
const Order* tableOrder(const QList<Order>& orders, const QString& tableId, const DateTime& now);

/// The bill that the station's cart of a table goes to: the first active
/// order, in list order, whose table id is the table itself or its master
/// (`masterTableId`, the table itself when it is not linked). A linked
/// table's dishes join its group's bill, as the guests' own orders and the
/// fees do.
const Order* billOrder(const QList<Order>& orders, const QString& tableId,
                       const QString& masterTableId, const DateTime& now);

/// How a table is named: "takeaway" and "takeaway1" to "takeaway4" by their
/// station texts; any other takeaway slot by its id; every other table by
/// the word for a table, a blank and the id ("Table 3").
QString tableDisplayName(const QString& tableId, const AppLocale& locale);

/// The short badge of a table: "T1" for "takeaway" and "takeaway1", "T2" to
/// "T4", "TA" for any other takeaway slot, else "#" and the id. Ids are
/// compared exactly, so "Takeaway2" is "TA".
QString tableBadgeLabel(const QString& tableId);

/// The time since `since`: "" without a time, "0m" for a time after `now`,
/// "59m" under an hour, else "1h 5m" (whole hours and minutes).
QString formatDuration(const std::optional<DateTime>& since, const DateTime& now);

/// The time a table's guests have been there: the order's earliest line
/// time, else its creation time.
std::optional<DateTime> occupiedSince(const Order& order);

/// Whether a takeaway order asked for cutlery: the metadata's "needCutlery"
/// when it is a JSON object holding one that is not null (only the truth
/// value true counts); otherwise the message holds "餐具: 是" (an empty
/// message: false).
bool orderNeedCutlery(const Order& order);

/// The guest count a dine-in table shows: the count chosen at the station,
/// else the bill's seat count, else 2.
int shownGuestCount(const std::optional<int>& chosen, const Order* bill);

/// The buffet rule of a table's cart, the same that the order built from it
/// will be priced by: a plan is running when the cart holds one or the bill it
/// goes to (billOrder) does.
BuffetContext cartBuffet(const QList<CartItem>& cart, const QStringList& includedIds,
                         const Order* bill);

// ---- the lines of an open bill -------------------------------------------------------

/// Served: ready or completed.
bool isServed(OrderStatus status);

/// What a line is on the bill.
enum class LineKind {
    dish,
    fee,      ///< an adjustment of 0 or more (or no number)
    discount, ///< an adjustment below 0
};
LineKind lineKind(const OrderItem& line);
/// One portion's amount: the discount price when set, else the price
/// (option adjustments are not added).
double lineAmount(const OrderItem& line);

/// The lines listed, in display order: a line shows while `showServed` is
/// on, while it is not served, while it has no finish time, or until 60
/// whole seconds after its finish time. Dishes first, then adjustments, each
/// in the order's own order. Equal dishes are never folded.
QList<OrderItem> visibleLines(const Order& order, bool showServed, const DateTime& now);
/// The served lines among all of the order's lines (hidden ones included).
int servedCount(const Order& order);
/// The ids of the lines that are not served, in the order's order.
QStringList unfinishedLineIds(const Order& order);
/// The chosen choices' names, joined by ", "; choices the dish no longer has
/// are left out.
QString lineOptionsText(const OrderItem& line, const AppLocale& locale);

/// The cart row's options: each chosen choice's name, with " (+¥100)" for an
/// adjustment above 0 unless the dish is free under the buffet; joined by
/// ", "; choices the dish no longer has are left out.
QString cartOptionsText(const CartItem& entry, const AppLocale& locale, bool buffetFree);

// ---- submitting a table's cart -------------------------------------------------------

/// What the station knows when a table's cart is sent.
struct SubmitInputs {
    QString tableId;
    /// The table whose bill a linked table shares; the table itself otherwise.
    QString masterTableId;
    QList<CartItem> cart;
    /// The table's bill (billOrder), or none.
    std::optional<Order> bill;
    /// The guest count chosen at the station for the table.
    std::optional<int> chosenGuests;
    bool needCutlery = true;
    /// What was typed as the delivery platform's order id for this table.
    QString platformOrderId;
    AppLocale locale;
};

/// The calls that send a cart: a new order, or lines added to the bill.
struct Submission {
    enum class Kind { place, append };
    Kind kind = Kind::place;
    QList<CartLine> lines;

    // place
    /// The bill's table: the master of a linked table.
    QString tableId;
    std::optional<QString> customerName;
    std::optional<int> needSeats;
    PlaceOrderDetails details;

    // append
    QString orderId;
    std::optional<QString> message;
    /// A seat count for updateOrderInfo after the addition.
    std::optional<int> guestUpdate;
};

/// The submission of a non-empty cart. A new order: guests 0 at a takeaway
/// slot, else the chosen count or 2; the customer name "Server Table <id>",
/// or at a takeaway slot its display name with " #<platform id>" when one
/// was typed; at a takeaway slot the takeaway message and metadata and the
/// platform id; the UI language and script; no reservation time (a walk-in
/// order is no reservation) and no phone number. An addition: the lines and
/// the takeaway message (none at other tables), and, at a dine-in table,
/// the chosen guest count when it differs from the bill's. Every line is a
/// takeaway line at a takeaway slot, else it keeps its own flag; the dish
/// goes unpriced (the connection service applies the buffet rule).
Submission planSubmission(const SubmitInputs& inputs);

/// The takeaway metadata: {"needCutlery":<bool>} and, when `platformOrderId`
/// is not blank, "platformOrderId" (trimmed); compact JSON.
QString takeawayMetadata(bool needCutlery, const QString& platformOrderId);
/// The takeaway message: "<platform id label>: <id> | " when an id was
/// typed, then "<cutlery label>: <yes or no>", in the UI language.
QString takeawayMessage(bool needCutlery, const QString& platformOrderId, const AppLocale& locale);

// ---- quick add and the platform id field ----------------------------------------------

/// The code of a quick add: trimmed, one leading "#" dropped; empty when
/// nothing is left.
QString quickAddCode(const QString& typed);
/// The dish a code designates, first match in menu order of three passes:
/// the id equals the code (case-sensitive); a name in any language equals it
/// ignoring case; a name contains it ignoring case. Null when none does or
/// the code is empty. Descriptions and preparation notes are not searched.
const MenuItem* findQuickAddDish(const QList<MenuItem>& menu, const QString& code);

/// The platform id field after an edit: only letters, digits, "-", "_" and
/// "#" stay, upper-cased; the cursor keeps its place among the kept
/// characters.
struct FieldText {
    QString text;
    int cursor = 0;
    bool operator==(const FieldText&) const = default;
};
FieldText filterPlatformOrderId(const QString& text, int cursor);

} // namespace talvorin::waiter
