// Recent orders, order history and the latest order time per dish.
#include "services/socket_service.h"

#include "models/json_read.h"
#include "models/order_merge.h"
#include "services/socket_service_pending.h"

#include <QTimer>

namespace talvorin {

// Asks the store for recent orders and the order history, and keeps the latest order time per
// dish. Only fetchRecentOrders takes a callback: its time-out and its answer share one
// PendingRecentOrders, and finishRecentOrders is the common end of its paths. The dish times
// arrive through onDishLatestOrderTimes, which merges them into dishLatestOrderTimes_ and notifies
// the listeners.
struct SocketService::PendingRecentOrders {
    PendingRecentOrders(QObject* context, RecentOrdersCallback done)
        : result(context, std::move(done)) {}
    PendingResult<RecentOrders> result;
    // Null before the request is sent and again once it is finished.
    QTimer* timer = nullptr;
};

namespace {

SocketService::RecentOrders failed(QString why) {
    SocketService::RecentOrders result;
    result.failure = std::move(why);
    return result;
}

} // namespace

void SocketService::fetchRecentOrders(const QString& range, const std::optional<QString>& search,
                                      const QString& startDate,
                                      const std::optional<QString>& status, QObject* context,
                                      RecentOrdersCallback done) {
    auto pending = std::make_shared<PendingRecentOrders>(context, std::move(done));
    // The timer does not exist yet at this point, which finishRecentOrders allows for.
    if (!socket_)
        return finishRecentOrders(pending, failed(QStringLiteral("no connection to the store")));

    pending->timer = new QTimer(this);
    pending->timer->setSingleShot(true);
    QObject::connect(pending->timer, &QTimer::timeout, this, [this, pending] {
        finishRecentOrders(pending, failed(QStringLiteral("the store did not answer in time")));
    });
    pending->timer->start(recentOrdersTimeout_);

    Json payload = Json::object();
    // Empty filters are left out of the payload instead of being sent as empty texts.
    if (!range.isEmpty())
        payload["range"] = range.toStdString();
    if (!startDate.isEmpty())
        payload["startDate"] = startDate.toStdString();
    if (search && !search->isEmpty())
        payload["search"] = search->toStdString();
    if (status && !status->isEmpty())
        payload["status"] = status->toStdString();
    emitWhenSocketExists("fetch_recent_orders", payload,
                         [this, pending](const Json& args) { onRecentOrdersAck(pending, args); });
}

void SocketService::onRecentOrdersAck(const std::shared_ptr<PendingRecentOrders>& pending,
                                      const Json& args) {
    // An answer that comes after the time-out is dropped before any parsing.
    if (pending->result.isCompleted())
        return;
    const Json* answer = args.is_array() && !args.empty() ? &args[0] : nullptr;
    const Json* success = answer ? jsonread::member(*answer, "success") : nullptr;
    // Only the boolean true passes; a missing field, a text or an answer without arguments counts
    // as a refusal. Past this line answer is known not to be null.
    if (!success || !success->is_boolean() || !success->get<bool>())
        return finishRecentOrders(pending, failed(QStringLiteral("the store refused the request")));
    const Json* list = jsonread::member(*answer, "orders");
    // A list without a value is no failure and gives an empty result, while a value of another
    // kind fails the whole request.
    if (jsonread::hasValue(list) && !list->is_array())
        return finishRecentOrders(
            pending, failed(QStringLiteral("the answer's \"orders\" is not a list (found ") +
                            jsonread::kindOf(*list) + QStringLiteral(")")));
    RecentOrders result;
    if (jsonread::hasValue(list)) {
        std::size_t index = 0;
        // An unreadable entry costs only itself. If the second of three is bad, the first and
        // third are delivered and "order 1 skipped" is logged.
        for (const Json& element : *list) {
            auto order =
                element.is_object()
                    ? Order::fromJson(element)
                    : ReadResult<Order>::failure(QStringLiteral("not an object (found ") +
                                                 jsonread::kindOf(element) + QStringLiteral(")"));
            if (order.ok())
                result.orders.append(std::move(order).value());
            else
                debugLine(QStringLiteral("Error parsing fetch_recent_orders: order ") +
                          QString::number(index) + QStringLiteral(" skipped: ") + order.error());
            // Skipped entries count too, so the logged number is the position in the store's list.
            ++index;
        }
    }
    finishRecentOrders(pending, std::move(result));
}

void SocketService::finishRecentOrders(const std::shared_ptr<PendingRecentOrders>& pending,
                                       RecentOrders result) {
    // The pointer is cleared as it is taken, so a second call cannot touch a timer already due for
    // deletion.
    if (QTimer* timer = std::exchange(pending->timer, nullptr)) {
        timer->stop();
        timer->deleteLater(); // its lambda holds a reference to `pending`
    }
    // After disposal the timer is still released, but the result is no longer delivered.
    if (!disposed_)
        pending->result.complete(this, std::move(result));
}

void SocketService::fetchOrderHistory() {
    emitWhenSocketExists("fetch_order_history");
}

void SocketService::fetchDishLatestOrderTimes() {
    emitWhileConnected("fetch_dish_latest_order_times");
}

SocketService::EventResult SocketService::onDishLatestOrderTimes(const Json& payload) {
    // Anything but an object is ignored without an error, and the listeners hear nothing.
    if (!payload.is_object())
        return EventResult::success();
    // Entries without a readable date are skipped one by one and leave the times already held as
    // they are.
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        const std::optional<QString> text = jsonread::textOf(&it.value());
        if (!text)
            continue;
        const std::optional<DateTime> time = jsonread::parseDate(text->toStdString());
        if (!time)
            continue;
        ordermerge::recordDishTime(dishLatestOrderTimes_, QString::fromStdString(it.key()), *time);
    }
    // Sent once after the loop instead of per entry, even if every entry was skipped.
    notifyListeners();
    return EventResult::success();
}

} // namespace talvorin
