// Placing orders and appending lines: the line objects and totals sent to
// the store, and the local orders made while no socket exists.
#include "models/buffet.h"
#include "models/line_pricing.h"
#include "models/order_merge.h"
#include "platform/clock.h"
#include "services/socket_service.h"

#include <QUuid>

namespace talvorin {

namespace {

using Json = SocketService::Json;

// An absent text goes out as a JSON null instead of dropping its key, so a payload has the same
// keys whether or not the value was given. A text that is present but empty stays an empty string.
Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json();
}

// One plan line switches buffet pricing on for the whole batch, wherever it stands in the list. An
// empty list gives false.
bool holdsPlan(const QList<CartLine>& lines) {
    for (const CartLine& line : lines)
        if (isBuffetPlanItemId(line.item.id))
            return true;
    return false;
}

bool isFree(const MenuItem& item, bool buffetPricing, const QStringList& freeIds) {
    // The one buffet rule of the records: a plan line stays charged even when
    // the store lists its id among the included dishes.
    return isBuffetFreeItem(item.id, freeIds, buffetPricing);
}

// Each cart line is counted once, and missing options are priced as an empty option map. Lines
// charged at 1000 and 300 next to a free dish give 1300; an empty list gives 0.
double linesTotal(const QList<CartLine>& lines, bool buffetPricing, const QStringList& freeIds) {
    double total = 0.0;
    for (const CartLine& line : lines) {
        if (isFree(line.item, buffetPricing, freeIds))
            continue;
        total += chargedUnitPrice(line.item, line.selectedOptions.value_or(TextMap{}));
    }
    return total;
}

// A time given as text is passed on unchanged, without parsing or checking; only a DateTime is
// formatted here.
std::string timeText(const CartLine::Time& time) {
    if (const auto* at = std::get_if<DateTime>(&time))
        return at->toIso8601String();
    return std::get<QString>(time).toStdString();
}

} // namespace

// Starts from the menu item's own JSON and then writes the line's values over it, so the order
// matters: a key set later replaces the one that came from the item.
Json SocketService::lineObject(const CartLine& line, const DateTime& createdAt,
                               bool buffetPricing, const QStringList& freeIds) const {
    Json object = line.item.toJson();
    object.erase("createdAt"); // replaced by the line's own time below
    if (isFree(line.item, buffetPricing, freeIds)) {
        // Both price fields are overwritten, because the item's JSON may carry a discount price
        // that would otherwise still go out beside a price of zero.
        object["price"] = 0.0;
        object["discountPrice"] = nullptr;
    }
    if (line.selectedOptions)
        object["selectedOptions"] = line.selectedOptions->toJson();
    object["isTakeaway"] = line.isTakeaway;
    // A known status is written by its name, while a text status is sent word for word, even one
    // that OrderStatus has no value for. localLine is stricter, since it has to settle on an
    // OrderStatus.
    if (line.status) {
        if (const auto* status = std::get_if<OrderStatus>(&*line.status))
            object["status"] = orderStatusName(*status).toStdString();
        else
            object["status"] = std::get<QString>(*line.status).toStdString();
    }
    if (line.finishedAt)
        object["finishedAt"] = timeText(*line.finishedAt);
    object["createdAt"] = createdAt.toIso8601String();
    return object;
}

Json SocketService::lineObjects(const QList<CartLine>& lines, bool buffetPricing,
                                const QStringList& freeIds) {
    // Each line's time is the one the caller gave, else now; the terminal
    // later knows its lines by these times, so no two of them are alike.
    Json items = Json::array();
    for (const CartLine& line : lines) {
        // Only a DateTime counts as a given time. A line whose time is held in any other form is
        // treated like a line without one and takes the current time.
        const DateTime* given =
            line.createdAt ? std::get_if<DateTime>(&*line.createdAt) : nullptr;
        const DateTime createdAt = outbox_.uniqueLineTime(given ? *given : Clock::now());
        items.push_back(lineObject(line, createdAt, buffetPricing, freeIds));
    }
    return items;
}

QString SocketService::reportLocalDelivery(const Order* order) {
    // A local order is all there is: the store never hears of it, so
    // nothing waits for an answer. Lines for an order that is not stored
    // went nowhere.
    OrderDeliveryReport report;
    // Every report gets a ticket of its own from a fresh UUID. It is unrelated to the order's id,
    // which begins with "local_" and not "local-".
    report.ticket = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    report.delivery = order ? OrderDelivery::confirmed : OrderDelivery::refused;
    if (order)
        report.order = *order;
    // The report is handed to the stream before the ticket is returned, so the caller learns the
    // ticket only after this call.
    addToStream(&SocketService::orderDeliveryStream, report);
    return report.ticket;
}

// Builds the stored form of a cart line for placeLocalOrder and appendLocally. The caller chooses
// the id and must keep it unique within the order; nothing is stored here.
OrderItem SocketService::localLine(const CartLine& line, const QString& id, bool buffetPricing,
                                   const QStringList& freeIds, const DateTime& now) const {
    OrderStatus status = OrderStatus::pending;
    // An OrderStatus is kept as it is. Of the texts, only the exact words "ready" and "completed"
    // count, and both become ready; another text, such as "preparing", leaves the line pending.
    if (line.status) {
        if (const auto* value = std::get_if<OrderStatus>(&*line.status))
            status = *value;
        else if (const QString& text = std::get<QString>(*line.status);
                 text == QLatin1String("ready") || text == QLatin1String("completed"))
            status = OrderStatus::ready;
    }
    OrderItem item;
    item.id = id;
    item.menuItem = line.item;
    if (isFree(line.item, buffetPricing, freeIds))
        item.menuItem.price = 0; // the discount price stays as it was
    item.selectedOptions = line.selectedOptions;
    item.status = status;
    // A finish time is set only for a ready line. One held as text is not parsed, so such a line
    // is stamped with the time of this call.
    if (status == OrderStatus::ready) {
        const DateTime* finished =
            line.finishedAt ? std::get_if<DateTime>(&*line.finishedAt) : nullptr;
        item.finishedAt = finished ? *finished : now;
    }
    item.operatorName = operatorName_;
    item.isTakeaway = line.isTakeaway;
    item.isDeducted = false;
    // The cart line's own creation time is not used here, so all lines added by one local call
    // share one time. Lines sent to the store go through lineObjects instead, which keeps their
    // times apart.
    item.createdAt = now;
    return item;
}

// Returns the ticket under which the delivery is reported, on both paths: a local order is
// reported at once, a sent one is handed to enqueueOrder.
QString SocketService::placeOrder(const QList<CartLine>& lines, const QString& tableId,
                                  const std::optional<QString>& customerName,
                                  const std::optional<int>& needSeats,
                                  const PlaceOrderDetails& details) {
    if (!hasSocket()) {
        placeLocalOrder(lines, tableId, customerName, needSeats, details);
        // placeLocalOrder appends an order on every path, which is what constLast relies on here.
        return reportLocalDelivery(&orders_.constLast());
    }
    const QStringList freeIds = buffetItemIds();
    // A new order has no earlier lines, so the batch alone decides on buffet pricing.
    // appendToOrder must also look at the lines already stored.
    const bool buffetPricing = holdsPlan(lines);
    Json items = lineObjects(lines, buffetPricing, freeIds);

    Json payload = Json::object();
    payload["items"] = std::move(items);
    // Uses the same plan flag and free ids as the line objects above, so a dish sent at price zero
    // is also left out of the total.
    payload["total"] = linesTotal(lines, buffetPricing, freeIds);
    payload["tableId"] = tableId.toStdString();
    payload["customerId"] = textOrNull(customerId_);
    payload["customerName"] = textOrNull(customerName);
    payload["phoneNumber"] = textOrNull(details.phoneNumber);
    payload["needSeats"] = needSeats ? Json(*needSeats) : Json();
    payload["message"] = textOrNull(details.message);
    payload["metadata"] = textOrNull(details.metadata);
    payload["platformOrderId"] = textOrNull(details.platformOrderId);
    // The store gets the reservation in UTC: 19:00 on a terminal at +09:00 is sent as 10:00.
    // placeLocalOrder keeps it in local time.
    payload["reservationTime"] =
        details.reservationTime ? Json(details.reservationTime->toUtc().toIso8601String()) : Json();
    payload["languageCode"] = textOrNull(details.languageCode);
    payload["scriptCode"] = textOrNull(details.scriptCode);
    return enqueueOrder("place_order", std::move(payload), std::nullopt);
}

void SocketService::placeLocalOrder(const QList<CartLine>& lines, const QString& tableId,
                                    const std::optional<QString>& customerName,
                                    const std::optional<int>& needSeats,
                                    const PlaceOrderDetails& details) {
    // One clock reading serves the order id, the order's creation time and the line times, so they
    // agree with each other.
    const DateTime now = Clock::now();
    const QStringList freeIds = buffetItemIds();
    const bool buffetPricing = holdsPlan(lines);

    Order order;
    // Line ids are built from this id and a number starting at 1, such as "local_5000-1" and
    // "local_5000-2" at 5000 ms. appendLocally parses that form to continue the numbering, so both
    // must change together.
    order.id = QStringLiteral("local_") + QString::number(now.millisecondsSinceEpoch());
    int n = 0;
    for (const CartLine& line : lines)
        order.items.append(localLine(line, order.id + QLatin1Char('-') + QString::number(++n),
                                     buffetPricing, freeIds, now));
    // Starting from "not empty" keeps an order without lines pending; a plain true would make it
    // ready with nothing in it.
    bool allReady = !order.items.isEmpty();
    for (const OrderItem& item : order.items)
        allReady = allReady && isReadyOrCompleted(item.status);
    order.status = allReady ? OrderStatus::ready : OrderStatus::pending;
    order.tableId = tableId;
    order.customerName = customerName;
    order.phoneNumber = details.phoneNumber;
    order.needSeats = needSeats;
    order.message = details.message;
    order.metadata = details.metadata;
    if (details.reservationTime)
        order.reservationTime = details.reservationTime->toLocal();
    order.total = linesTotal(lines, buffetPricing, freeIds);
    order.createdAt = now;
    order.isPaid = false;
    orders_.append(order);
    notifyListeners();
}

QString SocketService::appendToOrder(const QString& orderId, const QList<CartLine>& lines,
                                     const std::optional<QString>& message) {
    if (!hasSocket()) {
        appendLocally(orderId, lines);
        // appendLocally returns nothing, so a second search tells whether the order exists. A null
        // pointer makes the report a refusal.
        const auto at = std::find_if(orders_.cbegin(), orders_.cend(),
                                     [&](const Order& order) { return order.id == orderId; });
        return reportLocalDelivery(at == orders_.cend() ? nullptr : &*at);
    }
    // A plan already on the order keeps later dishes free: appending one included dish to an order
    // with a plan costs nothing, although the new lines hold no plan. If the order is not found,
    // the new lines alone decide, and the request is still queued without a creation time.
    bool buffetPricing = holdsPlan(lines);
    std::optional<DateTime> targetCreatedAt;
    for (const Order& order : orders_) {
        if (order.id != orderId)
            continue;
        for (const OrderItem& item : order.items)
            buffetPricing = buffetPricing || isBuffetPlanItemId(item.menuItem.id);
        targetCreatedAt = order.createdAt;
        break;
    }
    const QStringList freeIds = buffetItemIds();
    Json payload = Json::object();
    payload["orderId"] = orderId.toStdString();
    payload["items"] = lineObjects(lines, buffetPricing, freeIds);
    // Covers the appended lines only, not the whole order.
    payload["total"] = linesTotal(lines, buffetPricing, freeIds);
    payload["message"] = textOrNull(message);
    return enqueueOrder("append_to_order", std::move(payload), targetCreatedAt);
}

void SocketService::appendLocally(const QString& orderId, const QList<CartLine>& lines) {
    const auto at = std::find_if(orders_.begin(), orders_.end(),
                                 [&](const Order& order) { return order.id == orderId; });
    if (at == orders_.end())
        return;
    // This refers into orders_, so the list must not change while it is in use. The new state is
    // built in copies and written over the stored order in one step at the end.
    const Order& stored = *at;
    bool buffetPricing = holdsPlan(lines);
    for (const OrderItem& item : stored.items)
        buffetPricing = buffetPricing || isBuffetPlanItemId(item.menuItem.id);
    const QStringList freeIds = buffetItemIds();
    const DateTime now = Clock::now();

    // New lines continue after the largest number among the order's
    // "<order id>-<n>" line ids: a count of the lines could give an id again
    // that a deleted line had, or one that a later line still has.
    QList<OrderItem> items = stored.items;
    const QString prefix = orderId + QLatin1Char('-');
    qint64 last = 0;
    for (const OrderItem& item : items) {
        if (!item.id.startsWith(prefix))
            continue;
        bool number = false;
        // With ids ending in -1 and -3 the next line gets -4. Ids with another prefix or a
        // non-numeric ending are passed over, and if none fits, numbering starts at 1.
        const qint64 n = QStringView(item.id).mid(prefix.size()).toLongLong(&number);
        if (number && n > last)
            last = n;
    }
    for (const CartLine& line : lines)
        items.append(
            localLine(line, prefix + QString::number(++last), buffetPricing, freeIds, now));
    // Reprices the earlier lines too: a dish charged at 500 drops to zero once a plan joins the
    // order. The creation time is cleared on each free line, including those just added.
    if (buffetPricing) {
        for (OrderItem& item : items) {
            if (!isFree(item.menuItem, true, freeIds))
                continue;
            item.menuItem.price = 0;
            item.createdAt.reset();
        }
    }

    bool allReady = !items.isEmpty();
    // A ready line counts as under way, so one ready and one pending line make the order
    // preparing. If all lines are pending, the stored status stays.
    bool anyUnderWay = false;
    for (const OrderItem& item : items) {
        allReady = allReady && isReadyOrCompleted(item.status);
        anyUnderWay = anyUnderWay || item.status == OrderStatus::preparing ||
                      item.status == OrderStatus::ready;
    }
    OrderStatus status = stored.status;
    if (allReady)
        status = ordermerge::finishedStatus(stored); // a paid takeaway waits for pickup
    else if (anyUnderWay)
        status = OrderStatus::preparing;

    Order updated = stored.copyWith(items, status);
    // Must follow copyWith, so that the total is taken from the merged and repriced lines and not
    // from the stored ones.
    updated.total = updated.recalculateTotal(freeIds);
    updated.updatedAt = now;
    *at = updated;
    notifyListeners();
}

} // namespace talvorin
