/*
 * Turns what the order dialogs hold into what a save sends, and an order's stored time back into
 * fields to edit. storeSlotOf() moves the reservation onto the store's wall clock, withDate() and
 * withTime() change that slot, and detailsUpdate() takes it back to UTC. Both directions must use
 * the same zone, or a reservation left unedited would shift on saving. The current time comes in
 * as an argument, so no function here reads a clock.
 */
#include "screens/cashier/order_edit_rules.h"

#include "services/timezone_helper.h"

#include <QRegularExpression>

namespace talvorin::cashier {

namespace {

QString pad2(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QDate dateOf(const DateTime& local) {
    return QDate(local.year(), local.month(), local.day());
}

} // namespace

QString storeZone(const std::optional<SocketService::Json>& storeStatus) {
    if (storeStatus && storeStatus->is_object()) {
        // The type is tested before each read, so a status that is no object, or a zone that is
        // missing, not text or blank, ends at the default.
        const auto it = storeStatus->find("timezone");
        if (it != storeStatus->end() && it->is_string()) {
            const QString zone = QString::fromStdString(it->get<std::string>()).trimmed();
            if (!zone.isEmpty())
                return zone;
        }
    }
    return QStringLiteral("Asia/Tokyo");
}

// "090-1234-5678" and "+81 90 1234 5678" pass; "0901234567" fails, as its last group has three
// digits.
bool isAcceptedPhone(const QString& text) {
    const QString phone = text.trimmed();
    if (phone.isEmpty())
        return true;
    // Both forms anchored as a whole: a text that only begins or ends with a
    // number is no number.
    static const QRegularExpression form(QStringLiteral(
        "^(?:0[2789]0[- ]?[0-9]{4}[- ]?[0-9]{4}|\\+81[- ]?[2789]0[- ]?[0-9]{4}[- ]?[0-9]{4})$"));
    return form.match(phone).hasMatch();
}

int seatCount(const QString& text) {
    bool ok = false;
    // A number too large for an int fails the conversion and so counts as 0 too.
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

StoreSlot storeSlotOf(const Order& order, const QString& zone) {
    if (!order.reservationTime)
        return {};
    const DateTime wall = TimezoneHelper::utcToStoreLocal(order.reservationTime->toUtc(), zone);
    return {dateOf(wall), QTime(wall.hour(), wall.minute())};
}

QString dateText(const QDate& date) {
    return QString::number(date.year()) + QLatin1Char('-') + pad2(date.month()) +
           QLatin1Char('-') + pad2(date.day());
}

QString timeText(const QTime& time) {
    return pad2(time.hour()) + QLatin1Char(':') + pad2(time.minute());
}

std::optional<QString> slotText(const StoreSlot& slot) {
    if (!slot.isSet())
        return std::nullopt;
    return dateText(*slot.date) + QLatin1Char(' ') + timeText(*slot.time);
}

std::pair<QDate, QDate> pickerRange(const QDate& today) {
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 2, 12, 31)};
}

StoreSlot withDate(StoreSlot slot, const QDate& date, const DateTime& storeNow) {
    slot.date = date;
    if (!slot.time)
        slot.time = QTime(storeNow.hour(), storeNow.minute());
    return slot;
}

StoreSlot withTime(StoreSlot slot, const QTime& time, const DateTime& storeNow) {
    // Rebuilt from hour and minute, so that seconds in the picked time never reach the slot.
    slot.time = QTime(time.hour(), time.minute());
    if (!slot.date)
        slot.date = dateOf(storeNow);
    return slot;
}

DetailsUpdate detailsUpdate(const Order& order, const DetailsInput& input, const QString& zone) {
    DetailsUpdate update;
    const QString phone = input.phone.trimmed();
    if (!isAcceptedPhone(phone)) {
        update.invalidPhone = true;
        return update;
    }
    update.needSeats = seatCount(input.seats);
    const QString name = input.name.trimmed();
    if (!name.isEmpty())
        update.info.customerName = name;
    if (!phone.isEmpty())
        update.info.phoneNumber = phone;
    // Half a slot takes the else branch like an empty one. With both halves set, 19:05 in
    // Asia/Tokyo is sent as 10:05 UTC.
    if (input.slot.isSet()) {
        const QDate& d = *input.slot.date;
        const QTime& t = *input.slot.time;
        // The wall clock is carried in a UTC value's fields: a device-local
        // value could not hold a time the device's own zone skips.
        const DateTime wall = DateTime::utc(d.year(), d.month(), d.day(), t.hour(), t.minute());
        update.info.reservationTime = TimezoneHelper::storeLocalToUtc(wall, zone);
    } else {
        // The flag stays false for an order that had no reservation, so there is no request to
        // clear nothing.
        update.info.clearReservationTime = order.reservationTime.has_value();
    }
    return update;
}

} // namespace talvorin::cashier
