#pragma once

#include "models/json_snapshot.h"
#include "models/menu_item.h"
#include "models/read_result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvorin {

/// Reads menu items one after another (a menu, the lines of live orders),
/// keeping the last map read for each dish id with its record. A map that is
/// the same as the kept one, value for value (kinds, key order, reals bit for
/// bit), gives the kept record again, sharing its texts and lists instead of
/// reading and allocating them anew; anything else is read by
/// MenuItem::fromJson. So every read gives exactly what MenuItem::fromJson
/// gives. Local dates depend on the device's zone: a change of zone makes
/// every kept record stale. Holds at most a few thousand dishes.
///
/// The dishes are kept in the order they were first read, and the dish after
/// the one read last is tried before the lookup by id: a menu that repeats
/// the one before in its order finds each dish at once.
class MenuItemReader {
public:
    ReadResult<MenuItem> read(const nlohmann::ordered_json& map);

private:
    struct Kept {
        std::string id;
        JsonSnapshot json;
        MenuItem item;
        std::uint64_t zone = 0;
    };
    std::vector<Kept> kept_;
    std::unordered_map<std::string, std::size_t> slots_; // dish id to its place in kept_
    std::size_t next_ = 0;                               // the place after the dish read last
};

} // namespace talvorin
