// Printer nodes and the remote print relay: the registration that goes out
// again after every connection, the node list, the jobs sent to other
// terminals and their answers, and the jobs relayed to this one.
#include "models/json_read.h"
#include "services/socket_service.h"

namespace talvorin {

namespace {

using Json = SocketService::Json;
using jsonread::member;
using jsonread::textOf;

// The fallback applies whenever textOf yields nothing for the member; a text that is present but
// empty is kept.
QString textOr(const Json& object, const char* key, const QString& fallback) {
    return textOf(member(object, key)).value_or(fallback);
}

} // namespace

// The name and the flag are recorded before the connection check, so a call made while offline is
// remembered and can go out once a connection exists. Calling it again simply sets the same values
// and sends the registration once more.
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
    // A terminal without a role sends a null here, so the key is present either way.
    payload["role"] = role_ ? Json(role_->toStdString()) : Json();
    payload["printerName"] = kPrinterNodeName.toStdString();
    payload["isConnected"] = true;
    emitWhileConnected("register_printer_node", payload);
    debugLine(QStringLiteral("🖨️ [Socket] Registered printer node: ") + name +
              QStringLiteral(" (") + id + QStringLiteral(") -> ") + kPrinterNodeName);
}

// The local state is cleared even when nothing can be sent; otherwise a node given up while
// offline would still count as registered at the next connection. The log line appears only if the
// event went out.
void SocketService::unregisterPrinterNode() {
    printerNodeName_.reset();
    isPrinterNode_ = false;
    Json payload = Json::object();
    payload["deviceId"] = deviceId().toStdString();
    if (emitWhileConnected("unregister_printer_node", payload))
        debugLine(QStringLiteral("🖨️ [Socket] Unregistered printer node: ") + deviceId());
}

// Sends the question and changes nothing here; the list is replaced in onOnlinePrintersUpdated.
// While offline the request is dropped and the known list stays.
void SocketService::refreshOnlinePrinters() {
    emitWhileConnected("get_online_printers");
}

// The stored list keeps this terminal's own entry, and it is filtered out on each call. The device
// id compared here is the one registerPrinterNode sends. If this terminal is the only node, the
// result is empty.
QList<OnlinePrinterDevice> SocketService::remotePrinters() const {
    const QString self = deviceId();
    QList<OnlinePrinterDevice> others;
    for (const OnlinePrinterDevice& node : onlinePrinters_) {
        if (node.deviceId != self)
            others.append(node);
    }
    return others;
}

// True means that the request was emitted, not that anything was printed. What became of the job
// arrives later through onRemotePrintSent, onRemotePrintError and onRemotePrintFeedback.
bool SocketService::requestRemotePrint(const RemotePrintJob& job) {
    Json payload = Json::object();
    payload["orderId"] = job.orderId.toStdString();
    // Without a chosen device the key is left out entirely, unlike the null written for the
    // categories filter, and the target role is what remains to address the job.
    if (job.targetDeviceId)
        payload["targetDeviceId"] = job.targetDeviceId->toStdString();
    payload["targetRole"] = job.targetRole.toStdString();
    payload["printType"] = job.printType.toStdString();
    payload["operatorName"] = job.operatorName.toStdString();
    payload["overrideLang"] = jsonread::writeText(job.overrideLang);
    payload["overrideScript"] = jsonread::writeText(job.overrideScript);
    payload["categoriesFilter"] = nullptr;
    return emitWhileConnected("request_remote_print", payload);
}

// Success and error are copied as the caller set them, without checking that they fit together.
// The requesting socket's id comes from the acknowledgement and must be that of the terminal that
// asked, not this one's.
bool SocketService::sendRemotePrintAck(const RemotePrintAck& ack) {
    Json payload = Json::object();
    payload["orderId"] = ack.orderId.toStdString();
    payload["success"] = ack.success;
    payload["error"] = jsonread::writeText(ack.error);
    payload["requestedBySocketId"] = ack.requestedBySocketId.toStdString();
    payload["deviceId"] = ack.deviceId.toStdString();
    payload["deviceName"] = ack.deviceName.toStdString();
    return emitWhileConnected("remote_print_ack", payload);
}

// A payload that is not an array leaves the known list untouched, while an empty array clears it.
// An element that cannot be read is skipped without losing the others.
SocketService::EventResult SocketService::onOnlinePrintersUpdated(const Json& payload) {
    if (!payload.is_array())
        return EventResult::success();
    QList<OnlinePrinterDevice> nodes;
    for (const Json& element : payload) {
        if (!element.is_object())
            continue;
        if (auto node = OnlinePrinterDevice::fromJson(element))
            nodes.append(std::move(node).value());
    }
    // The new list is complete before it replaces the old one, and listeners are told only
    // afterwards, so they never see it half filled.
    onlinePrinters_ = std::move(nodes);
    debugLine(QStringLiteral("🖨️ [Socket] Updated online printers: ") +
              QString::number(onlinePrinters_.size()) + QStringLiteral(" available"));
    notifyListeners();
    return EventResult::success();
}

// A request that parses goes to the stream; this handler prints nothing itself. Payloads that are
// not objects are dropped without an error, and a failed parse is logged here and still returned
// as success.
SocketService::EventResult SocketService::onRemotePrintRequest(const Json& payload) {
    debugLine(QStringLiteral("📡 [Socket] Received remote_print_request event"));
    if (!payload.is_object())
        return EventResult::success();
    ReadResult<RemotePrintRequest> request = RemotePrintRequest::fromJson(payload);
    if (request) {
        addToStream(&SocketService::remotePrintRequestStream, request.value());
        return EventResult::success();
    }
    // The relay writes its refusals in a line of its own, not the dispatch's.
    debugLine(QStringLiteral("❌ Error parsing remote_print_request: ") + request.error() +
              QStringLiteral("\n    at SocketService::onRemotePrintRequest"));
    return EventResult::success();
}

// The three answers to a job this terminal sent read every field leniently:
// a malformed answer gives no text and no log line.

SocketService::EventResult SocketService::onRemotePrintSent(const Json& payload) {
    if (!payload.is_object())
        return EventResult::success();
    QString target;
    // The device name wins. Without one the role is used, with the cashier as default, and a role
    // other than the two known ones is shown as received. Role "kitchen" and order "12" give "已向
    // 厨房 发送远程打印指令 (单号 #12)".
    if (const auto name = textOf(member(payload, "targetDeviceName"))) {
        target = *name;
    } else {
        const QString role = textOr(payload, "targetRole", QStringLiteral("cashier"));
        target = role == QLatin1String("cashier")   ? QStringLiteral("收银台")
                 : role == QLatin1String("kitchen") ? QStringLiteral("厨房")
                                                    : role;
    }
    addToStream(&SocketService::remotePrintFeedbackStream,
                QStringLiteral("已向 ") + target + QStringLiteral(" 发送远程打印指令 (单号 #") +
                    textOr(payload, "orderId", QString()) + QStringLiteral(")"));
    return EventResult::success();
}

SocketService::EventResult SocketService::onRemotePrintError(const Json& payload) {
    if (!payload.is_object())
        return EventResult::success();
    const QString text = textOr(payload, "message", QStringLiteral("远程打印失败"));
    // The same text goes out twice: alone as an error message, and as a failed outcome tied to its
    // order. If the answer names no order, the outcome's id stays absent rather than becoming an
    // empty text.
    addToStream(&SocketService::orderErrorStream, text);
    addToStream(&SocketService::remotePrintOutcomeStream,
                RemotePrintOutcome{textOf(member(payload, "orderId")), false, text});
    return EventResult::success();
}

SocketService::EventResult SocketService::onRemotePrintFeedback(const Json& payload) {
    if (!payload.is_object())
        return EventResult::success();
    const QString device = textOr(payload, "deviceName", QStringLiteral("目标设备"));
    const Json* success = member(payload, "success");
    const std::optional<QString> orderId = textOf(member(payload, "orderId"));
    // Only the JSON boolean true counts as success; a missing field, the number 1 or the text
    // "true" takes the failure branch. The type check must come before get<bool>(), which throws
    // on a value that is not a boolean.
    if (success && success->is_boolean() && success->get<bool>()) {
        const QString text = QStringLiteral("✅ 已在 [") + device +
                             QStringLiteral("] 成功出单 (单号 #") + orderId.value_or(QString()) +
                             QStringLiteral(")");
        // Success text goes to the feedback stream and failure text to the error stream, but both
        // branches also report an outcome, so a listener waiting for the end of a job needs only
        // that stream.
        addToStream(&SocketService::remotePrintFeedbackStream, text);
        addToStream(&SocketService::remotePrintOutcomeStream,
                    RemotePrintOutcome{orderId, true, text});
    } else {
        const QString text = QStringLiteral("❌ 在 [") + device + QStringLiteral("] 打印失败: ") +
                             textOr(payload, "error", QStringLiteral("未知错误"));
        addToStream(&SocketService::orderErrorStream, text);
        addToStream(&SocketService::remotePrintOutcomeStream,
                    RemotePrintOutcome{orderId, false, text});
    }
    return EventResult::success();
}

} // namespace talvorin
