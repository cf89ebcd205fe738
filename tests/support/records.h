/*
 * Builds test records with just the fields the helpers name; the others keep their model's
 * defaults. The helpers nest: choices go into options, options into a dish, dishes into cart
 * entries or order lines, and lines into an order.
 */
#pragma once

// Dishes, options, cart entries and orders that the tests of the ordering
// stations build their cases from.

#include "models/cart_item.h"
#include "models/menu_item.h"
#include "models/order.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace talvorin::test {

using Json = nlohmann::ordered_json;

// Each name ends in the id, so dish("12", 900) is "Dish 12" in English, and a text on screen tells
// both the dish and the language.
inline MenuItem dish(const QString& id, double price, const QString& category = "Dishes") {
    MenuItem m;
    m.id = id;
    m.price = price;
    m.category = category;
    m.names = LanguageMap{{"en", "Dish " + id},
                          {"ja", "料理" + id},
                          {"zh", "菜" + id},
                          {"zh-Hant", "餐" + id},
                          {"ko", "요리" + id}};
    return m;
}

// Without an adjustment the field stays unset, which is not the same value as an adjustment of 0.
inline OptionChoice choice(const QString& id, std::optional<double> adjustment = std::nullopt) {
    OptionChoice c;
    c.id = id;
    c.names = LanguageMap{{"en", id}};
    c.priceAdjustment = adjustment;
    return c;
}

inline MenuOption option(const QString& id, QList<OptionChoice> choices) {
    MenuOption o;
    o.id = id;
    o.names = LanguageMap{{"en", id}};
    o.choices = std::move(choices);
    return o;
}

/// A dish with spice (mild, hot +50) and size (S, L +100).
inline MenuItem dishWithOptions(const QString& id = "12", double price = 900) {
    MenuItem m = dish(id, price);
    m.options = QList<MenuOption>{option("spice", {choice("mild"), choice("hot", 50)}),
                                  option("size", {choice("S"), choice("L", 100)})};
    return m;
}

inline CartItem entry(const MenuItem& item, TextMap options = {}, bool takeaway = false) {
    return CartItem{item, std::move(options), takeaway};
}

// The id comes from the dish: "12" gives "line-12". Two lines of one dish therefore share an id,
// and a test that must tell them apart has to change one.
inline OrderItem orderLine(const MenuItem& item) {
    OrderItem l;
    l.id = QStringLiteral("line-") + item.id;
    l.menuItem = item;
    return l;
}

inline Order order(const QString& id, const QString& table, QList<OrderItem> lines = {}) {
    Order o;
    o.id = id;
    o.tableId = table;
    o.items = std::move(lines);
    return o;
}

} // namespace talvorin::test
