/*
 * Reads a service call leniently and writes it back under the same five keys.
 */
#include "models/service_call.h"

#include "models/json_read.h"
#include "platform/clock.h"

namespace talvorin {

using namespace jsonread;

ReadResult<ServiceCall> ServiceCall::fromJson(const Json& json) {
    if (!json.is_object())
        return ReadResult<ServiceCall>::failure(
            QStringLiteral("a service call must be an object (found ") + kindOf(json) +
            QStringLiteral(")"));
    ServiceCall call;
    call.id = textOf(member(json, "id")).value_or(QString());
    call.tableId = textOf(member(json, "tableId")).value_or(QStringLiteral("?"));
    call.customerName = textOf(member(json, "customerName")).value_or(QString());
    call.reason = textOf(member(json, "reason")).value_or(QStringLiteral("呼叫服务"));
    // The fallback is the moment of reading, so reading the same JSON without a time twice can
    // give calls that do not compare equal.
    call.time = dateOf(member(json, "time")).value_or(Clock::now());
    return ReadResult<ServiceCall>::success(std::move(call));
}

Json ServiceCall::toJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the keys in the output.
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["tableId"] = toUtf8(tableId);
    j["customerName"] = toUtf8(customerName);
    j["reason"] = toUtf8(reason);
    j["time"] = writeDate(time);
    return j;
}

} // namespace talvorin
