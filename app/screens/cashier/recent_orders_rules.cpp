/*
 * Holds the rules behind the recent orders tab, apart from any widget: which period to load, which
 * orders of the answer to keep, how to sum them and how to present one order. A range becomes a
 * start time, which serves both as request text and as the lower limit in keepRecentOrders(). Dish
 * lines are priced first and then merged by a key that contains the price, so rows and amounts
 * agree. The functions keep no state between calls and return new values instead of changing their
 * input.
 */
#include "screens/cashier/recent_orders_rules.h"

#include "generated/app_localizations.h"
#include "models/money.h"
#include "models/order_display.h"

#include <algorithm>

namespace talvorin::cashier {

namespace {

// Hours before this one belong to the previous day, so sales after midnight count towards the
// evening they continue.
constexpr int kBusinessDayStartHour = 4;
constexpr int kFutureHorizonHours = 12;

// Differs from isDone() below: this one is about an order that needs no more work, whatever the
// outcome, while isDone() is about a dish that was made. Ready is done but not closed; cancelled
// is closed but not done.
bool isClosed(OrderStatus status) {
    return status == OrderStatus::completed || status == OrderStatus::cancelled ||
           status == OrderStatus::expired;
}

bool isDone(OrderStatus status) {
    return status == OrderStatus::ready || status == OrderStatus::completed;
}

/// The time an order is listed and sorted by.
std::optional<DateTime> listedTime(const Order& order) {
    // A reservation takes precedence over the creation time. The result is empty when the order
    // has neither, which callers have to handle.
    return order.reservationTime ? order.reservationTime : order.createdAt;
}

// Fills with zeros to two digits: 7 becomes "07", while 12 stays as it is.
QString pad2(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

/// Picks the text of the UI language: Japanese, Chinese (either script),
/// Korean, Traditional Chinese where it differs, else English.
struct Worded {
    // The text functions fill this struct by position, so the order of the members must match the
    // order of their strings.
    const char* en;
    const char* ja;
    const char* zh;
    const char* zhHant;
    const char* ko;
};
QString worded(const AppLocale& locale, const Worded& w) {
    const QString& language = locale.languageCode;
    if (language == QLatin1String("ja"))
        return QString::fromUtf8(w.ja);
    if (language == QLatin1String("ko"))
        return QString::fromUtf8(w.ko);
    if (language == QLatin1String("zh"))
        return QString::fromUtf8(locale.isTraditionalChinese() ? w.zhHant : w.zh);
    return QString::fromUtf8(w.en);
}

} // namespace

// ---- range and loading ----------------------------------------------------------

QString rangeKey(RecentRange range) {
    switch (range) {
    case RecentRange::today:
        return QStringLiteral("today");
    case RecentRange::month:
        return QStringLiteral("month");
    case RecentRange::year:
        return QStringLiteral("year");
    }
    return QStringLiteral("today");
}

// Works in local time: 02:30 on 1 May belongs to 30 April, and 04:00 sharp already to 1 May. Going
// back through addDays() also carries over the ends of months and years.
QDate businessDay(const DateTime& now) {
    const DateTime local = now.toLocal();
    const QDate day(local.year(), local.month(), local.day());
    return local.hour() >= kBusinessDayStartHour ? day : day.addDays(-1);
}

// Starts from the business day rather than the calendar day. At 02:00 on 1 May the business day is
// 30 April, so the month range begins on 1 April at 04:00, not on 1 May.
DateTime rangeStart(RecentRange range, const DateTime& now) {
    const QDate day = businessDay(now);
    switch (range) {
    case RecentRange::today:
        return DateTime::local(day.year(), day.month(), day.day(), kBusinessDayStartHour);
    case RecentRange::month:
        return DateTime::local(day.year(), day.month(), 1, kBusinessDayStartHour);
    case RecentRange::year:
        return DateTime::local(day.year(), 1, 1, kBusinessDayStartHour);
    }
    return DateTime::local(day.year(), day.month(), day.day(), kBusinessDayStartHour);
}

// Converting to UTC first makes the text name the same instant whatever the local zone. In a zone
// nine hours ahead, 04:00 becomes 19:00 of the day before.
QString startDateText(const DateTime& start) {
    return QString::fromStdString(start.toUtc().toIso8601String());
}

// Blank input gives no value rather than an empty string, so that callers can tell "no search"
// from a search text.
std::optional<QString> searchParameter(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The static list is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const QStringList& statusFilters() {
    static const QStringList filters = {QStringLiteral("all"), QStringLiteral("paid"),
                                        QStringLiteral("unpaid"), QStringLiteral("completed"),
                                        QStringLiteral("cancelled")};
    return filters;
}

QString statusFilterText(const QString& filter, const AppLocalizations& l10n) {
    if (filter == QLatin1String("paid"))
        return l10n.paid();
    if (filter == QLatin1String("unpaid"))
        return l10n.unpaid();
    if (filter == QLatin1String("completed"))
        return l10n.completed();
    if (filter == QLatin1String("cancelled"))
        return l10n.cancel();
    return l10n.allStatus();
}

// "all" and an empty filter mean no restriction and so give no value. Other text is passed on
// without a check against statusFilters().
std::optional<QString> statusParameter(const QString& filter) {
    if (filter.isEmpty() || filter == QLatin1String("all"))
        return std::nullopt;
    return filter;
}

QList<Order> keepRecentOrders(const QList<Order>& answer, const DateTime& start,
                              const DateTime& now) {
    const DateTime horizon = now.add(Duration::hours(kFutureHorizonHours));
    QList<Order> kept;
    for (const Order& order : answer) {
        const std::optional<DateTime> time = listedTime(order);
        // An order exactly at the start is kept, and so is one without a time, since it can't be
        // shown to be too old.
        if (time && time->isBefore(start))
            continue;
        // Hides open reservations that are still far off. At 18:00 the limit is 06:00 the next
        // morning, so an open reservation for 07:00 is left out, while a closed one stays whatever
        // its time.
        if (!isClosed(order.status) && order.reservationTime &&
            order.reservationTime->isAfter(horizon))
            continue;
        kept.append(order);
    }
    // Newest first, with untimed orders at the end. The stable sort leaves orders with equal times
    // as they came in the answer.
    std::stable_sort(kept.begin(), kept.end(), [](const Order& a, const Order& b) {
        const std::optional<DateTime> ta = listedTime(a);
        const std::optional<DateTime> tb = listedTime(b);
        // True only when a has a time and b has none. Two untimed orders thus count as equal,
        // which std::stable_sort needs for a consistent order.
        if (!ta || !tb)
            return ta.has_value() && !tb.has_value();
        return ta->isAfter(*tb);
    });
    return kept;
}

// ---- the four figures -----------------------------------------------------------------

double effectiveTotal(const Order& order, const QStringList& buffetItemIds) {
    // A buffet order is calculated anew from its lines and the buffet ids; for other orders the
    // stored total is taken as it is.
    return order.isBuffetOrder() ? order.recalculateTotal(buffetItemIds) : order.total;
}

RecentFigures recentFigures(const QList<Order>& orders, const QStringList& buffetItemIds) {
    RecentFigures figures;
    for (const Order& order : orders) {
        const double total = effectiveTotal(order, buffetItemIds);
        ++figures.orderCount;
        figures.totalSum += total;
        // Payment is checked before status, so a paid order counts as paid even if cancelled. An
        // unpaid cancelled or expired order enters only the overall figures: paid 1000, unpaid 500
        // and cancelled 300 give a total of 1800 for 3 orders, but 1000 paid and 500 unpaid.
        if (order.isPaid) {
            figures.paidSum += total;
            ++figures.paidCount;
        } else if (order.status != OrderStatus::cancelled && order.status != OrderStatus::expired) {
            figures.unpaidSum += total;
            ++figures.unpaidCount;
        }
    }
    return figures;
}

QString sumWithCount(double sum, int count) {
    return money::yen(sum) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

// ---- a recent order card ------------------------------------------------------------

QStringList GroupedLine::lineIds() const {
    QStringList ids;
    for (const OrderItem& line : items)
        ids.append(line.id);
    return ids;
}

namespace {

/// The chosen (option id, choice id) pairs, sorted by option id.
QList<std::pair<QString, QString>> sortedChoices(const OrderItem& line) {
    // Sorting makes the group key and the label independent of the order in which the options were
    // stored. A line without options gives an empty list.
    QList<std::pair<QString, QString>> pairs;
    if (!line.selectedOptions)
        return pairs;
    for (const auto& [optionId, choiceId] : *line.selectedOptions)
        pairs.append({optionId, choiceId});
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return pairs;
}

} // namespace

// Lines with equal keys become one row. The key joins dish id, takeaway flag, price with two
// decimals and choices such as "size:L,spice:2". The status is left out on purpose of the row's
// fraction: finished and waiting portions of a dish share a row.
QString recentOrderGroupKey(const OrderItem& line, double unitPrice) {
    QStringList options;
    for (const auto& [optionId, choiceId] : sortedChoices(line))
        options.append(optionId + QLatin1Char(':') + choiceId);
    return line.menuItem.id + QLatin1Char('_') +
           (line.isTakeaway ? QStringLiteral("true") : QStringLiteral("false")) +
           QLatin1Char('_') + money::fixed(unitPrice, 2) + QLatin1Char('_') +
           options.join(QLatin1Char(','));
}

QString groupOptionLabel(const MenuItem& item, const QString& optionId, const QString& choiceId,
                         const AppLocale& locale) {
    // An empty label tells groupRecentOrderItems() to leave the option out.
    if (!item.options)
        return {};
    const MenuOption* option = item.findOption(optionId);
    const OptionChoice* choice = option ? option->findChoice(choiceId) : nullptr;
    // Ids that the menu item no longer resolves are shown as they are, so the choice stays visible
    // on the row.
    const QString optionName = option ? option->getName(locale) : optionId;
    const QString choiceName = choice ? choice->getName(locale) : choiceId;
    QString extra;
    // Only a surcharge is shown; a zero, negative or missing adjustment adds nothing to the label.
    if (choice && choice->priceAdjustment.value_or(0) > 0)
        extra = QStringLiteral(" (+¥") + money::amount(*choice->priceAdjustment) + QLatin1Char(')');
    if (optionName.isEmpty())
        return choiceName + extra;
    return optionName + QStringLiteral(": ") + choiceName + extra;
}

QList<GroupedLine> groupRecentOrderItems(const QList<OrderItem>& lines, const AppLocale& locale,
                                         const QStringList& buffetItemIds) {
    // A temporary order that exists just to ask whether these lines make up a buffet. The answer
    // depends on the lines together and affects the price of each, so it is needed before the
    // loop.
    Order probe;
    probe.items = lines;
    const bool buffet = probe.isBuffetOrder();

    QList<GroupedLine> groups;
    // Maps a key to a position in groups, not to a pointer, because appending may move the
    // elements.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OrderItem& line = lines[i];
        const bool done = isDone(line.status);
        const double unitPrice = Order::calculateEffectiveItemPrice(line, buffetItemIds, buffet);
        const QString key = recentOrderGroupKey(line, unitPrice);
        const auto known = byKey.constFind(key);
        if (known == byKey.cend()) {
            GroupedLine group;
            // The first line stands for the group: its name, options and takeaway flag are what
            // the row shows.
            group.item = line;
            group.items = {line};
            group.unitPrice = unitPrice;
            group.doneCount = done ? 1 : 0;
            QStringList labels;
            for (const auto& [optionId, choiceId] : sortedChoices(line)) {
                const QString label = groupOptionLabel(line.menuItem, optionId, choiceId, locale);
                if (!label.isEmpty())
                    labels.append(label);
            }
            group.optionsLabel = labels.join(QStringLiteral(", "));
            group.firstIndex = int(i);
            group.latestFinishedAt = line.finishedAt;
            // Must come before the append: the current size is exactly the position the new group
            // is about to take.
            byKey.insert(key, groups.size());
            groups.append(std::move(group));
            continue;
        }
        GroupedLine& group = groups[*known];
        group.items.append(line);
        ++group.count;
        if (done)
            ++group.doneCount;
        // Keeps the latest finish time of the group. A line without one changes nothing, and the
        // first known time replaces an empty one.
        if (line.finishedAt &&
            (!group.latestFinishedAt || line.finishedAt->isAfter(*group.latestFinishedAt)))
            group.latestFinishedAt = line.finishedAt;
    }

    // Decides the row order: dishes before adjustments, unfinished before finished, finished ones
    // by time, and the rest by first appearance. Positions stored in byKey no longer fit after
    // this, so lookups have to end before the sort.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupedLine& a, const GroupedLine& b) {
        const bool aAdjust = a.item.menuItem.isAdjustmentItem();
        const bool bAdjust = b.item.menuItem.isAdjustmentItem();
        if (aAdjust != bAdjust)
            return bAdjust;
        if (a.allDone() != b.allDone())
            return b.allDone();
        // Earliest finished comes first, and groups without a finish time follow those with one.
        // Equal times fall through to the first position in the order.
        if (a.allDone()) {
            if (a.latestFinishedAt && b.latestFinishedAt &&
                !a.latestFinishedAt->isAtSameMomentAs(*b.latestFinishedAt))
                return a.latestFinishedAt->isBefore(*b.latestFinishedAt);
            if (a.latestFinishedAt.has_value() != b.latestFinishedAt.has_value())
                return a.latestFinishedAt.has_value();
        }
        return a.firstIndex < b.firstIndex;
    });
    return groups;
}

DeleteButtonTexts deleteButtonTexts(const AppLocale& locale, int count) {
    const QString n = QString::number(count);
    if (locale.languageCode == QLatin1String("ja"))
        return {QStringLiteral("1品削除"), QStringLiteral("すべて削除 (") + n + QStringLiteral("品)")};
    if (locale.languageCode == QLatin1String("zh"))
        return {QStringLiteral("删除 1 份"), QStringLiteral("全部删除 (") + n + QStringLiteral("份)")};
    return {QStringLiteral("Delete 1"), QStringLiteral("Delete all (") + n + QLatin1Char(')')};
}

QStringList linesToDelete(const GroupedLine& row, bool all) {
    if (row.items.isEmpty())
        return {};
    // Deleting one portion takes the last line of the group. For lines a, b and c that is c, while
    // all gives the three. The check above is needed because last() requires a list that isn't
    // empty.
    return all ? row.lineIds() : QStringList{row.items.last().id};
}

QString lockChipText(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("ja"))
        return QStringLiteral("固定");
    if (locale.languageCode == QLatin1String("zh"))
        return QStringLiteral("已锁定");
    return QStringLiteral("Locked");
}

QString lockedLineDeletionText() {
    return QStringLiteral("已完成超过3天的订单不可删除菜品");
}

QString lockedOrderDeletionText() {
    return QStringLiteral("已完成超过3天的订单不可删除");
}

QString lockedEditText() {
    return QStringLiteral("已完成超过3天的订单不可修改信息");
}

RecentStatusChip recentStatusChip(const Order& order, const AppLocalizations& l10n) {
    using Look = RecentStatusChip::Look;
    // The order of the checks sets the priority: an order both paid and cancelled shows as paid.
    if (order.isPaid)
        return {Look::paid, l10n.paid() + QStringLiteral(" (Paid)")};
    if (order.status == OrderStatus::cancelled)
        return {Look::cancelled, l10n.cancel() + QStringLiteral(" (Cancelled)")};
    if (order.status == OrderStatus::expired)
        return {Look::expired, QStringLiteral("Expired")};
    return {Look::unpaid, l10n.unpaid() + QStringLiteral(" (Unpaid)")};
}

// Uses local time without the year: 3 July, 09:05 gives "07/03 09:05".
QString monthDayTime(const DateTime& time) {
    const DateTime local = time.toLocal();
    return pad2(local.month()) + QLatin1Char('/') + pad2(local.day()) + QLatin1Char(' ') +
           pad2(local.hour()) + QLatin1Char(':') + pad2(local.minute());
}

QString creationText(const Order& order) {
    return order.createdAt ? monthDayTime(*order.createdAt) : QStringLiteral("--/-- --:--");
}

bool isTakeawayRecentOrder(const Order& order) {
    if (orderdisplay::isTakeawayTable(order.tableId))
        return true;
    // std::all_of is true for an empty range, so without the first check an order with no lines
    // would count as takeaway.
    return !order.items.isEmpty() &&
           std::all_of(order.items.cbegin(), order.items.cend(),
                       [](const OrderItem& line) { return line.isTakeaway; });
}

// Builds the order as it looks after a deletion and leaves the given one untouched. Ids that match
// no line have no effect.
Order withoutLines(const Order& order, const QStringList& removedIds,
                   const QStringList& buffetItemIds) {
    QList<OrderItem> remaining;
    for (const OrderItem& line : order.items)
        if (!removedIds.contains(line.id))
            remaining.append(line);
    // An order that loses its last line becomes cancelled; otherwise no status is passed to the
    // copy.
    const std::optional<OrderStatus> status =
        remaining.isEmpty() ? std::optional(OrderStatus::cancelled) : std::nullopt;
    Order updated = order.copyWith(remaining, status);
    // Has to run on the copy, which holds the remaining lines. effectiveTotal() reads the stored
    // total for orders that aren't buffets, so the old sum would still show without this step.
    updated.total = updated.recalculateTotal(buffetItemIds);
    return updated;
}

QString deletionRefusedText(const AppLocale& locale) {
    return worded(locale, {"The store refused the deletion; the dish is back on the order",
                           "店舗が削除を受け付けませんでした。料理は注文に戻りました",
                           "门店拒绝了删除，菜品已恢复到订单中",
                           "門市拒絕了刪除，菜品已恢復到訂單中",
                           "매장이 삭제를 거부했습니다. 메뉴가 주문에 다시 표시됩니다"});
}

// Kept apart from the refusal text because the outcome differs: after a refusal the dish is known
// to be on the order, whereas here only a reload can tell.
QString deletionUnknownText(const AppLocale& locale) {
    return worded(locale, {"The store did not answer; whether the dish was deleted is unknown. "
                           "Reloading…",
                           "店舗から応答がなく、削除されたか不明です。再読み込みします…",
                           "门店未应答，无法确定是否已删除，正在重新加载…",
                           "門市未回應，無法確定是否已刪除，正在重新載入…",
                           "매장 응답이 없어 삭제 여부를 알 수 없습니다. 다시 불러옵니다…"});
}

QString deletionNotSentText(const AppLocale& locale) {
    return worded(locale, {"Not connected to the store: nothing was deleted",
                           "店舗に接続されていないため、削除されませんでした",
                           "未连接门店，未删除任何菜品",
                           "未連線門市，未刪除任何菜品",
                           "매장에 연결되어 있지 않아 삭제되지 않았습니다"});
}

QString loadFailedText(const AppLocale& locale, const QString& reason) {
    // The reason is appended as given, without translation, and an empty one adds no brackets.
    return worded(locale, {"Could not load the orders", "注文を読み込めませんでした",
                           "无法加载订单", "無法載入訂單", "주문을 불러오지 못했습니다"}) +
           (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')'));
}

} // namespace talvorin::cashier
