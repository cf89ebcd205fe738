// The quick-append station's rules, with "now" fixed at kT0: line order
// times, the recent window, the dish list order, chips and search, the table
// targets and their sort, the tags and what the two actions send.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "screens/kitchen/quick_append_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvorin {
namespace {

namespace qa = quickappend;
using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;
using test::minutesBefore;

// Fixes the language, so the expected texts do not depend on the machine's locale.
const AppLocalizations& english() {
    return AppLocalizations::of(AppLocale::en());
}

/// A line without any time of its own.
OrderItem bareLine(const QString& id, const MenuItem& item,
                   OrderStatus status = OrderStatus::pending) {
    // kline sets a createdAt, which would win over the other sources of a line's time; clearing it
    // lets the tests reach the id stamp and the order's own times.
    OrderItem l = kline(id, item, status);
    l.createdAt.reset();
    return l;
}

// Whether the table is a child follows from the master alone, so the two fields cannot disagree.
// No order is set, which makes the target a free table until a test gives it one.
qa::TableTarget tableTarget(const QString& id, bool takeaway = false,
                            std::optional<QString> master = std::nullopt) {
    qa::TableTarget t;
    t.tableId = id;
    t.isTakeaway = takeaway;
    t.isChildTable = master.has_value();
    t.masterTableId = std::move(master);
    return t;
}

QStringList idsOf(const QList<MenuItem>& dishes) {
    QStringList ids;
    for (const MenuItem& d : dishes)
        ids << d.id;
    return ids;
}

QStringList idsOf(const std::vector<qa::TableTarget>& targets) {
    QStringList ids;
    for (const auto& t : targets)
        ids << t.tableId;
    return ids;
}

// ---- line order times -------------------------------------------------------------

TEST(QuickAppendOrderTime, SpreadsLinesWithoutTimesOverTheOrdersLife) {
    const DateTime noon = DateTime::local(2026, 3, 1, 12, 0);
    const MenuItem dish = kitchenDish("101");
    // Three lines over ten minutes: line i lands at i/2 of the span plus i milliseconds, so noon,
    // 12:05 plus 1 ms and 12:10 plus 2 ms. The milliseconds keep lines apart even where the span
    // gives them the same time.
    Order order = korder("o1", "3",
                         {bareLine("a", dish), bareLine("b", dish), bareLine("c", dish)});
    order.createdAt = noon;
    order.updatedAt = noon.add(Duration::minutes(10));

    // Each case names one change to the order and the time expected for each of its three lines,
    // in line order. Lines the change does not touch keep their spread times, which shows that one
    // line's own time does not shift the others.
    struct Case {
        const char* guards;
        std::function<void(Order&)> change;
        std::vector<DateTime> times;
    } cases[] = {
        {"spread evenly, plus the index in ms", [](Order&) {},
         {noon, noon.add(Duration::minutes(5)).add(Duration::milliseconds(1)),
          noon.add(Duration::minutes(10)).add(Duration::milliseconds(2))}},
        {"a line of the latest update takes the update's time",
         [&](Order& o) { o.newItems = QList<OrderItem>{o.items[0]}; },
         {noon.add(Duration::minutes(10)),
          noon.add(Duration::minutes(5)).add(Duration::milliseconds(1)),
          noon.add(Duration::minutes(10)).add(Duration::milliseconds(2))}},
        {"a line's own createdAt wins",
         [&](Order& o) { o.items[1].createdAt = noon.add(Duration::hours(1)); },
         {noon, noon.add(Duration::hours(1)),
          noon.add(Duration::minutes(10)).add(Duration::milliseconds(2))}},
        {"an id stamp above 1,600,000,000,000 ms",
         [&](Order& o) { o.items[0].id = "x-1600000000001"; },
         {DateTime::fromMillisecondsSinceEpoch(1600000000001LL),
          noon.add(Duration::minutes(5)).add(Duration::milliseconds(1)),
          noon.add(Duration::minutes(10)).add(Duration::milliseconds(2))}},
        {"a stamp of exactly 1,600,000,000,000 ms is none",
         [&](Order& o) { o.items[0].id = "x-1600000000000"; },
         {noon, noon.add(Duration::minutes(5)).add(Duration::milliseconds(1)),
          noon.add(Duration::minutes(10)).add(Duration::milliseconds(2))}},
        {"no update time: the creation time + index",
         [&](Order& o) { o.updatedAt.reset(); },
         {noon, noon.add(Duration::milliseconds(1)), noon.add(Duration::milliseconds(2))}},
        {"no times at all: the epoch + index",
         [&](Order& o) {
             // With both order times gone only the index is left, so the lines get 0, 1 and 2 ms
             // after the epoch and still keep their order.
             o.updatedAt.reset();
             o.createdAt.reset();
         },
         {DateTime::fromMillisecondsSinceEpoch(0), DateTime::fromMillisecondsSinceEpoch(1),
          DateTime::fromMillisecondsSinceEpoch(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        // A fresh copy per case keeps one case's change out of the next.
        Order o = order;
        c.change(o);
        for (qsizetype i = 0; i < o.items.size(); ++i)
            EXPECT_EQ(qa::lineOrderTime(o, i).microsecondsSinceEpoch(),
                      c.times[std::size_t(i)].microsecondsSinceEpoch())
                << "line " << i;
    }

    // A single line has no span to share out (its place would be 0 of 0), so it takes the end of
    // the order's life, noon plus 3 minutes, rather than the start.
    Order single = korder("o2", "3", {bareLine("a", dish)});
    single.createdAt = noon;
    single.updatedAt = noon.add(Duration::minutes(3));
    EXPECT_EQ(qa::lineOrderTime(single, 0), noon.add(Duration::minutes(3)))
        << "one line takes the update time";
}

// ---- the dish list -------------------------------------------------------------------

struct QuickAppendDishList : ::testing::Test {
    // The order is part of the test data: ids are neither sorted as numbers nor as text, 301 is
    // the only drink, and tests pick dishes by position, so menu[5] is 50, menu[0] is 12 and
    // menu[1] is 9. Append new dishes at the end.
    QList<MenuItem> menu = {kitchenDish("12"), kitchenDish("9"), kitchenDish("301", "Drinks"),
                            kitchenDish("A10"), kitchenDish("A2"), kitchenDish("50")};
    QList<Order> orders;
    // Latest order time by dish id as the store reports it, a second source of recency beside the
    // lines in orders.
    QHash<QString, DateTime> storeTimes;

    // Works the list out anew from the fields on each call, so a test can change orders or
    // storeTimes and call it again. The waiting counts come from the same orders and the same
    // "now", which keeps both inputs in step.
    qa::DishList list() const {
        return qa::fullDishList(orders, menu, storeTimes, qa::unfinishedCounts(orders, kT0()),
                                kT0());
    }
};

TEST_F(QuickAppendDishList, RecentWindowIsStrictlyAfterTenDaysAgo) {
    // The bound itself is excluded, so a microsecond is enough to turn the result from out to in.
    const DateTime edge = kT0().subtract(qa::kRecentWindow);
    struct Case {
        const char* guards;
        DateTime at;
        bool recent;
    } cases[] = {
        {"exactly ten days ago is out", edge, false},
        {"a microsecond later is in", edge.add(Duration::microseconds(1)), true},
        {"a minute ago", kT0().subtract(Duration::minutes(1)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        OrderItem line = kline("l", menu[5], OrderStatus::completed);
        line.createdAt = c.at;
        orders = {korder("o", "3", {line})};
        EXPECT_EQ(list().recentIds.contains("50"), c.recent);
        // The two sources are tested one at a time, each with the other empty; with both filled, a
        // right answer from one would hide a wrong one from the other.
        storeTimes = {{"50", c.at}};
        orders.clear();
        EXPECT_EQ(list().recentIds.contains("50"), c.recent) << "the store's time alike";
        storeTimes.clear();
    }
}

TEST_F(QuickAppendDishList, WaitingFirstThenLatestThenIdThenDrinksThenTheRest) {
    // 9 and 12 at the same time (9 first by value), A10 before A2 as text; 50
    // was ordered yesterday but waits in the kitchen, so it leads.
    const DateTime same = minutesBefore(1);
    storeTimes = {{"12", same}, {"9", same}, {"A2", minutesBefore(2)}, {"A10", minutesBefore(2)}};
    OrderItem waiting = kline("w", menu[5], OrderStatus::preparing);
    waiting.createdAt = kT0().subtract(Duration::days(1));
    orders = {korder("o", "3", {waiting})};
    // 50 leads because it waits, though its order is a day old. 9 and 12 follow from 1 minute ago,
    // A10 and A2 from 2 minutes ago, and 301 comes last as a drink nobody ordered.
    EXPECT_EQ(idsOf(list().dishes), (QStringList{"50", "9", "12", "A10", "A2", "301"}));

    storeTimes.clear();
    orders.clear();
    // Here 12 stays before 9: ids break ties only among dishes with an order time, while the rest
    // keep the menu's order behind the drinks.
    EXPECT_EQ(idsOf(list().dishes), (QStringList{"301", "12", "9", "A10", "A2", "50"}))
        << "without recent dishes: the drinks, then the menu in its order";
}

TEST_F(QuickAppendDishList, WhichOrdersCountAsRecentAndAsWaiting) {
    // Recency and waiting are judged separately, so each case states both. A completed order still
    // proves that the dish was ordered lately, but leaves nothing to cook, hence recent with a
    // count of 0.
    struct Case {
        const char* guards;
        OrderStatus orderStatus;
        OrderStatus lineStatus;
        bool paid;
        std::optional<Duration> reservedIn;
        bool recent;
        int waiting;
    } cases[] = {
        {"a live order's pending line", OrderStatus::pending, OrderStatus::pending, false, {}, true,
         1},
        {"a paid order takes part", OrderStatus::preparing, OrderStatus::preparing, true, {}, true,
         1},
        {"a completed order is recent but never waits", OrderStatus::completed,
         OrderStatus::pending, true, {}, true, 0},
        {"a cancelled order counts for neither", OrderStatus::cancelled, OrderStatus::pending,
         false, {}, false, 0},
        {"an expired order counts for neither", OrderStatus::expired, OrderStatus::pending, false,
         {}, false, 0},
        {"a cancelled line of a live order does not wait", OrderStatus::pending,
         OrderStatus::cancelled, false, {}, true, 0},
        {"an expired line does not wait", OrderStatus::pending, OrderStatus::expired, false, {},
         true, 0},
        {"a ready line does not wait", OrderStatus::pending, OrderStatus::ready, false, {}, true, 0},
        {"reserved exactly 12 h ahead counts", OrderStatus::pending, OrderStatus::pending, false,
         Duration::hours(12), true, 1},
        {"reserved beyond 12 h counts for neither", OrderStatus::pending, OrderStatus::pending,
         false, Duration::microseconds(Duration::hours(12).us + 1), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        // The last argument is the line's age in minutes. Five minutes is well inside the recent
        // window, so the result hangs on status and reservation alone.
        Order o = korder("o", "3", {kline("l", menu[5], c.lineStatus, 5)});
        o.status = c.orderStatus;
        o.isPaid = c.paid;
        // The 12-hour limit is inclusive: exactly 12 hours ahead still counts, one microsecond
        // more does not.
        if (c.reservedIn)
            o.reservationTime = kT0().add(*c.reservedIn);
        orders = {o};
        EXPECT_EQ(list().recentIds.contains("50"), c.recent);
        // value() gives 0 for a dish without an entry, so a dish that does not wait needs no entry
        // in the counts.
        EXPECT_EQ(qa::unfinishedCounts(orders, kT0()).value("50"), c.waiting);
    }
}

TEST_F(QuickAppendDishList, DishesOffTheMenuShowTheirLinesCopyAndDuplicatesOnce) {
    // Neither this dish nor the fee below is on the menu. They can reach the list only through the
    // copy of the dish that their order lines carry.
    MenuItem gone = kitchenDish("777");
    MenuItem fee;
    fee.id = "adj_1";
    fee.category = "Adjustment";
    fee.names = LanguageMap{{"en", "Service"}};
    // 3 * 24 * 60 minutes is three days, inside the ten-day window but older than the fee's 10
    // minutes, so adj_1 sorts before 777.
    orders = {korder("o", "3",
                     {kline("a", gone, OrderStatus::completed, 3 * 24 * 60),
                      kline("b", fee, OrderStatus::ready, 10)})};
    menu.append(kitchenDish("12")); // listed twice by the store
    const qa::DishList l = list();
    // Eight entries: the two dishes from order lines plus the six menu ids, with the repeated 12
    // kept once at its first place.
    EXPECT_EQ(idsOf(l.dishes), (QStringList{"adj_1", "777", "301", "12", "9", "A10", "A2", "50"}));
    EXPECT_EQ(idsOf(qa::dishesOf(l, {}, "recent")), (QStringList{"adj_1", "777"}));
    EXPECT_EQ(idsOf(qa::dishesOf(l, {}, "all")).size(), 8);
}

TEST_F(QuickAppendDishList, RecentAlsoListsOlderDishesThatStillWait) {
    OrderItem old = kline("old", menu[0], OrderStatus::pending);
    // Twenty days is outside the recent window, so only the waiting count can bring dish 12 into
    // the "recent" list.
    old.createdAt = kT0().subtract(Duration::days(20));
    orders = {korder("o", "3", {old, kline("new", menu[1], OrderStatus::completed, 5)})};
    const auto unfinished = qa::unfinishedCounts(orders, kT0());
    EXPECT_EQ(idsOf(qa::dishesOf(list(), unfinished, "recent")), (QStringList{"9", "12"}))
        << "the dish ordered 20 days ago still waits: listed after the recent ones";
}

TEST(QuickAppendChips, CategoriesInStandardOrderWithAliases) {
    // The categories cover the ways a chip can come about: " Main " is trimmed and joins "Dishes",
    // "Snack" becomes "Appetizer", an unknown name keeps its own chip, and an empty name or one
    // equal to the built-in key "recent" adds none.
    QList<MenuItem> menu = {kitchenDish("1", " Main "), kitchenDish("2", "Dishes"),
                            kitchenDish("3", "Snack"),  kitchenDish("4", "Chef's Picks"),
                            kitchenDish("5", "Others"), kitchenDish("6", "recent"),
                            kitchenDish("7", ""),       kitchenDish("8", "AlcoholicBeverages")};
    QStringList keys, labels;
    for (const auto& e : qa::categoryEntries(menu, english())) {
        keys << e.key;
        labels << e.label;
    }
    // Eight dishes give seven chips: the two built-in ones, four standard categories in their
    // fixed order, then the unknown category at the end. "Dishes" appears once although two dishes
    // fall under it.
    EXPECT_EQ(keys, (QStringList{"recent", "all", "Dishes", "Appetizer", "AlcoholicBeverages",
                                 "Others", "Chef's Picks"}));
    EXPECT_EQ(labels.first(), "Recent") << "\"Items\" is taken out of the English text";
    EXPECT_EQ(idsOf(qa::dishesOf({menu, {}, {}}, {}, "Dishes")), (QStringList{"1", "2"}));
    EXPECT_EQ(idsOf(qa::dishesOf({menu, {}, {}}, {}, "Appetizer")), (QStringList{"3"}));
    // "drinks" is accepted as a key even though it is no chip here; it gathers dishes by drink
    // category rather than by an exact name.
    EXPECT_EQ(idsOf(qa::dishesOf({menu, {}, {}}, {}, "drinks")), (QStringList{"8"}));
    EXPECT_TRUE(qa::isDrinkKey("BottledAlcohol"));
    EXPECT_FALSE(qa::isDrinkKey("Dishes"));
}

TEST(QuickAppendSearch, FindsByIdNamesAndDisplayName) {
    MenuItem ramen = kitchenDish("300");
    ramen.names = LanguageMap{{"en", "Soy Ramen"}, {"ja", "醤油ラーメン"}};
    // The ids overlap on purpose: "300" is also part of "1300", while "#300" is not part of
    // "#1300". The results keep this order and are not sorted by how well they match.
    const QList<MenuItem> dishes = {ramen, kitchenDish("1300"), kitchenDish("13")};
    struct Case {
        const char* query;
        QStringList found;
        const char* guards;
    } cases[] = {
        {"#300", {"300"}, "the display name begins with # and the id"},
        {"300", {"300", "1300"}, "ids that contain it"},
        {"  ramen ", {"300"}, "trimmed, any case"},
        {"RAMEN", {"300"}, "upper case finds lower case"},
        {"ラーメン", {"300"}, "another language's name"},
        {"   ", {"300", "1300", "13"}, "blanks only filter nothing"},
        {"sushi", {}, "nothing found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        // The queries and names hold Japanese text, so the literals are decoded as UTF-8
        // explicitly.
        EXPECT_EQ(idsOf(qa::search(dishes, QString::fromUtf8(c.query), AppLocale::en())), c.found);
    }
}

TEST(QuickAppendDining, CountsLiveDineInTablesAndTheirChildren) {
    const MenuItem dish = kitchenDish("101");
    Order five = korder("a", "5", {kline("l", dish)});
    Order takeaway = korder("b", "takeaway1", {kline("l", dish)});
    Order paid = korder("c", "2", {kline("l", dish)});
    paid.isPaid = true;
    const SocketService::TableLinks links = {{"6", "5"}, {"7", "5"}, {"9", "4"}};
    // Table 5 is live and brings its children 6 and 7, which makes 3. The takeaway order has no
    // table, table 2 is paid, and the link from 9 to 4 adds nothing because 4 has no live order.
    EXPECT_EQ(qa::diningTableCount({five, takeaway, paid}, links, kT0()), 3);
}

// ---- tiles ------------------------------------------------------------------------------

TEST(QuickAppendGrid, ColumnsTileAndPictureWidths) {
    // Widths sit on and just below the column steps at 700, 1050 and 1400. A tile gets the width
    // less 16 for the edges and 8 per gap, so 1050 gives (1050 - 16 - 16) / 3 = 1018 / 3. The
    // picture is the tile less 110, held between 120 and 240: 284 gives 174, 184 would give 74 and
    // is raised to 120, and 683 is cut to 240.
    struct Case {
        double width;
        int columns;
        double tile;
        double picture;
    } cases[] = {
        {699, 1, 683, 240},  {700, 2, 338, 228}, {1050, 3, 1018.0 / 3, 1018.0 / 3 - 110},
        {1400, 4, 340, 230}, {1000, 2, 488, 240}, {400, 1, 384, 240},
        {300, 1, 284, 174},  {200, 1, 184, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const int columns = qa::gridColumns(c.width);
        EXPECT_EQ(columns, c.columns);
        // The column count found above feeds the tile width, and that feeds the picture width, the
        // order in which a layout has to work them out.
        EXPECT_DOUBLE_EQ(qa::tileWidth(c.width, columns), c.tile);
        EXPECT_DOUBLE_EQ(qa::pictureWidth(qa::tileWidth(c.width, columns)), c.picture);
    }
}

TEST(QuickAppendTags, UnfinishedTagFollowsTheBarRuleAndTheLanguage) {
    // The count stays at 3, so only the station and the language change. Both Chinese scripts
    // share one text, and a language without its own text, here French, falls back to English.
    struct Case {
        const char* id;
        const char* category;
        AppLocale locale;
        const char* text;
    } cases[] = {
        {"401", "AlcoholicBeverages", AppLocale::en(), "Bar Pending 3"},
        {"401", "AlcoholicBeverages", AppLocale::zh(), "吧台未完成 3"},
        {"401", "AlcoholicBeverages", AppLocale::zhHant(), "吧台未完成 3"},
        {"401", "AlcoholicBeverages", AppLocale::ja(), "バー未完了 3"},
        {"401", "AlcoholicBeverages", AppLocale::ko(), "바 미완료 3"},
        {"800", "Others", AppLocale::en(), "Bar Pending 3"},
        {"120", "NonAlcoholicBeverages", AppLocale::en(), "Kitchen Pending 3"},
        {"120", "NonAlcoholicBeverages", AppLocale::zh(), "后厨未完成 3"},
        {"120", "NonAlcoholicBeverages", AppLocale::ja(), "厨房未完了 3"},
        {"120", "NonAlcoholicBeverages", AppLocale(QStringLiteral("fr")), "Kitchen Pending 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.locale.toString().toStdString());
        EXPECT_EQ(qa::unfinishedTagText(kitchenDish(c.id, c.category), 3, c.locale),
                  QString::fromUtf8(c.text));
    }
    // Colour and wording follow different rules. These two dishes are where the rules part, so
    // replacing one with the other would show up here.
    EXPECT_FALSE(isDrink(kitchenDish("800", "Others"))) << "deep orange, yet the bar's";
    EXPECT_TRUE(isDrink(kitchenDish("120", "NonAlcoholicBeverages"))) << "blue, yet the kitchen's";
}

TEST(QuickAppendTags, RecentOrderTimeText) {
    // The afternoon time matters: 3 hours earlier is still the same day, while 23:05 the evening
    // before is under 24 hours ago and yet shows its date. The case on 7 February shares the day
    // number 7, so comparing days without the month would wrongly give a bare clock time.
    const DateTime now = DateTime::local(2026, 3, 7, 14, 30);
    struct Case {
        DateTime at;
        const char* text;
        const char* guards;
    } cases[] = {
        {now.subtract(Duration::seconds(30)), "刚刚点过", "under a minute"},
        {now.add(Duration::seconds(30)), "刚刚点过", "in the future"},
        {now.subtract(Duration::minutes(59)), "59分钟前", "minutes"},
        {now.subtract(Duration::hours(3)), "11:30", "the same day: its clock time"},
        {DateTime::local(2026, 3, 6, 23, 5), "3/6 23:05", "before midnight: the date"},
        {DateTime::local(2026, 2, 7, 9, 5), "2/7 09:05", "a month ago, the same day number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(qa::recentOrderTimeText(c.at, now), QString::fromUtf8(c.text));
    }
    // The same strict bound as for the recent ids: exactly ten days old shows no tag, and neither
    // does a dish without a time.
    EXPECT_FALSE(qa::showsRecentTag(now.subtract(qa::kRecentWindow), now));
    EXPECT_TRUE(qa::showsRecentTag(now.subtract(Duration::days(9)), now));
    EXPECT_FALSE(qa::showsRecentTag(std::nullopt, now));
}

TEST(QuickAppendPrices, TilesAndTheSheet) {
    MenuItem dish = kitchenDish("101");
    dish.price = 1000;
    dish.discountPrice = 800;
    EXPECT_EQ(qa::shownPrice(dish).price, 800);
    // The struck price is the regular one and is present only when the discount differs from it;
    // below, an equal discount leaves it empty.
    EXPECT_EQ(qa::shownPrice(dish).struck, 1000.0);
    dish.discountPrice = 1000;
    EXPECT_FALSE(qa::shownPrice(dish).struck) << "an equal discount price is shown alone";
    dish.price = 800;
    dish.discountPrice = 650;
    // The total multiplies the discount price, 3 * 650 = 1950, not the regular 800. The price per
    // portion is added only when there is more than one, so a single portion gives an empty unit.
    EXPECT_EQ(qa::sheetPrice(dish, 3).total, "¥1950");
    EXPECT_EQ(qa::sheetPrice(dish, 3).unit, "(¥650/份)");
    EXPECT_EQ(qa::sheetPrice(dish, 1).unit, "");
}

// ---- targets -----------------------------------------------------------------------------

TEST(QuickAppendTargets, NoLiveOrdersListTheStoresTablesFree) {
    // Without orders or links the list does not come out empty: eight tables and four takeaway
    // slots are offered anyway, so a first order can be opened.
    const auto targets = qa::tableTargets({}, {}, "101", kT0());
    EXPECT_EQ(idsOf(targets), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "takeaway1",
                                           "takeaway2", "takeaway3", "takeaway4"}));
    for (const auto& t : targets)
        EXPECT_FALSE(t.hasActiveOrder());
}

TEST(QuickAppendTargets, SortByWhoWaitsForTheDishWithChildTablesUsingTheMaster) {
    const MenuItem dish = kitchenDish("101");
    const MenuItem other = kitchenDish("102");
    // Table 7 has five lines of the dish but only three that wait. Table 1 has one ready and one
    // waiting, so it counts 1. takeaway2 holds two orders, and the dish waits only in the second.
    QList<Order> orders = {
        korder("o5", "5", {kline("a", dish)}),
        korder("o7", "7",
               {kline("a", dish), kline("b", dish, OrderStatus::preparing), kline("c", dish),
                kline("x", dish, OrderStatus::cancelled), kline("y", dish, OrderStatus::expired)}),
        korder("oT2", "takeaway2", {kline("a", other)}),
        korder("o12", "12", {kline("a", other)}),
        korder("oR", "R", {kline("a", other)}),
        korder("o1", "1", {kline("a", dish, OrderStatus::ready), kline("b", dish)}),
        korder("oT2b", "takeaway2", {kline("a", dish)}),
    };
    Order paid = korder("o4", "4", {kline("a", dish)});
    paid.isPaid = true;
    orders.append(paid);
    const SocketService::TableLinks links = {{"3", "1"}};
    const auto targets = qa::tableTargets(orders, links, "101", kT0());
    // Most waiting first: 7 with 3, then 1, its child 3, and 5 with 1 each. Next come occupied
    // targets where the dish does not wait, 12, R and takeaway2, then the free ones, with table 4
    // among them. Within a group numbers go by value, before names and takeaway slots.
    EXPECT_EQ(idsOf(targets), (QStringList{"7", "1", "3", "5", "12", "R", "takeaway2", "2", "4",
                                           "6", "8", "takeaway1", "takeaway3", "takeaway4"}))
        << "cancelled and expired lines do not wait; the child shares its master's order";

    auto at = [&](const QString& id) {
        // Gives a copy of the target; the id must be in the list, as the result of the search is
        // used directly.
        return *std::find_if(targets.begin(), targets.end(),
                             [&](const auto& t) { return t.tableId == id; });
    };
    EXPECT_EQ(at("7").pendingSameDishCount, 3);
    EXPECT_EQ(at("3").order->id, "o1");
    EXPECT_EQ(qa::targetLinkBadge(at("3")), "🔗并:1号");
    EXPECT_EQ(qa::targetLinkBadge(at("1")), "连:3");
    EXPECT_EQ(at("takeaway2").order->id, "oT2") << "the first of two orders at one takeaway slot";
    EXPECT_FALSE(at("4").hasActiveOrder()) << "a paid dine-in order is no live order";
    EXPECT_EQ(qa::targetStatusText(at("7")), "待出餐 3");
    EXPECT_EQ(qa::targetStatusText(at("12")), "就餐中");
    EXPECT_EQ(qa::targetStatusText(at("2")), "空闲");
    // Seven of the eight orders are live, the paid one being left out. Both orders at takeaway2
    // count here although they share one tile.
    EXPECT_EQ(qa::liveOrders(orders, kT0()).size(), 7) << "the sheet's chip counts orders";
}

TEST(QuickAppendTargets, TableNamesAndDiningTimes) {
    // Only the first run of digits is used, so "takeaway1x2" gives 1, and without digits the name
    // ends in a blank. Any other id is kept whole as a table's name, so R needs no number.
    struct Name {
        const char* id;
        const char* name;
    } names[] = {{"takeaway3", "外带 3"}, {"takeaway", "外带 "}, {"外卖12", "外带 12"},
                 {"5", "5 号桌"},       {"R", "R 号桌"},      {"takeaway1x2", "外带 1"}};
    for (const auto& n : names)
        EXPECT_EQ(qa::tableName(QString::fromUtf8(n.id)), QString::fromUtf8(n.name)) << n.id;

    // Half a minute is shown as 1, so a party that has just sat down does not read 0. From 60
    // minutes on the text splits into hours and minutes: 125 = 2 * 60 + 5.
    struct Dining {
        Duration ago;
        QString text;
    } dining[] = {{Duration::seconds(30), english().diningDurationMinutes(1)},
                  {Duration::minutes(59), english().diningDurationMinutes(59)},
                  {Duration::minutes(60), "1h 0m"},
                  {Duration::minutes(125), "2h 5m"}};
    for (const auto& d : dining)
        EXPECT_EQ(qa::diningDuration(kT0().subtract(d.ago), kT0(), english()), d.text);
    EXPECT_EQ(qa::diningDuration(std::nullopt, kT0(), english()), "");
}

// ---- the actions ----------------------------------------------------------------------------

TEST(QuickAppendActions, NewOrdersAndTheirLines) {
    MenuItem dish = kitchenDish("103");
    const qa::TableTarget takeaway = tableTarget("takeaway2", true);
    const qa::TableTarget four = tableTarget("4");
    // A child table with its master, table 1, where the two part ways: the order is opened at 1,
    // while the label names 3 and adds where it was merged.
    const qa::TableTarget child = tableTarget("3", false, QString("1"));

    struct Case {
        const qa::TableTarget* target;
        const char* table;
        const char* customer;
        int seats;
        const char* label;
    } cases[] = {{&takeaway, "takeaway2", "外卖/自取", 0, "外带 2"},
                 {&four, "4", "堂食顾客", 2, "4 号桌"},
                 {&child, "1", "堂食顾客", 2, "3 号桌 (并入1号)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const qa::NewOrder order = qa::newOrderFor(*c.target);
        EXPECT_EQ(order.tableId, c.table);
        EXPECT_EQ(order.customerName, QString::fromUtf8(c.customer));
        EXPECT_EQ(order.needSeats, c.seats);
        EXPECT_EQ(qa::targetLabel(*c.target), QString::fromUtf8(c.label));
    }

    const TextMap size{{"size", "large"}};
    const QList<CartLine> lines = qa::linesFor(dish, size, child, 2, false, kT0());
    ASSERT_EQ(lines.size(), 2);
    for (const CartLine& line : lines) {
        // The table option is added beside the dish's own options, so the bill at table 1 still
        // shows that these portions belong to table 3.
        EXPECT_EQ(line.selectedOptions, (TextMap{{"size", "large"}, {"座位/桌号", "3桌"}}));
        // Portions that are not yet served go out without a status, unlike the served line below,
        // which carries ready and a finish time.
        EXPECT_FALSE(line.status);
        EXPECT_EQ(std::get<DateTime>(*line.createdAt), kT0());
    }
    const QList<CartLine> served = qa::linesFor(dish, {}, takeaway, 1, true, kT0());
    // An empty set of options is left out altogether rather than sent as an empty map; a takeaway
    // slot adds no table option that would fill it.
    EXPECT_FALSE(served[0].selectedOptions) << "no options: absent";
    EXPECT_TRUE(served[0].isTakeaway);
    EXPECT_EQ(std::get<OrderStatus>(*served[0].status), OrderStatus::ready);
    EXPECT_EQ(std::get<DateTime>(*served[0].finishedAt), kT0());
}

TEST(QuickAppendActions, DeliverMarksMinOfPortionsAndWaitingLinesTheRestIsAppended) {
    const MenuItem dish = kitchenDish("101");
    const MenuItem other = kitchenDish("102");
    auto targetWith = [&](QList<OrderItem> lines) {
        qa::TableTarget t = tableTarget("5");
        t.order = korder("o", "5", std::move(lines));
        return t;
    };
    // Carries an option that the delivery does not ask for, to show that waiting lines are matched
    // by dish id alone.
    OrderItem optioned = kline("opt", dish);
    optioned.selectedOptions = TextMap{{"spice", "hot"}};
    // In each case the marked lines and the appended portions add up to the portions delivered.
    // With 3 portions and 1 waiting line, min(3, 1) = 1 is marked and 3 - 1 = 2 are appended.
    struct Case {
        const char* guards;
        qa::TableTarget target;
        int portions;
        QStringList marked;
        int appended;
    } cases[] = {
        {"3 portions, 1 waiting line", targetWith({kline("a", dish)}), 3, {"a"}, 2},
        {"2 portions, 5 waiting: the first two in line order",
         targetWith({kline("a", dish), kline("b", dish, OrderStatus::preparing), kline("c", dish),
                     kline("d", dish), kline("e", dish)}),
         2, {"a", "b"}, 0},
        {"nothing waits", targetWith({kline("a", dish, OrderStatus::ready), kline("b", other)}), 2,
         {}, 2},
        {"cancelled and expired lines are never served",
         targetWith({kline("x", dish, OrderStatus::cancelled), kline("y", dish, OrderStatus::expired),
                     kline("z", dish, OrderStatus::completed), kline("a", dish)}),
         2, {"a"}, 1},
        {"other options are served all the same", targetWith({optioned}), 1, {"opt"}, 0},
        {"a free table: all appended to a new order", tableTarget("8"), 2, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        const qa::DeliverPlan plan = qa::deliverPlan(c.target, "101", c.portions);
        // Compares ids in order, since the lines are taken from the front of the bill: with five
        // waiting and 2 portions, a and b are served and c to e go on waiting.
        EXPECT_EQ(plan.markReady, c.marked);
        EXPECT_EQ(plan.append, c.appended);
    }
}

TEST(QuickAppendActions, Messages) {
    EXPECT_EQ(qa::deliverSuccessText(3, "#101 Ramen", "3 号桌 (并入1号)"),
              "已成功交付 3份「#101 Ramen」至 3 号桌 (并入1号)");
    // The sign goes before the currency mark, so -500 reads "-¥500" and a surcharge gets an
    // explicit plus. This text takes a table id and names the table itself, whereas the delivery
    // text above takes a finished label.
    EXPECT_EQ(qa::adjustmentAddedText("服务费", 300, "5"), "已添加「服务费」(+¥300) 至 5 号桌");
    EXPECT_EQ(qa::adjustmentAddedText("折扣", -500, "takeaway1"), "已添加「折扣」(-¥500) 至 外带 1");
    EXPECT_EQ(english().appendSuccess(2, "#103 Bowl", "外带 2"),
              "Successfully appended 2x \"#103 Bowl\" to 外带 2");
}

} // namespace
} // namespace talvorin
