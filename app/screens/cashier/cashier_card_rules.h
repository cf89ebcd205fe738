#pragma once

#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "screens/cashier/cashier_board_rules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

class AppLocalizations;

/// What an order card of the cashier station shows, worked out as values
/// from the order, the store's buffet and table links, the UI language and
/// "now": the title, the metadata block, the line rows and the status
/// element of the action bar. The widgets only lay these values out, and a
/// card is rebuilt exactly when its content differs from what it shows.
namespace cashier {

/// What the card texts are written against: one per refresh of the station.
struct CardContext {
    DateTime now;
    AppLocale locale;
    const AppLocalizations* l10n = nullptr;
    /// The store's buffet-included menu ids (SocketService::buffetItemIds).
    QStringList buffetItemIds;
    /// Master table id to its linked child tables, in link order.
    QHash<QString, QStringList> linkedChildren;
};

// ---- names and titles -------------------------------------------------------

/// How a table is named, by the first rule that fits (ids compared exactly):
/// "takeaway" and "takeaway1" are Takeaway 1; "takeaway2" to "takeaway4"
/// their own numbers; any other takeaway slot (orderdisplay::isTakeawayTable)
/// "Takeaway"; "R" "Reservation"; a master table "Table 3 (🔗并: 4, 5号)";
/// else "Table 7".
QString getTableDisplayName(const QString& tableId, const QStringList& linkedChildren,
                            const AppLocalizations& l10n);
/// "Order #<id> - <table name>", then " #<platform id>" for a takeaway slot
/// that has one, then " - ¥<display total>".
QString getOrderCardTitle(const Order& order, const CardContext& context);
/// "English", "日本語", "한국어", "简体中文" / "繁體中文" (script "Hant");
/// any other code as it is; "Unknown" without one.
QString getLanguageName(const std::optional<QString>& languageCode,
                        const std::optional<QString>& scriptCode);
/// "Meal Time: 3/8 19:00", with " (约 26 小时后)" (whole hours from now,
/// cut toward zero) when `showHoursToGo`.
QString formatReservationTimeWithDistance(const DateTime& reservationTime,
                                          const AppLocalizations& l10n, bool showHoursToGo,
                                          const DateTime& now);
/// The latest finish time among the lines that are ready (not completed).
std::optional<DateTime> lastDishReadyTime(const Order& order);

// ---- the metadata block -----------------------------------------------------

/// One line of the metadata block; the kind decides its look.
struct MetaLine {
    enum class Kind {
        orderedAt,     ///< grey
        lastDishReady, ///< green
        platformId,    ///< blue, with a receipt icon
        summary,       ///< blue, bold: name, line count and total
        contact,
        language,    ///< purple
        operatorName,
        reservation, ///< orange; dark purple on the future board
        message,     ///< red, italic
        metadata,    ///< small, grey, italic
    };
    Kind kind;
    QString text;
    bool operator==(const MetaLine&) const = default;
};
/// The block top to bottom, each line only when it has something to say.
/// Blank names, phone numbers, language codes and operators count as none.
QList<MetaLine> buildOrderMetadata(const Order& order, const CardContext& context,
                                   bool showHoursToGo);

// ---- line rows --------------------------------------------------------------

/// The price line of one order line, by the first case that fits.
struct PriceLine {
    enum class Kind {
        buffetFree,      ///< green, bold: "Buffet (¥0)" in the UI language
        adjustmentPlus,  ///< teal, bold: "+¥300" (also "+¥0")
        adjustmentMinus, ///< deep orange, bold: "-¥500"
        plain,           ///< small grey "¥800"
        discounted,      ///< "¥<price + options>" struck through, then "¥<price>" blue bold
    };
    Kind kind = Kind::plain;
    QString text;
    /// The struck-through former price of a discounted line.
    QString struck;
    bool operator==(const PriceLine&) const = default;
};
PriceLine buildOrderItemPrice(const OrderItem& line, const Order& order,
                              const QStringList& buffetItemIds, const AppLocale& locale);
/// The chosen options in the map's order, "Size: Large (+¥100), Ice: None";
/// ids the dish lacks shown as they are; empty without options.
QString buildOrderItemOptions(const OrderItem& line, const AppLocale& locale);

/// One line row of a card.
struct LineRow {
    QString lineId;
    QString name; ///< the dish name in the UI language, "#<id> " first
    bool takeaway = false;
    PriceLine price;
    QString options;
    /// "Finished at: ..." (green) for a done line with a finish time, else
    /// "Status: ..." (grey); " by <operator>" after either.
    QString status;
    bool finishedText = false;
    /// Ready or completed: a green tick, else an orange pending mark.
    bool done = false;
    /// The red delete button: only while the order is neither paid nor
    /// completed.
    bool deletable = false;
    bool operator==(const LineRow&) const = default;
};
/// The rows in display order (orderdisplay::sortedOrderItems).
QList<LineRow> buildLineRows(const Order& order, const CardContext& context);

// ---- the status element of the action bar ---------------------------------------

/// Paid, or completed.
bool isSettled(const Order& order);

/// The status and payment element of an action bar.
struct StatusElement {
    enum class Kind {
        completeArchive, ///< green button: a paid takeaway order not yet completed
        settledLabel,    ///< a framed label that cannot be tapped
        payButton,       ///< a filled button that marks the order paid
    };
    enum class Look {
        teal,   ///< pending, with an hourglass
        blue,   ///< preparing, with a cutlery icon
        orange, ///< ready and unpaid, with a ringing bell
        green,  ///< ready and paid (a tick), or the archive button (a double tick)
    };
    Kind kind = Kind::payButton;
    Look look = Look::teal;
    QString text;
    bool operator==(const StatusElement&) const = default;
};
StatusElement buildStatusElement(const Order& order, const AppLocalizations& l10n);

// ---- a whole card -------------------------------------------------------------------

/// Everything a card of the live or future board shows. Two cards that
/// compare equal look the same, so a refresh rebuilds only the cards whose
/// content changed.
struct OrderCardContent {
    QString orderId;
    QString tableId;
    QString title;
    CardTone tone = CardTone::plain;
    /// The reservation line shows the hours to go (the future board).
    bool futureStyle = false;
    /// Order::isLockedAfterCompletion: the card offers no delete button.
    bool locked = false;
    /// Neither paid nor completed: lines can be added, surcharges and
    /// discounts given.
    bool editable = true;
    int lineCount = 0;
    /// "¥" and the display total in whole yen.
    QString totalText;
    QList<MetaLine> meta;
    QList<LineRow> lines;
    StatusElement status;
    bool operator==(const OrderCardContent&) const = default;
};
OrderCardContent buildCardContent(const Order& order, const CardContext& context,
                                  bool futureBoard);

/// What a card's content is made from: the order, the parts of the context
/// it reads and the few things "now" decides. Equal stamps give equal
/// contents, so a board skips building the content of a card whose stamp
/// has not changed (most cards on every refresh).
struct CardStamp {
    Order order;
    AppLocale locale;
    const AppLocalizations* l10n = nullptr;
    QStringList buffetItemIds;
    QStringList linkedChildren;
    bool futureBoard = false;
    CardTone tone = CardTone::plain;
    bool locked = false;
    /// Whole hours to the reservation (the future board's reservation line).
    std::optional<qint64> hoursToGo;
    bool operator==(const CardStamp&) const = default;
};
CardStamp cardStamp(const Order& order, const CardContext& context, bool futureBoard);

} // namespace cashier
} // namespace talvorin
