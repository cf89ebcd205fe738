// Order: reading, writing and copying. The order rules are in
// order_rules.cpp.
#include "models/order.h"

#include "models/json_read.h"

namespace talvorin {

using namespace jsonread;

// The lines are read first because they are the one part that can fail; a bad value in any later
// field only leaves a default or an absent value.
ReadResult<Order> Order::fromJson(const Json& json) {
    // Static, so that the references bound to it stay valid without building an empty object on
    // each call.
    static const Json emptyMap = Json::object();
    const Json& o = json.is_object() ? json : emptyMap;

    Order order;
    if (const Json* items = member(o, "items"); items && items->is_array()) {
        order.items.reserve(static_cast<qsizetype>(items->size()));
        std::size_t index = 0;
        for (const Json& element : *items) {
            // A non-object element is not skipped: it becomes the empty map, which lacks
            // "menuItem" and is refused. A list whose second element is 5 therefore fails the
            // order with an error starting "items[1].menuItem.", the index counting from 0.
            auto line = OrderItem::fromJson(element.is_object() ? element : emptyMap);
            if (!line.ok())
                return ReadResult<Order>::failure(QStringLiteral("items[") +
                                                  QString::number(index) + QStringLiteral("].") +
                                                  line.error());
            order.items.append(std::move(line).value());
            ++index;
        }
    }

    const Json* total = member(o, "total");
    order.total = totalOf(total);
    order.id = textOf(member(o, "id")).value_or(QString());
    order.tableId = textOf(member(o, "tableId")).value_or(QStringLiteral("?"));
    order.customerName = textOf(member(o, "customerName"));
    order.phoneNumber = textOf(member(o, "phoneNumber"));
    order.message = textOf(member(o, "message"));
    order.metadata = textOf(member(o, "metadata"));
    order.languageCode = textOf(member(o, "languageCode"));
    order.scriptCode = textOf(member(o, "scriptCode"));
    order.operatorName = textOf(member(o, "operator"));
    order.customerId = textOf(member(o, "customerId"));

    const Json* seats = member(o, "needSeats");
    // The choice depends on presence, not on whether the number can be read: "needSeats" of "4.0"
    // beside "personCount" of 4 gives absent, since the first key has a value and the second is
    // then never looked at.
    order.needSeats =
        hasValue(seats) ? wholeNumberOf(seats) : wholeNumberOf(member(o, "personCount"));

    order.reservationTime = dateOf(member(o, "reservationTime"));
    order.createdAt = dateOf(member(o, "createdAt"));
    order.updatedAt = dateOf(member(o, "updatedAt"));
    order.status = statusOf(member(o, "status"));
    order.isPaid = truthOf(member(o, "isPaid"));
    return ReadResult<Order>::success(std::move(order));
}

Json Order::toJson() const {
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["tableId"] = toUtf8(tableId);
    j["customerName"] = writeText(customerName);
    j["phoneNumber"] = writeText(phoneNumber);
    j["needSeats"] = needSeats ? Json(*needSeats) : Json(nullptr);
    j["message"] = writeText(message);
    j["metadata"] = writeText(metadata);
    j["reservationTime"] = writeDate(reservationTime);
    Json lines = Json::array();
    for (const auto& line : items)
        lines.push_back(line.toJson());
    j["items"] = std::move(lines);
    j["status"] = toUtf8(orderStatusName(status));
    j["total"] = static_cast<double>(total);
    j["createdAt"] = writeDate(createdAt);
    j["updatedAt"] = writeDate(updatedAt);
    j["languageCode"] = writeText(languageCode);
    j["scriptCode"] = writeText(scriptCode);
    j["isPaid"] = isPaid;
    j["operator"] = writeText(operatorName);
    // Unlike the other optional fields, this one is left out when absent instead of written as
    // null, so the object has 17 keys without it and 18 with it.
    if (customerId)
        j["customerId"] = toUtf8(*customerId);
    return j;
}

Order Order::copyWith(QList<OrderItem> newLines, std::optional<OrderStatus> newStatus,
                      std::optional<double> newTotal) const {
    Order copy = *this;
    // Only the lines change here. The total is not worked out again from them, so a caller whose
    // new lines alter the price has to pass newTotal as well, for example from recalculateTotal.
    copy.items = std::move(newLines);
    if (newStatus)
        copy.status = *newStatus;
    if (newTotal)
        copy.total = *newTotal;
    return copy;
}

} // namespace talvorin
