// The live order list and its incoming events.
#include "services/socket_service.h"

#include "models/json_read.h"
#include "models/order_merge.h"
#include "platform/clock.h"

#include <stdexcept>

namespace talvorin {

namespace {

Order readOrder(const SocketService::Json& payload) {
    if (!payload.is_object())
        throw std::runtime_error("the payload must be an object (found " +
                                 jsonread::kindOf(payload).toStdString() + ")");
    auto order = Order::fromJson(payload);
    if (!order.ok())
        throw std::runtime_error(order.error().toStdString());
    return std::move(order).value();
}

} // namespace

void SocketService::updateDishTimesFromOrder(const Order& order) {
    ordermerge::recordDishTimes(dishLatestOrderTimes_, order, Clock::now());
}

std::optional<DateTime> SocketService::getDishLatestOrderTime(const QString& menuItemId) const {
    const auto it = dishLatestOrderTimes_.constFind(menuItemId);
    if (it == dishLatestOrderTimes_.cend())
        return std::nullopt;
    return *it;
}

void SocketService::onInitialOrders(const Json& payload) {
    if (!payload.is_array())
        throw std::runtime_error("the payload must be a list (found " +
                                 jsonread::kindOf(payload).toStdString() + ")");
    QList<Order> orders;
    orders.reserve(static_cast<qsizetype>(payload.size()));
    std::size_t index = 0;
    for (const Json& element : payload) {
        // One unreadable order must not empty the kitchen board: it is left
        // out and the others come in.
        auto order =
            element.is_object()
                ? Order::fromJson(element)
                : ReadResult<Order>::failure(QStringLiteral("not an object (found ") +
                                             jsonread::kindOf(element) + QStringLiteral(")"));
        if (order.ok())
            orders.append(std::move(order).value());
        else
            debugLine(QStringLiteral("Error parsing initial_orders: order ") +
                      QString::number(index) + QStringLiteral(" skipped: ") + order.error());
        ++index;
    }
    orders_ = std::move(orders);
    for (const Order& order : std::as_const(orders_))
        updateDishTimesFromOrder(order);
    notifyListeners();
    settleFromOrderList();
}

void SocketService::onOrderReceived(const Json& payload) {
    Order incoming = readOrder(payload);
    updateDishTimesFromOrder(incoming);
    const ordermerge::MergeOutcome merged = ordermerge::mergeReceived(orders_, std::move(incoming));
    const Order& order = orders_[merged.index];
    announceReceivedOrder(order, merged.isNew);
    addToStream(&SocketService::orderReceivedStream, order);
    settleHeldBy(order);
    notifyListeners();
}

void SocketService::onOrderConfirmed(const Json& payload) {
    Order incoming = readOrder(payload);
    updateDishTimesFromOrder(incoming);
    const ordermerge::MergeOutcome merged = ordermerge::mergeReceived(orders_, std::move(incoming));
    const Order& order = orders_[merged.index];
    addToStream(&SocketService::orderConfirmedStream, order);
    addToStream(&SocketService::orderReceivedStream, order);
    settleHeldBy(order);
    notifyListeners();
}

void SocketService::onOrderError(const Json& payload) {
    const Json* message = jsonread::member(payload, "message");
    QString text = QStringLiteral("An error occurred while placing your order.");
    if (jsonread::hasValue(message)) {
        if (!message->is_string())
            throw std::runtime_error("\"message\" must be text (found " +
                                     jsonread::kindOf(*message).toStdString() + ")");
        text = QString::fromStdString(message->get<std::string>());
    }
    addToStream(&SocketService::orderErrorStream, text);
    refuseOldestInFlight(text);
}

void SocketService::onOrderStatusUpdated(const Json& payload) {
    const Json& object = ordermerge::updatedOrderObject(payload);
    const QString id = ordermerge::updatedOrderId(object);
    if (id.isEmpty())
        return;
    const qsizetype at = ordermerge::indexOfOrder(orders_, id);
    if (ordermerge::isFullUpdate(object))
        onFullStatusUpdate(object, id, at);
    else if (at >= 0)
        onPartialStatusUpdate(object, at);
}

void SocketService::onFullStatusUpdate(const Json& object, const QString& id, qsizetype at) {
    auto read = Order::fromJson(object);
    if (!read.ok())
        throw std::runtime_error(read.error().toStdString());
    Order order = std::move(read).value();
    // An update that names its order only as "orderId" still belongs to it.
    if (order.id.isEmpty())
        order.id = id;
    ordermerge::applyFinishedLinesRule(order);
    if (at < 0) {
        orders_.prepend(std::move(order));
        at = 0;
    } else {
        orders_[at] = std::move(order);
    }
    const Order& stored = orders_[at];
    updateDishTimesFromOrder(stored);
    resolvePendingStatusUpdates(stored);
    notifyListeners();
}

void SocketService::onPartialStatusUpdate(const Json& object, qsizetype at) {
    auto merged = ordermerge::applyPartialUpdate(orders_[at], object);
    if (!merged.ok())
        throw std::runtime_error(merged.error().toStdString());
    orders_[at] = std::move(merged).value();
    const Order& stored = orders_[at];
    updateDishTimesFromOrder(stored);
    resolvePendingStatusUpdates(stored);
    notifyListeners();
}

void SocketService::onOrderDeleted(const Json& payload) {
    const QString id = jsonread::textOf(jsonread::member(payload, "orderId")).value_or(QString());
    if (id.isEmpty())
        return;
    orders_.removeIf([&](const Order& order) { return order.id == id; });
    notifyListeners();
}

} // namespace talvorin
