/*
 * Reads and writes one option choice. The field readers return plain values inside the readStrict
 * call, which turns the lambda's outcome into the ReadResult that callers check.
 */
#include "models/option_choice.h"

#include "models/strict_reader.h"

namespace talvorin {

using namespace jsonread;

ReadResult<OptionChoice> OptionChoice::fromJson(const Json& json) {
    return readStrict<OptionChoice>([&] {
        const StrictObject o(json);
        OptionChoice c;
        c.id = o.requireText("id", Texts::repeated);
        c.names = o.languageMap("names", Texts::repeated);
        c.priceAdjustment = o.optionalNumber("priceAdjustment");
        return c;
    });
}

Json OptionChoice::toJson() const {
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["names"] = names.toJson();
    // An absent adjustment is written as null, which fromJson reads back as absent.
    j["priceAdjustment"] = priceAdjustment ? Json(*priceAdjustment) : Json(nullptr);
    return j;
}

} // namespace talvorin
