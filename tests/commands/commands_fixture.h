// Menu items and cart lines shared by the command tests.
#pragma once

#include "services/socket_service.h"

namespace talvorin::test {

inline MenuItem dish(const QString& id, double price, std::optional<double> discount = {}) {
    MenuItem item;
    item.id = id;
    item.names = LanguageMap{{QStringLiteral("en"), id}};
    item.price = price;
    item.discountPrice = discount;
    item.createdAt = DateTime::local(2020, 1, 1);
    return item;
}

/// A dish with one option "size" whose choice "L" adds `adjustment`.
inline MenuItem dishWithSize(const QString& id, double price, std::optional<double> discount,
                             double adjustment) {
    MenuItem item = dish(id, price, discount);
    OptionChoice large;
    large.id = QStringLiteral("L");
    large.priceAdjustment = adjustment;
    OptionChoice small;
    small.id = QStringLiteral("S");
    MenuOption size;
    size.id = QStringLiteral("size");
    size.choices = {large, small};
    item.options = QList<MenuOption>{size};
    return item;
}

inline CartLine line(const MenuItem& item, std::optional<TextMap> options = {}) {
    CartLine cart;
    cart.item = item;
    cart.selectedOptions = std::move(options);
    return cart;
}

} // namespace talvorin::test
