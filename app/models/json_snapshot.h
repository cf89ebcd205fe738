#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace talvorin {

/// A compact copy of a JSON value, kept to tell whether a later value is
/// exactly the same: the same kinds (1 and 1.0 differ, as the record
/// readers tell them apart), the same texts, numbers bit for bit (-0.0 is
/// not 0.0) and keys in the same order. The copy is one flat block instead
/// of a tree of nodes, so keeping it costs one allocation (none when a
/// snapshot is taken again into the room of the last one) and a comparison
/// reads it front to back.
class JsonSnapshot {
public:
    /// Holds value from now on. Values nested deeper than 16 levels, or
    /// holding binary data, are not held: take() gives false and the
    /// snapshot is then the same as nothing.
    bool take(const nlohmann::ordered_json& value);
    /// Exactly the value last taken.
    bool sameAs(const nlohmann::ordered_json& value) const;
    /// Nothing held.
    bool isEmpty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

} // namespace talvorin
