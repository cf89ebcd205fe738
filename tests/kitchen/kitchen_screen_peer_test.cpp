// The kitchen display against the store peer: a cook logged in as "Kenji"
// starts and finishes a dish from its card, a refused command puts the card
// back with the warning, a kiosk's order comes in with its chime within one
// refresh, and a card whose command is in flight takes no second tap.
#include "kitchen_screen_fixture.h"

#include <QTest>

namespace talvorin {
namespace {

using kitchen::CardAction;
using test::StorePeer;

// A logged-in kitchen on a real connection to the store peer. Tests tap a card, then look at three
// places: the display, the event the peer received, and the peer's answer as it comes back to the
// card.
class KitchenScreenPeerTest : public test::PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A failed ASSERT in the base returns from the base's function only; without this check
        // the set-up would go on without its parts.
        if (HasFatalFailure())
            return;
        setShotFolder(test::kitchenShotFolder());
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8()); // the speech cache lands here
        startScope();
        // Short enough for an unanswered command to run out within the tests' waits. It is set on
        // the scope's socket, so it has to follow startScope.
        socket().setItemStatusTimeout(std::chrono::milliseconds(1500));
        showFrame({1280, 800});

        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        // The login must be accepted before the role is joined; its operator name is what the
        // commands carry later.
        socket().login(QStringLiteral("22222222"), nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("kitchen"), QStringLiteral("22222222"));
        screen = open(new KitchenScreen(*scope));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return rowOf("106", OrderStatus::pending) >= 0; }, kWaitMs))
            << "the sample store's bibimbap for table 7";
    }
    // The kiosk is let go after the base's own tear-down; in tests that started none the reset
    // does nothing. TMPDIR is process-wide and is cleared for the tests that follow.
    void TearDown() override {
        PeerScreenTest::TearDown();
        kiosk.reset();
        qunsetenv("TMPDIR");
    }

    // Refreshes before it looks, so the row fits the cards as they are now. Rows shift with every
    // refresh; use the result at once and look it up again after a change.
    int rowOf(const QString& dish, OrderStatus status, const QString& table = "7") {
        screen->refreshNow();
        return test::cardRow(*screen, dish, status, table);
    }
    // Doesn't let the event loop settle after the click, so a test can look at the card while its
    // command is still on the way.
    void tap(int row, CardAction action) {
        // rowOf gives -1 for a missing card; stopping here keeps that from reaching the view as a
        // row.
        ASSERT_GE(row, 0);
        const auto at = test::cardButton(*screen, row, action);
        ASSERT_TRUE(at);
        QTest::mouseClick(screen->cardView()->viewport(), Qt::LeftButton, {}, *at);
    }
    // True when no command is in flight. Tests wait for it between two taps, because a busy card
    // ignores them.
    bool idle() {
        screen->refreshNow();
        return screen->busyKeys().isEmpty();
    }

    KitchenScreen* screen = nullptr;

    // A second terminal: the guests' kiosk.
    test::FakePlugins kioskPlugins;
    // The kiosk's scope is built on these preferences by reference. Members are destroyed in
    // reverse order, so they must stay declared before `kiosk`.
    std::unique_ptr<PreferenceStore> kioskPrefs;
    std::unique_ptr<AppScope> kiosk;
};

TEST_F(KitchenScreenPeerTest, StartThenReadyFromTheCardSendsTheOperatorAndMovesTheCard) {
    tap(rowOf("106", OrderStatus::pending), CardAction::startPreparing);
    // Looked at before any wait for the store, so the move comes from the display itself and not
    // from the store's answer.
    EXPECT_GE(rowOf("106", OrderStatus::preparing), 0) << "the card moves at once";
    const auto start = peer.waitForEvent("batch_update_items_status", StorePeer::Duration{kWaitMs});
    ASSERT_TRUE(start);
    // Starting sends the batch event with a list of line ids, even for a single line. Finishing a
    // single line, further down, sends update_item_status with one itemId.
    EXPECT_EQ(start->args.at(0), (test::Json{{"orderId", "1005"},
                                             {"itemIds", {"item_s13-1"}},
                                             {"status", "preparing"},
                                             {"operator", "Kenji"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, kWaitMs));

    tap(rowOf("106", OrderStatus::preparing), CardAction::markReady);
    const auto ready = peer.waitForEvent("update_item_status", StorePeer::Duration{kWaitMs});
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->args.at(0), (test::Json{{"orderId", "1005"},
                                             {"itemId", "item_s13-1"},
                                             {"status", "ready"},
                                             {"operator", "Kenji"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, kWaitMs));
    // Both statuses are checked: the card must have arrived at ready and must not have stayed
    // behind under preparing.
    EXPECT_GE(rowOf("106", OrderStatus::ready), 0);
    EXPECT_LT(rowOf("106", OrderStatus::preparing), 0);
    // Read from the store's own state, so the change is seen to have reached it and not only the
    // display.
    EXPECT_EQ(peer.state()["orders"][4]["items"][0]["status"], "ready");
}

TEST_F(KitchenScreenPeerTest, ARefusedCommandPutsTheCardBackAndWarns) {
    // Arranged before the tap, as the answer may come as soon as the command arrives.
    peer.ackNext("update_item_status", test::Json{{"success", false}, {"message", "Refused"}});
    auto* snack = ui::SnackBarHost::of(screen);
    tap(rowOf("106", OrderStatus::pending), CardAction::markReady);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snack->isShowing(); }, kWaitMs));
    EXPECT_EQ(snack->current().text, "⚠️ 网络未连接或更新超时，请重试！");
    EXPECT_EQ(snack->current().kind, ui::SnackKind::Error);
    // By the time the warning shows, the card is already free for another tap.
    EXPECT_TRUE(idle());
    EXPECT_GE(rowOf("106", OrderStatus::pending), 0) << "back on its card";
    EXPECT_LT(rowOf("106", OrderStatus::ready), 0);
}

TEST_F(KitchenScreenPeerTest, AKioskOrderComesInWithItsChimeAndABusyCardTakesNoSecondTap) {
    kioskPrefs = std::make_unique<PreferenceStore>(path(QStringLiteral("kiosk.json")));
    // Server address and table must be in the preferences before the kiosk's scope is built from
    // them.
    kioskPrefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
    kioskPrefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("2"));
    kiosk = std::make_unique<AppScope>(kioskPlugins.registry, *kioskPrefs);
    SocketService& guest = kiosk->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.isConnected(); }, kWaitMs));
    guest.joinRole(QStringLiteral("customer"));
    CartLine bibimbap;
    for (const MenuItem& item : socket().menu())
        if (item.id == "106")
            bibimbap.item = item;
    // The loop leaves the line without a dish when the menu lacks 106; the test then ends here
    // instead of ordering an empty line.
    ASSERT_EQ(bibimbap.item.id, "106");
    // The first sound after the order will have this number as its index in the list of plays.
    const std::size_t chimesBefore = plugins.audio->plays().size();
    // Two equal lines for one table, which must come together on one card with quantity 2.
    guest.placeOrder({bibimbap, bibimbap}, QStringLiteral("2"));

    // The order reaches the kitchen's live list; one turn of the event loop
    // later it is on the display.
    auto hasOrder = [&] {
        for (const Order& o : socket().orders())
            if (o.tableId == "2")
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(hasOrder, kWaitMs));
    // A single turn of the event loop, not a wait, so a display that needed longer would fail.
    QCoreApplication::processEvents();
    // Reads the model directly. The helper rowOf would refresh the display itself and hide a
    // missing refresh.
    const auto& cards = screen->cardModel()->cards();
    const auto card = std::find_if(cards.begin(), cards.end(), [](const KitchenDishGroup& c) {
        return c.tableId == "2" && c.menuItem.id == "106";
    });
    ASSERT_NE(card, cards.end()) << "within one refresh";
    EXPECT_EQ(card->quantity(), 2);
    const auto plays = plugins.audio->plays();
    ASSERT_GT(plays.size(), chimesBefore);
    EXPECT_EQ(plays[chimesBefore].target, "sounds/kitchen.wav");
    shoot("kitchen_peer_kiosk_order");

    // One portion finished while the store keeps quiet: the remaining
    // portion's card shares the busy key and takes no tap.
    peer.withholdNextAck("update_item_status");
    tap(rowOf("106", OrderStatus::pending, "2"), CardAction::finishOne);
    ASSERT_TRUE(peer.waitForEvent("update_item_status", StorePeer::Duration{kWaitMs}));
    // Looked up again because the finished portion has changed the cards; the earlier row may
    // belong to another card.
    const int rest = rowOf("106", OrderStatus::pending, "2");
    ASSERT_GE(rest, 0);
    EXPECT_EQ(screen->cardModel()->card(rest).quantity(), 1);
    EXPECT_TRUE(screen->busyKeys().contains("2_106_pending_false"));
    shoot("kitchen_peer_busy");
    // The busy card still has its button, or tap would fail; it is the click that must have no
    // effect.
    tap(rest, CardAction::markReady);
    socket().fetchDishLatestOrderTimes(); // goes out after anything the tap might have sent
    // A command that was not sent can't be waited for. This later event can: once it has arrived,
    // an earlier command would have arrived too, so the count below is final.
    ASSERT_TRUE(peer.waitForEvent("fetch_dish_latest_order_times", StorePeer::Duration{kWaitMs}));
    EXPECT_EQ(peer.eventsNamed("update_item_status").size(), 1u) << "no second command";

    // The unanswered call settles by its time-out while connected; the card
    // takes taps again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, kWaitMs));
    tap(rowOf("106", OrderStatus::pending, "2"), CardAction::markReady);
    // The peer's events were not cleared in between, so two means the finished portion's command
    // and this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.eventsNamed("update_item_status").size() == 2u; },
                                kWaitMs));
}

} // namespace
} // namespace talvorin
