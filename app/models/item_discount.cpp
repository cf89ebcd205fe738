/*
 * Reads a discount rule from JSON inside readStrict and writes it back under the same five keys.
 */
#include "models/item_discount.h"

#include "models/strict_reader.h"

namespace talvorin {

using namespace jsonread;

ReadResult<ItemDiscount> ItemDiscount::fromJson(const Json& json) {
    return readStrict<ItemDiscount>([&] {
        const StrictObject o(json);
        ItemDiscount d;
        d.type = o.requireText("type", Texts::repeated);
        d.dayOfWeek = o.optionalText("dayOfWeek", Texts::repeated);
        d.date = o.optionalText("date");
        d.endDate = o.optionalText("endDate");
        d.value = o.requireNumber("value");
        return d;
    });
}

Json ItemDiscount::toJson() const {
    Json j = Json::object();
    j["type"] = toUtf8(type);
    // An absent text is written as null rather than left out, so the output has all five keys and
    // fromJson reads it back as absent.
    j["dayOfWeek"] = writeText(dayOfWeek);
    j["date"] = writeText(date);
    j["endDate"] = writeText(endDate);
    j["value"] = value;
    return j;
}

} // namespace talvorin
