// Placing and appending from the customer screen against the store peer: what
// the kiosk sends for a bound table, a linked child table, a takeaway for a
// time, table reservations with and without dishes and a buffet plan, and
// how the cart follows the store's confirmation or error.
#include "customer_screen_fixture.h"
#include "platform/clock.h"
#include "screens/cashier/order_history_screen.h"

#include <QLabel>

#include <QPlainTextEdit>

namespace talvorin {
namespace {

using test::Json;

// Drives the real customer screen against a store peer. start() opens the screen and waits until
// both sides are connected, add() and confirm() act as the guest, sent() reads what reached the
// peer, and waitForEmptyCart() shows that the confirmation has been handled. The helpers share
// `screen`, which start() sets, and `seen_`, the peer's sequence number up to which events have
// been read, so start() comes first in a test.
class CustomerOrderingPeerTest : public test::PeerScreenTest {
protected:
    /// The screen on a kiosk bound to `table` (none: unbound), once the
    /// store's menu and orders are in.
    void start(const std::optional<QString>& table) {
        // The preference is written before the scope and the screen exist, so both start with the
        // binding in place. With nullopt nothing is written here.
        if (table)
            prefs->setString(QStringLiteral("kiosk_table_id"), *table);
        startScope();
        showFrame({1280, 720});
        screen = open(new CustomerScreen(*scope));
        // add() searches the socket's menu, and some tests expect the sample store's own orders,
        // so both lists have to arrive first. A failed ASSERT returns from this helper only, not
        // from the calling test.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return socket().menu().size() > 20 && socket().orders().size() >= 4; }, kWaitMs));
        // The wait above looks at the kiosk's data. This one looks from the other side, until the
        // peer lists a client with the customer role.
        ASSERT_TRUE(peer.waitForClient(
            [](const test::PeerClient& c) { return c.role == "customer"; }, kWait));
    }
    void add(const QString& id) {
        // The dish comes from the menu the store sent, not from a fixture, so its price and flags
        // are the store's. The first match ends the method, and FAIL() is reached only when no
        // dish has the id.
        for (const MenuItem& item : socket().menu()) {
            if (item.id == id) {
                screen->addToCart(item);
                settle();
                return;
            }
        }
        FAIL() << "no dish " << id.toStdString();
    }
    /// Opens the sheet, writes the note and confirms.
    void confirm(const QString& note = {}) {
        click("cart_bar_view_cart");
        // An empty argument leaves the field untouched instead of clearing it. The order error
        // test relies on this: its second confirm() goes out with the note that was kept from the
        // first try.
        if (!note.isEmpty()) {
            auto* field = frame->findChild<QPlainTextEdit*>("cart_sheet_note");
            ASSERT_NE(field, nullptr);
            field->setPlainText(note);
        }
        click("cart_sheet_confirm");
    }
    /// The next `event` sent after the ones seen so far.
    Json sent(const std::string& event) {
        // All event names share one mark, so events must be asked for in the order they were sent:
        // reading an append_to_order moves the mark past any place_order before it. After a
        // timeout the result is a null Json, which the is_object() checks in the tests catch.
        const auto got = peer.waitForEvent(event, kWait, "all", seen_);
        if (!got)
            return Json();
        seen_ = got->seq;
        return got->args.at(0);
    }
    bool waitForEmptyCart() {
        return QTest::qWaitFor(
            [&] {
                // The refresh belongs inside the polled condition: each round brings the screen up
                // to date before its cart is read. The result is false if entries remain when the
                // time runs out.
                screen->refreshNow();
                return screen->state().cart.isEmpty();
            },
            kWaitMs);
    }

    /// The order history the app bar's button opens, brought up to date.
    OrderHistoryScreen* openHistory() {
        click("orderHistoryButton");
        auto* history = find<OrderHistoryScreen>("order_history_screen");
        // The page may not have opened. The null pointer is then passed on, and callers assert on
        // it before use.
        if (history)
            history->refreshNow();
        return history;
    }
    /// The ids of the store's orders that pass `keep`, in the store's order.
    QStringList storeOrders(const std::function<bool(const Order&)>& keep) {
        // No sorting happens here. A caller that cares only about which orders are present has to
        // sort both lists before comparing them.
        QStringList out;
        for (const Order& o : socket().orders()) {
            if (keep(o))
                out.append(o.id);
        }
        return out;
    }

    // Null until start() has opened the screen.
    CustomerScreen* screen = nullptr;
    std::int64_t seen_ = 0;
};

TEST_F(CustomerOrderingPeerTest, ABoundTablePlacesANewOrderAndThenAppendsToIt) {
    start(QStringLiteral("8"));
    add("201");
    // The same dish twice makes two cart entries, and each goes out as its own line. This is why
    // two items are expected below and not one with a quantity.
    add("201");
    // The spaces around the note are there to show trimming: the peer must receive "no ice".
    confirm(QStringLiteral("  no ice  "));
    const Json placed = sent("place_order");
    ASSERT_TRUE(placed.is_object());
    EXPECT_EQ(placed["tableId"], "8");
    EXPECT_EQ(placed["message"], "no ice");
    EXPECT_EQ(placed["reservationTime"], nullptr) << "a bound table orders for now";
    EXPECT_EQ(placed["languageCode"], "en");
    EXPECT_EQ(placed["scriptCode"], nullptr);
    EXPECT_EQ(placed["customerId"], socket().customerId()->toStdString());
    ASSERT_EQ(placed["items"].size(), 2u);
    EXPECT_EQ(placed["items"][0]["id"], "201");
    EXPECT_EQ(placed["items"][0]["isTakeaway"], false);
    // A placement sends an empty selection as an empty object. The append further down leaves the
    // key out instead.
    EXPECT_EQ(placed["items"][0]["selectedOptions"], Json::object());

    ASSERT_TRUE(waitForEmptyCart()) << "the confirmation empties the cart";
    EXPECT_EQ(snackText(), "Order placed successfully!");
    EXPECT_TRUE(screen->state().note.isEmpty());
    // The order is looked up only after the emptied cart has shown that the store's confirmation
    // arrived.
    const auto order = std::find_if(socket().orders().begin(), socket().orders().end(),
                                    [](const Order& o) { return o.tableId == "8"; });
    ASSERT_NE(order, socket().orders().end());
    // The id is copied because the iterator points into the socket's order list, which may change
    // when the next dishes are sent.
    const QString orderId = order->id;

    add("202");
    confirm();
    const Json appended = sent("append_to_order");
    ASSERT_TRUE(appended.is_object());
    EXPECT_EQ(appended["orderId"], orderId.toStdString());
    EXPECT_EQ(appended["message"], nullptr) << "an empty note sends no message";
    ASSERT_EQ(appended["items"].size(), 1u);
    EXPECT_EQ(appended["items"][0]["id"], "202");
    EXPECT_FALSE(appended["items"][0].contains("selectedOptions")) << "no options: null";
    ASSERT_TRUE(waitForEmptyCart());
    // eventsNamed() is not bound to `seen_`, so the first placement is still counted. Exactly one
    // means that the second confirm() sent only an append.
    EXPECT_TRUE(peer.eventsNamed("place_order").size() == 1) << "no second order";
}

TEST_F(CustomerOrderingPeerTest, ALinkedChildTableAddsToTheMastersBillWithItsSeat) {
    start(QStringLiteral("6")); // linked to table 5, which has order 1002
    add("203");
    confirm(QStringLiteral("spicy"));
    const Json appended = sent("append_to_order");
    ASSERT_TRUE(appended.is_object());
    EXPECT_EQ(appended["orderId"], "1002");
    // The master's bill collects dishes from several tables, so the child table is named twice: as
    // a prefix of the message and, on the line itself, as an extra option.
    EXPECT_EQ(appended["message"], "[来自6号桌] spicy");
    EXPECT_EQ(appended["items"][0]["selectedOptions"]["座位/桌号"], "6桌");
    ASSERT_TRUE(waitForEmptyCart());
}

TEST_F(CustomerOrderingPeerTest, TakeawayAndTableReservationsCarryTheChosenTime) {
    // One unbound kiosk goes through four steps: a takeaway, an append to it, a table reservation
    // with dishes and one without. Each step with dishes waits for an empty cart, since leftover
    // entries would go out with the next order.
    start(std::nullopt);
    const DateTime pickUp = DateTime::utc(2031, 5, 2, 9, 30);
    // Zero seats together with a time make this a takeaway order. The reservations below ask for 2
    // and 4 seats and go out under "R".
    screen->setReservationDetails(pickUp, 0, QStringLiteral("Aoi"), QStringLiteral("09012345678"));
    settle();
    add("201");
    confirm();
    Json placed = sent("place_order");
    ASSERT_TRUE(placed.is_object());
    EXPECT_EQ(placed["tableId"], "takeaway");
    // The text is parsed before comparing, so the check is on the moment itself and not on how the
    // time is written.
    EXPECT_EQ(DateTime::tryParse(placed["reservationTime"].get<std::string>()), pickUp);
    EXPECT_EQ(placed["customerName"], "Aoi");
    EXPECT_EQ(placed["phoneNumber"], "09012345678");
    EXPECT_EQ(placed["needSeats"], 0);
    EXPECT_EQ(placed["items"][0]["isTakeaway"], true);
    EXPECT_EQ(placed["message"], "") << "a placement sends the empty note as text";
    ASSERT_TRUE(waitForEmptyCart());
    EXPECT_EQ(socket().customerName(), "Aoi") << "the contact is kept after ordering";

    // The same slot again: the guest is asked and the dishes join the order.
    add("202");
    confirm();
    // The append waits for the guest's answer, so the dialog has to be open and confirmed before
    // sent() can find the event.
    ASSERT_TRUE(overlayOpen("existing_order_dialog"));
    click("existing_order_confirm");
    const Json appended = sent("append_to_order");
    ASSERT_TRUE(appended.is_object());
    const auto pickUpOrder =
        std::find_if(socket().orders().begin(), socket().orders().end(), [&](const Order& o) {
            return o.tableId == "takeaway" && o.reservationTime == pickUp;
        });
    ASSERT_NE(pickUpOrder, socket().orders().end());
    EXPECT_EQ(appended["orderId"], pickUpOrder->id.toStdString());
    ASSERT_TRUE(waitForEmptyCart());

    // A table reservation with dishes.
    const DateTime dinner = DateTime::utc(2031, 5, 3, 10, 0);
    // A new time as well as new seats: no order exists for this slot yet, so the cart is placed at
    // once and no dialog asks about joining one.
    screen->setReservationDetails(dinner, 2, QStringLiteral("Aoi"), QStringLiteral("09012345678"));
    settle();
    add("203");
    confirm();
    placed = sent("place_order");
    EXPECT_EQ(placed["tableId"], "R");
    EXPECT_EQ(placed["needSeats"], 2);
    EXPECT_EQ(placed["items"].size(), 1u);
    EXPECT_EQ(placed["items"][0]["isTakeaway"], false);
    ASSERT_TRUE(waitForEmptyCart());

    // A seat-only reservation for another time: "R" without lines, and its
    // confirmation shows the reservation.
    const DateTime lunch = DateTime::utc(2031, 5, 4, 3, 0);
    screen->setReservationDetails(lunch, 4, QStringLiteral("Aoi"), QStringLiteral("09012345678"));
    settle();
    // With no dishes there is no cart sheet to confirm. The reservation has its own button, and
    // the payload carries an empty array of items.
    click("confirm_table_reservation");
    placed = sent("place_order");
    EXPECT_EQ(placed["tableId"], "R");
    EXPECT_EQ(placed["items"], Json::array());
    EXPECT_EQ(placed["needSeats"], 4);
    EXPECT_EQ(DateTime::tryParse(placed["reservationTime"].get<std::string>()), lunch);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlayOpen("reservation_success_dialog"); },
                                kWaitMs));
    settle();
    EXPECT_EQ(shown("reserve_only_bar"), nullptr) << "the reservation is in the list now";
}

// The sample store holds other guests' orders: a reservation with a phone
// number and a message, and orders of tables 3, 5 and 7 from other terminals.
TEST_F(CustomerOrderingPeerTest, AnUnboundKiosksHistoryListsOnlyItsOwnOrders) {
    start(std::nullopt);
    // A seat-only reservation two days ahead, well past the 12 hours that
    // staff see of reservations to come.
    const DateTime visit = Clock::now().toUtc().add(Duration::hours(48));
    screen->setReservationDetails(visit, 2, QStringLiteral("Aoi"), QStringLiteral("09012345678"));
    settle();
    click("confirm_table_reservation");
    ASSERT_TRUE(sent("place_order").is_object());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("reservation_success_dialog"); },
                                kWaitMs));
    // The dialog is closed first so that openHistory() can use the app bar's button without an
    // overlay in front.
    dialog("reservation_success_dialog")->close();
    settle();
    // Own orders are recognised by this terminal's customer id. The list must hold exactly one,
    // because it is compared with the history as a whole below.
    const QStringList own = storeOrders([&](const Order& o) {
        return o.customerId == socket().customerId() && o.reservationTime.has_value();
    });
    ASSERT_EQ(own.size(), 1);
    // At least two "R" orders are needed, this kiosk's and another guest's. Without the second, a
    // history that filtered nothing could pass.
    ASSERT_FALSE(storeOrders([](const Order& o) { return o.tableId == "R"; }).size() < 2)
        << "the sample store's own reservation is there too";

    OrderHistoryScreen* history = openHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->shownOrderIds(), own) << "with the reservation chosen";
    shoot(QStringLiteral("history_unbound"));
    auto* card = history->findChild<QWidget*>(QStringLiteral("order_history_card_") + own[0]);
    ASSERT_NE(card, nullptr);
    // The number has 11 digits: seven become stars and the last four, 5678, stay readable.
    EXPECT_EQ(card->findChild<QLabel*>("order_history_contact")->text(),
              QStringLiteral("Contact: *******5678"));
    for (QLabel* label : history->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("5555"))) << "another guest's number";
    // The first history page is left before the second is pushed, so the top of the page stack is
    // the page under test.
    click("app_bar_back_button");

    // Without a reservation choice: still this kiosk's orders only.
    push(new OrderHistoryScreen(*scope, std::nullopt, std::nullopt));
    auto* plain = dynamic_cast<OrderHistoryScreen*>(frame->pageStack()->top());
    ASSERT_NE(plain, nullptr);
    plain->refreshNow();
    EXPECT_EQ(plain->shownOrderIds(), own);
}

TEST_F(CustomerOrderingPeerTest, ABoundKiosksHistoryListsItsTablesOrders) {
    start(QStringLiteral("3"));
    add("201");
    confirm();
    ASSERT_TRUE(waitForEmptyCart());
    // Chosen by table id alone, whichever terminal placed the order. The unbound kiosk's test
    // filters by customer id instead.
    const QStringList table3 = storeOrders([](const Order& o) { return o.tableId == "3"; });
    ASSERT_FALSE(table3.isEmpty());

    OrderHistoryScreen* history = openHistory();
    ASSERT_NE(history, nullptr);
    QStringList shown = history->shownOrderIds();
    // Both lists are sorted because this test is about which orders appear, not about their order
    // on the page.
    shown.sort();
    QStringList want = table3;
    want.sort();
    EXPECT_EQ(shown, want) << "the table's bill, also where another terminal opened it";
    shoot(QStringLiteral("history_table_3"));
}

TEST_F(CustomerOrderingPeerTest, ABuffetPlanMakesTheListedDishesZeroAndChargesThePlan) {
    start(QStringLiteral("4"));
    add("201"); // on the store's buffet list
    add("800");
    // The plan stands between two portions of the listed dish, so the result may not depend on
    // whether the dish was added before or after the plan.
    add("201");
    confirm();
    const Json placed = sent("place_order");
    ASSERT_TRUE(placed.is_object());
    ASSERT_EQ(placed["items"].size(), 3u);
    EXPECT_EQ(placed["items"][0]["price"], 0.0);
    EXPECT_EQ(placed["items"][0]["discountPrice"], nullptr);
    EXPECT_EQ(placed["items"][1]["id"], "800");
    EXPECT_EQ(placed["items"][1]["price"], 2980.0);
    // The total also covers the third line, whose price is not checked by itself: 0 + 2980 + 0. A
    // charged second portion of 201 would raise it.
    EXPECT_EQ(placed["total"], 2980.0);
    ASSERT_TRUE(waitForEmptyCart());
}

TEST_F(CustomerOrderingPeerTest, AnOrderErrorKeepsTheCartAndTheNoteWithARedSnackBar) {
    start(QStringLiteral("8"));
    // Set before confirming, so that the next place_order is answered with this error. It applies
    // once, which lets the second attempt at the end succeed.
    peer.interceptNext("place_order", "order_error", Json{{"message", "Kitchen closed"}});
    add("201");
    confirm(QStringLiteral("no ice"));
    // The snack bar is the sign that the error has arrived. The cart and the note are checked only
    // afterwards, or they would look kept simply because no answer had come yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText() == "Kitchen closed"; }, kWaitMs));
    EXPECT_EQ(frame->snackBars()->current().kind, ui::SnackKind::Error);
    EXPECT_EQ(screen->state().cart.size(), 1);
    EXPECT_EQ(screen->state().note, "no ice");
    EXPECT_FALSE(screen->isOrderOnItsWay()) << "the guest may try again at once";

    // Nothing is added or typed again: the kept cart and note are what this second attempt sends.
    confirm();
    ASSERT_TRUE(waitForEmptyCart());
    EXPECT_TRUE(screen->state().note.isEmpty());
}

} // namespace
} // namespace talvorin
