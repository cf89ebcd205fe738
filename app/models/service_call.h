#pragma once

#include "models/read_result.h"
#include "platform/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace talvorin {

/// A guest's call for staff at a table, as the store announces it.
struct ServiceCall {
    QString id;
    QString tableId = QStringLiteral("?");
    QString customerName;
    QString reason = QStringLiteral("呼叫服务");
    DateTime time; // device-local

    /// Lenient reading of a JSON object: every present value in its text form
    /// (a number id gives its digits); a missing or null "id" and
    /// "customerName" give the empty text, "tableId" "?", "reason" "呼叫服务";
    /// "time" is ISO-8601 text converted to device-local time, and a missing
    /// or unreadable time is now (Clock). Fails only for a value that is not
    /// an object.
    static ReadResult<ServiceCall> fromJson(const nlohmann::ordered_json& json);
    /// "id", "tableId", "customerName", "reason", "time" (ISO-8601 text of
    /// the device-local time), in this order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const ServiceCall&) const = default;
};

} // namespace talvorin
