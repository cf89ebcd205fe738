// The workbench's rules without pixels, the clock fixed: the badge count of
// each tab over orders of every kind, the "99+" pill and the layout choice.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "screens/all_in_one_rules.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using allinone::Tab;
using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;

// Checks the pure functions behind the tab badges and the layout with hand-built orders and a
// fixed time, so no screen or store is needed. Small builders make the dishes, drinks and orders,
// a table of cases pairs order lists with the four counts expected, and one loop compares them.
// Separate tests cover the pill's text and the width limit together with the tab titles.
MenuItem drink(const QString& id) {
    return kitchenDish(id, "AlcoholicBeverages");
}

/// Kitchen, cashier, waiter and bar counts of `orders` at kT0.
struct Counts {
    // The case table fills these by position, so the declaration order cashier, kitchen, server,
    // bar is the order of its numbers.
    int cashier, kitchen, server, bar;
    bool operator==(const Counts&) const = default;
};
// Reads the time once, so the four counts are judged at the same instant.
Counts countsOf(const QList<Order>& orders) {
    const DateTime now = kT0();
    return {allinone::badgeCount(Tab::cashier, orders, now),
            allinone::badgeCount(Tab::kitchen, orders, now),
            allinone::badgeCount(Tab::server, orders, now),
            allinone::badgeCount(Tab::bar, orders, now)};
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Counts;
// a failure then prints named counts instead of raw bytes.
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "cashier " << c.cashier << ", kitchen " << c.kitchen << ", server " << c.server
        << ", bar " << c.bar;
}

// The table argument is passed on unchanged, which lets the cases also use it for takeaway slots
// and the reservation table "R".
Order dineIn(const QString& id, const QString& table, QList<OrderItem> lines) {
    return korder(id, table, std::move(lines));
}

TEST(WorkbenchBadgeTest, EachTabCountsItsOwnWork) {
    const MenuItem gyoza = kitchenDish("101");
    const MenuItem ramen = kitchenDish("102");
    const MenuItem beer = drink("350");
    // The helpers take the order by value and return the changed copy, so one base order can serve
    // several cases.
    auto paid = [](Order o) {
        o.isPaid = true;
        return o;
    };
    auto withStatus = [](Order o, OrderStatus s) {
        o.status = s;
        return o;
    };
    // Hours count from kT0, the same instant countsOf uses as now.
    auto reservedIn = [](Order o, int hours) {
        o.reservationTime = kT0().add(Duration::hours(hours));
        return o;
    };
    const Order twoPendingOneServed =
        dineIn("a", "5", {kline("a1", gyoza), kline("a2", ramen),
                          kline("a3", gyoza, OrderStatus::completed)});
    struct Case {
        const char* name;
        QList<Order> orders;
        Counts expected;
    };
    // Cashier counts orders, server counts tables, kitchen and bar count unfinished lines: two
    // beer orders at table 3 give 2, 1, 0 and 2. Payment takes a dine-in order from cashier and
    // server but not a takeaway slot. That is why " takeaway4", paid and with a leading space,
    // adds nothing while the two other slots give 2. Ready and completed lines are done; preparing
    // ones still count. The reservation cases bracket the time limit between 11 and 13 hours
    // without fixing it exactly.
    const Case cases[] = {
        {"no orders", {}, {0, 0, 0, 0}},
        {"unpaid dine-in, two kitchen lines pending and one served",
         {twoPendingOneServed}, {1, 2, 1, 0}},
        {"paid dine-in not completed: only its pending lines count",
         {paid(twoPendingOneServed)}, {0, 2, 0, 0}},
        {"a paid takeaway slot not completed counts for the cashier",
         {paid(dineIn("t", "takeaway2", {kline("t1", beer)}))}, {1, 0, 1, 1}},
        {"a takeaway slot is told by its id lower-cased, not trimmed",
         {paid(dineIn("t", "TakeAway3", {})), paid(dineIn("u", " takeaway4", {})),
          paid(dineIn("v", "外带1", {}))},
         {2, 0, 2, 0}},
        {"a completed order counts nowhere but its unfinished lines",
         {withStatus(dineIn("c", "4", {kline("c1", gyoza), kline("c2", gyoza, OrderStatus::ready)}),
                     OrderStatus::completed)},
         {0, 1, 0, 0}},
        {"an unpaid reservation 13 hours ahead counts nowhere",
         {reservedIn(dineIn("r", "R", {kline("r1", gyoza)}), 13)}, {0, 0, 0, 0}},
        {"the same reservation 11 hours ahead counts",
         {reservedIn(dineIn("r", "R", {kline("r1", gyoza)}), 11)}, {1, 1, 1, 0}},
        {"two active orders at table 3 are one table",
         {dineIn("p", "3", {kline("p1", beer)}), dineIn("q", "3", {kline("q1", beer)})},
         {2, 0, 1, 2}},
        {"a cancelled or expired order counts nowhere",
         {withStatus(dineIn("x", "8", {kline("x1", gyoza), kline("x2", beer)}),
                     OrderStatus::cancelled),
          withStatus(dineIn("y", "9", {kline("y1", gyoza)}), OrderStatus::expired)},
         {0, 0, 0, 0}},
        {"cancelled and expired lines are nobody's work",
         {dineIn("z", "2", {kline("z1", gyoza, OrderStatus::cancelled),
                            kline("z2", beer, OrderStatus::expired), kline("z3", gyoza),
                            kline("z4", beer, OrderStatus::preparing)})},
         {1, 1, 1, 1}},
        {"adjustment lines are neither kitchen nor bar work",
         {dineIn("f", "6", {kline("f1", kitchenDish("adj_fee", "Fee"))})}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countsOf(c.orders), c.expected);
        // Checked against the same orders that give the other tabs work, not just an empty list.
        EXPECT_EQ(allinone::badgeCount(Tab::quickAppend, c.orders, kT0()), 0)
            << "the quick-add tab never shows a badge";
    }
}

// Zero and negative counts give an empty text, which leaves the pill blank; 99 and 100 are the two
// sides of the cap.
TEST(WorkbenchBadgeTest, ThePillShowsTheCountUpToNinetyNine) {
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, "1"}, {99, "99"}, {100, "99+"},
                                                 {1234, "99+"}, {-1, ""}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(allinone::badgeText(count), QString::fromUtf8(text)) << count;
}

// The limit is inclusive: 720 is wide and 719 is not.
TEST(WorkbenchLayoutTest, ChipsFromSevenHundredTwentyPixelsAndTitlesByKey) {
    EXPECT_TRUE(allinone::isWide(720));
    EXPECT_FALSE(allinone::isWide(719));
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    EXPECT_EQ(allinone::tabTitle("server", en), "Table Ordering");
    EXPECT_EQ(allinone::tabTitle("bar", en), "Bar / Drinks");
    EXPECT_EQ(allinone::tabTitle("quick_append", en), "Quick Add");
    EXPECT_EQ(allinone::tabTitle("unknown", en), "unknown") << "a key of no tab is its own title";
    // An unknown key comes back as its own title, so a title equal to its key would reveal a tab
    // without a translation. The cast relies on the tab values running from 0 without gaps.
    for (int i = 0; i < allinone::kTabCount; ++i)
        EXPECT_NE(allinone::tabTitle(allinone::tabKey(Tab(i)), en), allinone::tabKey(Tab(i)));
}

} // namespace
} // namespace talvorin
