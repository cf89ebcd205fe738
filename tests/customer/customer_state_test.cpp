// The customer screen's state and rules without widgets: cart keys, groups
// and prices with the buffet, the add checks at the order time in store
// time, reservations and the notice rotation.
#include "customer_fixtures.h"
#include "models/buffet.h"
#include "screens/customer/customer_screen_state.h"
#include "widgets/options_dialog.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::dish;
using test::entry;
using test::Json;

// Tokyo keeps UTC+9 all year, so every UTC instant below turns into store time by adding nine
// hours, with no summer-time shift to allow for.
const QString kTokyo = QStringLiteral("Asia/Tokyo");

// ---- cart keys and groups ---------------------------------------------------------

TEST(CartGroupKey, FollowsDishFlagAndSortedPairs) {
    const MenuItem d = test::dishWithOptions("12");
    // The key is the dish id, the takeaway flag and the option pairs, joined by double
    // underscores. Each pair is option:choice and pairs are joined by a bar, so the first row
    // reads size:L before spice:hot although spice was given first. Without the sort, two
    // identical portions would land in different rows of the cart.
    struct Case {
        const char* why;
        CartItem entry;
        const char* key;
    } cases[] = {
        {"pairs sorted by option id", entry(d, {{"spice", "hot"}, {"size", "L"}}),
         "12__false__size:L|spice:hot"},
        {"insertion order does not matter", entry(d, {{"size", "L"}, {"spice", "hot"}}),
         "12__false__size:L|spice:hot"},
        {"no options ends with the separator", entry(d), "12__false__"},
        {"takeaway flag is part of the key", entry(d, {}, true), "12__true__"},
        {"code-unit order, capitals first", entry(d, {{"b", "1"}, {"B", "2"}}),
         "12__false__B:2|b:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cartGroupKey(c.entry), QString::fromUtf8(c.key)) << c.why;
}

TEST(CartGroups, FoldEqualEntriesInOrderOfFirstAppearance) {
    const MenuItem a = dish("1", 500);
    const MenuItem b = dish("2", 700);
    // Positions 0 and 2 share the key 1__false__, position 1 has 2__false__ and position 3 has
    // 1__true__, so four entries must fold into three groups.
    const QList<CartItem> cart = {entry(a), entry(b), entry(a), entry(a, {}, true)};
    const QList<CartGroup> groups = groupCartItems(cart, {});
    // This has to be an ASSERT: the lines below index the groups up to 2, and a shorter list would
    // be read past its end if the test went on.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].first.item.id, "1");
    // The indices are positions in the cart, in ascending order, so a row on screen can be traced
    // back to the entries it stands for.
    EXPECT_EQ(groups[0].indices, (QList<int>{0, 2}));
    EXPECT_EQ(groups[1].indices, (QList<int>{1}));
    EXPECT_EQ(groups[2].indices, (QList<int>{3})) << "the takeaway portion is a row of its own";
    EXPECT_TRUE(groupCartItems({}, {}).isEmpty());
    EXPECT_EQ(cartCountsByDish(cart).value("1"), 3) << "counts ignore options and flags";
}

// ---- prices -------------------------------------------------------------------------

TEST(CartPrices, UnitAndBasePricesByCase) {
    // The two prices start from different figures: the unit price from the discount price of 800,
    // the base price from the list price of 1000. The chosen option is added to both, so L (+100)
    // gives 900 and 1100, and less (-30) gives 770 and 970.
    MenuItem offer = dish("5", 1000);
    offer.discountPrice = 800;
    offer.options =
        QList<MenuOption>{test::option("size", {test::choice("S"), test::choice("L", 100)}),
                          test::option("cut", {test::choice("less", -30)})};
    const BuffetContext noBuffet;
    const BuffetContext buffet{{"5", "800"}, true};
    // In the third row neither pair adds anything: the option "gone" is not on the dish, and
    // "size" is but has no choice XL. The last three rows show that a dish costs 0 only when it is
    // listed as included, is not itself a plan and a plan is running.
    struct Case {
        const char* why;
        CartItem entry;
        BuffetContext buffet;
        double unit;
        double base;
    } cases[] = {
        {"discount price plus the choice", entry(offer, {{"size", "L"}}), noBuffet, 900, 1100},
        {"negative adjustments count", entry(offer, {{"cut", "less"}}), noBuffet, 770, 970},
        {"an option the dish no longer has adds nothing",
         entry(offer, {{"gone", "x"}, {"size", "XL"}}), noBuffet, 800, 1000},
        {"buffet-free: unit 0, base keeps the option", entry(offer, {{"size", "L"}}), buffet, 0,
         1100},
        {"a plan listed among the included ids is still charged", entry(dish("800", 2980)), buffet,
         2980, 2980},
        {"included dish without a running plan is charged", entry(offer),
         BuffetContext{{"5"}, false}, 800, 1000},
    };
    // The base price takes no buffet context, so it stays the same whether or not the dish is
    // free. That leaves a figure for the original price when the unit price is 0.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(cartItemUnitPrice(c.entry, c.buffet), c.unit) << c.why;
        EXPECT_DOUBLE_EQ(cartItemBaseUnitPrice(c.entry), c.base) << c.why;
    }
}

TEST(CartPrices, APlanInTheCartFreesDishesAddedBeforeIt) {
    const MenuItem included = dish("201", 380);
    const QStringList ids = {"201", "800"};
    QList<CartItem> cart = {entry(included), entry(included)};
    // No plan is in the cart and the last argument says none is running at the table, so both
    // portions are charged: 2 x 380 = 760.
    EXPECT_DOUBLE_EQ(cartTotal(cart, BuffetContext::of(cart, ids, false)), 760);
    cart.append(entry(dish("800", 2980)));
    // The context is worked out from the cart as it is at this call, so it has to be built again
    // after the plan is appended. The total then becomes 0 + 0 + 2980, although the dishes stand
    // before the plan in the list.
    const BuffetContext running = BuffetContext::of(cart, ids, false);
    EXPECT_TRUE(running.planRunning);
    EXPECT_DOUBLE_EQ(cartTotal(cart, running), 2980);
    const QList<CartGroup> groups = groupCartItems(cart, running);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups[0].isBuffetFree);
    EXPECT_FALSE(groups[1].isBuffetFree);
    // A running buffet order of the table frees them without a plan in the cart.
    cart.removeLast();
    // The plan was the last entry, so only the two included dishes remain. The third argument
    // alone now makes the plan count as running, which brings the total to 0.
    EXPECT_DOUBLE_EQ(cartTotal(cart, BuffetContext::of(cart, ids, true)), 0);
}

TEST(BuffetOrder, RunsOnlyForAnOpenRecentPlanOrderOfTheSameTable) {
    const DateTime now = DateTime::utc(2026, 3, 6, 12, 0);
    // Builds an order that passes every check except possibly its age. The table is stored as " 5
    // " with blanks, so the rows that ask for "5" also depend on the order's side being trimmed.
    auto planOrder = [&](Duration age) {
        Order o = test::order("o1", " 5 ", {test::orderLine(dish("800", 2980))});
        o.createdAt = now.subtract(age);
        return o;
    };
    // Most rows start from an order one hour old, which would run, and change one thing, so a
    // false result can be put down to that one condition. The age limit is exclusive: 7 h 59 min
    // still runs, exactly 8 h does not.
    struct Case {
        const char* why;
        Order order;
        QString table;
        bool running;
    } cases[] = {
        {"7 h 59 min old", planOrder(Duration::minutes(7 * 60 + 59)), "5", true},
        {"8 h old", planOrder(Duration::hours(8)), "5", false},
        {"table compared trimmed and lower-cased", planOrder(Duration::hours(1)), "5 ", true},
        {"another table (a linked master does not count)", planOrder(Duration::hours(1)), "6",
         false},
        {"no table", planOrder(Duration::hours(1)), "", false},
        {"no plan line",
         [&] {
             Order o = planOrder(Duration::hours(1));
             o.items = {test::orderLine(dish("201", 380))};
             return o;
         }(),
         "5", false},
        {"paid",
         [&] {
             Order o = planOrder(Duration::hours(1));
             o.isPaid = true;
             return o;
         }(),
         "5", false},
        {"cancelled",
         [&] {
             Order o = planOrder(Duration::hours(1));
             o.status = OrderStatus::cancelled;
             return o;
         }(),
         "5", false},
        {"expired",
         [&] {
             Order o = planOrder(Duration::hours(1));
             o.status = OrderStatus::expired;
             return o;
         }(),
         "5", false},
        {"completed but unpaid still runs",
         [&] {
             // Completing the order does not end the buffet, while paying, cancelling or expiry
             // does. Treating completed like the other closed states would start charging a table
             // for dishes in the middle of its plan.
             Order o = planOrder(Duration::hours(1));
             o.status = OrderStatus::completed;
             return o;
         }(),
         "5", true},
        {"a reservation 13 h ahead",
         [&] {
             // The order was created only an hour ago, so its age would let it run. The
             // reservation time lying 13 hours ahead is what keeps it from counting now.
             Order o = planOrder(Duration::hours(1));
             o.reservationTime = now.add(Duration::hours(13));
             return o;
         }(),
         "5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasActiveBuffetOrder({c.order}, c.table, now), c.running) << c.why;
}

// ---- order target -------------------------------------------------------------------

TEST(OrderTarget, TableThenSeatReservationThenTakeaway) {
    const DateTime at = DateTime::utc(2026, 3, 9, 3, 30);
    // The rows follow the order of precedence: a bound table that is not blank wins, then a
    // reservation with at least one seat gives R, and everything else is takeaway. A reservation
    // time alone is not enough, as the row with 0 seats shows.
    struct Case {
        const char* why;
        std::optional<QString> table;
        std::optional<DateTime> reservation;
        std::optional<int> seats;
        const char* target;
    } cases[] = {
        {"bound table", QString("3"), std::nullopt, std::nullopt, "3"},
        {"reservation with guests", std::nullopt, at, 2, "R"},
        {"reservation without guests is a takeaway pre-order", std::nullopt, at, 0, "takeaway"},
        {"nothing chosen", std::nullopt, std::nullopt, std::nullopt, "takeaway"},
        {"a blank table is no table", QString("  "), std::nullopt, std::nullopt, "takeaway"},
    };
    for (const Case& c : cases) {
        // A new state for each row keeps a table or reservation of the row before from deciding
        // the target.
        CustomerScreenState s;
        s.kioskTableId = c.table;
        s.reservationTime = c.reservation;
        s.needSeats = c.seats;
        EXPECT_EQ(s.orderTarget(), QString(c.target)) << c.why;
        EXPECT_EQ(s.isTakeawayOrder(), QString(c.target) == "takeaway") << c.why;
    }
}

TEST(ScreenState, StaleReservationIsDroppedFromSixHoursOn) {
    const DateTime now = DateTime::utc(2026, 3, 6, 12, 0);
    CustomerScreenState s;
    // The limit includes six hours exactly: a reservation for 06:01 is kept at 12:00, one for
    // 06:00 is dropped. The return value tells the caller whether the time was cleared.
    s.reservationTime = now.subtract(Duration::minutes(5 * 60 + 59));
    EXPECT_FALSE(s.dropStaleReservation(now));
    EXPECT_TRUE(s.reservationTime);
    s.reservationTime = now.subtract(Duration::hours(6));
    EXPECT_TRUE(s.dropStaleReservation(now));
    EXPECT_FALSE(s.reservationTime);
}

// ---- add checks ---------------------------------------------------------------------

class AddChecks : public ::testing::Test {
protected:
    // Friday 2026-03-06 13:00 in Tokyo.
    const DateTime now = DateTime::utc(2026, 3, 6, 4, 0);
    // A bound table makes the order dine-in, so the takeaway check cannot refuse first, and with
    // no reservation set the dish is judged at the given moment.
    CustomerScreenState atTable() const {
        CustomerScreenState s;
        s.kioskTableId = QStringLiteral("3");
        return s;
    }
    // Reduces the result to the refusal at the fixture's fixed moment. Tests that need another
    // moment or the release date call checkAddToCart directly.
    AddRefusal check(const MenuItem& item, const CustomerScreenState& s) const {
        return checkAddToCart(item, s, kTokyo, now).refusal;
    }
};

TEST_F(AddChecks, WeekdaysAreThoseOfTheStoreCalendar) {
    MenuItem weekdays = dish("30", 800);
    // Weekdays count from Monday as 1, so this list runs from Monday to Thursday and the fixture's
    // Friday, 5, is not in it.
    weekdays.availableWeekdays = QList<int>{1, 2, 3, 4};
    EXPECT_EQ(check(weekdays, atTable()), AddRefusal::OutsideWeekdays) << "Friday";
    weekdays.availableWeekdays = QList<int>{5};
    EXPECT_EQ(check(weekdays, atTable()), AddRefusal::None);
    // A list that is set but empty allows no day at all. It must not be read as "no restriction".
    weekdays.availableWeekdays = QList<int>{};
    EXPECT_EQ(check(weekdays, atTable()), AddRefusal::OutsideWeekdays) << "an empty list";

    // 2026-03-06 23:30 UTC is already Saturday in Tokyo.
    weekdays.availableWeekdays = QList<int>{6};
    // 23:30 UTC plus nine hours is 08:30 on the next day. Taking the weekday from the UTC date
    // would give Friday and refuse the dish.
    EXPECT_EQ(
        checkAddToCart(weekdays, atTable(), kTokyo, DateTime::utc(2026, 3, 6, 23, 30)).refusal,
        AddRefusal::None);
}

TEST_F(AddChecks, ServingSlotsIncludeBothEnds) {
    MenuItem lunch = dish("31", 900);
    lunch.servingTimeSlots = QList<ServingTimeSlot>{{"11:00", "14:00"}};
    // Both ends of the slot belong to it, to the minute: 11:00 and 14:00 pass, while 10:59 and
    // 14:01 are refused.
    struct Case {
        int utcHour, minute;
        AddRefusal refusal;
    } cases[] = {
        {2, 0, AddRefusal::None},                // 11:00 Tokyo
        {5, 0, AddRefusal::None},                // 14:00
        {5, 1, AddRefusal::OutsideServingTime},  // 14:01
        {1, 59, AddRefusal::OutsideServingTime}, // 10:59
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            checkAddToCart(lunch, atTable(), kTokyo, DateTime::utc(2026, 3, 6, c.utcHour, c.minute))
                .refusal,
            c.refusal)
            << c.utcHour << ":" << c.minute << " UTC";
    }
    // 14:00 UTC is 23:00 in Tokyo, which would lie inside the slot if it wrapped past midnight.
    // The refusal shows that start and end are compared within a single day.
    lunch.servingTimeSlots = QList<ServingTimeSlot>{{"22:00", "02:00"}};
    EXPECT_EQ(checkAddToCart(lunch, atTable(), kTokyo, DateTime::utc(2026, 3, 6, 14, 0)).refusal,
              AddRefusal::OutsideServingTime)
        << "a slot that ends before it starts never matches";
}

TEST_F(AddChecks, PreReleaseDateIsShownInStoreTime) {
    MenuItem soon = dish("32", 1200);
    // 2026-03-31 16:00 UTC is 04-01 01:00 in Tokyo.
    soon.preReleaseDate = DateTime::utc(2026, 3, 31, 16, 0).toLocal();
    // The whole result is kept here because the date text is checked as well as the refusal. The
    // release was stored in the machine's local zone, so 04-01 comes out only if it is converted
    // to store time before being formatted.
    const AddCheck result = checkAddToCart(soon, atTable(), kTokyo, now);
    EXPECT_EQ(result.refusal, AddRefusal::NotYetReleased);
    EXPECT_EQ(result.releaseDate, "04-01");
    soon.preReleaseDate = now.subtract(Duration::minutes(1));
    EXPECT_TRUE(checkAddToCart(soon, atTable(), kTokyo, now).ok());
}

TEST_F(AddChecks, TheEarlierCheckWins) {
    MenuItem d = dish("33", 700);
    d.soldOutIndefinite = true;
    // The dish is sold out and also limited to Mondays on a Friday. Only one refusal is returned,
    // and sold out is tested before the weekday.
    d.availableWeekdays = QList<int>{1};
    EXPECT_EQ(check(d, atTable()), AddRefusal::SoldOut);

    MenuItem dineIn = dish("34", 700);
    dineIn.canTakeaway = false;
    dineIn.soldOutIndefinite = true;
    // An untouched state has neither table nor reservation, which makes it a takeaway order. The
    // takeaway check comes even before sold out, so it is the reason given although both apply.
    CustomerScreenState takeaway;
    EXPECT_EQ(check(dineIn, takeaway), AddRefusal::CannotTakeaway);
    dineIn.soldOutIndefinite = false;
    EXPECT_EQ(check(dineIn, atTable()), AddRefusal::None) << "dine-in dishes are fine at a table";
    CustomerScreenState seatReservation;
    // Time and seats are both needed here: without seats the reservation would be a takeaway
    // pre-order and the dish would be refused.
    seatReservation.reservationTime = now.add(Duration::days(1));
    seatReservation.needSeats = 2;
    EXPECT_EQ(check(dineIn, seatReservation), AddRefusal::None);
}

TEST_F(AddChecks, AReservationIsJudgedAtItsOwnTime) {
    MenuItem mondayLunch = dish("35", 1000);
    mondayLunch.availableWeekdays = QList<int>{1};
    mondayLunch.servingTimeSlots = QList<ServingTimeSlot>{{"12:00", "13:00"}};
    // At the fixture's moment the dish is sold out for two more hours and it is also the wrong
    // weekday. By the reserved Monday at 12:30 the sold-out time has passed and both day and slot
    // fit, so setting the reservation alone turns the refusal into None. It does so even though a
    // table is still bound.
    mondayLunch.soldOutUntil = now.add(Duration::hours(2));
    CustomerScreenState s = atTable();
    EXPECT_EQ(check(mondayLunch, s), AddRefusal::SoldOut);
    // Monday 2026-03-09 12:30 in Tokyo.
    s.reservationTime = DateTime::utc(2026, 3, 9, 3, 30);
    EXPECT_EQ(check(mondayLunch, s), AddRefusal::None);
}

TEST(OptionsDialog, PreselectsTheFirstChoiceOfEveryOption) {
    MenuItem d = test::dishWithOptions();
    // An option without choices has no first one to select, so it must be left out of the
    // selection rather than appear with an empty value.
    d.options->append(test::option("empty", {}));
    EXPECT_EQ(defaultOptionSelection(d), (TextMap{{"spice", "mild"}, {"size", "S"}}));
    EXPECT_TRUE(defaultOptionSelection(dish("1", 1)).isEmpty());
}

// ---- reservations -----------------------------------------------------------------

TEST(Reservations, TheOrderOfAReservationIsFoundByItsUtcMinute) {
    const DateTime at = DateTime::utc(2026, 3, 9, 10, 30);
    // The time is stored in the machine's local zone while the lookup is given UTC, so a match
    // depends on comparing in UTC and not on the clock fields as stored.
    auto reservation = [&](const QString& table, DateTime time) {
        Order o = test::order("r1", table);
        o.reservationTime = time.toLocal();
        return o;
    };
    // The lookup time is 10:30:00. An order at 10:30:40 falls in the same minute and matches,
    // 10:31:00 does not, and the same clock time a day later shows that the date is compared too.
    // The table id only has to begin with a capital R.
    struct Case {
        const char* why;
        Order order;
        bool found;
    } cases[] = {
        {"same minute, seconds apart", reservation("R", at.add(Duration::seconds(40))), true},
        {"a table id beginning with R", reservation("R2", at), true},
        {"lower-case r does not count", reservation("r", at), false},
        {"one minute later", reservation("R", at.add(Duration::minutes(1))), false},
        {"same minute of another day", reservation("R", at.add(Duration::days(1))), false},
        {"paid",
         [&] {
             Order o = reservation("R", at);
             o.isPaid = true;
             return o;
         }(),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findReservationOrder({c.order}, at) != nullptr, c.found) << c.why;
    // Without a reservation time nothing is found, even though the list holds an order that would
    // otherwise match.
    EXPECT_EQ(findReservationOrder({reservation("R", at)}, std::nullopt), nullptr);
}

TEST(Reservations, ReserveOnlyBarNeedsAnEmptyCartGuestsAndNoOrderYet) {
    const DateTime at = DateTime::utc(2026, 3, 9, 10, 30);
    // The state starts with every condition for the bar met. Each step below breaks one of them
    // and restores it before the next, so the steps depend on their order. The table is bound last
    // because it is not taken back.
    CustomerScreenState s;
    s.reservationTime = at;
    s.needSeats = 2;
    EXPECT_TRUE(showsReserveOnlyBar(s, {}));
    Order placed = test::order("r1", "R");
    placed.reservationTime = at;
    EXPECT_FALSE(showsReserveOnlyBar(s, {placed})) << "the reservation has arrived";
    s.cart.append(entry(dish("1", 100)));
    EXPECT_FALSE(showsReserveOnlyBar(s, {})) << "a dish in the cart";
    s.cart.clear();
    s.needSeats = 0;
    EXPECT_FALSE(showsReserveOnlyBar(s, {}));
    s.needSeats = 2;
    s.kioskTableId = QStringLiteral("4");
    EXPECT_FALSE(showsReserveOnlyBar(s, {}));
}

// ---- notices ------------------------------------------------------------------------

class Notices : public ::testing::Test {
protected:
    // The value is even, which the rotation test relies on: with two active notices, the remainder
    // of the milliseconds picks the first.
    const DateTime now = DateTime::fromMillisecondsSinceEpoch(1772000000000, true);
    static Json notice(const char* id, const Json& message, DateTime start, DateTime end) {
        return Json{{"id", id},
                    {"message", message},
                    {"startTime", start.toIso8601String()},
                    {"endTime", end.toIso8601String()}};
    }
    // The window reaches an hour to either side of the fixture's moment, so the notice is active
    // there and the text or the interval decides the outcome.
    Json active(const char* id, const Json& message) const {
        return notice(id, message, now.subtract(Duration::hours(1)), now.add(Duration::hours(1)));
    }
    static std::optional<Json> status(Json notices) {
        return Json{{"notifications", std::move(notices)}};
    }
    // The status may be missing altogether, hence the optional. The locale defaults to English
    // because most messages here carry an "en" text.
    NoticeDecision decide(const std::optional<Json>& st, const CustomerScreenState& s, DateTime at,
                          AppLocale locale = AppLocale::en()) const {
        return decideNotice(st, s, locale, at);
    }
};

TEST_F(Notices, PickByMillisecondsModuloTheActiveCount) {
    const auto st =
        status(Json::array({active("a", {{"en", "First"}}), active("b", {{"en", "Second"}})}));
    const DateTime even = now; // ...000 ms
    const DateTime odd = now.add(Duration::milliseconds(1));
    // With two active notices an even count of milliseconds leaves remainder 0 and picks "a"; one
    // millisecond more leaves 1 and picks "b". The comparison covers action, id and text together.
    EXPECT_EQ(decide(st, {}, even), (NoticeDecision{NoticeDecision::Action::Show, "a", "First"}));
    EXPECT_EQ(decide(st, {}, odd), (NoticeDecision{NoticeDecision::Action::Show, "b", "Second"}));
}

TEST_F(Notices, BoundsAreExclusiveAndTimesMustRead) {
    // None of the three is active: one starts at this very moment, one ends at it, and the third
    // has times that cannot be read. Such a notice is passed over without an error.
    const auto st = status(Json::array(
        {notice("starts-now", {{"en", "x"}}, now, now.add(Duration::hours(1))),
         notice("ends-now", {{"en", "x"}}, now.subtract(Duration::hours(1)), now),
         Json{{"id", "bad"}, {"message", {{"en", "x"}}}, {"startTime", "soon"}, {"endTime", 5}}}));
    EXPECT_EQ(decide(st, {}, now).action, NoticeDecision::Action::Keep);
    // The same status leads to Keep when nothing is on show and to Clear when something is, so the
    // decision depends on the state as well as on the notices.
    CustomerScreenState showing;
    showing.noticeId = QStringLiteral("old");
    showing.noticeText = QStringLiteral("Old");
    EXPECT_EQ(decide(st, showing, now).action, NoticeDecision::Action::Clear)
        << "with none active the notice on show goes";
}

TEST_F(Notices, AtMostOneNewNoticeEveryFiveMinutes) {
    const auto st = status(Json::array({active("a", {{"en", "First"}})}));
    CustomerScreenState s;
    s.lastNoticeAt = now.subtract(Duration::minutes(3));
    EXPECT_EQ(decide(st, s, now).action, NoticeDecision::Action::Keep);
    // The time since the last notice is counted in whole minutes: 299 seconds come to 4, which is
    // still below 5, so the new notice has to wait.
    s.lastNoticeAt = now.subtract(Duration::seconds(5 * 60 - 1));
    EXPECT_EQ(decide(st, s, now).action, NoticeDecision::Action::Keep) << "4 whole minutes";
    s.lastNoticeAt = now.subtract(Duration::minutes(5));
    EXPECT_EQ(decide(st, s, now).action, NoticeDecision::Action::Show);
    // The five minutes are over, but the only candidate is the one already displayed, so nothing
    // changes.
    s.noticeId = QStringLiteral("a");
    s.noticeText = QStringLiteral("First");
    EXPECT_EQ(decide(st, s, now).action, NoticeDecision::Action::Keep) << "already on show";
}

TEST_F(Notices, TextOfTheUiLanguageByPresence) {
    // A language counts as found when its key is present, not when its text is useful. The empty
    // "ja" therefore ends the search and nothing is shown, although "en" has a text. Simplified
    // Chinese skips zh-Hant and goes on to "en", whereas Traditional accepts zh as its second
    // choice.
    struct Case {
        const char* why;
        Json message;
        AppLocale locale;
        NoticeDecision::Action action;
        const char* text;
    } cases[] = {
        {"Traditional Chinese prefers zh-Hant",
         {{"zh", "简"}, {"zh-Hant", "繁"}},
         AppLocale::zhHant(),
         NoticeDecision::Action::Show,
         "繁"},
        {"Traditional Chinese falls back to zh",
         {{"zh", "简"}, {"en", "E"}},
         AppLocale::zhHant(),
         NoticeDecision::Action::Show,
         "简"},
        {"Simplified never reads zh-Hant",
         {{"zh-Hant", "繁"}, {"en", "E"}},
         AppLocale::zh(),
         NoticeDecision::Action::Show,
         "E"},
        {"a present empty text is not shown, no fallback",
         {{"ja", ""}, {"en", "E"}},
         AppLocale::ja(),
         NoticeDecision::Action::Keep,
         ""},
        {"no text at all", {{"ko", nullptr}}, AppLocale::ko(), NoticeDecision::Action::Keep, ""},
    };
    for (const Case& c : cases) {
        // A single active notice is always the one picked, whatever the milliseconds, so each row
        // tests only the choice of text.
        const NoticeDecision d =
            decide(status(Json::array({active("n", c.message)})), {}, now, c.locale);
        EXPECT_EQ(d.action, c.action) << c.why;
        EXPECT_EQ(d.text, QString::fromUtf8(c.text)) << c.why;
    }
    EXPECT_EQ(decide(status(Json::array({active("n", "plain text")})), {}, now).action,
              NoticeDecision::Action::Keep)
        << "a message that is not a language map changes nothing";
    // A status without a list of notices and no status at all are both handled quietly, with Keep
    // as the answer.
    EXPECT_EQ(decide(Json::object(), {}, now).action, NoticeDecision::Action::Keep);
    EXPECT_EQ(decide(std::nullopt, {}, now).action, NoticeDecision::Action::Keep);
}

} // namespace
} // namespace talvorin
