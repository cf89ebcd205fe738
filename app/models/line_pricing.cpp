/*
 * Prices one portion: the list price and the charged price both add the chosen options to a start
 * price, and the buffet rule can replace the charged price with 0.
 */
#include "models/line_pricing.h"

#include "models/buffet.h"

namespace talvorin {

double addOptionAdjustments(double start, const MenuItem& item, const TextMap& selectedOptions) {
    double sum = start;
    if (!item.options || selectedOptions.isEmpty())
        return sum;
    for (const auto& [optionId, choiceId] : selectedOptions) {
        const MenuOption* option = item.findOption(optionId);
        // An option or choice the dish does not have adds nothing.
        if (!option)
            continue;
        const OptionChoice* choice = option->findChoice(choiceId);
        if (choice && choice->priceAdjustment)
            sum += *choice->priceAdjustment;
    }
    return sum;
}

double listUnitPrice(const MenuItem& item, const TextMap& selectedOptions) {
    return addOptionAdjustments(item.price, item, selectedOptions);
}

double chargedUnitPrice(const MenuItem& item, const TextMap& selectedOptions) {
    // Price 1000, discount price 800 and a choice of +100 charge 900, while listUnitPrice gives
    // 1100.
    return addOptionAdjustments(item.discountPrice.value_or(item.price), item, selectedOptions);
}

double effectiveUnitPrice(const MenuItem& item, const TextMap& selectedOptions,
                          const QStringList& buffetIncludedIds, bool planRunning) {
    // Tested first, so a buffet-free dish has its option adjustments free too.
    if (isBuffetFreeItem(item.id, buffetIncludedIds, planRunning))
        return 0.0;
    return chargedUnitPrice(item, selectedOptions);
}

} // namespace talvorin
