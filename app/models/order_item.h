#pragma once

#include "models/menu_item.h"
#include "models/order_status.h"
#include "models/read_result.h"
#include "models/text_map.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// One portion on an order. Times are device-local.
///
/// Reading is lenient (truth values accept true, 1, "true", "1"; unreadable
/// dates are absent; unknown statuses are pending), except for the line's
/// menu item, which is read strictly: fromJson fails, as a failed ReadResult,
/// when "menuItem" is missing, not a map, or refused by MenuItem::fromJson.
struct OrderItem {
    QString id;
    MenuItem menuItem;                      // the menu entry as it stood when the line was ordered
    std::optional<TextMap> selectedOptions; // option id to choice id
    OrderStatus status = OrderStatus::pending;
    std::optional<DateTime> finishedAt; // when the line became ready
    /// JSON key "operator": the staff member who last changed the status.
    std::optional<QString> operatorName;
    bool isTakeaway = false;
    /// Carried for the server; the terminal never reads it and sets it false
    /// on the lines it builds itself.
    bool isDeducted = false;
    /// When the line was ordered: "createdAt", else the millisecond stamp at
    /// the end of the id (read by lineOrderedAt, models/line_time.h).
    std::optional<DateTime> createdAt;

    /// Lenient reading. "isTakeaway" missing or null falls back
    /// to "isTakeaway" inside the "menuItem" map; "selectedOptions" given as
    /// a map gives the text forms of its values (null values left out).
    static ReadResult<OrderItem> fromJson(const nlohmann::ordered_json& json);
    /// "id", "menuItem", "selectedOptions", "status", "finishedAt",
    /// "operator", "isTakeaway", "isDeducted", "createdAt", in this order;
    /// absent values as null.
    nlohmann::ordered_json toJson() const;

    /// The chosen options, or an empty map when there are none.
    const TextMap& options() const;

    /// The line's role, from its menu item.
    LineRole role() const { return menuItem.role(); }
    bool isAdjustmentItem() const { return menuItem.isAdjustmentItem(); }
    bool isBarItem() const { return menuItem.isBarItem(); }
    bool isKitchenItem() const { return menuItem.isKitchenItem(); }

    bool operator==(const OrderItem&) const = default;
};

} // namespace talvorin
