#pragma once

// What the waiter station holds between refreshes, in memory only: the
// per-table carts and guest counts, the takeaway inputs, the served-lines
// switch and the carts on their way to the store. Orders, service calls and
// table links are not held here; they are read from the connection service
// on every refresh.

#include "models/cart_item.h"
#include "models/menu_item.h"
#include "models/text_map.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace talvorin::waiter {

/// A table's cart handed to the connection service and not settled yet.
struct SentCart {
    /// The delivery ticket the connection service gave.
    QString ticket;
    QString tableId;
    /// The cart entries that went out (CartItem::serial).
    QSet<std::uint64_t> serials;
    /// The guest count chosen at the station that went with it.
    std::optional<int> guests;
    /// A new takeaway order: its cutlery choice and platform id went with it.
    bool newTakeawayOrder = false;
    /// The store has not answered within the confirmation time; the
    /// connection service still keeps it and settles it later.
    bool unconfirmed = false;
};

/// The station's state.
struct ServerState {
    /// The table last opened; the app bar's fee and discount dialog targets it.
    QString selectedTableId = QStringLiteral("1");
    /// The portions picked per table and not sent yet, in the order added.
    QHash<QString, QList<CartItem>> tableCarts;
    /// The guest count chosen per table before its order is sent.
    QHash<QString, int> tableGuestCounts;
    /// The cutlery choice of the next takeaway order (one for every slot).
    bool needCutlery = true;
    /// The delivery platform's order id typed per takeaway slot: an id
    /// typed for one slot never goes with another table's order.
    QHash<QString, QString> platformOrderIds;
    /// Served lines stay listed.
    bool showServed = false;
    /// Carts on their way, in the order they were sent.
    QList<SentCart> sending;

    /// The cart of a table (empty when it has none).
    QList<CartItem> cart(const QString& tableId) const;
    /// The table's cart on its way, or null.
    const SentCart* sendingFor(const QString& tableId) const;
    /// The chosen guest count of a table, if any.
    std::optional<int> chosenGuests(const QString& tableId) const;

    /// Appends one portion of `item` with `selection` to the table's cart; it
    /// is a takeaway portion exactly at a takeaway slot.
    void addToCart(const QString& tableId, const MenuItem& item, const TextMap& selection);

    /// What settling a ticket did.
    enum class Outcome { unknown, confirmed, refused, unconfirmed };
    /// The store showed the ticket's order back: the portions that went out
    /// leave the table's cart (portions added meanwhile stay), the chosen
    /// guest count is forgotten unless it was changed meanwhile, and a new
    /// takeaway order resets the cutlery choice and the slot's platform id.
    Outcome confirm(const QString& ticket);
    /// The store refused it: the cart stays as it is, to be sent again.
    Outcome refuse(const QString& ticket);
    /// No answer in time: it stays on its way.
    Outcome markUnconfirmed(const QString& ticket);

private:
    std::optional<SentCart> take(const QString& ticket);
};

} // namespace talvorin::waiter
