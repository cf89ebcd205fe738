// The order and line rules.
#include "models/buffet.h"
#include "models/line_pricing.h"
#include "models/line_time.h"
#include "models/order.h"

#include "test_json.h"

using namespace talvorin;
using talvorin::test::line;
using talvorin::test::menuItem;

namespace {

// Works on its own copy of the dish and adds one group with a single choice. It appends even when
// a group with that id is already there, which the test of duplicate groups needs.
MenuItem withOption(MenuItem m, const QString& optionId, const QString& choiceId, double adj) {
    OptionChoice c{choiceId, {}, adj};
    // A dish without options has no list at all, so one is made before the first append.
    if (!m.options)
        m.options = QList<MenuOption>{};
    m.options->append(MenuOption{optionId, {}, {c}});
    return m;
}

// The map goes from group id to the id of the chosen choice, as in size to L.
OrderItem chosen(const MenuItem& m, TextMap options) {
    OrderItem l = line(m);
    l.selectedOptions = std::move(options);
    return l;
}

// The role is settled in a fixed order. An id starting with adj_ or one of the categories Fee,
// Discount and Adjustment comes first, then a numeric id, and the category of other dishes counts
// only when the id is not a number. So "500" with Fee is an adjustment although 500 is above 300,
// and "299" stays in the kitchen although its category is a drink.
TEST(LineRoles, NumericIdsDecideAlone) {
    struct Case {
        const char* id;
        const char* category;
        LineRole role;
        const char* guards;
    } cases[] = {
        {"350", "Dishes", LineRole::bar, "a numeric id of 300 or more is a bar line"},
        {"300", "Dishes", LineRole::bar, "300 is a bar line"},
        {"299", "AlcoholicBeverages", LineRole::kitchen, "299 is a kitchen line"},
        {"120", "AlcoholicBeverages", LineRole::kitchen, "a drink category with a low id"},
        {"D5", "BottledAlcohol", LineRole::bar, "a non-numeric id goes by category"},
        {"D6", "NonAlcoholicBeverages", LineRole::bar, "non-alcoholic drinks"},
        {"D7", "bottledalcohol", LineRole::kitchen, "categories are case-sensitive"},
        {"D8", "Dishes", LineRole::kitchen, "other categories"},
        {"adj_350", "AlcoholicBeverages", LineRole::adjustment, "adj_ wins over everything"},
        {"500", "Fee", LineRole::adjustment, "Fee"},
        {"5", "Discount", LineRole::adjustment, "Discount"},
        {"x", "Adjustment", LineRole::adjustment, "Adjustment"},
        {"-400", "Dishes", LineRole::kitchen, "a negative number is below 300"},
        {"", "General", LineRole::kitchen, "an empty id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.category + " — " + c.guards);
        const MenuItem m = menuItem(c.id, 100, c.category);
        EXPECT_EQ(m.role(), c.role);
        const OrderItem l = line(m);
        // Every line has exactly one role.
        EXPECT_EQ(int(l.isAdjustmentItem()) + int(l.isBarItem()) + int(l.isKitchenItem()), 1);
        // Together with the sum of one above, these two checks also cover adjustments: when both
        // are false, the line can only be an adjustment.
        EXPECT_EQ(l.isBarItem(), c.role == LineRole::bar);
        EXPECT_EQ(l.isKitchenItem(), c.role == LineRole::kitchen);
    }
}

// A table id counts when it starts with a known word after trimming and lower-casing, so "
// Takeaway2 " passes and "my takeaway" does not. Otherwise the order is takeaway only if it has
// lines and all of them are.
TEST(OrderTakeaway, TableIdsAndAllTakeawayLines) {
    struct Case {
        const char* tableId;
        bool takeaway;
    } tables[] = {
        {"takeaway", true},     {" Takeaway2 ", true}, {"TAKEOUT", true}, {"to-go", true},
        {"to go", false},       {"外卖", true},        {"外卖3", true},   {"外带", true},
        {"お持ち帰り", true},   {"포장", true},        {"5", false},      {"R", false},
        {"my takeaway", false},
    };
    for (const auto& c : tables) {
        SCOPED_TRACE(c.tableId);
        // Has no lines, so the table id alone decides.
        Order o;
        o.tableId = QString::fromUtf8(c.tableId);
        EXPECT_EQ(o.isTakeaway(), c.takeaway) << "an order without lines goes by its table";
    }

    // Table 5 is no takeaway table, so the answers below come from the lines.
    Order table5;
    table5.tableId = "5";
    OrderItem a = line(menuItem("1", 100)), b = line(menuItem("2", 100));
    a.isTakeaway = b.isTakeaway = true;
    // The order holds copies of a and b. Changing its second line later leaves a as a takeaway
    // line for the last check.
    table5.items = {a, b};
    EXPECT_TRUE(table5.isTakeaway()) << "every line is a takeaway line";
    table5.items[1].isTakeaway = false;
    EXPECT_FALSE(table5.isTakeaway()) << "one line is eaten in";

    // The table above shows that "to go" is not accepted as an id, so this result rests on the
    // line alone.
    Order toGo;
    toGo.tableId = "to go";
    toGo.items = {a};
    EXPECT_TRUE(toGo.isTakeaway()) << "\"to go\" with only takeaway lines";
}

// Follows one rule through all its entry points: the price of a line, the order's total, and the
// helpers that work from a dish id or a dish with its options.
TEST(Buffet, PlanLinesAreChargedAndListedDishesAreFree) {
    // Names the plan 801 among the included dishes on purpose; a plan must be charged even then,
    // or a buffet order could come out at zero.
    const QStringList included = {"205", "801"};
    const MenuItem plan = menuItem("801", 2980);
    // Costs 650 with its option, 500 plus 150, so a free dish that still charged for the option
    // would show up as 150.
    const MenuItem dish = withOption(menuItem("205", 500), "size", "L", 150);

    Order buffet;
    buffet.tableId = "3";
    buffet.items = {line(plan), chosen(dish, {{"size", "L"}})};
    // The calls below are told by their last argument that this is a buffet; this check makes sure
    // that the order itself agrees.
    ASSERT_TRUE(buffet.isBuffetOrder());
    EXPECT_EQ(Order::calculateEffectiveItemPrice(buffet.items[0], included, true), 2980)
        << "the plan line is charged although \"801\" is listed";
    EXPECT_EQ(Order::calculateEffectiveItemPrice(buffet.items[1], included, true), 0)
        << "a listed dish is free, options included";
    // The plan's 2980 plus nothing for the listed dish.
    EXPECT_EQ(buffet.recalculateTotal(included), 2980);

    Order plain;
    plain.items = {chosen(dish, {{"size", "L"}})};
    // The same list of included dishes is passed here, but without a plan line it has no effect.
    EXPECT_FALSE(plain.isBuffetOrder());
    EXPECT_EQ(plain.recalculateTotal(included), 650) << "without a plan the dish costs its price";

    // The same rule for carts and placing lines.
    EXPECT_FALSE(isBuffetFreeItem("801", included, true));
    EXPECT_TRUE(isBuffetFreeItem("205", included, true));
    EXPECT_FALSE(isBuffetFreeItem("205", included, false));
    EXPECT_FALSE(isBuffetFreeItem("206", included, true));
    EXPECT_EQ(effectiveUnitPrice(dish, {{"size", "L"}}, included, true), 0);
    // Pins the ids and their order. A new plan has to be added here as well, and the loop then
    // checks that its line alone makes an order a buffet.
    EXPECT_EQ(buffetPlanItemIds(), (QStringList{"800", "801", "802", "803", "808"}));
    for (const QString& id : buffetPlanItemIds()) {
        Order o;
        o.items = {line(menuItem(id, 1000))};
        EXPECT_TRUE(o.isBuffetOrder()) << id.toStdString();
    }
}

// A charged price is the discount price where there is one, otherwise the dish's price, plus the
// adjustment of each chosen option that the dish still has.
TEST(LinePrice, DiscountPriceAndOptions) {
    MenuItem m = withOption(menuItem("101", 700), "size", "L", 100);
    m = withOption(m, "extra", "egg", 50);
    // Replaces 700 as the base; the option adjustments are still added on top of it.
    m.discountPrice = 500;
    EXPECT_EQ(Order::calculateEffectiveItemPrice(chosen(m, {{"size", "L"}}), {}, false), 600)
        << "discount price 500 plus 100";
    // Both groups count: 500 plus 100 plus 50.
    EXPECT_EQ(
        Order::calculateEffectiveItemPrice(chosen(m, {{"size", "L"}, {"extra", "egg"}}), {}, false),
        650);
    // A line may name options that have since left the dish. Such a choice must leave the base
    // price as it is and not fail the calculation.
    EXPECT_EQ(Order::calculateEffectiveItemPrice(chosen(m, {{"gone", "L"}}), {}, false), 500)
        << "a group that no longer exists adds nothing";
    EXPECT_EQ(Order::calculateEffectiveItemPrice(chosen(m, {{"size", "XL"}}), {}, false), 500)
        << "a choice that no longer exists adds nothing";
    // 700 plus 100, from the same dish whose charged price is 600.
    EXPECT_EQ(listUnitPrice(m, {{"size", "L"}}), 800) << "list price ignores the discount price";

    // This dish has no option list at all, which must be handled like a choice that is not found.
    MenuItem noOptions = menuItem("102", 300);
    EXPECT_EQ(Order::calculateEffectiveItemPrice(chosen(noOptions, {{"size", "L"}}), {}, false),
              300);

    // The first group and the first choice with the id count.
    MenuItem dup = withOption(menuItem("103", 100), "size", "L", 10);
    // A second group with the id "size" now follows the first. Only the first may count, so the
    // price is 100 plus 10; taking the last would give 199 and adding both 209.
    dup = withOption(dup, "size", "L", 99);
    EXPECT_EQ(chargedUnitPrice(dup, {{"size", "L"}}), 110);

    // Adjustment lines take part with their sign.
    Order o;
    // 1000 less 300 plus 150 gives 850. No special case is needed for discounts, as their price is
    // already negative.
    o.items = {line(menuItem("101", 1000)), line(menuItem("adj_1", -300, "Discount")),
               line(menuItem("adj_2", 150, "Fee"))};
    EXPECT_EQ(o.recalculateTotal({}), 850);
}

// The sum is rounded to two decimals so that the small errors of adding reals do not reach the
// total.
TEST(RecalculateTotal, RoundsToTwoDecimalsWithTiesAwayFromZero) {
    Order dimes;
    dimes.items = {line(menuItem("1", 0.1)), line(menuItem("2", 0.1)), line(menuItem("3", 0.1))};
    EXPECT_EQ(dimes.recalculateTotal({}), 0.3) << "not 0.30000000000000004";

    Order tie;
    // A double holds 0.125 exactly, so this is a true tie, and rounding half to even would give
    // 0.12.
    tie.items = {line(menuItem("1", 0.125))};
    EXPECT_EQ(tie.recalculateTotal({}), 0.13);
    Order negativeTie;
    // A total may be below zero, and its tie moves away from zero as well, to -0.13.
    negativeTie.items = {line(menuItem("adj_1", -0.125, "Discount"))};
    EXPECT_EQ(negativeTie.recalculateTotal({}), -0.13);

    // An order without lines adds up to zero.
    Order none;
    EXPECT_EQ(none.recalculateTotal({}), 0.0);

    // Compares the whole order with a copy after one more call, so a total stored as a side effect
    // would be noticed.
    const Order before = dimes;
    (void)dimes.recalculateTotal({});
    EXPECT_EQ(dimes, before) << "changes nothing";
}

// An order's own status, the states of its lines, payment and table, with the status that should
// result.
struct StatusCase {
    OrderStatus order;
    std::vector<OrderStatus> lines;
    bool paid;
    const char* tableId;
    OrderStatus expected;
    const char* guards;
};

// The shown status is worked out from the stored one and the lines. Cancelled and expired stay as
// they are whatever the lines say, and an order without lines keeps its own status even when paid.
TEST(EffectiveStatus, WhatTheCashierShows) {
    using S = OrderStatus;
    // The first two cases differ in their table: paid with every line done gives completed at
    // table 3 but only ready for takeaway1. One ready line among pending ones counts as started,
    // so the order shows preparing and not ready.
    const StatusCase cases[] = {
        {S::pending, {S::ready, S::ready}, true, "3", S::completed, "all ready, paid, dine-in"},
        {S::pending, {S::ready, S::completed}, true, "takeaway1", S::ready, "paid takeaway"},
        {S::pending, {S::ready, S::ready}, false, "3", S::ready, "unpaid"},
        {S::pending, {S::preparing, S::pending}, false, "3", S::preparing, "one line started"},
        {S::pending, {S::ready, S::pending}, false, "3", S::preparing, "one line ready"},
        {S::preparing, {S::pending, S::pending}, false, "3", S::preparing, "stays preparing"},
        {S::pending, {S::pending}, false, "3", S::pending, "nothing started"},
        {S::ready, {S::pending}, false, "3", S::ready, "only pending is promoted"},
        {S::cancelled, {S::ready}, true, "3", S::cancelled, "cancelled as it is"},
        {S::expired, {S::ready}, true, "3", S::expired, "expired as it is"},
        {S::pending, {}, true, "3", S::pending, "no lines: its status"},
        {S::completed, {}, false, "3", S::completed, "no lines: its status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        Order o;
        o.status = c.order;
        o.isPaid = c.paid;
        o.tableId = c.tableId;
        // The dish is the same throughout, since only the state of a line matters here.
        for (S s : c.lines)
            o.items.append(line(menuItem("1", 100), s));
        EXPECT_EQ(o.effectiveStatus(), c.expected);
    }
}

// A line's time is its createdAt, else the stamp in its id, else the creation time of the order;
// the earliest of these is the result.
TEST(EarliestItemTime, LinesThenIdStampThenOrder) {
    // A day after the stamp below, so that the stamp is earliest in every zone.
    const DateTime orderCreated = DateTime::local(2025, 3, 2, 12);
    Order o;
    o.createdAt = orderCreated;
    EXPECT_EQ(o.earliestItemTime(), orderCreated) << "no lines";

    OrderItem a = line(menuItem("1", 100));
    // The digits after the hyphen are milliseconds since the epoch.
    a.id = "x-1740800000000"; // 2025-03-01T03:33:20Z
    OrderItem b = line(menuItem("2", 100));
    b.createdAt = DateTime::local(2025, 3, 2, 13);
    OrderItem c = line(menuItem("3", 100)); // no time: the order's creation time
    // The earliest line stands in the middle, so taking the first or the last line would fail.
    o.items = {b, a, c};
    EXPECT_EQ(o.earliestItemTime()->millisecondsSinceEpoch(), 1740800000000LL)
        << "the id stamp of a line without createdAt";

    // Line b is at 13:00, and c borrows the order's 12:00 and so becomes the earliest.
    o.items = {b, c};
    EXPECT_EQ(o.earliestItemTime(), orderCreated) << "a line without time takes the order's";

    Order noTimes;
    // Line c now has no order time to borrow, so there is no time at all and the result is empty.
    noTimes.items = {c};
    EXPECT_EQ(noTimes.earliestItemTime(), std::nullopt);
    Order empty;
    EXPECT_EQ(empty.earliestItemTime(), std::nullopt);
}

// lineOrderedAt knows only the line and may give nothing. The card also knows the order and the
// present time, so it always has a time to show.
TEST(LineTimes, OwnTimeAndCardTimeDifferOnlyWhereTheIdStampMeetsACreationTime) {
    const DateTime now = DateTime::local(2025, 3, 10, 12);
    const DateTime created = DateTime::local(2025, 3, 10, 11, 30);
    const DateTime stamp = DateTime::fromMillisecondsSinceEpoch(1740800000000LL);
    const DateTime orderCreated = DateTime::local(2025, 3, 10, 11);
    // The times are all different, so each result shows which source it came from. On the same day
    // they run 10:45, 11:00, 11:30 and 12:00; the stamp lies days before them.
    const DateTime sibling = DateTime::local(2025, 3, 10, 10, 45);
    struct Case {
        const char* guards;
        const char* id;
        std::optional<DateTime> createdAt;
        std::optional<DateTime> siblingTime; // another line of the order, when there is one
        // Another line's time comes before this one, so a line without its own time shows 10:45
        // and not 11:00.
        std::optional<DateTime> orderCreatedAt;
        std::optional<DateTime> ownTime;
        // Not optional, because the present time is the last resort. The stamp case is the one to
        // keep in mind: the line's own time is 11:30, yet its card shows the stamp. An id ending
        // in 1600000000000 carries no stamp, since a stamp must be above that number.
        DateTime cardTime;
    } cases[] = {
        {"createdAt alone", "a", created, std::nullopt, orderCreated, created, created},
        {"a stamp wins on the card, createdAt stays the line's own", "x-1740800000000", created,
         std::nullopt, orderCreated, created, stamp},
        {"a stamp without createdAt", "x-1740800000000", std::nullopt, std::nullopt, orderCreated,
         stamp, stamp},
        {"the stamp bound itself is no stamp", "x-1600000000000", std::nullopt, std::nullopt,
         orderCreated, std::nullopt, orderCreated},
        {"no time of its own: the order's first dish", "b", std::nullopt, sibling, orderCreated,
         std::nullopt, sibling},
        {"no time anywhere but the order's creation", "b", std::nullopt, std::nullopt, orderCreated,
         std::nullopt, orderCreated},
        {"no time at all: now", "b", std::nullopt, std::nullopt, std::nullopt, std::nullopt, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        OrderItem l = line(menuItem("1", 100));
        l.id = QString::fromLatin1(c.id);
        l.createdAt = c.createdAt;
        Order o;
        o.createdAt = c.orderCreatedAt;
        // The other line is added before the tested one, and only when the case has a time for it.
        if (c.siblingTime) {
            OrderItem other = line(menuItem("2", 100));
            other.createdAt = c.siblingTime;
            o.items.append(other);
        }
        o.items.append(l);
        EXPECT_EQ(lineOrderedAt(l), c.ownTime);
        LineCardTimes times(o, now);
        // Asked twice on the same object, so an answer kept from the first call must equal a fresh
        // one.
        EXPECT_EQ(times.of(l), c.cardTime);
        EXPECT_EQ(times.of(l), c.cardTime) << "asked again, the same";
    }
}

TEST(LineTimes, ReadingALineKeepsItsOwnTime) {
    // Reading fills createdAt from the id stamp only when "createdAt" gives no date.
    const struct {
        const char* json;
        // 1740801600000 is 04:00 UTC, the date in the first case, and lies 1600 seconds after the
        // stamp, so it shows that a readable date wins over the id. The id made of digits alone
        // has no hyphen before them and gives no time.
        std::optional<std::int64_t> ms;
    } cases[] = {
        {R"({"id":"x-1740800000000","createdAt":"2025-03-01T04:00:00Z"})", 1740801600000LL},
        {R"({"id":"x-1740800000000","createdAt":"soon"})", 1740800000000LL},
        {R"({"id":"x-1740800000000"})", 1740800000000LL},
        {R"({"id":"1740800000000"})", std::nullopt},
        {R"({"createdAt":null})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto json = nlohmann::ordered_json::parse(c.json);
        // Each case gets the same small dish, so only the id and createdAt differ between them.
        json["menuItem"] = test::minimalMenuItemJson();
        auto read = OrderItem::fromJson(json);
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        // Turned into milliseconds, with an absent time kept absent, so both can be compared with
        // the expected value.
        EXPECT_EQ(read->createdAt ? std::optional(read->createdAt->millisecondsSinceEpoch())
                                  : std::nullopt,
                  c.ms);
        // After reading, the field and the helper must agree; otherwise a line would change its
        // time depending on which of them a caller uses.
        EXPECT_EQ(read->createdAt, lineOrderedAt(*read)) << "the own time of what was read";
    }
}

TEST(LastKnownTime, UpdateThenReservationThenCreation) {
    const DateTime updated = DateTime::local(2025, 3, 10, 12);
    // Later than the update, so the first case shows that the order of the sources decides and not
    // the latest time.
    const DateTime reserved = DateTime::local(2025, 3, 11, 19);
    const DateTime created = DateTime::local(2025, 3, 9, 18);
    const struct {
        std::optional<DateTime> updatedAt, reservationTime, createdAt, expected;
    } cases[] = {
        {updated, reserved, created, updated},
        {std::nullopt, reserved, created, reserved},
        {std::nullopt, std::nullopt, created, created},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Order o;
        o.updatedAt = c.updatedAt;
        o.reservationTime = c.reservationTime;
        o.createdAt = c.createdAt;
        EXPECT_EQ(o.lastKnownTime(), c.expected);
    }
}

// An order locks once it is finished and more than 72 hours have passed since its reference time.
// That is the latest finish time of its lines that are done, else the order's last known time.
TEST(CompletionLock, MoreThan72Hours) {
    const DateTime now = DateTime::local(2025, 3, 10, 12);
    // Builds a completed order with two finished lines, the other one five hours older and placed
    // first. With 71 hours asked for, the older line lies 76 hours back and would lock the order
    // if it were the one that counted.
    auto completedFinishedAgo = [&](Duration ago) {
        Order o;
        o.status = OrderStatus::completed;
        OrderItem l = line(menuItem("1", 100), OrderStatus::ready);
        l.finishedAt = now.subtract(ago);
        OrderItem older = line(menuItem("2", 100), OrderStatus::completed);
        older.finishedAt = now.subtract(ago + Duration::hours(5));
        o.items = {older, l};
        return o;
    };
    EXPECT_TRUE(completedFinishedAgo(Duration::hours(72) + Duration::seconds(1))
                    .isLockedAfterCompletion(now));
    EXPECT_TRUE(completedFinishedAgo(Duration::hours(72) + Duration::milliseconds(1))
                    .isLockedAfterCompletion(now))
        << "more than 72 hours, to the microsecond";
    EXPECT_FALSE(completedFinishedAgo(Duration::hours(72)).isLockedAfterCompletion(now))
        << "exactly 72 hours is not locked";
    EXPECT_FALSE(completedFinishedAgo(Duration::hours(71)).isLockedAfterCompletion(now))
        << "the latest finish time counts";

    // Completed, but with no line and no time to count from, so it stays open.
    Order noTimes;
    noTimes.status = OrderStatus::completed;
    EXPECT_FALSE(noTimes.isLockedAfterCompletion(now)) << "no reference time";

    Order unpaidReady;
    unpaidReady.items = {line(menuItem("1", 100), OrderStatus::ready)};
    // Long past the limit, so only the state of the order can keep it unlocked.
    unpaidReady.items[0].finishedAt = now.subtract(Duration::days(400));
    EXPECT_FALSE(unpaidReady.isLockedAfterCompletion(now)) << "unpaid and pending: not finished";
    // The status field is never set here; payment with every line ready is enough to count as
    // finished.
    unpaidReady.isPaid = true;
    EXPECT_TRUE(unpaidReady.isLockedAfterCompletion(now)) << "paid with all lines ready";

    // Reference falls back to updatedAt, reservationTime, createdAt.
    Order cancelled;
    cancelled.status = OrderStatus::cancelled;
    // Ten days are past the limit. Each time added below takes the place of the one before: a
    // reservation an hour ago unlocks the order, and an update four days ago, 96 hours, locks it
    // again.
    cancelled.createdAt = now.subtract(Duration::days(10));
    EXPECT_TRUE(cancelled.isLockedAfterCompletion(now));
    cancelled.reservationTime = now.subtract(Duration::hours(1));
    EXPECT_FALSE(cancelled.isLockedAfterCompletion(now)) << "reservation time before creation";
    cancelled.updatedAt = now.subtract(Duration::days(4));
    EXPECT_TRUE(cancelled.isLockedAfterCompletion(now)) << "update time first";

    // A pending line's finish time does not count.
    Order expired;
    expired.status = OrderStatus::expired;
    // An hour ago is the time that must count. The pending line's finish time of ten days ago
    // would lock the order.
    expired.updatedAt = now.subtract(Duration::hours(1));
    expired.items = {line(menuItem("1", 100), OrderStatus::pending)};
    expired.items[0].finishedAt = now.subtract(Duration::days(10));
    EXPECT_FALSE(expired.isLockedAfterCompletion(now));

    // The form without argument reads the injectable clock.
    Clock::Fixed clock(now);
    EXPECT_TRUE(completedFinishedAgo(Duration::hours(73)).isLockedAfterCompletion());
    // The helper still counts back from the captured now, so moving the clock back two hours
    // leaves 71 hours since the finish.
    clock.set(now.subtract(Duration::hours(2)));
    EXPECT_FALSE(completedFinishedAgo(Duration::hours(73)).isLockedAfterCompletion());
}

TEST(CompletionLock, AcrossADaylightSavingChange) {
    // 72 hours are elapsed time, not three calendar days: in a zone with
    // daylight-saving time the local clock shows 71 or 73 hours.
    const DateTime finished = DateTime::local(2025, 3, 8, 12);
    Order o;
    o.status = OrderStatus::completed;
    o.updatedAt = finished;
    // Both checks add elapsed time to the finish, so they hold in a zone without a clock change as
    // well.
    EXPECT_FALSE(o.isLockedAfterCompletion(finished.add(Duration::hours(72))));
    EXPECT_TRUE(
        o.isLockedAfterCompletion(finished.add(Duration::hours(72) + Duration::seconds(1))));
}

} // namespace
