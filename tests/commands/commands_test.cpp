// The store commands without a server: the orders and lines made locally
// before the socket exists, and nothing local once it does.
#include "app_scope.h"
#include "commands_fixture.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"
#include "support/tiny_http_server.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace talvorin {
namespace {

using Json = SocketService::Json;
using test::dish;
using test::dishWithSize;
using test::line;

// Opens deliverEvent to the tests, so a store event can be handed to the service by name and
// payload with no server behind it. The constructors are inherited too, so this class is built
// from an AppScope just like its base.
class TestableService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;
};

// Builds a service over a fixed clock and a preference file in the temporary directory. The order
// of the members matters: they are destroyed in reverse, so the service goes before the scope it
// was built from, and the scope before the preferences and the plugin registry.
class CommandsTest : public test::TempDirTest {
protected:
    // The base set-up runs first, before path() is asked where the preference file goes.
    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        // Nothing listens there: the socket exists but never connects.
        prefs->setString(QStringLiteral("custom_server_url"), QStringLiteral("http://127.0.0.1:1"));
        // The server address is already in the preferences here, before the scope and the service
        // are built on them.
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<TestableService>(*scope);
        // Counts every changed signal. A test sets the counter back to zero when it wants to see
        // one command alone.
        QObject::connect(service.get(), &SocketService::changed, [this] { ++notifications; });
    }
    // Wraps the ids as {"buffet": {"itemIds": [...]}} and delivers them as a store status. Lines
    // made later for these dishes become free once the order holds a plan.
    void setBuffetIds(const Json& ids) {
        service->deliverEvent("store_status", {{"buffet", {{"itemIds", ids}}}});
    }
    // Sends the orders through their JSON form as the store's first list. The list replaces what
    // the service held, which lets the table-driven tests below begin each case from the same
    // orders. Only what toJson writes can reach the service this way.
    void storeOrders(const QList<Order>& orders) {
        Json list = Json::array();
        for (const Order& order : orders)
            list.push_back(order.toJson());
        service->deliverEvent("initial_orders", list);
    }

    const DateTime now = DateTime::local(2026, 3, 1, 12, 0, 0);
    // Initialised from now, so it has to stay declared after it. With the time standing still,
    // generated ids and time stamps can be compared exactly.
    Clock::Fixed fixed{now};
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
    int notifications = 0;
};

TEST_F(CommandsTest, ALocalOrderIsMadeBeforeTheSocketExists) {
    CartLine delivered = line(dish(QStringLiteral("A1"), 500));
    // Given as text, not as a status value. It is expected to come out as ready below, with a
    // finishing time.
    delivered.status = QStringLiteral("completed");
    PlaceOrderDetails details;
    details.phoneNumber = QStringLiteral("090");
    // Given in UTC on purpose: the checks below want the same instant back, but no longer marked
    // as UTC.
    details.reservationTime = DateTime::utc(2026, 3, 1, 10, 0);
    service->placeOrder({line(dish(QStringLiteral("B2"), 300, 250)), delivered}, QStringLiteral("5"),
                        QStringLiteral("Sato"), 2, details);

    ASSERT_EQ(service->orders().size(), 1);
    EXPECT_EQ(notifications, 1);
    const Order& order = service->orders().back();
    // A local order id is the prefix plus the clock's milliseconds, so under the fixed clock the
    // test can work it out beforehand.
    const QString id = QStringLiteral("local_") + QString::number(now.millisecondsSinceEpoch());
    EXPECT_EQ(order.id, id);
    EXPECT_EQ(order.tableId, QStringLiteral("5"));
    EXPECT_EQ(order.customerName, QStringLiteral("Sato"));
    EXPECT_EQ(order.phoneNumber, QStringLiteral("090"));
    EXPECT_EQ(order.needSeats, 2);
    EXPECT_FALSE(order.isPaid);
    EXPECT_EQ(order.status, OrderStatus::pending);
    // The discount price counts where there is one: 250 for B2 instead of 300, plus 500 for A1,
    // makes 750.
    EXPECT_DOUBLE_EQ(order.total, 750.0);
    ASSERT_TRUE(order.reservationTime);
    EXPECT_FALSE(order.reservationTime->isUtc()); // records hold device-local times
    EXPECT_EQ(*order.reservationTime, DateTime::utc(2026, 3, 1, 10, 0));
    EXPECT_EQ(order.createdAt, now);
    EXPECT_FALSE(order.updatedAt);
    ASSERT_EQ(order.items.size(), 2);
    // Line ids are the order id plus a number that starts at 1 and follows the order in which the
    // lines were passed.
    EXPECT_EQ(order.items[0].id, id + QStringLiteral("-1"));
    EXPECT_EQ(order.items[0].status, OrderStatus::pending);
    EXPECT_FALSE(order.items[0].finishedAt);
    EXPECT_EQ(order.items[1].id, id + QStringLiteral("-2"));
    EXPECT_EQ(order.items[1].status, OrderStatus::ready);
    // A line that starts out ready is finished at the moment it is made, while the pending line
    // above has no finishing time.
    EXPECT_EQ(order.items[1].finishedAt, now);
    EXPECT_EQ(order.items[1].createdAt, now);
}

TEST_F(CommandsTest, LocalLineStatusRules) {
    struct Case {
        const char* name;
        // Either a text or an OrderStatus, or nothing at all. The two kinds are treated
        // differently: the text "preparing" ends as pending, but the value preparing is kept.
        std::optional<CartLine::Status> given;
        OrderStatus expected;
    };
    // Both "ready" and "completed" as text lead to ready, so a new line does not start as
    // completed through a text.
    const Case cases[] = {
        {"none", std::nullopt, OrderStatus::pending},
        {"text ready", QStringLiteral("ready"), OrderStatus::ready},
        {"text completed", QStringLiteral("completed"), OrderStatus::ready},
        {"other text", QStringLiteral("preparing"), OrderStatus::pending},
        {"value kept", OrderStatus::preparing, OrderStatus::preparing},
    };
    for (const Case& c : cases) {
        CartLine cart = line(dish(QStringLiteral("A1"), 100));
        cart.status = c.given;
        // The service is not reset between the cases, so the check reads the last order in the
        // list, the one just placed.
        service->placeOrder({cart}, QStringLiteral("1"));
        EXPECT_EQ(service->orders().back().items[0].status, c.expected) << c.name;
    }
}

TEST_F(CommandsTest, LocalBuffetLinesAreFreeButPlansAreCharged) {
    // The plan 800 is put in the list along with the dish D1, to show that being listed does not
    // by itself make a line free.
    setBuffetIds({"D1", "800"});
    service->placeOrder({line(dish(QStringLiteral("800"), 2000)), line(dish(QStringLiteral("D1"), 400, 350))},
                        QStringLiteral("2"));
    const Order& order = service->orders().back();
    EXPECT_DOUBLE_EQ(order.items[1].menuItem.price, 0.0);
    EXPECT_EQ(order.items[1].menuItem.discountPrice, 350.0); // kept as it was
    // A plan listed among the included dishes is still charged.
    EXPECT_DOUBLE_EQ(order.items[0].menuItem.price, 2000.0);
    // Only the plan counts: 2000 + 0. The 350 that D1 still carries as its discount price must not
    // be charged, or the total would be 2350.
    EXPECT_DOUBLE_EQ(order.total, 2000.0);
}

TEST_F(CommandsTest, LocalAppendExtendsTheStoredOrder) {
    // Only D1 is listed. The plan that makes it free is the line already stored in the order, not
    // one in the appended cart.
    setBuffetIds({"D1"});
    Order stored;
    stored.id = QStringLiteral("o1");
    stored.tableId = QStringLiteral("3");
    OrderItem plan;
    plan.id = QStringLiteral("o1-1");
    plan.menuItem = dish(QStringLiteral("801"), 2000);
    plan.status = OrderStatus::ready;
    // The order is given no total of its own, so the 2000 expected after the append has to come
    // from adding up its lines.
    stored.items = {plan};
    stored.status = OrderStatus::ready;
    storeOrders({stored});
    // Reset so that the count below covers the append alone.
    notifications = 0;

    service->appendToOrder(QStringLiteral("o1"), {line(dish(QStringLiteral("D1"), 400))});
    ASSERT_EQ(notifications, 1);
    const Order& order = service->orders().front();
    ASSERT_EQ(order.items.size(), 2);
    EXPECT_EQ(order.items[1].id, QStringLiteral("o1-2"));
    // D1 costs 400 on the menu, but the stored plan 801 covers it, so it adds nothing to the
    // total.
    EXPECT_DOUBLE_EQ(order.items[1].menuItem.price, 0.0);
    EXPECT_FALSE(order.items[1].createdAt); // a repriced line carries no creation time
    EXPECT_DOUBLE_EQ(order.total, 2000.0);
    EXPECT_EQ(order.status, OrderStatus::preparing); // a ready line is under way
    EXPECT_EQ(order.updatedAt, now);

    // An unknown order id is ignored: no order is opened in its place, and the count stays at 1.
    service->appendToOrder(QStringLiteral("missing"), {line(dish(QStringLiteral("A1"), 1))});
    EXPECT_EQ(notifications, 1);
}

// New line numbers go on from the largest number in use, not from the number of lines. With just
// o1-1 and o1-3 stored, a count would hand out o1-3 a second time.
TEST_F(CommandsTest, LocallyAppendedLineIdsContinueAfterTheLargestNumber) {
    Order stored;
    stored.id = QStringLiteral("o1");
    stored.tableId = QStringLiteral("3");
    // Two of the ids must not count: o1-x has no number, and other-9 belongs to another prefix.
    // The largest number is therefore 3 and the next line gets 4; if other-9 counted, it would get
    // 10.
    for (const char* id : {"o1-1", "o1-3", "o1-x", "other-9"}) { // o1-2 was deleted
        OrderItem item;
        item.id = QString::fromLatin1(id);
        item.menuItem = dish(QStringLiteral("A1"), 100);
        stored.items.append(item);
    }
    storeOrders({stored});

    service->appendToOrder(QStringLiteral("o1"), {line(dish(QStringLiteral("B1"), 200)),
                                                  line(dish(QStringLiteral("B2"), 200))});
    const QList<OrderItem>& items = service->orders().front().items;
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[4].id, QStringLiteral("o1-4")); // a count would have given o1-5, then o1-6
    EXPECT_EQ(items[5].id, QStringLiteral("o1-5"));
    QStringList ids;
    for (const OrderItem& item : items)
        ids.append(item.id);
    // removeDuplicates returns how many entries it took out, so zero means that all six ids
    // differ.
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

// After an append the order status is worked out from all lines together, the stored and the new
// ones, and then from whether the order is paid and whether it is a takeaway.
TEST_F(CommandsTest, LocalAppendStatusFollowsTheLines) {
    struct Case {
        const char* name;
        OrderStatus storedLine;
        OrderStatus newLine;
        bool paid;
        OrderStatus expected;
        // Only the takeaway case names a table; the others use this dine-in one.
        const char* table = "3";
    };
    // Ready and completed lines both count as done. Done and unpaid gives ready, done and paid
    // gives completed, except for a takeaway order, which stays at ready. A single line under way
    // gives preparing.
    const Case cases[] = {
        {"all ready, unpaid", OrderStatus::ready, OrderStatus::ready, false, OrderStatus::ready},
        {"all ready, paid", OrderStatus::completed, OrderStatus::ready, true, OrderStatus::completed},
        {"all ready, paid takeaway waits for pickup", OrderStatus::completed, OrderStatus::ready,
         true, OrderStatus::ready, "takeaway2"},
        {"one preparing", OrderStatus::preparing, OrderStatus::pending, false, OrderStatus::preparing},
        {"all pending keep the stored", OrderStatus::pending, OrderStatus::pending, false,
         OrderStatus::expired},
    };
    for (const Case& c : cases) {
        Order stored;
        stored.id = QStringLiteral("o");
        stored.tableId = QString::fromUtf8(c.table);
        OrderItem first;
        first.id = QStringLiteral("o-1");
        first.menuItem = dish(QStringLiteral("A1"), 100);
        first.status = c.storedLine;
        stored.items = {first};
        stored.isPaid = c.paid;
        // None of the other cases expects expired, so finding it again after the append shows that
        // the stored status was left alone when all lines are pending.
        stored.status = OrderStatus::expired;
        // Each case replaces the whole list with its one order, so the same id can be used again
        // and front() is the order of this case.
        storeOrders({stored});
        CartLine cart = line(dish(QStringLiteral("A2"), 100));
        cart.status = c.newLine;
        service->appendToOrder(QStringLiteral("o"), {cart});
        EXPECT_EQ(service->orders().front().status, c.expected) << c.name;
    }
}

TEST_F(CommandsTest, OnceTheSocketExistsNothingIsMadeLocally) {
    // Nothing listens at the stored address, yet the socket now exists. That alone ends the local
    // handling; a working connection is not needed for it.
    service->connect();
    ASSERT_TRUE(service->hasSocket());
    service->placeOrder({line(dish(QStringLiteral("A1"), 100))}, QStringLiteral("1"));
    EXPECT_TRUE(service->orders().isEmpty());
    EXPECT_EQ(notifications, 0);
}

// ---- order commands ------------------------------------------------------------

Order orderWith(const QString& id, const QString& tableId, QList<OrderStatus> lineStatuses) {
    Order order;
    order.id = id;
    order.tableId = tableId;
    int n = 0;
    for (OrderStatus status : lineStatuses) {
        OrderItem item;
        // Lines are numbered from 1 in the same form the service uses for its own ids, so a test
        // can name a line as "o1-2".
        item.id = id + QLatin1Char('-') + QString::number(++n);
        item.menuItem = dish(QStringLiteral("A%1").arg(n), 100);
        item.status = status;
        order.items.append(item);
    }
    // After the loop n is the number of lines, and each costs 100: two lines make 200, none makes
    // 0.
    order.total = 100.0 * n;
    return order;
}

TEST_F(CommandsTest, DeletingLinesWithoutASocketSendsNothingAndKeepsTheLines) {
    using Outcome = SocketService::DeletionOutcome;
    // Kept as a copy to compare with, because the deletion works on the service's own list.
    const Order stored = orderWith(QStringLiteral("o1"), QStringLiteral("1"),
                                   {OrderStatus::pending, OrderStatus::ready});
    storeOrders({stored});
    std::optional<Outcome> outcome;
    service->deleteItems(QStringLiteral("o1"), {QStringLiteral("o1-1"), QStringLiteral("o1-2")},
                         nullptr, [&](Outcome o) { outcome = o; });
    // Waiting runs the event loop, so the check works whether the outcome comes during the call or
    // afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, Outcome::notSent);
    // The order has to be back as it was in full: lines, status and total. A deletion of every
    // line that was only half undone would show in one of the three.
    const Order& order = service->orders().front();
    EXPECT_EQ(order.items, stored.items) << "a deletion the store never heard of is undone";
    EXPECT_EQ(order.status, stored.status) << "and the order is not left cancelled";
    EXPECT_DOUBLE_EQ(order.total, stored.total);

    // Both are cleared, so that the second deletion cannot pass on what the first one left behind.
    outcome.reset();
    notifications = 0;
    service->deleteItems(QStringLiteral("o1"), {}, nullptr, [&](Outcome o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, Outcome::accepted); // nothing to delete is no failure
    EXPECT_EQ(notifications, 0);
}

TEST_F(CommandsTest, MarkingPaidCompletesOnlyWhenEveryLineIsExactlyReadyAndNotTakeaway) {
    struct Case {
        const char* name;
        // The rule asks for ready on every line. A line that is already completed does not meet
        // it, and an order without lines meets it because no line speaks against it.
        QList<OrderStatus> lines;
        OrderStatus expected;
        const char* table = "1";
    };
    const Case cases[] = {
        {"ready and ready", {OrderStatus::ready, OrderStatus::ready}, OrderStatus::completed},
        {"ready and completed", {OrderStatus::ready, OrderStatus::completed}, OrderStatus::preparing},
        {"no lines", {}, OrderStatus::completed},
        // Paid and done, a takeaway order waits for pickup: only completing
        // it makes it completed.
        {"takeaway, ready and ready", {OrderStatus::ready, OrderStatus::ready}, OrderStatus::ready,
         "takeaway1"},
        {"takeaway slot named in Chinese", {OrderStatus::ready}, OrderStatus::ready, "外卖3"},
    };
    for (const Case& c : cases) {
        // Read as UTF-8 because one slot name is Chinese; as Latin-1 it would turn into other
        // characters and not be seen as a takeaway.
        Order order = orderWith(QStringLiteral("o"), QString::fromUtf8(c.table), c.lines);
        // The order starts as preparing, so a result of completed or ready can only come from the
        // payment.
        order.status = OrderStatus::preparing;
        storeOrders({order});
        service->markAsPaid(QStringLiteral("o"));
        // The order is marked paid and stamped in every case, also where its status does not
        // become completed.
        EXPECT_TRUE(service->orders().front().isPaid) << c.name;
        EXPECT_EQ(service->orders().front().status, c.expected) << c.name;
        EXPECT_EQ(service->orders().front().updatedAt, now) << c.name;
    }
}

TEST_F(CommandsTest, LocalChangesOfTheOtherCommands) {
    Order order = orderWith(QStringLiteral("o1"), QStringLiteral("1"), {OrderStatus::pending});
    order.customerName = QStringLiteral("Ito");
    order.reservationTime = DateTime::local(2026, 3, 1, 18, 0);
    storeOrders({order, orderWith(QStringLiteral("o2"), QStringLiteral("2"), {})});

    // Only the phone number is filled in. The name and the reservation time left empty here mean
    // "keep what is stored", while the seats are passed on their own and are replaced.
    OrderInfo phone;
    phone.phoneNumber = QStringLiteral("080");
    service->updateOrderInfo(QStringLiteral("o1"), 5, phone);
    const Order& kept = service->orders().front();
    EXPECT_EQ(kept.customerName, QStringLiteral("Ito"));
    EXPECT_EQ(kept.phoneNumber, QStringLiteral("080"));
    EXPECT_EQ(kept.needSeats, 5);
    EXPECT_EQ(kept.reservationTime, DateTime::local(2026, 3, 1, 18, 0));
    OrderInfo clear;
    clear.reservationTime = DateTime::local(2026, 3, 2);
    // An empty time already means "keep", so removing a reservation needs this flag. A time is
    // given along with it to show which of the two decides.
    clear.clearReservationTime = true; // wins over the given time
    service->updateOrderInfo(QStringLiteral("o1"), 5, clear);
    EXPECT_FALSE(service->orders().front().reservationTime);

    // Before the socket exists a transfer does nothing at all.
    notifications = 0;
    service->transferOrderTable(QStringLiteral("o1"), QStringLiteral("9"), 3);
    EXPECT_EQ(service->orders().front().tableId, QStringLiteral("1"));
    EXPECT_EQ(notifications, 0);

    // Called without a status, the command completes the order, although its only line is still
    // pending.
    service->updateOrderStatus(QStringLiteral("o1"));
    EXPECT_EQ(service->orders().front().status, OrderStatus::completed);
    service->deleteOrder(QStringLiteral("o1"));
    ASSERT_EQ(service->orders().size(), 1);
    EXPECT_EQ(service->orders().front().id, QStringLiteral("o2"));
}

TEST_F(CommandsTest, AdjustmentsJoinTheOpenOrderOfTheMasterTableOrOpenOne) {
    // Links table 3 to table 1, its master. An adjustment asked for at table 3 is then looked for
    // among the orders of table 1.
    service->deliverEvent("table_links_updated", {{"3", "1"}});
    // The first two orders of the table are closed in different ways, one by being paid and one by
    // its status. Both have to be passed over for the third.
    Order paid = orderWith(QStringLiteral("paid"), QStringLiteral("1"), {OrderStatus::ready});
    paid.isPaid = true;
    Order done = orderWith(QStringLiteral("done"), QStringLiteral("1"), {OrderStatus::ready});
    done.status = OrderStatus::completed;
    storeOrders({paid, done, orderWith(QStringLiteral("open"), QStringLiteral("1"), {OrderStatus::pending})});

    bool handedOver = false;
    service->addCustomAdjustment(QStringLiteral("Service"), QStringLiteral("3"), -500, nullptr,
                                 [&](const std::optional<AdjustmentRefusal>& refusal) {
                                     // An empty refusal means the adjustment was taken.
                                     handedOver = !refusal;
                                 });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handedOver; }));
    const Order& open = service->orders()[2];
    ASSERT_EQ(open.items.size(), 2);
    const OrderItem& adjustment = open.items[1];
    // The id is made from the clock like that of a local order, but with its own prefix, so an
    // adjustment can be told from a dish.
    EXPECT_EQ(adjustment.menuItem.id,
              QStringLiteral("adj_") + QString::number(now.millisecondsSinceEpoch()));
    EXPECT_DOUBLE_EQ(adjustment.menuItem.price, -500.0);
    EXPECT_EQ(adjustment.menuItem.category, QStringLiteral("Adjustment"));
    // The line is ready and finished from the start, unlike a cart line without a status, which
    // begins as pending.
    EXPECT_EQ(adjustment.status, OrderStatus::ready);
    EXPECT_EQ(adjustment.finishedAt, now);
    // The one name typed is stored under all five languages, so the line reads the same whichever
    // is chosen.
    for (const char* language : {"zh", "zh-Hant", "ja", "ko", "en"})
        EXPECT_EQ(adjustment.menuItem.names.value(QString::fromLatin1(language)),
                  QStringLiteral("Service"))
            << language;

    // No order is open at this slot, so a new one is placed. The table name makes it a takeaway:
    // no seats, the takeaway customer name and a line marked as takeaway.
    service->addCustomAdjustment(QStringLiteral("Bag"), QStringLiteral("takeaway2"), 30);
    const Order& placed = service->orders().back();
    EXPECT_EQ(placed.tableId, QStringLiteral("takeaway2"));
    EXPECT_EQ(placed.customerName, QStringLiteral("外卖/自取"));
    EXPECT_EQ(placed.needSeats, 0);
    EXPECT_TRUE(placed.items[0].isTakeaway);

    // The same path for a dine-in table gives the dine-in customer name and two seats.
    service->addCustomAdjustment(QStringLiteral("Fee"), QStringLiteral("7"), 100);
    EXPECT_EQ(service->orders().back().customerName, QStringLiteral("堂食顾客"));
    EXPECT_EQ(service->orders().back().needSeats, 2);
}

TEST_F(CommandsTest, AnAdjustmentGoesToTheChosenOrderOrTheTablesOpenBillOrIsRefused) {
    // Table 4 holds a paid bill, then a reservation far ahead, then one due
    // soon; table 6 only a reservation for tomorrow evening.
    Order paid = orderWith(QStringLiteral("paid4"), QStringLiteral("4"), {OrderStatus::ready});
    paid.isPaid = true;
    // With now at noon on 1 March, this one is due at 08:00 the next day, the one after it at
    // 15:00 today, and the one at table 6 at 18:00 tomorrow. Only the 15:00 one lies within 12
    // hours.
    Order later = orderWith(QStringLiteral("later4"), QStringLiteral("4"), {OrderStatus::pending});
    later.reservationTime = now.add(Duration::hours(20));
    Order soon = orderWith(QStringLiteral("soon4"), QStringLiteral("4"), {OrderStatus::pending});
    soon.reservationTime = now.add(Duration::hours(3));
    Order tomorrow = orderWith(QStringLiteral("resv6"), QStringLiteral("6"), {OrderStatus::pending});
    tomorrow.reservationTime = now.add(Duration::hours(30));
    const QList<Order> start = {paid, later, soon, tomorrow};

    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Says what goes wrong if the case fails; SCOPED_TRACE prints it with each failed check.
        const char* fault;
        CustomAdjustment adjustment;
        std::optional<AdjustmentRefusal> refusal;
        const char* joins; // the order that gains the line; "" places a new one
    };
    // The last value of an adjustment is the chosen order; without it the service looks for the
    // open bill itself. In the first case later4 stands before soon4 in the list, so taking the
    // first unpaid order would fail. At table 6 the sign decides: -300 is refused, 1000 opens a
    // bill. The amount limit is tried with a negative value, so it holds for discounts too.
    const QList<Case> cases = {
        {"the open bill is the one due within 12 hours, not the far reservation",
         {"Fee", "4", 500, std::nullopt}, std::nullopt, "soon4"},
        {"a card's order takes the line even when another bill comes first",
         {"Fee", "4", 500, QString("later4")}, std::nullopt, "later4"},
        {"a paid order chosen on its card is not billed again",
         {"Fee", "4", 500, QString("paid4")}, AdjustmentRefusal::orderClosed, nullptr},
        {"an order that left the list is not silently replaced by another",
         {"Fee", "4", 500, QString("gone")}, AdjustmentRefusal::orderClosed, nullptr},
        {"a discount without an open bill would open a bill below zero",
         {"Sorry", "6", -300, std::nullopt}, AdjustmentRefusal::noBill, nullptr},
        {"a surcharge without an open bill opens one",
         {"Corkage", "6", 1000, std::nullopt}, std::nullopt, ""},
        {"an infinite amount", {"Fee", "4", inf, std::nullopt},
         AdjustmentRefusal::invalidAmount, nullptr},
        {"not a number", {"Fee", "4", std::nan(""), std::nullopt},
         AdjustmentRefusal::invalidAmount, nullptr},
        {"zero", {"Fee", "4", 0, std::nullopt}, AdjustmentRefusal::invalidAmount, nullptr},
        {"beyond the largest amount", {"Fee", "4", -1000001, std::nullopt},
         AdjustmentRefusal::invalidAmount, nullptr},
        {"a blank name", {"  ", "4", 500, std::nullopt}, AdjustmentRefusal::emptyName, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        storeOrders(start);
        // The outer optional tells whether the callback ran, the inner one what it reported. With
        // a single one, an accepted adjustment would look the same as a callback that did not
        // come.
        std::optional<std::optional<AdjustmentRefusal>> outcome;
        service->addCustomAdjustment(c.adjustment, nullptr,
                                     [&](const std::optional<AdjustmentRefusal>& refusal) {
                                         // Assigning an empty refusal still fills the outer
                                         // optional, which ends the wait below.
                                         outcome = refusal;
                                     });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.refusal);
        const QList<Order>& orders = service->orders();
        // A null joins stands for a refusal. It has to be tested before the first character is
        // read below.
        if (!c.joins) {
            EXPECT_EQ(orders, start) << "a refused adjustment changes nothing";
            continue;
        }
        if (*c.joins == '\0') {
            ASSERT_EQ(orders.size(), start.size() + 1);
            EXPECT_EQ(orders.back().tableId, c.adjustment.tableId);
            // value(0) gives a default item when the list is empty, so a missing line fails this
            // check instead of ending the test run.
            EXPECT_DOUBLE_EQ(orders.back().items.value(0).menuItem.price, c.adjustment.amount);
            continue;
        }
        // Each order starts with exactly one line, so the sizes show both that the right order
        // gained the line and that no other did.
        for (const Order& order : orders) {
            const bool joined = order.id == QString::fromLatin1(c.joins);
            EXPECT_EQ(order.items.size(), joined ? 2 : 1) << order.id.toStdString();
            if (joined) {
                EXPECT_DOUBLE_EQ(order.items.back().menuItem.price, c.adjustment.amount);
            }
        }
    }
}

TEST_F(CommandsTest, WithoutASocketTheExportFailsAtOnceAndUploadsHaveNowhereToGo) {
    std::optional<Json> report;
    service->triggerMenuExport(nullptr, [&](const Json& r) { report = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return report.has_value(); }));
    // The failure arrives through the normal report callback with success set to false, so a
    // caller has one place to look for both results.
    EXPECT_EQ(report->dump(), Json({{"success", false}, {"message", "Socket not connected"}}).dump());

    std::optional<bool> uploaded;
    service->uploadImage(QStringLiteral("p1"), QByteArray("x"), QString(), nullptr,
                         [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploaded.has_value(); }));
    EXPECT_FALSE(*uploaded); // no server address is known yet
}

TEST_F(CommandsTest, AnHttpUploadWithoutAnAnswerFailsAfterItsTimeOut) {
    test::TinyHttpServer store;
    test::TinyHttpServer::Answer silent;
    // The server takes the request but gives no answer, so only the uploader's own time limit can
    // end the upload.
    silent.hang = true;
    store.answer("/upload-image/", silent);
    prefs->setString(QStringLiteral("custom_server_url"), store.baseUrl());
    // A second service is built after the preference has been pointed at the test server; the
    // fixture's own was built while the other address was stored.
    TestableService uploader(*scope);
    // Kept short so that the test ends quickly. The 10 seconds allowed further down are only an
    // upper bound for a slow machine.
    uploader.setHttpUploadTimeout(std::chrono::milliseconds(200));
    uploader.connect(); // never accepted: the picture goes over HTTP at once

    std::optional<bool> uploaded;
    uploader.uploadImage(QStringLiteral("p1"), QByteArray("picture"), QStringLiteral("a.png"),
                         nullptr, [&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploaded.has_value(); }, 10000));
    EXPECT_FALSE(*uploaded);
    // One request in all: the upload did reach the server, and by the time it is reported as
    // failed it has not been sent again.
    EXPECT_EQ(store.requests("/upload-image/p1"), 1);
}

} // namespace
} // namespace talvorin
