// The waiter station against the store peer: a waiter signed in as
// "Haruto" adds dishes to table 3 (one with options, one by code) and
// sends them, the kitchen display of a second terminal shows them, the
// waiter serves them one by one and all at once (a refused mark comes back
// with the message) and checks the table out; new orders for a table and a
// takeaway slot go out with every key in order; a second tap sends nothing;
// a bill prints to a device in a temporary folder.
#include "server_screen_fixture.h"

#include "screens/kitchen/kitchen_screen.h"
#include "services/printing_service.h"
#include "support/peer_terminal.h"

#include <QFile>
#include <QTest>

namespace talvorin {
namespace {

using test::Json;
using test::StorePeer;

// Drives the station screen against a store peer and checks both sides: what each event carries,
// and what the screen and the held orders show afterwards. SetUp signs in and joins the server
// role before it opens the screen, so tests start with orders and a menu. Tests usually note the
// number of the peer's last event, tap, and then wait for a named event after that number, which
// keeps an earlier event of the same name from passing for the new one. Store answers arrive
// later, so their effects are polled for. One test adds a second terminal with the kitchen
// display.
class ServerScreenPeerTest : public test::PeerScreenTest {
protected:
    // The order matters: folders and factories come before the scope that uses them, then
    // connection, login, role and data, each waited for before the next, and the screen last.
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal failure in the base class only leaves the base's own SetUp, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        setShotFolder(test::waiterShotFolder());
        // Sends temporary files into this test's folder. The variable holds for the whole process,
        // which is why TearDown removes it again.
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        AppScope::Factories factories;
        factories.locale = test::englishLocale;
        const QString devices = path(QStringLiteral("dev"));
        QDir().mkpath(devices);
        printerFile = devices + QStringLiteral("/lp0");
        // An empty file plays the printer device; the printing test later watches it grow.
        QFile(printerFile).open(QIODevice::WriteOnly);
        // The folder name is captured by value, so the factory does not depend on this function's
        // local variable.
        factories.printing = [devices](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = devices;
            return std::make_unique<PrintingService>(s, settings);
        };
        startScope(std::move(factories));
        socket().setItemStatusTimeout(std::chrono::milliseconds(1500));
        // With a short limit, an order the peer leaves unanswered becomes unconfirmed soon enough
        // for a test to wait for it.
        socket().setOrderConfirmTimeout(std::chrono::milliseconds(800));
        showFrame({1280, 800});

        // Three states are needed: no answer yet, accepted and refused. The wait ends with either
        // answer, and only then is the answer itself checked.
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QStringLiteral("33333333"), nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("server"), QStringLiteral("33333333"));
        // Tests look up order 1001 and add dishes by code straight away, so both lists must have
        // arrived.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !socket().orders().isEmpty() && !socket().menu().isEmpty(); }, kWaitMs));
        screen = open(new ServerScreen(*scope));
    }
    // The kitchen screen was built on the second terminal's scope, so it has to go before that
    // terminal does.
    void TearDown() override {
        kitchenScreen.reset();
        PeerScreenTest::TearDown();
        kitchen.reset();
        qunsetenv("TMPDIR");
    }

    void openTable(const QString& id) {
        // The back button is used only when the cell is out of sight and the button is there, so
        // the helper works from the dashboard and from an open order alike.
        if (!shown(QStringLiteral("table_grid_cell_") + id) && shown("server_back_to_tables"))
            click("server_back_to_tables");
        click(QStringLiteral("table_grid_cell_") + id);
    }
    void quickAdd(const QString& typed) {
        auto* field = find<QLineEdit>(QStringLiteral("server_quick_add_field"));
        ASSERT_TRUE(field);
        // Sets the whole text at once, which also replaces anything left in the field; only the
        // Enter key is really typed.
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
    /// Waits until the station holds no cart on its way.
    bool settled() {
        // The state is refreshed before it is read, since this runs inside a polling wait and
        // would otherwise look at an old state.
        screen->refreshNow();
        return screen->state().sending.isEmpty();
    }
    // Returns null when the station holds no order with this id.
    const Order* orderOf(const QString& id) {
        for (const Order& o : socket().orders())
            if (o.id == id)
                return &o;
        return nullptr;
    }
    // Keys come out in the object's own order, so comparing the list checks their order as well as
    // their names.
    static QStringList keysOf(const Json& object) {
        QStringList keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys << QString::fromStdString(it.key());
        return keys;
    }
    /// The line ids of the order that were not there before.
    QStringList newLineIds(const QString& orderId, const QStringList& before) {
        // An order that is not found gives an empty list, which callers notice by checking its
        // size.
        QStringList ids;
        if (const Order* o = orderOf(orderId))
            for (const OrderItem& l : o->items)
                if (!before.contains(l.id))
                    ids << l.id;
        return ids;
    }

    ServerScreen* screen = nullptr;
    QString printerFile;

    // A second terminal: the kitchen display.
    std::unique_ptr<test::PeerTerminal> kitchen;
    // Declared after the terminal it uses, so it is also destroyed first if TearDown has not reset
    // it.
    std::unique_ptr<KitchenScreen> kitchenScreen;
};

// Follows two dishes through their whole life: cart, event, bill, kitchen display, served, and
// finally paid. Each stage builds on the bill the previous one left behind.
TEST_F(ServerScreenPeerTest, ADishWithOptionsAndOneByCodeReachTheKitchenAndAreServed) {
    kitchen = std::make_unique<test::PeerTerminal>(path(QStringLiteral("kitchen")), peer.baseUrl(),
                                                   QStringLiteral("kitchen-1"),
                                                   QStringLiteral("Kitchen"));
    SocketService& cooks = kitchen->scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cooks.isConnected(); }, kWaitMs));
    // The second terminal joins as kitchen before anything is sent, so the new lines have to reach
    // it through the store.
    cooks.joinRole(QStringLiteral("kitchen"));
    kitchenScreen = std::make_unique<KitchenScreen>(*kitchen->scope);

    // Table 3 already has order 1001 with lines on it. Their ids are kept so that the two new ones
    // can be told apart later.
    QStringList before;
    for (const OrderItem& l : orderOf("1001")->items)
        before << l.id;
    openTable("3");
    quickAdd("103"); // Sukiyaki Beef Bowl: asks for its size
    ASSERT_TRUE(dialog("options_dialog"));
    click("option_chip_size_large");
    click("options_confirm");
    quickAdd("#201"); // Edamame by its code
    ASSERT_EQ(screen->state().cart("3").size(), 2);
    EXPECT_EQ(find<QAbstractButton>("server_submit_button")->text(),
              "Add to Active Order (2 items)");

    // Taken before the tap, so an event that arrives at once is still found. With no events yet, 0
    // is used because there is no last one to read.
    const auto seq = peer.events().empty() ? 0 : peer.events().back().seq;
    click("server_submit_button");
    const auto sent = peer.waitForEvent("append_to_order", kWait, "all", seq);
    ASSERT_TRUE(sent);
    const Json& payload = sent->args.at(0);
    EXPECT_EQ(keysOf(payload), (QStringList{"orderId", "items", "total", "message"}));
    EXPECT_EQ(payload["orderId"], "1001");
    // The bowl costs 1180 and 200 for the large size, the edamame 380, together 1760. The total
    // covers what is added, not the whole bill.
    EXPECT_EQ(payload["total"], 1180 + 200 + 380);
    EXPECT_TRUE(payload["message"].is_null()) << "no takeaway message at a dine-in table";
    ASSERT_EQ(payload["items"].size(), 2u);
    const Json& bowl = payload["items"][0];
    const QStringList lineKeys = keysOf(bowl);
    // Only the last three keys are compared, so the test does not depend on how many keys the dish
    // itself has.
    EXPECT_EQ(lineKeys.mid(lineKeys.size() - 3),
              (QStringList{"selectedOptions", "isTakeaway", "createdAt"}))
        << "the dish, then the line's own keys; no status, the kitchen starts it";
    EXPECT_EQ(bowl["id"], "103");
    EXPECT_EQ(bowl["selectedOptions"], (Json{{"size", "large"}}));
    EXPECT_EQ(bowl["isTakeaway"], false);
    // A dish without choices sends an empty object, not null.
    EXPECT_EQ(payload["items"][1]["selectedOptions"], Json::object());

    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kWaitMs));
    EXPECT_TRUE(screen->state().cart("3").isEmpty()) << "the store showed the order back";
    EXPECT_EQ(snackText(), "Order placed successfully!");
    const QStringList added = newLineIds("1001", before);
    // The ids at 0 and 1 are used below, so the test must stop here unless exactly two lines were
    // added.
    ASSERT_EQ(added.size(), 2);
    settle();
    for (const QString& id : added)
        EXPECT_TRUE(shown(QStringLiteral("server_line_") + id)) << id.toStdString();

    // The kitchen display of the second terminal shows both new lines.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The kitchen screen is refreshed on each try, so its cards are rebuilt from what its
            // own connection has received by then.
            kitchenScreen->refreshNow();
            int found = 0;
            for (const KitchenDishGroup& card : kitchenScreen->cards())
                if (card.tableId == "3" && (card.menuItem.id == "103" || card.menuItem.id == "201"))
                    ++found;
            // Exactly two cards are wanted: a missing one keeps the wait going, and so does one
            // too many.
            return found == 2;
        },
        kWaitMs));
    shoot("peer_table3_after_adding");

    // One served from its row.
    auto seqServe = peer.events().back().seq;
    click(QStringLiteral("server_line_action_") + added[0]);
    const auto one = peer.waitForEvent("update_item_status", kWait, "all", seqServe);
    ASSERT_TRUE(one);
    // The whole object is compared, so an extra key would fail too. The operator is the name of
    // the waiter who signed in.
    EXPECT_EQ(one->args.at(0), (Json{{"orderId", "1001"},
                                     {"itemId", added[0].toStdString()},
                                     {"status", "ready"},
                                     {"operator", "Haruto"}}));

    // One the store refuses: it comes back with the message.
    peer.ackNext("update_item_status", Json{{"success", false}});
    seqServe = peer.events().back().seq;
    click(QStringLiteral("server_line_toggle_") + added[1]);
    // The peer records the event even though it refuses it, which proves that the mark really was
    // sent.
    ASSERT_TRUE(peer.waitForEvent("update_item_status", kWait, "all", seqServe));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return snackText() ==
                   "Network disconnected or timeout, failed to update dish. Please retry!";
        },
        kWaitMs));
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Reads the order held by the connection, not the row on the screen: after the refusal
            // the line must be pending again there. A line that has disappeared does not count as
            // restored.
            for (const OrderItem& l : orderOf("1001")->items)
                if (l.id == added[1])
                    return l.status == OrderStatus::pending;
            return false;
        },
        kWaitMs))
        << "the line is back as it was";

    // All at once: every line not served yet, in the bill's order.
    QStringList unfinished;
    // Collected only after the refused mark was taken back, so that line is in the list again and
    // has to be sent with the others.
    for (const OrderItem& l : orderOf("1001")->items)
        if (!isReadyOrCompleted(l.status))
            unfinished << l.id;
    seqServe = peer.events().back().seq;
    click("server_all_served_button");
    const auto all = peer.waitForEvent("batch_update_items_status", kWait, "all", seqServe);
    ASSERT_TRUE(all);
    Json ids = Json::array();
    for (const QString& id : unfinished)
        ids.push_back(id.toStdString());
    // JSON arrays compare element by element, so the ids must also arrive in the order of the
    // bill.
    EXPECT_EQ(all->args.at(0)["itemIds"], ids);
    EXPECT_EQ(all->args.at(0)["status"], "ready");
    // Checkout starts only once the store itself holds the order as ready, not merely after the
    // event was sent.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return peer.state()["orders"][0]["status"] == "ready"; }, kWaitMs));

    // Checkout: paid, and the table is vacant.
    seqServe = peer.events().back().seq;
    click("server_checkout_button");
    const auto paid = peer.waitForEvent("mark_as_paid", kWait, "all", seqServe);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->args.at(0), (Json{{"orderId", "1001"}, {"operator", "Haruto"}}));
    EXPECT_EQ(snackText(), "Table 3 checked out.");
    settle();
    // A paid dine-in order is no longer an open bill, so the panel finds nothing for table 3.
    EXPECT_EQ(find<QLabel>("server_panel_state")->text(), "Vacant");
}

TEST_F(ServerScreenPeerTest, NewOrdersGoOutWithEveryKeyInOrder) {
    openTable("2");
    // Two taps raise the count from the default of 2 to 4, the needSeats expected below.
    click("server_guests_plus");
    click("server_guests_plus");
    quickAdd("202");
    auto seq = peer.events().back().seq;
    click("server_submit_button");
    auto placed = peer.waitForEvent("place_order", kWait, "all", seq);
    ASSERT_TRUE(placed);
    Json payload = placed->args.at(0);
    EXPECT_EQ(keysOf(payload),
              (QStringList{"items", "total", "tableId", "customerId", "customerName", "phoneNumber",
                           "needSeats", "message", "metadata", "platformOrderId", "reservationTime",
                           "languageCode", "scriptCode"}));
    EXPECT_EQ(payload["tableId"], "2");
    EXPECT_EQ(payload["customerName"], "Server Table 2");
    EXPECT_EQ(payload["needSeats"], 4);
    EXPECT_EQ(payload["total"], 480);
    EXPECT_EQ(payload["customerId"], socket().customerId()->toStdString());
    // Reading a missing key of a changeable JSON object also gives null. That the keys are really
    // there is proved by the key list above, so both checks are needed.
    for (const char* none :
         {"phoneNumber", "message", "metadata", "platformOrderId", "reservationTime", "scriptCode"})
        EXPECT_TRUE(payload[none].is_null()) << none;
    EXPECT_EQ(payload["languageCode"], "en");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kWaitMs));
    // The choice is dropped once the order is through. The label still says 4 because it now reads
    // the bill's seat count; without that it would fall back to 2.
    EXPECT_FALSE(screen->state().chosenGuests("2")) << "the count went with the order";
    settle();
    EXPECT_EQ(find<QLabel>("server_guests_count")->text(), "4");

    // A takeaway slot: its platform id and cutlery wish go with its order only.
    openTable("takeaway2");
    auto* field = find<QLineEdit>("server_platform_id_field");
    ASSERT_TRUE(field);
    field->setFocus();
    // Typed key by key, so the field's filter works on each character: the blank is dropped and
    // the letters become capitals, giving UB12.
    QTest::keyClicks(field, "ub 12");
    click("server_cutlery_no");
    quickAdd("201");
    seq = peer.events().back().seq;
    click("server_submit_button");
    placed = peer.waitForEvent("place_order", kWait, "all", seq);
    ASSERT_TRUE(placed);
    payload = placed->args.at(0);
    EXPECT_EQ(payload["tableId"], "takeaway2");
    EXPECT_EQ(payload["customerName"], "Takeaway 2 #UB12");
    EXPECT_EQ(payload["needSeats"], 0);
    // Metadata travels as a text that contains JSON, not as a nested object, so it is compared as
    // a string.
    EXPECT_EQ(payload["metadata"], R"({"needCutlery":false,"platformOrderId":"UB12"})");
    EXPECT_EQ(payload["message"], "Platform Order ID: UB12 | Tableware / Cutlery: No Cutlery");
    EXPECT_EQ(payload["platformOrderId"], "UB12");
    EXPECT_TRUE(payload["reservationTime"].is_null());
    EXPECT_EQ(payload["items"][0]["isTakeaway"], true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kWaitMs));
    // The cutlery wish is one value for the whole station, while platform ids are kept by table.
    // Left alone, this order's "no" would carry over to the next slot.
    EXPECT_TRUE(screen->state().needCutlery) << "the next takeaway order starts afresh";
    EXPECT_FALSE(screen->state().platformOrderIds.contains("takeaway2"));
    settle();
    shoot("peer_takeaway2_after_placing");

    // A paid takeaway order is archived.
    openTable("takeaway1");
    // A single & in a Qt button text marks a shortcut letter, so the text holds two to show one.
    EXPECT_EQ(find<QPushButton>("server_checkout_button")->text(), "Complete && Archive")
        << "shown as Complete & Archive";
    seq = peer.events().back().seq;
    click("server_checkout_button");
    // An order that is already paid gets the status completed instead of another mark_as_paid.
    // Until then it stays open as waiting for pickup.
    const auto archived = peer.waitForEvent("update_order_status", kWait, "all", seq);
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->args.at(0),
              (Json{{"orderId", "1003"}, {"status", "completed"}, {"operator", "Haruto"}}));
    settle();
    EXPECT_EQ(find<QLabel>("server_panel_state")->text(), "Vacant");
}

TEST_F(ServerScreenPeerTest, ARefusedOrderKeepsTheCartAndASecondTapSendsNothing) {
    openTable("8");
    quickAdd("104"); // the sold-out salmon: quick add takes it, the store refuses it
    auto seq = peer.events().back().seq;
    click("server_submit_button");
    ASSERT_TRUE(peer.waitForEvent("place_order", kWait, "all", seq));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return snackText() == "Salmon Sashimi is sold out"; }, kWaitMs));
    // The cart counts as on its way until the refusal has been handled, so its content is checked
    // only after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, kWaitMs));
    EXPECT_EQ(screen->state().cart("8").size(), 1) << "nothing is lost";

    // The store keeps quiet: the order stays on its way, then reads as not
    // confirmed; tapping again sends nothing.
    click("server_cart_clear");
    quickAdd("201");
    // The peer swallows the next order without an answer, which leaves the cart in flight until
    // the confirmation limit runs out.
    peer.interceptNext("place_order");
    seq = peer.events().back().seq;
    // Two taps with no wait between them: the second must meet a cart already on its way.
    click("server_submit_button");
    click("server_submit_button");
    ASSERT_TRUE(peer.waitForEvent("place_order", kWait, "all", seq));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen->refreshNow();
            // The pointer is null when nothing is on its way for table 8, hence the check before
            // unconfirmed is read.
            const auto* sent = screen->state().sendingFor("8");
            return sent && sent->unconfirmed;
        },
        kWaitMs));
    settle();
    auto* submit = find<QPushButton>("server_submit_button");
    EXPECT_EQ(submit->text(), "Not confirmed yet");
    // An unconfirmed order may still have reached the store, so sending it again could double it.
    // The button stays off, and one more click is tried anyway.
    EXPECT_FALSE(submit->isEnabled());
    click(submit);
    // Counts the orders of the whole test: one refused, one unanswered. A repeat from any of the
    // three later taps would make it more than two.
    EXPECT_EQ(peer.eventsNamed("place_order").size(), 2u)
        << "the refused one and the one on its way, never a second copy";
    EXPECT_EQ(snackKind(), ui::SnackKind::Warning);
}

TEST_F(ServerScreenPeerTest, ABillPrintsOnTheConnectedPrinter) {
    PrintingService& printing = scope->printing();
    // The device list is filled later, not by this call's return, so the test waits until the file
    // shows up in it before connecting.
    printing.getDevices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return printing.devices().contains(printerFile); }, kWaitMs));
    // An empty result means connected; otherwise it holds the reason, which the next line prints
    // with the failure.
    const std::optional<QString> failure = printing.connect(printerFile);
    ASSERT_FALSE(failure) << failure.value_or(QString()).toStdString();

    openTable("7");
    click("server_print_bill");
    EXPECT_EQ(snackText(), "🖨️ 正在本机出票 (单号 #1005)...");
    // The file was empty after SetUp, so its size shows how much was written. It is polled because
    // the message appears before the output has to be complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(printerFile).size() > 1000; }, kWaitMs))
        << "the bill's raster reached the device";
}

} // namespace
} // namespace talvorin
