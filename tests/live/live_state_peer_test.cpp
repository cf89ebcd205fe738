// The live store state against the store peer: what a terminal holds after
// joining, received and updated orders on the wire, item status updates with
// each way they complete, service calls, recent orders and dish times.
#include "app_scope.h"
#include "live_service.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using namespace live;
using test::StorePeer;
using namespace std::chrono_literals;

// An upper limit for each wait, in milliseconds. A wait ends as soon as its condition holds, so
// the size costs time only when a test fails.
constexpr int kWaitMs = 15000;

/// A kitchen ticket line with the keys a store sends.
Json storeLine(const std::string& id, const std::string& dishId, const std::string& status,
               bool deducted = false) {
    // Options, finish time and operator are sent as explicit nulls, whereas line() in live_json.h
    // leaves these keys out. Between them the tests read both forms.
    return Json{{"id", id},
                {"menuItem", dish(dishId, 600)},
                {"selectedOptions", nullptr},
                {"status", status},
                {"finishedAt", nullptr},
                {"operator", nullptr},
                {"isTakeaway", false},
                {"isDeducted", deducted},
                {"createdAt", "@now-10m"}};
}

// The order's own status is "pending" whatever its lines say. A different status on the terminal
// was therefore worked out from the lines and the payment, which several tests depend on.
Json storeOrder(const std::string& id, const std::string& table, Json lines, bool paid = false) {
    return Json{{"id", id},
                {"tableId", table},
                {"items", std::move(lines)},
                {"status", "pending"},
                {"total", 1200},
                {"createdAt", "@now-10m"},
                {"updatedAt", "@now-10m"},
                {"isPaid", paid}};
}

// Gives each test a terminal that is connected, logged in and joined as kitchen, holding orders
// K1, K2 and K3. Tests plan the peer's answers, act through the service and then look at its
// state, at the events the peer received and at what the recorder counted.
class LiveStatePeerTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on all
        // the steps here having succeeded.
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        // K1 has one line already deducted, K2 is a paid takeaway order and K3 has a line in
        // preparation. The tests count on these differences. The staff entry must match the login
        // below, and its name is the operator expected in sent events.
        peer.setState(
            {{"staff", Json::array({{{"pin", "582046"}, {"name", "Kenji"}, {"role", "kitchen"}}})},
             {"orders",
              Json::array({storeOrder("K1", "4",
                                      Json::array({storeLine("k1", "101", "pending", true),
                                                   storeLine("k2", "102", "pending")})),
                           storeOrder("K2", "takeaway2",
                                      Json::array({storeLine("t1", "103", "pending")}), true),
                           storeOrder("K3", "6",
                                      Json::array({storeLine("m1", "104", "pending"),
                                                   storeLine("m2", "105", "pending"),
                                                   storeLine("m3", "106", "preparing")}))})}});
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        // The address has to be in the preferences before the service connects, as this is how the
        // terminal is pointed at the peer.
        prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<LiveService>(*scope);
        // Attached before connecting, so its count already includes notifications from the set-up.
        // Tests therefore compare differences and not totals.
        recorder = std::make_unique<Recorder>(*service);
        SocketIoClient::Options options;
        options.random = [] { return 0.89; }; // the shortest reconnection delays
        service->setClientOptions(options);
        service->connect();
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->isConnected(); }, kWaitMs));
        // Empty means that no answer has come yet, which keeps a refused login apart from one
        // still under way. The status calls below use the same pattern.
        std::optional<bool> loggedIn;
        service->login(QStringLiteral("582046"), nullptr, [&](bool ok) { loggedIn = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.has_value(); }, kWaitMs));
        ASSERT_TRUE(*loggedIn);
        service->joinRole(QStringLiteral("kitchen"), QStringLiteral("582046"));
        // The three seeded orders show that the join has been answered. The drain that follows
        // lets the other events of the join finish, so that they are not counted in a test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->orders().size() == 3; }, kWaitMs));
        drain();
    }

    // Asks the peer anew on each call instead of keeping an id, and gives an empty text when the
    // peer lists no client.
    std::string client() {
        const auto clients = peer.clients(true);
        return clients.empty() ? std::string() : clients.back().id;
    }
    /// Waits until every event sent to the terminal so far has been handled:
    /// a links broadcast that names this call is sent after them.
    void drain() {
        // Each call uses a new number, so the broadcast of an earlier drain cannot end this wait
        // too soon.
        const QString mark = QString::number(++drains);
        // Relies on events arriving in the order they were sent. Once the link for "drain" shows
        // the new number, everything sent earlier has been handled.
        peer.emitTo(client(), "table_links_updated", Json{{"drain", mark.toStdString()}});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return service->getMasterTableId(QStringLiteral("drain")) == mark; }, kWaitMs));
    }
    /// Sends one event to the terminal and returns how often it notified.
    int send(const std::string& event, const Json& payload) {
        // The drain's own broadcast notifies once, and that one is subtracted. If the count goes
        // from 7 to 8, the event itself caused 8 - 7 - 1 = 0 notifications.
        const int before = recorder->notifications;
        peer.emitTo(client(), event, payload);
        drain();
        return recorder->notifications - before - 1;
    }
    // Take this before an action and pass it to next(), so that an earlier event of the same name
    // is not mistaken for the new one. It is 0 when the peer has recorded nothing.
    std::int64_t lastSeq() {
        const auto all = peer.events();
        return all.empty() ? 0 : all.back().seq;
    }
    // Callers assert that the result holds a value before they read it, since the event may not
    // come within the time limit.
    std::optional<test::PeerEvent> next(const std::string& event, std::int64_t afterSeq) {
        return peer.waitForEvent(event, StorePeer::Duration{kWaitMs}, "all", afterSeq);
    }
    // Returns a reference, so a test that compares the state before and after a change has to copy
    // the order first.
    const Order& stored(const QString& id) {
        static const Order none;
        for (const Order& o : service->orders())
            if (o.id == id)
                return o;
        // Records a failure without stopping the test. The caller then gets an empty static order,
        // which is valid to read.
        ADD_FAILURE() << "no order " << id.toStdString();
        return none;
    }
    // Searches within stored(), so an unknown order reports two failures: one for the order and
    // one for the line.
    const OrderItem& storedLine(const QString& orderId, const QString& lineId) {
        static const OrderItem none;
        for (const OrderItem& l : stored(orderId).items)
            if (l.id == lineId)
                return l;
        ADD_FAILURE() << "no line " << lineId.toStdString();
        return none;
    }
    /// Waits for a status call's answer.
    static bool answered(const std::optional<bool>& answer) {
        // Keeps Qt's event loop running while it waits, which the answer needs in order to arrive.
        // Assert the result before reading the optional, because on a time-out it is still empty.
        return QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs);
    }

    // Members are destroyed in reverse order: first the recorder with its connections, then the
    // service, the scope, the preferences and the plugins they were built from, and the peer last.
    StorePeer peer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<LiveService> service;
    std::unique_ptr<Recorder> recorder;
    int drains = 0;
};

// ---- what a terminal holds after joining ----------------------------------------------

TEST_F(LiveStatePeerTest, JoiningBringsTheMenuStatusCallsAndOrders) {
    // Replaces the orders seeded in SetUp with the peer's own standard state, which has five. The
    // terminal learns of them only by joining again.
    peer.resetState();
    service->joinRole(QStringLiteral("kitchen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->orders().size() == 5; }, kWaitMs));
    drain();
    const Json state = peer.state();
    // Expected sizes are taken from the peer's state, so the test follows changes to the standard
    // menu. The loop below requires rising ids compared as numbers, since as texts "10" would come
    // before "9".
    EXPECT_EQ(service->menu().size(), static_cast<qsizetype>(state["menu"].size()));
    for (qsizetype i = 1; i < service->menu().size(); ++i)
        EXPECT_LT(service->menu()[i - 1].id.toInt(), service->menu()[i].id.toInt());
    // The picture address must be complete and start with the server this terminal is connected
    // to.
    EXPECT_TRUE(service->menu()[0].imageUrl.startsWith(peer.baseUrl() + "/menu/"));
    EXPECT_EQ((*service->storeStatus())["name"], state["storeStatus"]["name"]);
    // Converted to the service's own list type so that the order of the ids is compared along with
    // their presence.
    QStringList buffet;
    for (const Json& id : state["storeStatus"]["buffet"]["itemIds"])
        buffet.append(QString::fromStdString(id.get<std::string>()));
    EXPECT_EQ(service->buffetItemIds(), buffet);
    EXPECT_EQ(service->globalDiscounts().size(), state["storeStatus"]["globalDiscounts"].size());
    EXPECT_EQ(orderIds(service->orders()), QStringList({"1001", "1002", "1003", "1004", "1005"}));
    ASSERT_EQ(service->serviceCalls().size(), 1);
    EXPECT_EQ(service->serviceCalls()[0].reason, "请给我一杯水");
}

// ---- orders on the wire ----------------------------------------------------------------------

TEST_F(LiveStatePeerTest, ReceivedAndUpdatedOrdersMergeAsTheListRules) {
    // Taken from the peer's state and not built anew, so that it is the version of K1 the terminal
    // already holds and the added line is the only difference.
    const Json k1 = peer.state()["orders"][0];
    Json grown = k1;
    grown["items"].push_back(storeLine("k3", "107", "pending"));

    EXPECT_EQ(send("order_received", grown), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"K1", "K2", "K3"}));
    // newItems has three forms in this test: a list of the added lines, an empty list when a known
    // order arrives unchanged, and no value at all when the order itself is new.
    ASSERT_TRUE(stored("K1").newItems);
    EXPECT_EQ(lineIds(*stored("K1").newItems), QStringList({"k3"}));

    EXPECT_EQ(send("order_received", grown), 1);
    ASSERT_TRUE(stored("K1").newItems);
    EXPECT_TRUE(stored("K1").newItems->isEmpty()) << "the same version again: nothing new";

    EXPECT_EQ(send("order_received",
                   storeOrder("K4", "8", Json::array({storeLine("n", "201", "pending")}))),
              1);
    // A new order from "order_received" goes to the end of the list. An unknown one from
    // "order_status_updated" goes to the front, as K5 shows below.
    EXPECT_EQ(orderIds(service->orders()), QStringList({"K1", "K2", "K3", "K4"}));
    EXPECT_FALSE(stored("K4").newItems);

    EXPECT_EQ(send("order_status_updated",
                   storeOrder("K5", "2", Json::array({storeLine("f", "202", "ready")}))),
              1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"K5", "K1", "K2", "K3", "K4"}));
    // K5 was sent with status "pending", so "ready" comes from its only line.
    EXPECT_EQ(stored("K5").status, OrderStatus::ready) << "unpaid with every line ready";

    // Partial updates.
    EXPECT_EQ(send("order_status_updated", Json{{"id", "K9"}, {"status", "ready"}}), 0);
    // An update may also come wrapped in "order" and name its order by "orderId". The fields here
    // are partly unusable, and each is judged by itself: the payment is taken over while the
    // others leave K4 as it was.
    EXPECT_EQ(send("order_status_updated", Json{{"order", Json{{"orderId", "K4"},
                                                               {"status", "served"},
                                                               {"isPaid", "true"},
                                                               {"reservationTime", ""},
                                                               {"needSeats", "two"},
                                                               {"tableId", nullptr}}}}),
              1);
    // The "served" in the update does not take hold, and K4's only line is still pending.
    EXPECT_EQ(stored("K4").status, OrderStatus::pending);
    // The text "true" is accepted as paid here, whereas the acknowledgements tested further down
    // must carry a real boolean.
    EXPECT_TRUE(stored("K4").isPaid);
    EXPECT_FALSE(stored("K4").needSeats);
    // An explicit null does not clear the table.
    EXPECT_EQ(stored("K4").tableId, "8");
    EXPECT_EQ(
        send("order_status_updated", Json{{"id", "K4"},
                                          {"items", Json::array({storeLine("n", "201", "ready")})},
                                          {"isPaid", true}}),
        1);
    // The same line status gave "ready" for the unpaid K5. Payment makes the difference for an
    // order at a table, and a paid takeaway order stays at ready, as a later test shows.
    EXPECT_EQ(stored("K4").status, OrderStatus::completed) << "paid dine-in, all lines ready";

    EXPECT_EQ(send("order_deleted", Json{{"orderId", "K5"}}), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"K1", "K2", "K3", "K4"}));
    // Waited for separately because the drain covers the handling of events but not necessarily
    // the delivery of stream elements.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->streams.size() == 3; }, kWaitMs));
    // Only the three "order_received" events appear. Status updates add nothing to this stream,
    // not even the one that brought K5. The bare "+" stands for an empty list of new lines.
    EXPECT_EQ(recorder->streams, QStringList({"received:K1+k3", "received:K1+", "received:K4"}));
}

// ---- item status updates ------------------------------------------------------------------------

TEST_F(LiveStatePeerTest, ALineChangesAtOnceAndTheStoresBroadcastSettlesIt) {
    const OrderItem before = storedLine("K1", "k1");
    // Holds the current time still while it exists, so the finish time can be compared exactly.
    Clock::Fixed clock(DateTime::local(2025, 3, 1, 18, 30, 5, 250));
    const std::int64_t seq = lastSeq();
    std::optional<bool> answer;
    service->updateItemStatus("K1", "k1", OrderStatus::ready, nullptr,
                              [&](bool holds) { answer = holds; });

    // No event has been processed since the call, so what is read here is the terminal's own
    // immediate change and not the store's answer.
    const OrderItem& now = storedLine("K1", "k1");
    EXPECT_EQ(now.status, OrderStatus::ready);
    EXPECT_EQ(now.finishedAt, clock.at());
    // No operator was passed, so the name of the person logged in is used.
    EXPECT_EQ(now.operatorName, QString("Kenji"));
    EXPECT_EQ(now.createdAt, before.createdAt) << "the line keeps when it was ordered";
    EXPECT_TRUE(now.isDeducted) << "and whether the store deducted it";
    // One line is ready and the other still pending, which makes the order as a whole "preparing".
    EXPECT_EQ(stored("K1").status, OrderStatus::preparing);

    const auto sent = next("update_item_status", seq);
    ASSERT_TRUE(sent);
    // The complete message is compared as text, so the names, the order of the keys and the
    // absence of further keys are all fixed.
    EXPECT_EQ(
        sent->raw,
        R"(["update_item_status",{"orderId":"K1","itemId":"k1","status":"ready","operator":"Kenji"}])");
    ASSERT_TRUE(answered(answer));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(storedLine("K1", "k1").status, OrderStatus::ready);
}

TEST_F(LiveStatePeerTest, ItemStatusOutcomes) {
    // plan tells the peer how to answer the next update, expected is the value the callback must
    // get, and keepsChange says whether the line still shows the new status afterwards. A nullptr
    // as logLine means that the log is not checked.
    struct Case {
        const char* name;
        std::function<void()> plan;
        bool expected;
        bool keepsChange;
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"accepted by the acknowledgement alone",
         [&] {
             // No broadcast is needed in this case: a positive acknowledgement is enough to settle
             // the update.
             peer.ackNext("update_item_status", {{"success", true}});
         },
         true, true, nullptr},
        {"refused: rolled back",
         [&] {
             peer.ackNext("update_item_status", {{"success", false}, {"message", "No"}});
         },
         false, false, nullptr},
        {"\"success\" as the text true refuses",
         [&] {
             // Only a real boolean counts as success. The text "true" is handled like a refusal
             // and the change is taken back.
             peer.ackNext("update_item_status", {{"success", "true"}});
         },
         false, false, nullptr},
        {"a broadcast settles it before a refusal, which then changes nothing",
         [&] {
             // Whichever answer comes first decides. The callback has already reported true when
             // the refusal arrives, and the line must not be rolled back then.
             peer.ackNext("update_item_status", {{"success", false}}, true);
         },
         true, true, nullptr},
        {"no answer while connected: kept",
         [&] {
             // Shortened so that the case need not wait for the default time. The loop sets the
             // default again after each case.
             service->setItemStatusTimeout(300ms);
             peer.withholdNextAck("update_item_status");
         },
         true, true,
         "updateItemStatus: ACK timed out, but socket is connected. Maintaining state."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each round, so the count below covers this case only.
        test::LogCapture log;
        // A fresh order at the store and on the terminal for every case.
        peer.setState(
            {{"orders",
              Json::array({storeOrder("K1", "4",
                                      Json::array({storeLine("k1", "101", "pending"),
                                                   storeLine("k2", "102", "pending")}))})}});
        // Replaces the terminal's list with the state just set at the store. Otherwise a case
        // would start from whatever the one before it left behind.
        peer.emitTo(client(), "initial_orders", peer.state()["orders"]);
        drain();
        // A copy, taken after the reset and before the update, against which a rollback is
        // measured.
        const Order before = stored("K1");
        // Planned only after the reset, so that the update below is the next one the peer answers.
        c.plan();
        std::optional<bool> answer;
        service->updateItemStatus("K1", "k2", OrderStatus::preparing, nullptr,
                                  [&](bool holds) { answer = holds; });
        ASSERT_TRUE(answered(answer));
        EXPECT_EQ(*answer, c.expected);
        drain(); // a late acknowledgement has arrived too
        if (c.keepsChange) {
            EXPECT_EQ(storedLine("K1", "k2").status, OrderStatus::preparing);
            EXPECT_EQ(stored("K1").status, OrderStatus::preparing);
        } else {
            // Compares the whole order, so a rollback has to restore the operator, the times and
            // the order's status as well as the line's own status.
            EXPECT_EQ(stored("K1"), before);
        }
        if (c.logLine) {
            EXPECT_EQ(log.count(c.logLine), 1);
        }
        service->setItemStatusTimeout(SocketService::kDefaultItemStatusTimeout);
    }
}

// A broadcast settles an update only when it contains the line and shows it at the target or
// beyond. The acknowledgement is withheld, so nothing but the three broadcasts below can produce
// an answer.
TEST_F(LiveStatePeerTest, StatusBroadcastsSettleAnUpdateOnlyOnceTheyShowItsTarget) {
    peer.withholdNextAck("update_item_status");
    std::optional<bool> answer;
    service->updateItemStatus("K1", "k1", OrderStatus::ready, nullptr,
                              [&](bool holds) { answer = holds; });
    Json k1 = storeOrder(
        "K1", "4",
        Json::array({storeLine("k1", "101", "preparing"), storeLine("k2", "102", "pending")}));
    // All the versions sent below share these times, so they differ only in their lines and the
    // status of k1.
    k1["createdAt"] = "2025-03-01T18:00:00.000";
    k1["updatedAt"] = k1["createdAt"];
    for (Json& l : k1["items"])
        l["createdAt"] = k1["createdAt"];
    ASSERT_EQ(send("order_status_updated", k1), 1);
    EXPECT_FALSE(answer) << "still short of ready: waiting";
    // This version holds only k2, so it says nothing about k1 and leaves the update open.
    ASSERT_EQ(
        send("order_status_updated", Json{{"id", "K1"}, {"items", Json::array({k1["items"][1]})}}),
        1);
    EXPECT_FALSE(answer) << "a version without the line: waiting";
    // "completed" lies beyond "ready", and a line that has moved past the target counts as having
    // reached it.
    k1["items"][0]["status"] = "completed";
    // The wrapped form with "orderId" settles an update just as the plain one does.
    ASSERT_EQ(send("order_status_updated",
                   Json{{"order", Json{{"orderId", "K1"}, {"items", k1["items"]}}}}),
              1);
    ASSERT_TRUE(answered(answer));
    EXPECT_TRUE(*answer) << "completed meets ready";
}

TEST_F(LiveStatePeerTest, APaidTakeawayOrderWithEveryLineReadyIsReadyNotCompleted) {
    peer.ackNext("update_item_status", {{"success", true}});
    std::optional<bool> answer;
    service->updateItemStatus("K2", "t1", OrderStatus::ready, nullptr,
                              [&](bool holds) { answer = holds; });
    // Checked before the answer arrives, so the status is the terminal's own result. K2 belongs to
    // "takeaway2" and is paid, whereas a paid order at a table would become completed.
    EXPECT_EQ(stored("K2").status, OrderStatus::ready);
    ASSERT_TRUE(answered(answer));
    EXPECT_TRUE(*answer);
}

TEST_F(LiveStatePeerTest, TimeOutWhileDisconnectedTakesBackOnlyWhatNobodyChangedSince) {
    // The time-out must fire after the disconnection below; on a loaded
    // machine the steps before it can take well over a second.
    service->setItemStatusTimeout(5000ms);
    peer.withholdNextAck("update_item_status");
    // Copied, because the lookup returns a reference and the line changes below.
    const OrderItem before = storedLine("K1", "k1");
    const std::int64_t seq = lastSeq();
    std::optional<bool> answer;
    service->updateItemStatus("K1", "k1", OrderStatus::ready, nullptr,
                              [&](bool holds) { answer = holds; });
    // The update of k1 must have reached the peer before the next answer is planned, so that the
    // withheld answer belongs to k1 and the accepting one to k2.
    ASSERT_TRUE(next("update_item_status", seq));

    // Meanwhile line k2 is started and accepted, and the store adds a dish
    // (its version still shows k1 as this terminal left it).
    peer.ackNext("update_item_status", {{"success", true}});
    std::optional<bool> other;
    service->updateItemStatus("K1", "k2", OrderStatus::preparing, nullptr,
                              [&](bool holds) { other = holds; });
    ASSERT_TRUE(answered(other));
    // Built from the terminal's own version, so k1 is already ready in it. It goes out as
    // "order_received", and the update of k1 stays open even though the order shows its target.
    Json meanwhile = stored("K1").toJson();
    meanwhile["items"].push_back(line("k3", "107"));
    ASSERT_EQ(send("order_received", meanwhile), 1);
    ASSERT_EQ(storedLine("K1", "k1").status, OrderStatus::ready);

    // Breaks the connection while the update of k1 is still waiting. The same time-out would keep
    // the change if the terminal were connected.
    peer.stopListener();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isConnected(); }, kWaitMs));
    ASSERT_TRUE(answered(answer));
    EXPECT_FALSE(*answer);
    // The whole line is as before, including its finish time and operator.
    EXPECT_EQ(storedLine("K1", "k1"), before);
    // The rollback works on single lines: the accepted k2 and the added k3 remain, which putting
    // back an earlier copy of the order would have lost.
    EXPECT_EQ(storedLine("K1", "k2").status, OrderStatus::preparing);
    EXPECT_EQ(lineIds(stored("K1").items), QStringList({"k1", "k2", "k3"}));
    // Worked out again from the lines, which are now pending, preparing and pending.
    EXPECT_EQ(stored("K1").status, OrderStatus::preparing);
}

TEST_F(LiveStatePeerTest, BatchUpdates) {
    test::LogCapture log;
    const std::int64_t seq = lastSeq();
    std::optional<bool> settled;
    service->batchUpdateItemsStatus("K3", {"m1", "m2"}, OrderStatus::ready, nullptr,
                                    [&](bool holds) { settled = holds; });
    // The clock is not held still here, so separate readings of the time for the two lines could
    // differ.
    EXPECT_EQ(storedLine("K3", "m1").finishedAt, storedLine("K3", "m2").finishedAt)
        << "one finish time for the batch";
    const auto sent = next("batch_update_items_status", seq);
    ASSERT_TRUE(sent);
    // A batch goes out as one message with the ids in the order given, not as one message per
    // line.
    EXPECT_EQ(
        sent->raw,
        R"(["batch_update_items_status",{"orderId":"K3","itemIds":["m1","m2"],"status":"ready","operator":"Kenji"}])");
    ASSERT_TRUE(answered(settled));
    EXPECT_TRUE(*settled);

    // A refusal takes back the batch's lines only.
    peer.ackNext("batch_update_items_status", {{"success", false}});
    std::optional<bool> refused;
    service->batchUpdateItemsStatus("K3", {"m3"}, OrderStatus::ready, nullptr,
                                    [&](bool holds) { refused = holds; });
    // m1 and m2 are ready from the first batch, so with m3 the order is ready at once, before the
    // refusal arrives.
    EXPECT_EQ(stored("K3").status, OrderStatus::ready);
    ASSERT_TRUE(answered(refused));
    EXPECT_FALSE(*refused);
    EXPECT_EQ(storedLine("K3", "m3").status, OrderStatus::preparing);
    EXPECT_EQ(storedLine("K3", "m1").status, OrderStatus::ready);
    // With m3 back in preparation the order's status falls back too, although its other two lines
    // stay ready.
    EXPECT_EQ(stored("K3").status, OrderStatus::preparing);

    // A line the order lacks keeps a batch short of its target: the store's
    // broadcast does not settle it and the time-out finds it missed.
    service->setItemStatusTimeout(500ms);
    peer.withholdNextAck("batch_update_items_status", true);
    std::optional<bool> partial;
    // No line of K3 has the id "ghost". The call is still sent, and the id counts as a line that
    // has not reached its target.
    service->batchUpdateItemsStatus("K3", {"m3", "ghost"}, OrderStatus::ready, nullptr,
                                    [&](bool holds) { partial = holds; });
    ASSERT_TRUE(answered(partial));
    // True although the target was missed: a time-out while connected keeps the change, as it does
    // for a single line.
    EXPECT_TRUE(*partial);
    // Exactly one entry, since the first two batches were settled by answers and did not time out.
    EXPECT_EQ(log.count("batchUpdateItemsStatus: ACK timed out, but socket is connected. "
                        "Maintaining state."),
              1);
}

// ---- service calls ------------------------------------------------------------------------------

TEST_F(LiveStatePeerTest, ServiceCallsGoOutAndComeBackFirst) {
    const std::int64_t seq = lastSeq();
    service->callService("6", "Ann", "请给我一杯水");
    const auto sent = next("call_service", seq);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->raw,
              R"(["call_service",{"tableId":"6","customerName":"Ann","reason":"请给我一杯水"}])");
    // One call is already there from joining, so a size of two means that the new one has come
    // back from the store.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->serviceCalls().size() == 2; }, kWaitMs));
    // Copied because the list is reordered and shortened below.
    const ServiceCall call = service->serviceCalls()[0];
    EXPECT_EQ(call.tableId, "6");
    // Only the new call was announced. The one that came with joining was not.
    EXPECT_EQ(service->announcedCalls, QStringList({call.id}));

    // The store announces the older call again with new content.
    const QString older = service->serviceCalls()[1].id;
    // A call with a known id replaces the old entry and moves to the front, so the size stays at
    // two.
    EXPECT_EQ(send("service_call",
                   Json{{"id", older.toStdString()}, {"tableId", "2"}, {"reason", "结账"}}),
              1);
    ASSERT_EQ(service->serviceCalls().size(), 2);
    EXPECT_EQ(service->serviceCalls()[0].id, older);
    EXPECT_EQ(service->serviceCalls()[0].reason, "结账");

    service->dismissServiceCall(call.id);
    // Read right after the call with no events processed in between, so the removal does not wait
    // for the store.
    EXPECT_EQ(service->serviceCalls().size(), 1) << "gone at once";
    const auto dismissed = next("dismiss_service_call", seq);
    ASSERT_TRUE(dismissed);
    EXPECT_EQ(dismissed->raw,
              R"(["dismiss_service_call",{"callId":")" + call.id.toStdString() + R"("}])");
    drain();
    // Checked again after the store has reacted: the dismissed call has not come back and the
    // other one is still held.
    EXPECT_EQ(service->serviceCalls().size(), 1);
}

// ---- recent orders
// ---------------------------------------------------------------------------------

TEST_F(LiveStatePeerTest, RecentOrdersByRangeSearchAndStatus) {
    Json today = storeOrder("T1", "3", Json::array({storeLine("a", "101", "ready")}));
    today["createdAt"] = "@now";
    Json lastWeek = storeOrder("P1", "5", Json::array({storeLine("b", "102", "completed")}), true);
    lastWeek["createdAt"] = "@now-3d";
    // Set by hand because storeOrder() writes "pending", and the search by status below looks for
    // "completed".
    lastWeek["status"] = "completed";
    Json longAgo =
        storeOrder("P2", "takeaway1", Json::array({storeLine("c", "103", "completed")}), true);
    longAgo["createdAt"] = "@now-400d";
    longAgo["status"] = "completed";
    longAgo["customerName"] = "Sato";
    // Changes the store only. The terminal has not joined again and still holds K1 to K3, so its
    // live list can be told apart from the results.
    peer.setState(
        {{"orders", Json::array({today})}, {"pastOrders", Json::array({lastWeek, longAgo})}});
    const Order liveBefore = stored("K1");
    const int notifiedBefore = recorder->notifications;

    // Lies between the two past orders: P1 is three days old and is found from this date on, while
    // P2 at 400 days is not.
    const QString fiveDaysAgo =
        QString::fromStdString(Clock::now().subtract(Duration::days(5)).toUtc().toIso8601String());
    // An empty text for range or startDate and a missing value for search or status both mean that
    // the request is not narrowed by that field.
    struct Case {
        const char* name;
        QString range;
        std::optional<QString> search;
        QString startDate;
        std::optional<QString> status;
        QStringList ids;
    };
    const std::vector<Case> cases = {
        {"today's range", "today", std::nullopt, "", std::nullopt, {"T1"}},
        {"from a start date", "", std::nullopt, fiveDaysAgo, std::nullopt, {"T1", "P1"}},
        {"by search text", "", QString("sato"), "", std::nullopt, {"P2"}},
        {"by status", "", std::nullopt, "", QString("completed"), {"P1", "P2"}},
        {"nothing matches", "", QString("nobody"), "", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SocketService::RecentOrders> result;
        service->fetchRecentOrders(c.range, c.search, c.startDate, c.status, nullptr,
                                   [&](const SocketService::RecentOrders& r) { result = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_TRUE(result->ok());
        EXPECT_EQ(orderIds(result->orders), c.ids);
    }
    // The results go to the callback alone: the live orders stay as they were and listeners are
    // not notified.
    EXPECT_EQ(stored("K1"), liveBefore) << "the live list is not touched";
    EXPECT_EQ(recorder->notifications, notifiedBefore);

    // Only empty texts are left out of the request.
    const std::int64_t seq = lastSeq();
    // A search text of one space is sent as it stands, while the empty range, start date and
    // status are dropped. An empty callback is accepted when the answer is not wanted.
    service->fetchRecentOrders("", QString(" "), "", QString(""), nullptr, {});
    const auto sent = next("fetch_recent_orders", seq);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->raw, R"(["fetch_recent_orders",{"search":" "}])");
}

TEST_F(LiveStatePeerTest, RecentOrdersTellFailuresFromEmptyAnswers) {
    test::LogCapture log;
    // ok separates a failed request from one that found nothing, since both give an empty list.
    struct Case {
        const char* name;
        std::function<void()> plan;
        bool ok;
        QStringList ids;
    };
    const std::vector<Case> cases = {
        {"refused",
         [&] {
             peer.ackNext("fetch_recent_orders", {{"success", false}});
         },
         false,
         {}},
        {"success as text",
         [&] {
             peer.ackNext("fetch_recent_orders", {{"success", "true"}});
         },
         false,
         {}},
        {"success without orders",
         [&] {
             // A successful answer without the "orders" key counts as an empty result.
             peer.ackNext("fetch_recent_orders", {{"success", true}});
         },
         true,
         {}},
        {"orders that are no list",
         [&] {
             // A value that is present but is no list makes the whole request fail, even though
             // success is true.
             peer.ackNext("fetch_recent_orders", {{"success", true}, {"orders", "none"}});
         },
         false,
         {}},
        {"one unreadable order among readable ones",
         [&] {
             // R2 has a line that cannot be read and is left out without spoiling the rest. R3 has
             // no lines at all and is still kept.
             peer.ackNext(
                 "fetch_recent_orders",
                 {{"success", true},
                  {"orders", Json::array({order("R1", {line("a", "5")}),
                                          order("R2", {unreadableLine("x")}), order("R3", {})})}});
         },
         true,
         {"R1", "R3"}},
        {"no answer in time",
         [&] {
             // This is the last case, so the short time-out need not be set back for another one.
             service->setRecentOrdersTimeout(300ms);
             peer.withholdNextAck("fetch_recent_orders");
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plan();
        std::optional<SocketService::RecentOrders> result;
        service->fetchRecentOrders("today", std::nullopt, "", std::nullopt, nullptr,
                                   [&](const SocketService::RecentOrders& r) { result = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_EQ(result->ok(), c.ok);
        EXPECT_EQ(orderIds(result->orders), c.ids);
    }
    // Positions count from 0, so "order 1" is R2, the second of the three orders. One entry also
    // means that no other case logged such a skip.
    EXPECT_EQ(log.count("Error parsing fetch_recent_orders: order 1 skipped: "), 1);
}

// ---- menu, discounts and dish times on request
// ----------------------------------------------------

TEST_F(LiveStatePeerTest, RequestsAreAnsweredWithTheirEvents) {
    std::int64_t seq = lastSeq();
    int before = recorder->notifications;
    service->requestMenu(DateTime::utc(2025, 3, 1, 10, 30));
    auto sent = next("request_menu", seq);
    ASSERT_TRUE(sent);
    // The time is written in UTC with milliseconds, even when they are zero.
    EXPECT_EQ(sent->raw, R"(["request_menu",{"reservationTime":"2025-03-01T10:30:00.000Z"}])");
    // The answer brings no value to a callback, so a further notification is the sign that it has
    // been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->notifications > before; }, kWaitMs));
    service->requestMenu();
    // Searching from the first request's number on keeps that request from being found again.
    sent = next("request_menu", sent->seq);
    ASSERT_TRUE(sent);
    // Without a time the key is still sent, with an explicit null.
    EXPECT_EQ(sent->raw, R"(["request_menu",{"reservationTime":null}])");

    // Dish 999 occurs only in this past order. The terminal has not been told of it, so the lookup
    // finds nothing until the times have been requested.
    peer.setState(
        {{"pastOrders", Json::array({storeOrder(
                            "P9", "2", Json::array({storeLine("p", "999", "completed")}))})}});
    EXPECT_FALSE(service->getDishLatestOrderTime("999"));
    seq = lastSeq();
    service->fetchDishLatestOrderTimes();
    sent = next("fetch_dish_latest_order_times", seq);
    ASSERT_TRUE(sent);
    // A request without data is just its name in the list, with no empty object after it.
    EXPECT_EQ(sent->raw, R"(["fetch_dish_latest_order_times"])");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->getDishLatestOrderTime("999").has_value(); },
                                kWaitMs));

    seq = lastSeq();
    // Read again here because the requests above have already raised the count.
    before = recorder->notifications;
    service->fetchGlobalDiscounts();
    sent = next("fetch_global_discounts", seq);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->raw, R"(["fetch_global_discounts"])");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->notifications > before; }, kWaitMs));

    seq = lastSeq();
    // Only the outgoing message is checked for this request, not what the terminal does with an
    // answer.
    service->fetchOrderHistory();
    sent = next("fetch_order_history", seq);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->raw, R"(["fetch_order_history"])");
}

} // namespace
} // namespace talvorin
