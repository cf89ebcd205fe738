/*
 * Reads and writes one option group and looks up its choices by id.
 */
#include "models/menu_option.h"

#include "models/strict_reader.h"

namespace talvorin {

using namespace jsonread;

ReadResult<MenuOption> MenuOption::fromJson(const Json& json) {
    return readStrict<MenuOption>([&] {
        const StrictObject o(json);
        MenuOption m;
        m.id = o.requireText("id", Texts::repeated);
        m.names = o.languageMap("names", Texts::repeated);
        // A refusal inside a single choice refuses the whole group, so no partly read group gets
        // out.
        m.choices = o.requireRecordList<OptionChoice>("choices");
        return m;
    });
}

Json MenuOption::toJson() const {
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["names"] = names.toJson();
    Json list = Json::array();
    for (const auto& c : choices)
        list.push_back(c.toJson());
    j["choices"] = std::move(list);
    return j;
}

// With duplicate ids the earlier choice wins. The pointer lasts only while this group's choices
// stay unchanged.
const OptionChoice* MenuOption::findChoice(const QString& choiceId) const {
    for (const auto& c : choices) {
        if (c.id == choiceId)
            return &c;
    }
    return nullptr;
}

} // namespace talvorin
