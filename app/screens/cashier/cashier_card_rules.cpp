/*
 * Turns an order into the plain values a cashier card displays: title, metadata lines, line rows
 * with prices and options, and the status element. buildCardContent gathers them through the other
 * builders, which read the order and a CardContext holding the language, buffet ids, table links
 * and "now". cardStamp records the inputs of that work, so a caller can compare stamps and skip
 * building content. The context's l10n pointer is dereferenced without a check and must be set
 * before a card is built.
 */
#include "screens/cashier/cashier_card_rules.h"

#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"
#include "screens/cashier/cashier_texts.h"
#include "screens/cashier/receipt_preview_rules.h"

#include <algorithm>

namespace talvorin::cashier {

namespace {

// Text made only of spaces counts as missing. Callers still print the original, untrimmed text.
bool hasText(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

/// The price adjustments of the chosen choices that the dish knows.
double optionSurcharge(const OrderItem& line) {
    double sum = 0;
    if (!line.menuItem.options)
        return sum;
    for (const auto& [optionId, choiceId] : line.options()) {
        const MenuOption* option = line.menuItem.findOption(optionId);
        // Ids the dish does not have add nothing, and a choice without an adjustment adds 0.
        // Negative adjustments lower the sum.
        if (!option)
            continue;
        if (const OptionChoice* choice = option->findChoice(choiceId))
            sum += choice->priceAdjustment.value_or(0);
    }
    return sum;
}

} // namespace

// ---- names and titles -------------------------------------------------------

QString getTableDisplayName(const QString& tableId, const QStringList& linkedChildren,
                            const AppLocalizations& l10n) {
    if (tableId == QLatin1String("takeaway") || tableId == QLatin1String("takeaway1"))
        return l10n.takeaway1();
    if (tableId == QLatin1String("takeaway2"))
        return l10n.takeaway2();
    if (tableId == QLatin1String("takeaway3"))
        return l10n.takeaway3();
    if (tableId == QLatin1String("takeaway4"))
        return l10n.takeaway4();
    // Has to follow the exact ids above, or the numbered slots would lose their numbers to the
    // general name.
    if (orderdisplay::isTakeawayTable(tableId))
        return l10n.takeaway();
    if (tableId == QLatin1String("R"))
        return l10n.reservation();
    const QString name = l10n.table() + QLatin1Char(' ') + tableId;
    // Linked tables are named only here; takeaway slots and "R" return earlier and ignore
    // linkedChildren.
    if (!linkedChildren.isEmpty())
        return name + linkedTablesSuffix(linkedChildren);
    return name;
}

QString getOrderCardTitle(const Order& order, const CardContext& context) {
    const AppLocalizations& l10n = *context.l10n;
    // value() yields an empty list for a table without links, so the name then gets no suffix.
    QString title = l10n.orderNumber(order.id) + QStringLiteral(" - ") +
                    getTableDisplayName(order.tableId, context.linkedChildren.value(order.tableId),
                                        l10n);
    if (orderdisplay::isTakeawayTable(order.tableId)) {
        if (const auto platformId = orderdisplay::platformOrderId(order))
            title += QStringLiteral(" #") + *platformId;
    }
    // The summary line and totalText use the same displayTotal call with the same buffet ids, so
    // the amounts on one card agree. Change all three together.
    return title + QStringLiteral(" - ¥") +
           money::amount(orderdisplay::displayTotal(order, context.buffetItemIds));
}

QString getLanguageName(const std::optional<QString>& languageCode,
                        const std::optional<QString>& scriptCode) {
    if (!languageCode)
        return QStringLiteral("Unknown");
    return getLanguageLabel(*languageCode, scriptCode);
}

QString formatReservationTimeWithDistance(const DateTime& reservationTime,
                                          const AppLocalizations& l10n, bool showHoursToGo,
                                          const DateTime& now) {
    QString text = l10n.mealTime(orderdisplay::shortDateTime(reservationTime));
    // Whole hours only: 26 h 50 min gives 26. The figure changes as time passes, which is why
    // cardStamp records it for the future board.
    if (showHoursToGo)
        text += hoursToGoSuffix(reservationTime.difference(now).inHours());
    return text;
}

// Unlike lastFinishTime, this ignores completed lines and has no fallback to the order's own
// times. Once no ready line has a finish time it returns nothing, and the metadata block drops its
// line.
std::optional<DateTime> lastDishReadyTime(const Order& order) {
    std::optional<DateTime> latest;
    for (const OrderItem& line : order.items) {
        if (line.status != OrderStatus::ready || !line.finishedAt)
            continue;
        if (!latest || line.finishedAt->isAfter(*latest))
            latest = line.finishedAt;
    }
    return latest;
}

// ---- the metadata block -----------------------------------------------------

QList<MetaLine> buildOrderMetadata(const Order& order, const CardContext& context,
                                   bool showHoursToGo) {
    using Kind = MetaLine::Kind;
    const AppLocalizations& l10n = *context.l10n;
    QList<MetaLine> lines;
    // The earliest item time wins over the creation time, which serves only when no item supplies
    // one.
    std::optional<DateTime> ordered = order.earliestItemTime();
    if (!ordered)
        ordered = order.createdAt;
    if (ordered)
        lines.append({Kind::orderedAt, l10n.orderedAt(orderdisplay::shortDateTime(*ordered))});
    if (const auto ready = lastDishReadyTime(order))
        lines.append({Kind::lastDishReady, l10n.lastDishReady(orderdisplay::shortDateTime(*ready))});
    if (orderdisplay::isTakeawayTable(order.tableId)) {
        if (const auto platformId = orderdisplay::platformOrderId(order))
            lines.append({Kind::platformId,
                          l10n.platformOrderIdLabel() + QStringLiteral(": #") + *platformId});
    }
    QString summary;
    if (hasText(order.customerName))
        summary = *order.customerName + QStringLiteral(" | ");
    summary += l10n.orderItemsCount(
        int(order.items.size()),
        money::amount(orderdisplay::displayTotal(order, context.buffetItemIds)));
    // The one line added without a condition, so even an order without items or a customer name
    // has a summary.
    lines.append({Kind::summary, summary});
    if (hasText(order.phoneNumber))
        lines.append({Kind::contact, l10n.contact() + QStringLiteral(": ") + *order.phoneNumber});
    if (hasText(order.languageCode))
        lines.append({Kind::language, l10n.language() + QStringLiteral(": ") +
                                          getLanguageName(order.languageCode, order.scriptCode)});
    if (hasText(order.operatorName))
        lines.append({Kind::operatorName, l10n.operatorLabel(*order.operatorName)});
    if (order.reservationTime)
        lines.append({Kind::reservation,
                      formatReservationTimeWithDistance(*order.reservationTime, l10n,
                                                        showHoursToGo, context.now)});
    // Message and metadata are tested with isEmpty, not hasText, so a message of only spaces still
    // gets its line.
    if (order.message && !order.message->isEmpty())
        lines.append(
            {Kind::message, l10n.orderMessage() + QStringLiteral(": ") + *order.message});
    if (order.metadata && !order.metadata->isEmpty())
        lines.append({Kind::metadata, *order.metadata});
    return lines;
}

// ---- line rows --------------------------------------------------------------

PriceLine buildOrderItemPrice(const OrderItem& line, const Order& order,
                              const QStringList& buffetItemIds, const AppLocale& locale) {
    using Kind = PriceLine::Kind;
    const bool buffetOrder = order.isBuffetOrder();
    // Comes before any price is worked out, so an included dish shows as free even if it has a
    // discount price. The same dish in an order that is not a buffet order is priced normally.
    if (buffetOrder && buffetItemIds.contains(line.menuItem.id))
        return {Kind::buffetFree, buffetFreeText(locale), {}};
    const double effective =
        Order::calculateEffectiveItemPrice(line, buffetItemIds, buffetOrder);
    if (!line.menuItem.discountPrice) {
        if (line.isAdjustmentItem()) {
            const QString text = money::signedYen(effective);
            // The kind is read from the formatted text, not from the number, so the colour cannot
            // disagree with the sign on display.
            return {text.startsWith(QLatin1Char('-')) ? Kind::adjustmentMinus
                                                      : Kind::adjustmentPlus,
                    text,
                    {}};
        }
        return {Kind::plain, QStringLiteral("¥") + money::amount(effective), {}};
    }
    // The struck price is rebuilt from the list price and the chosen options: a dish at 800 with a
    // +100 choice strikes out ¥900, next to the effective price.
    return {Kind::discounted, QStringLiteral("¥") + money::amount(effective),
            QStringLiteral("¥") + money::amount(line.menuItem.price + optionSurcharge(line))};
}

QString buildOrderItemOptions(const OrderItem& line, const AppLocale& locale) {
    if (!line.selectedOptions || line.selectedOptions->isEmpty())
        return {};
    QStringList parts;
    for (const auto& [optionId, choiceId] : *line.selectedOptions) {
        const MenuOption* option = line.menuItem.findOption(optionId);
        // An unknown option also means an unknown choice, so both ids are then shown raw. A known
        // option with an unknown choice shows its name and the raw choice id.
        const OptionChoice* choice = option ? option->findChoice(choiceId) : nullptr;
        QString part = (option ? option->getName(locale) : optionId) + QStringLiteral(": ") +
                       (choice ? choice->getName(locale) : choiceId);
        // Only a positive adjustment is printed. A zero or negative one leaves the choice name
        // alone, though optionSurcharge still counts it.
        if (choice && choice->priceAdjustment.value_or(0) > 0)
            part += QStringLiteral(" (+¥") + money::amount(*choice->priceAdjustment) +
                    QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

QList<LineRow> buildLineRows(const Order& order, const CardContext& context) {
    const AppLocalizations& l10n = *context.l10n;
    // Depends on the order and not on the line, so the rows of one card share it. It is the
    // opposite of isSettled.
    const bool deletable = !order.isPaid && order.status != OrderStatus::completed;
    QList<LineRow> rows;
    rows.reserve(order.items.size());
    for (const OrderItem& line : orderdisplay::sortedOrderItems(order.items)) {
        LineRow row;
        row.lineId = line.id;
        row.name = line.menuItem.getName(context.locale);
        row.takeaway = line.isTakeaway;
        row.price = buildOrderItemPrice(line, order, context.buffetItemIds, context.locale);
        row.options = buildOrderItemOptions(line, context.locale);
        row.done = isReadyOrCompleted(line.status);
        // Also guards the dereference below: a done line without a finish time falls back to its
        // status label while keeping done set.
        row.finishedText = row.done && line.finishedAt.has_value();
        row.status = row.finishedText
                         ? l10n.finishedAt(orderdisplay::shortDateTime(*line.finishedAt))
                         : l10n.statusWithColon(orderdisplay::statusLabel(line.status, l10n));
        if (hasText(line.operatorName))
            row.status += l10n.byOperator(*line.operatorName);
        row.deletable = deletable;
        rows.append(std::move(row));
    }
    return rows;
}

// ---- the status element of the action bar ---------------------------------------

bool isSettled(const Order& order) {
    // Looks at payment and order status only. A paid table order with a dish still cooking is
    // settled here but not finished for isOrderFinished, so it stays on the live board with
    // editing closed.
    return order.isPaid || order.status == OrderStatus::completed;
}

StatusElement buildStatusElement(const Order& order, const AppLocalizations& l10n) {
    using Kind = StatusElement::Kind;
    using Look = StatusElement::Look;
    const bool settled = isSettled(order);
    // Since settled is true and the status is not completed, the order must be paid. This comes
    // before the kitchen status: a paid "takeaway2" order still in preparation gets the archive
    // button, not a label.
    if (settled && orderdisplay::isTakeawayTable(order.tableId) &&
        order.status != OrderStatus::completed)
        return {Kind::completeArchive, Look::green, l10n.completePickupArchive()};
    const QString tail = settled ? l10n.paid() : l10n.pay();
    const Kind kind = settled ? Kind::settledLabel : Kind::payButton;
    const QString dot = QStringLiteral("·");
    // The look follows effectiveStatus() while kind and tail follow settlement, so a paid order in
    // preparation is a blue label and an unpaid one a blue button. Without a default case,
    // compilers that check enum switches can point out a newly added status.
    switch (order.effectiveStatus()) {
    case OrderStatus::preparing:
        return {kind, Look::blue, l10n.preparing() + dot + tail};
    case OrderStatus::ready:
    case OrderStatus::completed:
        return {kind, settled ? Look::green : Look::orange, l10n.ready() + dot + tail};
    case OrderStatus::pending:
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        // Expired and cancelled share the teal pending look below.
        break;
    }
    return {kind, Look::teal, l10n.pending() + dot + tail};
}

// ---- a whole card -------------------------------------------------------------------

OrderCardContent buildCardContent(const Order& order, const CardContext& context,
                                  bool futureBoard) {
    OrderCardContent c;
    c.orderId = order.id;
    c.tableId = order.tableId;
    c.title = getOrderCardTitle(order, context);
    c.tone = cardTone(order, futureBoard, context.now);
    c.futureStyle = futureBoard;
    c.locked = order.isLockedAfterCompletion(context.now);
    c.editable = !isSettled(order);
    c.lineCount = int(order.items.size());
    c.totalText = QStringLiteral("¥") +
                  money::amount(orderdisplay::displayTotal(order, context.buffetItemIds));
    // The board flag doubles as showHoursToGo, so only future cards count down the hours.
    c.meta = buildOrderMetadata(order, context, futureBoard);
    c.lines = buildLineRows(order, context);
    c.status = buildStatusElement(order, *context.l10n);
    return c;
}

// Whatever buildCardContent reads must be covered here, or a card keeps old content when that
// input changes. "now" itself is left out, because it would make stamps differ on each refresh;
// only its effects are stored: tone, lock and hours to go.
CardStamp cardStamp(const Order& order, const CardContext& context, bool futureBoard) {
    CardStamp stamp;
    stamp.order = order;
    stamp.locale = context.locale;
    // Stamps compare this pointer, not the texts behind it, so changing texts in place at the same
    // address would go unnoticed.
    stamp.l10n = context.l10n;
    stamp.buffetItemIds = context.buffetItemIds;
    // Only this table's links are stored, so linking other tables leaves the stamp equal.
    stamp.linkedChildren = context.linkedChildren.value(order.tableId);
    stamp.futureBoard = futureBoard;
    stamp.tone = cardTone(order, futureBoard, context.now);
    stamp.locked = order.isLockedAfterCompletion(context.now);
    // Live cards print no hours, so storing them there would force a needless rebuild every hour.
    if (futureBoard && order.reservationTime)
        stamp.hoursToGo = order.reservationTime->difference(context.now).inHours();
    return stamp;
}

} // namespace talvorin::cashier
