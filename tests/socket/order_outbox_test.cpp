// The order outbox without a store that answers: how the terminal knows its
// own orders again, the line times it writes, the file that outlives a
// restart, and the reports a placing screen gets. The server here refuses
// every connection, so what is handed over stays in the outbox.
#include "app_scope.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "services/order_outbox.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/store_orders.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using Json = SocketService::Json;
using namespace std::chrono_literals;

const QString kRefusingServer = QStringLiteral("http://127.0.0.1:1");

MenuItem dish(const QString& id, double price) {
    MenuItem item;
    item.id = id;
    item.names = LanguageMap{{QStringLiteral("en"), id}};
    item.price = price;
    return item;
}

CartLine cartLine(const QString& id, double price = 500) {
    CartLine line;
    line.item = dish(id, price);
    return line;
}

// A helper that returns a value cannot use ASSERT, so unreadable JSON is recorded as a failure and
// an empty Order lets the caller go on.
Order orderFrom(const Json& json) {
    auto read = Order::fromJson(json);
    EXPECT_TRUE(read.ok()) << read.error().toStdString();
    return read.ok() ? std::move(read).value() : Order{};
}

// ---- knowing the terminal's own orders ---------------------------------------------------

OutboxEntry entryOf(const char* event, Json payload) {
    OutboxEntry entry;
    entry.ticket = QStringLiteral("t");
    entry.event = QString::fromLatin1(event);
    entry.payload = std::move(payload);
    entry.derive();
    return entry;
}

Json sentLine(const char* id, const char* createdAt) {
    return Json{{"id", id}, {"names", {{"en", id}}}, {"price", 500.0}, {"createdAt", createdAt}};
}

TEST(OrderOutboxMatching, AnOrderIsKnownByWhatTheTerminalWroteItself) {
    // The two times differ in the millisecond as well as in the microseconds: cut to milliseconds
    // they are .000 and .001, so a store that drops the rest still leaves the lines distinct.
    const char* t1 = "2026-03-01T12:00:00.000001";
    const char* t2 = "2026-03-01T12:00:00.001002";
    const Json placed{{"items", Json::array({sentLine("5", t1), sentLine("6", t2)})},
                      {"tableId", "3"},
                      {"customerId", "me"}};
    // Carries the same time t1 as the first placed line, so only the order id separates an append
    // to 1007 from the same line in order 1008.
    const Json appended{{"orderId", "1007"}, {"items", Json::array({sentLine("5", t1)})}};
    const Json reservation{{"items", Json::array()},
                           {"tableId", "R"},
                           {"customerId", "me"},
                           {"needSeats", 4},
                           {"reservationTime", "2026-03-02T10:00:00.000Z"}};
    // The store's orders, as it sends them back.
    const Json asPlaced = test::storeOrderFor(placed, "1007");
    Json otherTerminal = asPlaced;
    otherTerminal["customerId"] = "someone else";
    Json noCustomerId = asPlaced;
    // Without a customer id the table has to agree as well: table 3 still matches, and the copy
    // with table 4 below does not.
    noCustomerId.erase("customerId");
    Json oneLineShort = asPlaced;
    oneLineShort["items"].erase(1);
    Json millisecondsOnly = asPlaced;
    // .000001 becomes .000 here, and the second line names the instant of .001 in UTC instead of
    // local time; both must still count as the times sent.
    millisecondsOnly["items"][0]["createdAt"] = "2026-03-01T12:00:00.000";
    // ... also written in UTC
    millisecondsOnly["items"][1]["createdAt"] =
        DateTime::tryParse("2026-03-01T12:00:00.001")->toUtc().toIso8601String();
    // Serves two cases. For the append it is order 1007 without the added line: its lines are at
    // .002 and .001002, and neither is t1.
    Json otherMillisecond = asPlaced;
    otherMillisecond["items"][0]["createdAt"] = "2026-03-01T12:00:00.002";
    Json noIdOtherTable = noCustomerId;
    noIdOtherTable["tableId"] = "4";
    // The customer id and the line times still agree, so the changed table must not matter, unlike
    // in the case without a customer id.
    Json moved = asPlaced;
    moved["tableId"] = "8"; // transferred before it was shown back
    const Json asReserved = test::storeOrderFor(reservation, "R-1");
    Json otherSeats = asReserved;
    otherSeats["needSeats"] = 2;
    Json otherTable = asReserved;
    otherTable["tableId"] = "R2";
    Json elsewhere = asPlaced;
    elsewhere["id"] = "1008";
    Json asAppended =
        test::storeOrderAppended(test::storeOrderFor(Json{{"tableId", "3"}}, "1007"), appended);

    // `sent` and `order` are references to the Json values above, which therefore have to stay
    // alive as long as the table. `holds` is the answer expected from orderHoldsEntry().
    struct Case {
        const char* name;
        const Json& sent;
        const char* event;
        const Json& order;
        bool holds;
    };
    const Case cases[] = {
        {"placed: its lines by their times", placed, "place_order", asPlaced, true},
        {"placed: another terminal's order", placed, "place_order", otherTerminal, false},
        {"placed: a store that sends no customer id", placed, "place_order", noCustomerId, true},
        {"placed: no customer id and another table", placed, "place_order", noIdOtherTable,
         false},
        {"placed: a line missing", placed, "place_order", oneLineShort, false},
        {"placed: a store that keeps milliseconds", placed, "place_order", millisecondsOnly, true},
        {"placed: another millisecond", placed, "place_order", otherMillisecond, false},
        {"placed: moved to another table", placed, "place_order", moved, true},
        {"appended: the order and the lines", appended, "append_to_order", asAppended, true},
        {"appended: the same times in another order", appended, "append_to_order", elsewhere,
         false},
        {"appended: the order without them", appended, "append_to_order", otherMillisecond, false},
        {"seat-only: customer, table, time and seats", reservation, "place_order", asReserved,
         true},
        {"seat-only: other seats", reservation, "place_order", otherSeats, false},
        {"seat-only: another table", reservation, "place_order", otherTable, false},
        {"seat-only: an order with lines", reservation, "place_order", asPlaced, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderHoldsEntry(orderFrom(c.order), entryOf(c.event, c.sent)), c.holds);
    }
}

TEST(OrderOutboxLineTimes, EveryLineTimeIsDistinctAndAGivenFreeTimeStays) {
    OrderOutbox outbox;
    const DateTime now = DateTime::local(2026, 3, 1, 12, 0, 0);
    // The first call takes 12:00:00.000; the next two find it taken and step on by a millisecond
    // each, to .001 and .002.
    const DateTime a = outbox.uniqueLineTime(now);
    const DateTime b = outbox.uniqueLineTime(now);
    const DateTime c = outbox.uniqueLineTime(now);
    EXPECT_EQ(a, now) << "a free time is kept";
    EXPECT_EQ(b.difference(a), Duration::milliseconds(1));
    EXPECT_EQ(c.difference(b), Duration::milliseconds(1));
    const DateTime earlier = now.subtract(Duration::hours(1));
    EXPECT_EQ(outbox.uniqueLineTime(earlier), earlier);
    EXPECT_EQ(outbox.uniqueLineTime(now), now.add(Duration::milliseconds(3)));
    // Within a millisecond already taken, a time moves on past it.
    const DateTime within = now.add(Duration::microseconds(1500));
    // 12:00:00.0015 lies in millisecond 1. Milliseconds 0 to 3 are taken by now, so it moves in
    // whole steps over .0025 and .0035 to .0045, keeping its 500 microseconds.
    EXPECT_EQ(outbox.uniqueLineTime(within), within.add(Duration::milliseconds(3)));
    // A day later the old times are free again.
    const DateTime tomorrow = now.add(Duration::days(1)).add(Duration::seconds(1));
    // This call has to come before the next one: taking a time more than a day later is what frees
    // the old ones, and only then does `now` come back unchanged.
    EXPECT_EQ(outbox.uniqueLineTime(tomorrow), tomorrow);
    EXPECT_EQ(outbox.uniqueLineTime(now), now);
}

// ---- what goes to the disk before a send ----------------------------------------------

class OrderOutboxFileTest : public test::TempDirTest {
protected:
    QString file() const { return path(QStringLiteral("order_outbox.json")); }
    static OutboxEntry entry(const char* ticket, bool maybeSent) {
        OutboxEntry e = entryOf("place_order", Json{{"tableId", "3"}, {"items", Json::array()}});
        e.ticket = QString::fromLatin1(ticket);
        e.handedOverAt = Clock::now();
        e.maybeSent = maybeSent;
        return e;
    }
};

TEST_F(OrderOutboxFileTest, OnlyAnEntryTheFileHoldsAsNeverSentIsMarkedThereBeforeItGoesOut) {
    // A crash after the send must not leave the file saying "never sent":
    // the next run would send it again without asking the store. An entry
    // the file does not hold yet leaves nothing behind to send twice.
    struct Case {
        const char* what;
        // Entry i has the ticket "t" followed by i, and saved and sentOnDisk must be the same
        // length. sentOnDisk[i] is read only where saved[i] is true.
        std::vector<bool> saved;      // per entry: written to the file
        std::vector<bool> sentOnDisk; // per entry: maybeSent when written
        std::vector<std::size_t> due;
        bool markFirst;
        bool markFirstAfterRestart; // all that the file holds due again
    };
    const Case cases[] = {
        {"just handed over", {false}, {false}, {0}, false, false},
        {"on disk as never sent", {true}, {false}, {0}, true, true},
        {"on disk as possibly sent", {true}, {true}, {0}, false, false},
        {"a new one beside one on disk as never sent",
         {true, false},
         {false, false},
         {0, 1},
         true,
         true},
        {"the never-sent one on disk is not among those due",
         {true, false},
         {false, false},
         {1},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file());
        OrderOutbox outbox(file());
        // The saved entries go in alone, so that save() writes only them; the others are then
        // inserted at their own index, which makes the positions in `due` right. Going upwards
        // keeps each insert position valid. In the fourth case t0 is written, then t1 goes in at
        // position 1.
        for (std::size_t i = 0; i < c.saved.size(); ++i)
            if (c.saved[i])
                outbox.entries().push_back(
                    entry(("t" + std::to_string(i)).c_str(), c.sentOnDisk[i]));
        ASSERT_TRUE(outbox.save());
        for (std::size_t i = 0; i < c.saved.size(); ++i)
            if (!c.saved[i])
                outbox.entries().insert(outbox.entries().begin() + std::ptrdiff_t(i),
                                        entry(("t" + std::to_string(i)).c_str(), false));
        // With t0 on disk as never sent and t1 not on disk, due {0, 1} asks for a mark because of
        // t0, while due {1} does not.
        EXPECT_EQ(outbox.mustMarkBeforeSending(c.due), c.markFirst);

        // What the next run reads counts the same way.
        OrderOutbox again(file());
        again.load();
        // Takes everything the file gave back as due. In the first case nothing was saved, so the
        // list is empty and nothing needs marking; in the last, t0 comes back alone and does.
        std::vector<std::size_t> all(again.entries().size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        EXPECT_EQ(again.mustMarkBeforeSending(all), c.markFirstAfterRestart);
    }
}

TEST_F(OrderOutboxFileTest, TheFileGoesWithTheLastEntryAndAFailedWriteKeepsTheEntries) {
    OrderOutbox outbox(file());
    outbox.entries().push_back(entry("a", true));
    outbox.entries().push_back(entry("b", false));
    ASSERT_TRUE(outbox.save());
    outbox.entries().erase(outbox.entries().begin());
    ASSERT_TRUE(outbox.save());
    {
        OrderOutbox again(file());
        ASSERT_EQ(again.load(), 1);
        EXPECT_EQ(again.entries()[0].ticket, QStringLiteral("b"));
        EXPECT_FALSE(again.entries()[0].maybeSent);
    }
    outbox.entries().clear();
    // Saving an empty outbox removes the file and still reports success; loading without a file
    // then gives 0 entries.
    ASSERT_TRUE(outbox.save());
    EXPECT_FALSE(QFile::exists(file())) << "nothing is owed to the store";
    OrderOutbox empty(file());
    EXPECT_EQ(empty.load(), 0);

    // A folder where the file should be: the write fails and says so, the
    // entries stay, and no entry counts as written.
    ASSERT_TRUE(QDir().mkpath(file()));
    outbox.entries().push_back(entry("c", false));
    EXPECT_FALSE(outbox.save());
    ASSERT_EQ(outbox.entries().size(), 1u);
    // Only a save that succeeded counts as being on disk, so c needs no mark although it was in
    // the outbox when save() ran.
    EXPECT_FALSE(outbox.mustMarkBeforeSending({0})) << "the file never held it";
}

// ---- the service's outbox ----------------------------------------------------------------

class TestableService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;
};

// Runs the service over one data folder. start() can be called again to play a restart, since
// prefs and scope stay while the service is replaced; events from the store are put in by hand
// through deliverEvent().
class OrderOutboxTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), kRefusingServer);
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
    }
    /// A start of the terminal: a new service over the same data folder.
    TestableService& start() {
        // The old service has to be gone before the new one is built on the same outbox file;
        // assigning the new one alone would build it first. Reports are cleared after that, so
        // none of the old service's remain.
        service.reset();
        reports.clear();
        service = std::make_unique<TestableService>(*scope);
        QObject::connect(service.get(), &SocketService::orderDeliveryStream,
                         [this](const OrderDeliveryReport& r) { reports.push_back(r); });
        service->connect();
        return *service;
    }
    QString outboxFile() const { return path(QStringLiteral("order_outbox.json")); }
    // Gives a null Json when the file cannot be opened and a discarded one when it does not parse;
    // neither is an object, and the parse does not throw.
    Json outboxOnDisk() const {
        QFile f(outboxFile());
        if (!f.open(QIODevice::ReadOnly))
            return Json();
        const QByteArray bytes = f.readAll();
        return Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    }
    // Counts the reports since the last start, not new ones, so callers pass the running total.
    // Waiting this way runs the event loop, which timers and queued signals need.
    bool waitReports(std::size_t n) {
        return QTest::qWaitFor([&] { return reports.size() >= n; }, 5000);
    }

    // The order matters: members are destroyed from the last to the first, so the service goes
    // before the scope it was built on, and the scope before its preferences and plugins.
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
    std::vector<OrderDeliveryReport> reports;
};

TEST_F(OrderOutboxTest, WhatIsHandedOverIsOnDiskAtOnceAndSurvivesARestart) {
    TestableService& first = start();
    const QString placed = first.placeOrder({cartLine("5"), cartLine("5")}, QStringLiteral("3"));
    const QString appended = first.appendToOrder(QStringLiteral("1001"), {cartLine("6")});
    ASSERT_EQ(first.pendingOrders().size(), 2u);
    EXPECT_TRUE(first.isOrderPending(placed));
    EXPECT_EQ(first.socketClient()->queuedPackets(), 0) << "the outbox, not the client, holds them";

    const Json disk = outboxOnDisk();
    ASSERT_TRUE(disk.is_object());
    ASSERT_EQ(disk["entries"].size(), 2u);
    EXPECT_EQ(disk["entries"][0]["event"], "place_order");
    EXPECT_EQ(disk["entries"][0]["payload"], first.pendingOrders()[0].payload);
    EXPECT_EQ(disk["entries"][0]["maybeSent"], false) << "never written to a connection";
    const Json& items = disk["entries"][0]["payload"]["items"];
    EXPECT_NE(items[0]["createdAt"], items[1]["createdAt"]) << "two portions, two times";

    // Has to exist before the restart, because the message is logged while the new service comes
    // up.
    test::LogCapture log;
    // This destroys the service that `first` refers to; from here on only the tickets copied from
    // it are used.
    TestableService& second = start();
    ASSERT_EQ(second.pendingOrders().size(), 2u);
    EXPECT_EQ(second.pendingOrders()[0].ticket, placed);
    EXPECT_EQ(second.pendingOrders()[1].ticket, appended);
    EXPECT_EQ(second.pendingOrders()[1].orderId, QStringLiteral("1001"));
    EXPECT_FALSE(second.pendingOrders()[0].maybeSent);
    EXPECT_TRUE(log.contains(QStringLiteral("2 order(s) from before the restart")));
}

TEST_F(OrderOutboxTest, ADamagedFileIsKeptAsideAndTheOutboxStartsEmpty) {
    {
        QFile f(outboxFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"entries\": [tru");
    }
    test::LogCapture log;
    TestableService& s = start();
    EXPECT_TRUE(s.pendingOrders().empty());
    EXPECT_TRUE(QFile::exists(outboxFile() + QStringLiteral(".damaged")));
    EXPECT_TRUE(log.contains(QStringLiteral("is damaged")));
    s.placeOrder({cartLine("5")}, QStringLiteral("3"));
    EXPECT_EQ(outboxOnDisk()["entries"].size(), 1u);
}

TEST_F(OrderOutboxTest, ALateConfirmationSettlesTheOrderItShowsAndNoOther) {
    TestableService& s = start();
    // Short, so that both orders pass the limit while the test waits; the 100 ms wait below is
    // twice as long and would show a repeated report.
    s.setOrderConfirmTimeout(50ms);
    const QString first = s.placeOrder({cartLine("5")}, QStringLiteral("3"));
    const QString second = s.placeOrder({cartLine("6")}, QStringLiteral("3"));

    // No answer in time: both are reported as not confirmed yet, once.
    ASSERT_TRUE(waitReports(2));
    EXPECT_EQ(reports[0].ticket, first);
    EXPECT_EQ(reports[0].delivery, OrderDelivery::unconfirmed);
    EXPECT_EQ(reports[1].ticket, second);
    EXPECT_TRUE(s.isOrderPending(first));
    QTest::qWait(100);
    EXPECT_EQ(reports.size(), 2u) << "reported once";

    // The store shows the second one first: it settles the second, not the
    // oldest.
    const Json shown = test::storeOrderFor(s.pendingOrders()[1].payload, "1008");
    // Puts the event in as if the store had sent it, since no connection exists. Its line times
    // are the second order's, so matching goes by content and not by age.
    s.deliverEvent("order_confirmed", shown);
    ASSERT_TRUE(waitReports(3));
    EXPECT_EQ(reports[2].ticket, second);
    EXPECT_EQ(reports[2].delivery, OrderDelivery::confirmed);
    ASSERT_TRUE(reports[2].order);
    EXPECT_EQ(reports[2].order->id, QStringLiteral("1008"));
    EXPECT_TRUE(s.isOrderPending(first));
    EXPECT_FALSE(s.isOrderPending(second));

    // Someone else's order settles nothing; neither does the same
    // confirmation again.
    Json foreign = test::storeOrderFor(s.pendingOrders()[0].payload, "1009");
    // The line times are the first order's own, so the customer id alone keeps this from matching.
    foreign["customerId"] = "another terminal";
    s.deliverEvent("order_received", foreign);
    s.deliverEvent("order_confirmed", shown);
    QTest::qWait(50);
    EXPECT_EQ(reports.size(), 3u);

    // The first one turns up in the store's list.
    Json list = Json::array({shown, test::storeOrderFor(s.pendingOrders()[0].payload, "1007")});
    // The list also holds the order already settled, which must not be reported again: the count
    // goes from 3 to 4, not 5.
    s.deliverEvent("initial_orders", list);
    ASSERT_TRUE(waitReports(4));
    EXPECT_EQ(reports[3].ticket, first);
    EXPECT_EQ(reports[3].delivery, OrderDelivery::confirmed);
    EXPECT_TRUE(s.pendingOrders().empty());
    // With the file gone outboxOnDisk() gives a null Json; indexing that temporary yields a null
    // member, which counts as empty, so a removed file passes too.
    EXPECT_TRUE(outboxOnDisk()["entries"].empty());
}

TEST_F(OrderOutboxTest, WithoutASocketTheLocalOrderIsAllThereIsAndCountsAsDelivered) {
    // Built by hand instead of through start(), which would call connect(); without that there is
    // no socket and the service answers from its local orders.
    service = std::make_unique<TestableService>(*scope);
    QObject::connect(service.get(), &SocketService::orderDeliveryStream,
                     [this](const OrderDeliveryReport& r) { reports.push_back(r); });
    const QString placed = service->placeOrder({cartLine("5")}, QStringLiteral("3"));
    // No local order has this id, so there is nothing to append to and the ticket is refused
    // rather than kept.
    const QString nowhere = service->appendToOrder(QStringLiteral("missing"), {cartLine("6")});
    ASSERT_TRUE(waitReports(2));
    EXPECT_EQ(reports[0].ticket, placed);
    EXPECT_EQ(reports[0].delivery, OrderDelivery::confirmed);
    ASSERT_TRUE(reports[0].order);
    EXPECT_TRUE(reports[0].order->id.startsWith(QStringLiteral("local_")));
    EXPECT_EQ(reports[1].ticket, nowhere);
    EXPECT_EQ(reports[1].delivery, OrderDelivery::refused) << "no order to add to";
    EXPECT_TRUE(service->pendingOrders().empty());
    EXPECT_FALSE(QFile::exists(outboxFile()));
}

} // namespace
} // namespace talvorin
