// The connection service's core: construction, the terminal's identity, the
// server address, the listener table, the two sending guards and disposal.
// The handlers live beside it, one file per concern.
#include "services/socket_service.h"
#include "platform/native_plugins.h"

#include "app_scope.h"
#include "platform/preference_store.h"

#include <QDebug>
#include <QUrl>
#include <QUuid>

#include <cstring>

// The host of the built-in server address comes from the build
// (app/CMakeLists.txt, cache variable TALVORIN_DEFAULT_STORE_HOST).
#ifndef TALVORIN_DEFAULT_STORE_HOST
#error "TALVORIN_DEFAULT_STORE_HOST is not defined"
#endif

namespace talvorin {

namespace {

const QString kCustomerIdKey = QStringLiteral("customer_id");
const QString kCustomerNameKey = QStringLiteral("customer_name");
const QString kCustomerPhoneKey = QStringLiteral("customer_phone");
const QString kDeviceIdKey = QStringLiteral("terminal_device_id");
const QString kDeviceNameKey = QStringLiteral("terminal_device_name");
const QString kServerUrlKey = QStringLiteral("custom_server_url");

QString newUuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString orNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

// The guest's name and phone are personal data: the start-up line only says
// whether they are known.
QString presence(const std::optional<QString>& value) {
    return value ? QStringLiteral("<set>") : QStringLiteral("null");
}

} // namespace

const QString SocketService::kPrinterNodeName = QStringLiteral("热敏小票机");
const QString SocketService::kKioskTablePreference = QStringLiteral("kiosk_table_id");

SocketService::SocketService(AppScope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope) {
    watchAudioAvailability();
}

SocketService::~SocketService() {
    dispose();
}

QString SocketService::defaultBaseUrl() {
    return QStringLiteral("https://%1:3001").arg(QStringLiteral(TALVORIN_DEFAULT_STORE_HOST));
}

void SocketService::debugLine(const QString& line) {
    qDebug().noquote() << line;
}

// ---- connecting ---------------------------------------------------------

void SocketService::connect() {
    if (socket_ || disposed_)
        return;
    initCustomerId();
    resolveBaseUrl();
    loadOutbox();
    // The client uses the WebSocket transport only, never long-polling; it
    // opens on its own event-loop turn, so the listeners registered below are
    // in place before anything can arrive.
    socket_ = new SocketIoClient(QUrl(*baseUrl_), clientOptions_, this);
    registerListeners();
    socket_->open();
}

void SocketService::initCustomerId() {
    PreferenceStore& prefs = scope_.preferences();
    // Each write reports whether it reached the disk; the first one that did
    // not ends the loading (the values stay in memory for this run).
    const auto failed = [](const QString& key) {
        debugLine(QStringLiteral("Error initializing persistent storage: could not write ") + key);
    };
    [&] {
        customerId_ = prefs.getString(kCustomerIdKey);
        if (!customerId_) {
            customerId_ = newUuidText();
            if (!prefs.setString(kCustomerIdKey, *customerId_))
                return failed(kCustomerIdKey);
        }
        customerName_ = prefs.getString(kCustomerNameKey);
        customerPhone_ = prefs.getString(kCustomerPhoneKey);
        terminalDeviceId_ = prefs.getString(kDeviceIdKey);
        if (!terminalDeviceId_) {
            terminalDeviceId_ = QStringLiteral("dev_") + newUuidText().left(8);
            if (!prefs.setString(kDeviceIdKey, *terminalDeviceId_))
                return failed(kDeviceIdKey);
        }
        terminalDeviceName_ = prefs.getString(kDeviceNameKey);
        kioskTableId_ = prefs.getString(kKioskTablePreference);
        const QString table = kioskTableId_.value_or(QString()).trimmed();
        // The customer screen may have joined its role with a table already.
        if (!table.isEmpty() && !tableId_)
            tableId_ = table;
    }();
    if (!customerId_)
        customerId_ = newUuidText();
    debugLine(QStringLiteral("Initialized Customer ID: ") + orNull(customerId_) +
              QStringLiteral(", Name: ") + presence(customerName_) + QStringLiteral(", Phone: ") +
              presence(customerPhone_) + QStringLiteral(", KioskTableId: ") +
              orNull(kioskTableId_));
}

void SocketService::resolveBaseUrl() {
    const QString custom =
        scope_.preferences().getString(kServerUrlKey).value_or(QString()).trimmed();
    baseUrl_ = custom.isEmpty() ? defaultBaseUrl() : custom;
    debugLine(QStringLiteral("Using baseUrl for socket and images: ") + *baseUrl_);
}

const std::vector<SocketService::EventBinding>& SocketService::storeEvents() {
    // Registered in this order after the connection events.
    static const std::vector<EventBinding> events = {
        {"login_success", &SocketService::onLoginSuccess},
        {"login_failure", &SocketService::onLoginFailure},
        {"menu_data", &SocketService::onMenuData},
        {"dish_latest_order_times", &SocketService::onDishLatestOrderTimes},
        {"initial_orders", &SocketService::onInitialOrders},
        {"order_received", &SocketService::onOrderReceived},
        {"order_confirmed", &SocketService::onOrderConfirmed},
        {"order_error", &SocketService::onOrderError},
        {"order_status_updated", &SocketService::onOrderStatusUpdated},
        {"order_deleted", &SocketService::onOrderDeleted},
        {"store_status", &SocketService::onStoreStatus},
        {"global_discounts_data", &SocketService::onGlobalDiscountsData},
        {"active_service_calls", &SocketService::onActiveServiceCalls},
        {"service_call", &SocketService::onServiceCall},
        {"service_call_dismissed", &SocketService::onServiceCallDismissed},
        {"remote_print_request", &SocketService::onRemotePrintRequest},
        {"remote_print_sent", &SocketService::onRemotePrintSent},
        {"remote_print_feedback", &SocketService::onRemotePrintFeedback},
        {"online_printers_updated", &SocketService::onOnlinePrintersUpdated},
        {"remote_print_error", &SocketService::onRemotePrintError},
        {"table_links_updated", &SocketService::onTableLinksUpdated},
    };
    return events;
}

void SocketService::registerListeners() {
    using Args = SocketIoClient::Json;
    using Ack = SocketIoClient::AckSender;
    socket_->on(QStringLiteral("connect"), [this](const Args&, const Ack&) { onConnect(); });
    socket_->on(QStringLiteral("connect_error"),
                [this](const Args& args, const Ack&) { onConnectError(args); });
    socket_->on(QStringLiteral("disconnect"),
                [this](const Args& args, const Ack&) { onDisconnect(args); });
    socket_->onManager(QStringLiteral("error"),
                       [this](const Args& args, const Ack&) { onManagerError(args); });
    socket_->onManager(QStringLiteral("reconnect"),
                       [this](const Args& args, const Ack&) { onReconnect(args); });
    for (const EventBinding& binding : storeEvents()) {
        const char* event = binding.event;
        const Handler handler = binding.handler;
        socket_->on(
            QString::fromLatin1(event), [this, event, handler](const Args& args, const Ack&) {
                // Every event carries one argument, its payload.
                runHandler(event, handler, args.is_array() && !args.empty() ? args[0] : Json());
            });
    }
}

void SocketService::deliverEvent(const char* event, const Json& payload) {
    for (const EventBinding& binding : storeEvents()) {
        if (std::strcmp(binding.event, event) == 0) {
            runHandler(binding.event, binding.handler, payload);
            return;
        }
    }
}

void SocketService::runHandler(const char* event, Handler handler, const Json& payload) {
    // A refused payload comes back as a value with its reason. The catch is
    // only the last guard against a fault (an allocation failure, a listener
    // that throws): one bad event must not take the event loop down with it.
    EventResult result = EventResult::success();
    try {
        result = (this->*handler)(payload);
    } catch (const std::exception& e) {
        result = EventResult::failure(QString::fromUtf8(e.what()));
    }
    if (!result)
        debugLine(QStringLiteral("Error parsing ") + QLatin1String(event) + QStringLiteral(": ") +
                  result.error());
}

// ---- guards ---------------------------------------------------------------

bool SocketService::isConnected() const {
    return socket_ && socket_->connected();
}

bool SocketService::emitWhileConnected(const char* event, const Json& payload,
                                       SocketIoClient::AckCallback ack) {
    if (!isConnected())
        return false;
    socket_->emitEvent(QString::fromLatin1(event), Json::array({payload}), std::move(ack));
    return true;
}

bool SocketService::emitWhileConnected(const char* event) {
    if (!isConnected())
        return false;
    socket_->emitEvent(QString::fromLatin1(event));
    return true;
}

bool SocketService::emitWhenSocketExists(const char* event, const Json& payload,
                                         SocketIoClient::AckCallback ack) {
    if (!socket_)
        return false;
    socket_->emitEvent(QString::fromLatin1(event), Json::array({payload}), std::move(ack));
    return true;
}

bool SocketService::emitWhenSocketExists(const char* event) {
    if (!socket_)
        return false;
    socket_->emitEvent(QString::fromLatin1(event));
    return true;
}

// ---- customer contact -------------------------------------------------------

void SocketService::updateCustomerContact(const std::optional<QString>& name,
                                          const std::optional<QString>& phone) {
    PreferenceStore& prefs = scope_.preferences();
    [&] {
        if (name) {
            customerName_ = name;
            if (!prefs.setString(kCustomerNameKey, *name))
                return debugLine(
                    QStringLiteral("Error updating persistent storage: could not write ") +
                    kCustomerNameKey);
        }
        if (phone) {
            customerPhone_ = phone;
            if (!prefs.setString(kCustomerPhoneKey, *phone))
                return debugLine(
                    QStringLiteral("Error updating persistent storage: could not write ") +
                    kCustomerPhoneKey);
        }
    }();
    notifyListeners();
}

// ---- announcements ----------------------------------------------------------

void SocketService::setLocale(const AppLocale& locale) {
    if (locale == announcementLocale_)
        return;
    announcementLocale_ = locale;
}

void SocketService::announceReceivedOrder(const Order& order, bool isNewOrder) {
    if (!shouldPlaySoundForOrder(order, order.newItems, isNewOrder))
        return;
    playNotificationSound(getOrderAnnouncementText(order, isNewOrder),
                          getOrderSoundType(order, order.newItems, isNewOrder), false);
}

void SocketService::announceServiceCall(const ServiceCall& call) {
    if (!shouldPlaySoundForServiceCall())
        return;
    playNotificationSound(getServiceCallAnnouncementText(call), NotificationSoundType::serviceCall,
                          false);
}

// ---- disposal ---------------------------------------------------------------

void SocketService::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    // Pending logins end without an answer: their callers are going away too.
    loginCompleter_.reset();
    dropPendingItemStatusCalls();
    if (SocketIoClient* socket = socket_) {
        socket_ = nullptr;
        socket->offAll();
        socket->close();
        // A listener may be running on the client's stack right now.
        socket->deleteLater();
    }
    forgetPassword();
}

} // namespace talvorin
