// The rules of turning the cart into an order: which open order a cart joins,
// the serving checks, the order lines, the cart sheet's row actions, and the
// reservation details (phone forms, opening hours, the date range).
#include "customer_fixtures.h"
#include "generated/app_localizations.h"
#include "screens/customer/customer_ordering.h"
#include "services/timezone_helper.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::dish;
using test::entry;
using test::Json;

// Passed explicitly to the functions under test, so the expected values don't depend on the zone
// of the machine. Tokyo is nine hours ahead of UTC all year.
const QString kTokyo = QStringLiteral("Asia/Tokyo");
// Friday 2026-03-06 12:00 in Tokyo.
const DateTime kNow = DateTime::utc(2026, 3, 6, 3, 0);

// An order that can be extended as it stands: unpaid, with one line, and two hours old, well
// within the eight hours tested below. Each test changes just what it is about.
Order openOrder(const QString& id, const QString& table) {
    Order o = test::order(id, table, {test::orderLine(dish("1", 100))});
    o.createdAt = kNow.subtract(Duration::hours(2));
    return o;
}

// ---- the open order of a bound table ----------------------------------------------

TEST(OpenTableOrder, OnlyAnUnpaidLiveOrderOfTheTableOrItsMasterIsExtended) {
    // Each case changes one property of an order that would otherwise be accepted, so a refusal
    // can only come from that change.
    struct Case {
        const char* what;
        std::function<void(Order&)> change;
        bool extended;
    };
    // The age limit excludes its end: 7 h 59 min still passes and 8 h exactly does not. For
    // reservations the cases place the limit between 11 and 13 hours ahead without pinning it
    // down. A missing creation time counts as recent enough, and spaces around the table id are
    // ignored.
    const std::vector<Case> cases = {
        {"created two hours ago", [](Order&) {}, true},
        {"created 7 h 59 min ago",
         [](Order& o) { o.createdAt = kNow.subtract(Duration::minutes(7 * 60 + 59)); }, true},
        {"created 8 h ago", [](Order& o) { o.createdAt = kNow.subtract(Duration::hours(8)); },
         false},
        {"without a creation time", [](Order& o) { o.createdAt.reset(); }, true},
        {"paid", [](Order& o) { o.isPaid = true; }, false},
        {"cancelled", [](Order& o) { o.status = OrderStatus::cancelled; }, false},
        {"expired", [](Order& o) { o.status = OrderStatus::expired; }, false},
        {"completed but unpaid", [](Order& o) { o.status = OrderStatus::completed; }, true},
        {"a reservation 11 h ahead",
         [](Order& o) { o.reservationTime = kNow.add(Duration::hours(11)); }, true},
        {"a reservation 13 h ahead",
         [](Order& o) { o.reservationTime = kNow.add(Duration::hours(13)); }, false},
        {"for the master table", [](Order& o) { o.tableId = "5"; }, true},
        {"for the table written otherwise", [](Order& o) { o.tableId = " 3 "; }, true},
        {"for another table", [](Order& o) { o.tableId = "4"; }, false},
    };
    for (const Case& c : cases) {
        Order o = openOrder("o1", "3");
        c.change(o);
        const QList<Order> orders = {o};
        // "3" is the kiosk's own table and "5" its master. A bill under either one may be
        // extended, while table 4 is neither.
        EXPECT_EQ(findOpenTableOrder(orders, "3", "5", kNow) != nullptr, c.extended) << c.what;
    }
}

TEST(OpenTableOrder, TheFirstMatchInListOrderWins) {
    Order paid = openOrder("old", "3");
    paid.isPaid = true;
    // The paid order stands first to show that the search goes on past an order that doesn't
    // qualify. Of the two that do, "a" wins by its place in the list, as both have the same
    // creation time.
    const QList<Order> orders = {paid, openOrder("a", "3"), openOrder("b", "3")};
    // Here the table is passed as its own master, so both ids are the same.
    const Order* found = findOpenTableOrder(orders, "3", "3", kNow);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, "a");
}

// ---- the same-slot order of an unbound kiosk --------------------------------------

TEST(SameSlotOrder, OnlyThisTerminalsOpenOrderOfTheSameMinuteIsOffered) {
    const DateTime slot = DateTime::utc(2026, 3, 7, 3, 30);
    const QString me = QStringLiteral("me-123");
    auto slotOrder = [&](const QString& table) {
        Order o = test::order("s1", table);
        // Twenty seconds past the slot on purpose: times are compared to the minute, so 03:30:20
        // still matches 03:30:00, while 03:31:00 below does not.
        o.reservationTime = slot.add(Duration::seconds(20));
        o.customerId = me;
        return o;
    };
    struct Case {
        const char* what;
        Order order;
        bool offered;
    };
    Order other = slotOrder("takeaway");
    other.customerId = QStringLiteral("someone-else");
    Order anonymous = slotOrder("R");
    // The customer id is optional. An order without one can't be shown to belong to this terminal,
    // so it is not offered.
    anonymous.customerId.reset();
    Order paid = slotOrder("R");
    paid.isPaid = true;
    Order cancelled = slotOrder("takeaway");
    cancelled.status = OrderStatus::cancelled;
    Order expired = slotOrder("R");
    expired.status = OrderStatus::expired;
    Order nextMinute = slotOrder("R");
    nextMinute.reservationTime = slot.add(Duration::minutes(1));
    Order nextDay = slotOrder("R");
    // Same hour and minute on another date, which catches a comparison by time of day alone.
    nextDay.reservationTime = slot.add(Duration::days(1));
    // Only the table ids "takeaway" and exactly "R" count as slot orders. The other refusals each
    // spoil a single property of an order that would match.
    const std::vector<Case> cases = {
        {"my takeaway order", slotOrder("takeaway"), true},
        {"my table reservation", slotOrder("R"), true},
        {"a reservation under R2 (only exactly R)", slotOrder("R2"), false},
        {"a dining table", slotOrder("3"), false},
        {"another guest's bill", other, false},
        {"an order without a terminal id", anonymous, false},
        {"paid", paid, false},
        {"cancelled", cancelled, false},
        {"expired", expired, false},
        {"a minute later", nextMinute, false},
        {"the same minute a day later", nextDay, false},
    };
    for (const Case& c : cases) {
        const QList<Order> orders = {c.order};
        EXPECT_EQ(findSameSlotOrder(orders, slot, me) != nullptr, c.offered) << c.what;
    }
}

// ---- checks before placing ----------------------------------------------------------

TEST(ServingCheck, WeekdaysAndSlotsAreJudgedInTheStoreZone) {
    MenuItem weekdays = dish("30", 800);
    // Weekdays count from Monday as 1, so this dish is served from Monday to Friday: Friday noon
    // passes below and Saturday doesn't.
    weekdays.availableWeekdays = QList<int>{1, 2, 3, 4, 5};
    MenuItem lunch = dish("31", 900);
    lunch.servingTimeSlots = QList<ServingTimeSlot>{{"11:00", "14:00"}};
    // The results below are positions in this list: 0 and 2 are the weekday dish, 1 is the lunch
    // dish and 3 has no limits, so it is never reported.
    const QList<CartItem> cart = {entry(weekdays), entry(lunch), entry(weekdays),
                                  entry(dish("32", 500))};

    // Saturday 2026-03-07 14:00 in Tokyo is Saturday 05:00 UTC.
    const DateTime saturdayTwo = DateTime::utc(2026, 3, 7, 5, 0);
    EXPECT_EQ(entriesNotServedAt(cart, saturdayTwo, kTokyo), (QList<int>{0, 2}))
        << "14:00 still lies in the slot; the weekday dish is named once per portion";
    const DateTime saturdayAfter = DateTime::utc(2026, 3, 7, 5, 1);
    // One minute past the slot's end, at 14:01, the lunch dish at position 1 joins the list.
    EXPECT_EQ(entriesNotServedAt(cart, saturdayAfter, kTokyo), (QList<int>{0, 1, 2}));
    // Friday 23:30 UTC is already Saturday 08:30 in Tokyo.
    EXPECT_EQ(entriesNotServedAt(cart, DateTime::utc(2026, 3, 6, 23, 30), kTokyo),
              (QList<int>{0, 1, 2}));
    EXPECT_TRUE(entriesNotServedAt(cart, kNow, kTokyo).isEmpty()) << "Friday noon";
    // Names are built from positions, so the same dish at 0 and 2 appears twice.
    EXPECT_EQ(entryNames(cart, {0, 2}, AppLocale::en()), "#30 Dish 30, #30 Dish 30");
}

TEST(AvailabilityAtANewTime, SoldOutPreReleaseAndTakeawayRemoveEntries) {
    MenuItem soldOut = dish("40", 700);
    // Twenty hours after Friday noon is Saturday 08:00 in Tokyo. The dish is therefore still sold
    // out tonight at 19:00 but back next week.
    soldOut.soldOutUntil = kNow.add(Duration::hours(20)); // until tomorrow morning
    MenuItem later = dish("41", 700);
    later.preReleaseDate = kNow.add(Duration::days(3));
    MenuItem dineIn = dish("42", 700);
    dineIn.canTakeaway = false;
    const QList<CartItem> cart = {entry(soldOut), entry(later), entry(dineIn)};

    const DateTime tonight = kNow.add(Duration::hours(7));
    // The last argument says whether the order is a takeaway. With false the dine-in dish stays,
    // and only the sold-out and the unreleased dish are reported.
    EXPECT_EQ(entriesUnavailableAt(cart, tonight, kTokyo, false), (QList<int>{0, 1}));
    const DateTime nextWeek = kNow.add(Duration::days(7));
    EXPECT_TRUE(entriesUnavailableAt(cart, nextWeek, kTokyo, false).isEmpty());
    // A week later both dates have passed, so only the takeaway rule is left to remove an entry.
    EXPECT_EQ(entriesUnavailableAt(cart, nextWeek, kTokyo, true), (QList<int>{2}));
    EXPECT_EQ(entriesNotForTakeaway(cart), (QList<int>{2}));
}

// ---- order lines ---------------------------------------------------------------------

TEST(OrderLines, ABuffetFreePortionGoesOutAtZeroWithoutItsDiscountPrice) {
    MenuItem included = test::dishWithOptions("12", 900);
    included.discountPrice = 700.0;
    MenuItem plan = dish("800", 2980);
    const QList<CartItem> cart = {entry(plan), entry(included, {{"size", "L"}}, true)};
    // The list names the plan itself, "800", beside the dish, to show that being listed doesn't
    // make a plan free.
    BuffetContext buffet = BuffetContext::of(cart, {"12", "800"}, false);

    const QList<CartLine> lines = placeOrderLines(cart, buffet);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].item.price, 2980) << "a plan stays charged even when listed";
    EXPECT_EQ(lines[1].item.price, 0.0);
    // Setting the price to zero is not enough: with 700 left as its discount price, the free line
    // would still carry an amount.
    EXPECT_FALSE(lines[1].item.discountPrice.has_value());
    EXPECT_EQ(lines[1].selectedOptions->value("size"), "L");
    EXPECT_TRUE(lines[1].isTakeaway);
    EXPECT_TRUE(lines[0].selectedOptions.has_value()) << "an empty selection is sent as such";
    EXPECT_TRUE(lines[0].selectedOptions->isEmpty());

    // Without the plan the dish keeps its prices.
    const QList<CartItem> alone = {cart[1]};
    const QList<CartLine> charged =
        placeOrderLines(alone, BuffetContext::of(alone, {"12", "800"}, false));
    EXPECT_EQ(charged[0].item.price, 900);
    EXPECT_EQ(charged[0].item.discountPrice, 700.0);
}

TEST(OrderLines, AppendsFromALinkedChildTableCarryTheSeatAndThePrefix) {
    const QList<CartItem> cart = {entry(dish("1", 100)), entry(dish("2", 200), {{"size", "L"}})};
    // A default context holds no plan, so no price changes here and the test is about options and
    // messages only.
    const BuffetContext none;

    // nullopt as the last argument means that the order doesn't come from a linked child table, so
    // no seat option is added.
    const QList<CartLine> plain = appendOrderLines(cart, none, std::nullopt);
    EXPECT_FALSE(plain[0].selectedOptions.has_value()) << "no options: null";
    EXPECT_EQ(plain[1].selectedOptions->value("size"), "L");

    // With a child table each line gets the seat, including the first, which had no options and
    // would otherwise have been sent without any.
    const QList<CartLine> child = appendOrderLines(cart, none, QStringLiteral("6"));
    EXPECT_EQ(child[0].selectedOptions->value("座位/桌号"), "6桌");
    EXPECT_EQ(child[1].selectedOptions->value("座位/桌号"), "6桌");
    // The seat goes into the line's copy of the options. If it reached the cart, the entry would
    // keep the seat as if the guest had chosen it.
    EXPECT_EQ(cart[1].selectedOptions.size(), 1) << "the cart's own map is left alone";

    // The note is trimmed first. Blank text without a child table gives no message at all, while
    // with one the prefix is sent alone. A note that already starts with the prefix is not given a
    // second one.
    EXPECT_EQ(appendMessage("  ", std::nullopt), std::nullopt);
    EXPECT_EQ(appendMessage(" less salt ", std::nullopt), "less salt");
    EXPECT_EQ(appendMessage("", QStringLiteral("6")), "[来自6号桌]");
    EXPECT_EQ(appendMessage("less salt", QStringLiteral("6")), "[来自6号桌] less salt");
    EXPECT_EQ(appendMessage("[来自6号桌] less salt", QStringLiteral("6")), "[来自6号桌] less salt");
}

TEST(OrderLines, TheMealTimeReadsInTheStoreZoneWithoutLeadingZeros) {
    // 7 March 09:05 in Tokyo.
    EXPECT_EQ(formatMealTime(DateTime::utc(2026, 3, 7, 0, 5), kTokyo), "3/7 9:05");
    // 14:30 UTC plus nine hours is 23:30 on the same day. In the example above, the month, day and
    // hour lose their leading zeros but the minutes keep theirs: 9:05.
    EXPECT_EQ(formatMealTime(DateTime::utc(2026, 12, 24, 14, 30), kTokyo), "12/24 23:30");
}

TEST(OrderType, TheMasterOfABoundTableElseReservationOrTakeaway) {
    // One state is built up step by step, and each expectation rests on the changes before it. A
    // reservation needs both a time and guests to become "R".
    CustomerScreenState state;
    EXPECT_EQ(orderType(state, {}), "takeaway");
    state.reservationTime = kNow;
    EXPECT_EQ(orderType(state, {}), "takeaway") << "no guests";
    state.needSeats = 2;
    EXPECT_EQ(orderType(state, {}), "R");
    // The reservation time and the two seats are still set, so the results below show that a bound
    // table comes before them. The master's id is used when there is one, otherwise the kiosk's
    // own.
    state.kioskTableId = QStringLiteral("6");
    EXPECT_EQ(orderType(state, "5"), "5");
    EXPECT_EQ(orderType(state, {}), "6");
}

// ---- cart sheet row actions -------------------------------------------------------

TEST(CartSheetActions, PlusMinusBinAndTheTakeawayChipKeepTheRowsInOrder) {
    const MenuItem a = dish("1", 100);
    const MenuItem b = dish("2", 200);
    // Rows are groups of equal entries: dish 1 has positions 0 and 2, and dish 2 stands between
    // them. Row actions therefore have to cope with portions that aren't next to each other.
    QList<CartItem> cart = {entry(a), entry(b), entry(a)};
    const BuffetContext none;
    // The key outlives changes to the cart, whereas a group describes the cart at one moment. This
    // is why each action looks its group up again.
    const QString keyA = cartGroupKey(cart[0]);

    addOnePortion(cart, *findCartGroup(cart, none, keyA));
    ASSERT_EQ(cart.size(), 4);
    EXPECT_EQ(cart[3].item.id, "1") << "the copy stands after the row's last entry";
    EXPECT_NE(cart[3].serial, cart[2].serial) << "a new portion, not a copy of one";
    EXPECT_EQ(groupCartItems(cart, none).first().count(), 3);

    removeOnePortion(cart, *findCartGroup(cart, none, keyA));
    EXPECT_EQ(cart.size(), 3);
    EXPECT_EQ(cart[2].item.id, "1");

    // Flipping one of two rows of a dish merges them.
    cart.append(entry(a, {}, true));
    // The takeaway flag is part of what makes a row, so dish 1 now has two rows, one to eat in and
    // one to take away, with dish 2 as the third.
    EXPECT_EQ(groupCartItems(cart, none).size(), 3);
    flipGroupTakeaway(cart, *findCartGroup(cart, none, keyA));
    const QList<CartGroup> groups = groupCartItems(cart, none);
    ASSERT_EQ(groups.size(), 2);
    // Two flipped portions and the one that was already takeaway make three. The merged row comes
    // first because its first entry is at the start of the cart.
    EXPECT_EQ(groups[0].count(), 3);
    EXPECT_TRUE(groups[0].first.isTakeaway);

    // The group can be used directly, since the cart hasn't changed since `groups` was built. All
    // three portions go at once and only dish 2 is left.
    removeGroup(cart, groups[0]);
    ASSERT_EQ(cart.size(), 1);
    EXPECT_EQ(cart[0].item.id, "2");
    // Removing the only portion removes the row too; no entry with a count of zero stays behind.
    removeOnePortion(cart, *findCartGroup(cart, none, cartGroupKey(cart[0])));
    EXPECT_TRUE(cart.isEmpty());
    EXPECT_FALSE(findCartGroup(cart, none, keyA).has_value());
}

TEST(CartSheetActions, OptionsReadWithTheirExtraPriceAndUnknownOnesAreLeftOut) {
    const MenuItem item = test::dishWithOptions();
    // An extra price is shown only where there is one: "hot" adds ¥50, while size S costs nothing
    // more and gets no brackets.
    EXPECT_EQ(selectedOptionsText(entry(item, {{"spice", "hot"}, {"size", "S"}}), AppLocale::en()),
              "spice: hot (+¥50), size: S");
    // Neither the option "gone" nor the size "XL" exists on the dish. Both are dropped without
    // leaving an empty label or a stray comma.
    EXPECT_EQ(selectedOptionsText(entry(item, {{"gone", "x"}, {"size", "XL"}, {"size", "L"}}),
                                  AppLocale::en()),
              "size: L (+¥100)");
}

// ---- reservation details -----------------------------------------------------------

TEST(PhoneForms, MobileNumbersInDomesticAndInternationalForm) {
    // The accepted numbers have 11 digits starting with 070, 080 or 090, or +81 in place of the
    // leading zero. Single hyphens or spaces may separate the groups, and spaces at the ends are
    // ignored. Ten or twelve digits, a doubled hyphen, a landline prefix and full-width digits are
    // refused.
    const std::vector<std::pair<QString, bool>> cases = {
        {"090-1234-5678", true},   {"090 1234 5678", true},  {"09012345678", true},
        {" 080-1234-5678 ", true}, {"+81-90-1234-5678", true}, {"+819012345678", true},
        {"+81 70 1234 5678", true}, {"03-1234-5678", false},  {"090123456789", false},
        {"0901234567", false},     {"090--1234-5678", false}, {"０９０１２３４５６７８", false},
        {"", false},               {"090-1234-5678x", false},
    };
    for (const auto& [phone, valid] : cases)
        EXPECT_EQ(isValidPhoneNumber(phone), valid) << phone.toStdString();
}

TEST(OpeningHours, TheWeekdaysRangesOrTheOverrideOfTheDayDecide) {
    // The data mixes normal days with awkward ones: a range past midnight, an empty list, Friday
    // entries of the wrong shape and weekdays left out. The overrides all fall on Mondays, which
    // would otherwise be open at noon, and one date appears twice.
    const Json status = Json::parse(R"({
        "allWorkHours": {
            "monday": [{"open": "11:00", "close": "14:00"}, {"open": "17:00", "close": "22:00"}],
            "tuesday": [{"open": "22:00", "close": "02:00"}],
            "wednesday": [],
            "friday": [{"open": "11:00"}, "nonsense", {"open": "12:00", "close": "13:00"}]
        },
        "upcomingOverrides": [
            {"date": "2026-03-16", "hours": []},
            {"date": "2026-03-23"},
            {"date": "2026-03-30", "hours": [{"open": "09:00", "close": "10:00"}]},
            {"date": "2026-03-30", "hours": [{"open": "00:00", "close": "23:59"}]}
        ]
    })");
    const QDate monday(2026, 3, 9);
    struct Case {
        QDate date;
        QTime time;
        bool valid;
        const char* what;
    };
    // A range includes its opening minute and excludes its closing one, so 13:59 passes and 14:00
    // doesn't. On 30 March noon is refused although the second override for that date would allow
    // it: the first one decides, and it also replaces Monday's usual ranges.
    const std::vector<Case> cases = {
        {monday, {11, 0}, true, "the opening minute"},
        {monday, {13, 59}, true, "the last minute"},
        {monday, {14, 0}, false, "the closing minute"},
        {monday, {10, 59}, false, "before opening"},
        {monday, {18, 0}, true, "the second range"},
        {QDate(2026, 3, 10), {23, 0}, false, "a range past midnight accepts nothing"},
        {QDate(2026, 3, 11), {12, 0}, false, "a weekday without ranges is closed"},
        {QDate(2026, 3, 12), {12, 0}, false, "a weekday without an entry is closed"},
        {QDate(2026, 3, 13), {12, 30}, true, "ranges of another shape are skipped"},
        {QDate(2026, 3, 16), {12, 0}, false, "an override with empty hours closes a Monday"},
        {QDate(2026, 3, 23), {12, 0}, false, "an override without hours closes a Monday"},
        {QDate(2026, 3, 30), {9, 30}, true, "the first override's special hours"},
        {QDate(2026, 3, 30), {12, 0}, false, "outside the special hours"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isReservationTimeValid(status, c.date, c.time), c.valid) << c.what;

    // 03:00 lies outside each Monday range above, so it can pass here only because there are no
    // hours to check against.
    EXPECT_TRUE(isReservationTimeValid(Json::parse(R"({"isOpen": true})"), monday, QTime(3, 0)))
        << "no opening hours: every time";
    // No status at all is treated like a status without hours.
    EXPECT_TRUE(isReservationTimeValid(std::nullopt, monday, QTime(3, 0)));
    EXPECT_TRUE(isReservationTimeValid(status, std::nullopt, QTime(3, 0))) << "nothing chosen";
}

TEST(ReservationDates, FromTheStoresTodayToSixMonthsLater) {
    // kNow is 6 March at noon in Tokyo. Both ends are calendar dates in the store's zone, six
    // months apart.
    ReservationDateRange range = reservationDateRange(kNow, kTokyo);
    EXPECT_EQ(range.first, QDate(2026, 3, 6));
    EXPECT_EQ(range.last, QDate(2026, 9, 6));
    // 15:30 UTC is already the next day in Tokyo.
    range = reservationDateRange(DateTime::utc(2026, 8, 30, 15, 30), kTokyo);
    EXPECT_EQ(range.first, QDate(2026, 8, 31));
    // The start is 31 August, and six months later would be 31 February 2027. That month has 28
    // days, so the three left over lead to 3 March. QDate::addMonths() would stop at 28 February
    // instead.
    EXPECT_EQ(range.last, QDate(2027, 3, 3)) << "31 February rolls on into March";
}

TEST(ReservationDates, TheShownTimeIsStoreLocalWithAShortWeekday) {
    const AppLocalizations& ja = AppLocalizations::of(AppLocale::ja());
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    // The UTC time is given in three parts after conversion, 03:30 plus nine hours being 12:30.
    // The localizations passed in decide the weekday's wording, as the English and Japanese
    // results show.
    const DateTime at = DateTime::utc(2026, 3, 7, 3, 30); // Saturday 12:30 in Tokyo
    EXPECT_EQ(shownReservationTime(at, kTokyo, en).text(), "2026-03-07 (Sat) 12:30");
    EXPECT_EQ(shownReservationTime(at, kTokyo, ja).weekday, "土曜日");
}

} // namespace
} // namespace talvorin
