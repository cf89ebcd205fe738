// The order details' rules: the phone check as a whole-text match, the
// seat count, the reservation shown and sent on the store's wall clock
// whatever the device's zone, and what a save sends.
#include "cashier_fixtures.h"
#include "screens/cashier/order_edit_rules.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using namespace cashier;

// A blank field passes, so the phone stays optional. An accepted domestic number has eleven digits
// starting 020, 070, 080 or 090; after +81 the leading zero is gone, leaving ten. Single spaces or
// hyphens may sit between the groups, or be missing, but a doubled hyphen fails, as do full-width
// digits.
TEST(OrderDetails, APhoneIsAcceptedOnlyWhenTheWholeTextIsANumber) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"   ", true},
        {"09012345678", true},
        {"090-1234-5678", true},
        {"080 1234 5678", true},
        {" 070-12345678 ", true},
        {"020-1234-5678", true},
        {"+81 90-1234-5678", true},
        {"+8190 1234 5678", true},
        {"+81-80-1234-5678", true},
        {"12345", false},
        {"03-1234-5678", false},
        {"060-1234-5678", false},
        {"090-1234-56789", false},
        {"09012345678abc", false},  // begins with a number
        {"call +819012345678", false}, // ends with a number
        {"090--1234-5678", false},
        {"+82 90-1234-5678", false},
        {"０９０１２３４５６７８", false},
    };
    // Decoding as UTF-8 matters for the full-width row, whose digits are several bytes each.
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(isAcceptedPhone(QString::fromUtf8(text)), accepted) << text;
}

// Text that is not a whole number reads as 0, just as a negative does. "2.5" gives 0 and not 2, so
// nothing is truncated or rounded.
TEST(OrderDetails, SeatsReadAsAWholeNumberAndNeverBelowZero) {
    const std::pair<const char*, int> cases[] = {
        {"4", 4}, {" 12 ", 12}, {"0", 0}, {"-3", 0}, {"2.5", 0}, {"four", 0}, {"", 0},
    };
    for (const auto& [text, seats] : cases)
        EXPECT_EQ(seatCount(QString::fromUtf8(text)), seats) << text;
}

TEST(OrderDetails, TheReservationIsShownAndSentOnTheStoresClock) {
    const QString tokyo = QStringLiteral("Asia/Tokyo");
    Order order = orderOf("a", "R");
    // Tokyo is nine hours ahead of UTC the whole year, so 10:00 UTC has to be shown as 19:00 on
    // the same date.
    order.reservationTime = DateTime::utc(2025, 3, 8, 10, 0);
    const StoreSlot slot = storeSlotOf(order, tokyo);
    // Both halves are dereferenced below, so an unset slot has to stop the test here.
    ASSERT_TRUE(slot.isSet());
    EXPECT_EQ(*slot.date, QDate(2025, 3, 8));
    EXPECT_EQ(*slot.time, QTime(19, 0));
    EXPECT_EQ(slotText(slot), QString("2025-03-08 19:00"));

    // Saved unchanged: the same instant goes back.
    const DetailsUpdate same = detailsUpdate(order, {"", "", "2", slot}, tokyo);
    ASSERT_TRUE(same.info.reservationTime);
    EXPECT_EQ(same.info.reservationTime->toUtc(), DateTime::utc(2025, 3, 8, 10, 0));
    EXPECT_FALSE(same.info.clearReservationTime);

    // A store across a daylight-saving change: 02:30 on the morning the
    // clocks of New York jump, and an evening after it.
    const QString newYork = QStringLiteral("America/New_York");
    // By this evening New York is already on summer time, UTC-4, so 19:05 becomes 23:05 UTC. Using
    // the offset from before the morning's change would give 00:05 on the 9th.
    const StoreSlot evening{QDate(2026, 3, 8), QTime(19, 5)};
    EXPECT_EQ(detailsUpdate(order, {"", "", "", evening}, newYork).info.reservationTime,
              DateTime::utc(2026, 3, 8, 23, 5));
    // In January the offset is UTC-5, so 19:05 plus five hours passes midnight and the UTC date
    // moves on to the 16th.
    const StoreSlot winter{QDate(2026, 1, 15), QTime(19, 5)};
    EXPECT_EQ(detailsUpdate(order, {"", "", "", winter}, newYork).info.reservationTime,
              DateTime::utc(2026, 1, 16, 0, 5));
    // Tokyo is the fallback both when there are no settings and when "timezone" holds something
    // other than text, such as the number 9.
    EXPECT_EQ(storeZone(std::nullopt), tokyo);
    EXPECT_EQ(storeZone(SocketService::Json{{"timezone", "Europe/Paris"}}), "Europe/Paris");
    EXPECT_EQ(storeZone(SocketService::Json{{"timezone", 9}}), tokyo);
}

TEST(OrderDetails, ASaveSendsWhatWasTypedAndClearsOnlyAReservationThatWasThere) {
    const QString zone = QStringLiteral("Asia/Tokyo");
    Order reserved = orderOf("r", "R");
    reserved.customerName = QStringLiteral("Sato");
    reserved.reservationTime = DateTime::utc(2025, 3, 8, 10, 0);
    const Order walkIn = orderOf("w", "3");

    // The empty braces are a slot with neither date nor time. The name is blank after trimming, so
    // it is not sent; the phone loses its outer spaces but keeps its hyphens; "x" is no number, so
    // the seats become 0.
    const DetailsUpdate cleared = detailsUpdate(reserved, {"  ", " 090-1234-5678 ", "x", {}}, zone);
    EXPECT_FALSE(cleared.invalidPhone);
    EXPECT_EQ(cleared.info.customerName, std::nullopt) << "an emptied name keeps the old one";
    EXPECT_EQ(cleared.info.phoneNumber, QString("090-1234-5678"));
    EXPECT_EQ(cleared.needSeats, 0);
    EXPECT_TRUE(cleared.info.clearReservationTime);
    EXPECT_FALSE(cleared.info.reservationTime);

    // The walk-in has the same empty slot but no stored reservation, so the clear flag has to stay
    // off. It depends on the order as well as on the slot.
    const DetailsUpdate plain = detailsUpdate(walkIn, {" Kim ", "", "3", {}}, zone);
    EXPECT_EQ(plain.info.customerName, QString("Kim"));
    EXPECT_EQ(plain.info.phoneNumber, std::nullopt);
    EXPECT_EQ(plain.needSeats, 3);
    EXPECT_FALSE(plain.info.clearReservationTime) << "nothing to clear";

    const StoreSlot onlyDate{QDate(2025, 3, 8), std::nullopt};
    EXPECT_TRUE(detailsUpdate(reserved, {"", "", "", onlyDate}, zone).info.clearReservationTime)
        << "half a slot is no reservation";
    // A bad phone is reported through a flag on the result, which the caller has to look at before
    // sending.
    EXPECT_TRUE(detailsUpdate(walkIn, {"", "12345", "2", {}}, zone).invalidPhone);
}

TEST(OrderDetails, PickingHalfASlotFillsTheOtherHalfFromTheStoresNow) {
    // This is the store's wall clock reading, passed in so that the result does not depend on when
    // the test runs.
    const DateTime storeNow = DateTime::local(2025, 6, 1, 14, 37);
    const StoreSlot dated = withDate({}, QDate(2025, 6, 3), storeNow);
    EXPECT_EQ(*dated.time, QTime(14, 37));
    const StoreSlot timed = withTime({}, QTime(18, 30), storeNow);
    EXPECT_EQ(*timed.date, QDate(2025, 6, 1));
    // The slot already has 18:30, so only its date is replaced and the 14:37 of storeNow is not
    // used.
    const StoreSlot kept = withDate(timed, QDate(2025, 6, 9), storeNow);
    EXPECT_EQ(*kept.time, QTime(18, 30)) << "a chosen time stays";
    // The picker runs from 1 January of the year before to 31 December two years ahead: for 2025
    // that is 2024 to 2027.
    EXPECT_EQ(pickerRange(QDate(2025, 6, 1)),
              std::make_pair(QDate(2024, 1, 1), QDate(2027, 12, 31)));
    // Month and day are padded to two digits but the year is not, so 987 stays three digits long.
    EXPECT_EQ(dateText(QDate(987, 3, 8)), "987-03-08");
    EXPECT_EQ(timeText(QTime(9, 5)), "09:05");
}

} // namespace
} // namespace talvorin::test
