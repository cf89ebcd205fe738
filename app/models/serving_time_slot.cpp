/*
 * Reads a serving window strictly, with the throwing StrictObject calls kept inside readStrict,
 * which hands the outcome back as a ReadResult, and writes the window back with "start" before
 * "end".
 */
#include "models/serving_time_slot.h"

#include "models/strict_reader.h"

namespace talvorin {

using namespace jsonread;

ReadResult<ServingTimeSlot> ServingTimeSlot::fromJson(const Json& json) {
    return readStrict<ServingTimeSlot>([&] {
        const StrictObject o(json);
        ServingTimeSlot s;
        s.start = o.requireText("start", Texts::repeated);
        s.end = o.requireText("end", Texts::repeated);
        return s;
    });
}

Json ServingTimeSlot::toJson() const {
    Json j = Json::object();
    j["start"] = toUtf8(start);
    j["end"] = toUtf8(end);
    return j;
}

} // namespace talvorin
