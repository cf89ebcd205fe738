/*
 * Turns the customer's cart into order data and checks it against store times, takeaway rules and
 * reservation hours. Times are converted to the store's zone first, then compared as zero-padded
 * "HH:mm" text or split into fields for display. The order searches return pointers into the
 * caller's list, the checks return cart positions, and the line builders copy entries, so the cart
 * stays untouched until delivery. Only applyDelivery() changes its arguments: it settles a sent
 * order by ticket and, on confirmation, removes the portions that went out.
 */
#include "screens/customer/customer_ordering.h"

#include "generated/app_localizations.h"
#include "models/buffet.h"
#include "models/money.h"
#include "services/timezone_helper.h"

#include <QRegularExpression>

#include <algorithm>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

// orderType() hands out this value and the next as order targets, and findSameSlotOrder() looks
// for exactly these spellings, so both places must keep using the same constants.
const QString kTakeaway = QStringLiteral("takeaway");
const QString kReservation = QStringLiteral("R");
const QString kSeatOption = QStringLiteral("座位/桌号");

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Fixed width makes text order equal time order. Without the padding, "9:05" would sort after
// "10:00".
QString clockText(const DateTime& storeLocal) {
    return twoDigits(storeLocal.hour()) + QLatin1Char(':') + twoDigits(storeLocal.minute());
}

// Paid orders are not covered here; both searches test isPaid separately.
bool isClosed(const Order& order) {
    return order.status == OrderStatus::cancelled || order.status == OrderStatus::expired;
}

// Compares calendar minutes, not distance: 10:00:00 and 10:00:59 match, while 10:00:59 and
// 10:01:00 do not.
bool sameUtcMinute(const DateTime& a, const DateTime& b) {
    const DateTime::Fields x = a.toUtc().fields();
    const DateTime::Fields y = b.toUtc().fields();
    return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour &&
           x.minute == y.minute;
}

/// Not served at this store-local time: weekday list or serving slots.
bool notServed(const MenuItem& item, const DateTime& storeLocal) {
    // No list means no weekday limit, but a list that is present and empty excludes every day.
    if (item.availableWeekdays && !item.availableWeekdays->contains(storeLocal.weekday()))
        return true;
    if (item.servingTimeSlots && !item.servingTimeSlots->isEmpty()) {
        const QString clock = clockText(storeLocal);
        for (const ServingTimeSlot& slot : *item.servingTimeSlots) {
            // A text comparison that relies on slots being written as "HH:mm". A slot from 11:00
            // to 14:00 still serves during the whole minute 14:00, and no longer at 14:01.
            if (slot.start <= clock && clock <= slot.end)
                return false;
        }
        return true;
    }
    return false;
}

// Both line builders go through this, so a free portion is priced alike in a new order and in an
// append. The cart's own dish keeps its price.
MenuItem chargedCopy(const MenuItem& item, const BuffetContext& buffet) {
    if (!isBuffetFree(item, buffet))
        return item;
    MenuItem copy = item.copyWith(MenuItemChanges{.price = 0.0});
    // A free portion has nothing to discount: a discount price left on it
    // would be charged in place of the 0.
    copy.discountPrice.reset();
    return copy;
}

// The result points into the caller's JSON and lasts only as long as that value is alive and
// unchanged. A key holding JSON null gives a non-null pointer, so callers still check the type.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Missing and non-string values both become an empty string; the type check keeps get() from
// throwing.
QString textMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

} // namespace

// ---- order target and open orders ------------------------------------------------

QString orderType(const CustomerScreenState& state, const QString& masterOfBound) {
    // A bound table wins over any reservation data in the state.
    if (state.hasTable())
        return masterOfBound.isEmpty() ? state.kioskTableId->trimmed() : masterOfBound;
    // A time alone is not enough: without at least one seat the order counts as takeaway.
    if (state.reservationTime && state.needSeats.value_or(0) > 0)
        return kReservation;
    return kTakeaway;
}

// The first match in list order wins. The pointer refers to an element of `orders`, so it must not
// be used once that list is changed or gone.
const Order* findOpenTableOrder(const QList<Order>& orders, const QString& boundTable,
                                const QString& masterTable, const DateTime& now) {
    const QString bound = boundTable.trimmed().toLower();
    const QString master = masterTable.trimmed().toLower();
    // The limit itself still passes, because only a reservation strictly after it is skipped: at
    // 10:00, one for 22:00 the same day qualifies.
    const DateTime latestReservation = now.add(Duration::hours(12));
    for (const Order& order : orders) {
        const QString table = order.tableId.trimmed().toLower();
        if (table != master && table != bound)
            continue;
        if (order.isPaid || isClosed(order))
            continue;
        // Whole hours are compared, so an order 7 h 59 min old still qualifies and one of 8 h does
        // not. Orders without a creation time are not limited by age.
        if (order.createdAt && now.difference(*order.createdAt).inHours() > 7)
            continue;
        if (order.reservationTime && order.reservationTime->isAfter(latestReservation))
            continue;
        return &order;
    }
    return nullptr;
}

const Order* findSameSlotOrder(const QList<Order>& orders, const DateTime& reservationTime,
                               const std::optional<QString>& customerId) {
    // Without this guard, an order with an equally empty customer id would pass the comparison
    // below and be offered as this guest's own. The returned pointer again belongs to `orders`.
    if (!customerId || customerId->isEmpty())
        return nullptr;
    for (const Order& order : orders) {
        if (order.tableId != kTakeaway && order.tableId != kReservation)
            continue;
        if (!order.reservationTime || !sameUtcMinute(*order.reservationTime, reservationTime))
            continue;
        if (order.isPaid || isClosed(order) || order.customerId != customerId)
            continue;
        return &order;
    }
    return nullptr;
}

// ---- checks before placing ----------------------------------------------------------

QList<int> entriesNotServedAt(const QList<CartItem>& cart, const DateTime& at,
                              const QString& storeZone) {
    const DateTime storeLocal = TimezoneHelper::utcToStoreLocal(at.toUtc(), storeZone);
    QList<int> positions;
    for (int i = 0; i < int(cart.size()); ++i) {
        if (notServed(cart[i].item, storeLocal))
            positions.append(i);
    }
    return positions;
}

QList<int> entriesNotForTakeaway(const QList<CartItem>& cart) {
    QList<int> positions;
    for (int i = 0; i < int(cart.size()); ++i) {
        if (cart[i].item.canTakeaway == false)
            positions.append(i);
    }
    return positions;
}

QList<int> entriesUnavailableAt(const QList<CartItem>& cart, const DateTime& reservationTime,
                                const QString& storeZone, bool takeawayApplies) {
    const DateTime storeLocal = TimezoneHelper::utcToStoreLocal(reservationTime.toUtc(), storeZone);
    QList<int> positions;
    for (int i = 0; i < int(cart.size()); ++i) {
        const MenuItem& item = cart[i].item;
        // The serving check needs the store's local clock, while pre-release and sold-out are
        // judged at the instant itself. A dish released exactly at the reservation time is
        // available.
        const bool unavailable =
            notServed(item, storeLocal) ||
            (item.preReleaseDate && item.preReleaseDate->isAfter(reservationTime)) ||
            item.isSoldOutAt(reservationTime) || (takeawayApplies && item.canTakeaway == false);
        if (unavailable)
            positions.append(i);
    }
    return positions;
}

QString entryNames(const QList<CartItem>& cart, const QList<int>& positions,
                   const AppLocale& locale) {
    QStringList names;
    for (int i : positions) {
        // Positions belong to the cart they were computed from. Ones beyond its end are skipped,
        // but after a removal a position still in range may name a different dish.
        if (i >= 0 && i < int(cart.size()))
            names.append(cart[i].item.getName(locale));
    }
    return names.join(QStringLiteral(", "));
}

// ---- order lines ---------------------------------------------------------------------

QList<CartLine> placeOrderLines(const QList<CartItem>& cart, const BuffetContext& buffet) {
    QList<CartLine> lines;
    lines.reserve(cart.size());
    // One line per cart entry, with no grouping, so equal dishes stay separate lines.
    for (const CartItem& entry : cart) {
        CartLine line;
        line.item = chargedCopy(entry.item, buffet);
        line.selectedOptions = entry.selectedOptions;
        line.isTakeaway = entry.isTakeaway;
        lines.append(std::move(line));
    }
    return lines;
}

QList<CartLine> appendOrderLines(const QList<CartItem>& cart, const BuffetContext& buffet,
                                 const std::optional<QString>& childTable) {
    QList<CartLine> lines;
    lines.reserve(cart.size());
    for (const CartItem& entry : cart) {
        CartLine line;
        line.item = chargedCopy(entry.item, buffet);
        // Works on a copy, so the seat entry never ends up in the cart and a later attempt starts
        // from the guest's own choices.
        TextMap options = entry.selectedOptions;
        if (childTable)
            options.insert(kSeatOption, *childTable + QStringLiteral("桌"));
        // Left unset when there is nothing to say, unlike in placeOrderLines(), which assigns the
        // options in each case.
        if (!options.isEmpty())
            line.selectedOptions = std::move(options);
        line.isTakeaway = entry.isTakeaway;
        lines.append(std::move(line));
    }
    return lines;
}

std::optional<QString> appendMessage(const QString& note,
                                     const std::optional<QString>& childTable) {
    QString message = note.trimmed();
    if (childTable) {
        const QString prefix = QStringLiteral("[来自") + *childTable + QStringLiteral("号桌]");
        if (message.isEmpty())
            message = prefix;
        else if (!message.contains(prefix))
            message = prefix + QLatin1Char(' ') + message;
    }
    if (message.isEmpty())
        return std::nullopt;
    return message;
}

QString formatMealTime(const DateTime& instant, const QString& storeZone) {
    const DateTime local = TimezoneHelper::utcToStoreLocal(instant.toUtc(), storeZone);
    // Only the minutes are padded: 5 March, 09:05 store time, gives "3/5 9:05". That makes the
    // text fit for display, not for comparing.
    return QString::number(local.month()) + QLatin1Char('/') + QString::number(local.day()) +
           QLatin1Char(' ') + QString::number(local.hour()) + QLatin1Char(':') +
           twoDigits(local.minute());
}

// ---- cart sheet row actions -------------------------------------------------------

std::optional<CartGroup> findCartGroup(const QList<CartItem>& cart, const BuffetContext& buffet,
                                       const QString& key) {
    // Groups are formed anew from the current cart on each call, so a key from an older view finds
    // the group as it is now, or nothing once its portions are gone.
    for (const CartGroup& group : groupCartItems(cart, buffet)) {
        if (cartGroupKey(group.first) == key)
            return group;
    }
    return std::nullopt;
}

QString selectedOptionsText(const CartItem& entry, const AppLocale& locale) {
    QStringList parts;
    for (const TextMap::Entry& pair : entry.selectedOptions.entries()) {
        // Entries hold ids, resolved against the dish as it is now. An option or choice that no
        // longer exists is left out instead of showing a raw id.
        const MenuOption* option = entry.item.findOption(pair.first);
        if (!option)
            continue;
        const auto choice =
            std::find_if(option->choices.begin(), option->choices.end(),
                         [&](const OptionChoice& c) { return c.id == pair.second; });
        if (choice == option->choices.end())
            continue;
        QString text = option->getName(locale) + QStringLiteral(": ") + choice->getName(locale);
        // Only surcharges are shown; a zero or negative adjustment adds no text.
        if (choice->priceAdjustment && *choice->priceAdjustment > 0)
            text += QStringLiteral(" (+") + money::yen(*choice->priceAdjustment) + QLatin1Char(')');
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

// ---- reservation details -----------------------------------------------------------

bool isValidPhoneNumber(const QString& phone) {
    // Static, so each pattern is compiled once. The \A and \z anchors demand that the whole text
    // match. "090-1234-5678" passes here and "+81 90 1234 5678" below, but "+81 090 1234 5678"
    // fails both, as the leading 0 must go after the country code.
    static const QRegularExpression domestic(
        QStringLiteral("\\A0[2789]0[- ]?[0-9]{4}[- ]?[0-9]{4}\\z"));
    static const QRegularExpression international(
        QStringLiteral("\\A\\+81[- ]?[2789]0[- ]?[0-9]{4}[- ]?[0-9]{4}\\z"));
    const QString text = phone.trimmed();
    return domestic.match(text).hasMatch() || international.match(text).hasMatch();
}

bool isReservationTimeValid(const std::optional<Json>& storeStatus,
                            const std::optional<QDate>& date, const std::optional<QTime>& time) {
    // An unfinished choice is not reported as an error. The validity test also protects the
    // weekday lookup below, since dayOfWeek() returns 0 for an invalid date and would index before
    // the array.
    if (!date || !time || !date->isValid() || !time->isValid())
        return true;
    if (!storeStatus || !storeStatus->is_object())
        return true;
    const Json* workHours = member(*storeStatus, "allWorkHours");
    if (!workHours)
        return true;
    static const char* const weekdays[] = {"monday", "tuesday",  "wednesday", "thursday",
                                           "friday", "saturday", "sunday"};
    // Qt counts Monday as 1 and Sunday as 7, hence the minus one. The array order must stay Monday
    // first.
    const Json* ranges = member(*workHours, weekdays[date->dayOfWeek() - 1]);
    const std::string day = date->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    if (const Json* overrides = member(*storeStatus, "upcomingOverrides");
        overrides && overrides->is_array()) {
        for (const Json& entry : *overrides) {
            const Json* on = member(entry, "date");
            if (on && on->is_string() && on->get<std::string>() == day) {
                // Replaces the weekday's ranges completely. An override without "hours" leaves a
                // null pointer, which counts as closed below, even if the weekday itself has
                // ranges. The first entry for the date wins.
                ranges = member(entry, "hours");
                break;
            }
        }
    }
    if (!ranges || !ranges->is_array() || ranges->empty())
        return false;
    const QString clock = time->toString(QStringLiteral("HH:mm"));
    for (const Json& range : *ranges) {
        const QString open = textMember(range, "open");
        const QString close = textMember(range, "close");
        if (open.isEmpty() || close.isEmpty())
            continue;
        // The closing time is excluded, unlike the end of a dish's serving slot: with 11:00 to
        // 14:00, 13:59 is accepted and 14:00 is not. As text, this needs "HH:mm" in the store data
        // too.
        if (open <= clock && clock < close)
            return true;
    }
    return false;
}

ReservationDateRange reservationDateRange(const DateTime& now, const QString& storeZone) {
    const DateTime local = TimezoneHelper::utcToStoreLocal(now.toUtc(), storeZone);
    const QDate today(local.year(), local.month(), local.day());
    // Month plus six; a day the month lacks rolls on (31 August: 3 March).
    int month = today.month() + 6;
    int year = today.year();
    // At most one wrap is needed, as the month is 18 at the highest: September gives 15, which
    // becomes March of the next year.
    if (month > 12) {
        month -= 12;
        ++year;
    }
    // Counting on from the 1st always starts at a valid date; building the date directly with a
    // day the month lacks would give an invalid QDate.
    const QDate last = QDate(year, month, 1).addDays(today.day() - 1);
    return {today, last};
}

QString ShownReservationTime::text() const {
    return date + QStringLiteral(" (") + weekday + QStringLiteral(") ") + time;
}

ShownReservationTime shownReservationTime(const DateTime& instant, const QString& storeZone,
                                          const AppLocalizations& l10n) {
    const DateTime local = TimezoneHelper::utcToStoreLocal(instant.toUtc(), storeZone);
    QString name;
    switch (local.weekday()) {
    case 1:
        name = l10n.monday();
        break;
    case 2:
        name = l10n.tuesday();
        break;
    case 3:
        name = l10n.wednesday();
        break;
    case 4:
        name = l10n.thursday();
        break;
    case 5:
        name = l10n.friday();
        break;
    case 6:
        name = l10n.saturday();
        break;
    // Sunday, the weekday numbered 7.
    default:
        name = l10n.sunday();
        break;
    }
    ShownReservationTime shown;
    shown.date = QString::number(local.year()) + QLatin1Char('-') + twoDigits(local.month()) +
                 QLatin1Char('-') + twoDigits(local.day());
    // Cuts by characters, not by meaning: "Monday" becomes "Mon", and a name of three characters
    // or fewer stays whole.
    shown.weekday = name.left(3);
    shown.time = clockText(local);
    return shown;
}

QString orderNotConfirmedText(const AppLocale& locale) {
    const QString& language = locale.languageCode;
    // Chinese without the script code "Hant" gets the simplified text, and a language not listed
    // here falls through to English. orderOnItsWayText() chooses the same way, so a new language
    // belongs in both.
    if (language == QLatin1String("zh"))
        return locale.scriptCode == QLatin1String("Hant")
                   ? QStringLiteral("您的訂單尚未獲得確認。我們會與店家核對，如有需要會自動重新送出，"
                                    "請勿重複點餐。如有疑問請洽詢店員。")
                   : QStringLiteral("您的订单尚未得到确认。我们会与店铺核对，如有需要会自动重新发送，"
                                    "请勿重复下单。如有疑问请咨询店员。");
    if (language == QLatin1String("ja"))
        return QStringLiteral("ご注文はまだ確認できていません。店舗に確認し、必要な場合は自動で再送信します"
                              "ので、同じご注文を繰り返さないでください。ご不明な点はスタッフにお尋ねください。");
    if (language == QLatin1String("ko"))
        return QStringLiteral("주문이 아직 확인되지 않았습니다. 매장에 확인한 뒤 필요하면 자동으로 다시 "
                              "보내 드리니 같은 주문을 다시 하지 마세요. 궁금한 점은 직원에게 문의해 주세요.");
    return QStringLiteral("Your order is not confirmed yet. We are checking with the store and will "
                          "send it again if needed, so please don't order it twice. Our staff can "
                          "help.");
}

// The ticket alone links a report to its order. Settled orders are erased from `sent`, which is
// why a repeated report finds nothing and cannot touch the cart again.
SentOrderChange applyDelivery(QList<SentOrder>& sent, QList<CartItem>& cart, QString& note,
                              const OrderDeliveryReport& report) {
    const auto it = std::find_if(sent.begin(), sent.end(),
                                 [&](const SentOrder& s) { return s.ticket == report.ticket; });
    if (it == sent.end())
        return SentOrderChange::none;
    switch (report.delivery) {
    case OrderDelivery::unconfirmed:
        // The order stays in the list, so a later confirmation or refusal with the same ticket can
        // still settle it.
        it->unconfirmed = true;
        return SentOrderChange::unconfirmed;
    case OrderDelivery::refused:
        sent.erase(it);
        return SentOrderChange::refused;
    case OrderDelivery::confirmed: {
        // Dishes added while it was on its way stay, and so does a note
        // changed meanwhile.
        const SentOrder done = *it;
        // Erasing invalidates the iterator, so the serials and note used below come from the copy
        // taken before.
        sent.erase(it);
        // Matching by serial rather than by dish keeps an identical portion that was added after
        // sending.
        cart.removeIf([&](const CartItem& entry) { return done.serials.contains(entry.serial); });
        // Only the current note is trimmed for this comparison, so the stored note has to be kept
        // in trimmed form to match.
        if (note.trimmed() == done.note)
            note.clear();
        return SentOrderChange::confirmed;
    }
    }
    return SentOrderChange::none;
}

QString orderOnItsWayText(const AppLocale& locale) {
    const QString& language = locale.languageCode;
    if (language == QLatin1String("zh"))
        return locale.scriptCode == QLatin1String("Hant")
                   ? QStringLiteral("訂單正在送出，請稍候。")
                   : QStringLiteral("订单正在提交，请稍候。");
    if (language == QLatin1String("ja"))
        return QStringLiteral("ご注文を送信しています。少々お待ちください。");
    if (language == QLatin1String("ko"))
        return QStringLiteral("주문을 보내는 중입니다. 잠시만 기다려 주세요.");
    return QStringLiteral("Your order is on its way. Please wait a moment.");
}

} // namespace talvorin
