#pragma once

#include "models/read_result.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace talvorin {

/// A serving window of a menu item: "HH:mm" texts in store-local
/// time; a time of day inside the window, both ends included, is a serving
/// time (the ordering screens apply it).
struct ServingTimeSlot {
    QString start;
    QString end;

    /// Strict: "start" and "end" must be texts.
    static ReadResult<ServingTimeSlot> fromJson(const nlohmann::ordered_json& json);
    /// "start", "end", in this order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const ServingTimeSlot&) const = default;
};

} // namespace talvorin
