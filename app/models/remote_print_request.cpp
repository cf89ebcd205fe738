/*
 * Reads a relayed print job from JSON and decides whether it is a kitchen ticket. An unreadable
 * order or a category filter of the wrong kind refuses the whole job, while the other keys fall
 * back to defaults.
 */
#include "models/remote_print_request.h"

#include "models/json_read.h"
#include "platform/clock.h"

namespace talvorin {

using namespace jsonread;

ReadResult<RemotePrintRequest> RemotePrintRequest::fromJson(const Json& json) {
    using Result = ReadResult<RemotePrintRequest>;
    if (!json.is_object())
        return Result::failure(QStringLiteral("a print request must be an object (found ") +
                               kindOf(json) + QStringLiteral(")"));
    RemotePrintRequest request;
    const Json* order = member(json, "order");
    ReadResult<Order> read = Order::fromJson(order && order->is_object() ? *order : Json::object());
    // The prefix completes the path: a message starting with "items[2]" becomes "order.items[2]".
    if (!read)
        return Result::failure(QStringLiteral("order.") + read.error());
    request.order = std::move(read).value();
    request.targetDeviceId = textOf(member(json, "targetDeviceId"));
    request.targetRole = textOf(member(json, "targetRole")).value_or(QStringLiteral("cashier"));
    // The default "bill" cannot show whether the job named a type, so the flag records it for
    // isKitchenJob.
    if (const std::optional<QString> type = textOf(member(json, "printType"))) {
        request.printType = *type;
        request.hasPrintType = true;
    }
    request.operatorName = textOf(member(json, "operatorName")).value_or(QStringLiteral("服务员"));
    request.overrideLang = textOf(member(json, "overrideLang"));
    request.overrideScript = textOf(member(json, "overrideScript"));
    // No filter and an empty filter stay distinct: an empty list is stored as a present, empty
    // list.
    if (const Json* filter = member(json, "categoriesFilter"); hasValue(filter)) {
        if (!filter->is_array())
            return Result::failure(QStringLiteral("categoriesFilter: must be a list (found ") +
                                   kindOf(*filter) + QStringLiteral(")"));
        QStringList categories;
        // An element without a text form becomes the text "null", so the list keeps its length.
        for (const Json& element : *filter)
            categories.append(textOf(&element).value_or(QStringLiteral("null")));
        request.categoriesFilter = std::move(categories);
    }
    request.requestedBySocketId = textOf(member(json, "requestedBySocketId"));
    request.timestamp = dateOf(member(json, "timestamp")).value_or(Clock::now());
    return Result::success(std::move(request));
}

bool RemotePrintRequest::isKitchenJob() const {
    // A named type outranks the role: "bill" sent to the role "kitchen" is not a kitchen job.
    if (hasPrintType)
        return printType == QLatin1String("kitchen");
    return targetRole == QLatin1String("kitchen");
}

} // namespace talvorin
