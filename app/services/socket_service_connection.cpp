// Connection events and what goes out again after every accepted connection.
#include "services/socket_service.h"

namespace talvorin {

namespace {

// The text of an event's first argument: a text as it is, anything else as
// its JSON text.
QString firstArgumentText(const SocketIoClient::Json& args) {
    if (!args.is_array() || args.empty())
        return QString();
    const auto& value = args[0];
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(
        value.dump(-1, ' ', false, SocketIoClient::Json::error_handler_t::replace));
}

} // namespace

void SocketService::onConnect() {
    debugLine(QStringLiteral("Connected to socket server"));
    // The outbox holds back first: a listener of the role handshake below
    // may place an order, which must wait for the settling.
    outboxConnected();
    resendAfterConnection(false);
}

void SocketService::onReconnect(const Json& args) {
    debugLine(QStringLiteral("Socket reconnected: ") + firstArgumentText(args));
    // The transport is open again but the server has not accepted the
    // connection yet: these steps only store the role and note the deferred
    // registration; the "connect" that follows sends them.
    resendAfterConnection(true);
}

void SocketService::onDisconnect(const Json& args) {
    // The state stays as it was; fresh content comes with the server's next
    // events.
    debugLine(QStringLiteral("Socket disconnected: ") + firstArgumentText(args));
    outboxConnectionLost();
}

void SocketService::onConnectError(const Json& args) {
    debugLine(QStringLiteral("Socket connection error: ") + firstArgumentText(args));
}

void SocketService::onManagerError(const Json& args) {
    debugLine(QStringLiteral("Socket error: ") + firstArgumentText(args));
}

void SocketService::resendAfterConnection(bool reconnected) {
    if (role_)
        joinRole(*role_);
    if (isPrinterNode_ && printerNodeName_) {
        debugLine(
            (reconnected
                 ? QStringLiteral("🖨️ [Socket] Re-registering printer node after reconnect: ")
                 : QStringLiteral("🖨️ [Socket] Re-registering printer node after connect: ")) +
            *printerNodeName_);
        registerPrinterNode();
    }
    refreshOnlinePrinters();
}

} // namespace talvorin
