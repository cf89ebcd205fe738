// Item status updates: the optimistic change, the three ways a call
// completes (acknowledgement, a status broadcast that shows the target, the
// time-out) and taking a change back.
#include "services/socket_service.h"

#include "models/order_merge.h"
#include "platform/clock.h"
#include "services/socket_service_pending.h"

#include <QTimer>

#include <algorithm>

namespace talvorin {

// Carries out item status changes so that the screen shows them at once and the store confirms
// them later. Each update writes the new status into the held order, records the lines before and
// after in a shared call object, registers it as pending, starts a timer and emits the event. The
// call then ends by the acknowledgement, by an order version that shows the target, or by the
// timer, and whichever comes first decides the answer. A refusal, or a time-out without a
// connection, hands the recorded lines to the rollback. Pending entries and timers belong to the
// service and are dropped together.
struct SocketService::ItemStatusCall {
    ItemStatusCall(QObject* context, StatusCallback done)
        : result(context, std::move(done)) {}

    PendingResult<bool> result;
    QTimer* timer = nullptr;
    QString orderId;
    QStringList itemIds; // one id for a single-line update
    OrderStatus target = OrderStatus::pending;
    bool batch = false;
    // Finds the call's entry in pendingBatchUpdates_. Single-line calls leave it at 0 and are
    // found by order and line id instead.
    quint64 batchKey = 0;
    // What taking the change back needs.
    QList<ordermerge::LineChange> changes;
    // The order's own status on either side of the change. The rollback gets both along with the
    // lines, because changing a line can change the status of the whole order.
    OrderStatus statusBefore = OrderStatus::pending;
    OrderStatus statusAfter = OrderStatus::pending;
};

namespace {

const char* const kNotConnectedSingle = "updateItemStatus failed: Socket not connected";
const char* const kNotConnectedBatch = "batchUpdateItemsStatus failed: Socket not connected";

SocketService::Json idList(const QStringList& ids) {
    SocketService::Json list = SocketService::Json::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    return list;
}

// The line as a status change leaves it: everything else, its creation time
// and deduction flag included, stays.
OrderItem withStatus(const OrderItem& line, OrderStatus status, const DateTime& now,
                     const std::optional<QString>& operatorName) {
    OrderItem changed = line;
    changed.status = status;
    // Only a change to ready stamps the finish time. Any other status keeps the time the line
    // already had.
    if (status == OrderStatus::ready)
        changed.finishedAt = now;
    // Assigned even when empty, so a change made with no operator known clears the name left by an
    // earlier one.
    changed.operatorName = operatorName;
    return changed;
}

// Stops a call's timer; its lambda holds a reference to the call, so it goes
// too.
void stopTimer(QTimer*& slot) {
    // The slot is emptied first, so a second stop does nothing. The timer is deleted later rather
    // than here because this can run inside that timer's own timeout handler.
    if (QTimer* timer = std::exchange(slot, nullptr)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace

SocketService::ItemStatusCallPtr
SocketService::newItemStatusCall(const QString& orderId, QStringList itemIds, OrderStatus target,
                                 bool batch, QObject* context, StatusCallback done) {
    auto call = std::make_shared<ItemStatusCall>(context, std::move(done));
    call->orderId = orderId;
    call->itemIds = std::move(itemIds);
    call->target = target;
    call->batch = batch;
    return call;
}

// Answers false without touching the order when the order or line is unknown or the socket is
// down. Otherwise the line changes before anything is sent.
void SocketService::updateItemStatus(const QString& orderId, const QString& itemId,
                                     OrderStatus status, QObject* context, StatusCallback done) {
    const ItemStatusCallPtr call =
        newItemStatusCall(orderId, {itemId}, status, false, context, std::move(done));
    const qsizetype at = ordermerge::indexOfOrder(orders_, orderId);
    const qsizetype lineAt = at < 0 ? -1 : ordermerge::indexOfLine(orders_[at], itemId);
    if (lineAt < 0)
        return finishItemStatusCall(call, false);
    if (!isConnected()) {
        debugLine(QString::fromLatin1(kNotConnectedSingle));
        notifyListeners();
        return finishItemStatusCall(call, false);
    }

    Order& order = orders_[at];
    // A copy, not a reference: the next lines overwrite the line in place, and the rollback needs
    // its old content.
    const OrderItem before = order.items[lineAt];
    OrderItem after = withStatus(before, status, Clock::now(), operatorName_);
    order.items[lineAt] = after;
    call->changes.append({before, std::move(after)});
    // Must be read before applyLineChangeStatus, which may change it.
    call->statusBefore = order.status;
    ordermerge::applyLineChangeStatus(order, false);
    call->statusAfter = order.status;
    notifyListeners();

    // Creates the entry or joins the one already there. Two quick changes of the same line share
    // an entry, and the later target replaces the earlier one, so a broadcast must reach the
    // newest target before it settles either call.
    PendingItemUpdate& pending = pendingItemUpdates_[{orderId, itemId}];
    pending.calls.append(call);
    pending.target = status;
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["itemId"] = itemId.toStdString();
    payload["status"] = orderStatusName(status).toStdString();
    payload["operator"] = operatorName_ ? Json(operatorName_->toStdString()) : Json();
    startItemStatusCall(call, "update_item_status", payload);
}

// Changes all the listed lines in one pass and sends one event, so the listeners are notified once
// rather than per line.
void SocketService::batchUpdateItemsStatus(const QString& orderId, const QStringList& itemIds,
                                           OrderStatus status, QObject* context,
                                           StatusCallback done) {
    const ItemStatusCallPtr call =
        newItemStatusCall(orderId, itemIds, status, true, context, std::move(done));
    // Nothing to change counts as success, even for an unknown order or without a connection, so
    // this test comes before the others.
    if (itemIds.isEmpty())
        return finishItemStatusCall(call, true);
    const qsizetype at = ordermerge::indexOfOrder(orders_, orderId);
    if (at < 0)
        return finishItemStatusCall(call, false);
    if (!isConnected()) {
        debugLine(QString::fromLatin1(kNotConnectedBatch));
        notifyListeners();
        return finishItemStatusCall(call, false);
    }

    Order& order = orders_[at];
    // Read once, so that all lines of the batch that become ready carry the same finish time.
    const DateTime now = Clock::now();
    for (OrderItem& line : order.items) {
        // The loop runs over the order's lines, so an id listed twice changes its line once and an
        // id the order lacks is passed over here. It still goes out in the payload.
        if (!itemIds.contains(line.id))
            continue;
        OrderItem after = withStatus(line, status, now, operatorName_);
        call->changes.append({line, after});
        line = std::move(after);
    }
    call->statusBefore = order.status;
    ordermerge::applyLineChangeStatus(order, true);
    call->statusAfter = order.status;
    notifyListeners();

    // Each batch gets its own key and entry. Two batches for the same lines therefore stay apart,
    // unlike single updates, which share an entry per line.
    call->batchKey = nextBatchKey_++;
    pendingBatchUpdates_.push_back({call->batchKey, orderId, {call}, itemIds, status});
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["itemIds"] = idList(itemIds);
    payload["status"] = orderStatusName(status).toStdString();
    payload["operator"] = operatorName_ ? Json(operatorName_->toStdString()) : Json();
    startItemStatusCall(call, "batch_update_items_status", payload);
}

void SocketService::startItemStatusCall(const ItemStatusCallPtr& call, const char* event,
                                        const Json& payload) {
    // The timer is set up before the event goes out, so there is already something to stop
    // whenever the answer comes.
    call->timer = new QTimer(this);
    call->timer->setSingleShot(true);
    // The lambda keeps the call alive while the call points back at the timer. stopTimer ends that
    // circle, so each way of finishing has to pass through it.
    QObject::connect(call->timer, &QTimer::timeout, this,
                     [this, call] { onItemStatusTimeout(call); });
    call->timer->start(itemStatusTimeout_);
    emitWhileConnected(event, payload,
                       [this, call](const Json& args) { onItemStatusAck(call, args); });
}

// The common end of a call. Once the service is disposed the timer is still stopped, but no answer
// is given.
void SocketService::finishItemStatusCall(const ItemStatusCallPtr& call, bool holds) {
    stopTimer(call->timer);
    if (!disposed_)
        call->result.complete(this, holds);
}

void SocketService::onItemStatusAck(const ItemStatusCallPtr& call, const Json& args) {
    // Timer and pending entry go first, whatever the answer says, so that neither can settle the
    // call again.
    stopTimer(call->timer);
    forgetItemStatusCall(call);
    // Settled by a status broadcast or the timer already: a late refusal
    // changes nothing.
    if (call->result.isCompleted())
        return;
    // Only a boolean true under "success" in the first argument counts. [{"success": true}] is
    // accepted, while [], [{}] and [{"success": "true"}] are taken as refusals and rolled back.
    const Json* answer = args.is_array() && !args.empty() ? &args[0] : nullptr;
    const bool accepted = answer && answer->is_object() && answer->contains("success") &&
                          (*answer)["success"].is_boolean() && (*answer)["success"].get<bool>();
    if (!accepted)
        rollbackItemStatus(*call);
    finishItemStatusCall(call, accepted);
}

// With no acknowledgement in time, the held order decides first and the connection second. A
// target already shown by the store gives true, a lost connection takes the change back and gives
// false, and a live connection keeps the change and gives true.
void SocketService::onItemStatusTimeout(const ItemStatusCallPtr& call) {
    if (call->result.isCompleted())
        return;
    forgetItemStatusCall(call);
    if (itemStatusTargetReached(*call))
        return finishItemStatusCall(call, true);
    if (!isConnected()) {
        rollbackItemStatus(*call);
        return finishItemStatusCall(call, false);
    }
    debugLine(
        call->batch
            ? QStringLiteral("batchUpdateItemsStatus: ACK timed out, but socket is connected. "
                             "Maintaining state.")
            : QStringLiteral(
                  "updateItemStatus: ACK timed out, but socket is connected. Maintaining "
                  "state."));
    finishItemStatusCall(call, true);
}

// Takes one call out of its pending entry and removes the entry when no call is left. Other calls
// on the same line go on waiting. An entry already gone is normal, since a broadcast may have
// removed it.
void SocketService::forgetItemStatusCall(const ItemStatusCallPtr& call) {
    if (call->batch) {
        const auto it =
            std::find_if(pendingBatchUpdates_.begin(), pendingBatchUpdates_.end(),
                         [&](const PendingBatchUpdate& b) { return b.key == call->batchKey; });
        if (it == pendingBatchUpdates_.end())
            return;
        it->calls.removeAll(call);
        if (it->calls.isEmpty())
            pendingBatchUpdates_.erase(it);
        return;
    }
    const auto it = pendingItemUpdates_.find({call->orderId, call->itemIds.value(0)});
    if (it == pendingItemUpdates_.end())
        return;
    it->second.calls.removeAll(call);
    if (it->second.calls.isEmpty())
        pendingItemUpdates_.erase(it);
}

bool SocketService::itemStatusTargetReached(const ItemStatusCall& call) const {
    // Only a version from the store counts: the line as this call left it
    // shows the target too, but says nothing about whether the store took it.
    const qsizetype at = ordermerge::indexOfOrder(orders_, call.orderId);
    if (at < 0)
        return false;
    const Order& order = orders_[at];
    return std::all_of(call.itemIds.cbegin(), call.itemIds.cend(), [&](const QString& id) {
        const qsizetype lineAt = ordermerge::indexOfLine(order, id);
        if (lineAt < 0)
            return false;
        const OrderItem& line = order.items[lineAt];
        // A line equal to what this call wrote is its own echo. If the call set a line to ready
        // and the held line is still exactly that copy, it does not count; a version differing in
        // some compared field does.
        const bool ownChange =
            std::any_of(call.changes.cbegin(), call.changes.cend(),
                        [&](const ordermerge::LineChange& c) { return c.after == line; });
        return !ownChange && ordermerge::hasReachedTarget(line.status, call.target);
    });
}

void SocketService::rollbackItemStatus(const ItemStatusCall& call) {
    const qsizetype at = ordermerge::indexOfOrder(orders_, call.orderId);
    if (at < 0)
        return;
    // Listeners are told only when rollBack reports that it changed the order.
    if (ordermerge::rollBack(orders_[at], call.changes, call.statusBefore, call.statusAfter,
                             call.batch))
        notifyListeners();
}

// Settles the waiting calls that the given order version proves done: first the single updates,
// line by line, then the batches, which need every one of their lines at the target.
void SocketService::resolvePendingStatusUpdates(const Order& order) {
    for (const OrderItem& line : order.items) {
        const auto it = pendingItemUpdates_.find({order.id, line.id});
        if (it == pendingItemUpdates_.end() || it->second.calls.isEmpty() ||
            !ordermerge::hasReachedTarget(line.status, it->second.target))
            continue;
        // The calls are moved out and the entry erased before any of them is finished, so the loop
        // does not lean on a map entry while completions run.
        const QList<ItemStatusCallPtr> calls = std::move(it->second.calls);
        pendingItemUpdates_.erase(it);
        for (const ItemStatusCallPtr& call : calls)
            if (!call->result.isCompleted())
                finishItemStatusCall(call, true);
    }

    // Reached batches are collected here and finished after erase_if returns, because completing a
    // call from inside the predicate could touch the vector being rearranged.
    std::vector<ItemStatusCallPtr> settled;
    std::erase_if(pendingBatchUpdates_, [&](PendingBatchUpdate& batch) {
        if (batch.orderId != order.id)
            return false;
        const bool reached =
            std::all_of(batch.itemIds.cbegin(), batch.itemIds.cend(), [&](const QString& id) {
                const qsizetype lineAt = ordermerge::indexOfLine(order, id);
                // A line missing from the order counts as not reached, so a batch naming an
                // unknown id is left to its acknowledgement or timer.
                return lineAt >= 0 &&
                       ordermerge::hasReachedTarget(order.items[lineAt].status, batch.target);
            });
        if (reached)
            settled.insert(settled.end(), batch.calls.cbegin(), batch.calls.cend());
        return reached;
    });
    for (const ItemStatusCallPtr& call : settled)
        if (!call->result.isCompleted())
            finishItemStatusCall(call, true);
}

// Timers are stopped before the entries are cleared. Clearing alone would not end the calls, since
// each timer's lambda still holds its own and would fire later.
void SocketService::dropPendingItemStatusCalls() {
    // The callers are going away with the service: no answers.
    const auto stop = [](const ItemStatusCallPtr& call) { stopTimer(call->timer); };
    for (auto& [key, pending] : pendingItemUpdates_)
        std::for_each(pending.calls.cbegin(), pending.calls.cend(), stop);
    for (PendingBatchUpdate& batch : pendingBatchUpdates_)
        std::for_each(batch.calls.cbegin(), batch.calls.cend(), stop);
    pendingItemUpdates_.clear();
    pendingBatchUpdates_.clear();
}

} // namespace talvorin
