#pragma once

#include "models/menu_item.h"
#include "models/text_map.h"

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

} // namespace talvorin
