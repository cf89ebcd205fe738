/*
 * Reads and writes one order line. Most fields are read leniently, but the embedded menu item goes
 * through a strict reader whose refusal fails the line, and with it the order being read. Menu
 * records and option texts that recur across lines are shared to save memory.
 */
#include "models/order_item.h"

#include "models/json_read.h"
#include "models/line_time.h"
#include "models/menu_item_reader.h"

namespace talvorin {

using namespace jsonread;

ReadResult<OrderItem> OrderItem::fromJson(const Json& json) {
    static const Json emptyMap = Json::object();
    const Json* menuValue = member(json, "menuItem");
    // A missing or non-object menu item is replaced by an empty map, so the strict reader below
    // reports it and the takeaway fallback still has a map to look in.
    const Json& menuMap = (menuValue && menuValue->is_object()) ? *menuValue : emptyMap;

    OrderItem line;
    const Json* takeaway = member(json, "isTakeaway");
    // A value on the line wins even when it is false: false here with true in the menu item gives
    // false.
    line.isTakeaway =
        hasValue(takeaway) ? truthOf(takeaway) : truthOf(member(menuMap, "isTakeaway"));
    line.isDeducted = truthOf(member(json, "isDeducted"));

    // The lines of one dish mostly carry the same map (the menu entry as it
    // stood when ordered): they share one record.
    thread_local MenuItemReader lineMenuItems;
    // The reader is kept per thread, so sharing records between calls needs no lock.
    auto menu = lineMenuItems.read(menuMap);
    // The prefix extends the path in the error; Order::fromJson puts "items[2]." in front for the
    // third line.
    if (!menu.ok())
        return ReadResult<OrderItem>::failure(QStringLiteral("menuItem.") + menu.error());
    line.menuItem = std::move(menu).value();

    if (const Json* options = member(json, "selectedOptions"); options && options->is_object()) {
        TextMap map;
        map.reserve(static_cast<qsizetype>(options->size()));
        // Values that are not strings are stored in text form, and a value without one drops its
        // key.
        for (const auto& [key, value] : options->items()) {
            // Option and choice ids recur on many lines: shared texts.
            if (value.is_string())
                map.insert(repeatedText(key), repeatedText(value.get_ref<const std::string&>()));
            else if (auto text = textOf(&value))
                map.insert(repeatedText(key), *text);
        }
        line.selectedOptions = std::move(map);
    }

    line.id = textOf(member(json, "id")).value_or(QString());
    line.createdAt = dateOf(member(json, "createdAt"));
    // Must run after the id and "createdAt" are read, since it falls back from the one to the
    // stamp in the other. The time found is kept in the line, so toJson writes it out as
    // "createdAt".
    line.createdAt = lineOrderedAt(line);
    line.status = statusOf(member(json, "status"));
    line.finishedAt = dateOf(member(json, "finishedAt"));
    line.operatorName = textOf(member(json, "operator"));
    return ReadResult<OrderItem>::success(std::move(line));
}

Json OrderItem::toJson() const {
    Json j = Json::object();
    j["id"] = toUtf8(id);
    j["menuItem"] = menuItem.toJson();
    // No options gives null, while a present but empty map stays a map.
    j["selectedOptions"] = selectedOptions ? selectedOptions->toJson() : Json(nullptr);
    j["status"] = toUtf8(orderStatusName(status));
    j["finishedAt"] = writeDate(finishedAt);
    j["operator"] = writeText(operatorName);
    j["isTakeaway"] = isTakeaway;
    j["isDeducted"] = isDeducted;
    j["createdAt"] = writeDate(createdAt);
    return j;
}

// The reference points into this line or to the shared empty map, so it must not be kept longer
// than the line.
const TextMap& OrderItem::options() const {
    static const TextMap empty;
    return selectedOptions ? *selectedOptions : empty;
}

} // namespace talvorin
