#include "models/menu_item_reader.h"

#include "models/json_read.h"

#include <bit>

namespace talvorin {

using namespace jsonread;

namespace {

constexpr std::size_t kMostDishes = 4096;

// Exact sameness of two JSON values: the same kinds (1 and 1.0 differ, as
// the readers tell them apart), texts, numbers bit for bit, and keys in the
// same order. Values nested deeper than any menu item are never the same.
bool sameJson(const Json& a, const Json& b, int depth = 0) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        const auto& x = a.get_ref<const Json::object_t&>();
        const auto& y = b.get_ref<const Json::object_t&>();
        if (depth >= 16 || x.size() != y.size())
            return false;
        for (auto ix = x.begin(), iy = y.begin(); ix != x.end(); ++ix, ++iy) {
            if (ix->first != iy->first || !sameJson(ix->second, iy->second, depth + 1))
                return false;
        }
        return true;
    }
    case Json::value_t::array: {
        const auto& x = a.get_ref<const Json::array_t&>();
        const auto& y = b.get_ref<const Json::array_t&>();
        if (depth >= 16 || x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!sameJson(x[i], y[i], depth + 1))
                return false;
        }
        return true;
    }
    case Json::value_t::string:
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::number_float:
        return std::bit_cast<std::uint64_t>(a.get<double>()) ==
               std::bit_cast<std::uint64_t>(b.get<double>());
    default:
        return a == b;
    }
}

} // namespace

ReadResult<MenuItem> MenuItemReader::read(const Json& map) {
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

} // namespace talvorin
