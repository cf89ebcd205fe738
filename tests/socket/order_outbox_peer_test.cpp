// The order outbox against the store peer: orders lost on the way, answers
// lost on the way, orders the store closed during an outage, a restart of
// the terminal and the store's errors. At the end of each, every order the
// terminal placed is at the store exactly once, or was refused.
#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::StorePeer;
using Json = SocketService::Json;
using namespace std::chrono_literals;

constexpr int kWaitMs = 15000;

CartLine cartLine(const char* id, double price = 500) {
    CartLine line;
    line.item.id = QString::fromLatin1(id);
    line.item.names = LanguageMap{{QStringLiteral("en"), line.item.id}};
    line.item.price = price;
    return line;
}

class OrderOutboxPeerTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
    }

    /// A start of the terminal over the same data folder.
    SocketService& start(bool joinRole = true) {
        service.reset();
        reports.clear();
        service = std::make_unique<SocketService>(*scope);
        QObject::connect(service.get(), &SocketService::orderDeliveryStream,
                         [this](const OrderDeliveryReport& r) { reports.push_back(r); });
        SocketIoClient::Options options;
        options.random = [] { return 0.89; }; // the shortest delays: 555 ms, 1110 ms, ...
        service->setClientOptions(options);
        service->setOrderConfirmTimeout(300ms);
        service->setSettleListWait(2000ms);
        if (joinRole)
            service->joinRole(QStringLiteral("customer"));
        service->connect();
        return *service;
    }
    bool waitSettled() {
        return QTest::qWaitFor([this] { return service->isOutboxSettled(); }, kWaitMs);
    }
    /// The terminal's current connection at the peer.
    std::string currentClient() {
        const auto clients = peer.clients(true);
        return clients.empty() ? std::string() : clients.back().id;
    }
    /// Loses the link as a network would and waits until it is back and
    /// settled.
    void loseLink() {
        const std::string before = currentClient();
        peer.drop(before, test::DropMode::Transport);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return currentClient() != before && !currentClient().empty(); }, kWaitMs));
        ASSERT_TRUE(waitSettled());
    }
    const OrderDeliveryReport* reportOf(const QString& ticket, OrderDelivery delivery) {
        for (const OrderDeliveryReport& r : reports)
            if (r.ticket == ticket && r.delivery == delivery)
                return &r;
        return nullptr;
    }
    bool waitReport(const QString& ticket, OrderDelivery delivery) {
        return QTest::qWaitFor([&] { return reportOf(ticket, delivery) != nullptr; }, kWaitMs);
    }
    /// The creation times of the lines an event carried.
    static std::vector<std::string> lineTimes(const Json& payload) {
        std::vector<std::string> times;
        for (const Json& line : payload["items"])
            times.push_back(line["createdAt"].get<std::string>());
        return times;
    }
    /// How many lines with each of `times` the store holds, over its open
    /// and past orders.
    std::vector<int> storeCounts(const std::vector<std::string>& times) {
        const Json state = peer.state();
        std::vector<int> counts(times.size(), 0);
        for (const char* list : {"orders", "pastOrders"})
            for (const Json& order : state[list])
                for (const Json& line : order["items"])
                    for (std::size_t i = 0; i < times.size(); ++i)
                        if (line.value("createdAt", Json()) == times[i])
                            ++counts[i];
        return counts;
    }
    std::vector<test::PeerEvent> sent(const std::string& event) { return peer.eventsNamed(event); }

    StorePeer peer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<SocketService> service;
    std::vector<OrderDeliveryReport> reports;
};

TEST_F(OrderOutboxPeerTest, AnOrderTheStoreSwallowedIsSentAgainAfterTheReconnectionAndArrivesOnce) {
    // With a role the store's greeting lists its orders; without one the
    // terminal asks for the recent orders at once. Either way the lost
    // order is looked for before it goes out again.
    for (const bool withRole : {true, false}) {
        SCOPED_TRACE(withRole ? "with a role" : "without a role");
        peer.clearEvents();
        SocketService& s = start(withRole);
        ASSERT_TRUE(waitSettled());
        peer.interceptNext("place_order");
        const QString ticket =
            s.placeOrder({cartLine("9001"), cartLine("9002")}, QStringLiteral("3"));
        ASSERT_TRUE(peer.waitForEvent("place_order"));
        ASSERT_TRUE(waitReport(ticket, OrderDelivery::unconfirmed)) << "the screen is told";
        EXPECT_TRUE(s.isOrderPending(ticket));

        loseLink();
        ASSERT_TRUE(waitReport(ticket, OrderDelivery::confirmed));
        const auto places = sent("place_order");
        ASSERT_EQ(places.size(), 2u) << "sent again once";
        EXPECT_EQ(places[1].raw, places[0].raw) << "what the store receives is unchanged";
        const auto asked = sent("fetch_recent_orders");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].args[0].contains("startDate"));
        EXPECT_EQ(storeCounts(lineTimes(places[0].args[0])), (std::vector<int>{1, 1}));
        EXPECT_TRUE(s.pendingOrders().empty());
    }
}

TEST_F(OrderOutboxPeerTest, WhatTheStoreHasWhenTheLinkDropsIsNotSentAgain) {
    SocketService& s = start();
    ASSERT_TRUE(waitSettled());
    const QString placed = s.placeOrder({cartLine("9001")}, QStringLiteral("3"));
    ASSERT_TRUE(waitReport(placed, OrderDelivery::confirmed));
    const QString orderId = reportOf(placed, OrderDelivery::confirmed)->order->id;

    // The store takes both, but its answers are lost with the link.
    peer.handleNextUnanswered("place_order");
    peer.handleNextUnanswered("append_to_order");
    const QString second = s.placeOrder({cartLine("9003")}, QStringLiteral("4"));
    const QString appended = s.appendToOrder(orderId, {cartLine("9002"), cartLine("9002")});
    ASSERT_TRUE(peer.waitForEvent("append_to_order"));
    loseLink();
    ASSERT_TRUE(waitReport(second, OrderDelivery::confirmed));
    ASSERT_TRUE(waitReport(appended, OrderDelivery::confirmed));
    EXPECT_EQ(reportOf(appended, OrderDelivery::confirmed)->order->id, orderId);
    EXPECT_EQ(sent("place_order").size(), 2u);
    ASSERT_EQ(sent("append_to_order").size(), 1u) << "nothing sent twice";
    EXPECT_TRUE(sent("fetch_recent_orders").empty()) << "the store's list was enough";
    EXPECT_EQ(storeCounts(lineTimes(sent("append_to_order")[0].args[0])), (std::vector<int>{1, 1}));
}

TEST_F(OrderOutboxPeerTest, AnOrderTheStoreClosedDuringTheOutageIsFoundAmongItsRecentOrders) {
    SocketService& s = start();
    ASSERT_TRUE(waitSettled());
    peer.handleNextUnanswered("place_order");
    const QString ticket = s.placeOrder({cartLine("9001")}, QStringLiteral("takeaway1"));
    ASSERT_TRUE(peer.waitForEvent("place_order"));
    peer.stopListener();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.isConnected(); }, kWaitMs));

    // Paid and handed out meanwhile: no longer among the open orders.
    Json state = peer.state();
    Json open = Json::array();
    Json past = state["pastOrders"];
    for (const Json& order : state["orders"])
        (order.value("tableId", Json()) == "takeaway1" &&
                 order.value("customerId", Json()) == s.customerId()->toStdString()
             ? past
             : open)
            .push_back(order);
    ASSERT_EQ(past.size(), state["pastOrders"].size() + 1);
    peer.setState({{"orders", open}, {"pastOrders", past}});
    peer.startListener();

    ASSERT_TRUE(waitReport(ticket, OrderDelivery::confirmed));
    EXPECT_EQ(sent("place_order").size(), 1u) << "not made a second time";
    EXPECT_EQ(sent("fetch_recent_orders").size(), 1u);
}

TEST_F(OrderOutboxPeerTest, AnOrderOnALiveLinkIsOnDiskWhenHandedOverAndTheFileGoesWithIt) {
    // It goes out before it is written, but the caller has its ticket only
    // once the file holds it as possibly at the store: a restart then asks
    // the store before sending it again.
    SocketService& s = start();
    ASSERT_TRUE(waitSettled());
    const QString file = path(QStringLiteral("order_outbox.json"));
    peer.handleNextUnanswered("place_order");
    const QString ticket = s.placeOrder({cartLine("9001")}, QStringLiteral("3"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const Json disk = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        ASSERT_EQ(disk["entries"].size(), 1u);
        EXPECT_EQ(disk["entries"][0]["ticket"], ticket.toStdString());
        EXPECT_EQ(disk["entries"][0]["maybeSent"], true);
    }
    ASSERT_TRUE(peer.waitForEvent("place_order"));

    service.reset();
    SocketService& again = start();
    ASSERT_TRUE(waitReport(ticket, OrderDelivery::confirmed)) << "found in the store's list";
    EXPECT_EQ(sent("place_order").size(), 1u) << "not sent again";
    EXPECT_TRUE(again.pendingOrders().empty());
    EXPECT_FALSE(QFile::exists(file)) << "nothing left to keep";
}

TEST_F(OrderOutboxPeerTest, PendingOrdersSurviveARestartOfTheTerminal) {
    start();
    ASSERT_TRUE(waitSettled());
    peer.handleNextUnanswered("place_order");
    const QString taken = service->placeOrder({cartLine("9001")}, QStringLiteral("3"));
    ASSERT_TRUE(peer.waitForEvent("place_order"));
    peer.stopListener();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service->isConnected(); }, kWaitMs));
    const QString waiting = service->placeOrder({cartLine("9002")}, QStringLiteral("3"));
    const std::vector<std::string> waitingTimes = lineTimes(service->pendingOrders()[1].payload);

    // The terminal ends before the store is back, and starts again.
    service.reset();
    peer.startListener();
    SocketService& again = start();
    ASSERT_EQ(again.pendingOrders().size(), 2u);
    ASSERT_TRUE(waitReport(taken, OrderDelivery::confirmed));
    ASSERT_TRUE(waitReport(waiting, OrderDelivery::confirmed));
    const auto places = sent("place_order");
    ASSERT_EQ(places.size(), 2u) << "each once: the one the store had is not sent again";
    EXPECT_EQ(lineTimes(places[1].args[0]), waitingTimes);
    EXPECT_EQ(storeCounts(lineTimes(places[0].args[0])), std::vector<int>{1});
    EXPECT_EQ(storeCounts(waitingTimes), std::vector<int>{1});
    EXPECT_TRUE(again.pendingOrders().empty());
}

TEST_F(OrderOutboxPeerTest, AStoreErrorSettlesTheOrderItAnswers) {
    SocketService& s = start();
    ASSERT_TRUE(waitSettled());
    peer.interceptNext("place_order", "order_error", Json{{"message", "Kitchen closed"}});
    const QString refused = s.placeOrder({cartLine("9001")}, QStringLiteral("3"));
    const QString placed = s.placeOrder({cartLine("9002")}, QStringLiteral("3"));
    ASSERT_TRUE(waitReport(refused, OrderDelivery::refused));
    EXPECT_EQ(reportOf(refused, OrderDelivery::refused)->message, QStringLiteral("Kitchen closed"));
    ASSERT_TRUE(waitReport(placed, OrderDelivery::confirmed));
    EXPECT_FALSE(reportOf(placed, OrderDelivery::refused));
    EXPECT_TRUE(s.pendingOrders().empty());

    // A refused order is not sent again after a reconnection.
    loseLink();
    EXPECT_EQ(sent("place_order").size(), 2u);
}

} // namespace
} // namespace talvorin
