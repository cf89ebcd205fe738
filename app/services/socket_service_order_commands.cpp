// The staff stations' order commands: optimistic local changes, then one
// event each; only line deletion waits for an answer.
#include "models/adjustment_rules.h"
#include "models/order_merge.h"
#include "platform/clock.h"
#include "services/socket_service.h"
#include "services/socket_service_pending.h"

#include <QTimer>

namespace talvorin {

namespace {

using Json = SocketService::Json;

// An absent text becomes an explicit JSON null, so the "operator" key is present in each payload
// built with this helper even when no operator is set.
Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

/// The stored order with the id, or null.
Order* findOrder(QList<Order>& orders, const QString& orderId) {
    // The returned pointer refers into the list itself, which is how callers change the stored
    // order in place. It must not be kept once the list grows, shrinks or is replaced.
    for (Order& order : orders)
        if (order.id == orderId)
            return &order;
    return nullptr;
}

} // namespace

// Takes the lines off the local order first, then asks the store and reports a single outcome
// through done. An order that is not in the local list still has its event sent; there is then
// simply nothing to put back.
void SocketService::deleteItems(const QString& orderId, const QStringList& itemIds,
                                QObject* context, DeletionCallback done) {
    auto result = std::make_shared<PendingResult<DeletionOutcome>>(context, std::move(done));
    // With nothing to delete, the call counts as accepted at once: no event goes out and the order
    // is not touched.
    if (itemIds.isEmpty()) {
        result->complete(this, DeletionOutcome::accepted);
        return;
    }
    // What the deletion took away, to put back when the store refuses it.
    auto removed = std::make_shared<RemovedLines>();
    if (Order* order = findOrder(orders_, orderId)) {
        QList<OrderItem> remaining;
        // Each line is recorded with its index in the original list, in ascending order. Deleting
        // B and D from A, B, C, D records {1, B} and {3, D}, which restoreRemovedLines() relies on
        // to rebuild the order of lines.
        for (qsizetype i = 0; i < order->items.size(); ++i) {
            const OrderItem& item = order->items[i];
            if (itemIds.contains(item.id))
                removed->lines.push_back({i, item});
            else
                remaining.append(item);
        }
        // Must be read before the updated order is written back below, since the deletion may turn
        // the status into cancelled.
        removed->statusBefore = order->status;
        removed->cancelled = remaining.isEmpty();
        // An order that loses its last line becomes cancelled; otherwise no new status is handed
        // to copyWith().
        const std::optional<OrderStatus> status =
            remaining.isEmpty() ? std::optional(OrderStatus::cancelled) : std::nullopt;
        Order updated = order->copyWith(remaining, status);
        updated.total = updated.recalculateTotal(buffetItemIds());
        *order = updated;
        notifyListeners();
    }
    // Only a missing socket ends the deletion here. One that exists but is not connected goes on
    // to the timer and the event.
    if (!socket_) {
        // Nothing reaches the store: the lines stay on the order.
        restoreRemovedLines(orderId, *removed);
        result->complete(this, DeletionOutcome::notSent);
        return;
    }
    // The timer belongs to the service, so it cannot outlive it; after a
    // time-out the outcome is unknown, and an answer after it changes nothing.
    auto settled = std::make_shared<bool>(false);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, this, [this, result, timer, settled] {
        timer->deleteLater();
        *settled = true;
        // The lines stay off the order here, because the store may well have deleted them; only a
        // refusal or a missing socket puts them back.
        result->complete(this, DeletionOutcome::unanswered);
    });
    timer->start(deleteItemsTimeout_);

    Json ids = Json::array();
    for (const QString& id : itemIds)
        ids.push_back(id.toStdString());
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["itemIds"] = std::move(ids);
    payload["operator"] = textOrNull(operatorName_);
    emitWhenSocketExists("delete_item", payload,
                         [this, result, orderId, removed, settled,
                          timer = QPointer<QTimer>(timer)](const Json& args) {
                             if (*settled)
                                 return;
                             *settled = true;
                             if (timer) {
                                 timer->stop();
                                 timer->deleteLater();
                             }
                             // Only a first argument that is an object with the boolean true under
                             // "success" counts as acceptance. An empty answer, a bare value or
                             // the text "true" is a refusal and brings the lines back.
                             const Json* answer =
                                 args.is_array() && !args.empty() ? &args[0] : nullptr;
                             const bool accepted = answer && answer->is_object() &&
                                                   answer->contains("success") &&
                                                   (*answer)["success"] == Json(true);
                             if (!accepted)
                                 restoreRemovedLines(orderId, *removed);
                             result->complete(this, accepted ? DeletionOutcome::accepted
                                                             : DeletionOutcome::refused);
                         });
}

// Undoes the local part of deleteItems(). The order may have changed or gone since then, so it is
// looked up again and merged with, not overwritten by, the state from before the deletion.
void SocketService::restoreRemovedLines(const QString& orderId, const RemovedLines& removed) {
    Order* order = findOrder(orders_, orderId);
    if (!order || removed.lines.empty())
        return;
    // Each line goes back where it stood, unless the order holds it again
    // (a store update that came in meanwhile).
    QList<OrderItem> items = order->items;
    bool changed = false;
    for (const auto& [index, line] : removed.lines) {
        const bool present = std::any_of(items.cbegin(), items.cend(),
                                         [&](const OrderItem& item) { return item.id == line.id; });
        if (present)
            continue;
        // Going through the lines in ascending index makes each position right again: A, C takes B
        // at 1, then D at 3, giving A, B, C, D. The clamp covers an order that has become shorter
        // meanwhile: index 3 in a list of one line inserts at 1, the end.
        items.insert(std::min(index, items.size()), line);
        changed = true;
    }
    // If the order already holds all the lines again, its status and total are left as they are
    // and listeners are not woken.
    if (!changed)
        return;
    // The old status returns only if this deletion cancelled the order and it is still cancelled.
    // A different status that arrived in between is kept.
    const bool undoCancel = removed.cancelled && order->status == OrderStatus::cancelled;
    Order restored =
        order->copyWith(items, undoCancel ? std::optional(removed.statusBefore) : std::nullopt);
    restored.total = restored.recalculateTotal(buffetItemIds());
    *order = restored;
    notifyListeners();
}

void SocketService::markAsPaid(const QString& orderId) {
    if (Order* order = findOrder(orders_, orderId)) {
        bool allReady = true; // an order without lines counts as all ready
        // A single line in any status other than ready leaves the order's own status as it was;
        // the order is still marked as paid.
        for (const OrderItem& item : order->items)
            allReady = allReady && item.status == OrderStatus::ready;
        order->isPaid = true;
        order->updatedAt = Clock::now();
        order->operatorName = operatorName_;
        // A paid takeaway order whose dishes are done waits for pickup:
        // only completing it makes it completed.
        if (allReady)
            order->status = ordermerge::finishedStatus(*order);
        order->newItems.reset();
        notifyListeners();
    }
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["operator"] = textOrNull(operatorName_);
    emitWhenSocketExists("mark_as_paid", payload);
}

// Listeners are notified and the event is sent even when no local order has this id.
void SocketService::deleteOrder(const QString& orderId) {
    orders_.removeIf([&](const Order& order) { return order.id == orderId; });
    notifyListeners();
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["operator"] = textOrNull(operatorName_);
    emitWhenSocketExists("delete_order", payload);
}

// Despite the general name, this sets one status only: completed, both locally and in the payload.
void SocketService::updateOrderStatus(const QString& orderId) {
    if (Order* order = findOrder(orders_, orderId)) {
        order->status = OrderStatus::completed;
        notifyListeners();
    }
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["status"] = "completed";
    payload["operator"] = textOrNull(operatorName_);
    emitWhenSocketExists("update_order_status", payload);
}

// An absent name or phone number means "unchanged": its key is left out of the payload and the
// local value stays. The seat count is written every time, so callers must pass the current one if
// it is not to change.
void SocketService::updateOrderInfo(const QString& orderId, int needSeats, const OrderInfo& info) {
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    if (info.customerName)
        payload["customerName"] = info.customerName->toStdString();
    if (info.phoneNumber)
        payload["phoneNumber"] = info.phoneNumber->toStdString();
    payload["needSeats"] = needSeats;
    // Clearing wins over a given time and sends an explicit null, whereas no change sends no key
    // at all. A time goes out in UTC, so 18:00 in a UTC+9 zone is sent as 09:00; the local order
    // below keeps it in local time.
    if (info.clearReservationTime)
        payload["reservationTime"] = nullptr;
    else if (info.reservationTime)
        payload["reservationTime"] = info.reservationTime->toUtc().toIso8601String();

    if (Order* order = findOrder(orders_, orderId)) {
        if (info.customerName)
            order->customerName = info.customerName;
        if (info.phoneNumber)
            order->phoneNumber = info.phoneNumber;
        order->needSeats = needSeats;
        if (info.clearReservationTime)
            order->reservationTime.reset();
        else if (info.reservationTime)
            order->reservationTime = info.reservationTime->toLocal();
        order->updatedAt = Clock::now();
        notifyListeners();
    }
    emitWhenSocketExists("update_order_info", payload);
}

void SocketService::transferOrderTable(const QString& orderId, const QString& newTableId,
                                       int needSeats) {
    // Without a socket the move is dropped entirely, so the station does not show an order at a
    // table the store was never told about.
    if (!socket_)
        return;
    if (Order* order = findOrder(orders_, orderId)) {
        order->tableId = newTableId;
        order->needSeats = needSeats;
        order->updatedAt = Clock::now();
        order->newItems.reset();
        notifyListeners();
    }
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["newTableId"] = newTableId.toStdString();
    payload["needSeats"] = needSeats;
    emitWhenSocketExists("transfer_order_table", payload);
}

// Makes no local change: the new line appears only when an incoming event brings the order with
// it. Without a socket the request is dropped and the caller gets no sign of it.
void SocketService::addItem(const QString& orderId, const MenuItem& item, bool isTakeaway,
                            const std::optional<TextMap>& selectedOptions) {
    if (!socket_)
        return;
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["menuItem"] = item.toJson();
    payload["selectedOptions"] = selectedOptions ? selectedOptions->toJson() : Json();
    payload["isTakeaway"] = isTakeaway;
    payload["operator"] = textOrNull(operatorName_);
    payload["createdAt"] = Clock::now().toLocal().toIso8601String();
    emitWhenSocketExists("add_item", payload);
}

void SocketService::addCustomAdjustment(const QString& name, const QString& tableId, double amount,
                                        QObject* context, AdjustmentCallback done) {
    // Leaving the order id empty makes the overload below look for the table's bill itself.
    addCustomAdjustment(CustomAdjustment{name, tableId, amount, std::nullopt}, context,
                        std::move(done));
}

void SocketService::addCustomAdjustment(const CustomAdjustment& adjustment, QObject* context,
                                        AdjustmentCallback done) {
    // Can live on the stack, unlike the shared one in deleteItems(), because each path completes
    // it before returning. All refusals come before anything is appended or placed.
    PendingResult<std::optional<AdjustmentRefusal>> result(context, std::move(done));
    const auto refuse = [&](AdjustmentRefusal why) { result.complete(this, why); };
    const QString name = adjustment.name.trimmed();
    if (name.isEmpty())
        return refuse(AdjustmentRefusal::emptyName);
    if (!adjustment::isAcceptedAmount(adjustment.amount))
        return refuse(AdjustmentRefusal::invalidAmount);

    const DateTime now = Clock::now();
    const QString& tableId = adjustment.tableId;
    const QString master = getMasterTableId(tableId);
    const Order* bill = nullptr;
    if (adjustment.orderId) {
        // A chosen order that is missing or no longer takes adjustments is refused; the search
        // does not fall back to another bill of the table.
        bill = findOrder(orders_, *adjustment.orderId);
        if (!bill || !adjustment::acceptsChosenAdjustment(*bill))
            return refuse(AdjustmentRefusal::orderClosed);
    } else {
        bill = adjustment::tableBill(orders_, tableId, master, now);
        // A deduction needs a bill to be taken from. With no bill, -5 is refused, while +5 goes on
        // to open a new order below.
        if (!bill && adjustment.amount < 0)
            return refuse(AdjustmentRefusal::noBill);
    }

    MenuItem item;
    item.id = QStringLiteral("adj_") + QString::number(now.millisecondsSinceEpoch());
    // The operator types one name, so it is stored under each of these languages to show whichever
    // is displayed.
    for (const char* language : {"zh", "zh-Hant", "ja", "ko", "en"})
        item.names.insert(QString::fromLatin1(language), name);
    item.category = QStringLiteral("Adjustment");
    item.price = adjustment.amount;

    CartLine line;
    line.item = item;
    line.isTakeaway = isTakeawayTable(tableId);
    // An adjustment is nothing to cook, so it starts out finished. It therefore does not hold back
    // the all-ready check in markAsPaid().
    line.status = OrderStatus::ready;
    line.finishedAt = now;

    if (bill) {
        appendToOrder(bill->id, {line});
    } else {
        const bool takeaway = isTakeawayTable(tableId);
        placeOrder({line}, master,
                   takeaway ? QStringLiteral("外卖/自取") : QStringLiteral("堂食顾客"),
                   takeaway ? 0 : 2);
    }
    // An empty optional means no refusal. It tells that the line was handed over, not that the
    // store has confirmed it.
    result.complete(this, std::nullopt);
}

} // namespace talvorin
