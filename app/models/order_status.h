#pragma once

#include <QString>

#include <array>
#include <optional>

namespace talvorin {

/// The state of an order and of each of its lines. The order of
/// the members is fixed: screens that map statuses by position rely on it.
/// On the wire a status is its member name ("pending", ...).
enum class OrderStatus { pending, preparing, ready, completed, expired, cancelled };

/// Every status, in declared order (positions 0 to 5).
inline constexpr std::array<OrderStatus, 6> kAllOrderStatuses = {
    OrderStatus::pending,   OrderStatus::preparing, OrderStatus::ready,
    OrderStatus::completed, OrderStatus::expired,   OrderStatus::cancelled};

/// The wire name: "pending", "preparing", "ready", "completed", "expired", "cancelled".
QString orderStatusName(OrderStatus status);

/// The member whose name equals the text exactly (case-sensitive); pending
/// for anything else.
OrderStatus orderStatusFromName(const QString& name);

/// Like orderStatusFromName, but nothing when the text names no status (the
/// partial order update keeps the stored status then).
std::optional<OrderStatus> orderStatusByExactName(const QString& name);

/// The text of a status in log lines: "OrderStatus." + name.
QString orderStatusLogText(OrderStatus status);

/// Cancelled or expired: nobody makes it and nobody pays for it.
inline bool isCancelledOrExpired(OrderStatus s) {
    return s == OrderStatus::cancelled || s == OrderStatus::expired;
}

/// Ready or completed: a line that the kitchen has finished.
inline bool isReadyOrCompleted(OrderStatus s) {
    return s == OrderStatus::ready || s == OrderStatus::completed;
}

} // namespace talvorin
