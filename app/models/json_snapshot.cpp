/*
 * Flattens a JSON value into one byte string and later checks another value against it without
 * rebuilding a tree. take() runs putValue, which appends the values depth first; sameAs() runs
 * sameValue, which walks the new value in the same order and moves one shared read position
 * through the bytes, stopping at the first difference. The two walks must agree on the layout of
 * every kind, so a change to one needs the same change in the other.
 */
#include "models/json_snapshot.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

// Layout: one kind byte per value, then for truth values one byte, for
// numbers their eight bytes, for texts their length (four bytes) and bytes,
// for lists and maps their count (four bytes) and their elements, a map's
// each as its key (length and bytes) and value.
constexpr int kDeepest = 16;

// The bytes keep the machine's own order and next() reads them back with the same type, so a width
// changed here must change there.
template <typename T> void put(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

template <typename T> bool next(const char*& p, const char* end, T& value) {
    // Compares the room left instead of computing p + sizeof(T), which could point beyond the
    // buffer.
    if (std::size_t(end - p) < sizeof(T))
        return false;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return true;
}

bool putText(std::string& out, const std::string& text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    return true;
}

bool sameText(const char*& p, const char* end, const std::string& text) {
    std::uint32_t size = 0;
    if (!next(p, end, size) || size != text.size() || std::size_t(end - p) < size)
        return false;
    if (size && std::memcmp(p, text.data(), size) != 0)
        return false;
    p += size;
    return true;
}

bool putValue(std::string& out, const Json& v, int depth) {
    // The kind comes first, so 1 held as a signed integer differs from 1 held as an unsigned one,
    // though both take eight bytes.
    out.push_back(static_cast<char>(v.type()));
    switch (v.type()) {
    case Json::value_t::null:
        return true;
    case Json::value_t::boolean:
        out.push_back(v.get<bool>() ? 1 : 0);
        return true;
    case Json::value_t::number_integer:
        put(out, *v.get_ptr<const Json::number_integer_t*>());
        return true;
    case Json::value_t::number_unsigned:
        put(out, *v.get_ptr<const Json::number_unsigned_t*>());
        return true;
    case Json::value_t::number_float:
        put(out, std::bit_cast<std::uint64_t>(*v.get_ptr<const Json::number_float_t*>()));
        return true;
    case Json::value_t::string:
        return putText(out, v.get_ref<const std::string&>());
    case Json::value_t::array: {
        const auto& list = v.get_ref<const Json::array_t&>();
        // The outermost value has depth 0, so a list on the sixteenth level has depth 15 and
        // passes; one on the seventeenth has 16 and fails, even when empty.
        if (depth >= kDeepest || list.size() > std::numeric_limits<std::uint32_t>::max())
            return false;
        put(out, static_cast<std::uint32_t>(list.size()));
        for (const Json& element : list) {
            if (!putValue(out, element, depth + 1))
                return false;
        }
        return true;
    }
    case Json::value_t::object: {
        const auto& map = v.get_ref<const Json::object_t&>();
        if (depth >= kDeepest || map.size() > std::numeric_limits<std::uint32_t>::max())
            return false;
        // {"a":1} takes 19 bytes: kind 1, count 4, key length 4, key 1, then kind 1 and number 8.
        put(out, static_cast<std::uint32_t>(map.size()));
        for (const auto& [key, value] : map) {
            if (!putText(out, key) || !putValue(out, value, depth + 1))
                return false;
        }
        return true;
    }
    default: // binary data, or a value discarded by a parser callback
        return false;
    }
}

// Needs no depth limit of its own: it goes deeper only while kinds and counts match the bytes
// putValue wrote, which hold at most 16 levels.
bool sameValue(const char*& p, const char* end, const Json& v) {
    if (p == end || static_cast<unsigned char>(*p) != static_cast<unsigned char>(v.type()))
        return false;
    ++p;
    switch (v.type()) {
    case Json::value_t::null:
        return true;
    case Json::value_t::boolean:
        if (p == end || *p != (v.get<bool>() ? 1 : 0))
            return false;
        ++p;
        return true;
    case Json::value_t::number_integer: {
        Json::number_integer_t n = 0;
        return next(p, end, n) && n == *v.get_ptr<const Json::number_integer_t*>();
    }
    case Json::value_t::number_unsigned: {
        Json::number_unsigned_t n = 0;
        return next(p, end, n) && n == *v.get_ptr<const Json::number_unsigned_t*>();
    }
    case Json::value_t::number_float: {
        // Comparing bits lets a NaN equal the same NaN, which == on doubles would deny.
        std::uint64_t bits = 0;
        return next(p, end, bits) &&
               bits == std::bit_cast<std::uint64_t>(*v.get_ptr<const Json::number_float_t*>());
    }
    case Json::value_t::string:
        return sameText(p, end, v.get_ref<const std::string&>());
    case Json::value_t::array: {
        const auto& list = v.get_ref<const Json::array_t&>();
        std::uint32_t count = 0;
        if (!next(p, end, count) || count != list.size())
            return false;
        for (const Json& element : list) {
            if (!sameValue(p, end, element))
                return false;
        }
        return true;
    }
    case Json::value_t::object: {
        const auto& map = v.get_ref<const Json::object_t&>();
        std::uint32_t count = 0;
        if (!next(p, end, count) || count != map.size())
            return false;
        for (const auto& [key, value] : map) {
            if (!sameText(p, end, key) || !sameValue(p, end, value))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool JsonSnapshot::take(const Json& value) {
    bytes_.clear();
    if (putValue(bytes_, value, 0))
        return true;
    // A failed putValue leaves behind what it wrote before the failure; dropping it keeps
    // isEmpty() true for a value that is not held.
    bytes_.clear();
    return false;
}

bool JsonSnapshot::sameAs(const Json& value) const {
    // Even null takes one byte, so empty bytes mean that nothing is held, and they match no value.
    if (bytes_.empty())
        return false;
    const char* p = bytes_.data();
    const char* const end = p + bytes_.size();
    return sameValue(p, end, value) && p == end;
}

} // namespace talvorin
