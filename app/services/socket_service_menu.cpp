// Menu, store status, global discounts and service calls.
#include "services/socket_service.h"

#include "models/id_order.h"
#include "models/json_read.h"
#include "models/menu_item_reader.h"

#include <algorithm>

namespace talvorin {

namespace {

// Turns the server's menu, store status, discount and service call events into held state, and
// sends the matching requests. Handlers check the payload's outer shape first, and lists are built
// completely before they replace the held one, so listeners do not see a half-read list. A bad
// element in the menu or the call list is logged and skipped, while a wrong outer type mostly
// comes back as an error result. The buffet, notes, delivery and notification getters all read
// from the one stored status object, so they change together when a new status arrives.
ReadResult<void> payloadError(const char* expected, const SocketService::Json& payload) {
    return ReadResult<void>::failure(QStringLiteral("the payload must be ") +
                                     QLatin1String(expected) + QStringLiteral(" (found ") +
                                     jsonread::kindOf(payload) + QStringLiteral(")"));
}

} // namespace

// ---- menu ---------------------------------------------------------------------

SocketService::EventResult SocketService::onMenuData(const Json& payload) {
    if (!payload.is_array())
        return payloadError("a list", payload);
    QList<MenuItem> items;
    items.reserve(static_cast<qsizetype>(payload.size()));
    // Maps a dish id to its full image address and the path as sent, for those dishes whose
    // address is completed below. If an id occurs twice, the later dish's pair stays.
    QHash<QString, std::pair<QString, QString>> relativeImageUrls;
    // Counts skipped dishes as well, so the logged number is the position in the payload: an
    // unreadable second dish is reported as item 1.
    std::size_t index = 0;
    // A new menu mostly repeats the dishes of the one before: those are not
    // read again but share the records already held.
    thread_local MenuItemReader reader;
    for (const Json& element : payload) {
        // One unreadable dish leaves the rest of the menu in place.
        auto item =
            element.is_object()
                ? reader.read(element)
                : ReadResult<MenuItem>::failure(QStringLiteral("not an object (found ") +
                                                jsonread::kindOf(element) + QStringLiteral(")"));
        if (!item.ok()) {
            debugLine(QStringLiteral("Error parsing menu_data: item ") + QString::number(index) +
                      QStringLiteral(" skipped: ") + item.error());
            ++index;
            continue;
        }
        MenuItem menuItem = std::move(item).value();
        // Only a path starting with "/" is completed, by putting the base address directly in
        // front of it. Without a base address the path stays as sent.
        if (menuItem.imageUrl.startsWith(QLatin1Char('/')) && baseUrl_ && !baseUrl_->isEmpty()) {
            const QString sent = menuItem.imageUrl;
            menuItem.imageUrl = *baseUrl_ + sent;
            relativeImageUrls.insert(menuItem.id, {menuItem.imageUrl, sent});
        }
        items.append(std::move(menuItem));
        ++index;
    }
    // Sorted while still local, so the held menu changes in one step from the old order to the new
    // one.
    sortMenu(items);
    menu_ = std::move(items);
    relativeImageUrls_ = std::move(relativeImageUrls);
    notifyListeners();
    return EventResult::success();
}

// Sorts in place by a key built from each dish's id, for every role except customer, including no
// role at all.
void SocketService::sortMenu(QList<MenuItem>& items) const {
    // The guests' screens keep the store's order; staff look dishes up by code.
    if (role_ == QLatin1String("customer"))
        return;
    // Each key is built once and paired with the dish's position, which spares building it anew in
    // every comparison and moving whole dishes during the sort.
    std::vector<std::pair<IdSortKey, qsizetype>> keys;
    keys.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(IdSortKey(items[i].id), i);
    // Stable, so dishes with equal keys keep the order in which the store sent them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<MenuItem> sorted;
    sorted.reserve(items.size());
    // Picks the dishes by their old positions: keys sorted to positions 2, 0, 1 move the third
    // dish to the front. Each position occurs once, so no dish is moved from twice.
    for (const auto& key : keys)
        sorted.append(std::move(items[key.second]));
    items = std::move(sorted);
}

void SocketService::requestMenu(const std::optional<DateTime>& reservationTime) {
    Json payload = Json::object();
    // The time goes out in UTC, so the terminal's time zone does not matter. Without a reservation
    // the key is still there, with null.
    payload["reservationTime"] =
        reservationTime ? Json(reservationTime->toUtc().toIso8601String()) : Json();
    emitWhileConnected("request_menu", payload);
}

// ---- store status -----------------------------------------------------------------

SocketService::EventResult SocketService::onStoreStatus(const Json& payload) {
    if (!payload.is_object())
        return payloadError("an object", payload);
    // Replaces the whole status rather than merging it, so a key missing from the new payload is
    // gone for the getters too.
    storeStatus_ = payload;
    // A status that carries no discounts leaves the held ones as they are.
    if (const Json* discounts = jsonread::member(payload, "globalDiscounts");
        jsonread::hasValue(discounts)) {
        // The status itself has been taken; only the discounts stay as they were.
        if (!discounts->is_array())
            return EventResult::failure(
                QStringLiteral("\"globalDiscounts\" must be a list (found ") +
                jsonread::kindOf(*discounts) + QStringLiteral(")"));
        globalDiscounts_ = *discounts;
    }
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onGlobalDiscountsData(const Json& payload) {
    if (!payload.is_array())
        return payloadError("a list", payload);
    // Writes the same field as the store status does, so whichever event came last decides the
    // discounts.
    globalDiscounts_ = payload;
    notifyListeners();
    return EventResult::success();
}

void SocketService::fetchGlobalDiscounts() {
    emitWhenSocketExists("fetch_global_discounts");
}

// Gives a copy of one object inside the status. No status yet, a missing key and a value of
// another kind all give nullopt, so callers cannot tell these apart.
std::optional<SocketService::Json> SocketService::storeStatusObject(const char* key) const {
    if (!storeStatus_)
        return std::nullopt;
    const Json* value = jsonread::member(*storeStatus_, key);
    if (!value || !value->is_object())
        return std::nullopt;
    return *value;
}

// An absent or malformed configuration gives an empty list. Order and repeated ids are kept as
// sent.
QStringList SocketService::buffetItemIds() const {
    QStringList ids;
    const std::optional<Json> buffet = storeStatusObject("buffet");
    if (!buffet)
        return ids;
    const Json* list = jsonread::member(*buffet, "itemIds");
    if (!list || !list->is_array())
        return ids;
    for (const Json& element : *list)
        if (auto id = jsonread::textOf(&element))
            ids.append(*id);
    return ids;
}

std::optional<SocketService::Json> SocketService::buffetConfig() const {
    return storeStatusObject("buffet");
}

std::optional<SocketService::Json> SocketService::categoryNotes() const {
    return storeStatusObject("categoryNotes");
}

std::optional<SocketService::Json> SocketService::deliveryPlatformsConfig() const {
    return storeStatusObject("deliveryPlatforms");
}

// Unlike the object getters, this falls back to an empty list, so a caller can loop over the
// result without testing it first.
SocketService::Json SocketService::notifications() const {
    if (storeStatus_) {
        const Json* list = jsonread::member(*storeStatus_, "notifications");
        if (list && list->is_array())
            return *list;
    }
    return Json::array();
}

// ---- service calls ------------------------------------------------------------------

SocketService::EventResult SocketService::onActiveServiceCalls(const Json& payload) {
    // Anything but a list is ignored and reported as success, and the calls held so far stay.
    if (!payload.is_array())
        return EventResult::success();
    QList<ServiceCall> calls;
    calls.reserve(static_cast<qsizetype>(payload.size()));
    std::size_t index = 0;
    for (const Json& element : payload) {
        // One unreadable call must not clear the staff's banner: it is left
        // out and the others come in.
        auto call = ServiceCall::fromJson(element);
        if (call.ok())
            calls.append(std::move(call).value());
        else
            debugLine(QStringLiteral("Error parsing active_service_calls: call ") +
                      QString::number(index) + QStringLiteral(" skipped: ") + call.error());
        ++index;
    }
    // Replaces the held calls entirely: a call missing from the new list disappears, and an empty
    // list clears them all.
    serviceCalls_ = std::move(calls);
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onServiceCall(const Json& payload) {
    auto read = ServiceCall::fromJson(payload);
    if (!read.ok())
        return EventResult::failureOf(read);
    ServiceCall call = std::move(read).value();
    // The older entry with this id goes before the new one is put in front. A repeated call
    // therefore moves to the top with its new content instead of showing twice.
    serviceCalls_.removeIf([&](const ServiceCall& c) { return c.id == call.id; });
    serviceCalls_.prepend(call);
    // Runs for a repeated id as well, so calling again is announced again.
    announceServiceCall(call);
    notifyListeners();
    return EventResult::success();
}

SocketService::EventResult SocketService::onServiceCallDismissed(const Json& payload) {
    if (!payload.is_object())
        return payloadError("an object", payload);
    const std::optional<QString> callId = jsonread::textOf(jsonread::member(payload, "callId"));
    // Without a readable id there is nothing to remove. The event is accepted, and listeners are
    // not told.
    if (!callId)
        return EventResult::success();
    serviceCalls_.removeIf([&](const ServiceCall& c) { return c.id == *callId; });
    notifyListeners();
    return EventResult::success();
}

// Only sends the request. Nothing is added to serviceCalls_ here; entries come in through the two
// handlers above.
void SocketService::callService(const QString& tableId, const QString& customerName,
                                const QString& reason) {
    Json payload = Json::object();
    payload["tableId"] = tableId.toStdString();
    payload["customerName"] = customerName.toStdString();
    payload["reason"] = reason.toStdString();
    emitWhenSocketExists("call_service", payload);
}

void SocketService::dismissServiceCall(const QString& callId) {
    // Removed at once, without waiting for the server. A later dismissal event for the same id
    // finds nothing to remove, and an unknown id does no harm, though the request is still sent.
    serviceCalls_.removeIf([&](const ServiceCall& c) { return c.id == callId; });
    notifyListeners();
    Json payload = Json::object();
    payload["callId"] = callId.toStdString();
    emitWhenSocketExists("dismiss_service_call", payload);
}

} // namespace talvorin
