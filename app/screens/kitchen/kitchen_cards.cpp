/*
 * Turns a list of orders into the dish cards of the kitchen display, and derives from a card its
 * state, actions, status commands and texts. Every shown line gets a text key made of party, dish,
 * status and options; lines with equal keys gather on one card, and the cards are then put in
 * display order. buildCards does this from nothing on each call. LiveCards keeps slots, cards and
 * first-line places between calls and makes again only the cards that changed orders touch,
 * falling back to a full build when order ids repeat, kept orders swap places or too much changed.
 * Both ways share the same helpers, so their grouping and order agree.
 */
#include "screens/kitchen/kitchen_cards.h"

#include "generated/app_localizations.h"
#include "models/line_time.h"

#include <QSet>

#include <algorithm>
#include <atomic>

namespace talvorin::kitchen {

namespace {

const QString kDrink = QStringLiteral("drink");
const QString kKitchen = QStringLiteral("kitchen");
const QString kTakeawayTable = QStringLiteral("takeaway");
const QString kReservationTable = QStringLiteral("R");
// A control character that typed text hardly contains, so neighbouring parts of a key cannot run
// together: table "1" with name "23" stays apart from table "12" with name "3". The options part
// uses 0x1d and 0x1e inside itself for the same reason.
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
        // Without a name nothing tells two takeaway parties apart, so the order's own id is the
        // party and no other order joins the card. The differing prefixes ("o", "n", "ro", "rn",
        // "t") keep the kinds of party from ever sharing a key.
        if (name.isEmpty())
            return QStringLiteral("o") + kSep + order.id;
        return QStringLiteral("n") + kSep + normalized(order.tableId) + kSep + name;
    }
    if (order.tableId == kReservationTable) {
        if (name.isEmpty())
            return QStringLiteral("ro") + kSep + order.id;
        return QStringLiteral("rn") + kSep + name;
    }
    // At a table the customer name plays no part: lines of two orders for the same table can share
    // a card.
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
    // Sorting makes the key independent of how the map was filled: size=L, ice=no and ice=no,
    // size=L give one key and so one card.
    entries.sort();
    return QStringLiteral("+") + entries.join(QChar(0x1e));
}

// A role that is neither of the two known ones hides no line by its kind. The age test applies to
// finished lines alone, and one without a finishing time stays on show.
bool showsLine(const OrderItem& line, const QString& role, const DateTime& now) {
    if (role == kDrink && !line.isBarItem())
        return false;
    if (role == kKitchen && !line.isKitchenItem())
        return false;
    // The bound is inclusive: a line disappears once exactly kFinishedVisibleSeconds have passed.
    if (isReadyOrCompleted(line.status) && line.finishedAt &&
        now.difference(*line.finishedAt).inSeconds() >= kFinishedVisibleSeconds)
        return false;
    return true;
}

// Adds an order's message to the note without repeating it. The test is for a substring, so with
// the note "no onions" a further message "onions" adds nothing, while "extra hot" gives "no
// onions; extra hot".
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

// Splits the card's lines that `take` accepts by order. The result runs parallel to orderIds,
// which must come in empty: lines a and c of order 1 and b of order 2 give orderIds {1, 2} and ids
// {{a, c}, {b}}.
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

// These two are plain functions so that statusCalls can hand either to groupByOrder as its `take`
// pointer.
bool isPending(OrderStatus s) {
    return s == OrderStatus::pending;
}
bool isUnfinished(OrderStatus s) {
    return isActionable(s);
}

// A blank name leaves the label as it is, so no empty brackets appear; " Ann " is trimmed and
// gives "label (Ann)".
QString withName(const QString& label, const std::optional<QString>& name) {
    if (isBlank(name))
        return label;
    return label + QStringLiteral(" (") + name->trimmed() + QLatin1Char(')');
}

} // namespace

// A configured role wins whatever its text is; only an absent one lets the connection's role
// through, and the kitchen is the last resort.
QString stationRole(const std::optional<QString>& configured,
                    const std::optional<QString>& connectionRole) {
    if (configured)
        return *configured;
    if (connectionRole)
        return *connectionRole;
    return kKitchen;
}

// Absent and empty maps count as different, just as optionsKey gives them different keys.
bool areOptionsEqual(const std::optional<TextMap>& a, const std::optional<TextMap>& b) {
    if (!a && !b)
        return true;
    if (!a || !b)
        return false;
    // The loop below looks from a into b only, so without the equal sizes {x:1} would pass as
    // equal to {x:1, y:2}.
    if (a->size() != b->size())
        return false;
    for (const auto& [key, value] : *a) {
        const auto other = b->value(key);
        if (!other || *other != value)
            return false;
    }
    return true;
}

// The one definition of a line that still needs work: the buttons, the overdue mark, the batch
// summaries and finishAll all rest on it.
bool isActionable(OrderStatus status) {
    return status == OrderStatus::pending || status == OrderStatus::preparing;
}

namespace {

/// The order is on show at all: not expired or cancelled, and not a
/// reservation beyond the lead time.
bool showsOrder(const Order& order, const DateTime& reservationLimit) {
    if (order.status == OrderStatus::expired || order.status == OrderStatus::cancelled)
        return false;
    // A reservation exactly at the limit is already shown; only a strictly later one waits.
    return !(order.reservationTime && order.reservationTime->isAfter(reservationLimit));
}

DateTime reservationLimitAt(const DateTime& now) {
    return now.add(Duration::seconds(kReservationLeadSeconds));
}

// Decided per line, not per order: an order at an ordinary table may have both kinds, and its
// lines then go to different cards.
bool isTakeawayLine(const Order& order, const OrderItem& line) {
    return line.isTakeaway || order.tableId == kTakeawayTable;
}

/// The key of the card a line joins.
QString lineKey(const Order& order, const OrderItem& line) {
    // The status is part of the key, so all lines of a card have the same one, and a line whose
    // status changes leaves its card for another.
    return partyKey(order, isTakeawayLine(order, line)) + kSep + line.menuItem.id + kSep +
           orderStatusName(line.status) + kSep + optionsKey(line.selectedOptions);
}

/// The card that a line opens.
KitchenDishGroup startCard(const Order& order, const OrderItem& line, const DateTime& time,
                           const QString& key) {
    KitchenDishGroup card;
    // Order id, table, name and reservation time are taken from the first line's order and are not
    // changed by later lines. Which line comes first therefore matters, and every way of building
    // must visit orders and lines in the same sequence.
    card.orderId = order.id;
    card.tableId = order.tableId;
    card.isTakeaway = isTakeawayLine(order, line);
    card.customerName = order.customerName;
    card.note = order.message;
    card.time = time;
    card.reservationTime = order.reservationTime;
    card.menuItem = line.menuItem;
    card.options = line.selectedOptions;
    card.status = line.status;
    card.items.push_back(line);
    // A card can span several orders, so each line remembers its own; status commands are
    // addressed through this map rather than through card.orderId.
    card.itemOrderIds.insert(line.id, order.id);
    card.key = key;
    return card;
}

/// A further line of the card.
void joinCard(KitchenDishGroup& card, const Order& order, const OrderItem& line,
              const DateTime& time) {
    card.items.push_back(line);
    card.itemOrderIds.insert(line.id, order.id);
    // The card shows the longest wait among its lines, so the earliest time wins.
    if (time.isBefore(card.time))
        card.time = time;
    joinNote(card, order.message);
}

/// Adds a line to the card of its key, which it opens when it is the key's
/// first line; true then.
bool gather(std::vector<KitchenDishGroup>& cards, QHash<QString, int>& byKey, const Order& order,
            const OrderItem& line, const DateTime& time, const QString& key) {
    // byKey holds positions, not pointers, because a push_back may move the cards in memory.
    const auto found = byKey.constFind(key);
    if (found == byKey.cend()) {
        // The size before the push_back is the position the new card is about to take, so this
        // must come first.
        byKey.insert(key, int(cards.size()));
        cards.push_back(startCard(order, line, time, key));
        return true;
    }
    joinCard(cards[std::size_t(*found)], order, line, time);
    return false;
}

/// The display order of two cards: reservation time (else card time), then
/// table id and dish id as text. Equal cards: neither.
int compareCards(const KitchenDishGroup& a, const KitchenDishGroup& b) {
    // A reservation sorts by when it is due, not by when it was ordered.
    const DateTime& ta = a.reservationTime ? *a.reservationTime : a.time;
    const DateTime& tb = b.reservationTime ? *b.reservationTime : b.time;
    if (ta != tb)
        return ta < tb ? -1 : 1;
    // Plain text comparison: table "10" comes before table "2".
    if (const int c = QString::compare(a.tableId, b.tableId); c != 0)
        return c;
    return QString::compare(a.menuItem.id, b.menuItem.id);
}

/// The cards in display order; equal cards keep their order. Sorted through
/// indices: a card is large, and is moved only once. `alongside`, when
/// given, is reordered the same way.
std::vector<KitchenDishGroup> sortCards(std::vector<KitchenDishGroup> cards,
                                        std::vector<int>* alongside = nullptr) {
    std::vector<int> order(cards.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[std::size_t(i)] = i;
    // Stability matters beyond looks: cards are opened in the order of their first lines, so equal
    // cards end up ordered by those, and LiveCards reproduces exactly that when it merges.
    std::stable_sort(order.begin(), order.end(), [&cards](int ia, int ib) {
        return compareCards(cards[std::size_t(ia)], cards[std::size_t(ib)]) < 0;
    });
    std::vector<KitchenDishGroup> sorted;
    sorted.reserve(cards.size());
    // The moves empty the source cards, which is fine only because all comparing is over by now.
    for (int i : order)
        sorted.push_back(std::move(cards[std::size_t(i)]));
    // Keeps the values paired with their cards: entry i still describes card i after the sort.
    if (alongside) {
        std::vector<int> moved;
        moved.reserve(order.size());
        for (int i : order)
            moved.push_back((*alongside)[std::size_t(i)]);
        *alongside = std::move(moved);
    }
    return sorted;
}

} // namespace

std::vector<KitchenDishGroup> buildCards(const QList<Order>& orders, const QString& role,
                                         const DateTime& now) {
    std::vector<KitchenDishGroup> cards;
    QHash<QString, int> byKey;
    // The number of lines is an upper limit for the number of cards, since a card is opened by a
    // line. Reserving it spares moving large cards while the vector grows.
    qsizetype lines = 0;
    for (const Order& order : orders)
        lines += order.items.size();
    byKey.reserve(lines);
    cards.reserve(std::size_t(lines));
    const DateTime reservationLimit = reservationLimitAt(now);
    for (const Order& order : orders) {
        if (!showsOrder(order, reservationLimit))
            continue;
        LineCardTimes lineTimes(order, now);
        for (const OrderItem& line : order.items) {
            if (!showsLine(line, role, now))
                continue;
            gather(cards, byKey, order, line, lineTimes.of(line), lineKey(order, line));
        }
    }
    return sortCards(std::move(cards));
}

// ---- LiveCards -----------------------------------------------------------------

namespace {

// Shared by all LiveCards of the process and atomic, so no two marked cards get the same stamp,
// whichever instance or thread makes them. The first stamp given is 1.
std::atomic<quint64> lastStamp{0};

} // namespace

/// A few keys with their hashes, sorted by hash: a line's card is made
/// again when its key is among them.
class LiveCards::KeySet {
public:
    // Use in this order: add, then seal once, then contains. The binary search works only on
    // sorted entries, so a key added after seal could be overlooked. Duplicate keys do no harm.
    void add(std::size_t hash, const QString& key) { keys_.push_back({hash, key}); }
    void seal() {
        std::sort(keys_.begin(), keys_.end(),
                  [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }
    bool contains(std::size_t hash, const QString& key) const {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), hash,
                                   [](const Entry& e, std::size_t h) { return e.first < h; });
        // Different keys can have the same hash, so every entry of that hash is compared by its
        // text.
        for (; it != keys_.end() && it->first == hash; ++it)
            if (it->second == key)
                return true;
        return false;
    }
    bool isEmpty() const { return keys_.empty(); }

private:
    using Entry = std::pair<std::size_t, QString>;
    std::vector<Entry> keys_;
};

// A new stamp marks a card as newly made; cards that an update keeps retain their old one.
void LiveCards::mark(KitchenDishGroup& card) {
    card.stamp = ++lastStamp;
}

// Leaves valid_ false, so the next update makes everything from nothing.
void LiveCards::clear() {
    valid_ = false;
    role_.clear();
    now_.reset();
    slots_.clear();
    slotOf_.clear();
    cards_.clear();
    firstLines_.clear();
    work_ = {};
}

// Takes down what an update needs to know of one order: which lines show, at what time and under
// which key. It filters by role_, which must therefore be set before the call.
LiveCards::Slot LiveCards::read(const Order& order, const DateTime& now) const {
    Slot slot;
    slot.order = order;
    slot.shown = showsOrder(order, reservationLimitAt(now));
    // A hidden order still gets a slot, without lines; that lets a later update notice when it
    // comes into view.
    if (!slot.shown)
        return slot;
    LineCardTimes lineTimes(order, now);
    slot.lines.reserve(std::size_t(order.items.size()));
    for (int i = 0; i < int(order.items.size()); ++i) {
        const OrderItem& line = order.items[i];
        if (!showsLine(line, role_, now))
            continue;
        Line l;
        // The place within order.items, not a pointer: the slot may be moved and its items
        // replaced by an equal list.
        l.item = i;
        l.time = lineTimes.of(line);
        // A line without a time of its own shows "now": it is read again on
        // every update. (A time that only happens to equal now is read again
        // too, which costs a little and changes nothing.)
        if (l.time == now)
            slot.followsNow = true;
        l.key = lineKey(order, line);
        // Kept so that later lookups in a KeySet need not hash the key again.
        l.hash = qHash(l.key);
        slot.lines.push_back(std::move(l));
    }
    return slot;
}

// Tells whether time alone has changed what an unchanged order shows: a reservation coming within
// the lead time, or a finished line expiring. It compares positions only and makes no keys, which
// keeps it cheap.
bool LiveCards::showsAlike(const Slot& slot, const DateTime& now) const {
    if (showsOrder(slot.order, reservationLimitAt(now)) != slot.shown)
        return false;
    if (!slot.shown)
        return true;
    std::size_t at = 0;
    for (int i = 0; i < int(slot.order.items.size()); ++i) {
        if (!showsLine(slot.order.items[i], role_, now))
            continue;
        if (at >= slot.lines.size() || slot.lines[at].item != i)
            return false;
        ++at;
    }
    return at == slot.lines.size();
}

const std::vector<KitchenDishGroup>&
LiveCards::update(const QList<Order>& orders, const QString& stationRole, const DateTime& now) {
    work_ = {};
    // The tests run from left to right, so updateChanged sees only slots that are valid and were
    // read for this role. When it returns false it has not yet touched the cards, and the full
    // build starts over.
    if (!valid_ || stationRole != role_ || !updateChanged(orders, now)) {
        // Must precede rebuildAll, which reads the orders with role_.
        role_ = stationRole;
        rebuildAll(orders, now);
    }
    // Set last, because updateChanged compares the new time with the one before.
    now_ = now;
    return cards_;
}

void LiveCards::rebuildAll(const QList<Order>& orders, const DateTime& now) {
    work_ = {true, int(orders.size()), 0};
    slots_.clear();
    slots_.reserve(std::size_t(orders.size()));
    slotOf_.clear();
    slotOf_.reserve(orders.size());
    valid_ = true;
    qsizetype lines = 0;
    for (const Order& order : orders)
        lines += order.items.size();
    std::vector<KitchenDishGroup> cards;
    cards.reserve(std::size_t(lines));
    // Parallel to the cards: the place, within its order, of the line that opened each card.
    // Together with the card's order id it settles ties between equal cards in later updates.
    std::vector<int> firstLines;
    firstLines.reserve(std::size_t(lines));
    QHash<QString, int> byKey;
    byKey.reserve(lines);
    for (const Order& order : orders) {
        Slot slot = read(order, now);
        // Repeated ids: the next update cannot tell the orders apart, so it
        // makes every card again.
        if (slotOf_.contains(order.id))
            valid_ = false;
        slotOf_.insert(order.id, int(slots_.size()));
        for (const Line& line : slot.lines)
            if (gather(cards, byKey, slot.order, slot.order.items[line.item], line.time, line.key))
                firstLines.push_back(line.item);
        // Only after the loop above, which still reads the slot's order and lines.
        slots_.push_back(std::move(slot));
    }
    for (KitchenDishGroup& card : cards)
        mark(card);
    work_.cardsMade = int(cards.size());
    cards_ = sortCards(std::move(cards), &firstLines);
    firstLines_ = std::move(firstLines);
}

// Brings slots and cards up to date by remaking only what changed; false asks the caller for a
// full build. Every false return lies in step 1, before anything is moved out of the old state.
bool LiveCards::updateChanged(const QList<Order>& orders, const DateTime& now) {
    // At the same time an equal order must show the same lines, so the visibility check can be
    // skipped.
    const bool sameTime = now_ && *now_ == now;
    // 1. Which orders stay as they were. Those must keep their order among
    //    themselves: then so do their cards.
    std::vector<int> keptFrom(std::size_t(orders.size()), -1);
    std::vector<bool> oldKept(slots_.size(), false);
    QHash<QString, int> placeOf;
    placeOf.reserve(orders.size());
    int changed = 0;
    int lastKept = -1;
    for (int i = 0; i < int(orders.size()); ++i) {
        const Order& order = orders[i];
        // With a repeated id the slots could not be matched to the orders, so the full build takes
        // over.
        if (placeOf.contains(order.id))
            return false;
        placeOf.insert(order.id, i);
        const int old = slotOf_.value(order.id, -1);
        if (old >= 0) {
            Slot& slot = slots_[std::size_t(old)];
            // A slot that follows now is always read again, even if its order is equal, since the
            // time on its card moves with the clock.
            if (!slot.followsNow && slot.order == order && (sameTime || showsAlike(slot, now))) {
                // Equal lines held apart (the service made them anew) are
                // shared from now on: the next comparison is one pointer.
                if (slot.order.items.constData() != order.items.constData())
                    slot.order.items = order.items;
                // Kept orders must appear in rising old places. Old A B C and new A C B give 0, 2,
                // 1: B falls behind C, so cards that tie might have to swap, which the merge below
                // cannot do.
                if (old < lastKept)
                    return false;
                lastKept = old;
                keptFrom[std::size_t(i)] = old;
                oldKept[std::size_t(old)] = true;
                continue;
            }
        }
        ++changed;
    }
    // Old orders not kept: changed or gone.
    const int dropped = int(slots_.size()) - (int(orders.size()) - changed);
    if (changed == 0 && dropped == 0)
        return true;
    // Dropped counts changed orders too: with 10 old and 9 new orders, 2 of them changed, 7 are
    // kept and 3 dropped. Twice 3 is not above 9, so the update goes on; above half the list a
    // full build is taken instead. From here on the old slots are consumed.
    if (2 * std::max(changed, dropped) > int(orders.size()))
        return false;

    // 2. The cards to make again: those of the lines of the orders that
    //    changed or left, before and after.
    KeySet remake;
    // The old keys are needed as well as the new ones: when a line changes status, the card it
    // leaves must lose it and the card it joins must gain it. They have to be collected here,
    // before the slots are replaced.
    for (std::size_t s = 0; s < slots_.size(); ++s)
        if (!oldKept[s])
            for (const Line& line : slots_[s].lines)
                remake.add(line.hash, line.key);
    std::vector<Slot> slots;
    slots.reserve(std::size_t(orders.size()));
    for (int i = 0; i < int(orders.size()); ++i) {
        if (const int old = keptFrom[std::size_t(i)]; old >= 0) {
            slots.push_back(std::move(slots_[std::size_t(old)]));
            continue;
        }
        Slot slot = read(orders[i], now);
        for (const Line& line : slot.lines)
            remake.add(line.hash, line.key);
        slots.push_back(std::move(slot));
        ++work_.ordersRead;
    }
    slots_ = std::move(slots);
    // Slots were pushed in the order of `orders`, so the places in placeOf are slot positions too.
    // The merge in step 4 relies on these new positions.
    slotOf_ = std::move(placeOf);
    remake.seal();

    // 3. Those cards, made from every line they hold, in the order of the
    //    orders. `from` is where a card's first line lies: order and line.
    std::vector<KitchenDishGroup> made;
    std::vector<std::pair<int, int>> from;
    QHash<QString, int> byKey;
    if (!remake.isEmpty()) {
        // Unchanged orders are walked as well, since a remade card may also hold their lines;
        // going in order gives each card the same first line as a full build.
        for (int s = 0; s < int(slots_.size()); ++s) {
            const Slot& slot = slots_[std::size_t(s)];
            for (const Line& line : slot.lines) {
                if (remake.contains(line.hash, line.key) &&
                    gather(made, byKey, slot.order, slot.order.items[line.item], line.time,
                           line.key))
                    from.push_back({s, line.item});
            }
        }
    }
    for (KitchenDishGroup& card : made)
        mark(card);
    work_.cardsMade = int(made.size());

    // 4. The cards that stay keep their order; the new ones go in between,
    //    as a full build would place them: by compareCards, then by where
    //    their first lines lie.
    std::vector<int> madeOrder(made.size());
    for (int i = 0; i < int(madeOrder.size()); ++i)
        madeOrder[std::size_t(i)] = i;
    // No two cards share a first line, so this order leaves no ties and needs no stable sort.
    std::sort(madeOrder.begin(), madeOrder.end(), [&](int a, int b) {
        if (const int c = compareCards(made[std::size_t(a)], made[std::size_t(b)]); c != 0)
            return c < 0;
        return from[std::size_t(a)] < from[std::size_t(b)];
    });
    std::vector<KitchenDishGroup> cards;
    std::vector<int> firstLines;
    cards.reserve(cards_.size() + made.size());
    firstLines.reserve(cards_.size() + made.size());
    auto staysBefore = [&](std::size_t stay, int m) {
        const KitchenDishGroup& a = cards_[stay];
        if (const int c = compareCards(a, made[std::size_t(m)]); c != 0)
            return c < 0;
        // A card that stays has only lines of kept orders, so its order id is found in slotOf_ and
        // its first line has not shifted.
        const std::pair<int, int> at{slotOf_.value(a.orderId), firstLines_[stay]};
        return at < from[std::size_t(m)];
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Must hash as read() does, or a stale card would be missed and stand beside its remade
        // one.
        if (remake.contains(qHash(cards_[i].key), cards_[i].key))
            continue;
        // A merge of two sorted lists: staying cards due at 10 and 30 and new ones at 20 and 40
        // give 10, 20, 30, and the loop after this one adds 40.
        while (next < madeOrder.size() && !staysBefore(i, madeOrder[next])) {
            cards.push_back(std::move(made[std::size_t(madeOrder[next])]));
            firstLines.push_back(from[std::size_t(madeOrder[next])].second);
            ++next;
        }
        // Moved only now, because the key check and staysBefore above still read the card.
        cards.push_back(std::move(cards_[i]));
        firstLines.push_back(firstLines_[i]);
    }
    for (; next < madeOrder.size(); ++next) {
        cards.push_back(std::move(made[std::size_t(madeOrder[next])]));
        firstLines.push_back(from[std::size_t(madeOrder[next])].second);
    }
    cards_ = std::move(cards);
    firstLines_ = std::move(firstLines);
    return true;
}

// Coarser than card.key: party name and options are left out, so two cards of the same table,
// dish, status and takeaway flag share one busy key even if their options differ.
QString busyKey(const KitchenDishGroup& card) {
    return card.tableId + QLatin1Char('_') + card.menuItem.id + QLatin1Char('_') +
           orderStatusName(card.status) + QLatin1Char('_') +
           (card.isTakeaway ? QStringLiteral("true") : QStringLiteral("false"));
}

// Sums portions, not cards; a card in another status counts nowhere.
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
    // Parallel to summaries. A set, so that a table with two cards of the dish counts once.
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
    // The largest quantity comes first, then the longest waiting: 3 from 12:05, 3 from 12:01 and 5
    // become 5, 3 (12:01), 3 (12:05). The positions in byDish and tables no longer hold after
    // this.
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
    // The total covers all unfinished dishes, whatever is selected.
    for (const DishBatchSummary& s : summaries)
        r.total += s.quantity;
    // A selection lasts only while its dish has a summary; once the last unfinished card is gone,
    // the result carries no selection.
    if (selectedDishId &&
        std::any_of(summaries.begin(), summaries.end(),
                    [&](const DishBatchSummary& s) { return s.menuItem.id == *selectedDishId; }))
        r.selectedDishId = selectedDishId;
    if (r.selectedDishId) {
        // Finished cards of the selected dish are listed too, since only the dish id is compared.
        for (int i = 0; i < int(cards.size()); ++i)
            if (cards[std::size_t(i)].menuItem.id == *r.selectedDishId)
                r.visible.push_back(i);
    }
    // Without a selection, or if it matches no card, every card is listed rather than an empty
    // screen. The entries are positions in `cards`, in display order.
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
    // Waiting counts from the later of the two times, so a reservation ordered hours ahead is not
    // overdue before it is due.
    DateTime start = card.time;
    if (card.reservationTime && card.reservationTime->isAfter(start))
        start = *card.reservationTime;
    // Whole minutes, cut off: 899 seconds are 14 minutes. Before a reservation is due the value
    // can be negative.
    s.waitedMinutes = now.difference(start).inMicroseconds() / 60000000;
    s.overdue = isActionable(card.status) && s.waitedMinutes >= kOverdueMinutes;
    s.quantity = card.quantity();
    return s;
}

// A pending card of 3 portions gets startPreparing, finishOne and finishAll; a preparing one of a
// single portion gets markReady alone. Cards that are finished or inactive get nothing.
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
    // The cases below take the first line, which an empty list does not have.
    if (card.items.isEmpty())
        return calls;
    switch (action) {
    case CardAction::startPreparing:
    case CardAction::finishAll: {
        const bool start = action == CardAction::startPreparing;
        QStringList orderIds;
        // One call per order, with all its matching lines. Starting takes only pending lines,
        // while finishing takes pending and preparing ones, so a dish can be finished without
        // having been started.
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
        // The first unfinished line is chosen; the card's first line stands in if there is none.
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
    // The table decides here, not isTakeaway: a takeaway line ordered at an ordinary table keeps
    // that table's text, and showsTakeaway tells of it separately.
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
    // Shown in the terminal's local time, padded to two digits: five past nine is 09:05.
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
        // The choice is looked up only within a found option. An id the menu item does not know is
        // shown as it is, so the cook still sees that something was chosen.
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

// The quantity appears only in the finishAll label; 3 gives "全部完成 (3)".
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
    // Only the language code counts, not script or region; any other language gets the English
    // text.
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
    // The script code must be exactly "Hant" for the traditional text; Chinese without a script
    // code gets the simplified one.
    if (lang == QLatin1String("zh"))
        return locale.scriptCode == QLatin1String("Hant") ? QStringLiteral("本終端無法播放聲音")
                                                          : QStringLiteral("本终端无法播放声音");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("この端末では音を再生できません");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("이 단말기에서는 소리를 재생할 수 없습니다");
    return QStringLiteral("Sound is unavailable on this terminal");
}

// With sound enabled but unavailable, the test button is visible, the switch shows off and both
// tooltips give the reason. The wish (enabled) and the ability (available) thus stay
// distinguishable.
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
