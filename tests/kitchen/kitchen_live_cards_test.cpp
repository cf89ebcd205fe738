// The kitchen display's kept cards: after every change of the orders, the
// role or the time, LiveCards gives exactly the cards that buildCards makes
// from scratch, and it reads again only what the change touched.
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_cards.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace talvorin {
namespace {

using namespace kitchen;
using test::kitchenDish;
using test::kline;
using test::korder;
using test::kT0;
using test::minutesBefore;

/// The card keys in order, readable.
std::string keysOf(const std::vector<KitchenDishGroup>& cards) {
    // The unit separator 0x1f between the parts of a card's key can't be seen in a failure
    // message, so a copy of the key shows it as a slash.
    QStringList keys;
    for (const KitchenDishGroup& c : cards)
        keys << QString(c.key).replace(QChar(0x1f), '/');
    return keys.join(" | ").toStdString();
}

/// Busy service at four tables, a named takeaway, a reservation 13 hours
/// ahead, a line finished 30 seconds ago, lines of several orders that
/// share cards, and two cards that sort alike (table 9, rice, the same time)
/// and keep the order of their orders.
QList<Order> store() {
    // The same dish objects go into several orders, so lines can meet on one card. Soup of a1 in
    // o1 and b1 in o2, both pending at table 5, is such a shared card.
    const MenuItem soup = kitchenDish("12");
    const MenuItem rice = kitchenDish("20");
    const MenuItem tea = kitchenDish("305");
    Order o1 = korder("o1", "5", {kline("a1", soup), kline("a2", rice, OrderStatus::pending, 9)});
    o1.message = QString("No coriander");
    Order o2 = korder("o2", "5", {kline("b1", soup, OrderStatus::pending, 2), kline("b2", tea)});
    o2.message = QString("  Quick please ");
    Order o3 = korder("o3", "7", {kline("c1", rice), kline("c2", rice, OrderStatus::preparing)});
    OrderItem done = kline("c3", soup, OrderStatus::ready);
    // Finished 30 seconds before kT0, so it still shows at first. The step that sets the time to
    // kT0 plus 31 seconds makes it 61 seconds old, and then it leaves.
    done.finishedAt = kT0().subtract(Duration::seconds(30));
    o3.items << done;
    Order o4 = korder("o4", "takeaway", {kline("d1", soup)}, QString("Ana"));
    // The name is o4's in another case and with blanks around it. However the names are compared,
    // the kept cards and the full build must agree.
    Order o5 =
        korder("o5", "takeaway", {kline("e1", soup, OrderStatus::pending, 20)}, QString(" ana "));
    Order o6 = korder("o6", "R", {kline("f1", rice)}, QString("Li"));
    // At kT0 it is 13 hours ahead and stays hidden; two hours later it is 11 hours ahead and
    // shows. The step that turns the clock back hides it again.
    o6.reservationTime = kT0().add(Duration::hours(13));
    Order o7 = korder("o7", "9", {kline("g1", rice)});
    // With options on g1 alone, the rice of o7 and of o0 at table 9 stay two cards, though table,
    // dish and time are equal.
    o7.items[0].selectedOptions = TextMap{{"size", "L"}, {"spice", "mild"}};
    Order o0 = korder("o0", "9", {kline("z1", rice)});
    // o0 stands first in the list although it is built last, so its table 9 card comes before o7's
    // when the two tie.
    return {o0, o1, o2, o3, o4, o5, o6, o7};
}

// Gives the first order with this id, or null when there is none. The pointer leads into the list
// itself, so a step can change the order in place; use it before the list gains or loses an order.
Order* find(QList<Order>& orders, const QString& id) {
    for (Order& o : orders)
        if (o.id == id)
            return &o;
    return nullptr;
}

// The three inputs of a build. Each step changes this one object and the next step starts from the
// result, so the steps can't be reordered or dropped alone.
struct World {
    QList<Order> orders = store();
    QString role = "all";
    DateTime now = kT0();
};

// One change and the kind of work it may cost. `name` goes into the failure message, as all steps
// run in one test.
struct Step {
    const char* name;
    std::function<void(World&)> change;
    bool full; // every card made anew
};

// A single LiveCards lives through all steps, and after each one its cards are held against
// buildCards on the same inputs. The flag `full` is checked too: without it, an update that made
// everything anew each time would pass as well.
TEST(KitchenLiveCardsTest, EveryChangeGivesTheCardsOfAFullBuild) {
    const Step steps[] = {
        {"the first cards", [](World&) {}, true},
        {"nothing changes", [](World&) {}, false},
        {"a shared card's line starts preparing",
         [](World& w) { find(w.orders, "o2")->items[0].status = OrderStatus::preparing; }, false},
        {"and goes back to pending",
         [](World& w) { find(w.orders, "o2")->items[0].status = OrderStatus::pending; }, false},
        {"a new order comes first and joins a card",
         [](World& w) {
             // Putting o8 in front shifts the index of every other order, yet the update must stay
             // partial. Its soup is 40 minutes old, older than the lines already on the table 5
             // card.
             w.orders.prepend(
                 korder("o8", "5", {kline("h1", kitchenDish("12"), OrderStatus::pending, 40)}));
         },
         false},
        {"an order in the middle leaves",
         [](World& w) { w.orders.removeIf([](const Order& o) { return o.id == "o3"; }); }, false},
        {"a message changes", [](World& w) { find(w.orders, "o2")->message = QString("Hot"); },
         false},
        {"a card that sorts alike with a later one is made again",
         [](World& w) { find(w.orders, "o0")->message = QString("Allergy"); }, false},
        {"options change order only",
         [](World& w) {
             // The same two pairs as in store(), written the other way round.
             find(w.orders, "o7")->items[0].selectedOptions =
                 TextMap{{"spice", "mild"}, {"size", "L"}};
         },
         false},
        {"a line moves to takeaway",
         [](World& w) { find(w.orders, "o1")->items[1].isTakeaway = true; }, false},
        {"an order is cancelled",
         [](World& w) { find(w.orders, "o4")->status = OrderStatus::cancelled; }, false},
        {"the finished line comes back with its order",
         [](World& w) {
             // o3 left some steps ago, so a fresh copy comes from store(). At index 3 it lands
             // between o1 and o2, not behind o2 where it stood before; the other orders keep their
             // sequence, and the update stays partial.
             QList<Order> all = store();
             w.orders.insert(3, *find(all, "o3"));
         },
         false},
        {"a minute passes: the finished line leaves",
         [](World& w) { w.now = kT0().add(Duration::seconds(31)); }, false},
        {"two hours pass: the reservation shows",
         [](World& w) { w.now = kT0().add(Duration::hours(2)); }, false},
        {"the clock goes back", [](World& w) { w.now = kT0(); }, false},
        {"a line without a time of its own follows the clock",
         [](World& w) {
             // Both the line's and the order's time must be cleared, since kline and korder set
             // one each. With neither left, the card's time comes from `now`, and it has to be
             // made again when only the clock moves.
             Order o = korder("o9", "3", {kline("x", kitchenDish("20"))});
             o.items[0].createdAt.reset();
             o.createdAt.reset();
             // With o9 at the end the list holds ten orders. The later swap of places 1 and 8
             // therefore exchanges o0 and o7, the two whose cards tie, so the sequence of those
             // cards has to turn round with them.
             w.orders.push_back(o);
         },
         false},
        {"and the clock moves", [](World& w) { w.now = kT0().add(Duration::seconds(20)); }, false},
        {"two orders change places",
         [](World& w) { w.orders.swapItemsAt(1, int(w.orders.size()) - 2); }, true},
        {"the role changes", [](World& w) { w.role = "kitchen"; }, true},
        {"most orders change",
         [](World& w) {
             // Touches so many orders in one go that a full build is expected instead of single
             // updates.
             for (Order& o : w.orders)
                 for (OrderItem& l : o.items)
                     if (l.status == OrderStatus::pending)
                         l.status = OrderStatus::preparing;
         },
         true},
        {"an id comes twice",
         [](World& w) {
             // A copy of the second order under the same order id; only the line id differs. Two
             // orders with one id force a full build, and so does the update after the twin has
             // left. The step after that is partial again.
             Order twin = w.orders[1];
             twin.items[0].id = "twin";
             w.orders.push_back(twin);
         },
         true},
        {"the twin leaves", [](World& w) { w.orders.removeLast(); }, true},
        {"then one change is one change again",
         [](World& w) { w.orders[0].items[0].status = OrderStatus::ready; }, false},
        {"everything leaves", [](World& w) { w.orders.clear(); }, true},
    };
    World w;
    LiveCards live;
    for (const Step& s : steps) {
        s.change(w);
        // Built from nothing but the current inputs, so it can't carry over a mistake from an
        // earlier step.
        const std::vector<KitchenDishGroup> expected = buildCards(w.orders, w.role, w.now);
        const std::vector<KitchenDishGroup>& got = live.update(w.orders, w.role, w.now);
        // The keys must match before the loop runs: it goes by the size of `got` and would read
        // past the end of a shorter `expected`.
        ASSERT_EQ(keysOf(got), keysOf(expected)) << s.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].content() == expected[i].content()) << s.name << ": " << i;
        EXPECT_EQ(live.lastWork().full, s.full) << s.name;
    }
}

// Looks at the amount of work: which orders are read, which cards are made, and which keep their
// stamp.
TEST(KitchenLiveCardsTest, AChangeOfOneOrderMakesOnlyItsCardsAgain) {
    QList<Order> orders = store();
    LiveCards live;
    // Copied, not bound to the reference that update returns, because these cards are compared
    // with those of the next call.
    const std::vector<KitchenDishGroup> first = live.update(orders, "all", kT0());
    // Soup at table 5 is one card of o1 and o2; o2's line leaves it.
    find(orders, "o2")->items[0].status = OrderStatus::preparing;
    const std::vector<KitchenDishGroup>& next = live.update(orders, "all", kT0());
    EXPECT_EQ(live.lastWork(), (LiveCards::Work{false, 1, 3}))
        << "o2's orders read again; soup (now two cards) and tea made again";
    int kept = 0;
    // A card counts as kept when both its key and its stamp are found among the first cards.
    // Pending soup and tea keep their keys but get new stamps, and preparing soup has a new key,
    // so exactly two of the first cards drop out.
    for (const KitchenDishGroup& card : next)
        for (const KitchenDishGroup& before : first)
            if (card.key == before.key && card.stamp == before.stamp)
                ++kept;
    EXPECT_EQ(kept, int(first.size()) - 2) << "every other card keeps its mark";
    for (const KitchenDishGroup& card : next)
        EXPECT_NE(card.stamp, 0u);

    // Equal orders, role and time: no order is read and no card is made.
    live.update(orders, "all", kT0());
    EXPECT_EQ(live.lastWork(), (LiveCards::Work{false, 0, 0})) << "nothing to do";
}

// Cards with equal stamps may pass as equal, so a card changed by hand must have its stamp set to
// 0 before it is compared.
TEST(KitchenLiveCardsTest, TheMarkStandsForTheContent) {
    QList<Order> orders = store();
    LiveCards live;
    KitchenDishGroup card = live.update(orders, "all", kT0()).front();
    KitchenDishGroup same = card;
    EXPECT_TRUE(same == card);
    same.stamp = 0;
    EXPECT_TRUE(same == card) << "without the mark the content decides";
    // One side now has a stamp and the other has 0, so the content decides. Both directions are
    // tried, since either operand may be the one without a stamp.
    same.note = QString("other");
    EXPECT_FALSE(same == card);
    EXPECT_FALSE(card == same);
}

} // namespace
} // namespace talvorin
