#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace talvorin {

/// The one order of dish and table ids that the screens sort by, where a
/// rule says "as numbers when both are numbers, else as text". That rule
/// alone is no order at all (9 < 10 as numbers, 10 < "2a" and "2a" < 9 as
/// text), so ids are sorted by this total key instead, which agrees with it
/// wherever both ids are numbers or both are not:
/// 1. ids of ASCII digits only (a 64-bit value) come first, by value;
/// 2. every other id after them;
/// 3. equal values ("07", "7") and the other ids by their UTF-16 code units.
struct IdSortKey {
    std::optional<std::int64_t> number;
    QString text;

    explicit IdSortKey(const QString& id);
    bool operator<(const IdSortKey& other) const;
};

/// IdSortKey(a) < IdSortKey(b).
bool idLess(const QString& a, const QString& b);

} // namespace talvorin
