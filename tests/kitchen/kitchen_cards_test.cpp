// The rules of the kitchen display with a fixed "now": which lines a station
// sees, how they gather into cards, the card order, the card states and
// actions, the counters, the batch bar and the dish filter.
#include "generated/app_localizations.h"
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_cards.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace talvorin {
namespace {

using namespace kitchen;
using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;
using test::minutesBefore;

// Runs hand-built orders through the kitchen rules with a fixed clock and compares the results
// with literal values. Orders go through buildCards first, which drops the lines a station must
// not see, groups the rest into cards and sorts them. Card states, actions, status calls,
// counters, batch entries, the dish filter and most texts are then worked out from those cards. A
// card keeps its lines and their order ids, so that an action on it can be turned back into calls
// per order. The role "all" names no station, so by default every line passes the station filter.
std::vector<KitchenDishGroup> cardsOf(const QList<Order>& orders, const QString& role = "all",
                                      const DateTime& now = kT0()) {
    return buildCards(orders, role, now);
}

QStringList dishIds(const std::vector<KitchenDishGroup>& cards) {
    QStringList ids;
    for (const auto& c : cards)
        ids << c.menuItem.id;
    return ids;
}

QList<int> quantities(const std::vector<KitchenDishGroup>& cards) {
    QList<int> q;
    for (const auto& c : cards)
        q << c.quantity();
    return q;
}

// ---- station role and line filter ---------------------------------------------------

TEST(KitchenStationTest, TheScreenRoleWinsThenTheConnectionRoleThenKitchen) {
    // The first argument is taken even though the second names another station.
    EXPECT_EQ(stationRole(QString("drink"), QString("kitchen")), "drink");
    EXPECT_EQ(stationRole(std::nullopt, QString("drink")), "drink");
    EXPECT_EQ(stationRole(std::nullopt, std::nullopt), "kitchen");
}

// A numeric dish id decides before the category does: 120 is below 300, so the kitchen gets it in
// spite of its drinks category, while 305 goes to the bar. The adjustment line belongs to neither
// station and appears only under a role that is not one of the two.
TEST(KitchenStationTest, EachStationSeesItsOwnLines) {
    const QList<Order> orders{korder("o1", "5",
                                     {kline("a", kitchenDish("12")), kline("b", kitchenDish("305")),
                                      kline("c", kitchenDish("cola", "NonAlcoholicBeverages")),
                                      kline("d", kitchenDish("adj_1", "Adjustment")),
                                      kline("e", kitchenDish("120", "AlcoholicBeverages"))})};
    struct Case {
        const char* role;
        QStringList dishes;
    } cases[] = {
        {"kitchen", {"12", "120"}}, // a numeric id below 300 is kitchen, whatever its category
        {"drink", {"305", "cola"}}, // bar lines only; no adjustment line
        {"cashier", {"12", "305", "adj_1", "cola", "120"}}, // any other role: every line
    };
    for (const Case& c : cases) {
        QStringList got = dishIds(cardsOf(orders, c.role));
        QStringList want = c.dishes;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.role;
    }
}

// Only the order's status is set here; the lines stay pending, which is why the completed order
// still yields a card while the expired and cancelled ones yield none. Reservation r2 lies 12
// hours and one microsecond ahead, so it is off at kT0 and on one second later.
TEST(KitchenStationTest, CancelledExpiredAndFarReservationsStayOff) {
    auto withStatus = [](const QString& id, OrderStatus s) {
        Order o = korder(id, "5", {kline(id + "-l", kitchenDish("12"))});
        o.status = s;
        return o;
    };
    Order atLimit = korder("r1", "R", {kline("r1-l", kitchenDish("13"))}, QString("Ann"));
    atLimit.reservationTime = kT0().add(Duration::hours(12));
    Order beyond = korder("r2", "R", {kline("r2-l", kitchenDish("14"))}, QString("Bob"));
    beyond.reservationTime = kT0().add(Duration::hours(12)).add(Duration::microseconds(1));
    const QList<Order> orders{withStatus("x", OrderStatus::expired),
                              withStatus("y", OrderStatus::cancelled),
                              withStatus("z", OrderStatus::completed), atLimit, beyond};
    const auto cards = cardsOf(orders);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].orderId, "z") << "a completed order still shows its unfinished lines";
    EXPECT_EQ(cards[1].orderId, "r1") << "a reservation exactly 12 hours ahead shows";
    EXPECT_TRUE(cardsOf(orders, "all", kT0().add(Duration::seconds(1))).size() == 3u)
        << "the later reservation comes in once it is within 12 hours";
}

// The limit is strict: a finished line shows while its age is below 60 seconds. It does not apply
// to a ready line without a finish time, nor to an unfinished line that carries an old one (dish
// 80, 600 seconds). Later tests rely on the missing finish time to get cards for ready lines.
TEST(KitchenStationTest, FinishedLinesShowForSixtySeconds) {
    auto finished = [](const QString& id, OrderStatus s, std::optional<int> secondsAgo) {
        OrderItem l = kline(id, kitchenDish(id), s);
        if (secondsAgo)
            l.finishedAt = kT0().subtract(Duration::seconds(*secondsAgo));
        return l;
    };
    const QList<Order> orders{
        korder("o1", "5",
               {finished("59", OrderStatus::ready, 59), finished("60", OrderStatus::ready, 60),
                finished("61", OrderStatus::completed, 61),
                finished("70", OrderStatus::ready, std::nullopt),
                finished("80", OrderStatus::preparing, 600)})};
    QStringList ids = dishIds(cardsOf(orders));
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"59", "70", "80"}))
        << "59 s is shown, 60 s is gone, no finish time stays, an unfinished line ignores it";
}

// ---- party, dish, status and options ---------------------------------------------------

TEST(KitchenCardTest, LinesShareACardOnlyWithinTheirParty) {
    const MenuItem d = kitchenDish("12");
    auto takeawayLine = [&](const QString& id) {
        OrderItem l = kline(id, d);
        l.isTakeaway = true;
        return l;
    };
    // Each case is two orders with one line of the same dish, so the card count tells whether the
    // parties match. A table goes by its trimmed id, a takeaway order by its slot plus the trimmed
    // name regardless of case, a reservation by its name. Takeaway orders and reservations without
    // a name stay apart. The capital R marks a reservation; a lower-case r does not join it even
    // under the same name.
    struct Case {
        const char* name;
        Order a;
        Order b;
        bool shared;
    } cases[] = {
        {"blanks around a table id", korder("1", " 5", {kline("1a", d)}),
         korder("2", "5", {kline("2a", d)}), true},
        {"another table", korder("1", "5", {kline("1a", d)}), korder("2", "6", {kline("2a", d)}),
         false},
        {"a dine-in line never joins a takeaway card", korder("1", "5", {takeawayLine("1a")}),
         korder("2", "5", {kline("2a", d)}), false},
        {"takeaway names differing in case and blanks",
         korder("1", "takeaway", {kline("1a", d)}, QString(" Ann ")),
         korder("2", "takeaway", {kline("2a", d)}, QString("ann")), true},
        {"unnamed takeaway orders", korder("1", "takeaway", {kline("1a", d)}),
         korder("2", "takeaway", {kline("2a", d)}, QString("  ")), false},
        {"two takeaway slots under the same placeholder name",
         korder("1", "takeaway1", {takeawayLine("1a")}, QString("外卖/自取")),
         korder("2", "takeaway2", {takeawayLine("2a")}, QString("外卖/自取")), false},
        {"one takeaway slot, two orders, one name",
         korder("1", "takeaway1", {takeawayLine("1a")}, QString("外卖/自取")),
         korder("2", "takeaway1", {takeawayLine("2a")}, QString("外卖/自取")), true},
        {"reservations of one name", korder("1", "R", {kline("1a", d)}, QString("Ann")),
         korder("2", "R", {kline("2a", d)}, QString("ANN ")), true},
        {"unnamed reservations", korder("1", "R", {kline("1a", d)}),
         korder("2", "R", {kline("2a", d)}), false},
        {"a reservation and a table", korder("1", "R", {kline("1a", d)}, QString("Ann")),
         korder("2", "r", {kline("2a", d)}, QString("Ann")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardsOf({c.a, c.b}).size(), c.shared ? 1u : 2u) << c.name;

    // Within one unnamed takeaway order the lines do share.
    EXPECT_EQ(quantities(cardsOf({korder("1", "takeaway", {kline("1a", d), kline("1b", d)})})),
              QList<int>{2});
}

TEST(KitchenCardTest, StatusAndOptionsSplitCards) {
    const MenuItem d = kitchenDish("12");
    auto withOptions = [&](const QString& id, std::optional<TextMap> options,
                           OrderStatus s = OrderStatus::pending) {
        OrderItem l = kline(id, d, s);
        l.selectedOptions = std::move(options);
        return l;
    };
    const TextMap spicyLarge{{"spice", "hot"}, {"size", "L"}};
    const TextMap largeSpicy{{"size", "L"}, {"spice", "hot"}};
    // Six lines of one dish give five cards. Lines c and d merge into the third because their maps
    // hold the same entries, while a and b stay apart although neither has an option chosen. Line
    // f has the options of a but another status.
    const auto cards = cardsOf({korder("1", "5",
                                       {withOptions("a", std::nullopt), withOptions("b", TextMap{}),
                                        withOptions("c", spicyLarge), withOptions("d", largeSpicy),
                                        withOptions("e", TextMap{{"spice", "mild"}, {"size", "L"}}),
                                        withOptions("f", std::nullopt, OrderStatus::preparing)})});
    EXPECT_EQ(quantities(cards), (QList<int>{1, 1, 2, 1, 1}))
        << "absent and empty options differ; the order of the entries does not count; status "
           "splits";
    EXPECT_FALSE(areOptionsEqual(std::nullopt, TextMap{}));
    EXPECT_TRUE(areOptionsEqual(std::nullopt, std::nullopt));
    EXPECT_TRUE(areOptionsEqual(spicyLarge, largeSpicy));
}

TEST(KitchenCardTest, OrdersAtOneTableJoinWithTheirNotesAndEarliestTime) {
    const MenuItem d = kitchenDish("12");
    // The three lines agree in table, dish, status and options and so become one card. It takes
    // its orderId from the first order, A, but its time from the oldest line, b1 at nine minutes.
    // The order of a single line has to be asked for with orderIdOf.
    Order a = korder("A", "5", {kline("a1", d, OrderStatus::pending, 4)});
    a.message = QString(" no onions ");
    Order b = korder("B", "5", {kline("b1", d, OrderStatus::pending, 9)});
    b.message = QString("no onions");
    Order c = korder("C", "5", {kline("c1", d, OrderStatus::pending, 2)});
    c.message = QString("extra rice");
    const auto cards = cardsOf({a, b, c});
    ASSERT_EQ(cards.size(), 1u);
    const KitchenDishGroup& card = cards[0];
    EXPECT_EQ(card.quantity(), 3);
    EXPECT_EQ(card.orderId, "A");
    EXPECT_EQ(card.orderIdOf("a1"), "A");
    EXPECT_EQ(card.orderIdOf("b1"), "B");
    EXPECT_EQ(card.orderIdOf("c1"), "C");
    EXPECT_EQ(card.note, QString(" no onions ; extra rice"))
        << "the first note is kept as written; a contained one is not repeated";
    EXPECT_EQ(card.time, minutesBefore(9));
}

TEST(KitchenCardTest, LineTimesFollowTheFallbackChainAndTheIdStamp) {
    const MenuItem d = kitchenDish("12");
    // A number at the end of the line id counts as milliseconds since the epoch only when it is
    // above 1600000000000. One more than the bound is taken as the time; the bound itself is not,
    // and that line falls back to its createdAt, five minutes ago.
    OrderItem stamped = kline("x-1600000000001", d);
    OrderItem atBound = kline("y-1600000000000", kitchenDish("13"));
    OrderItem bare = kline("z", kitchenDish("14"));
    bare.createdAt.reset();
    Order o = korder("1", "5", {stamped, atBound, bare});
    // The order is made younger than its lines, so the line without a time shows which value it
    // took: five minutes from the other lines, not one minute from the order.
    o.createdAt = minutesBefore(1);
    auto byDish = [](const std::vector<KitchenDishGroup>& cards, const QString& id) {
        for (const auto& c : cards)
            if (c.menuItem.id == id)
                return c.time;
        return DateTime();
    };
    auto cards = cardsOf({o});
    EXPECT_EQ(byDish(cards, "12"), DateTime::fromMillisecondsSinceEpoch(1600000000001))
        << "the stamp wins over createdAt";
    EXPECT_EQ(byDish(cards, "13"), minutesBefore(5));
    EXPECT_EQ(byDish(cards, "14"), minutesBefore(5)) << "the order's earliest line time";

    // With no timed line in the order, the chain goes on to the order's createdAt, thirty minutes
    // back; once that is cleared too, it ends at the `now` passed to buildCards.
    Order lone = korder("2", "6", {bare});
    EXPECT_EQ(cardsOf({lone})[0].time, minutesBefore(30)) << "the order's creation time";
    lone.items = {bare};
    lone.createdAt.reset();
    EXPECT_EQ(cardsOf({lone})[0].time, kT0()) << "now";
}

// The reservation's line is one minute old, but its reservation time of twenty minutes ago counts,
// so R comes first. The other cards tie at five minutes. Their table ids are compared as text, and
// within table 10 dish 12 goes ahead of 13 although its line was added second.
TEST(KitchenCardTest, CardsSortByTimeThenTableAsTextThenDish) {
    const DateTime t = minutesBefore(5);
    Order r =
        korder("r", "R", {kline("r1", kitchenDish("11"), OrderStatus::pending, 1)}, QString("Ann"));
    r.reservationTime = minutesBefore(20);
    const auto cards = cardsOf(
        {korder("2", "2", {kline("a", kitchenDish("12"))}),
         korder("10", "10", {kline("b", kitchenDish("13")), kline("c", kitchenDish("12"))}), r});
    QStringList order;
    for (const auto& c : cards)
        order << c.tableId + "/" + c.menuItem.id;
    EXPECT_EQ(order, (QStringList{"R/11", "10/12", "10/13", "2/12"}))
        << "the reservation time counts; \"10\" sorts before \"2\"";
    (void)t;
}

// ---- card states and actions ---------------------------------------------------------

TEST(KitchenCardStateTest, OverdueFromFifteenMinutesAndNeverWhenDone) {
    const MenuItem d = kitchenDish("12");
    // Fifteen minutes is itself overdue, fourteen is not. The ready and cancelled lines are forty
    // minutes old, so age alone would mark them; their status keeps them out.
    struct Case {
        OrderStatus status;
        int minutesAgo;
        bool overdue;
    } cases[] = {
        {OrderStatus::pending, 14, false},   {OrderStatus::pending, 15, true},
        {OrderStatus::preparing, 40, true},  {OrderStatus::ready, 40, false},
        {OrderStatus::cancelled, 40, false},
    };
    for (const Case& c : cases) {
        const auto cards = cardsOf({korder("1", "5", {kline("a", d, c.status, c.minutesAgo)})});
        ASSERT_EQ(cards.size(), 1u);
        const CardState s = cardState(cards[0], kT0());
        EXPECT_EQ(s.waitedMinutes, c.minutesAgo);
        EXPECT_EQ(s.overdue, c.overdue) << orderStatusName(c.status).toStdString() << c.minutesAgo;
    }
}

// By its own age of an hour the line would be overdue. For a reservation the wait runs from the
// reservation time, so it is 10 minutes and below the limit of 15. Before that time the wait is
// negative, -30 with half an hour to go, so callers must not take zero as its floor.
TEST(KitchenCardStateTest, AReservationWaitsFromItsTimeOnly) {
    Order r = korder("r", "R", {kline("r1", kitchenDish("12"), OrderStatus::pending, 60)},
                     QString("Ann"));
    r.reservationTime = minutesBefore(10);
    EXPECT_EQ(cardState(cardsOf({r})[0], kT0()).waitedMinutes, 10);
    EXPECT_FALSE(cardState(cardsOf({r})[0], kT0()).overdue)
        << "an hour-old pre-order is not overdue ten minutes after its time";
    r.reservationTime = kT0().add(Duration::minutes(30));
    EXPECT_EQ(cardState(cardsOf({r})[0], kT0()).waitedMinutes, -30);
}

TEST(KitchenCardStateTest, ButtonsFollowStatusAndQuantity) {
    using A = CardAction;
    const MenuItem d = kitchenDish("12");
    // Equal lines of one table merge, so the first card holds all the portions. The ready and
    // completed ones get a card too because these lines carry no finish time.
    auto card = [&](OrderStatus s, int portions) {
        QList<OrderItem> lines;
        for (int i = 0; i < portions; ++i)
            lines << kline(QString("l%1").arg(i), d, s);
        return cardsOf({korder("1", "5", lines)})[0];
    };
    // A single pending portion offers markReady; with three, finishOne and finishAll take its
    // place. Once the card is preparing, startPreparing is gone.
    EXPECT_EQ(cardActions(card(OrderStatus::pending, 1)),
              (std::vector<A>{A::startPreparing, A::markReady}));
    EXPECT_EQ(cardActions(card(OrderStatus::pending, 3)),
              (std::vector<A>{A::startPreparing, A::finishOne, A::finishAll}));
    EXPECT_EQ(cardActions(card(OrderStatus::preparing, 3)),
              (std::vector<A>{A::finishOne, A::finishAll}));
    EXPECT_TRUE(cardActions(card(OrderStatus::ready, 2)).empty());
    EXPECT_TRUE(cardActions(card(OrderStatus::completed, 1)).empty());
    EXPECT_TRUE(cardActions(card(OrderStatus::cancelled, 1)).empty())
        << "a cancelled line is not actionable";
    EXPECT_TRUE(cardActions(card(OrderStatus::expired, 2)).empty());
    const auto l10n = &AppLocalizations::of(AppLocale::en());
    // The quantity goes into the finishAll text; the 1 in the finishOne text stays 1 although 3 is
    // passed.
    EXPECT_EQ(actionText(A::finishAll, 3, *l10n), "全部完成 (3)");
    EXPECT_EQ(actionText(A::finishOne, 3, *l10n), "完成 1 份");
    EXPECT_EQ(actionText(A::startPreparing, 1, *l10n), "Start Preparing");
}

// One status call covers one order, so a card spanning orders A and B needs two calls for
// startPreparing and for finishAll, with A first. finishOne makes one call for a1 alone, the first
// line of the card, and flags it as single.
TEST(KitchenCardStateTest, CommandsGroupLinesPerOrderInFirstSeenOrder) {
    const MenuItem d = kitchenDish("12");
    const auto cards =
        cardsOf({korder("A", "5", {kline("a1", d, OrderStatus::pending, 9), kline("a2", d)}),
                 korder("B", "5", {kline("b1", d)})});
    ASSERT_EQ(cards.size(), 1u);
    const auto start = statusCalls(cards[0], CardAction::startPreparing);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].orderId, "A");
    EXPECT_EQ(start[0].itemIds, (QStringList{"a1", "a2"}));
    EXPECT_EQ(start[1].orderId, "B");
    EXPECT_EQ(start[1].itemIds, QStringList{"b1"});
    EXPECT_EQ(start[0].target, OrderStatus::preparing);
    EXPECT_FALSE(start[0].single);

    const auto one = statusCalls(cards[0], CardAction::finishOne);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].single);
    EXPECT_EQ(one[0].itemIds, QStringList{"a1"});
    EXPECT_EQ(one[0].target, OrderStatus::ready);

    const auto all = statusCalls(cards[0], CardAction::finishAll);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].orderId, "B");
    EXPECT_EQ(all[1].target, OrderStatus::ready);

    // Table id, dish id and status are part of the key, so a card whose status changes gets
    // another busy key.
    EXPECT_EQ(busyKey(cards[0]), "5_12_pending_false");
}

// ---- counters, batch bar and filter --------------------------------------------------------

TEST(KitchenSummaryTest, CountersAndBatchEntriesCountOnlyActionablePortions) {
    const MenuItem gyoza = kitchenDish("12");
    const MenuItem rice = kitchenDish("20");
    const MenuItem soup = kitchenDish("30");
    // Finished ten seconds ago, it is within the 60 seconds and counts as finished below, but it
    // adds nothing to the gyoza batch.
    OrderItem done = kline("d", gyoza, OrderStatus::ready);
    done.finishedAt = kT0().subtract(Duration::seconds(10));
    const QList<Order> orders{
        korder("A", "5",
               {kline("a1", gyoza, OrderStatus::pending, 8), kline("a2", gyoza), done,
                kline("a3", soup, OrderStatus::cancelled),
                kline("a4", soup, OrderStatus::expired)}),
        korder("B", "6",
               {kline("b1", gyoza, OrderStatus::preparing),
                kline("b2", rice, OrderStatus::pending, 20),
                kline("b3", rice, OrderStatus::pending, 20),
                kline("b4", rice, OrderStatus::pending, 20)})};
    const auto cards = cardsOf(orders);
    // Five pending (a1, a2 and three rice), one preparing (b1) and one finished (d).
    EXPECT_EQ(countPortions(cards), (Counters{5, 1, 1}))
        << "cancelled and expired lines count nowhere";

    // Pending and preparing portions add up per dish across the cards: gyoza has a1, a2 and b1 at
    // tables 5 and 6, rice has three at table 6 alone. Both reach 3, so the oldest line decides,
    // and rice at 20 minutes goes before gyoza at 8.
    const auto summaries = batchSummaries(cards);
    ASSERT_EQ(summaries.size(), 2) << "no entry for a dish with only cancelled lines";
    // Equal quantities: the dish waiting longer comes first.
    EXPECT_EQ(summaries[0].menuItem.id, "20");
    EXPECT_EQ(summaries[0].quantity, 3);
    EXPECT_EQ(summaries[0].tableCount, 1);
    EXPECT_EQ(summaries[1].menuItem.id, "12");
    EXPECT_EQ(summaries[1].quantity, 3);
    EXPECT_EQ(summaries[1].tableCount, 2);
    EXPECT_EQ(summaries[1].earliest, minutesBefore(8));
    EXPECT_EQ(tableCountText(2, AppLocale::zh()), "(2桌)");
    EXPECT_EQ(tableCountText(2, AppLocale::en()), "(2tbls)");
}

// The names split the portions into three cards, but the table count goes by table id, and all
// three orders have the id takeaway.
TEST(KitchenSummaryTest, TakeawayCustomersOfOneSlotCountAsOneTable) {
    const MenuItem d = kitchenDish("12");
    const auto cards = cardsOf({korder("1", "takeaway", {kline("1a", d)}, QString("Ann")),
                                korder("2", "takeaway", {kline("2a", d)}, QString("Bob")),
                                korder("3", "takeaway", {kline("3a", d)}, QString("Cy"))});
    EXPECT_EQ(cards.size(), 3u);
    const auto summaries = batchSummaries(cards);
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0].quantity, 3);
    EXPECT_EQ(summaries[0].tableCount, 1);
}

TEST(KitchenSummaryTest, TheDishFilterShowsTheDishAndLetsGoWhenItIsDone) {
    const MenuItem gyoza = kitchenDish("12");
    const MenuItem rice = kitchenDish("20");
    OrderItem done = kline("d", gyoza, OrderStatus::ready);
    done.finishedAt = kT0();
    QList<Order> orders{korder("A", "5", {kline("a1", gyoza), done, kline("a2", rice)})};
    auto cards = cardsOf(orders);
    // The choice holds as long as the dish has an entry in the batch summaries. `visible` holds
    // positions in `cards`, so it fits only the list it was computed from and has to be worked out
    // again after a rebuild.
    auto filter = applyDishFilter(cards, batchSummaries(cards), QString("12"));
    EXPECT_EQ(filter.selectedDishId, QString("12"));
    ASSERT_EQ(filter.visible.size(), 2u) << "its finished card too";
    for (int i : filter.visible)
        EXPECT_EQ(cards[std::size_t(i)].menuItem.id, "12");
    EXPECT_EQ(filter.total, 2);

    // The last pending portion of the dish is done: the choice goes.
    orders[0].items[0].status = OrderStatus::ready;
    // Finished just now, the line stays on display and the dish still has a card. It is the
    // missing batch entry that ends the choice, and with no choice every card is visible.
    orders[0].items[0].finishedAt = kT0();
    cards = cardsOf(orders);
    filter = applyDishFilter(cards, batchSummaries(cards), QString("12"));
    EXPECT_FALSE(filter.selectedDishId);
    EXPECT_EQ(filter.visible.size(), cards.size());
    EXPECT_EQ(countPortions(cards).finished, 2) << "finished portions still count as recent";

    // Only finished cards: no summary at all.
    orders[0].items[2].status = OrderStatus::ready;
    // The rice line is ready without a finish time and so stays shown, which makes three finished
    // portions.
    cards = cardsOf(orders);
    EXPECT_TRUE(batchSummaries(cards).isEmpty());
    EXPECT_EQ(countPortions(cards), (Counters{0, 0, 3}));
}

// ---- texts ------------------------------------------------------------------------------------

TEST(KitchenTextsTest, PartyOptionsNoteAndBatchTitle) {
    const auto& en = AppLocalizations::of(AppLocale::en());
    MenuItem d = kitchenDish("12");
    MenuOption spice;
    spice.id = "spice";
    spice.names = LanguageMap{{"en", "Spice"}, {"zh", "辣度"}};
    OptionChoice hot;
    hot.id = "hot";
    hot.names = LanguageMap{{"en", "Hot"}, {"zh", "辣"}};
    spice.choices = {hot};
    d.options = QList<MenuOption>{spice};
    OrderItem l = kline("a", d);
    // The dish defines the option spice but not ice, so spice and hot come out by their names in
    // the language asked for, while ice and none appear as they are stored in both languages.
    l.selectedOptions = TextMap{{"spice", "hot"}, {"ice", "none"}};
    Order o = korder("1", "takeaway", {l}, QString("  Ann "));
    o.message = QString("quick");
    const auto card = cardsOf({o})[0];
    EXPECT_EQ(partyText(card, en), "Takeaway (Ann)");
    EXPECT_TRUE(showsTakeaway(card));
    EXPECT_EQ(optionsText(card, AppLocale::en()), "Spice: Hot, ice: none");
    EXPECT_EQ(optionsText(card, AppLocale::zh()), "辣度: 辣, ice: none");
    EXPECT_EQ(noteText(card), "⚠️ 备注: quick");

    const auto table = cardsOf({korder("2", "7", {kline("b", kitchenDish("13"))})})[0];
    EXPECT_EQ(partyText(table, en), "7号桌");
    EXPECT_FALSE(showsTakeaway(table));
    // This pins the displayed time of kT0 at 18:00.
    EXPECT_EQ(clockText(minutesBefore(5)), "17:55");

    EXPECT_EQ(batchBarTitle(AppLocale::en()), "Batch Bar");
    EXPECT_EQ(batchBarTitle(AppLocale::zh()), "并做速查");
    EXPECT_EQ(batchBarTitle(AppLocale::zhHant()), "并做速查");
    EXPECT_EQ(batchBarTitle(AppLocale::ja()), "一括調理");
}

// The test button follows the enabled flag alone, whereas the switch shows on only when sound is
// both enabled and available. If it is unavailable, both tool tips give the same reason, in the
// language of the locale argument; otherwise they come from the catalogue. The catalogue is
// English and the locale Japanese, so mixing up the two sources would show.
TEST(StationSoundControlsTest, TheTestButtonFollowsTheSwitchAndAMuteTerminalSaysWhy) {
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    const AppLocale ja = AppLocale::ja();
    const QString mute = kitchen::soundUnavailableText(ja);
    struct Case {
        bool enabled, available;
        kitchen::SoundControls expected;
    };
    const Case cases[] = {
        {true, true, {true, true, "Test Sound", "Disable Sound"}},
        {false, true, {false, false, "Test Sound", "Enable Sound"}},
        {true, false, {true, false, mute, mute}},
        {false, false, {false, false, mute, mute}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", available " << c.available);
        const kitchen::SoundControls got = kitchen::soundControls(c.enabled, c.available, en, ja);
        EXPECT_EQ(got.testVisible, c.expected.testVisible);
        EXPECT_EQ(got.switchShowsOn, c.expected.switchShowsOn);
        EXPECT_EQ(got.testToolTip, c.expected.testToolTip);
        EXPECT_EQ(got.switchToolTip, c.expected.switchToolTip);
    }
}

} // namespace
} // namespace talvorin
