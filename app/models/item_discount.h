#pragma once

#include "models/read_result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// A discount rule carried with a menu item and edited by store
/// administration. The terminal's own pricing never applies it.
struct ItemDiscount {
    QString type;                     // "weekly" or "date"
    std::optional<QString> dayOfWeek; // "monday" ... "sunday", for "weekly"
    std::optional<QString> date;      // "YYYY-MM-DD", first day, for "date"
    std::optional<QString> endDate;   // "YYYY-MM-DD", last day, for "date"
    double value = 0;                 // yen subtracted from the price

    /// Strict: "type" must be text; "dayOfWeek", "date" and "endDate" must be
    /// text when present and not null; "value" must be a number.
    static ReadResult<ItemDiscount> fromJson(const nlohmann::ordered_json& json);
    /// "type", "dayOfWeek", "date", "endDate", "value" (real), in this order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const ItemDiscount&) const = default;
};

} // namespace talvorin
