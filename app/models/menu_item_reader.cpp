/*
 * Reads dishes through a store of earlier results, falling back to the strict reading whenever id,
 * content or zone differ.
 */
#include "models/menu_item_reader.h"

#include "models/json_read.h"

namespace talvorin {

using namespace jsonread;

namespace {

constexpr std::size_t kMostDishes = 4096;

} // namespace

ReadResult<MenuItem> MenuItemReader::read(const Json& map) {
    const Json* id = member(map, "id");
    if (!id || !id->is_string())
        return MenuItem::fromJson(map);
    const std::string& key = id->get_ref<const std::string&>();
    const std::uint64_t zone = deviceZoneChanges();
    // The size of kept_ stands for "not found" until a place turns up.
    std::size_t slot = kept_.size();
    // After place 4 was read, place 5 is compared first, which avoids hashing the id.
    if (next_ < kept_.size() && kept_[next_].id == key) {
        slot = next_;
    } else if (auto it = slots_.find(key); it != slots_.end()) {
        slot = it->second;
    }
    if (slot < kept_.size()) {
        const Kept& kept = kept_[slot];
        if (kept.zone == zone && kept.json.sameAs(map)) {
            next_ = slot + 1;
            return ReadResult<MenuItem>::success(kept.item);
        }
    }
    auto read = MenuItem::fromJson(map);
    // A refused map changes neither the kept record nor next_.
    if (!read.ok())
        return read;
    if (slot == kept_.size()) {
        if (kept_.size() >= kMostDishes) {
            // Both go together, since slots_ holds indexes into kept_; the new dish then takes
            // place 0.
            kept_.clear();
            slots_.clear();
        }
        slot = kept_.size();
        slots_.emplace(key, slot);
        kept_.push_back(Kept{key, {}, {}, 0});
    }
    Kept& kept = kept_[slot];
    // A map too deep to be held leaves nothing that could match it later.
    if (kept.json.take(map)) {
        kept.item = read.value();
        kept.zone = zone;
    } else {
        // Drops the old record, which no longer belongs to the snapshot.
        kept.item = MenuItem();
    }
    next_ = slot + 1;
    return read;
}

} // namespace talvorin
