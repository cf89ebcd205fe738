// The waiter's dashboard and table order screen against the store peer: the
// dashboard follows an order and a service call from a kiosk; a reservation
// is seated on a free table; an order moves onto a table with another bill
// only after the waiter agreed; two tables are linked to table 3's bill and
// a kiosk at one of them orders onto that bill; searching and adding from
// the order screen; and nothing moves while the connection is down.
#include "server_screen_fixture.h"

#include "platform/ui/dialog.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/page_stack.h"
#include "screens/customer/customer_screen.h"
#include "screens/waiter/server_chip.h"
#include "screens/waiter/server_dish_grid.h"
#include "screens/waiter/server_widgets.h"
#include "support/peer_terminal.h"

#include <QTest>

namespace talvorin {
namespace {

using test::Json;

// Fixture with a station connected to a store peer. The tests lean on the peer's initial data:
// bill 1001 at table 3, reservation 1004, bill 1005 at table 7 and table 6 linked to table 5. A
// second terminal, the kiosk, joins only where a test starts it.
class ServerTablesPeerTest : public test::PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code below would go on with a peer or scope that was never set up.
        if (HasFatalFailure())
            return;
        setShotFolder(test::waiterShotFolder());
        AppScope::Factories factories;
        factories.locale = test::englishLocale;
        startScope(std::move(factories));
        showFrame({1280, 800});
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().joinRole(QStringLiteral("server"));
        // Being connected does not mean the data is there. The station is opened only after orders
        // and menu have arrived, so the first dashboard already shows the peer's tables.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !socket().orders().isEmpty() && !socket().menu().isEmpty(); }, kWaitMs));
        screen = open(new ServerScreen(*scope));
        // Waited for on its own, because orders and menu can be there before the links are, and a
        // test must not see table 6 as a free table.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isChildTable("6"); }, kWaitMs));
    }
    void TearDown() override {
        // The window goes first: its customer screen was built on the kiosk's scope and must not
        // outlive it. The base then takes down the rest.
        kioskFrame.reset();
        kiosk.reset();
        PeerScreenTest::TearDown();
    }

    void openTable(const QString& id) {
        // Steps back to the dashboard only when the cell is not on show and a table's page is
        // open, so the helper works from either place.
        if (!shown(QStringLiteral("table_grid_cell_") + id) && shown("server_back_to_tables"))
            click("server_back_to_tables");
        click(QStringLiteral("table_grid_cell_") + id);
    }
    /// The next `event` after the ones seen so far.
    Json sent(const std::string& event) {
        // Waits for the event by name among those numbered after seen_. On a timeout it returns a
        // null Json, which the tests catch with is_object() or a comparison.
        const auto got = peer.waitForEvent(event, kWait, "all", seen_);
        if (!got)
            return Json();
        // Moves the mark to this event, so a second call finds the next one. Events of other names
        // with lower numbers are passed over as well and cannot be fetched afterwards.
        seen_ = got->seq;
        return got->args.at(0);
    }
    // Called before an action, so that sent() cannot return an event left from the setup or an
    // earlier step.
    void skipSentSoFar() {
        const auto all = peer.events();
        seen_ = all.empty() ? 0 : all.back().seq;
    }
    // Refreshes the screen on every poll before asking, so a condition on a tile sees the latest
    // store data without waiting for the station's own refresh.
    bool waitUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                screen->refreshNow();
                return condition();
            },
            kWaitMs);
    }
    // The dashboard must have a tile for this table: the result is used without a null check.
    const waiter::TileView& tile(const QString& id) const {
        return screen->dashboard()->tile(id)->view();
    }
    QString labelText(const QString& name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    bool visible(const QString& name) const { return shown<QWidget>(name) != nullptr; }
    // Null when no order has this id, so a condition that is polled has to test for it before
    // reading the order.
    const Order* orderOf(const QString& id) {
        for (const Order& o : socket().orders())
            if (o.id == id)
                return &o;
        return nullptr;
    }

    /// A kiosk bound to `table`, showing the customer screen in its own
    /// window.
    void startKiosk(const QString& table) {
        kiosk = std::make_unique<test::PeerTerminal>(path(QStringLiteral("kiosk")), peer.baseUrl(),
                                                     QStringLiteral("kiosk-8"),
                                                     QStringLiteral("Kiosk"));
        SocketService& k = kiosk->scope->socket();
        ASSERT_TRUE(QTest::qWaitFor([&] { return k.isConnected(); }, kWaitMs));
        // The table is saved before the customer screen is built, so the screen starts out bound
        // to it.
        k.saveKioskTableId(table);
        kioskFrame = std::make_unique<ui::MainWindowFrame>();
        kioskFrame->resize(1024, 768);
        kioskFrame->show();
        kioskScreen = new CustomerScreen(*kiosk->scope);
        kioskFrame->pageStack()->replaceRoot(kioskScreen);
        // Waits for the store's full data on this second connection too, since the kiosk has its
        // own service and shares nothing with the station's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return k.menu().size() > 20 && k.orders().size() >= 4; },
                                    kWaitMs));
    }
    /// The kiosk's guest puts `dishId` into the cart and confirms it.
    void kioskOrders(const QString& dishId) {
        SocketService& k = kiosk->scope->socket();
        const auto it = std::find_if(k.menu().begin(), k.menu().end(),
                                     [&](const MenuItem& m) { return m.id == dishId; });
        // An ASSERT in a helper ends the helper and not the test, so the lines after the call
        // still run and may fail as a consequence. The first failure is the one to read.
        ASSERT_NE(it, k.menu().end());
        kioskScreen->addToCart(*it);
        // Lets the event loop run, so the cart bar can appear before it is clicked.
        QTest::qWait(50);
        kioskClick("cart_bar_view_cart");
        kioskClick("cart_sheet_confirm");
    }
    void kioskClick(const QString& name) {
        QWidget* target = nullptr;
        // Polls, since a sheet may still be opening. Hidden widgets of the same name are passed
        // over, and of several visible ones the last found is clicked.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* w : kioskFrame->findChildren<QWidget*>(name))
                    if (w->isVisible())
                        target = w;
                return target != nullptr;
            },
            kWaitMs))
            << "no " << name.toStdString() << " on the kiosk";
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTest::qWait(50);
    }

    ServerScreen* screen = nullptr;
    std::int64_t seen_ = 0;
    std::unique_ptr<test::PeerTerminal> kiosk;
    std::unique_ptr<ui::MainWindowFrame> kioskFrame;
    CustomerScreen* kioskScreen = nullptr;
};

TEST_F(ServerTablesPeerTest, TheDashboardFollowsAKioskOrderAndItsServiceCall) {
    // Table 8 has to be vacant at first, or the kiosk's order would join a bill instead of placing
    // a new one.
    EXPECT_FALSE(tile("8").occupied);
    EXPECT_EQ(tile("8").vacantText, "Vacant");
    startKiosk(QStringLiteral("8"));
    kioskOrders(QStringLiteral("201"));
    const Json placed = sent("place_order");
    ASSERT_TRUE(placed.is_object());
    EXPECT_EQ(placed["tableId"], "8");
    ASSERT_TRUE(waitUntil([&] { return tile("8").occupied; }));
    EXPECT_EQ(tile("8").family, waiter::TileFamily::dineInOccupied);
    // One portion of dish 201 at 380, and none of its one line served yet.
    EXPECT_EQ(tile("8").total, "¥380");
    EXPECT_EQ(tile("8").progress, "Served 0/1");

    EXPECT_FALSE(tile("8").serviceCall);
    kiosk->scope->socket().callService(QStringLiteral("8"), QString(), QStringLiteral("Water"));
    ASSERT_TRUE(waitUntil([&] { return tile("8").serviceCall; }));
    EXPECT_EQ(tile("8").callText, "Call");
    // The call must mark its own table only; table 7, which has a bill, stays quiet.
    EXPECT_FALSE(tile("7").serviceCall);
    shoot("peer_dashboard_kiosk_order_and_call");
}

TEST_F(ServerTablesPeerTest, AReservationIsSeatedOnTheFirstFreeTable) {
    ASSERT_TRUE(visible("server_reservation_banner"));
    EXPECT_EQ(labelText("server_reservation_heading"), "Upcoming Reservations (1)");
    EXPECT_EQ(find<waiter::Pill>("server_reservation_seats_1004")->text(), "4 Guests");
    skipSentSoFar();
    click("server_seat_button_1004");
    ui::Dialog* d = dialog("server_transfer_dialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titleLabel()->text(), "Seat Guest");
    // Table 1 is chosen before any tap, so confirming at once seats the guests there. Table 3 is
    // offered too, but marked as occupied.
    EXPECT_TRUE(find<waiter::ServerChip>("server_transfer_chip_1")->chosen());
    EXPECT_TRUE(find<waiter::ServerChip>("server_transfer_chip_3")->occupied());
    EXPECT_FALSE(find("server_transfer_chip_6")) << "a linked table is no destination";
    EXPECT_EQ(labelText("server_transfer_guests"), "4");
    shoot("peer_seat_guest_dialog");
    click("server_transfer_confirm");

    const Json moved = sent("transfer_order_table");
    ASSERT_TRUE(moved.is_object());
    // Compared as a whole, so an extra or missing field fails as well. The four seats come from
    // the reservation and were not typed in.
    EXPECT_EQ(moved, (Json{{"orderId", "1004"}, {"newTableId", "1"}, {"needSeats", 4}}));
    EXPECT_EQ(snackText(), "Order successfully moved to Table 1");
    EXPECT_EQ(screen->state().selectedTableId, "1");
    ASSERT_TRUE(waitUntil([&] { return tile("1").occupied; }));
    // The tile's corner shows the guest count that travelled with the move.
    EXPECT_EQ(tile("1").cornerText, "4");
    EXPECT_FALSE(visible("server_reservation_banner")) << "seated, it leaves the banner";
}

TEST_F(ServerTablesPeerTest, MovingOntoAnotherBillAsksFirstNamingBoth) {
    openTable("7");
    skipSentSoFar();
    click("server_order_transfer_button");
    ASSERT_TRUE(dialog("server_transfer_dialog"));
    EXPECT_EQ(labelText("server_transfer_order_line"), "Active Order Details: #1005 • Table 7");
    click("server_transfer_chip_3");
    EXPECT_TRUE(find<waiter::ServerChip>("server_transfer_chip_3")->chosen());
    click("server_transfer_confirm");
    ui::Dialog* ask = dialog("server_move_onto_bill_dialog");
    ASSERT_TRUE(ask);
    // The question is searched for among all the labels of the dialog, so the test does not depend
    // on which of them carries it; on failure the whole list is printed.
    QStringList texts;
    for (QLabel* label : ask->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Table 3 already has bill #1001. Move bill #1005 there too? Both "
                               "bills stay open on Table 3."))
        << texts.join(" | ").toStdString();
    click("dialog_cancel_button");
    // An event that must not come can only be checked after giving it time to arrive. Without the
    // pause the check would pass before a wrong message reached the peer.
    QTest::qWait(300);
    EXPECT_TRUE(peer.eventsNamed("transfer_order_table").empty()) << "nothing without a yes";
    EXPECT_EQ(orderOf("1005")->tableId, "7");

    // The whole way again from the button, as the cancelled question left no move behind. This
    // time it is agreed to, and exactly this move must go out.
    click("server_order_transfer_button");
    click("server_transfer_chip_3");
    click("server_transfer_confirm");
    click("dialog_ok_button");
    const Json moved = sent("transfer_order_table");
    EXPECT_EQ(moved["orderId"], "1005");
    EXPECT_EQ(moved["newTableId"], "3");
    EXPECT_EQ(moved["needSeats"], 1);
    click("server_back_to_tables");
    ASSERT_TRUE(waitUntil([&] { return !tile("7").occupied; }));
    // Both bills now lie on table 3, and the tile shows the total of 1001 alone, not the sum of
    // the two.
    EXPECT_EQ(tile("3").total, "¥2890") << "the first bill on the table shows";
}

TEST_F(ServerTablesPeerTest, LinkedTablesOrderOntoTheMastersBillFromAKiosk) {
    openTable("3");
    skipSentSoFar();
    click("server_order_link_button");
    ASSERT_TRUE(dialog("server_link_dialog"));
    // Only tables without a bill and without a link can be ticked; for the others the label itself
    // gives the reason.
    struct Chip {
        const char* id;
        bool enabled;
        const char* label;
    } chips[] = {
        {"1", true, "Table 1"},
        {"5", false, "Table 5 (Own bill)"},
        {"6", false, "Table 6 (Linked to Table 5)"},
        {"7", false, "Table 7 (Own bill)"},
        {"8", true, "Table 8"},
    };
    for (const Chip& c : chips) {
        SCOPED_TRACE(c.id);
        auto* chip = find<waiter::ServerChip>(QStringLiteral("server_link_chip_") + c.id);
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->isEnabled(), c.enabled);
        EXPECT_EQ(chip->text(), c.label);
    }
    EXPECT_TRUE(visible("server_link_note"));
    EXPECT_FALSE(find("server_unlink_all"));
    // Ticked as 8 and then 2, and sent in that order. The tile later reads "2,8", so a test of the
    // display must not expect the order of the taps.
    click("server_link_chip_8");
    click("server_link_chip_2");
    shoot("peer_link_dialog");
    click("server_link_save");
    const Json linked = sent("link_tables");
    EXPECT_EQ(linked, (Json{{"masterTableId", "3"}, {"childTableIds", {"8", "2"}}}));
    EXPECT_EQ(snackText(), "Tables linked successfully");
    click("server_back_to_tables");
    ASSERT_TRUE(waitUntil([&] { return tile("8").linkedChild; }));
    EXPECT_EQ(tile("8").linkTag, "Linked to Table 3");
    EXPECT_EQ(tile("3").linkTag, "Linked: 2,8") << "in the order of the store's links";

    // A guest at table 8 orders: the dishes join table 3's bill.
    startKiosk(QStringLiteral("8"));
    // The kiosk must know of the link before its guest orders. Otherwise it would see table 8 as
    // free and place an order of its own instead of appending to 1001.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->scope->socket().isChildTable("8"); }, kWaitMs));
    skipSentSoFar();
    kioskOrders(QStringLiteral("201"));
    const Json appended = sent("append_to_order");
    ASSERT_TRUE(appended.is_object());
    EXPECT_EQ(appended["orderId"], "1001");
    // Bill 1001 had four lines and the kiosk's dish is the fifth.
    ASSERT_TRUE(waitUntil([&] { return orderOf("1001") && orderOf("1001")->items.size() == 5; }));
    EXPECT_EQ(tile("8").total, tile("3").total) << "the child shows its master's bill";

    // Removing every link says so and links nothing.
    openTable("3");
    skipSentSoFar();
    click("server_order_link_button");
    ASSERT_TRUE(find("server_unlink_all"));
    // Both chips start out ticked from the saved links, so these taps clear them. Saving with none
    // left must send unlink_tables with the former children instead of link_tables with an empty
    // list.
    click("server_link_chip_8");
    click("server_link_chip_2");
    click("server_link_save");
    const Json unlinked = sent("unlink_tables");
    EXPECT_EQ(unlinked, (Json{{"childTableIds", {"2", "8"}}})) << "in the order of the links";
    EXPECT_EQ(snackText(), "Tables unlinked");
    QTest::qWait(300);
    // After sent() the mark seen_ stands at the unlink event. The link from the first half has a
    // lower number and is allowed; a higher one would be a link sent by this save.
    for (const auto& e : peer.eventsNamed("link_tables"))
        EXPECT_LE(e.seq, seen_) << "no link sent after removing every link";
}

TEST_F(ServerTablesPeerTest, TheOrderScreenSearchesAndAddsByCode) {
    openTable("2");
    auto* field = find<QLineEdit>("server_quick_add_field");
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "20");
    settle();
    QStringList shown;
    const auto& cards = screen->orderScreen()->grid()->model()->rows();
    for (const auto& v : cards)
        shown.append(v.id);
    ASSERT_FALSE(cards.empty());
    EXPECT_FALSE(cards.front().lastOrdered.isEmpty()) << "the dishes ordered lately first";
    // The grid puts recently ordered dishes first, which depends on the bills, so the ids are
    // sorted before they are compared. The order itself is checked only through the front card
    // above.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QStringList{"201", "202", "203", "204", "501", "801"}))
        << "ids that begin with 20, and names with 20 in them (720 ml, 120 min)";
    // "20" becomes "2", and "01" makes it "201", a full code. Return adds that dish, empties the
    // field and with it the filter, so the grid shows the whole menu again.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "01");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_EQ(screen->state().cart("2").size(), 1);
    EXPECT_EQ(screen->state().cart("2")[0].item.id, "201");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(screen->orderScreen()->grid()->model()->rows().size(), socket().menu().size());
}

TEST_F(ServerTablesPeerTest, WhileTheConnectionIsDownNothingMoves) {
    peer.stopListener();
    // Waits until the station itself has noticed the loss. Acting earlier would try to send on a
    // connection it still believes in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket().isConnected(); }, kWaitMs));
    skipSentSoFar();
    click("server_seat_button_1004");
    click("server_transfer_confirm");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.");
    // "R" is the table a waiting reservation carries. It must still be there: the move may not be
    // made locally ahead of the store.
    EXPECT_EQ(orderOf("1004")->tableId, "R");
    EXPECT_TRUE(visible("server_reservation_banner"));
    peer.startListener();
    // The connection is brought back on purpose: a message held back during the outage would go
    // out now, and the pause gives it time to reach the peer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
    QTest::qWait(300);
    EXPECT_TRUE(peer.eventsNamed("transfer_order_table").empty())
        << "nothing was queued to go out later";
}

} // namespace
} // namespace talvorin
