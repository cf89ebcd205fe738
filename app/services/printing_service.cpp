/*
 * Sends bills and kitchen tickets to the local printer handler, either on direct calls or in
 * answer to two streams of a bound SocketService: received orders and relayed print requests. Both
 * streams pass a repeat check on tokens_ and tokenOrder_ before they reach printOrder or
 * printKitchenOrder, and a relayed job that fails gives its token back. Changes of the handler
 * return through handlerChanged, which updates the printer-node registration and then emits
 * changed(). The handler exists from construction on, while socket_ may be null before binding or
 * after the service is destroyed, so its uses are guarded.
 */
#include "services/printing_service.h"

#include "app_scope.h"
#include "models/order.h"
#include "models/remote_print_request.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace talvorin {
namespace {

void log(const QString& line) {
    qDebug().noquote() << line;
}

// The kitchen lines among `lines` of `order` that a cook still has to make:
// none of a cancelled or expired order, no cancelled or expired portion.
QList<OrderItem> kitchenLines(const Order& order, const QList<OrderItem>& lines) {
    QList<OrderItem> kept;
    if (isCancelledOrExpired(order.status))
        return kept;
    for (const OrderItem& line : lines) {
        if (line.isKitchenItem() && !isCancelledOrExpired(line.status))
            kept.append(line);
    }
    return kept;
}

} // namespace

const QString PrintingService::kAutoPrintKitchenKey = QStringLiteral("auto_print_kitchen");
const QString PrintingService::kAutoPrintKitchenScreenKey =
    QStringLiteral("auto_print_kitchen_screen");
const QString PrintingService::kPrinterName = QStringLiteral("热敏小票机");

PrintingService::PrintingService(AppScope& scope, QObject* parent)
    : PrintingService(scope, PrintingHandlerSettings::fromEnvironment(), parent) {}

// The factory may hold the scope by reference because it is called inside the constructor below
// and not stored.
PrintingService::PrintingService(AppScope& scope, PrintingHandlerSettings settings, QObject* parent)
    : PrintingService(
          scope,
          [&scope, settings](PrintingHandler::ChangeCallback onChanged) {
              return getPrintingHandler(std::move(onChanged), scope.preferences(), settings);
          },
          parent) {}

PrintingService::PrintingService(AppScope& scope, HandlerFactory factory, QObject* parent)
    : QObject(parent)
    , scope_(scope) {
    // While the factory runs, handler_ is still null, which is why handlerChanged tests it.
    handler_ = factory([this] { handlerChanged(); });
    loadSettings();
    // Runs last because it may connect a printer and report changes, which needs handler_ in
    // place. No service is bound yet, so the registration for such a connection follows in
    // bindSocketService.
    handler_->init();
}

PrintingService::~PrintingService() {
    dispose();
}

void PrintingService::handlerChanged() {
    // The handler reports changes from inside its own construction and init.
    if (!handler_)
        return;
    // The registration is updated before the signal, so listeners react to a state that is already
    // passed on.
    syncPrinterRegistry();
    Q_EMIT changed();
}

// The newer key wins whenever it is stored: false there with true under the older key gives false.
// The older key counts only if the newer is missing, and with neither the switch is off.
void PrintingService::loadSettings() {
    const PreferenceStore& prefs = scope_.preferences();
    autoPrintKitchen_ = prefs.getBool(kAutoPrintKitchenKey)
                            .value_or(prefs.getBool(kAutoPrintKitchenScreenKey).value_or(false));
}

// Null is accepted and unbinds: the subscriptions end and registration calls stop.
void PrintingService::bindSocketService(SocketService* socket) {
    if (socket == socket_)
        return;
    socket_ = socket;
    // A printer may have been connected before the binding, so the new service is told at once
    // instead of at the next change.
    syncPrinterRegistry();
    // Without this, orders from the previously bound service would go on printing here.
    // Disconnecting an empty connection, as on the first binding, does nothing.
    QObject::disconnect(remotePrintSubscription_);
    QObject::disconnect(orderSubscription_);
    if (!socket)
        return;
    remotePrintSubscription_ = QObject::connect(
        socket, &SocketService::remotePrintRequestStream, this,
        [this](const RemotePrintRequest& request) { onRemotePrintRequest(request); });
    orderSubscription_ = QObject::connect(socket, &SocketService::orderReceivedStream, this,
                                          [this](const Order& order) { onOrderReceived(order); });
}

// May be called more than once. socket_ stays set, so local prints still find the buffet item ids
// and registration still follows the printer.
void PrintingService::dispose() {
    QObject::disconnect(remotePrintSubscription_);
    QObject::disconnect(orderSubscription_);
}

// Can run several times for one change, since both the handler's callback and connect or
// disconnect call it; registerPrinterNode may therefore be called again while already registered.
void PrintingService::syncPrinterRegistry() {
    if (!socket_)
        return;
    if (handler_->isConnected())
        socket_->registerPrinterNode();
    else
        socket_->unregisterPrinterNode();
}

// ---- the local printer ------------------------------------------------------

void PrintingService::getDevices() {
    handler_->getDevices();
}

const QStringList& PrintingService::devices() const {
    return handler_->devices();
}

std::optional<QString> PrintingService::connectedDevice() const {
    return handler_->connectedDevice();
}

bool PrintingService::isConnected() const {
    return handler_->isConnected();
}

// On success this emits changed() on top of the signal that the handler's callback caused. On
// failure the callback alone updates registration and listeners.
std::optional<QString> PrintingService::connect(const QString& device) {
    std::optional<QString> error = handler_->connect(device);
    if (!error) {
        syncPrinterRegistry();
        Q_EMIT changed();
    }
    return error;
}

void PrintingService::disconnect() {
    handler_->disconnect();
    syncPrinterRegistry();
    Q_EMIT changed();
}

// ---- automatic kitchen printing -----------------------------------------------

void PrintingService::setAutoPrintKitchen(bool enabled) {
    // Set before the signal, so listeners that read autoPrintKitchen() get the new value.
    autoPrintKitchen_ = enabled;
    Q_EMIT changed();
    PreferenceStore& prefs = scope_.preferences();
    prefs.setBool(kAutoPrintKitchenKey, enabled);
    prefs.setBool(kAutoPrintKitchenScreenKey, enabled);
}

// ---- prints -------------------------------------------------------------------

QStringList PrintingService::currentBuffetItemIds() const {
    return socket_ ? socket_->buffetItemIds() : QStringList();
}

// An empty list of buffet ids is used as given; only std::nullopt selects the current ones. The
// handler takes the ids as its second argument, so the order of arguments differs between the two
// calls.
void PrintingService::printOrder(const Order& order, const std::optional<QString>& operatorName,
                                 const std::optional<QString>& languageCode,
                                 const std::optional<QString>& scriptCode,
                                 const std::optional<QStringList>& buffetItemIds, PrintDone done) {
    handler_->printOrder(order, buffetItemIds.value_or(currentBuffetItemIds()), operatorName,
                         languageCode, scriptCode, std::move(done));
}

// Passes the order on unchanged: callers that want cancelled or non-kitchen lines left out, such
// as onOrderReceived, filter them first. The category filter changes position on the way to the
// handler.
void PrintingService::printKitchenOrder(const Order& order,
                                        const std::optional<QString>& operatorName,
                                        const std::optional<QString>& languageCode,
                                        const std::optional<QString>& scriptCode,
                                        const std::optional<QStringList>& categoriesFilter,
                                        PrintDone done) {
    handler_->printKitchenOrder(order, currentBuffetItemIds(), categoriesFilter, operatorName,
                                languageCode, scriptCode, std::move(done));
}

// The std::nullopt in sixth place is the category filter, so a kitchen preview is not narrowed by
// category.
QByteArray PrintingService::getReceiptImage(const Order& order, bool isKitchen,
                                            const std::optional<QString>& operatorName,
                                            const std::optional<QString>& languageCode,
                                            const std::optional<QString>& scriptCode,
                                            const std::optional<QStringList>& buffetItemIds) {
    return handler_->getReceiptImage({order, operatorName, isKitchen, languageCode, scriptCode,
                                      std::nullopt,
                                      buffetItemIds.value_or(currentBuffetItemIds())});
}

// ---- print tokens ---------------------------------------------------------------

QString PrintingService::autoPrintToken(const Order& order) {
    // The update time is preferred, so an edited order gets a new token even if its line count and
    // total stay the same.
    const std::optional<DateTime>& time = order.updatedAt ? order.updatedAt : order.createdAt;
    // Order 42 with 3 lines, a total of 25.5 and a time of 1700000000000000 microseconds gives
    // auto_42_3_25.5_1700000000000000. Seventeen digits keep totals apart that differ only
    // slightly.
    return QStringLiteral("auto_") + order.id + QLatin1Char('_') +
           QString::number(order.items.size()) + QLatin1Char('_') +
           QString::number(order.total, 'g', 17) + QLatin1Char('_') +
           (time ? QString::number(time->microsecondsSinceEpoch()) : QString());
}

QString PrintingService::remotePrintToken(const RemotePrintRequest& request) {
    // Floor division, so that times before 1970 stay in their own windows.
    const qint64 ms = request.timestamp.millisecondsSinceEpoch();
    // 7000 ms falls in window 1, -1 and -5000 in window -1, and -5001 in window -2. Plain division
    // would put -1 in window 0 together with 1. The windows have fixed borders: 4999 and 5000 lie
    // in different ones.
    const qint64 window =
        ms >= 0 ? ms / kRemoteRepeatWindowMs : -((-ms - 1) / kRemoteRepeatWindowMs) - 1;
    // Type, role and device are part of the token, so a bill and a kitchen ticket for one order do
    // not suppress each other.
    return QStringLiteral("remote_") + request.order.id + QLatin1Char('_') + request.printType +
           QLatin1Char('_') + request.targetRole + QLatin1Char('_') +
           request.targetDeviceId.value_or(QString()) + QLatin1Char('_') + QString::number(window);
}

// Both containers must lose the token. A leftover in tokenOrder_ would later reach the front and
// evict the same token from tokens_ although it had been added again since. A token already
// evicted needs no work.
void PrintingService::forgetToken(const QString& token) {
    if (!tokens_.remove(token))
        return;
    const auto it = std::find(tokenOrder_.begin(), tokenOrder_.end(), token);
    if (it != tokenOrder_.end())
        tokenOrder_.erase(it);
}

// Testing also records, so call it once per job: a second call with the same token answers true. A
// repeat does not renew a token's age.
bool PrintingService::isDuplicateToken(const QString& token) {
    if (tokens_.contains(token))
        return true;
    tokens_.insert(token);
    tokenOrder_.push_back(token);
    // The 201st token pushes out the oldest, and a job with that token would then count as new.
    while (tokenOrder_.size() > static_cast<std::size_t>(kMaxPrintTokens)) {
        tokens_.remove(tokenOrder_.front());
        tokenOrder_.pop_front();
    }
    return false;
}

// ---- automatic kitchen printing ---------------------------------------------------

void PrintingService::onOrderReceived(const Order& order) {
    // Tested before the token is recorded, so an order that arrives with the switch off or no
    // printer can still print if it is announced again later.
    if (!autoPrintKitchen_ || !handler_->isConnected())
        return;
    if (isDuplicateToken(autoPrintToken(order))) {
        log(QStringLiteral("Dropping duplicate auto-print for order #") + order.id);
        return;
    }
    // When the order names its new lines, only those are considered: with 5 lines of which 2 are
    // new, the ticket holds at most 2. Otherwise all lines count.
    const QList<OrderItem>& fresh =
        order.newItems && !order.newItems->isEmpty() ? *order.newItems : order.items;
    const QList<OrderItem> lines = kitchenLines(order, fresh);
    if (lines.isEmpty()) {
        log(QStringLiteral("🖨️ [PrintingService] Auto-print skipped: Order #") + order.id +
            QStringLiteral(" has no kitchen items (< 300)"));
        return;
    }
    log(QStringLiteral("🖨️ [PrintingService] Auto-printing kitchen ticket for order #") +
        order.id + QStringLiteral(" (") + QString::number(lines.size()) +
        QStringLiteral(" kitchen items)"));
    const std::optional<QString> operatorName =
        socket_ ? socket_->operatorName() : std::optional<QString>();
    // The ticket is printed from a copy holding the filtered lines. No callback is passed, so the
    // token stays recorded whatever the outcome.
    printKitchenOrder(order.copyWith(lines), operatorName, order.languageCode, order.scriptCode);
}

// ---- the printer-node role ------------------------------------------------------------

void PrintingService::onRemotePrintRequest(const RemotePrintRequest& request) {
    // Requests turned away by this test, by the target test or as repeats get no acknowledgement;
    // the first two leave no token either.
    if (!handler_->isConnected()) {
        log(QStringLiteral("Remote print request ignored: printer not connected"));
        return;
    }
    const QString myId = socket_ ? socket_->deviceId() : QString();
    // A request without a target device is taken by whichever connected terminal receives it.
    if (request.targetDeviceId && *request.targetDeviceId != myId) {
        log(QStringLiteral("Remote print request ignored: targeted for ") +
            *request.targetDeviceId + QStringLiteral(", but my deviceId is ") + myId);
        return;
    }
    // Recorded before printing starts, so a second copy that arrives while the first is still
    // queued is dropped.
    const QString token = remotePrintToken(request);
    if (isDuplicateToken(token)) {
        log(QStringLiteral("Dropping duplicate remote print request: ") + token);
        return;
    }
    log(QStringLiteral("🖨️ [PrintingService] Executing remote print: type=") +
        request.printType + QStringLiteral(" for order #") + request.order.id);

    // Acknowledged once the print has ended, if the requester is known. A
    // job that did not print leaves the repeat window: the retry prints.
    QPointer<SocketService> socket = socket_;
    // The outcome arrives later, when this service or the socket service may be gone; guarded
    // pointers let the callback notice.
    QPointer<PrintingService> self(this);
    const std::optional<QString> requester = request.requestedBySocketId;
    // Copied because `request` is a reference that need not outlive this call, while the callback
    // does.
    const QString orderId = request.order.id;
    PrintDone acknowledge = [self, token, socket, requester, orderId](const PrintOutcome& outcome) {
        if (!outcome.success) {
            log(QStringLiteral("❌ [PrintingService] Remote print execution error: ") +
                outcome.error);
            if (self)
                self->forgetToken(token);
        }
        if (!requester || !socket)
            return;
        // Goes through the service that was bound when the request came in, even if another has
        // been bound since.
        socket->sendRemotePrintAck(
            {orderId, outcome.success,
             outcome.success ? std::nullopt : std::optional<QString>(outcome.error), *requester,
             socket->deviceId(), socket->deviceName()});
    };
    try {
        // False means nothing was printed and the callback was dropped uncalled: the token is
        // released and no acknowledgement is sent.
        if (!executeRemotePrint(request, std::move(acknowledge)))
            forgetToken(token);
    } catch (const std::exception& e) {
        // Only reached when the print did not start, so `acknowledge` was
        // not handed on; answer with the failure.
        const QString text = QString::fromUtf8(e.what());
        log(QStringLiteral("❌ [PrintingService] Remote print execution error: ") + text);
        forgetToken(token);
        if (requester && socket)
            socket->sendRemotePrintAck(
                {orderId, false, text, *requester, socket->deviceId(), socket->deviceName()});
    }
}

// After true, the outcome comes through `done` alone; after false, `done` is not called.
bool PrintingService::executeRemotePrint(const RemotePrintRequest& request, PrintDone done) {
    if (!request.isKitchenJob()) {
        printOrder(request.order, request.operatorName, request.overrideLang,
                   request.overrideScript, std::nullopt, std::move(done));
        return true;
    }
    // The choice of lines is left to the receipt here, so a filter that matches nothing is not
    // reported as a skip by this method.
    if (request.categoriesFilter) {
        printKitchenOrder(request.order, request.operatorName, request.overrideLang,
                          request.overrideScript, request.categoriesFilter, std::move(done));
        return true;
    }
    // Looks at all lines of the order and not just its new ones, unlike automatic printing, so a
    // relayed job can repeat a whole kitchen ticket.
    const QList<OrderItem> lines = kitchenLines(request.order, request.order.items);
    if (lines.isEmpty()) {
        log(QStringLiteral("🖨️ [PrintingService] Remote kitchen print skipped: Order #") +
            request.order.id + QStringLiteral(" has no kitchen items (< 300)"));
        return false;
    }
    printKitchenOrder(request.order.copyWith(lines), request.operatorName, request.overrideLang,
                      request.overrideScript, std::nullopt, std::move(done));
    return true;
}

} // namespace talvorin
