// What a bill or kitchen ticket shows: language, sections, grouped rows,
// labels and totals. No painting here; see receipt_widget_layout.cpp.
#include "widgets/receipt_widget_content.h"

#include "generated/app_localizations.h"
#include "models/line_pricing.h"
#include "models/money.h"
#include "platform/clock.h"

#include <QHash>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <compare>

namespace talvorin::receipt {
namespace {

// Only the length counts; a text of blanks passes as text here, so callers that care trim it
// themselves.
bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// The parts of a message that carry the platform's order id or the cutlery
// wish; the clean message leaves them out.
const QStringList& _platformIdWords() {
    // getPlatformOrderId() spells the same five words out in its pattern. A word added here must
    // go there too, or the message part is dropped from the ticket without its id being read.
    static const QStringList words = {QStringLiteral("平台订单号"), QStringLiteral("平台单号"),
                                      QStringLiteral("Platform Order ID"),
                                      QStringLiteral("デリバリー注文番号"),
                                      QStringLiteral("주문번호")};
    return words;
}

const QStringList& _cutleryWords() {
    // Shared by getNeedCutlery(), which keeps the parts with these words, and getCleanMessage(),
    // which drops them.
    static const QStringList words = {QStringLiteral("餐具"), QStringLiteral("Cutlery"),
                                      QStringLiteral("カトラリー"), QStringLiteral("수저")};
    return words;
}

// A case-sensitive substring search; an empty text or an empty word list gives false.
bool containsAny(const QString& text, const QStringList& words) {
    return std::any_of(words.cbegin(), words.cend(),
                       [&](const QString& w) { return text.contains(w); });
}

// The JSON object that the metadata text holds (its first "{...}"), if any.
std::optional<nlohmann::ordered_json> _metadataObject(const Order& order) {
    if (!order.metadata)
        return std::nullopt;
    // The match is greedy and runs to the last closing brace, so nested objects stay whole: from
    // 'x {"a":{"b":1}} y' it takes '{"a":{"b":1}}'. The dot does not cross a line break, so both
    // braces must stand on the same line.
    static const QRegularExpression braces(QStringLiteral("\\{.*\\}"));
    const QRegularExpressionMatch m = braces.match(*order.metadata);
    if (!m.hasMatch())
        return std::nullopt;
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // check turns into "no metadata" instead of a throw.
    auto json = nlohmann::ordered_json::parse(m.captured(0).toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// The text form of a JSON value; none for null.
std::optional<QString> _textOf(const nlohmann::ordered_json& value) {
    if (value.is_null())
        return std::nullopt;
    // Strings are taken out directly because dump() would put them in quotes. Other values go
    // through dump(), so a numeric id 123 becomes "123".
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString _nameOr(const QString& name, const QString& id) {
    return name.isEmpty() ? id : name;
}

// Price of a dish row: "¥800", "-¥500" below zero; a value that rounds to
// zero is "¥0".
QString _dishPrice(double price) {
    // signedYen() marks amounts above zero with a plus, which only adjustments should show; a
    // minus stays in place.
    QString text = money::signedYen(price);
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    return text;
}

// Joins the pairs to one text such as "size:L,ice:no" for the grouping key. The pairs follow the
// map's own iteration order, and no options give an empty text.
QString _optionsKey(const TextMap& options) {
    QStringList parts;
    for (const auto& [optionId, choiceId] : options)
        parts << optionId + QLatin1Char(':') + choiceId;
    return parts.join(QLatin1Char(','));
}

} // namespace

// An overriding language brings only its own script: with override "en" and no override script,
// the order's script is ignored and the script is empty. Without an overriding language, the
// order's language applies, or "en" if it has none, and an override script alone still replaces
// the order's.
TicketLanguage ticketLanguage(const ReceiptRequest& request) {
    if (hasText(request.overrideLang))
        return {*request.overrideLang, request.overrideScript.value_or(QString())};
    const Order& order = request.order;
    return {hasText(order.languageCode) ? *order.languageCode : QStringLiteral("en"),
            hasText(request.overrideScript) ? *request.overrideScript
                                            : order.scriptCode.value_or(QString())};
}

// The language code must match exactly; anything but "zh", "ja" or "ko" gets the English text. An
// unknown key comes back unchanged, so a missing entry shows up on the ticket as its key.
QString label(const QString& key, const QString& languageCode) {
    struct Texts {
        const char* key;
        const char* en;
        const char* zh;
        const char* ja;
        const char* ko;
    };
    static const Texts table[] = {
        {"platformOrder", "Platform Order #", "外卖平台单号", "デリバリー注文番号",
         "배달 플랫폼 주문번호"},
        {"cutlery", "Tableware/Cutlery", "餐具需求", "カトラリー・箸", "식기/수저"},
        {"cutleryYes", "Provide Cutlery", "提供餐具 (需要)", "必要 (箸・スプーン有)",
         "필요 (수저/포크 포함)"},
        {"cutleryNo", "No Cutlery", "不提供餐具 (不需要)", "不要 (カトラリー無)",
         "불필요 (수저 제외)"},
        {"tableReservationOnly", "Table Reservation Only (Dine-in Order)", "仅预定桌位 (到店点餐)",
         "席のみ予約 (来店時注文)", "테이블만 예약 (방문 후 주문)"},
        {"noItems", "No items ordered", "无点餐商品", "注文商品なし", "주문 상품 없음"},
    };
    for (const Texts& t : table) {
        if (key != QLatin1String(t.key))
            continue;
        const char* text = t.en;
        if (languageCode == QLatin1String("zh"))
            text = t.zh;
        else if (languageCode == QLatin1String("ja"))
            text = t.ja;
        else if (languageCode == QLatin1String("ko"))
            text = t.ko;
        return QString::fromUtf8(text);
    }
    return key;
}

// Metadata comes first. A platformOrderId that is null or blank does not end the search; the
// message is then tried as well.
std::optional<QString> getPlatformOrderId(const Order& order) {
    if (const auto meta = _metadataObject(order)) {
        const auto it = meta->find("platformOrderId");
        if (it != meta->end()) {
            if (const auto text = _textOf(*it); text && !text->trimmed().isEmpty())
                return text->trimmed();
        }
    }
    if (order.message) {
        // The word must be followed directly by an ASCII or full-width colon, and the id runs up
        // to the next white space or bar: "平台单号：A-17 | 少辣" gives "A-17". The Unicode option lets
        // white space include the full-width blank.
        static const QRegularExpression pattern(
            QStringLiteral("(?:平台订单号|平台单号|Platform Order ID|デリバリー注文番号|주문번호)"
                           "[：:]\\s*([^\\s\\|]+)"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch m = pattern.match(*order.message);
        if (m.hasMatch()) {
            const QString id = m.captured(1).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return std::nullopt;
}

// Has three outcomes: wanted, not wanted, and nothing said. buildContent() relies on the third to
// leave the cutlery line off tickets that are not takeaway.
std::optional<bool> getNeedCutlery(const Order& order) {
    if (const auto meta = _metadataObject(order)) {
        const auto it = meta->find("needCutlery");
        // A key that is present settles the matter without a look at the message. Only the JSON
        // value true means yes; null, numbers and the string "true" all count as no.
        if (it != meta->end())
            return it->is_boolean() && it->get<bool>();
    }
    if (!order.message)
        return std::nullopt;
    // Only the parts that speak of cutlery count: a note like "不要辣"
    // (no chili) says nothing about chopsticks.
    QStringList cutleryParts;
    for (const QString& part : order.message->split(QLatin1Char('|'))) {
        if (containsAny(part, _cutleryWords()))
            cutleryParts << part;
    }
    const QString said = cutleryParts.join(QLatin1Char('|'));
    // Refusals are tested first because "不需要餐具" contains "需要餐具" and would otherwise be read as a
    // yes.
    if (containsAny(said, {QStringLiteral("不需要餐具"), QStringLiteral("No Cutlery"),
                           QStringLiteral("不要")}))
        return false;
    if (containsAny(said, {QStringLiteral("需要餐具"), QStringLiteral("Provide Cutlery"),
                           QStringLiteral("必要")}))
        return true;
    return std::nullopt;
}

// Splits at the bars and drops each part that is blank or holds a platform or cutlery word, as a
// whole. "平台单号: A1 | 少辣 | 需要餐具 | 加急" leaves "少辣" and "加急" on two lines. If no part is left the
// result is empty, not a blank text.
std::optional<QString> getCleanMessage(const std::optional<QString>& message) {
    if (!message || message->trimmed().isEmpty())
        return std::nullopt;
    QStringList kept;
    for (const QString& raw : message->split(QLatin1Char('|'))) {
        const QString part = raw.trimmed();
        if (part.isEmpty() || containsAny(part, _platformIdWords()) ||
            containsAny(part, _cutleryWords()))
            continue;
        kept << part;
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('\n'));
}

// Merges equal lines into counted groups through a text key, then sorts the groups. The first line
// of each group stands for the rest: its item and price are kept, and later matches only raise the
// count.
QList<GroupedItem> groupLines(const QList<OrderItem>& lines, bool isKitchen,
                              const QStringList& buffetItemIds, bool isBuffetOrder) {
    QList<GroupedItem> groups;
    QHash<QString, qsizetype> byKey;
    for (const OrderItem& line : lines) {
        const double price = Order::calculateEffectiveItemPrice(line, buffetItemIds, isBuffetOrder);
        // The kitchen leaves out adjustments but keeps dishes that cost nothing, since they still
        // have to be made. A bill does the reverse: it drops every line whose effective price is 0
        // and keeps adjustments.
        if (isKitchen ? line.isAdjustmentItem() : price == 0)
            continue;
        const double unitPrice = listUnitPrice(line.menuItem, line.options());
        const QString flag = line.isTakeaway ? QStringLiteral("true") : QStringLiteral("false");
        const QString options = _optionsKey(line.options());
        const QChar sep = QLatin1Char('_');
        // Takeaway flag and options separate groups on both tickets, prices only on the bill. The
        // same dish at 800 and at 600 is one kitchen row "x2" but two bill rows. Prices enter the
        // key as rounded text, so tiny differences between doubles do not split a group.
        const QString key = isKitchen
                                ? line.menuItem.id + sep + flag + sep + options
                                : line.menuItem.id + sep + flag + sep + money::fixed(price, 2) +
                                      sep + money::fixed(unitPrice, 2) + sep + options;
        const auto known = byKey.constFind(key);
        if (known != byKey.cend()) {
            ++groups[*known].count;
            continue;
        }
        // The size before the append is the index of the new group. The hash stores indexes
        // because append() may move the elements; they hold only until the sort below, after which
        // the hash is no longer used.
        byKey.insert(key, groups.size());
        groups.append(GroupedItem{line, price, unitPrice, 1});
    }
    // Dishes before adjustments, then by menu id as text ("10" before "9"),
    // then by price; equal keys keep their order.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupedItem& a, const GroupedItem& b) {
        const bool adjA = a.item.isAdjustmentItem();
        const bool adjB = b.item.isAdjustmentItem();
        // Returns true exactly when a is the dish, which puts dishes ahead of adjustments.
        if (adjA != adjB)
            return !adjA;
        const int byId = a.item.menuItem.id.compare(b.item.menuItem.id);
        if (byId != 0)
            return byId < 0;
        // A plain less-than on doubles is no valid ordering once a NaN is among them; strong_order
        // ranks every value, as the sort requires.
        return std::strong_order(a.price, b.price) < 0;
    });
    return groups;
}

// Converts to local time first, then writes month before day and leaves out the year: 7 March,
// 9:05 becomes "03/07 09:05".
QString formatTicketTime(const DateTime& at) {
    const DateTime::Fields f = at.toLocal().fields();
    return QString::asprintf("%02d/%02d %02d:%02d", f.month, f.day, f.hour, f.minute);
}

Content buildContent(const ReceiptRequest& request) {
    const Order& order = request.order;
    Content c;
    c.isKitchen = request.isKitchen;
    const TicketLanguage lang = ticketLanguage(request);
    c.languageCode = lang.languageCode;
    c.scriptCode = lang.scriptCode;
    const AppLocalizations& l10n =
        AppLocalizations::of(AppLocale(lang.languageCode, lang.scriptCode));
    const QString& code = lang.languageCode;

    // Cancelled and expired portions are nobody's to make or to pay; the
    // buffet rule and the total follow the portions that stand (a cancelled
    // plan frees nothing).
    const Order active = order.copyWith(order.activeLines());
    // The filter below trims only this copy. The buffet check and the total go on using active, so
    // a ticket limited to some categories still follows the whole order.
    QList<OrderItem> lines = active.items;
    if (request.categoriesFilter) {
        const QStringList& wanted = *request.categoriesFilter;
        lines.removeIf([&](const OrderItem& l) { return !wanted.contains(l.menuItem.category); });
        if (lines.isEmpty()) {
            // Only the filter leads here: an order without lines and without a filter still gets a
            // ticket. The early return leaves just the kitchen flag and the language filled in.
            c.isEmpty = true;
            return c;
        }
    }

    const std::optional<QString> platformId = getPlatformOrderId(order);
    const std::optional<bool> needCutlery = getNeedCutlery(order);
    // A platform id makes any order a takeaway ticket, whatever its table. Both flags can be set
    // at once, with table "R" and a platform id; takeaway is tested first in the chains below and
    // wins.
    c.isTakeawayTicket = order.tableId == QLatin1String("takeaway") || platformId.has_value();
    c.isReservationTicket = order.tableId == QLatin1String("R");

    const QString takeawayWord = l10n.takeaway();
    const QString reservationWord = l10n.reservation();
    c.header = QStringLiteral("TALVORIN");
    if (c.isTakeawayTicket)
        c.tableLine = {takeawayWord.toUpper(), {}};
    else if (c.isReservationTicket)
        c.tableLine = {reservationWord.toUpper(), {}};
    else
        c.tableLine = {l10n.table().toUpper() + QStringLiteral(": "), order.tableId};

    if (platformId)
        c.platformOrder =
            Field{label(QStringLiteral("platformOrder"), code) + QLatin1Char(':'), *platformId};
    // A takeaway ticket carries the cutlery line even when nothing was said about it, other
    // tickets only when a wish is known.
    if (c.isTakeawayTicket || needCutlery) {
        // An empty optional does not equal false, so an unstated wish on a takeaway ticket prints
        // as the yes text.
        c.cutleryIsNo = needCutlery == false;
        c.cutlery =
            Field{label(QStringLiteral("cutlery"), code) + QStringLiteral(": "),
                  label(c.cutleryIsNo ? QStringLiteral("cutleryNo") : QStringLiteral("cutleryYes"),
                        code)};
    }

    const QString colon = QStringLiteral(": ");
    c.orderNumber = {l10n.orderNumberBareLabel(), order.id};
    if (order.customerName)
        c.customer = Field{l10n.customer() + colon, *order.customerName};
    if (hasText(order.phoneNumber))
        c.phone = Field{l10n.phoneNumber() + colon, *order.phoneNumber};
    if (!c.isTakeawayTicket && order.needSeats && *order.needSeats > 0)
        c.seats = Field{l10n.needSeats() + colon, QString::number(*order.needSeats)};
    // An order without a creation time is stamped with the current time, so the line is never
    // blank.
    c.orderedAt = {l10n.orderedAtBareLabel(),
                   formatTicketTime(order.createdAt ? *order.createdAt : Clock::now())};
    if (order.reservationTime)
        c.reservationTime =
            Field{reservationWord + colon, formatTicketTime(*order.reservationTime)};
    if (hasText(request.operatorName))
        c.operatorLine = Field{l10n.operatorBareLabel(), *request.operatorName};

    // The context line that every kitchen row repeats.
    QStringList context;
    // Joins place, customer name and phone with " / ". Name and phone are trimmed, and blank ones
    // are left out so that no stray separator appears.
    if (c.isTakeawayTicket)
        context << takeawayWord.toUpper();
    else if (c.isReservationTicket)
        context << reservationWord.toUpper();
    else
        context << l10n.table().toUpper() + colon + order.tableId;
    if (const QString name = order.customerName.value_or(QString()).trimmed(); !name.isEmpty())
        context << name;
    if (const QString phone = order.phoneNumber.value_or(QString()).trimmed(); !phone.isEmpty())
        context << phone;
    const QString contextLine = context.join(QStringLiteral(" / "));

    // Judged on all standing lines rather than the filtered ones, because the line that makes the
    // order a buffet may lie outside the wanted categories.
    const bool buffet = active.isBuffetOrder();
    // Kitchen and takeaway tickets show a count where other bills show prices.
    const bool showCounts = c.isKitchen || c.isTakeawayTicket;
    for (const GroupedItem& g : groupLines(lines, c.isKitchen, request.buffetItemIds, buffet)) {
        Row row;
        row.group = g;
        row.isAdjustment = g.item.isAdjustmentItem();
        const MenuItem& menu = g.item.menuItem;
        row.name = menu.getName(code, lang.scriptCode);
        if (g.item.isTakeaway) {
            row.takeawayTag = QLatin1Char('[') + takeawayWord + QLatin1Char(']');
            // The tag is part of the name and is also kept on its own in takeawayTag, so a change
            // to its form has to reach both.
            row.name += QLatin1Char(' ') + row.takeawayTag;
        }
        const QString times = QStringLiteral(" x") + QString::number(g.count);
        if (showCounts) {
            row.countText = QStringLiteral("x") + QString::number(g.count);
        } else {
            // The list price appears only for a dish charged below it: at 600 instead of 800,
            // listPriceText holds the 800 and priceText reads "¥600 x2" for two portions. The
            // price is that of one portion and is not multiplied by the count.
            if (g.price < g.unitPrice && !row.isAdjustment)
                row.listPriceText = money::yen(g.unitPrice);
            row.priceText =
                (row.isAdjustment ? money::signedYen(g.price) : _dishPrice(g.price)) + times;
        }
        for (const auto& [optionId, choiceId] : g.item.options()) {
            // An option or choice that the menu item does not know, or that has an empty name, is
            // printed by its id, so the customer's selection still reaches the ticket.
            const MenuOption* option = menu.findOption(optionId);
            const OptionChoice* choice = option ? option->findChoice(choiceId) : nullptr;
            row.options.append(
                {option ? _nameOr(option->getName(code, lang.scriptCode), optionId) : optionId,
                 choice ? _nameOr(choice->getName(code, lang.scriptCode), choiceId) : choiceId});
        }
        if (c.isKitchen)
            row.contextLine = contextLine;
        c.rows.append(row);
    }

    // Takeaway bills carry no total, in line with their rows without prices. For a buffet order
    // the total is recalculated from the standing lines, but only if the request names the buffet
    // items; otherwise the order's stored total is printed. The category filter does not reduce
    // it.
    if (!c.isKitchen && !c.isTakeawayTicket) {
        // A cancelled or expired order has nothing left to pay.
        const double total = isCancelledOrExpired(order.status) ? 0.0
                             : buffet && !request.buffetItemIds.isEmpty()
                                 ? active.recalculateTotal(request.buffetItemIds)
                                 : order.total;
        c.total = Field{l10n.totalWithColonBareLabel(), money::yen(total)};
    }
    // Tests the finished rows, not the order's lines, so an order that holds nothing but
    // adjustments gets the notice as well. On a reservation it says that only the table is booked.
    if (c.isKitchen && c.rows.isEmpty())
        c.emptyNotice = QStringLiteral("*** ") +
                        label(c.isReservationTicket ? QStringLiteral("tableReservationOnly")
                                                    : QStringLiteral("noItems"),
                              code) +
                        QStringLiteral(" ***");
    // The label is set even without a message; whether there is one to show is told by c.message
    // alone.
    c.messageLabel = l10n.orderMessage() + QLatin1Char(':');
    c.message = getCleanMessage(order.message);
    return c;
}

} // namespace talvorin::receipt
