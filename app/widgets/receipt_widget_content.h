#pragma once

#include "models/order.h"
#include "services/receipt_request.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

namespace receipt {

// Everything a ticket shows, worked out from its request without any
// painting: the sections, the grouped and sorted rows, labels and totals.
// ReceiptWidget lays these texts out and paints them.

/// One printed group of identical order lines.
struct GroupedItem {
    OrderItem item;       // the first line of the group
    double price = 0;     // effective unit price (buffet-free 0, discount, options)
    double unitPrice = 0; // list unit price (price plus options, no discount, no buffet)
    int count = 1;        // lines in the group
};

struct OptionLine {
    QString optionName; // "Size", or the option id when the menu item does not know it
    QString choiceName; // "Large", or the choice id when the option does not know it
};

struct Row {
    GroupedItem group;
    bool isAdjustment = false;
    /// Display name in the ticket language, with " [Takeaway]" for a takeaway line.
    QString name;
    /// "[Takeaway]" on a takeaway line (the end of `name`), else empty; the
    /// layout keeps it in one piece.
    QString takeawayTag;
    /// "x2": on kitchen tickets and takeaway bills (then no prices are shown).
    QString countText;
    /// Dine-in bills: the list price struck through when the line is charged
    /// less than it ("¥1200").
    std::optional<QString> listPriceText;
    /// Dine-in bills: "¥800 x2", "+¥300 x1" (adjustments), "-¥500 x1".
    QString priceText;
    QList<OptionLine> options;
    /// Kitchen tickets: "TABLE: 5 / Tanaka / 090-1234-5678".
    QString contextLine;
};

/// A label and its value, printed side by side; the label carries its own
/// separator ("Customer: ", "Order #").
struct Field {
    QString label;
    QString value;
    bool operator==(const Field&) const = default;
};

struct Content {
    bool isKitchen = false;
    /// A category filter left no line: the ticket is empty and prints nothing.
    bool isEmpty = false;
    QString languageCode;
    QString scriptCode;
    bool isTakeawayTicket = false;
    bool isReservationTicket = false;

    QString header; // bill only
    /// "TABLE: " and the id; on takeaway and reservation tickets the word
    /// alone ("TAKEAWAY") with an empty value.
    Field tableLine;
    std::optional<Field> platformOrder; // "Platform Order #:" and the id
    std::optional<Field> cutlery;       // "Tableware/Cutlery: " and the wish
    bool cutleryIsNo = false;           // the wish is "no cutlery" (printed dark grey on bills)
    Field orderNumber;
    std::optional<Field> customer;
    std::optional<Field> phone;
    std::optional<Field> seats;
    Field orderedAt;
    std::optional<Field> reservationTime;
    std::optional<Field> operatorLine;
    QList<Row> rows;
    std::optional<Field> total; // dine-in bills only
    /// Kitchen tickets without a row: "*** No items ordered ***".
    std::optional<QString> emptyNotice;
    QString messageLabel;           // "Order Message:"
    std::optional<QString> message; // the clean message, one part per line
};

struct TicketLanguage {
    QString languageCode;
    QString scriptCode; // empty: none
};

/// The ticket's language: the caller's language with the caller's script;
/// without a language from the caller, the order's own language and script
/// (the caller's script, when given, still wins), else English.
TicketLanguage ticketLanguage(const ReceiptRequest& request);

/// The small label table of tickets (keys platformOrder, cutlery, cutleryYes,
/// cutleryNo, tableReservationOnly, noItems) in en, zh, ja and ko; both
/// Chinese scripts read "zh", other languages English, an unknown key itself.
QString label(const QString& key, const QString& languageCode);

/// The delivery platform's order id: "platformOrderId" of the JSON object in
/// the metadata, else the id after a platform-id label in the message.
std::optional<QString> getPlatformOrderId(const Order& order);

/// The cutlery wish: "needCutlery" of the metadata object, else what the
/// message parts about cutlery say; none when nothing is said.
std::optional<bool> getNeedCutlery(const Order& order);

/// The message without its platform-id and cutlery parts: the remaining
/// "|"-separated parts, trimmed, one per line; none when nothing remains.
std::optional<QString> getCleanMessage(const std::optional<QString>& message);

/// Groups the lines (in order) into printed rows: kitchen tickets drop
/// adjustment lines, bills drop lines that cost exactly 0; then sorts
/// dishes before adjustments, by menu id as text, then by effective price.
QList<GroupedItem> groupLines(const QList<OrderItem>& lines, bool isKitchen,
                              const QStringList& buffetItemIds, bool isBuffetOrder);

/// "MM/dd HH:mm" of the device-local time.
QString formatTicketTime(const DateTime& at);

/// Everything the ticket shows: the order's active lines only (no cancelled
/// or expired portion), so a bill's rows add up to its total. Reads
/// Clock::now() for an order without a creation time.
Content buildContent(const ReceiptRequest& request);

} // namespace receipt
} // namespace talvorin
