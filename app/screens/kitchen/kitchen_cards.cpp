#include "screens/kitchen/kitchen_cards.h"

#include "generated/app_localizations.h"
#include "models/line_time.h"

#include <QSet>

#include <algorithm>

namespace talvorin::kitchen {

namespace {

const QString kDrink = QStringLiteral("drink");
const QString kKitchen = QStringLiteral("kitchen");
const QString kTakeawayTable = QStringLiteral("takeaway");
const QString kReservationTable = QStringLiteral("R");
constexpr QChar kSep = QChar(0x1f);

QString normalized(const QString& text) {
    return text.trimmed().toLower();
}

/// A customer name trimmed and lower-cased; empty when blank or absent.
QString normalizedName(const std::optional<QString>& name) {
    return name ? normalized(*name) : QString();
}

bool isBlank(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

/// The party a line belongs to, as a key: lines share a card only with
/// lines of the same party.
QString partyKey(const Order& order, bool lineIsTakeaway) {
    const QString name = normalizedName(order.customerName);
    if (lineIsTakeaway) {
        if (name.isEmpty())
            return QStringLiteral("o") + kSep + order.id;
        return QStringLiteral("n") + kSep + normalized(order.tableId) + kSep + name;
    }
    if (order.tableId == kReservationTable) {
        if (name.isEmpty())
            return QStringLiteral("ro") + kSep + order.id;
        return QStringLiteral("rn") + kSep + name;
    }
    return QStringLiteral("t") + kSep + normalized(order.tableId);
}

/// Options as a key that ignores the order of the entries and tells an
/// absent map from an empty one.
QString optionsKey(const std::optional<TextMap>& options) {
    if (!options)
        return QStringLiteral("-");
    QStringList entries;
    entries.reserve(options->size());
    for (const auto& [option, choice] : *options)
        entries.push_back(option + QChar(0x1d) + choice);
    entries.sort();
    return QStringLiteral("+") + entries.join(QChar(0x1e));
}

bool showsLine(const OrderItem& line, const QString& role, const DateTime& now) {
    if (role == kDrink && !line.isBarItem())
        return false;
    if (role == kKitchen && !line.isKitchenItem())
        return false;
    if (isReadyOrCompleted(line.status) && line.finishedAt &&
        now.difference(*line.finishedAt).inSeconds() >= kFinishedVisibleSeconds)
        return false;
    return true;
}

void joinNote(KitchenDishGroup& card, const std::optional<QString>& message) {
    if (!message)
        return;
    const QString trimmed = message->trimmed();
    if (trimmed.isEmpty())
        return;
    if (!card.note || card.note->isEmpty())
        card.note = trimmed;
    else if (!card.note->contains(trimmed))
        card.note = *card.note + QStringLiteral("; ") + trimmed;
}

QList<QStringList> groupByOrder(const KitchenDishGroup& card, QStringList& orderIds,
                                bool (*take)(OrderStatus)) {
    QList<QStringList> ids;
    for (const OrderItem& line : card.items) {
        if (!take(line.status))
            continue;
        const QString orderId = card.orderIdOf(line.id);
        const qsizetype at = orderIds.indexOf(orderId);
        if (at < 0) {
            orderIds.push_back(orderId);
            ids.push_back({line.id});
        } else {
            ids[at].push_back(line.id);
        }
    }
    return ids;
}

bool isPending(OrderStatus s) {
    return s == OrderStatus::pending;
}
bool isUnfinished(OrderStatus s) {
    return isActionable(s);
}

QString withName(const QString& label, const std::optional<QString>& name) {
    if (isBlank(name))
        return label;
    return label + QStringLiteral(" (") + name->trimmed() + QLatin1Char(')');
}

} // namespace

QString stationRole(const std::optional<QString>& configured,
                    const std::optional<QString>& connectionRole) {
    if (configured)
        return *configured;
    if (connectionRole)
        return *connectionRole;
    return kKitchen;
}

bool areOptionsEqual(const std::optional<TextMap>& a, const std::optional<TextMap>& b) {
    if (!a && !b)
        return true;
    if (!a || !b)
        return false;
    if (a->size() != b->size())
        return false;
    for (const auto& [key, value] : *a) {
        const auto other = b->value(key);
        if (!other || *other != value)
            return false;
    }
    return true;
}

bool isActionable(OrderStatus status) {
    return status == OrderStatus::pending || status == OrderStatus::preparing;
}

std::vector<KitchenDishGroup> buildCards(const QList<Order>& orders, const QString& role,
                                         const DateTime& now) {
    std::vector<KitchenDishGroup> cards;
    QHash<QString, int> byKey;
    qsizetype lines = 0;
    for (const Order& order : orders)
        lines += order.items.size();
    byKey.reserve(lines);
    cards.reserve(std::size_t(lines));
    const DateTime reservationLimit = now.add(Duration::seconds(kReservationLeadSeconds));
    for (const Order& order : orders) {
        if (order.status == OrderStatus::expired || order.status == OrderStatus::cancelled)
            continue;
        if (order.reservationTime && order.reservationTime->isAfter(reservationLimit))
            continue;
        LineCardTimes lineTimes(order, now);
        for (const OrderItem& line : order.items) {
            if (!showsLine(line, role, now))
                continue;
            const DateTime time = lineTimes.of(line);
            const bool takeaway = line.isTakeaway || order.tableId == kTakeawayTable;
            const QString key = partyKey(order, takeaway) + kSep + line.menuItem.id + kSep +
                                orderStatusName(line.status) + kSep +
                                optionsKey(line.selectedOptions);
            const auto found = byKey.constFind(key);
            if (found == byKey.cend()) {
                KitchenDishGroup card;
                card.orderId = order.id;
                card.tableId = order.tableId;
                card.isTakeaway = takeaway;
                card.customerName = order.customerName;
                card.note = order.message;
                card.time = time;
                card.reservationTime = order.reservationTime;
                card.menuItem = line.menuItem;
                card.options = line.selectedOptions;
                card.status = line.status;
                card.items.push_back(line);
                card.itemOrderIds.insert(line.id, order.id);
                card.key = key;
                byKey.insert(key, int(cards.size()));
                cards.push_back(std::move(card));
                continue;
            }
            KitchenDishGroup& card = cards[std::size_t(*found)];
            card.items.push_back(line);
            card.itemOrderIds.insert(line.id, order.id);
            if (time.isBefore(card.time))
                card.time = time;
            joinNote(card, order.message);
        }
    }
    // Sorted through indices: a card is large, and is moved only once.
    std::vector<int> order(cards.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&cards](int ia, int ib) {
        const KitchenDishGroup& a = cards[std::size_t(ia)];
        const KitchenDishGroup& b = cards[std::size_t(ib)];
        const DateTime& ta = a.reservationTime ? *a.reservationTime : a.time;
        const DateTime& tb = b.reservationTime ? *b.reservationTime : b.time;
        if (ta != tb)
            return ta < tb;
        if (const int c = QString::compare(a.tableId, b.tableId); c != 0)
            return c < 0;
        return QString::compare(a.menuItem.id, b.menuItem.id) < 0;
    });
    std::vector<KitchenDishGroup> sorted;
    sorted.reserve(cards.size());
    for (int i : order)
        sorted.push_back(std::move(cards[std::size_t(i)]));
    return sorted;
}

QString busyKey(const KitchenDishGroup& card) {
    return card.tableId + QLatin1Char('_') + card.menuItem.id + QLatin1Char('_') +
           orderStatusName(card.status) + QLatin1Char('_') +
           (card.isTakeaway ? QStringLiteral("true") : QStringLiteral("false"));
}

Counters countPortions(const std::vector<KitchenDishGroup>& cards) {
    Counters c;
    for (const KitchenDishGroup& card : cards) {
        if (card.status == OrderStatus::pending)
            c.waiting += card.quantity();
        else if (card.status == OrderStatus::preparing)
            c.preparing += card.quantity();
        else if (isReadyOrCompleted(card.status))
            c.finished += card.quantity();
    }
    return c;
}

QList<DishBatchSummary> batchSummaries(const std::vector<KitchenDishGroup>& cards) {
    QList<DishBatchSummary> summaries;
    QHash<QString, qsizetype> byDish;
    QList<QSet<QString>> tables;
    for (const KitchenDishGroup& card : cards) {
        if (!isUnfinished(card.status))
            continue;
        auto found = byDish.constFind(card.menuItem.id);
        qsizetype at;
        if (found == byDish.cend()) {
            at = summaries.size();
            byDish.insert(card.menuItem.id, at);
            summaries.push_back({card.menuItem, 0, 0, card.time});
            tables.push_back({});
        } else {
            at = *found;
        }
        DishBatchSummary& s = summaries[at];
        s.quantity += card.quantity();
        tables[at].insert(card.tableId);
        s.tableCount = int(tables[at].size());
        if (card.time.isBefore(s.earliest))
            s.earliest = card.time;
    }
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const DishBatchSummary& a, const DishBatchSummary& b) {
                         if (a.quantity != b.quantity)
                             return a.quantity > b.quantity;
                         return a.earliest < b.earliest;
                     });
    return summaries;
}

FilterResult applyDishFilter(const std::vector<KitchenDishGroup>& cards,
                             const QList<DishBatchSummary>& summaries,
                             const std::optional<QString>& selectedDishId) {
    FilterResult r;
    for (const DishBatchSummary& s : summaries)
        r.total += s.quantity;
    if (selectedDishId &&
        std::any_of(summaries.begin(), summaries.end(),
                    [&](const DishBatchSummary& s) { return s.menuItem.id == *selectedDishId; }))
        r.selectedDishId = selectedDishId;
    if (r.selectedDishId) {
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[std::size_t(i)].menuItem.id == *r.selectedDishId)
                r.visible.push_back(i);
    }
    if (r.visible.empty()) {
        r.visible.resize(cards.size());
        for (int i = 0; i < int(cards.size()); ++i)
            r.visible[std::size_t(i)] = i;
    }
    return r;
}

CardState cardState(const KitchenDishGroup& card, const DateTime& now) {
    CardState s;
    s.done = isReadyOrCompleted(card.status);
    s.preparing = card.status == OrderStatus::preparing;
    s.inactive = !s.done && !isActionable(card.status);
    DateTime start = card.time;
    if (card.reservationTime && card.reservationTime->isAfter(start))
        start = *card.reservationTime;
    s.waitedMinutes = now.difference(start).inMicroseconds() / 60000000;
    s.overdue = isActionable(card.status) && s.waitedMinutes >= kOverdueMinutes;
    s.quantity = card.quantity();
    return s;
}

std::vector<CardAction> cardActions(const KitchenDishGroup& card) {
    if (!isActionable(card.status))
        return {};
    std::vector<CardAction> actions;
    if (card.status == OrderStatus::pending)
        actions.push_back(CardAction::startPreparing);
    if (card.quantity() <= 1) {
        actions.push_back(CardAction::markReady);
    } else {
        actions.push_back(CardAction::finishOne);
        actions.push_back(CardAction::finishAll);
    }
    return actions;
}

std::vector<StatusCall> statusCalls(const KitchenDishGroup& card, CardAction action) {
    std::vector<StatusCall> calls;
    if (card.items.isEmpty())
        return calls;
    switch (action) {
    case CardAction::startPreparing:
    case CardAction::finishAll: {
        const bool start = action == CardAction::startPreparing;
        QStringList orderIds;
        const QList<QStringList> ids =
            groupByOrder(card, orderIds, start ? isPending : isUnfinished);
        for (qsizetype i = 0; i < orderIds.size(); ++i)
            calls.push_back(
                {orderIds[i], ids[i], start ? OrderStatus::preparing : OrderStatus::ready, false});
        break;
    }
    case CardAction::markReady: {
        const OrderItem& first = card.items.first();
        calls.push_back({card.orderIdOf(first.id), {first.id}, OrderStatus::ready, true});
        break;
    }
    case CardAction::finishOne: {
        const OrderItem* line = &card.items.first();
        for (const OrderItem& l : card.items) {
            if (!isReadyOrCompleted(l.status)) {
                line = &l;
                break;
            }
        }
        calls.push_back({card.orderIdOf(line->id), {line->id}, OrderStatus::ready, true});
        break;
    }
    }
    return calls;
}

// ---- texts -------------------------------------------------------------------

QString partyText(const KitchenDishGroup& card, const AppLocalizations& l10n) {
    if (card.tableId == kTakeawayTable)
        return withName(l10n.takeaway(), card.customerName);
    if (card.tableId == kReservationTable)
        return withName(l10n.reservation(), card.customerName);
    return card.tableId + QStringLiteral("号桌");
}

bool showsTakeaway(const KitchenDishGroup& card) {
    return card.isTakeaway || card.tableId == kTakeawayTable;
}

QString clockText(const DateTime& time) {
    const DateTime local = time.toLocal();
    return QStringLiteral("%1:%2")
        .arg(local.hour(), 2, 10, QLatin1Char('0'))
        .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

QString optionsText(const KitchenDishGroup& card, const AppLocale& locale) {
    if (!card.options || card.options->isEmpty())
        return {};
    QStringList parts;
    for (const auto& [optionId, choiceId] : *card.options) {
        const MenuOption* option = card.menuItem.findOption(optionId);
        const OptionChoice* choice = option ? option->findChoice(choiceId) : nullptr;
        const QString optionName = option ? option->getName(locale) : optionId;
        const QString choiceName = choice ? choice->getName(locale) : choiceId;
        parts.push_back(optionName + QStringLiteral(": ") + choiceName);
    }
    return parts.join(QStringLiteral(", "));
}

QString noteText(const KitchenDishGroup& card) {
    if (!card.note || card.note->isEmpty())
        return {};
    return QStringLiteral("⚠️ 备注: ") + *card.note;
}

QString actionText(CardAction action, int quantity, const AppLocalizations& l10n) {
    switch (action) {
    case CardAction::startPreparing:
        return l10n.startPreparing();
    case CardAction::markReady:
        return l10n.markReady();
    case CardAction::finishOne:
        return QStringLiteral("完成 1 份");
    case CardAction::finishAll:
        return QStringLiteral("全部完成 (%1)").arg(quantity);
    }
    return {};
}

QString batchBarTitle(const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    if (lang == QLatin1String("zh"))
        return QStringLiteral("并做速查");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("一括調理");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("일괄 조리");
    return QStringLiteral("Batch Bar");
}

QString tableCountText(int tables, const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    const QString n = QString::number(tables);
    if (lang == QLatin1String("zh"))
        return QStringLiteral("(") + n + QStringLiteral("桌)");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("(") + n + QStringLiteral("席)");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("(") + n + QStringLiteral("테이블)");
    return QStringLiteral("(") + n + QStringLiteral("tbls)");
}

QString commandFailedText() {
    return QStringLiteral("⚠️ 网络未连接或更新超时，请重试！");
}

QString soundUnavailableText(const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    if (lang == QLatin1String("zh"))
        return locale.scriptCode == QLatin1String("Hant") ? QStringLiteral("本終端無法播放聲音")
                                                          : QStringLiteral("本终端无法播放声音");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("この端末では音を再生できません");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("이 단말기에서는 소리를 재생할 수 없습니다");
    return QStringLiteral("Sound is unavailable on this terminal");
}

SoundControls soundControls(bool enabled, bool available, const AppLocalizations& l10n,
                            const AppLocale& locale) {
    SoundControls c;
    c.testVisible = enabled;
    c.switchShowsOn = enabled && available;
    const QString unavailable = soundUnavailableText(locale);
    c.testToolTip = available ? l10n.testSound() : unavailable;
    c.switchToolTip = !available ? unavailable : enabled ? l10n.disableSound() : l10n.enableSound();
    return c;
}

} // namespace talvorin::kitchen
