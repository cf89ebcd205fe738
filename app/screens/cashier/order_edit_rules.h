#pragma once

#include "models/order.h"
#include "platform/date_time.h"
#include "services/socket_service.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

/// The order editing dialogs' rules as values: the store's zone, the phone
/// check, the seat count, the reservation as the store's wall clock and
/// what a save of the details sends.
namespace talvorin::cashier {

/// The store's zone: the store status's "timezone" text, else "Asia/Tokyo".
QString storeZone(const std::optional<SocketService::Json>& storeStatus);

/// A phone number the details accept: the whole trimmed text is 0, one of
/// 2, 7, 8 or 9, 0, four digits and four digits, or the same with "+81" in
/// place of the leading 0; a dash or a blank may stand between the groups.
/// The empty text is accepted (no number).
bool isAcceptedPhone(const QString& text);
/// The seat count typed: a whole number, trimmed; anything else, and a
/// negative number, counts as 0.
int seatCount(const QString& text);

/// The reservation as the details show and pick it, in the store's zone.
struct StoreSlot {
    std::optional<QDate> date;
    std::optional<QTime> time; ///< hour and minute
    bool isSet() const { return date && time; }
};
/// The order's reservation time on the store's wall clock; empty without one.
StoreSlot storeSlotOf(const Order& order, const QString& zone);
/// "2025-03-08 19:05" (year unpadded), or nothing when the slot is not set.
std::optional<QString> slotText(const StoreSlot& slot);
/// "2025-03-08" and "19:05": the picker buttons' labels.
QString dateText(const QDate& date);
QString timeText(const QTime& time);
/// The dates the picker offers around the store's `today`: 1 January of the
/// year before to 31 December two years after.
std::pair<QDate, QDate> pickerRange(const QDate& today);
/// A picked date; the time, when none was chosen, becomes `storeNow`'s.
StoreSlot withDate(StoreSlot slot, const QDate& date, const DateTime& storeNow);
/// A picked time; the date, when none was chosen, becomes `storeNow`'s.
StoreSlot withTime(StoreSlot slot, const QTime& time, const DateTime& storeNow);

/// What the details dialog's fields hold when saved.
struct DetailsInput {
    QString name;
    QString phone;
    QString seats;
    StoreSlot slot;
};
/// What a save sends, or why it cannot.
struct DetailsUpdate {
    /// The phone failed the check: nothing is sent.
    bool invalidPhone = false;
    int needSeats = 0;
    OrderInfo info;
};
/// The save: names and phones trimmed and sent only when not empty; the
/// reservation turned from the store's wall clock into UTC when date and
/// time are both set, else cleared when the order had one.
DetailsUpdate detailsUpdate(const Order& order, const DetailsInput& input, const QString& zone);

} // namespace talvorin::cashier
