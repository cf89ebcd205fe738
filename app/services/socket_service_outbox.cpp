// The order outbox: placed orders and appended lines are kept until the
// store shows them back, written only to an accepted connection, and settled
// against the store's orders after every reconnection before anything is
// sent again.
#include "services/socket_service.h"

#include "app_scope.h"
#include "platform/clock.h"
#include "platform/preference_store.h"

#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace talvorin {

namespace {

/// How far before the oldest pending order the recent orders reach: the
/// store's clock may differ from the terminal's.
constexpr Duration kClockSlack = Duration::minutes(10);
/// Appends to an order whose creation time is unknown reach back this far.
constexpr Duration kUnknownOrderAge = Duration::hours(24);
/// How long settling waits before it asks for the recent orders again when
/// neither they nor the order list came.
constexpr std::chrono::milliseconds kSettleRetry{5000};
/// How many refused entries stay known.
constexpr std::size_t kRememberedRefusals = 32;

/// What may have reached the store on an earlier connection (or in an
/// earlier run) without the store showing it back.
bool inDoubt(const OutboxEntry& entry, quint64 connection) {
    return entry.maybeSent && entry.sentOnConnection != connection;
}

} // namespace

// ---- handing over ------------------------------------------------------------------

void SocketService::loadOutbox() {
    outbox_ = OrderOutbox(OrderOutbox::filePathBeside(scope_.preferences().filePath()));
    if (const int n = outbox_.load(); n > 0)
        debugLine(QStringLiteral("[Socket] ") + QString::number(n) +
                  QStringLiteral(" order(s) from before the restart wait for the store"));
}

void SocketService::saveOutbox() {
    outbox_.save();
}

QString SocketService::enqueueOrder(const char* event, Json payload,
                                    const std::optional<DateTime>& targetCreatedAt) {
    OutboxEntry entry;
    entry.ticket = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.event = QString::fromLatin1(event);
    entry.payload = std::move(payload);
    entry.handedOverAt = Clock::now();
    entry.targetCreatedAt = targetCreatedAt;
    entry.confirmDeadline = QDeadlineTimer(orderConfirmTimeout_);
    entry.derive();
    const QString ticket = entry.ticket;
    outbox_.entries().push_back(std::move(entry));
    // On disk before it can reach the store.
    if (!flushOutbox())
        saveOutbox();
    armConfirmTimer();
    return ticket;
}

bool SocketService::flushOutbox() {
    if (!isConnected() || settling_)
        return false;
    std::vector<std::size_t> due;
    std::vector<OutboxEntry>& entries = outbox_.entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].sentOnConnection != connectionSerial_)
            due.push_back(i);
    if (due.empty())
        return false;
    // An entry that the file holds as never sent is marked there as
    // possibly at the store before a byte goes out (see
    // mustMarkBeforeSending()). Entries that the file does not hold yet
    // (just handed over) go out first and are written right after, in the
    // same turn, so the flush to the disk does not hold the order back: a
    // crash in between leaves nothing that could be sent twice, and
    // placeOrder() still returns only once they are on disk.
    const bool markFirst = outbox_.mustMarkBeforeSending(due);
    for (const std::size_t i : due) {
        entries[i].maybeSent = true;
        entries[i].sentOnConnection = connectionSerial_;
    }
    if (markFirst)
        saveOutbox();
    for (const std::size_t i : due)
        socket_->emitEvent(entries[i].event, Json::array({entries[i].payload}));
    if (!markFirst)
        saveOutbox();
    return true;
}

bool SocketService::isOrderPending(const QString& ticket) const {
    return std::any_of(outbox_.entries().cbegin(), outbox_.entries().cend(),
                       [&](const OutboxEntry& e) { return e.ticket == ticket; });
}

bool SocketService::isOutboxSettled() const {
    return isConnected() && !settling_ &&
           std::all_of(
               outbox_.entries().cbegin(), outbox_.entries().cend(),
               [&](const OutboxEntry& e) { return e.sentOnConnection == connectionSerial_; });
}

// ---- settling after a connection ------------------------------------------------------

void SocketService::outboxConnected() {
    ++connectionSerial_;
    const quint64 attempt = ++settleAttempt_;
    // Nothing is written before settling has decided; it starts on the next
    // turn, after the client has sent what it queued during the outage, so
    // the store gets the terminal's commands in the order they were given.
    settling_ = true;
    awaitingOrderList_ = false;
    QTimer::singleShot(0, this, [this, attempt] { startSettling(attempt); });
}

void SocketService::startSettling(quint64 attempt) {
    if (attempt != settleAttempt_ || !isConnected())
        return;
    const bool anyInDoubt =
        std::any_of(outbox_.entries().cbegin(), outbox_.entries().cend(),
                    [&](const OutboxEntry& e) { return inDoubt(e, connectionSerial_); });
    if (!anyInDoubt) {
        finishSettling();
        return;
    }
    if (!role_) {
        // No role handshake, so no order list comes by itself.
        settleAgainstRecentOrders(attempt, false);
        return;
    }
    awaitingOrderList_ = true;
    QTimer::singleShot(settleListWait_, this, [this, attempt] {
        if (attempt != settleAttempt_ || !awaitingOrderList_)
            return;
        awaitingOrderList_ = false;
        settleAgainstRecentOrders(attempt, false);
    });
}

void SocketService::settleFromOrderList() {
    settleHeld(orders_);
    if (!settling_ || !awaitingOrderList_)
        return;
    awaitingOrderList_ = false;
    // The list holds only the open orders; one that the store has closed
    // meanwhile is looked for among its recent orders before it is sent
    // again.
    settleAgainstRecentOrders(settleAttempt_, true);
}

void SocketService::settleAgainstRecentOrders(quint64 attempt, bool haveList) {
    if (attempt != settleAttempt_ || !isConnected())
        return;
    std::optional<DateTime> from;
    for (const OutboxEntry& entry : outbox_.entries()) {
        if (!inDoubt(entry, connectionSerial_))
            continue;
        DateTime start = entry.handedOverAt;
        if (entry.isAppend())
            start = entry.targetCreatedAt.value_or(entry.handedOverAt.subtract(kUnknownOrderAge));
        if (!from || start.isBefore(*from))
            from = start;
    }
    if (!from) {
        finishSettling();
        return;
    }
    const QString startDate =
        QString::fromStdString(from->subtract(kClockSlack).toUtc().toIso8601String());
    fetchRecentOrders(QString(), std::nullopt, startDate, std::nullopt, this,
                      [this, attempt, haveList](const RecentOrders& recent) {
                          if (attempt != settleAttempt_ || !settling_)
                              return;
                          if (recent.ok()) {
                              settleHeld(recent.orders);
                              finishSettling();
                              return;
                          }
                          if (haveList) {
                              // The open orders are evidence enough.
                              finishSettling();
                              return;
                          }
                          // Without any word of what the store has, nothing
                          // is sent blind: ask again in a while.
                          debugLine(QStringLiteral("[Socket] Settling pending orders: ") +
                                    recent.failure.value_or(QString()) +
                                    QStringLiteral("; asking again"));
                          QTimer::singleShot(kSettleRetry, this, [this, attempt] {
                              settleAgainstRecentOrders(attempt, false);
                          });
                      });
}

void SocketService::finishSettling() {
    settling_ = false;
    awaitingOrderList_ = false;
    ++settleAttempt_;
    flushOutbox();
}

void SocketService::outboxConnectionLost() {
    settling_ = false;
    awaitingOrderList_ = false;
    ++settleAttempt_;
}

// ---- the store's answers -------------------------------------------------------------

void SocketService::settleHeld(const QList<Order>& orders) {
    for (const Order& order : orders)
        settleHeldBy(order);
}

void SocketService::settleHeldBy(const Order& order) {
    QStringList held;
    for (const OutboxEntry& entry : outbox_.entries())
        if (orderHoldsEntry(order, entry))
            held.append(entry.ticket);
    for (const QString& ticket : std::as_const(held)) {
        OrderDeliveryReport report;
        report.ticket = ticket;
        report.delivery = OrderDelivery::confirmed;
        report.order = order;
        settleEntry(std::move(report));
    }
    // The store shows one that an error seemed to refuse: it has it after all.
    for (auto it = recentlyRefused_.begin(); it != recentlyRefused_.end();) {
        if (!orderHoldsEntry(order, *it)) {
            ++it;
            continue;
        }
        OrderDeliveryReport report;
        report.ticket = it->ticket;
        report.delivery = OrderDelivery::confirmed;
        report.order = order;
        addToStream(&SocketService::orderDeliveryStream, report);
        it = recentlyRefused_.erase(it);
    }
}

void SocketService::settleEntry(OrderDeliveryReport report) {
    std::vector<OutboxEntry>& entries = outbox_.entries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const OutboxEntry& e) { return e.ticket == report.ticket; });
    if (it == entries.end())
        return;
    if (report.delivery == OrderDelivery::refused) {
        recentlyRefused_.push_back(*it);
        if (recentlyRefused_.size() > kRememberedRefusals)
            recentlyRefused_.pop_front();
    }
    entries.erase(it);
    saveOutbox();
    addToStream(&SocketService::orderDeliveryStream, report);
    armConfirmTimer();
}

void SocketService::refuseOldestInFlight(const QString& message) {
    // The store answers on one connection in the order it was asked, and
    // its error names no order: it is the oldest one still waiting there.
    if (!isConnected())
        return;
    const auto it =
        std::find_if(outbox_.entries().cbegin(), outbox_.entries().cend(),
                     [&](const OutboxEntry& e) { return e.sentOnConnection == connectionSerial_; });
    if (it == outbox_.entries().cend())
        return;
    OrderDeliveryReport report;
    report.ticket = it->ticket;
    report.delivery = OrderDelivery::refused;
    report.message = message;
    settleEntry(std::move(report));
}

// ---- the confirmation time-out ------------------------------------------------------------

void SocketService::armConfirmTimer() {
    if (!confirmTimer_) {
        confirmTimer_ = new QTimer(this);
        confirmTimer_->setSingleShot(true);
        QObject::connect(confirmTimer_, &QTimer::timeout, this, [this] { reportUnconfirmed(); });
    }
    std::optional<qint64> soonest;
    for (const OutboxEntry& entry : outbox_.entries()) {
        if (entry.reportedUnconfirmed)
            continue;
        const qint64 left = std::max<qint64>(0, entry.confirmDeadline.remainingTime());
        if (!soonest || left < *soonest)
            soonest = left;
    }
    if (!soonest) {
        confirmTimer_->stop();
        return;
    }
    confirmTimer_->start(static_cast<int>(std::min<qint64>(*soonest, 24LL * 3600 * 1000)));
}

void SocketService::reportUnconfirmed() {
    for (OutboxEntry& entry : outbox_.entries()) {
        if (entry.reportedUnconfirmed || !entry.confirmDeadline.hasExpired())
            continue;
        entry.reportedUnconfirmed = true;
        OrderDeliveryReport report;
        report.ticket = entry.ticket;
        report.delivery = OrderDelivery::unconfirmed;
        addToStream(&SocketService::orderDeliveryStream, report);
    }
    armConfirmTimer();
}

} // namespace talvorin
