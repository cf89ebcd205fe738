#pragma once

// Wire JSON of orders and menu items for the live-state tests, built small:
// only the keys a case is about.

#include "models/order.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

// Failure messages show texts as text rather than as UTF-16 code units.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace talvorin {

// Failure messages show records as their wire JSON.
inline void PrintTo(const Order& o, std::ostream* os) {
    *os << o.toJson().dump();
}
inline void PrintTo(const OrderItem& l, std::ostream* os) {
    *os << l.toJson().dump();
}

} // namespace talvorin

namespace talvorin::live {

using Json = nlohmann::ordered_json;

/// A menu item that the strict reader accepts.
inline Json dish(const std::string& id, double price = 500) {
    return Json{{"id", id}, {"price", price}};
}

/// An order line of dish `dishId`.
inline Json line(const std::string& id, const std::string& dishId,
                 const std::string& status = "pending") {
    return Json{{"id", id}, {"menuItem", dish(dishId)}, {"status", status}};
}

/// An order with the given lines.
inline Json order(const std::string& id, std::initializer_list<Json> lines,
                  const std::string& status = "pending", const std::string& table = "3") {
    Json items = Json::array();
    for (const Json& l : lines)
        items.push_back(l);
    return Json{{"id", id}, {"tableId", table}, {"items", items}, {"status", status}};
}

/// A line whose menu item the strict reader refuses (price as text).
inline Json unreadableLine(const std::string& id) {
    return Json{{"id", id}, {"menuItem", Json{{"id", "9"}, {"price", "free"}}}};
}

inline Order read(const Json& j) {
    auto r = Order::fromJson(j);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.ok() ? std::move(r).value() : Order{};
}

inline QStringList lineIds(const QList<OrderItem>& lines) {
    QStringList ids;
    for (const OrderItem& l : lines)
        ids.append(l.id);
    return ids;
}

inline QStringList orderIds(const QList<Order>& orders) {
    QStringList ids;
    for (const Order& o : orders)
        ids.append(o.id);
    return ids;
}

} // namespace talvorin::live
