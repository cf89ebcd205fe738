// The store commands against the store peer: the exact packets the terminal
// sends (key order counts), the guards, acknowledgements and time-outs.
#include "app_scope.h"
#include "commands_fixture.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::dish;
using test::dishWithSize;
using test::line;
using test::StorePeer;
using Json = SocketService::Json;

// Upper bound in milliseconds for waits on the peer and on the terminal's state. They end early on
// success, so a high value only delays a failure.
constexpr int kWaitMs = 15000;

// Making deliverEvent callable lets a test put orders into the terminal directly. The new state is
// there when the call returns, with no round trip through the peer.
class TestableService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;
};

/// The payload as the terminal wrote it.
Json payloadOf(const test::PeerEvent& e) {
    // The raw text is a JSON array with the event name first and the payload second. Parsing that
    // text, and not a converted copy, keeps the key order the terminal wrote.
    const Json all = Json::parse(e.raw);
    // An event sent without a payload gives a null value instead of an index past the end.
    return all.size() > 1 ? all[1] : Json();
}

// Returns the keys in the order they are stored. The expected lists are not alphabetical, so the
// tests depend on a Json type that keeps insertion order.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Each test starts with a connected cashier terminal that has already taken in the store's
// greeting. The usual pattern is then to note lastSeq(), run one command, and read the packet it
// caused with nextPayload().
class CommandsPeerTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        // One service call marks the end of the store's greeting: the orders
        // come before it, so once the call is read a test's own orders can no
        // longer be replaced by the greeting's.
        peer.setState({{"storeStatus", {{"buffet", {{"itemIds", {"D1", "800"}}}}}},
                       {"serviceCalls",
                        Json::array({{{"id", "greeting-mark"},
                                      {"tableId", "99"},
                                      {"customerName", ""},
                                      {"reason", "greeting"},
                                      {"time", "2025-03-01T18:00:00.000"}}})}});
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<TestableService>(*scope);
        SocketIoClient::Options options;
        // A constant in place of the random source makes whatever the client draws from it the
        // same on every run. It has to be set before connect() to cover the first connection.
        options.random = [] { return 0.89; };
        service->setClientOptions(options);
        service->joinRole(QStringLiteral("cashier")); // the store greets a joined role
        service->connect();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                // All three are needed: the buffet ids must be known before a pricing test places
                // an order, and the service call shows that the greeting's orders have been read.
                return service->isConnected() && !service->buffetItemIds().isEmpty() &&
                       !service->serviceCalls().isEmpty();
            },
            kWaitMs));
    }
    // Used as a mark taken just before a command, so that packets from the set-up or an earlier
    // case are not mistaken for its result. With no events yet it is 0.
    std::int64_t lastSeq() {
        const auto all = peer.events();
        return all.empty() ? 0 : all.back().seq;
    }
    /// The next `event` the terminal sends after `afterSeq`, as written.
    Json nextPayload(const std::string& event, std::int64_t afterSeq) {
        // The mark must be taken before the command is sent, otherwise its packet could already
        // lie behind the mark and the wait would run out.
        const auto e = peer.waitForEvent(event, StorePeer::Duration{kWaitMs}, "all", afterSeq);
        // A missing packet is recorded as a non-fatal failure, since the ASSERT macros cannot be
        // used in a function that returns a value. The caller then goes on with a null payload.
        EXPECT_TRUE(e) << "no " << event;
        return e ? payloadOf(*e) : Json();
    }

    // Destroyed in reverse order, so the service goes first and the peer last, after everything
    // that was set up to talk to it.
    StorePeer peer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
};

TEST_F(CommandsPeerTest, PlaceOrderSendsEveryKeyInOrder) {
    const DateTime now = DateTime::local(2026, 3, 1, 12, 0, 0);
    // Stops the clock, so the creation time written into the line can be compared exactly with
    // now.
    Clock::Fixed fixed{now};
    PlaceOrderDetails details;
    details.reservationTime = DateTime::local(2026, 3, 1, 19, 0); // Tokyo time
    details.languageCode = QStringLiteral("ja");
    const auto seq = lastSeq();
    // One line with the choice L: the discount price 800 replaces 1000, and the choice adds 150,
    // which gives 950. The dish has no option "size2", so that selection must not change the
    // total.
    service->placeOrder({line(dishWithSize(QStringLiteral("A1"), 1000, 800, 150),
                              TextMap{{QStringLiteral("size"), QStringLiteral("L")},
                                      {QStringLiteral("size2"), QStringLiteral("X")}})},
                        QStringLiteral("7"), std::nullopt, 3, details);
    const Json payload = nextPayload("place_order", seq);
    // Keys without a value are still sent, as null: customerName, metadata and scriptCode were not
    // given here but have their place in the list.
    EXPECT_EQ(keysOf(payload),
              (std::vector<std::string>{"items", "total", "tableId", "customerId", "customerName",
                                        "phoneNumber", "needSeats", "message", "metadata",
                                        "platformOrderId", "reservationTime", "languageCode",
                                        "scriptCode"}));
    EXPECT_EQ(payload["total"], Json(950.0));
    // Json equality treats 950 and 950.0 as equal, so the line above cannot tell them apart. This
    // check makes sure the total is written as a floating-point number.
    EXPECT_TRUE(payload["total"].is_number_float());
    EXPECT_EQ(payload["tableId"], "7");
    EXPECT_EQ(payload["customerId"], service->customerId()->toStdString());
    EXPECT_TRUE(payload["customerName"].is_null());
    EXPECT_EQ(payload["needSeats"], 3);
    EXPECT_TRUE(payload["metadata"].is_null());
    // Tokyo is nine hours ahead of UTC, so 19:00 local time is sent as 10:00 with a Z.
    EXPECT_EQ(payload["reservationTime"], "2026-03-01T10:00:00.000Z");
    EXPECT_EQ(payload["languageCode"], "ja");
    EXPECT_TRUE(payload["scriptCode"].is_null());

    // The line: the menu item's keys without its own creation time, then the
    // cart's keys, the current time last.
    const Json& sent = payload["items"].at(0);
    std::vector<std::string> expected = keysOf(sent);
    // Guards the iterator arithmetic below: end() - 3 is only valid with at least three keys.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(expected.end() - 3, expected.end()),
              (std::vector<std::string>{"selectedOptions", "isTakeaway", "createdAt"}));
    EXPECT_EQ(sent["createdAt"], now.toIso8601String());
    EXPECT_EQ(sent["id"], "A1");
    EXPECT_EQ(sent["discountPrice"], Json(800.0));
}

TEST_F(CommandsPeerTest, BuffetPricingOfPlacedAndAppendedLines) {
    struct Case {
        const char* name;
        QList<CartLine> lines;
        bool dishFree;
        double total;
    };
    // The set-up lists both D1 and 800 as buffet items, yet 800 is the plan and keeps its price:
    // 2000 + 0 = 2000. Without a plan the same dish costs its discount price, 350 and not 400.
    const Case cases[] = {
        {"plan in the cart makes the dish free, the plan stays charged",
         {line(dish(QStringLiteral("800"), 2000)), line(dish(QStringLiteral("D1"), 400, 350))}, true,
         2000.0},
        {"no plan: the dish is charged", {line(dish(QStringLiteral("D1"), 400, 350))}, false, 350.0},
    };
    for (const Case& c : cases) {
        const auto seq = lastSeq();
        service->placeOrder(c.lines, QStringLiteral("1"));
        const Json payload = nextPayload("place_order", seq);
        // D1 is the last line in both cases, whether or not a plan comes before it.
        const Json& d1 = payload["items"].back();
        EXPECT_EQ(d1["price"], Json(c.dishFree ? 0.0 : 400.0)) << c.name;
        // A free dish must lose its discount price as well; otherwise 350 would still stand beside
        // a price of 0.
        EXPECT_EQ(d1["discountPrice"], c.dishFree ? Json() : Json(350.0)) << c.name;
        EXPECT_EQ(payload["total"], Json(c.total)) << c.name;
    }

    // An order that holds a plan makes an appended dish free although the
    // appended cart has none.
    Order running;
    running.id = QStringLiteral("o9");
    OrderItem plan;
    plan.id = QStringLiteral("o9-1");
    plan.menuItem = dish(QStringLiteral("801"), 2000);
    running.items = {plan};
    // Gives the terminal an open order with a plan. The id 801 is not among the set-up's buffet
    // items, so the plan is not recognised through that list.
    service->deliverEvent("initial_orders", Json::array({running.toJson()}));
    const auto seq = lastSeq();
    CartLine ready = line(dish(QStringLiteral("D1"), 400));
    ready.status = OrderStatus::ready;
    // Deliberately not a date: the packet must carry this text on unchanged, together with the
    // line's status.
    ready.finishedAt = QStringLiteral("soon");
    service->appendToOrder(QStringLiteral("o9"), {ready, line(dish(QStringLiteral("A1"), 120))},
                           QStringLiteral("no onion"));
    const Json payload = nextPayload("append_to_order", seq);
    EXPECT_EQ(keysOf(payload), (std::vector<std::string>{"orderId", "items", "total", "message"}));
    EXPECT_EQ(payload["items"][0]["price"], Json(0.0));
    EXPECT_EQ(payload["items"][0]["status"], "ready");
    EXPECT_EQ(payload["items"][0]["finishedAt"], "soon");
    // Only the appended lines count: D1 is free, A1 is no buffet item and costs 120. The 2000 of
    // the plan already in the order is not added again.
    EXPECT_EQ(payload["total"], Json(120.0));
    EXPECT_EQ(payload["message"], "no onion");
}

TEST_F(CommandsPeerTest, AnEmptyPlacementSendsNoLinesAndAZeroTotal) {
    const auto seq = lastSeq();
    // With no lines the packet is still sent, and items must be an empty array rather than null or
    // a missing key.
    service->placeOrder({}, QStringLiteral("R"), QStringLiteral("Kim"), 4);
    const Json payload = nextPayload("place_order", seq);
    EXPECT_EQ(payload["items"], Json::array());
    EXPECT_EQ(payload["total"], Json(0.0));
    EXPECT_TRUE(payload["total"].is_number_float());
}

// ---- order commands ------------------------------------------------------------

TEST_F(CommandsPeerTest, OrderCommandPayloadsInOrder) {
    const DateTime now = DateTime::local(2026, 3, 1, 12, 0, 0);
    // The add_item case writes the current time into its packet, so the clock must stand still for
    // the expected text to match.
    Clock::Fixed fixed{now};
    struct Case {
        const char* event;
        std::function<void()> send;
        Json expected;
    };
    // Three ways to treat a reservation time: an untouched OrderInfo leaves the key out,
    // clearReservationTime sends it as null, and a set value is sent in UTC. Leaving it out and
    // sending null are therefore different requests.
    OrderInfo keep;
    OrderInfo clear;
    clear.clearReservationTime = true;
    OrderInfo given;
    given.customerName = QStringLiteral("Park");
    given.phoneNumber = QStringLiteral("010");
    given.reservationTime = DateTime::local(2026, 3, 1, 19, 0);
    const MenuItem item = dish(QStringLiteral("A1"), 100);
    const Case cases[] = {
        {"mark_as_paid", [&] { service->markAsPaid(QStringLiteral("x")); },
         {{"orderId", "x"}, {"operator", nullptr}}},
        {"delete_order", [&] { service->deleteOrder(QStringLiteral("x")); },
         {{"orderId", "x"}, {"operator", nullptr}}},
        {"update_order_status", [&] { service->updateOrderStatus(QStringLiteral("x")); },
         {{"orderId", "x"}, {"status", "completed"}, {"operator", nullptr}}},
        {"update_order_info", [&] { service->updateOrderInfo(QStringLiteral("x"), 2, keep); },
         {{"orderId", "x"}, {"needSeats", 2}}},
        {"update_order_info", [&] { service->updateOrderInfo(QStringLiteral("x"), 2, clear); },
         {{"orderId", "x"}, {"needSeats", 2}, {"reservationTime", nullptr}}},
        {"update_order_info", [&] { service->updateOrderInfo(QStringLiteral("x"), 4, given); },
         {{"orderId", "x"},
          {"customerName", "Park"},
          {"phoneNumber", "010"},
          {"needSeats", 4},
          {"reservationTime", "2026-03-01T10:00:00.000Z"}}},
        {"transfer_order_table",
         [&] { service->transferOrderTable(QStringLiteral("x"), QStringLiteral("8"), 3); },
         {{"orderId", "x"}, {"newTableId", "8"}, {"needSeats", 3}}},
        {"add_item",
         [&] {
             service->addItem(QStringLiteral("x"), item, true,
                              TextMap{{QStringLiteral("size"), QStringLiteral("L")}});
         },
         {{"orderId", "x"},
          {"menuItem", item.toJson()},
          {"selectedOptions", {{"size", "L"}}},
          {"isTakeaway", true},
          {"operator", nullptr},
          {"createdAt", now.toIso8601String()}}},
    };
    for (const Case& c : cases) {
        const auto seq = lastSeq();
        c.send();
        const Json payload = nextPayload(c.event, seq);
        // Comparing the dumped text makes the key order count, and also the number format:
        // needSeats has to be 2, not 2.0.
        EXPECT_EQ(payload.dump(), c.expected.dump()) << c.event;
    }
}

TEST_F(CommandsPeerTest, LineDeletionOutcomes) {
    using Outcome = SocketService::DeletionOutcome;
    // Three lines, so that the middle one has a neighbour on each side and a refused deletion
    // shows whether it returns to its old position.
    Order stored;
    stored.id = QStringLiteral("x");
    stored.tableId = QStringLiteral("4");
    stored.status = OrderStatus::preparing;
    for (const char* id : {"x-1", "x-2", "x-3"}) {
        OrderItem item;
        item.id = QString::fromLatin1(id);
        item.menuItem = dish(QStringLiteral("101"), 100);
        stored.items.append(item);
    }
    // Joins the ids in the order the terminal holds them. An order that is gone and one without
    // lines both give an empty text; statusOf tells the two apart.
    auto idsOf = [this] {
        QStringList ids;
        for (const Order& order : service->orders())
            if (order.id == QLatin1String("x"))
                for (const OrderItem& item : order.items)
                    ids.append(item.id);
        return ids.join(QLatin1Char(','));
    };
    auto statusOf = [this] {
        for (const Order& order : service->orders())
            if (order.id == QLatin1String("x"))
                return order.status;
        // Stands for "order not found". No case expects expired, so an order that vanished
        // altogether fails the status check instead of passing as an empty one.
        return OrderStatus::expired;
    };
    struct Case {
        const char* name;
        std::function<void()> plan;
        QStringList deleted;
        Outcome expected;
        const char* linesAfter;
        OrderStatus statusAfter;
        bool unanswered = false;
    };
    const QStringList middle{QStringLiteral("x-2")};
    const QStringList all{QStringLiteral("x-1"), QStringLiteral("x-2"), QStringLiteral("x-3")};
    // Lines are removed before the answer comes, so each outcome decides what happens to that
    // removal: accepted keeps it, refused undoes it, and silence keeps it but reports unanswered.
    // Deleting every line also cancels the order, and a refusal must take that back too.
    const Case cases[] = {
        {"accepted", [&] { peer.ackNext("delete_item", {{"success", true}}); }, middle, Outcome::accepted,
         "x-1,x-3", OrderStatus::preparing},
        {"refused: the line goes back in its place", [&] { peer.ackNext("delete_item", {{"success", false}}); },
         middle, Outcome::refused, "x-1,x-2,x-3", OrderStatus::preparing},
        {"not an object: as refused", [&] { peer.ackNext("delete_item", "ok"); }, middle, Outcome::refused,
         "x-1,x-2,x-3", OrderStatus::preparing},
        {"every line refused: not cancelled after all",
         [&] { peer.ackNext("delete_item", {{"success", false}}); }, all, Outcome::refused, "x-1,x-2,x-3",
         OrderStatus::preparing},
        {"every line accepted: cancelled", [&] { peer.ackNext("delete_item", {{"success", true}}); },
         all, Outcome::accepted, "", OrderStatus::cancelled},
        {"no answer in time: unknown, the removal stays", [&] { peer.withholdNextAck("delete_item"); },
         middle, Outcome::unanswered, "x-1,x-3", OrderStatus::preparing, /*unanswered=*/true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the unanswered case waits for the time-out; the answered ones get
        // a time-out no loaded machine reaches, so an answer is never taken for
        // silence.
        service->setDeleteItemsTimeout(std::chrono::milliseconds(c.unanswered ? 300 : 60000));
        // Restores the full order for each case, since the one before may have left it with lines
        // missing or cancelled.
        service->deliverEvent("initial_orders", Json::array({stored.toJson()}));
        ASSERT_EQ(idsOf(), QStringLiteral("x-1,x-2,x-3"));
        // The peer has to be told how to answer before the command goes out, because the
        // instruction applies to the next delete_item packet.
        c.plan();
        const auto seq = lastSeq();
        std::optional<Outcome> outcome;
        service->deleteItems(QStringLiteral("x"), c.deleted, nullptr,
                             [&](Outcome o) { outcome = o; });
        const Json payload = nextPayload("delete_item", seq);
        Json ids = Json::array();
        for (const QString& id : c.deleted)
            ids.push_back(id.toStdString());
        // The packet is the same whatever the answer will be, with the ids in the order they were
        // passed in.
        EXPECT_EQ(payload.dump(),
                  Json({{"orderId", "x"}, {"itemIds", ids}, {"operator", nullptr}}).dump());
        // Waiting runs the event loop, which delivers the acknowledgement or the time-out. Without
        // a value the test stops here, so the optional below is not read while empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        EXPECT_EQ(*outcome, c.expected);
        EXPECT_EQ(idsOf(), QString::fromLatin1(c.linesAfter));
        EXPECT_EQ(statusOf(), c.statusAfter);
    }
}

TEST_F(CommandsPeerTest, AnAdjustmentForATakeawayTableWithoutAnOpenOrderIsPlaced) {
    const auto seq = lastSeq();
    // With no open order for the table there is nothing to add the adjustment to, so it becomes an
    // order of its own: one takeaway line that is already ready, no seats, and a total equal to
    // the amount, 30.
    service->addCustomAdjustment(QStringLiteral("Bag"), QStringLiteral("takeaway2"), 30);
    const Json payload = nextPayload("place_order", seq);
    EXPECT_EQ(payload["tableId"], "takeaway2");
    EXPECT_EQ(payload["customerName"], "外卖/自取");
    EXPECT_EQ(payload["needSeats"], 0);
    EXPECT_EQ(payload["items"][0]["status"], "ready");
    EXPECT_EQ(payload["items"][0]["isTakeaway"], true);
    EXPECT_EQ(payload["total"], Json(30.0));
}

// ---- administration ------------------------------------------------------------

TEST_F(CommandsPeerTest, PlainSavesSendTheirSingleKey) {
    struct Case {
        const char* event;
        std::function<void()> send;
        Json expected;
    };
    const Json list = Json::array({{{"id", "g1"}}});
    const Json object = {{"enabled", true}};
    // The commands pass the value through as given and differ in the key they wrap it in, which
    // does not always match the event name: update_global_discounts uses "discounts". The
    // add_menu_item case has no wrapper; the item itself is the payload.
    const Case cases[] = {
        {"update_delivery_platforms_config", [&] { service->updateDeliveryPlatformsConfig(object); },
         {{"deliveryPlatforms", object}}},
        {"update_global_discounts", [&] { service->updateGlobalDiscounts(list); },
         {{"discounts", list}}},
        {"update_notifications", [&] { service->updateNotifications(list); },
         {{"notifications", list}}},
        {"update_overrides", [&] { service->updateOverrides(list); }, {{"overrides", list}}},
        {"update_buffet_config", [&] { service->updateBuffetConfig(object); }, {{"buffet", object}}},
        {"update_category_notes", [&] { service->updateCategoryNotes(object); },
         {{"categoryNotes", object}}},
        {"add_menu_item", [&] { service->addMenuItem(dish(QStringLiteral("N1"), 10)); },
         dish(QStringLiteral("N1"), 10).toJson()},
    };
    for (const Case& c : cases) {
        const auto seq = lastSeq();
        c.send();
        EXPECT_EQ(nextPayload(c.event, seq).dump(), c.expected.dump()) << c.event;
    }
}

TEST_F(CommandsPeerTest, DeliveryPlatformsOfAnItemNotInTheMenuSendNothing) {
    const auto seq = lastSeq();
    service->updateItemDeliveryPlatforms(QStringLiteral("no-such-dish"), {QStringLiteral("uber")});
    // Absence cannot be waited for, so a command that does send follows. Packets arrive in order,
    // so once the marker has been read, an update_menu_item sent before it would already be among
    // the events.
    service->updateNotifications(Json::array()); // a marker sent after it
    nextPayload("update_notifications", seq);
    for (const auto& e : peer.events())
        EXPECT_FALSE(e.seq > seq && e.event == "update_menu_item");
}

TEST_F(CommandsPeerTest, APictureUrlSentRelativeGoesBackRelative) {
    // The set-up does not wait for the menu, so it may still be on its way here.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !service->menu().isEmpty(); }, kWaitMs));
    const QString joined = peer.baseUrl() + QStringLiteral("/menu/dish_201.png");
    const MenuItem* held = nullptr;
    for (const MenuItem& item : service->menu())
        if (item.imageUrl == joined)
            held = &item;
    ASSERT_TRUE(held) << "the menu shows the picture under the base URL";
    // Two edits of the same item: one leaves the picture alone, so the joined address has to be
    // turned back into the relative one, the other replaces it.
    MenuItem soldOut = *held;
    soldOut.soldOutIndefinite = true;
    MenuItem newPicture = *held;
    newPicture.imageUrl = QStringLiteral("https://cdn.example/p.png");

    auto seq = lastSeq();
    service->updateMenuItem(soldOut);
    Json sent = nextPayload("update_menu_item", seq);
    // The base URL is only where this terminal reaches the store. Sending the joined form back
    // would store that address in the menu.
    EXPECT_EQ(sent["imageUrl"], "/menu/dish_201.png");
    EXPECT_EQ(sent["soldOutIndefinite"], true);

    seq = lastSeq();
    // This command also sends a whole menu item, so it must restore the relative picture in the
    // same way as updateMenuItem.
    service->updateItemDeliveryPlatforms(held->id, {QStringLiteral("uber")});
    EXPECT_EQ(nextPayload("update_menu_item", seq)["imageUrl"], "/menu/dish_201.png");

    seq = lastSeq();
    service->updateMenuItem(newPicture); // a changed picture goes as it is
    EXPECT_EQ(nextPayload("update_menu_item", seq)["imageUrl"], "https://cdn.example/p.png");
}

TEST_F(CommandsPeerTest, MenuExportReports) {
    // Short, because the last case has to sit it out in full.
    service->setMenuExportTimeout(std::chrono::milliseconds(300));
    struct Case {
        const char* name;
        std::function<void()> plan;
        Json expected;
    };
    // The caller gets an object in each case. A bare text is wrapped as a success with the text
    // under "data", and silence becomes a failure report that the terminal builds itself.
    const Case cases[] = {
        {"an object is the report", [&] { peer.ackNext("trigger_menu_export", {{"success", false}, {"message", "busy"}}); },
         {{"success", false}, {"message", "busy"}}},
        {"a text becomes data", [&] { peer.ackNext("trigger_menu_export", "done"); },
         {{"success", true}, {"data", "done"}}},
        {"no answer in time", [&] { peer.withholdNextAck("trigger_menu_export"); },
         {{"success", false}, {"message", "Export request timed out"}}},
    };
    for (const Case& c : cases) {
        c.plan();
        std::optional<Json> report;
        service->triggerMenuExport(nullptr, [&](const Json& r) { report = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return report.has_value(); }, kWaitMs)) << c.name;
        EXPECT_EQ(report->dump(), c.expected.dump()) << c.name;
    }
}

TEST_F(CommandsPeerTest, PictureUploadOutcomes) {
    service->setUploadTimeout(std::chrono::milliseconds(300));
    // The escape ends after 89 because P is not a hexadecimal digit, so the bytes start with 0x89
    // and then "PNG".
    const QByteArray picture("\x89PNG picture bytes");
    // Sends one picture and waits for the final outcome, after any move to HTTP. False can mean a
    // failed upload or a callback that never came; only the latter also records a failure here.
    auto upload = [&](const QString& id, const QByteArray& bytes, const QString& name) {
        std::optional<bool> outcome;
        service->uploadImage(id, bytes, name, nullptr, [&](bool ok) { outcome = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        return outcome.value_or(false);
    };
    // Tells which way the picture reached the peer and under what name, for example
    // "socket:a.png". It returns the first match, so each upload in this test needs its own id.
    auto via = [&](const std::string& id) {
        for (const Json& u : peer.uploads())
            if (u["id"] == id)
                return u["via"].get<std::string>() + ":" + u["fileName"].get<std::string>();
        return std::string("none");
    };

    auto seq = lastSeq();
    EXPECT_TRUE(upload(QStringLiteral("p1"), picture, QStringLiteral("a.png")));
    const auto sent = peer.waitForEvent("upload_image", StorePeer::Duration{kWaitMs}, "all", seq);
    ASSERT_TRUE(sent);
    EXPECT_EQ(via("p1"), "socket:a.png");

    // No answer in time: the picture goes over HTTP, an empty name as image.webp,
    // the id as one encoded path segment.
    peer.withholdNextAck("upload_image");
    EXPECT_TRUE(upload(QStringLiteral("p/2"), picture, QString()));
    EXPECT_EQ(via("p/2"), "http:image.webp");
    bool oneSegment = false;
    // A plain slash in "p/2" would split the id into two path segments, so the request must show
    // it as %2F.
    for (const auto& request : peer.httpRequests())
        oneSegment = oneSegment || request.path == "/upload-image/p%2F2";
    EXPECT_TRUE(oneSegment) << "the id goes into the address as one encoded segment";

    // An answer that is not a success goes over HTTP at once, long before
    // the socket time-out would.
    service->setUploadTimeout(std::chrono::milliseconds(60000));
    // Only the boolean true counts as success: a false, an answer that is not an object, and the
    // text "true" each lead to HTTP.
    for (const Json& answer : {Json{{"success", false}}, Json("ok"), Json{{"success", "true"}}}) {
        SCOPED_TRACE(answer.dump());
        // The number of uploads so far makes a new id for each round, so via() cannot find the
        // picture of the round before.
        const QString id = QStringLiteral("p3-") + QString::number(peer.uploads().size());
        peer.ackNext("upload_image", answer);
        // The socket time-out of 60 seconds is longer than the 15 seconds upload() waits, so a
        // service that sat it out before using HTTP would fail here.
        EXPECT_TRUE(upload(id, picture, QStringLiteral("c.png")));
        EXPECT_EQ(via(id.toStdString()), "http:c.png");
    }
    service->setUploadTimeout(std::chrono::milliseconds(300));

    // Too large: refused before anything is sent.
    seq = lastSeq();
    // One byte over the limit, the smallest size that must be refused.
    EXPECT_FALSE(upload(QStringLiteral("p4"), QByteArray(SocketService::kMaxUploadBytes + 1, 'x'),
                        QStringLiteral("big.png")));
    // Again a marker: once it has arrived, an upload_image packet sent before it would be in the
    // list.
    service->updateNotifications(Json::array());
    nextPayload("update_notifications", seq);
    for (const auto& e : peer.events())
        EXPECT_FALSE(e.seq > seq && e.event == "upload_image");
}

} // namespace
} // namespace talvorin
