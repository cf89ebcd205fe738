#pragma once

#include <QString>

namespace talvorin {

/// Where a line goes: every line has exactly one role.
enum class LineRole {
    adjustment, // a surcharge or discount that staff add to a bill
    bar,        // made at the bar (the "drink" station)
    kitchen,    // made in the kitchen
};

/// The role of a menu entry by its id and category (all comparisons exact
/// and case-sensitive):
/// 1. adjustment: category "Adjustment", "Fee" or "Discount", or an id that
///    begins with "adj_";
/// 2. bar: otherwise, when the id reads as a whole number, exactly when it is
///    at least 300; when it does not, exactly when the category is
///    "NonAlcoholicBeverages", "AlcoholicBeverages" or "BottledAlcohol";
/// 3. kitchen: every other entry.
/// A numeric id decides alone: a drink category with id 120 is a kitchen line.
LineRole lineRoleOf(const QString& menuItemId, const QString& category);

} // namespace talvorin
