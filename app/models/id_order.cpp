/*
 * Compares ids through a key that holds the text and, for digits that fit 64 bits, the number.
 */
#include "models/id_order.h"

#include "models/json_read.h"

#include <algorithm>

namespace talvorin {

IdSortKey::IdSortKey(const QString& id)
    : text(id) {
    // parseWholeNumber also takes signs and surrounding white space, so without this test "-5" or
    // " 7" would count as numbers.
    const bool digits = !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
    if (digits)
        number = jsonread::parseWholeNumber(id);
}

bool IdSortKey::operator<(const IdSortKey& other) const {
    if (number.has_value() != other.number.has_value())
        return number.has_value();
    if (number && *number != *other.number)
        return *number < *other.number;
    return text < other.text;
}

bool idLess(const QString& a, const QString& b) {
    return IdSortKey(a) < IdSortKey(b);
}

} // namespace talvorin
