/*
 * Sorts a menu entry into a role by tests in falling precedence, where the first that applies
 * returns at once.
 */
#include "models/line_role.h"

#include "models/json_read.h"

namespace talvorin {

LineRole lineRoleOf(const QString& id, const QString& category) {
    if (category == QLatin1String("Adjustment") || category == QLatin1String("Fee") ||
        category == QLatin1String("Discount") || id.startsWith(QLatin1String("adj_")))
        return LineRole::adjustment;
    // Both outcomes return here, so 299 gives kitchen and 300 gives bar without a look at the
    // category.
    if (const auto number = jsonread::parseWholeNumber(id))
        return *number >= 300 ? LineRole::bar : LineRole::kitchen;
    if (category == QLatin1String("NonAlcoholicBeverages") ||
        category == QLatin1String("AlcoholicBeverages") ||
        category == QLatin1String("BottledAlcohol"))
        return LineRole::bar;
    return LineRole::kitchen;
}

} // namespace talvorin
