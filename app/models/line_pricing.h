#pragma once

#include "models/menu_item.h"
#include "models/text_map.h"

#include <QStringList>

namespace talvorin {

// Prices of one portion of a dish with its chosen options (option id to
// choice id), in yen as real numbers. Shared by order lines
// (Order::calculateEffectiveItemPrice), cart entries and the receipt.

/// The adjustments of the chosen choices: for each entry of selectedOptions,
/// in the map's order, the first option group of the item with that id and
/// in it the first choice with that id; a found choice with a
/// priceAdjustment adds it. Entries naming no existing group or choice add
/// nothing; an item without options adds nothing. Added one by one onto
/// start, in order.
double addOptionAdjustments(double start, const MenuItem& item, const TextMap& selectedOptions);

/// The list unit price: price plus the adjustments, without the discount
/// price and without the buffet rule (the receipt's struck-through price,
/// the cart's base price).
double listUnitPrice(const MenuItem& item, const TextMap& selectedOptions);

/// The charged unit price without the buffet rule: the discount price when
/// present, else the price, plus the adjustments.
double chargedUnitPrice(const MenuItem& item, const TextMap& selectedOptions);

/// The charged unit price with the buffet rule: 0 when isBuffetFreeItem
/// holds, else chargedUnitPrice.
double effectiveUnitPrice(const MenuItem& item, const TextMap& selectedOptions,
                          const QStringList& buffetIncludedIds, bool planRunning);

} // namespace talvorin
