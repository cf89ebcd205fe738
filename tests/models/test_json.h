#pragma once

// Small helpers shared by the model tests.

#include "models/menu_item.h"
#include "models/order.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace talvorin::test {

using Json = nlohmann::ordered_json;

inline Json parse(const std::string& text) {
    return Json::parse(text);
}

/// The smallest menu item the strict reader accepts, as JSON.
inline Json minimalMenuItemJson(const std::string& id = "101", double price = 680) {
    Json j = Json::object();
    j["id"] = id;
    j["price"] = price;
    return j;
}

inline MenuItem menuItem(const QString& id, double price, const QString& category = "Dishes") {
    MenuItem m;
    m.id = id;
    m.price = price;
    m.category = category;
    m.names = LanguageMap{{"en", "Dish " + id}};
    return m;
}

inline OrderItem line(const MenuItem& item, OrderStatus status = OrderStatus::pending) {
    OrderItem l;
    l.id = "line-" + item.id;
    l.menuItem = item;
    l.status = status;
    return l;
}

/// Reads an order that must be readable.
inline Order readOrder(const Json& j) {
    auto r = Order::fromJson(j);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.ok() ? std::move(r).value() : Order{};
}

inline MenuItem readMenuItem(const Json& j) {
    auto r = MenuItem::fromJson(j);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.ok() ? std::move(r).value() : MenuItem{};
}

} // namespace talvorin::test

// Readable output of QStrings in failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
