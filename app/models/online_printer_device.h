#pragma once

#include "models/read_result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// A terminal that the store lists as a printer node.
struct OnlinePrinterDevice {
    QString deviceId;
    QString deviceName = QStringLiteral("未知设备");
    QString role = QStringLiteral("unknown");
    std::optional<QString> printerName;
    bool isConnected = false;

    /// Lenient reading of a JSON object: every present value in its text
    /// form; a missing or null "deviceId" gives the empty text, "deviceName"
    /// "未知设备", "role" "unknown", "printerName" none. Connected when
    /// "isConnected" or "isReady" holds the truth value true. Fails only for
    /// a value that is not an object.
    static ReadResult<OnlinePrinterDevice> fromJson(const nlohmann::ordered_json& json);
    /// "deviceId", "deviceName", "role", "printerName" (null when none),
    /// "isConnected", in this order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const OnlinePrinterDevice&) const = default;
};

} // namespace talvorin
