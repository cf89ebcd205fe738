/*
 * Turns statuses into their wire names and back. The lookup by name compares the text with the
 * name of each entry in kAllOrderStatuses, so a new status needs both a case in the switch and an
 * entry in that array; without the entry its name would read as pending.
 */
#include "models/order_status.h"

namespace talvorin {

QString orderStatusName(OrderStatus status) {
    switch (status) {
    case OrderStatus::pending:
        return QStringLiteral("pending");
    case OrderStatus::preparing:
        return QStringLiteral("preparing");
    case OrderStatus::ready:
        return QStringLiteral("ready");
    case OrderStatus::completed:
        return QStringLiteral("completed");
    case OrderStatus::expired:
        return QStringLiteral("expired");
    case OrderStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached only by a value outside the enum's members, such as one cast from a number.
    return QStringLiteral("pending");
}

std::optional<OrderStatus> orderStatusByExactName(const QString& name) {
    for (OrderStatus s : kAllOrderStatuses) {
        if (orderStatusName(s) == name)
            return s;
    }
    return std::nullopt;
}

OrderStatus orderStatusFromName(const QString& name) {
    return orderStatusByExactName(name).value_or(OrderStatus::pending);
}

QString orderStatusLogText(OrderStatus status) {
    return QStringLiteral("OrderStatus.") + orderStatusName(status);
}

} // namespace talvorin
