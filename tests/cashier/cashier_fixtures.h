/*
 * Builds small orders from the bottom up for the cashier tests: a dish or an adjustment goes into
 * a line, and lines go into an order. Times hang on one fixed noon, so expected texts and sort
 * orders do not depend on the real clock. The remaining helpers give the English texts, reduce
 * orders to their ids and make failed string comparisons readable.
 */
#pragma once

// Orders, lines and dishes for the cashier station's tests.

#include "generated/app_localizations.h"
#include "models/order.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace talvorin::test {

/// 8 March 2026, 12:00 device-local: "now" of the cashier tests.
inline DateTime cashierNow() {
    return DateTime::local(2026, 3, 8, 12, 0);
}

inline MenuItem dish(const QString& id, double price, const QString& category = "Dishes") {
    MenuItem m;
    m.id = id;
    m.price = price;
    m.category = category;
    m.names = LanguageMap{{"en", "Dish " + id}, {"ja", "料理" + id}, {"zh", "菜品" + id}};
    return m;
}

inline MenuItem adjustment(const QString& name, double amount) {
    MenuItem m;
    m.id = "adj_" + name;
    m.price = amount;
    m.category = "Adjustment";
    m.names = LanguageMap{{"en", name}};
    return m;
}

inline OrderItem lineOf(const QString& id, const MenuItem& item,
                        OrderStatus status = OrderStatus::pending,
                        std::optional<DateTime> finishedAt = std::nullopt) {
    OrderItem l;
    l.id = id;
    l.menuItem = item;
    l.status = status;
    l.finishedAt = finishedAt;
    return l;
}

inline Order orderOf(const QString& id, const QString& table, QList<OrderItem> items = {},
                     std::optional<DateTime> createdAt = cashierNow().subtract(Duration::minutes(30))) {
    Order o;
    o.id = id;
    o.tableId = table;
    o.items = std::move(items);
    o.createdAt = createdAt;
    double total = 0;
    // Takes the discount price where there is one, otherwise the price. Option surcharges and
    // buffet rules are left out, so a test that needs them sets the total itself.
    for (const OrderItem& l : o.items)
        total += l.menuItem.discountPrice.value_or(l.menuItem.price);
    o.total = total;
    return o;
}

inline QStringList idsOf(const QList<Order>& orders) {
    QStringList ids;
    for (const Order& o : orders)
        ids << o.id;
    return ids;
}

inline const AppLocalizations& english() {
    return AppLocalizations::of(AppLocale::en());
}

} // namespace talvorin::test

// GoogleTest finds PrintTo through the argument's namespace, so it must stand in the one QString
// is declared in, which these macros open when Qt is built with a namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
