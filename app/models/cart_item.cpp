/*
 * Prices the cart and shows it as groups of equal portions. The cart is a flat list with one entry
 * per portion; groupCartItems() folds entries with the same key into a group that remembers their
 * positions. The editing functions apply a group's positions to the cart, so a group is valid only
 * for the cart it was made from and must be rebuilt after portions are added or removed.
 */
#include "models/cart_item.h"

#include "models/buffet.h"
#include "models/line_pricing.h"

#include <algorithm>
#include <functional>

namespace talvorin {

// Counting starts at 1, so 0 is not handed out as a serial.
std::uint64_t nextCartItemSerial() {
    // One UI thread: a plain counter will do.
    static std::uint64_t next = 0;
    return ++next;
}

// Options are sorted by name, so the order in which they were chosen does not split a group. Dish
// "12", eaten in, with size L and ice less gives "12__false__ice:less|size:L".
QString cartGroupKey(const CartItem& entry) {
    QList<TextMap::Entry> pairs = entry.selectedOptions.entries();
    std::sort(pairs.begin(), pairs.end(),
              [](const TextMap::Entry& a, const TextMap::Entry& b) { return a.first < b.first; });
    QString key = entry.item.id;
    key += QLatin1String("__");
    key += entry.isTakeaway ? QLatin1String("true") : QLatin1String("false");
    key += QLatin1String("__");
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            key += QLatin1Char('|');
        key += pairs[i].first;
        key += QLatin1Char(':');
        key += pairs[i].second;
    }
    return key;
}

BuffetContext BuffetContext::of(const QList<CartItem>& cart, const QStringList& includedIds,
                                bool activeBuffetOrder) {
    BuffetContext context;
    context.includedIds = includedIds;
    context.planRunning = activeBuffetOrder;
    // The scan stops at the first plan line and is skipped entirely when the table already has a
    // running buffet order.
    for (qsizetype i = 0; !context.planRunning && i < cart.size(); ++i)
        context.planRunning = isBuffetPlanItemId(cart[i].item.id);
    return context;
}

bool isBuffetFree(const MenuItem& item, const BuffetContext& buffet) {
    return isBuffetFreeItem(item.id, buffet.includedIds, buffet.planRunning);
}

double cartItemBaseUnitPrice(const CartItem& entry) {
    return listUnitPrice(entry.item, entry.selectedOptions);
}

double cartItemUnitPrice(const CartItem& entry, const BuffetContext& buffet) {
    return effectiveUnitPrice(entry.item, entry.selectedOptions, buffet.includedIds,
                              buffet.planRunning);
}

double cartTotal(const QList<CartItem>& cart, const BuffetContext& buffet) {
    double total = 0;
    // No quantity is multiplied in, since each entry stands for one portion.
    for (const CartItem& entry : cart)
        total += cartItemUnitPrice(entry, buffet);
    return total;
}

QList<CartGroup> groupCartItems(const QList<CartItem>& cart, const BuffetContext& buffet) {
    QList<CartGroup> groups;
    QHash<QString, qsizetype> byKey;
    for (int i = 0; i < int(cart.size()); ++i) {
        const QString key = cartGroupKey(cart[i]);
        const auto known = byKey.constFind(key);
        if (known != byKey.constEnd()) {
            // Positions are appended while walking forward, so indices stay ascending and last()
            // is the group's rearmost portion.
            groups[*known].indices.append(i);
            continue;
        }
        CartGroup group;
        group.first = cart[i];
        group.indices = {i};
        group.unitPrice = cartItemUnitPrice(cart[i], buffet);
        group.baseUnitPrice = cartItemBaseUnitPrice(cart[i]);
        group.isBuffetFree = isBuffetFree(cart[i].item, buffet);
        // Stores the position that the append below will give the group; a position stays correct
        // when the list reallocates, unlike a pointer.
        byKey.insert(key, groups.size());
        groups.append(std::move(group));
    }
    return groups;
}

QHash<QString, int> cartCountsByDish(const QList<CartItem>& cart) {
    QHash<QString, int> counts;
    for (const CartItem& entry : cart)
        ++counts[entry.item.id];
    return counts;
}

void removeOnePortion(QList<CartItem>& cart, const CartGroup& group) {
    if (group.indices.isEmpty())
        return;
    const int last = group.indices.last();
    // The range check makes a position beyond the end of a shortened cart a no-op.
    if (last >= 0 && last < int(cart.size()))
        cart.removeAt(last);
}

void addOnePortion(QList<CartItem>& cart, const CartGroup& group) {
    // The new portion goes right behind the group's last one: positions 0 and 2 put it at 3. An
    // empty group adds at the end.
    int at = group.indices.isEmpty() ? int(cart.size()) : group.indices.last() + 1;
    if (at < 0 || at > int(cart.size()))
        at = int(cart.size());
    // A new entry (its own serial), with its own copy of the options.
    cart.insert(at,
                CartItem{group.first.item, group.first.selectedOptions, group.first.isTakeaway});
}

void removeGroup(QList<CartItem>& cart, const CartGroup& group) {
    QList<int> positions = group.indices;
    // Removing from the back keeps the remaining positions right. For 0 and 2, taking 0 first
    // would shift the entries, and position 2 would then hit the one that was at 3.
    std::sort(positions.begin(), positions.end(), std::greater<int>());
    for (int i : positions) {
        if (i >= 0 && i < int(cart.size()))
            cart.removeAt(i);
    }
}

void flipGroupTakeaway(QList<CartItem>& cart, const CartGroup& group) {
    // Taken once from the first portion, so the whole group ends up with the same value. The flag
    // is part of the group key, so the next grouping may merge these portions with an existing
    // group.
    const bool flag = !group.first.isTakeaway;
    for (int i : group.indices) {
        if (i >= 0 && i < int(cart.size()))
            cart[i].isTakeaway = flag;
    }
}

} // namespace talvorin
