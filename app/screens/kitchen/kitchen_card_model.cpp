/*
 * Keeps the kitchen's cards as a flat list model and turns each new list into small row changes
 * instead of a reset. Both setCards overloads feed applyCards, which matches cards by key,
 * removes, moves and inserts rows, and then updates those whose content differs. cards_ and
 * revisions_ run in parallel, so each step changes both between the same begin and end calls. Busy
 * state is kept apart as a set of keys and is announced without touching the revisions.
 */
#include "screens/kitchen/kitchen_card_model.h"

#include <algorithm>
#include <utility>

namespace talvorin {

KitchenCardModel::KitchenCardModel(QObject* parent)
    : QAbstractListModel(parent) {}

int KitchenCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

QVariant KitchenCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(cards_.size()))
        return {};
    const KitchenDishGroup& c = card(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return c.menuItem.getName(locale_);
    case CardKeyRole:
        return c.key;
    case CardRole:
        // Hands out a pointer into cards_, not a copy. It must be used at once and not kept,
        // because the next change of rows may move or destroy the card.
        return QVariant::fromValue(&c);
    case RevisionRole:
        return QVariant::fromValue(revision(index.row()));
    case BusyRole:
        return isBusy(index.row());
    default:
        return {};
    }
}

// Linear search; -1 when no card has the key.
int KitchenCardModel::rowOf(const QString& key) const {
    for (int i = 0; i < int(cards_.size()); ++i)
        if (cards_[std::size_t(i)].key == key)
            return i;
    return -1;
}

// The list is owned here, so cards are moved out of it. That works because applyCards takes a row
// at most once and does not read it afterwards.
void KitchenCardModel::setCards(std::vector<KitchenDishGroup> next) {
    applyCards(
        int(next.size()),
        [&next](int i) -> const KitchenDishGroup& { return next[std::size_t(i)]; },
        [&next](int i) { return std::move(next[std::size_t(i)]); });
}

// Each entry of rows must be a valid index into all. The source stays untouched, and only cards
// that are new or changed get copied.
void KitchenCardModel::setCards(const std::vector<KitchenDishGroup>& all,
                                const std::vector<int>& rows) {
    auto at = [&](int i) -> const KitchenDishGroup& {
        return all[std::size_t(rows[std::size_t(i)])];
    };
    applyCards(int(rows.size()), at, [&](int i) { return KitchenDishGroup(at(i)); });
}

// At gives a look at a new card by row, Take hands it over. Rows are matched by key alone, so a
// key should stand for one card in a list.
template <typename At, typename Take>
void KitchenCardModel::applyCards(int count, At at, Take take) {
    lastChanges_ = {};
    // The same keys in the same rows (most refreshes): no row leaves or
    // moves, so only the changed cards are looked at below.
    bool sameKeys = count == int(cards_.size());
    for (int i = 0; sameKeys && i < count; ++i)
        sameKeys = cards_[std::size_t(i)].key == at(i).key;

    // 1. Rows whose card is gone, in runs from the end.
    if (!sameKeys) {
        QSet<QString> nextKeys;
        nextKeys.reserve(qsizetype(count));
        for (int i = 0; i < count; ++i)
            nextKeys.insert(at(i).key);
        // Going backwards keeps the rows still to be checked at their indexes. From A B C D to A
        // D, row 2 is gone, the run grows back to row 1, and rows 1 to 2 leave in one step.
        for (int i = int(cards_.size()) - 1; i >= 0; --i) {
            if (nextKeys.contains(cards_[std::size_t(i)].key))
                continue;
            int first = i;
            while (first > 0 && !nextKeys.contains(cards_[std::size_t(first - 1)].key))
                --first;
            beginRemoveRows({}, first, i);
            cards_.erase(cards_.begin() + first, cards_.begin() + i + 1);
            revisions_.erase(revisions_.begin() + first, revisions_.begin() + i + 1);
            endRemoveRows();
            lastChanges_.removed += i - first + 1;
            i = first;
        }
    }

    // 2. Walk the new order: keep, move up, or insert; then update.
    for (int i = 0; i < count; ++i) {
        const KitchenDishGroup& wanted = at(i);
        if (i >= int(cards_.size()) || cards_[std::size_t(i)].key != wanted.key) {
            int from = -1;
            // Rows before i are already in their final place, so the card can only be further
            // down.
            for (int j = i + 1; j < int(cards_.size()); ++j) {
                if (cards_[std::size_t(j)].key == wanted.key) {
                    from = j;
                    break;
                }
            }
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, i);
                // Lifts one row up to i and shifts those between down by one. Going from A B C to
                // B C A takes two moves: B A C, then B C A.
                std::rotate(cards_.begin() + i, cards_.begin() + from, cards_.begin() + from + 1);
                std::rotate(revisions_.begin() + i, revisions_.begin() + from,
                            revisions_.begin() + from + 1);
                endMoveRows();
                ++lastChanges_.moved;
            } else {
                beginInsertRows({}, i, i);
                cards_.insert(cards_.begin() + i, take(i));
                // Revisions come from one rising counter, so a card that leaves and returns gets a
                // new number, and a picture cached under its old one is not matched.
                revisions_.insert(revisions_.begin() + i, ++lastRevision_);
                endInsertRows();
                ++lastChanges_.inserted;
                // A new card is already current, and take has used up its source, so the
                // comparison below must not run. A moved card does go on to it.
                continue;
            }
        }
        KitchenDishGroup& shown = cards_[std::size_t(i)];
        if (!(shown == wanted)) {
            shown = take(i);
            revisions_[std::size_t(i)] = ++lastRevision_;
            const QModelIndex index = this->index(i);
            Q_EMIT dataChanged(index, index);
            ++lastChanges_.changed;
        } else if (shown.stamp != wanted.stamp) {
            // Equal content under another mark: keep the new mark, so the
            // next comparison is a number again.
            shown.stamp = wanted.stamp;
        }
    }
}

void KitchenCardModel::setBusyKeys(const QSet<QString>& keys) {
    if (keys == busyKeys_)
        return;
    const QSet<QString> before = std::exchange(busyKeys_, keys);
    // One dataChanged per run of rows whose state flipped.
    int first = -1;
    // Runs one turn past the last row, where flipped stays false, to close a run that reaches the
    // end. If rows 1, 2 and 4 of five flip, the signals cover 1 to 2 and 4 to 4.
    for (int i = 0; i <= int(cards_.size()); ++i) {
        bool flipped = false;
        if (i < int(cards_.size())) {
            const QString key = kitchen::busyKey(cards_[std::size_t(i)]);
            flipped = before.contains(key) != busyKeys_.contains(key);
        }
        if (flipped && first < 0) {
            first = i;
        } else if (!flipped && first >= 0) {
            Q_EMIT dataChanged(index(first), index(i - 1), {BusyRole});
            first = -1;
        }
    }
}

bool KitchenCardModel::isBusy(int row) const {
    // With nothing busy, the key does not have to be built for every row asked about.
    return !busyKeys_.isEmpty() && busyKeys_.contains(kitchen::busyKey(card(row)));
}

} // namespace talvorin
