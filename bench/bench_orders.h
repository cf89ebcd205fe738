#pragma once

// Generated store orders for the station benchmarks: numbered orders of
// numbered lines, all on 1 March 2026, in the store's JSON form.
#include <nlohmann/json.hpp>

#include <string>

namespace talvorin::bench {

using OrderJson = nlohmann::ordered_json;

/// Line `line` of order `order`: id "l<order>_<line>", the dish "Dish <dish>"
/// of 880 yen in `category`, created at 17:<10 + order % 45>.
inline OrderJson benchLineJson(int order, int line, const std::string& dish,
                               const std::string& category, const std::string& status,
                               OrderJson selectedOptions = nullptr) {
    return OrderJson{{"id", "l" + std::to_string(order) + "_" + std::to_string(line)},
                     {"menuItem",
                      {{"id", dish},
                       {"names", {{"en", "Dish " + dish}, {"zh", "菜品 " + dish}}},
                       {"category", category},
                       {"price", 880.0}}},
                     {"selectedOptions", std::move(selectedOptions)},
                     {"status", status},
                     {"finishedAt", nullptr},
                     {"operator", nullptr},
                     {"isTakeaway", false},
                     {"isDeducted", false},
                     {"createdAt",
                      "2026-03-01T17:" + std::to_string(10 + order % 45) + ":00.000"}};
}

/// Order `order` holding `items`: id 5000 + order, at table 1 + order % 30,
/// pending and unpaid, 4,400 yen, created at 17:00.
inline OrderJson benchOrderJson(int order, OrderJson items, OrderJson message = nullptr) {
    return OrderJson{{"id", std::to_string(5000 + order)},
                     {"tableId", std::to_string(1 + order % 30)},
                     {"customerName", nullptr},
                     {"message", std::move(message)},
                     {"items", std::move(items)},
                     {"status", "pending"},
                     {"total", 4400.0},
                     {"createdAt", "2026-03-01T17:00:00.000"},
                     {"isPaid", false}};
}

} // namespace talvorin::bench
