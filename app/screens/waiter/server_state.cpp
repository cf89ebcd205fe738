/*
 * Keeps each table's cart through its delivery. Portions are appended to the cart, and a sent cart
 * is tracked by ticket in the sending list while its portions remain in place. Confirming or
 * refusing takes the entry off that list, but only confirming removes portions; an unconfirmed
 * entry stays listed so that it can be settled later. An unmatched ticket changes nothing and
 * yields unknown.
 */
#include "screens/waiter/server_state.h"

#include "screens/waiter/server_rules.h"

namespace talvorin::waiter {

QList<CartItem> ServerState::cart(const QString& tableId) const {
    return tableCarts.value(tableId);
}

// The pointer leads into the sending list, so it must not be kept across a change to that list.
const SentCart* ServerState::sendingFor(const QString& tableId) const {
    for (const SentCart& sent : sending) {
        if (sent.tableId == tableId)
            return &sent;
    }
    return nullptr;
}

std::optional<int> ServerState::chosenGuests(const QString& tableId) const {
    const auto it = tableGuestCounts.constFind(tableId);
    if (it == tableGuestCounts.constEnd())
        return std::nullopt;
    return *it;
}

void ServerState::addToCart(const QString& tableId, const MenuItem& item,
                            const TextMap& selection) {
    // Indexing creates the table's cart when this is its first portion.
    tableCarts[tableId].append(CartItem{item, selection, isTakeawayTable(tableId)});
}

std::optional<SentCart> ServerState::take(const QString& ticket) {
    for (qsizetype i = 0; i < sending.size(); ++i) {
        if (sending[i].ticket == ticket)
            return sending.takeAt(i);
    }
    return std::nullopt;
}

ServerState::Outcome ServerState::confirm(const QString& ticket) {
    const std::optional<SentCart> sent = take(ticket);
    if (!sent)
        return Outcome::unknown;
    const auto cartIt = tableCarts.find(sent->tableId);
    // Matching by serial spares later additions: with 4 and 5 sent and 6 added while waiting, only
    // 6 remains.
    if (cartIt != tableCarts.end())
        cartIt->removeIf(
            [&](const CartItem& entry) { return sent->serials.contains(entry.serial); });
    // If 4 guests were sent and the waiter has since chosen 5, the values differ and 5 is kept.
    // When none was chosen either time they are equal, and the removal does nothing.
    if (chosenGuests(sent->tableId) == sent->guests)
        tableGuestCounts.remove(sent->tableId);
    if (sent->newTakeawayOrder) {
        needCutlery = true;
        platformOrderIds.remove(sent->tableId);
    }
    return Outcome::confirmed;
}

ServerState::Outcome ServerState::refuse(const QString& ticket) {
    return take(ticket) ? Outcome::refused : Outcome::unknown;
}

ServerState::Outcome ServerState::markUnconfirmed(const QString& ticket) {
    for (SentCart& sent : sending) {
        if (sent.ticket == ticket) {
            sent.unconfirmed = true;
            return Outcome::unconfirmed;
        }
    }
    return Outcome::unknown;
}

} // namespace talvorin::waiter
