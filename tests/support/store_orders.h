#pragma once
// The store's side of placing and appending, for tests that answer the
// terminal themselves: the order JSON a store sends back for what a
// "place_order" or "append_to_order" payload carried (the lines keep the
// creation times the terminal wrote, as a store does).

#include <nlohmann/json.hpp>

#include <string>

namespace talvorin::test {

using Json = nlohmann::ordered_json;

/// The order a store makes of a "place_order" payload, under `orderId`.
Json storeOrderFor(const Json& placePayload, const std::string& orderId);
/// `order` with the lines of an "append_to_order" payload added.
Json storeOrderAppended(Json order, const Json& appendPayload);

} // namespace talvorin::test
