#pragma once

#include "models/menu_item.h"
#include "models/text_map.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <QString>

#include <cstdint>

namespace talvorin {

/// A number no cart entry made before has had.
std::uint64_t nextCartItemSerial();

/// One portion of a dish in a cart. Several equal portions are several
/// entries; a quantity is never stored. Copies copy the option map, so two
/// entries never share one.
struct CartItem {
    /// The dish as the live menu held it when it was added (or a copy).
    MenuItem item;
    /// Option id to the chosen choice id; empty for a dish without options.
    TextMap selectedOptions;
    /// This portion is taken away.
    bool isTakeaway = false;
    /// Which portion this is: every new entry gets its own number, copies of
    /// the entry keep it. It tells the portions that went out with an order
    /// from the ones added while it was on its way; it is no part of
    /// equality or of the grouping key.
    std::uint64_t serial = nextCartItemSerial();

    bool operator==(const CartItem& other) const {
        return item == other.item && selectedOptions == other.selectedOptions &&
               isTakeaway == other.isTakeaway;
    }
};

/// The grouping key of a cart entry: the dish id, "__", the takeaway flag as
/// "true" or "false", "__", and the option:choice pairs sorted by option id
/// (code-unit order) and joined with "|". "12__false__size:L|spice:hot";
/// without options "12__false__". Two entries share a key exactly when they
/// are the same dish with the same flag and the same pairs, in any order.
QString cartGroupKey(const CartItem& entry);

// ---- buffet and prices ------------------------------------------------------------
// The ordering stations price and fold their carts by these rules, so a
// cart shows what the order built from it will cost.

/// What the buffet rule needs to know about the store and the cart, worked
/// out once per refresh.
struct BuffetContext {
    /// The store status buffet "itemIds".
    QStringList includedIds;
    /// A plan is in the cart or the table's bill already holds one.
    bool planRunning = false;

    static BuffetContext of(const QList<CartItem>& cart, const QStringList& includedIds,
                            bool activeBuffetOrder);
    bool operator==(const BuffetContext&) const = default;
};

/// The dish costs nothing under the table's buffet (never a plan itself).
bool isBuffetFree(const MenuItem& item, const BuffetContext& buffet);

/// The list price of one portion with its options, without the discount
/// price and the buffet.
double cartItemBaseUnitPrice(const CartItem& entry);
/// The charged price of one portion: 0 when buffet-free, else the discount
/// price (else the price) plus the option adjustments.
double cartItemUnitPrice(const CartItem& entry, const BuffetContext& buffet);
/// The sum of the unit prices over every entry.
double cartTotal(const QList<CartItem>& cart, const BuffetContext& buffet);

/// One row of a cart: equal entries folded together.
struct CartGroup {
    CartItem first;       ///< the group's first entry in cart order
    QList<int> indices;   ///< cart positions of every entry, ascending
    double unitPrice = 0; ///< cartItemUnitPrice of `first`
    double baseUnitPrice = 0;
    bool isBuffetFree = false;

    int count() const { return int(indices.size()); }
    bool operator==(const CartGroup&) const = default;
};

/// The groups of the cart by cartGroupKey, in the order of each group's
/// first entry.
QList<CartGroup> groupCartItems(const QList<CartItem>& cart, const BuffetContext& buffet);

/// The number of entries of each dish id, whatever their options or flag.
QHash<QString, int> cartCountsByDish(const QList<CartItem>& cart);

// ---- row actions ---------------------------------------------------------------------
// What a cart's rows do to the flat list of entries. Positions that are no
// longer inside the list are skipped.

/// Minus: removes the group's last portion.
void removeOnePortion(QList<CartItem>& cart, const CartGroup& group);
/// Plus: a new portion like the group's first, right after its last one.
void addOnePortion(QList<CartItem>& cart, const CartGroup& group);
/// The bin: removes every portion of the group.
void removeGroup(QList<CartItem>& cart, const CartGroup& group);
/// The takeaway chip: every portion of the group gets the opposite of the
/// first one's flag.
void flipGroupTakeaway(QList<CartItem>& cart, const CartGroup& group);

} // namespace talvorin
