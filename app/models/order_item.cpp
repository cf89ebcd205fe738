#include "models/order_item.h"

#include "models/json_read.h"
#include "models/line_time.h"

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace talvorin {

using namespace jsonread;

namespace {

// Exact sameness of two JSON values: the same kinds (1 and 1.0 differ, as
// the readers tell them apart), texts, numbers bit for bit, and keys in the
// same order. Values nested deeper than any menu item are never the same.
bool sameJson(const Json& a, const Json& b, int depth = 0) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (depth >= 16 || a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !sameJson(*ia, *ib, depth + 1))
                return false;
        }
        return true;
    }
    case Json::value_t::array: {
        if (depth >= 16 || a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (!sameJson(*ia, *ib, depth + 1))
                return false;
        }
        return true;
    }
    case Json::value_t::number_float:
        return std::bit_cast<std::uint64_t>(a.get<double>()) ==
               std::bit_cast<std::uint64_t>(b.get<double>());
    default:
        return a == b;
    }
}

// The lines of one dish mostly carry the same "menuItem" map (the menu entry
// as it stood when ordered). The last map read for each dish id is kept with
// its record; a line with the same map shares that record (its texts and
// lists) instead of reading and allocating it again. Local dates depend on
// the device's zone, so a change of zone makes every kept record stale.
class LineMenuItems {
public:
    ReadResult<MenuItem> read(const Json& map) {
        const Json* id = member(map, "id");
        if (!id || !id->is_string())
            return MenuItem::fromJson(map);
        const std::string& key = id->get_ref<const std::string&>();
        const std::uint64_t zone = deviceZoneChanges();
        if (auto it = kept_.find(key);
            it != kept_.end() && it->second.zone == zone && sameJson(it->second.json, map))
            return ReadResult<MenuItem>::success(it->second.item);
        auto read = MenuItem::fromJson(map);
        if (!read.ok())
            return read;
        if (kept_.size() >= kMostDishes && !kept_.contains(key))
            kept_.clear();
        kept_.insert_or_assign(key, Kept{map, read.value(), zone});
        return read;
    }

private:
    static constexpr std::size_t kMostDishes = 1024;
    struct Kept {
        Json json;
        MenuItem item;
        std::uint64_t zone = 0;
    };
    std::unordered_map<std::string, Kept> kept_;
};

} // namespace

ReadResult<OrderItem> OrderItem::fromJson(const Json& json) {
    static const Json emptyMap = Json::object();
    const Json* menuValue = member(json, "menuItem");
    const Json& menuMap = (menuValue && menuValue->is_object()) ? *menuValue : emptyMap;

    OrderItem line;
    const Json* takeaway = member(json, "isTakeaway");
    line.isTakeaway =
        hasValue(takeaway) ? truthOf(takeaway) : truthOf(member(menuMap, "isTakeaway"));
    line.isDeducted = truthOf(member(json, "isDeducted"));

    thread_local LineMenuItems lineMenuItems;
    auto menu = lineMenuItems.read(menuMap);
    if (!menu.ok())
        return ReadResult<OrderItem>::failure(QStringLiteral("menuItem.") + menu.error());
    line.menuItem = std::move(menu).value();

    if (const Json* options = member(json, "selectedOptions"); options && options->is_object()) {
        TextMap map;
        map.reserve(static_cast<qsizetype>(options->size()));
        for (const auto& [key, value] : options->items()) {
            // Option and choice ids recur on many lines: shared texts.
            if (value.is_string())
                map.insert(repeatedText(key), repeatedText(value.get_ref<const std::string&>()));
            else if (auto text = textOf(&value))
                map.insert(repeatedText(key), *text);
        }
        line.selectedOptions = std::move(map);
    }

    line.id = textOf(member(json, "id")).value_or(QString());
    line.createdAt = dateOf(member(json, "createdAt"));
    line.createdAt = lineOrderedAt(line);
    line.status = statusOf(member(json, "status"));
    line.finishedAt = dateOf(member(json, "finishedAt"));
    line.operatorName = textOf(member(json, "operator"));
    return ReadResult<OrderItem>::success(std::move(line));
}

Json OrderItem::toJson() const {
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["menuItem"] = menuItem.toJson();
    j["selectedOptions"] = selectedOptions ? selectedOptions->toJson() : Json(nullptr);
    j["status"] = toUtf8(orderStatusName(status));
    j["finishedAt"] = writeDate(finishedAt);
    j["operator"] = writeText(operatorName);
    j["isTakeaway"] = isTakeaway;
    j["isDeducted"] = isDeducted;
    j["createdAt"] = writeDate(createdAt);
    return j;
}

const TextMap& OrderItem::options() const {
    static const TextMap empty;
    return selectedOptions ? *selectedOptions : empty;
}

} // namespace talvorin
