/*
 * Works out order line times from createdAt and the id's stamp.
 */
#include "models/line_time.h"

#include "models/json_read.h"

namespace talvorin {

std::optional<DateTime> lineOrderedAt(const OrderItem& line) {
    if (line.createdAt)
        return line.createdAt;
    return jsonread::stampFromLineId(line.id);
}

DateTime LineCardTimes::of(const OrderItem& line) {
    if (const auto stamp = jsonread::stampFromLineId(line.id))
        return *stamp;
    if (line.createdAt)
        return *line.createdAt;
    // The outer optional is filled even when the order yields no time, so later undated lines skip
    // the search.
    if (!earliest_)
        earliest_ = order_.earliestItemTime();
    return earliest_->value_or(now_);
}

} // namespace talvorin
