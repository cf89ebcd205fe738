#pragma once

// Dishes, lines and orders for the kitchen display's tests, all at fixed
// times around kT0.

#include "models/menu_item.h"
#include "models/order.h"
#include "platform/date_time.h"

#include <QString>

#include <optional>

namespace talvorin::test {

/// 18:00 local on a fixed day: "now" of most cases.
inline DateTime kT0() {
    return DateTime::local(2026, 3, 1, 18, 0);
}

inline DateTime minutesBefore(int minutes) {
    return kT0().subtract(Duration::minutes(minutes));
}

inline MenuItem kitchenDish(const QString& id, const QString& category = "Dishes") {
    MenuItem m;
    m.id = id;
    m.price = 800;
    m.category = category;
    m.names = LanguageMap{{"en", "Dish " + id}, {"zh", "菜" + id}, {"ja", "料理" + id}};
    return m;
}

/// A line ordered `minutesAgo` before kT0.
inline OrderItem kline(const QString& id, const MenuItem& item,
                       OrderStatus status = OrderStatus::pending, int minutesAgo = 5) {
    OrderItem l;
    l.id = id;
    l.menuItem = item;
    l.status = status;
    l.createdAt = minutesBefore(minutesAgo);
    return l;
}

inline Order korder(const QString& id, const QString& table, QList<OrderItem> lines,
                    std::optional<QString> customer = std::nullopt) {
    Order o;
    o.id = id;
    o.tableId = table;
    o.items = std::move(lines);
    o.customerName = std::move(customer);
    o.createdAt = minutesBefore(30);
    return o;
}

} // namespace talvorin::test
