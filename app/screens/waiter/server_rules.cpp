/*
 * Answers the waiter station's questions about tables, bills, carts and typed codes without
 * keeping any state between calls. Orders are matched to tables by billOrder, which asks
 * isOrderActive about each candidate; the bill found this way is handed back in through
 * SubmitInputs, where planSubmission uses it to choose between adding lines and placing a new
 * order. The line functions share isServed and lineAmount, so listing, counting and the choice
 * between fee and discount agree with each other. Orders and dishes returned as pointers lie
 * inside the list the caller passed in, and are valid only while that list stays alive and
 * unchanged.
 */
#include "screens/waiter/server_rules.h"

#include "models/money.h"
#include "models/order_display.h"
#include "screens/waiter/server_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace talvorin::waiter {

namespace {

using Json = nlohmann::ordered_json;

// Compared with "less than" against whole seconds: a line finished 59 seconds ago is still listed,
// at 60 it goes.
constexpr qint64 kServedLineSeconds = 60;

/// The station text of the four labelled takeaway slots, by exact id.
std::optional<Text> takeawaySlotText(const QString& tableId) {
    // The bare "takeaway" id shares the first slot's text. An id in another case, such as
    // "Takeaway2", falls through to the empty result, and callers then ask isTakeawayTable.
    if (tableId == QLatin1String("takeaway") || tableId == QLatin1String("takeaway1"))
        return Text::takeaway1;
    if (tableId == QLatin1String("takeaway2"))
        return Text::takeaway2;
    if (tableId == QLatin1String("takeaway3"))
        return Text::takeaway3;
    if (tableId == QLatin1String("takeaway4"))
        return Text::takeaway4;
    return std::nullopt;
}

// Gives null both when the dish lacks the option and when the option lacks the choice, so callers
// need one test for either. The pointer lies inside `item`.
const OptionChoice* chosenChoice(const MenuItem& item, const QString& optionId,
                                 const QString& choiceId) {
    const MenuOption* option = item.findOption(optionId);
    return option ? option->findChoice(choiceId) : nullptr;
}

// Only the names are lower-cased here; `lowerCode` has to arrive in lower case or nothing with
// capitals in it can match.
bool nameMatches(const MenuItem& item, const QString& lowerCode, bool whole) {
    for (const TextMap::Entry& name : item.names.entries()) {
        const QString lower = name.second.toLower();
        if (whole ? lower == lowerCode : lower.contains(lowerCode))
            return true;
    }
    return false;
}

// Spelled out as ASCII ranges because QChar::isLetter would also let Chinese and accented letters
// through.
bool isPlatformIdCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('_') || c == QLatin1Char('#');
}

} // namespace

// ---- tables and open bills ---------------------------------------------------------

const QStringList& tableIds() {
    return orderdisplay::storeTableIds();
}

bool isTakeawayTable(const QString& tableId) {
    return orderdisplay::isTakeawayTable(tableId);
}

bool isReservationOrder(const Order& order) {
    return order.tableId.startsWith(QLatin1Char('R'));
}

bool isOrderActive(const Order& order, const DateTime& now) {
    return orderdisplay::isActiveOrder(order, now);
}

QList<Order> activeOrders(const QList<Order>& orders, const DateTime& now) {
    QList<Order> active;
    for (const Order& order : orders) {
        if (isOrderActive(order, now))
            active.append(order);
    }
    return active;
}

const Order* tableOrder(const QList<Order>& orders, const QString& tableId, const DateTime& now) {
    // With the table passed as its own master, both id comparisons in billOrder become the same
    // one, so no linked table's order can be picked.
    return billOrder(orders, tableId, tableId, now);
}

const Order* billOrder(const QList<Order>& orders, const QString& tableId,
                       const QString& masterTableId, const DateTime& now) {
    // Position in the list decides, not closeness: when the master's active order stands before
    // the table's own, the master's is returned.
    for (const Order& order : orders) {
        if ((order.tableId == tableId || order.tableId == masterTableId) &&
            isOrderActive(order, now))
            return &order;
    }
    return nullptr;
}

QString tableDisplayName(const QString& tableId, const AppLocale& locale) {
    // The labelled slots are tested first because isTakeawayTable holds for them too and would
    // show the raw id instead of the text.
    if (const auto slot = takeawaySlotText(tableId))
        return text(*slot, locale);
    if (isTakeawayTable(tableId))
        return tableId;
    return text(Text::tableWord, locale) + QLatin1Char(' ') + tableId;
}

QString tableBadgeLabel(const QString& tableId) {
    // The number comes from the distance between enumerators, so takeaway1 to takeaway4 must stay
    // consecutive and in order in Text: takeaway3 lies 2 after takeaway1, giving "T3".
    if (const auto slot = takeawaySlotText(tableId))
        return QStringLiteral("T") + QString::number(int(*slot) - int(Text::takeaway1) + 1);
    if (isTakeawayTable(tableId))
        return QStringLiteral("TA");
    return QLatin1Char('#') + tableId;
}

QString formatDuration(const std::optional<DateTime>& since, const DateTime& now) {
    if (!since)
        return {};
    const Duration elapsed = now.difference(*since);
    // Without this case, a time 30 minutes ahead of `now` would come out as a negative minute
    // count.
    if (elapsed < Duration::microseconds(0))
        return QStringLiteral("0m");
    const qint64 hours = elapsed.inHours();
    // The rest after whole hours: 125 minutes is 2 hours and 125 % 60 = 5, shown as "2h 5m".
    const qint64 minutes = elapsed.inMinutes() % 60;
    if (hours == 0)
        return QString::number(minutes) + QLatin1Char('m');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) +
           QLatin1Char('m');
}

std::optional<DateTime> occupiedSince(const Order& order) {
    if (auto earliest = order.earliestItemTime())
        return earliest;
    return order.createdAt;
}

bool orderNeedCutlery(const Order& order) {
    if (order.metadata && !order.metadata->isEmpty()) {
        // With exceptions switched off, malformed metadata gives a discarded value instead of
        // throwing, and the message is consulted instead.
        const Json json = Json::parse(order.metadata->toStdString(), nullptr, false);
        if (!json.is_discarded() && json.is_object()) {
            const auto it = json.find("needCutlery");
            // A value found here settles the answer and the message is not read. The type is
            // tested before get<bool>, which throws on anything but a boolean.
            if (it != json.end() && !it->is_null())
                return it->is_boolean() && it->get<bool>();
        }
    }
    if (!order.message || order.message->isEmpty())
        return false;
    return order.message->contains(QStringLiteral("餐具: 是"));
}

int shownGuestCount(const std::optional<int>& chosen, const Order* bill) {
    if (chosen)
        return *chosen;
    if (bill && bill->needSeats)
        return *bill->needSeats;
    return 2;
}

BuffetContext cartBuffet(const QList<CartItem>& cart, const QStringList& includedIds,
                         const Order* bill) {
    // The null test comes first, so a table without a bill counts as having no buffet bill, and
    // only the cart can bring a plan.
    return BuffetContext::of(cart, includedIds, bill && bill->isBuffetOrder());
}

// ---- the lines of an open bill -------------------------------------------------------

bool isServed(OrderStatus status) {
    return isReadyOrCompleted(status);
}

LineKind lineKind(const OrderItem& line) {
    if (!line.isAdjustmentItem())
        return LineKind::dish;
    // Zero is a fee, and so is NaN, because its comparison with 0 is false.
    return lineAmount(line) < 0 ? LineKind::discount : LineKind::fee;
}

double lineAmount(const OrderItem& line) {
    // A discount price of 0 counts as set: the portion then costs 0, not the full price.
    return line.menuItem.discountPrice.value_or(line.menuItem.price);
}

QList<OrderItem> visibleLines(const Order& order, bool showServed, const DateTime& now) {
    QList<OrderItem> dishes;
    QList<OrderItem> adjustments;
    for (const OrderItem& line : order.items) {
        // The order of the tests matters: finishedAt is read only after it is known to be set. A
        // served line without a finish time stays listed because its age cannot be told.
        const bool visible = showServed || !isServed(line.status) || !line.finishedAt ||
                             now.difference(*line.finishedAt).inSeconds() < kServedLineSeconds;
        if (!visible)
            continue;
        (line.isAdjustmentItem() ? adjustments : dishes).append(line);
    }
    return dishes + adjustments;
}

int servedCount(const Order& order) {
    return int(std::count_if(order.items.begin(), order.items.end(),
                             [](const OrderItem& line) { return isServed(line.status); }));
}

QStringList unfinishedLineIds(const Order& order) {
    QStringList ids;
    // Adjustments are not filtered out: one whose status is not served has its id in the list like
    // a dish.
    for (const OrderItem& line : order.items) {
        if (!isServed(line.status))
            ids.append(line.id);
    }
    return ids;
}

QString lineOptionsText(const OrderItem& line, const AppLocale& locale) {
    if (!line.selectedOptions)
        return {};
    QStringList names;
    // Each pair is an option id and a choice id. Names are looked up in the dish held by the line
    // itself, not in the current menu.
    for (const TextMap::Entry& pair : line.selectedOptions->entries()) {
        if (const OptionChoice* choice = chosenChoice(line.menuItem, pair.first, pair.second))
            names.append(choice->getName(locale));
    }
    return names.join(QStringLiteral(", "));
}

QString cartOptionsText(const CartItem& entry, const AppLocale& locale, bool buffetFree) {
    QStringList parts;
    for (const TextMap::Entry& pair : entry.selectedOptions.entries()) {
        const OptionChoice* choice = chosenChoice(entry.item, pair.first, pair.second);
        if (!choice)
            continue;
        QString part = choice->getName(locale);
        // An adjustment of 0 or below leaves the name alone, so a price reduction is not visible
        // in this text.
        if (!buffetFree && choice->priceAdjustment && *choice->priceAdjustment > 0)
            part += QStringLiteral(" (+") + money::yen(*choice->priceAdjustment) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

// ---- submitting a table's cart -------------------------------------------------------

QString takeawayMetadata(bool needCutlery, const QString& platformOrderId) {
    // ordered_json keeps the order of insertion, so the cutlery flag comes first: " AB1 " with
    // cutlery gives {"needCutlery":true,"platformOrderId":"AB1"}.
    Json metadata = Json::object();
    metadata["needCutlery"] = needCutlery;
    const QString id = platformOrderId.trimmed();
    if (!id.isEmpty())
        metadata["platformOrderId"] = id.toStdString();
    return QString::fromStdString(metadata.dump());
}

QString takeawayMessage(bool needCutlery, const QString& platformOrderId, const AppLocale& locale) {
    QStringList parts;
    const QString id = platformOrderId.trimmed();
    if (!id.isEmpty())
        parts.append(text(Text::platformOrderIdLabel, locale) + QStringLiteral(": ") + id);
    parts.append(text(Text::needCutlery, locale) + QStringLiteral(": ") +
                 text(needCutlery ? Text::cutleryYes : Text::cutleryNo, locale));
    return parts.join(QStringLiteral(" | "));
}

// Only builds the plan; sending it is the caller's work. Lines and message are made before the
// branch because both kinds of submission carry them. An empty cart is not refused here and would
// give a plan without lines.
Submission planSubmission(const SubmitInputs& in) {
    const bool takeaway = isTakeawayTable(in.tableId);
    // Trimmed once for every later use, and blank at a dine-in table whatever was typed.
    const QString platformId = takeaway ? in.platformOrderId.trimmed() : QString();

    Submission s;
    for (const CartItem& entry : in.cart) {
        CartLine line;
        line.item = entry.item;
        line.selectedOptions = entry.selectedOptions;
        line.isTakeaway = takeaway || entry.isTakeaway;
        s.lines.append(std::move(line));
    }
    const std::optional<QString> message =
        takeaway ? std::optional<QString>(takeawayMessage(in.needCutlery, platformId, in.locale))
                 : std::nullopt;

    if (in.bill) {
        s.kind = Submission::Kind::append;
        s.orderId = in.bill->id;
        s.message = message;
        // Optionals are compared, so a bill without a seat count differs from any chosen number: 4
        // against none sends 4, while 4 against 4 sends nothing.
        if (!takeaway && in.chosenGuests && in.chosenGuests != in.bill->needSeats)
            s.guestUpdate = in.chosenGuests;
        return s;
    }

    s.kind = Submission::Kind::place;
    // For table 5 linked to master 3 the order is placed on "3", and the customer name below
    // becomes "Server Table 3".
    s.tableId = in.masterTableId.isEmpty() ? in.tableId : in.masterTableId;
    if (takeaway) {
        s.needSeats = 0;
        const QString name = tableDisplayName(in.tableId, in.locale);
        s.customerName = platformId.isEmpty() ? name : name + QStringLiteral(" #") + platformId;
        s.details.message = message;
        s.details.metadata = takeawayMetadata(in.needCutlery, platformId);
        if (!platformId.isEmpty())
            s.details.platformOrderId = platformId;
    } else {
        // The same fallback as in shownGuestCount, so the order carries the number the table
        // showed.
        s.needSeats = in.chosenGuests.value_or(2);
        s.customerName = QStringLiteral("Server Table ") + s.tableId;
    }
    s.details.languageCode = in.locale.languageCode;
    // Left unset rather than set to an empty string when the locale has no script.
    if (!in.locale.scriptCode.isEmpty())
        s.details.scriptCode = in.locale.scriptCode;
    return s;
}

// ---- quick add and the platform id field ----------------------------------------------

QString quickAddCode(const QString& typed) {
    // Trimming comes before the "#" test so that " #12 " gives "12". A single "#" is dropped:
    // "##12" becomes "#12".
    QString code = typed.trimmed();
    if (code.startsWith(QLatin1Char('#')))
        code.remove(0, 1);
    return code;
}

const MenuItem* findQuickAddDish(const QList<MenuItem>& menu, const QString& code) {
    if (code.isEmpty())
        return nullptr;
    // A full pass over the ids comes first, so "12" finds the dish with that id even if an earlier
    // dish has 12 in its name.
    for (const MenuItem& item : menu) {
        if (item.id == code)
            return &item;
    }
    const QString lower = code.toLower();
    // Whole names are tried across the entire menu before parts of names: "tea" finds "Tea"
    // although "Milk tea" may stand earlier.
    for (const bool whole : {true, false}) {
        for (const MenuItem& item : menu) {
            if (nameMatches(item, lower, whole))
                return &item;
        }
    }
    return nullptr;
}

FieldText filterPlatformOrderId(const QString& text, int cursor) {
    FieldText result;
    result.cursor = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        if (!isPlatformIdCharacter(text[i]))
            continue;
        result.text.append(text[i].toUpper());
        // Counts the kept characters before the old cursor. For "a b-1" with the cursor at 3, "a"
        // and "b" count and the blank does not: the text becomes "AB-1" and the cursor 2.
        if (i < cursor)
            ++result.cursor;
    }
    return result;
}

} // namespace talvorin::waiter
