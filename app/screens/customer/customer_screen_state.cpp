/*
 * Answers the customer screen's questions from its held state, the order list and a `now` passed
 * in by the caller: where an order goes, whether a dish may enter the cart, whether a buffet or
 * reservation order already exists, and which store notice to show. orderTarget and orderTime are
 * the base of the cart check, which compares instants in UTC and weekdays and clock times in the
 * store's zone. Apart from dropStaleReservation, the functions leave the state unchanged.
 * decideNotice merely returns a decision; applying it, including the update of lastNoticeAt, falls
 * to the caller.
 */
#include "screens/customer/customer_screen_state.h"

#include "models/buffet.h"
#include "models/line_pricing.h"
#include "services/timezone_helper.h"

#include <QHash>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

const QString kTakeawayTarget = QStringLiteral("takeaway");
// Serves as the exact target of a new reservation order and as the prefix by which
// findReservationOrder recognises existing ones.
const QString kReservationTarget = QStringLiteral("R");

// Pads with a zero, 7 to "07". The serving-time check depends on this fixed width, because it
// compares clock times as strings.
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Strings come out without their JSON quotes and null becomes empty; other values appear as their
// JSON text, so an id given as the number 12 reads "12".
QString jsonText(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

// A missing key or a value that is not a string gives no time, which makes decideNotice pass over
// the notice.
std::optional<DateTime> jsonTime(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return DateTime::tryParse(it->get_ref<const std::string&>());
}

/// The entry of a language map, when present (null counts as absent).
std::optional<QString> presentEntry(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    return jsonText(*it);
}

} // namespace

// ---- state --------------------------------------------------------------------------

const QStringList& CustomerScreenState::categoryTabs() {
    static const QStringList tabs = {
        QStringLiteral("Dishes"),
        QStringLiteral("Desserts"),
        QStringLiteral("Appetizer"),
        QStringLiteral("NonAlcoholicBeverages"),
        QStringLiteral("AlcoholicBeverages"),
        QStringLiteral("BottledAlcohol"),
        QStringLiteral("Others"),
    };
    return tabs;
}

bool CustomerScreenState::hasTable() const {
    return kioskTableId && !kioskTableId->trimmed().isEmpty();
}

DateTime CustomerScreenState::orderTime(const DateTime& now) const {
    return (reservationTime ? *reservationTime : now).toUtc();
}

QString CustomerScreenState::orderTarget() const {
    // A bound table wins over a reservation: with table 5 and a reservation time set, the target
    // is still "5". A reservation time without guests falls through to takeaway.
    if (hasTable())
        return kioskTableId->trimmed();
    if (reservationTime && needSeats.value_or(0) > 0)
        return kReservationTarget;
    return kTakeawayTarget;
}

bool CustomerScreenState::isTakeawayOrder() const {
    return orderTarget() == kTakeawayTarget;
}

bool CustomerScreenState::dropStaleReservation(const DateTime& now) {
    // Exactly 6 hours is already stale, 5 h 59 min is not. A time still ahead gives a negative
    // difference and is kept.
    if (!reservationTime || now.difference(*reservationTime) < Duration::hours(6))
        return false;
    reservationTime.reset();
    return true;
}

// ---- buffet and prices ------------------------------------------------------------

QString buffetTable(const CustomerScreenState& state,
                    const std::optional<QString>& serviceTableId) {
    if (state.kioskTableId && !state.kioskTableId->isEmpty())
        return *state.kioskTableId;
    return serviceTableId.value_or(QString());
}

bool hasActiveBuffetOrder(const QList<Order>& orders, const QString& table, const DateTime& now) {
    const QString wanted = table.trimmed().toLower();
    if (wanted.isEmpty())
        return false;
    const DateTime latestReservation = now.add(Duration::hours(12));
    for (const Order& order : orders) {
        // Both sides are trimmed and lower-cased, so " a3" on the order matches "A3" on the kiosk.
        if (order.tableId.trimmed().toLower() != wanted || order.isPaid)
            continue;
        if (order.status == OrderStatus::cancelled || order.status == OrderStatus::expired)
            continue;
        // Whole hours since the order was created, cut off: 7 h 59 min still counts.
        if (order.createdAt && now.difference(*order.createdAt).inHours() > 7)
            continue;
        if (order.reservationTime && order.reservationTime->isAfter(latestReservation))
            continue;
        for (const OrderItem& line : order.items) {
            if (isBuffetPlanItemId(line.menuItem.id))
                return true;
        }
    }
    return false;
}

// ---- adding to the cart ---------------------------------------------------------

AddCheck checkAddToCart(const MenuItem& item, const CustomerScreenState& state,
                        const QString& storeZone, const DateTime& now) {
    // The first failed check decides the answer, so a dish that is both sold out and off today's
    // menu reports SoldOut.
    const DateTime at = state.orderTime(now);
    if (state.isTakeawayOrder() && item.canTakeaway == false)
        return {AddRefusal::CannotTakeaway, {}};
    if (item.isSoldOutAt(at))
        return {AddRefusal::SoldOut, {}};
    // The weekday must come from store time: Friday 16:00 UTC is already Saturday 01:00 in
    // Asia/Tokyo.
    const DateTime storeLocal = TimezoneHelper::utcToStoreLocal(at, storeZone);
    // A missing list sets no limit, but a list that is present and empty refuses each day. For the
    // serving slots below, an empty list means no limit.
    if (item.availableWeekdays && !item.availableWeekdays->contains(storeLocal.weekday()))
        return {AddRefusal::OutsideWeekdays, {}};
    if (item.preReleaseDate && item.preReleaseDate->isAfter(at)) {
        // The release day as the store's calendar shows it, like every other
        // time on this screen.
        const DateTime release = TimezoneHelper::utcToStoreLocal(*item.preReleaseDate, storeZone);
        return {AddRefusal::NotYetReleased,
                twoDigits(release.month()) + QLatin1Char('-') + twoDigits(release.day())};
    }
    if (item.servingTimeSlots && !item.servingTimeSlots->isEmpty()) {
        // String order equals time order only while both sides are "HH:mm" with leading zeros.
        // Both ends count and seconds are cut off, so a slot of 11:00 to 14:00 still serves at
        // 14:00:59.
        const QString clock =
            twoDigits(storeLocal.hour()) + QLatin1Char(':') + twoDigits(storeLocal.minute());
        bool served = false;
        for (const ServingTimeSlot& slot : *item.servingTimeSlots)
            served = served || (slot.start <= clock && clock <= slot.end);
        if (!served)
            return {AddRefusal::OutsideServingTime, {}};
    }
    return {};
}

// ---- reservations -----------------------------------------------------------------

const Order* findReservationOrder(const QList<Order>& orders,
                                  const std::optional<DateTime>& reservationTime) {
    if (!reservationTime)
        return nullptr;
    // Comparing down to the minute ignores seconds: 18:30:05 and 18:30:50 are the same
    // reservation, 18:30:59 and 18:31:00 are not. The returned pointer refers into `orders` and is
    // valid only as long as that list is alive and unchanged.
    const DateTime::Fields wanted = reservationTime->toUtc().fields();
    for (const Order& order : orders) {
        if (!order.tableId.startsWith(kReservationTarget) || !order.reservationTime)
            continue;
        if (order.isPaid || order.status == OrderStatus::cancelled ||
            order.status == OrderStatus::expired)
            continue;
        const DateTime::Fields at = order.reservationTime->toUtc().fields();
        if (at.year == wanted.year && at.month == wanted.month && at.day == wanted.day &&
            at.hour == wanted.hour && at.minute == wanted.minute)
            return &order;
    }
    return nullptr;
}

bool showsReserveOnlyBar(const CustomerScreenState& state, const QList<Order>& orders) {
    return state.cart.isEmpty() && !state.hasTable() && state.reservationTime &&
           state.needSeats.value_or(0) > 0 &&
           findReservationOrder(orders, state.reservationTime) == nullptr;
}

// ---- store notices ------------------------------------------------------------------

NoticeDecision decideNotice(const std::optional<Json>& storeStatus,
                            const CustomerScreenState& state, const AppLocale& locale,
                            const DateTime& now) {
    using Action = NoticeDecision::Action;
    if (!storeStatus || !storeStatus->is_object())
        return {};
    const auto list = storeStatus->find("notifications");
    if (list == storeStatus->end())
        return {};
    // Whole minutes, cut off: 4 min 59 s still waits, 5 min does not. This runs before the active
    // notices are gathered, so a notice that ends 2 minutes after it was put up is not cleared
    // until the 5 minutes are over.
    if (state.lastNoticeAt && now.difference(*state.lastNoticeAt).inMinutes() <= 4)
        return {};
    if (!list->is_array())
        return {};

    // Points into storeStatus instead of copying the notices, which holds because the list is used
    // only within this call.
    QList<const Json*> active;
    for (const Json& notice : *list) {
        if (!notice.is_object())
            continue;
        const auto start = jsonTime(notice, "startTime");
        const auto end = jsonTime(notice, "endTime");
        if (start && end && start->isBefore(now) && now.isBefore(*end))
            active.append(&notice);
    }
    if (active.isEmpty())
        return state.noticeText ? NoticeDecision{Action::Clear, {}, {}} : NoticeDecision{};

    const qint64 count = active.size();
    // count is not zero here, since an empty list has returned above. The second modulo keeps the
    // index in range for times before the epoch: with 3 notices, -1 % 3 is -1, plus 3 is 2.
    const qint64 index = ((now.millisecondsSinceEpoch() % count) + count) % count;
    const Json& pick = *active[index];
    const QString id = pick.contains("id") ? jsonText(pick["id"]) : QString();
    // The same notice picked again changes nothing, so with a single active notice it is not put
    // up anew each time.
    if (state.noticeText && state.noticeId == id)
        return {};

    const auto message = pick.find("message");
    if (message == pick.end() || !message->is_object())
        return {};
    std::optional<QString> text;
    if (locale.languageCode == QLatin1String("zh")) {
        if (locale.scriptCode == QLatin1String("Hant"))
            text = presentEntry(*message, "zh-Hant");
        if (!text)
            text = presentEntry(*message, "zh");
    } else {
        text = presentEntry(*message, locale.languageCode.toStdString().c_str());
    }
    if (!text)
        text = presentEntry(*message, "en");
    // The fallbacks above apply to missing or null entries only. An entry that is present but
    // empty ends the search, and the notice on show stays.
    if (!text || text->isEmpty())
        return {};
    return {Action::Show, id, *text};
}

} // namespace talvorin
