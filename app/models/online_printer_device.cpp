/*
 * Translates printer nodes between the store's JSON and OnlinePrinterDevice. Reading pulls fields
 * out one by one with defaults, so the check on the outer value is the one place that can fail;
 * writing puts out a fixed set of keys.
 */
#include "models/online_printer_device.h"

#include "models/json_read.h"

namespace talvorin {

using namespace jsonread;

namespace {

// Stricter than the truthOf used for orders: a 1 or the text "true" counts as false here, as does
// a null pointer.
bool isTrue(const Json* value) {
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

ReadResult<OnlinePrinterDevice> OnlinePrinterDevice::fromJson(const Json& json) {
    if (!json.is_object())
        return ReadResult<OnlinePrinterDevice>::failure(
            QStringLiteral("a printer node must be an object (found ") + kindOf(json) +
            QStringLiteral(")"));
    OnlinePrinterDevice device;
    device.deviceId = textOf(member(json, "deviceId")).value_or(QString());
    device.deviceName = textOf(member(json, "deviceName")).value_or(QStringLiteral("未知设备"));
    device.role = textOf(member(json, "role")).value_or(QStringLiteral("unknown"));
    device.printerName = textOf(member(json, "printerName"));
    // "isReady" is not written back: a node read from {"isReady": true} is written with
    // "isConnected" true.
    device.isConnected = isTrue(member(json, "isConnected")) || isTrue(member(json, "isReady"));
    return ReadResult<OnlinePrinterDevice>::success(std::move(device));
}

Json OnlinePrinterDevice::toJson() const {
    Json j = Json::object();
    j["deviceId"] = toUtf8(deviceId);
    j["deviceName"] = toUtf8(deviceName);
    j["role"] = toUtf8(role);
    j["printerName"] = writeText(printerName);
    j["isConnected"] = isConnected;
    return j;
}

} // namespace talvorin
