// The live order list and its incoming events.
#include "services/socket_service.h"

#include "models/json_read.h"
#include "models/order_merge.h"
#include "platform/clock.h"

namespace talvorin {

namespace {

// Checks the shape first, so that a list or plain text is reported by the kind of value found
// rather than as an order with bad fields.
ReadResult<Order> readOrder(const SocketService::Json& payload) {
    if (!payload.is_object())
        return ReadResult<Order>::failure(QStringLiteral("the payload must be an object (found ") +
                                          jsonread::kindOf(payload) + QStringLiteral(")"));
    return Order::fromJson(payload);
}

} // namespace

void SocketService::updateDishTimesFromOrder(const Order& order) {
    ordermerge::recordDishTimes(dishLatestOrderTimes_, order, Clock::now());
}

// No value means that no order taken in so far has recorded a time for this dish.
std::optional<DateTime> SocketService::getDishLatestOrderTime(const QString& menuItemId) const {
    const auto it = dishLatestOrderTimes_.constFind(menuItemId);
    if (it == dishLatestOrderTimes_.cend())
        return std::nullopt;
    return *it;
}

// Replaces the whole list, so local orders absent from the payload disappear. A payload that is
// not a list fails before anything is changed.
SocketService::EventResult SocketService::onInitialOrders(const Json& payload) {
    if (!payload.is_array())
        return EventResult::failure(QStringLiteral("the payload must be a list (found ") +
                                    jsonread::kindOf(payload) + QStringLiteral(")"));
    QList<Order> orders;
    orders.reserve(static_cast<qsizetype>(payload.size()));
    // Counts each element, skipped ones included, so the logged number is the zero-based position
    // in the payload. If the second of three is unreadable, the log says order 1 and two orders
    // are kept.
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
    // The new list is built aside and swapped in at once, so orders_ is never seen half filled.
    orders_ = std::move(orders);
    for (const Order& order : std::as_const(orders_))
        updateDishTimesFromOrder(order);
    notifyListeners();
    // Has to follow the assignment, since it compares the outbox with orders_. If settling was
    // waiting for this list, this also moves it on to the recent orders.
    settleFromOrderList();
    return EventResult::success();
}

// Shared by the received and confirmed events. The index in the outcome points into orders_ and
// holds only until that list changes.
ReadResult<ordermerge::MergeOutcome> SocketService::mergeIncomingOrder(const Json& payload) {
    auto read = readOrder(payload);
    if (!read.ok())
        return ReadResult<ordermerge::MergeOutcome>::failure(read.error());
    Order incoming = std::move(read).value();
    // Must come before the merge, which moves the order away.
    updateDishTimesFromOrder(incoming);
    return ReadResult<ordermerge::MergeOutcome>::success(
        ordermerge::mergeReceived(orders_, std::move(incoming)));
}

SocketService::EventResult SocketService::onOrderReceived(const Json& payload) {
    const auto merged = mergeIncomingOrder(payload);
    if (!merged.ok())
        return EventResult::failureOf(merged);
    const Order& order = orders_[merged->index];
    announceReceivedOrder(order, merged->isNew);
    addToStream(&SocketService::orderReceivedStream, order);
    // An order that shows a waiting outbox entry settles it: the entry leaves the outbox and its
    // ticket is reported as confirmed.
    settleHeldBy(order);
    notifyListeners();
    return EventResult::success();
}

// Unlike onOrderReceived(), this makes no announcement, and it puts the order on both streams, the
// confirmed one first.
SocketService::EventResult SocketService::onOrderConfirmed(const Json& payload) {
    const auto merged = mergeIncomingOrder(payload);
    if (!merged.ok())
        return EventResult::failureOf(merged);
    const Order& order = orders_[merged->index];
    addToStream(&SocketService::orderConfirmedStream, order);
    addToStream(&SocketService::orderReceivedStream, order);
    settleHeldBy(order);
    notifyListeners();
    return EventResult::success();
}

// A missing message falls back to a general text. One that is present but not text fails the
// event, and then no pending order is refused.
SocketService::EventResult SocketService::onOrderError(const Json& payload) {
    const Json* message = jsonread::member(payload, "message");
    QString text = QStringLiteral("An error occurred while placing your order.");
    if (jsonread::hasValue(message)) {
        if (!message->is_string())
            return EventResult::failure(QStringLiteral("\"message\" must be text (found ") +
                                        jsonread::kindOf(*message) + QStringLiteral(")"));
        text = QString::fromStdString(message->get<std::string>());
    }
    addToStream(&SocketService::orderErrorStream, text);
    // The event carries no order id, so the refusal goes to the oldest outbox entry sent on the
    // present connection, if there is one.
    refuseOldestInFlight(text);
    return EventResult::success();
}

// A full update replaces the order or adds an unknown one, while a partial one needs a stored
// order to build on and is otherwise ignored. Updates without an id are ignored too; neither case
// counts as a failure.
SocketService::EventResult SocketService::onOrderStatusUpdated(const Json& payload) {
    const Json& object = ordermerge::updatedOrderObject(payload);
    const QString id = ordermerge::updatedOrderId(object);
    if (id.isEmpty())
        return EventResult::success();
    const qsizetype at = ordermerge::indexOfOrder(orders_, id);
    if (ordermerge::isFullUpdate(object))
        return onFullStatusUpdate(object, id, at);
    if (at >= 0)
        return onPartialStatusUpdate(object, at);
    return EventResult::success();
}

SocketService::EventResult SocketService::onFullStatusUpdate(const Json& object, const QString& id,
                                                             qsizetype at) {
    // Parsed completely before the list is touched, so an unreadable update leaves the stored
    // order as it was.
    auto read = Order::fromJson(object);
    if (!read.ok())
        return EventResult::failureOf(read);
    Order order = std::move(read).value();
    // An update that names its order only as "orderId" still belongs to it.
    if (order.id.isEmpty())
        order.id = id;
    ordermerge::applyFinishedLinesRule(order);
    if (at < 0) {
        // An order not known yet goes to the front, and the index is set to 0 so that the steps
        // below work on it.
        orders_.prepend(std::move(order));
        at = 0;
    } else {
        orders_[at] = std::move(order);
    }
    const Order& stored = orders_[at];
    updateDishTimesFromOrder(stored);
    resolvePendingStatusUpdates(stored);
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onPartialStatusUpdate(const Json& object, qsizetype at) {
    // The merged order is stored only once it is known to be readable; a failure returns with the
    // list entry not reassigned.
    auto merged = ordermerge::applyPartialUpdate(orders_[at], object);
    if (!merged.ok())
        return EventResult::failureOf(merged);
    orders_[at] = std::move(merged).value();
    const Order& stored = orders_[at];
    updateDishTimesFromOrder(stored);
    resolvePendingStatusUpdates(stored);
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onOrderDeleted(const Json& payload) {
    const QString id = jsonread::textOf(jsonread::member(payload, "orderId")).value_or(QString());
    if (id.isEmpty())
        return EventResult::success();
    // An id that is not in the list removes nothing, which also covers an order this station has
    // already deleted itself.
    orders_.removeIf([&](const Order& order) { return order.id == id; });
    notifyListeners();
    return EventResult::success();
}

} // namespace talvorin
