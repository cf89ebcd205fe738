// Printer nodes and the remote print relay: the registration that goes out
// again after every connection. The relay's incoming events are handled by
// the remote printing work.
#include "services/socket_service.h"

namespace talvorin {

void SocketService::registerPrinterNode() {
    printerNodeName_ = kPrinterNodeName;
    isPrinterNode_ = true;
    if (!isConnected()) {
        debugLine(
            QStringLiteral(
                "🖨️ [Socket] Socket not connected yet, deferred printer registration: ") +
            kPrinterNodeName);
        return;
    }
    const QString id = deviceId();
    const QString name = deviceName();
    Json payload = Json::object();
    payload["deviceId"] = id.toStdString();
    payload["deviceName"] = name.toStdString();
    payload["role"] = role_ ? Json(role_->toStdString()) : Json();
    payload["printerName"] = kPrinterNodeName.toStdString();
    payload["isConnected"] = true;
    emitWhileConnected("register_printer_node", payload);
    debugLine(QStringLiteral("🖨️ [Socket] Registered printer node: ") + name +
              QStringLiteral(" (") + id + QStringLiteral(") -> ") + kPrinterNodeName);
}

void SocketService::unregisterPrinterNode() {
    printerNodeName_.reset();
    isPrinterNode_ = false;
    Json payload = Json::object();
    payload["deviceId"] = deviceId().toStdString();
    if (emitWhileConnected("unregister_printer_node", payload))
        debugLine(QStringLiteral("🖨️ [Socket] Unregistered printer node: ") + deviceId());
}

void SocketService::refreshOnlinePrinters() {
    emitWhileConnected("get_online_printers");
}

void SocketService::onRemotePrintRequest(const Json&) {}
void SocketService::onRemotePrintSent(const Json&) {}
void SocketService::onRemotePrintFeedback(const Json&) {}
void SocketService::onOnlinePrintersUpdated(const Json&) {}
void SocketService::onRemotePrintError(const Json&) {}

} // namespace talvorin
