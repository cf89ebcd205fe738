// The quick-append station against the store peer's sample store: two
// portions with an option appended to table 3's open bill; a delivery at
// table 6 (linked to 5) marks 5's waiting line ready, which the kitchen
// display of a second terminal shows, and appends the extra portion served;
// a delivery at a free table opens a served bill; a refused status command
// warns and sends nothing more.
#include "quick_append_screen_fixture.h"

#include "support/peer_terminal.h"

#include <QTest>

namespace talvorin {
namespace {

using test::Json;
using test::StorePeer;

// Each test clicks through the real screen and then checks three places: the events the peer
// recorded, the screen's snack bar or sheet, and the orders that come back through the socket.
// SetUp has to finish the login and the first sync before a test may open a sheet. The kitchen
// members stay empty unless a test builds the second terminal.
class QuickAppendPeerTest : public test::PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        setShotFolder(test::kitchenShotFolder());
        startScope();
        socket().setItemStatusTimeout(std::chrono::milliseconds(3000));
        showFrame({1280, 720});
        // Empty until the login callback runs, so the wait can tell "no answer yet" from
        // "refused"; the value itself is asserted only after the wait.
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QStringLiteral("66666666"), nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("all_in_one"), QStringLiteral("66666666"));
        // Taken before the screen is built, because the request for the latest order times goes
        // out as part of opening it; a number taken later could already lie past that event.
        const auto seq = lastSeq();
        screen = open(new QuickAppendScreen(*scope));
        ASSERT_TRUE(peer.waitForEvent("fetch_dish_latest_order_times", kWait, "all", seq))
            << "the screen asks for the latest order times once it is made";
        // Menu and orders arrive on their own after joining the role, so both are awaited: the
        // tests pick dishes by id and count on bills already being open.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().menu().size() > 20; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().orders().size() >= 5; }, kWaitMs));
        settle();
        click("category_chip_all");
    }
    void TearDown() override {
        // The kitchen screen was built on the scope that the kitchen terminal owns, so it goes
        // first, and both go before the base takes down the peer.
        kitchenScreen.reset();
        kitchen.reset();
        PeerScreenTest::TearDown();
    }

    // A linear search that gives null when no order has the id. Tests look the order up again on
    // each poll, so they see the list as the store's latest update left it.
    const Order* orderOf(SocketService& s, const QString& id) {
        for (const Order& o : s.orders())
            if (o.id == id)
                return &o;
        return nullptr;
    }
    // Gives 0 when nothing was recorded yet. Take it right before the action under test: passed to
    // waitForEvent, it keeps an earlier event of the same name from satisfying the wait.
    std::int64_t lastSeq() {
        const auto events = peer.events();
        return events.empty() ? 0 : events.back().seq;
    }

    QuickAppendScreen* screen = nullptr;
    std::unique_ptr<test::PeerTerminal> kitchen;
    std::unique_ptr<KitchenScreen> kitchenScreen;
};

TEST_F(QuickAppendPeerTest, TwoPortionsWithAnOptionJoinTheOpenBill) {
    QuickAppendSheet* sheet = test::openSheetFor(*screen, "103");
    ASSERT_NE(sheet, nullptr);
    click("option_chip_size_large");
    click("quantity_add_button");
    const auto seq = lastSeq();
    // The last argument picks the tile's button: false appends the portions as still to be cooked,
    // true delivers them as served.
    test::clickTargetButton(*sheet, "3", false);
    const auto sent = peer.waitForEvent("append_to_order", kWait, "all", seq);
    ASSERT_TRUE(sent);
    const Json& payload = sent->args.at(0);
    EXPECT_EQ(payload["orderId"], "1001");
    // Two portions travel as two lines with the same dish and options, not as one line with a
    // quantity of 2.
    ASSERT_EQ(payload["items"].size(), 2u);
    for (const Json& line : payload["items"]) {
        EXPECT_EQ(line["id"], "103");
        EXPECT_EQ(line["selectedOptions"], (Json{{"size", "large"}}));
        EXPECT_EQ(line["isTakeaway"], false);
    }
    settle();
    EXPECT_EQ(snackText(), "Successfully appended 2x \"#103 Sukiyaki Beef Bowl\" to 3 号桌");
    ASSERT_TRUE(QTest::qWaitFor([&] { return orderOf(socket(), "1001")->items.size() == 6; },
                                kWaitMs))
        << "the store shows the bill back with both portions";
}

TEST_F(QuickAppendPeerTest, DeliveringAtALinkedTableServesTheWaitingLineOnTheKitchenDisplay) {
    kitchen = std::make_unique<test::PeerTerminal>(path(QStringLiteral("kitchen")), peer.baseUrl(),
                                                   QStringLiteral("kitchen-1"),
                                                   QStringLiteral("Kitchen"));
    SocketService& cooks = kitchen->scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cooks.isConnected(); }, kWaitMs));
    cooks.joinRole(QStringLiteral("kitchen"));
    kitchenScreen = std::make_unique<KitchenScreen>(*kitchen->scope);
    // The pending card must be on display before the delivery; otherwise the later check that it
    // is gone would also pass on a display that had not loaded yet.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            kitchenScreen->refreshNow();
            return test::cardRow(*kitchenScreen, "105", OrderStatus::pending, "5") >= 0;
        },
        kWaitMs));

    QuickAppendSheet* sheet = test::openSheetFor(*screen, "105");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->targets().front().tableId, "5") << "the table that waits for the dish";
    click("quantity_add_button"); // 2 portions, 1 waiting line
    const auto seq = lastSeq();
    test::clickTargetButton(*sheet, "6", true);
    const auto marked = peer.waitForEvent("update_item_status", kWait, "all", seq);
    ASSERT_TRUE(marked);
    // The click was on table 6, yet the command names the order of table 5, since a linked table
    // shares its master's bill. Of 2 portions, min(2, 1) = 1 marks the waiting line and 2 - 1 = 1
    // is appended.
    EXPECT_EQ(marked->args.at(0)["orderId"], "1002");
    EXPECT_EQ(marked->args.at(0)["itemId"], "item_s9-1");
    EXPECT_EQ(marked->args.at(0)["status"], "ready");
    const auto appended = peer.waitForEvent("append_to_order", kWait, "all", seq);
    ASSERT_TRUE(appended) << "the second portion follows once the store accepted the first";
    ASSERT_EQ(appended->args.at(0)["items"].size(), 1u);
    const Json& served = appended->args.at(0)["items"][0];
    EXPECT_EQ(served["status"], "ready");
    EXPECT_TRUE(served["finishedAt"].is_string());
    // The bill belongs to table 5, so this option is what still tells that the portion went to
    // table 6.
    EXPECT_EQ(served["selectedOptions"]["座位/桌号"], "6桌");
    settle();
    EXPECT_EQ(snackText(), "已成功交付 2份「#105 Mapo Tofu」至 6 号桌 (并入5号)");

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            kitchenScreen->refreshNow();
            // Both halves matter: the ready card must appear and the pending one must vanish, so a
            // dish shown twice fails.
            return test::cardRow(*kitchenScreen, "105", OrderStatus::ready, "5") >= 0 &&
                   test::cardRow(*kitchenScreen, "105", OrderStatus::pending, "5") < 0;
        },
        kWaitMs))
        << "the second terminal's kitchen display shows the dish ready";
}

TEST_F(QuickAppendPeerTest, DeliveringAtAFreeTableOpensAServedBill) {
    QuickAppendSheet* sheet = test::openSheetFor(*screen, "201");
    ASSERT_NE(sheet, nullptr);
    const auto seq = lastSeq();
    test::clickTargetButton(*sheet, "8", true);
    const auto placed = peer.waitForEvent("place_order", kWait, "all", seq);
    ASSERT_TRUE(placed);
    const Json& payload = placed->args.at(0);
    EXPECT_EQ(payload["tableId"], "8");
    EXPECT_EQ(payload["customerName"], "堂食顾客");
    EXPECT_EQ(payload["needSeats"], 2);
    EXPECT_EQ(payload["items"][0]["status"], "ready");
    // Found by table, because the test does not know the new order's id in advance.
    auto eight = [&]() -> const Order* {
        for (const Order& o : socket().orders())
            if (o.tableId == "8")
                return &o;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return eight() != nullptr; }, kWaitMs));
    EXPECT_EQ(eight()->items.at(0).status, OrderStatus::ready);
    EXPECT_TRUE(eight()->items.at(0).finishedAt);
}

TEST_F(QuickAppendPeerTest, ARefusedStatusCommandWarnsAndSendsNothingMore) {
    // Queued before the click, so that the refusal answers the very next status command.
    peer.ackNext("update_item_status", Json{{"success", false}, {"message", "Refused"}});
    QuickAppendSheet* sheet = test::openSheetFor(*screen, "106");
    ASSERT_NE(sheet, nullptr);
    click("quantity_add_button"); // 2 portions: 1 to mark, 1 to append
    const auto seq = lastSeq();
    test::clickTargetButton(*sheet, "7", true);
    ASSERT_TRUE(peer.waitForEvent("update_item_status", kWait, "all", seq));
    auto* snack = ui::SnackBarHost::of(screen);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return snack->isShowing() && snack->current().kind == ui::SnackKind::Error; },
        kWaitMs));
    EXPECT_EQ(snack->current().text, "⚠️ 网络未连接或更新超时，请重试！");
    EXPECT_TRUE(overlayOpen("quick_append_sheet")) << "the sheet stays for another try";
    EXPECT_FALSE(sheet->tile("7")->isBusy());
    // Lets pending work run out first, since a check for something absent would pass too early
    // while an append was still on its way.
    settle();
    EXPECT_TRUE(peer.eventsNamed("append_to_order").empty()) << "no portion served";
    EXPECT_EQ(orderOf(socket(), "1005")->items.at(0).status, OrderStatus::pending)
        << "the line is back as it was";
}

} // namespace
} // namespace talvorin
