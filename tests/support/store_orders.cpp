/*
 * Builds order JSON along one path: a new order starts with an empty item list and an appended one
 * keeps the lines it has, then addLines() turns each sent item into a store line with an id and a
 * status.
 */
#include "support/store_orders.h"

namespace talvorin::test {

namespace {

const char* const kLineKeys[] = {"selectedOptions", "isTakeaway", "status",    "finishedAt",
                                 "createdAt",       "operator",   "isDeducted"};

Json storeLine(const Json& sent, const std::string& id) {
    // Taking the line's own fields out of the copy leaves only menu data under menuItem.
    // finishedAt, operator and isDeducted are not set again on the line.
    Json menuItem = sent;
    for (const char* key : kLineKeys)
        menuItem.erase(key);
    Json line = Json::object();
    line["id"] = id;
    line["menuItem"] = std::move(menuItem);
    line["selectedOptions"] = sent.value("selectedOptions", Json());
    line["status"] = sent.value("status", Json("pending"));
    line["isTakeaway"] = sent.value("isTakeaway", false);
    line["createdAt"] = sent.value("createdAt", Json());
    return line;
}

// Ids count on from the lines already there: after two lines in order "o1" the next is "o1-3".
void addLines(Json& order, const Json& payload) {
    Json& items = order["items"];
    for (const Json& sent : payload.value("items", Json::array()))
        items.push_back(storeLine(sent, order["id"].get<std::string>() + "-" +
                                            std::to_string(items.size() + 1)));
}

} // namespace

Json storeOrderFor(const Json& placePayload, const std::string& orderId) {
    Json order = Json::object();
    order["id"] = orderId;
    for (const char* key : {"tableId", "customerId", "customerName", "phoneNumber", "needSeats",
                            "message", "reservationTime", "languageCode", "scriptCode"})
        order[key] = placePayload.value(key, Json());
    // Without this, a payload with no items would leave null here instead of an empty array.
    order["items"] = Json::array();
    order["status"] = "pending";
    order["total"] = placePayload.value("total", Json(0.0));
    order["isPaid"] = false;
    addLines(order, placePayload);
    return order;
}

Json storeOrderAppended(Json order, const Json& appendPayload) {
    addLines(order, appendPayload);
    return order;
}

} // namespace talvorin::test
