#pragma once

#include "models/order.h"
#include "models/read_result.h"
#include "platform/date_time.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace talvorin {

/// A print job that the store relays to this terminal as a printer node.
struct RemotePrintRequest {
    Order order;
    /// The one node meant; none: every node of the target role.
    std::optional<QString> targetDeviceId;
    QString targetRole = QStringLiteral("cashier");
    /// "bill" or "kitchen"; "bill" when the job named none.
    QString printType = QStringLiteral("bill");
    /// Whether the job named its print type (otherwise the target role
    /// decides what is printed).
    bool hasPrintType = false;
    QString operatorName = QStringLiteral("服务员");
    std::optional<QString> overrideLang;
    std::optional<QString> overrideScript;
    std::optional<QStringList> categoriesFilter;
    std::optional<QString> requestedBySocketId;
    DateTime timestamp; // device-local

    /// Reads a JSON object: "order" as an order (a value that is not an
    /// object reads as an empty order); every other present value in its
    /// text form, with the defaults above for missing or null keys;
    /// "categoriesFilter" a list whose elements are taken in their text form;
    /// "timestamp" ISO-8601 text as device-local time, now (Clock) when
    /// missing or unreadable; "requestedBy" ignored. Fails for a value that
    /// is not an object, an order that cannot be read and a category filter
    /// that is not a list.
    static ReadResult<RemotePrintRequest> fromJson(const nlohmann::ordered_json& json);

    /// The job is a kitchen ticket: its print type says "kitchen", or it
    /// named no print type and goes to the kitchen role.
    bool isKitchenJob() const;
};

} // namespace talvorin
