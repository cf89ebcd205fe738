#pragma once

#include "models/order_item.h"
#include "models/order_status.h"
#include "models/read_result.h"
#include "platform/clock.h"
#include "platform/date_time.h"

#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// One bill of a table, a takeaway slot or a reservation, with
/// its pricing, buffet, status and lock rules. Times are device-local; prices are yen as
/// real numbers.
///
/// Reading is lenient (see fromJson) except for the lines' menu items: one
/// line whose menu item is refused fails the whole order, reported as a
/// failed ReadResult (readers never throw); the per-event handler logs it and
/// keeps its state.
struct Order {
    QString id;
    QString tableId = QStringLiteral("?"); // a table, a takeaway slot or a reservation id
    std::optional<QString> customerName;
    std::optional<QString> phoneNumber;
    std::optional<int> needSeats; // guests to seat
    std::optional<QString> message;
    /// Further details as a JSON object in text form (written by the ordering
    /// screens, read by the receipt and the cashier). A metadata value that
    /// arrives as a JSON object or list is kept as its compact JSON text.
    std::optional<QString> metadata;
    std::optional<DateTime> reservationTime;
    QList<OrderItem> items;
    OrderStatus status = OrderStatus::pending;
    double total = 0;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<QString> languageCode; // the customer's language (receipt language)
    std::optional<QString> scriptCode;   // "Hant" for Traditional Chinese
    bool isPaid = false;
    /// JSON key "operator": the staff member recorded on the order.
    std::optional<QString> operatorName;
    /// The installation id of the terminal that placed the order ("customerId"
    /// of "place_order"), when the store sends it back.
    std::optional<QString> customerId;
    /// The lines that the latest update of a known order added; set by the
    /// connection service when it merges, never part of the JSON.
    /// QList is implicitly shared, so copies share the one list.
    std::optional<QList<OrderItem>> newItems;

    // --- JSON ---------------------------------------------------

    /// Lenient reading: "items" a list (an element that is not a map reads as
    /// an empty map and so fails), else no lines; "total" a number unchanged,
    /// else its text as a decimal number, else 0; "id" the text of the value,
    /// else the empty text; "tableId" else "?"; "needSeats" its text as a
    /// whole number ("4.0" or a word give absent), and only when it is missing
    /// or null "personCount" read the same way; dates unreadable give absent;
    /// "isPaid" by jsonread::truthOf; newItems absent. A value that is not a
    /// map reads as an empty map.
    static ReadResult<Order> fromJson(const nlohmann::ordered_json& json);
    /// All 17 keys in order ("id", "tableId", "customerName", "phoneNumber",
    /// "needSeats", "message", "metadata", "reservationTime", "items",
    /// "status", "total", "createdAt", "updatedAt", "languageCode",
    /// "scriptCode", "isPaid", "operator"), absent values as null, total as a
    /// real; newItems is not written.
    nlohmann::ordered_json toJson() const;

    /// A copy with the given lines; status and total replaced when given;
    /// every other field, newItems included, unchanged.
    Order copyWith(QList<OrderItem> newLines, std::optional<OrderStatus> newStatus = std::nullopt,
                   std::optional<double> newTotal = std::nullopt) const;

    // --- Rules --------------------------------------------------

    /// The table id, lower-cased and trimmed, is "takeaway", "takeout",
    /// "to-go", "外卖", "外带", "お持ち帰り" or "포장", or begins with
    /// "takeaway" or "外卖"; otherwise the order has lines and every line is
    /// a takeaway line. An order without lines at an ordinary table is not.
    bool isTakeaway() const;
    /// The table-id half of isTakeaway.
    static bool isTakeawayTableId(const QString& tableId);

    /// At least one line's menu item id is a buffet plan (buffetPlanItemIds).
    bool isBuffetOrder() const;

    /// What one line costs: 0 for a buffet-free dish (isBuffetFreeItem with
    /// isBuffetOrder as "plan running": the plan lines themselves are always
    /// charged), else the discount price or the price, plus the adjustments
    /// of the chosen choices that exist (addOptionAdjustments). Adjustment
    /// lines take part like any line (a discount carries a negative price).
    static double calculateEffectiveItemPrice(const OrderItem& line,
                                              const QStringList& buffetIncludedIds,
                                              bool isBuffetOrder);

    /// The sum of calculateEffectiveItemPrice over the lines, in line order,
    /// brought to two decimals with exact ties away from zero
    /// (money::roundToDecimals). Changes nothing; store it with copyWith.
    double recalculateTotal(const QStringList& buffetIncludedIds) const;

    /// The status the cashier shows and acts on: cancelled and expired as
    /// they are; no lines: the status; every line ready or completed:
    /// completed when paid and not takeaway, else ready; pending with a line
    /// preparing, ready or completed: preparing; else the status.
    OrderStatus effectiveStatus() const;

    /// When the first dish was ordered: the earliest line time (createdAt,
    /// else the id stamp, else the order's createdAt; the first of equal
    /// times stays); the order's createdAt when no line gives a time or there
    /// are no lines; possibly absent.
    std::optional<DateTime> earliestItemTime() const;

    /// The latest time the order is known by: updatedAt, else
    /// reservationTime, else createdAt; possibly absent. How long ago an
    /// order was last seen is measured from it (which orders a history or a
    /// table's count still lists, the completion lock below).
    std::optional<DateTime> lastKnownTime() const;

    /// A finished order (completed, cancelled or expired; or paid with lines
    /// all ready or completed) whose reference time (latest finishedAt of its
    /// ready or completed lines, else lastKnownTime()) lies more than 72
    /// hours before now. Exactly 72 hours is not
    /// locked; neither is an order without a reference time.
    bool isLockedAfterCompletion(const DateTime& now) const;
    bool isLockedAfterCompletion() const { return isLockedAfterCompletion(Clock::now()); }

    /// Every line is ready or completed (true for an order without lines).
    bool allLinesReadyOrCompleted() const;

    /// The portions still to be made and paid for, in line order: none when
    /// the order itself is cancelled or expired, else every line that is
    /// neither cancelled nor expired. Bills and kitchen tickets print only
    /// these.
    QList<OrderItem> activeLines() const;

    bool operator==(const Order&) const = default;
};

} // namespace talvorin
