// The waiter station over a fed connection service: its frame by width and
// when embedded, the exit, the quick add and the options dialog, the cart's
// rows, the buffet in the cart's prices, the guests stepper, the platform id
// field across store events, served lines leaving, the surcharge and
// discount dialog, the language of each print choice, what happens without
// a connection, and the state listeners.
#include "server_screen_fixture.h"

#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "widgets/custom_adjustment_dialog.h"
#include "widgets/smart_print_helper.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <stdexcept>

namespace talvorin {
namespace {

using test::Json;
using test::orderLine;
using test::waiterDish;

// Fixture that puts four dishes on the menu before each test. SetUp leaves start() to the test, so
// orders, links or printers can be fed before the station is built. Prices differ on purpose, so a
// wrong sum points at the dish that caused it.
class ServerStationTest : public test::ServerScreenTest {
protected:
    void SetUp() override {
        ServerScreenTest::SetUp();
        // The one dish on this menu with options, so the one whose quick add opens the dialog. M
        // and mild come first and carry no adjustment; L adds 150 and hot takes off 20, which
        // covers both signs.
        MenuItem ramen = waiterDish("101", 980, "Ramen");
        ramen.options = QList<MenuOption>{
            test::option("size", {test::choice("M"), test::choice("L", 150)}),
            test::option("spice", {test::choice("mild"), test::choice("hot", -20)})};
        // A discount price below the list price: a portion must cost 400 in the cart, not 500.
        MenuItem gyoza = waiterDish("102", 500, "Gyoza");
        gyoza.discountPrice = 400;
        setMenu({ramen, gyoza, waiterDish("103", 300, "Edamame"),
                 waiterDish("800", 2980, "Buffet Plan")});
    }

    // Builds a bill whose id follows from the table, "o-3" for table 3, so building it again for
    // the same table gives an order that updates the first. The total is reset and summed from the
    // line prices, each line counting once; options and discounts play no part in it.
    Order billOn(const QString& table, QList<OrderItem> lines) {
        Order o = test::order(QStringLiteral("o-") + table, table, std::move(lines));
        o.createdAt = kNow.subtract(Duration::minutes(25));
        o.total = 0;
        for (const OrderItem& l : o.items)
            o.total += l.menuItem.price;
        return o;
    }
    // The id given here becomes the end of the widget names, as in "server_line_early", so it must
    // be unique within a bill. The price is the caller's own and need not match the menu's price
    // for that dish id.
    OrderItem line(const QString& id, const QString& dishId, double price,
                   OrderStatus status = OrderStatus::pending) {
        OrderItem l = orderLine(waiterDish(dishId, price, "Dish " + dishId));
        l.id = id;
        l.status = status;
        return l;
    }
};

// Tries both sides of the limit: 599 must give bare icons and 600 text beside them. The tooltips
// must read the same at every width, since on a narrow bar they are the only wording left.
TEST_F(ServerStationTest, TheAppBarShowsTextButtonsAndTheStaffNameFromSixHundredPixels) {
    start();
    struct Case {
        int width;
        bool wide;
    } cases[] = {{599, false}, {600, true}, {1280, true}};
    // One station is resized through all the widths instead of being started anew, so the bar has
    // to change its form while it is live.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        frame->resize(c.width, 720);
        settle();
        // Looked up again after each resize, so the test does not rely on a button outliving the
        // change of width.
        auto* fee = find<QToolButton>("server_fee_discount_button");
        auto* sound = find<QToolButton>("server_sound_test_button");
        ASSERT_TRUE(fee && sound);
        const auto style = c.wide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        EXPECT_EQ(fee->toolButtonStyle(), style);
        EXPECT_EQ(sound->toolButtonStyle(), style);
        EXPECT_EQ(fee->toolTip(), "Fee / Discount");
        EXPECT_EQ(sound->toolTip(), "Sound Test");
        EXPECT_EQ(visible("server_operator_name"), c.wide);
        // The text is checked at 599 as well, where the label is hidden: hiding the name must not
        // empty it.
        EXPECT_EQ(labelText("server_operator_name"), "Server Staff") << "nobody signed in";
        EXPECT_TRUE(visible("server_exit_button"));
    }
}

TEST_F(ServerStationTest, EmbeddedItShowsTheTablesAlone) {
    // The argument asks for the embedded form. The bar, the exit and the banner are looked for
    // with find() and not visible(), because they must be absent and not merely hidden.
    start(true);
    EXPECT_FALSE(find("server_app_bar"));
    EXPECT_FALSE(find("server_exit_button"));
    EXPECT_FALSE(find("service_call_banner"));
    EXPECT_TRUE(visible("server_dashboard"));
}

TEST_F(ServerStationTest, ExitJoinsTheCustomerRoleAndClosesTheStation) {
    // An empty page goes underneath first. The exit closes the station by leaving its page, so the
    // stack needs something to return to: depth 2 with the station open, 1 afterwards.
    open(new QWidget);
    // The role is set to server beforehand, so that finding "customer" later can only come from
    // the exit.
    socket->joinRole("server");
    screen = push(new ServerScreen(*scope));
    ASSERT_EQ(frame->pageStack()->depth(), 2);
    click("server_exit_button");
    EXPECT_EQ(socket->role(), "customer");
    EXPECT_EQ(frame->pageStack()->depth(), 1);
}

TEST_F(ServerStationTest, QuickAddFindsTheDishAndNamesACodeThatMatchesNone) {
    start();
    openTable("5");
    // The leading # is not part of the code: "#103" finds dish 103.
    quickAdd("#103");
    ASSERT_EQ(cart("5").size(), 1);
    EXPECT_EQ(cart("5")[0].item.id, "103");
    EXPECT_FALSE(cart("5")[0].isTakeaway);
    EXPECT_TRUE(find<QLineEdit>("server_quick_add_field")->text().isEmpty());

    // Case does not matter either: "edam" finds "Edamame". The second portion is a cart entry of
    // its own, so the size goes to 2 although it is the same dish.
    quickAdd("edam");
    EXPECT_EQ(cart("5").size(), 2) << "part of a name";
    quickAdd("xyz");
    EXPECT_EQ(snackText(), "Dish code \"xyz\" not found");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_EQ(cart("5").size(), 2);
    EXPECT_TRUE(find<QLineEdit>("server_quick_add_field")->text().isEmpty())
        << "the field is emptied all the same";

    openTable("takeaway2");
    quickAdd("103");
    ASSERT_EQ(cart("takeaway2").size(), 1);
    EXPECT_TRUE(cart("takeaway2")[0].isTakeaway) << "a slot's portions are taken away";
}

TEST_F(ServerStationTest, ADishWithOptionsGoesInAfterTheDialogAndNotWhenItIsCancelled) {
    start();
    openTable("3");
    // For a dish with options the quick add only opens the dialog; the cart is filled by
    // options_confirm, which is why cancelling leaves it empty.
    quickAdd("101");
    ASSERT_TRUE(dialog("options_dialog"));
    EXPECT_EQ(find<QAbstractButton>("option_chip_size_L")->text(), "L (+¥150)");
    EXPECT_EQ(find<QAbstractButton>("option_chip_spice_hot")->text(), "hot")
        << "a negative adjustment shows no price";
    click("options_cancel");
    EXPECT_TRUE(cart("3").isEmpty());

    quickAdd("101");
    click("options_confirm");
    ASSERT_EQ(cart("3").size(), 1);
    // Confirming without a tap still records a choice for each option. An empty map here would
    // give the portion another group key and so another row in the cart.
    EXPECT_EQ(cart("3")[0].selectedOptions, (TextMap{{"size", "M"}, {"spice", "mild"}}))
        << "unchanged, the first choice of every option";

    quickAdd("101");
    click("option_chip_size_L");
    click("options_confirm");
    ASSERT_EQ(cart("3").size(), 2);
    // The key joins the dish id, the takeaway flag and the options in the order size, spice. The
    // cart's row widgets carry it in their names, so a change to its format also changes the names
    // these tests look up.
    const QString key = cartGroupKey(cart("3")[1]);
    EXPECT_EQ(key, "101__false__size:L|spice:mild");
    // 980 for the dish and 150 for L make 1130. With the plain M portion at 980, which sits in a
    // row of its own, the sum is 2110.
    EXPECT_EQ(labelText("server_cart_price_" + key), "¥1130");
    EXPECT_EQ(labelText("server_cart_sum"), "¥2110");
}

TEST_F(ServerStationTest, CartRowsFoldEqualPortionsAndTheirButtonsChangeTheCart) {
    start();
    openTable("3");
    for (int i = 0; i < 3; ++i)
        quickAdd("102");
    // Without options the key ends right after the second separator. All three portions share it
    // and fold into one row, while the cart itself still holds three entries.
    const QString key = "102__false__";
    EXPECT_EQ(labelText("server_cart_count_" + key), "3");
    EXPECT_EQ(labelText("server_cart_price_" + key), "¥1200") << "the discount price, three times";
    EXPECT_EQ(labelText("server_cart_title"), "View Cart (3)");
    EXPECT_EQ(buttonText("server_submit_button"), "Place Order (3 items)");

    // Each tap takes out one portion: 3, then 2, then 1.
    click("server_cart_minus_" + key);
    click("server_cart_minus_" + key);
    EXPECT_EQ(cart("3").size(), 1);
    // An icon cannot be compared by its looks, so the button's iconKey property is read instead:
    // the icon's number, a slash and the colour's name.
    EXPECT_EQ(find<QToolButton>("server_cart_minus_" + key)->property("iconKey").toString(),
              QString::number(int(ui::Icon::Delete)) + "/" + QColor(ui::Palette::red).name())
        << "with one portion left the minus becomes a red bin";

    // Back to two portions, so that the takeaway box has more than one entry to flip.
    click("server_cart_plus_" + key);
    auto* box = find<QAbstractButton>("server_cart_takeaway_" + key);
    ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    click(box);
    ASSERT_EQ(cart("3").size(), 2);
    EXPECT_TRUE(cart("3")[0].isTakeaway && cart("3")[1].isTakeaway) << "the whole row flips";
    // The takeaway flag is part of the key, so the row is now named with "true" and the old key no
    // longer finds it.
    EXPECT_TRUE(visible("server_cart_row_102__true__")) << "and stays one row";

    click("server_cart_clear");
    EXPECT_TRUE(cart("3").isEmpty()) << "without a confirmation";
    EXPECT_EQ(labelText("server_cart_empty"), "Cart is empty. Use quick entry to add dishes.");
    EXPECT_FALSE(visible("server_submit_button"));
}

TEST_F(ServerStationTest, TheCartShowsWhatTheBuffetWillCharge) {
    // Only dish 103 is listed as covered by the buffet, so the other prices must stay as they are.
    feed("store_status", Json{{"buffet", Json{{"itemIds", Json::array({"103"})}}}});
    // Table 4's bill already holds the plan, dish 800. It makes 103 free there, 0 instead of 300,
    // although the cart at that table has no plan in it.
    setOrders({billOn("4", {line("p", "800", 2980)})});
    start();
    openTable("4");
    quickAdd("103");
    EXPECT_EQ(labelText("server_cart_sum"), "¥0") << "the bill's plan makes the dish free";
    openTable("3");
    quickAdd("103");
    EXPECT_EQ(labelText("server_cart_sum"), "¥300") << "no plan at table 3";
    quickAdd("800");
    // The plan costs 2980 and the 103 added before it drops from 300 to 0. Charging both would
    // show 3280, so the order of adding must not matter.
    EXPECT_EQ(labelText("server_cart_sum"), "¥2980") << "a plan in the cart counts too";

    // The object maps a child table to its master: table 6 now belongs to table 4. The plan is
    // found through the link, and the submit button speaks of the active order although table 6
    // has no bill of its own.
    socket->feed("table_links_updated", Json{{"6", "4"}});
    openTable("6");
    quickAdd("103");
    EXPECT_EQ(labelText("server_cart_sum"), "¥0") << "a linked table shares its master's bill";
    EXPECT_EQ(buttonText("server_submit_button"), "Add to Active Order (1 items)");
}

TEST_F(ServerStationTest, TheGuestStepperStopsAtOneAndSendsTheCountToTheBill) {
    Order bill = billOn("3", {line("a", "103", 300)});
    // Four seats, so that the bill's count cannot be mistaken for the default of 2 shown at table
    // 5.
    bill.needSeats = 4;
    setOrders({bill});
    start();
    openTable("5");
    EXPECT_EQ(labelText("server_guests_count"), "2") << "no count and no bill";
    click("server_guests_minus");
    EXPECT_EQ(labelText("server_guests_count"), "1");
    // At 1 the minus is disabled, so the count cannot reach zero.
    EXPECT_FALSE(find<QToolButton>("server_guests_minus")->isEnabled());

    openTable("3");
    EXPECT_EQ(labelText("server_guests_count"), "4") << "the bill's seat count";
    // One tap has to land in two places: in the order the store service holds, as needSeats, and
    // in the station's own state, where chosenGuests returns it for the table.
    click("server_guests_plus");
    EXPECT_EQ(labelText("server_guests_count"), "5");
    ASSERT_FALSE(socket->orders().isEmpty());
    EXPECT_EQ(socket->orders()[0].needSeats, 5) << "the bill takes the new count";
    EXPECT_EQ(screen->state().chosenGuests("3"), 5);
}

TEST_F(ServerStationTest, ThePlatformIdBelongsToItsSlotAndSurvivesStoreEvents) {
    start();
    openTable("takeaway1");
    auto* field = find<QLineEdit>("server_platform_id_field");
    ASSERT_TRUE(field);
    field->setFocus();
    // The field rewrites what is typed: letters become capitals and the space is dropped, so "ub
    // 12" ends as "UB12".
    QTest::keyClicks(field, "ub 12");
    EXPECT_EQ(field->text(), "UB12");
    // The caret goes between UB and 12. Had it stayed at the end, a refresh that set the text
    // again and moved the caret there would go unnoticed.
    field->setCursorPosition(2);
    socket->notify(); // a store event
    settle();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(field->text(), "UB12");
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "UBX12") << "typing goes on where the caret was";

    openTable("takeaway2");
    EXPECT_TRUE(find<QLineEdit>("server_platform_id_field")->text().isEmpty())
        << "another slot's field is its own";
    // Coming back shows the id with the late X in it, so an edit made after the store event was
    // stored for the slot too.
    openTable("takeaway1");
    EXPECT_EQ(find<QLineEdit>("server_platform_id_field")->text(), "UBX12");

    // The chip is clicked twice on purpose: a plain toggle would turn the need for cutlery back on
    // at the second click.
    click("server_cutlery_no");
    EXPECT_FALSE(screen->state().needCutlery);
    click("server_cutlery_no");
    EXPECT_FALSE(screen->state().needCutlery) << "the chosen chip again changes nothing";
    EXPECT_TRUE(find<QAbstractButton>("server_cutlery_no")->isChecked());
}

TEST_F(ServerStationTest, AStoreUpdateKeepsThePanelScrolledWhereItWas) {
    QList<OrderItem> lines;
    // Fourteen lines make the panel taller than its viewport. The range has to exceed 300, or
    // setValue(300) would be cut to the maximum and the later comparison would prove little.
    for (int i = 0; i < 14; ++i)
        lines << line(QString("l%1").arg(i), "103", 300);
    setOrders({billOn("3", lines)});
    start();
    openTable("3");
    quickAdd("102");
    auto* bar = find<QScrollArea>("server_panel_scroll")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    // The same table gives the same order id, so the event updates the stored bill instead of
    // adding a second one. The line is finished at the clock's present time, so the one-minute
    // rule does not hide it.
    Order served = billOn("3", lines);
    served.items[5].status = OrderStatus::ready;
    served.items[5].finishedAt = kNow;
    feed("order_status_updated", served.toJson());
    EXPECT_EQ(bar->value(), 300);
    EXPECT_EQ(socket->orders()[0].items[5].status, OrderStatus::ready) << "the update arrived";
    EXPECT_EQ(cart("3").size(), 1) << "and the cart stayed";
}

TEST_F(ServerStationTest, ServedLinesLeaveAfterAMinuteUnlessShown) {
    OrderItem early = line("early", "101", 980, OrderStatus::ready);
    // One second short of the limit: at 59 seconds the line still shows, and the clock's single
    // step below brings it to exactly 60.
    early.finishedAt = kNow.subtract(Duration::seconds(59));
    // An adjustment line is never cooked or carried out, yet it counts among the three in "1/3"
    // and must stay on show.
    OrderItem fee = line("adj_fee", "adj_1", 500);
    fee.menuItem.category = "Adjustment";
    setOrders({billOn("3", {fee, early, line("late", "102", 500)})});
    start();
    openTable("3");
    EXPECT_TRUE(visible("server_line_early"));
    EXPECT_EQ(buttonText("server_served_toggle"), "Show Served (1/3)");

    // The test clock is moved by hand, so no real minute passes. Moving it does not redraw
    // anything by itself; the refresh timer's signal has to follow.
    clock->advance(Duration::seconds(1));
    // The timeout is raised directly and runs its slots before the call returns, so the test need
    // not wait for the timer's own interval.
    QMetaObject::invokeMethod(screen->refreshTimer(), "timeout", Qt::DirectConnection);
    settle();
    EXPECT_FALSE(visible("server_line_early")) << "60 seconds after it was finished";
    EXPECT_TRUE(visible("server_line_late"));
    EXPECT_TRUE(visible("server_line_adj_fee"));
    EXPECT_EQ(buttonText("server_served_toggle"), "Show Served (1/3)")
        << "the hidden line still counts";
    EXPECT_TRUE(visible("server_all_served_button"));

    click("server_served_toggle");
    EXPECT_TRUE(visible("server_line_early"));
    EXPECT_EQ(buttonText("server_served_toggle"), "Hide Served");
    EXPECT_TRUE(find<QLabel>("server_line_name_early")->font().strikeOut());
    // The switch is one value in the station's state and not one per table, so opening table 5
    // leaves it on.
    openTable("5");
    EXPECT_TRUE(screen->state().showServed) << "the switch holds for every table";
}

TEST_F(ServerStationTest, EveryLineServedLongAgoShowsTheAllServedBlock) {
    // Both ready and completed count as served. Finished 5 and 3 minutes ago, both lines are past
    // the minute, so without the block the bill would look empty.
    OrderItem a = line("a", "101", 980, OrderStatus::ready);
    a.finishedAt = kNow.subtract(Duration::minutes(5));
    OrderItem b = line("b", "102", 500, OrderStatus::completed);
    b.finishedAt = kNow.subtract(Duration::minutes(3));
    setOrders({billOn("3", {a, b})});
    start();
    openTable("3");
    EXPECT_TRUE(visible("server_all_served_block"));
    EXPECT_FALSE(visible("server_all_served_button")) << "nothing left to serve";
    EXPECT_EQ(buttonText("server_view_all_button"), "View All Items Details (2)");
    click("server_view_all_button");
    EXPECT_TRUE(visible("server_line_a"));
    EXPECT_TRUE(visible("server_line_b"));
}

TEST_F(ServerStationTest, APressAndHoldOnPrintBillAlwaysOffersThePrinters) {
    setOrders({billOn("3", {line("a", "101", 980)})});
    start();
    openTable("3");
    auto* print = find<QPushButton>("server_print_bill");
    ASSERT_TRUE(print);
    // Pressed without a release: the sheet has to open while the button is still down, so the wait
    // runs between the press and the release.
    QTest::mousePress(print, Qt::LeftButton, {}, print->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("printer_selection_sheet"); }, 5000));
    QTest::mouseRelease(print, Qt::LeftButton, {}, print->rect().center());
    settle();
    EXPECT_NE(snackText(), SmartPrintHelper::noPrinterText())
        << "the release is no tap: the routing without a choice does not run";
}

TEST_F(ServerStationTest, FeeOrDiscountIsForTheLastOpenedTableAndTheCardsForItsShownBill) {
    // A pickup that is ready and already paid: a fee cannot be added to it any more, which the
    // last part of this test needs.
    Order paidPickup = billOn("takeaway1", {line("p", "103", 300, OrderStatus::ready)});
    paidPickup.isPaid = true;
    setOrders({billOn("3", {line("a", "101", 980)}), paidPickup});
    start();
    // Gives nothing when no dialog is open or its content is of another type, so a missing dialog
    // shows up as a failed comparison with the expected table and not as a crash.
    const auto openedFor = [&]() -> std::optional<QString> {
        ui::Dialog* d = dialog("custom_adjustment_dialog");
        auto* content = d ? qobject_cast<CustomAdjustmentDialog*>(d->content()) : nullptr;
        return content ? content->selectedTable() : std::optional<QString>();
    };
    // Waits until the dialog has really gone. Otherwise the next case could find the old one and
    // read its table.
    const auto closeDialog = [&] {
        click("adjustment_close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog("custom_adjustment_dialog"); }, 2000));
    };
    // The order matters: the case without a table must come first, because after it a table has
    // been opened and the fallback to table 1 can no longer be seen. The station's own button
    // follows the last opened table even after the way back to the dashboard.
    const struct {
        const char* table; ///< opened before the tap, or none
        const char* button;
        const char* expected;
    } cases[] = {
        {nullptr, "server_fee_discount_button", "1"},
        {"3", "server_fee_discount_button", "3"},
        {"3", "server_fee_button", "3"},
        {"takeaway1", "server_fee_discount_button", "takeaway1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + (c.table ? c.table : "nothing"));
        if (c.table)
            openTable(c.table);
        // The station's own button stands on the dashboard, under the
        // table's page.
        if (c.table && std::string(c.button) == "server_fee_discount_button")
            click("server_back_to_tables");
        click(c.button);
        EXPECT_EQ(openedFor(), QString::fromLatin1(c.expected));
        closeDialog();
    }

    // From the card the entry joins the bill shown: table 3's gets the fee.
    openTable("3");
    click("server_fee_button");
    shoot("fee_dialog_table3");
    click("adjustment_confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog("custom_adjustment_dialog"); }, 2000));
    // Confirmed with the inputs untouched, the dialog adds one line of 1000. The bill held one
    // dish, so it now has two lines and the fee is the second.
    ASSERT_EQ(socket->orders()[0].items.size(), 2);
    EXPECT_DOUBLE_EQ(socket->orders()[0].items[1].menuItem.price, 1000);

    // A paid pickup's card: the fee is refused for that bill with its reason
    // and no fee-only order is opened beside it.
    openTable("takeaway1");
    click("server_fee_button");
    click("adjustment_confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackText().startsWith("添加失败"); }, 2000));
    EXPECT_TRUE(dialog("custom_adjustment_dialog")) << "the inputs stay";
    // Still the two orders from the start, and the pickup still has its single line: the refusal
    // must leave neither a new order nor a changed bill.
    EXPECT_EQ(socket->orders().size(), 2);
    EXPECT_EQ(socket->orders()[1].items.size(), 1);
}

TEST_F(ServerStationTest, EachPrintChoiceReachesThePrinterChoiceInItsOwnLanguage) {
    // Two printer nodes online and no printer here: every print asks which
    // node, and the sheet names the language the bill will be printed in.
    const auto node = [](const char* id, const char* name) {
        return Json{{"deviceId", id}, {"deviceName", name}, {"role", "cashier"},
                    {"printerName", "热敏小票机"}, {"isConnected", true}};
    };
    feed("online_printers_updated", Json::array({node("dev_a", "收银台一号"),
                                                 node("dev_b", "收银台二号")}));
    setOrders({billOn("3", {line("a", "101", 980)})});
    // Traditional Chinese on screen and Simplified as the first choice below: a mix-up of chosen
    // and screen language would show at once, as the two have different names.
    scope->locale().setLocale(AppLocale::zhHant());
    start();
    openTable("3");
    // Finds an entry by the flag its text begins with and passes over disabled ones. It returns
    // null when the button, the menu or the entry is missing, so the caller asserts before
    // triggering.
    const auto menuEntry = [&](const QString& startsWith) -> QAction* {
        auto* button = find<QToolButton>("server_print_language");
        if (!button || !button->menu())
            return nullptr;
        for (QAction* a : button->menu()->actions())
            if (a->isEnabled() && a->text().startsWith(startsWith))
                return a;
        return nullptr;
    };
    // A choice beginning with "server_" is a button to click, anything else the start of a menu
    // entry. The plain print button comes last on purpose: five languages were picked from the
    // menu before it, and none of them may stick.
    const struct {
        const char* choice; ///< a menu entry, or a button's name
        const char* language;
    } cases[] = {
        {"🇨🇳", "🇨🇳 简体中文"},          // chosen: the screen's script does not win
        {"🇭🇰", "🇭🇰 繁體中文"},
        {"🇯🇵", "🇯🇵 日本語"},
        {"🇺🇸", "🇺🇸 English"},
        {"🇰🇷", "🇰🇷 한국어"},
        {"server_print_ja", "🇯🇵 日本語"},
        {"server_print_bill", "🇭🇰 繁體中文"}, // none chosen: the screen's language
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const QString choice = QString::fromUtf8(c.choice);
        if (choice.startsWith("server_")) {
            click(choice);
        } else {
            QAction* entry = menuEntry(choice);
            ASSERT_TRUE(entry);
            // Triggered directly, without opening the menu, so no popup takes the input from the
            // frame.
            entry->trigger();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("printer_selection_sheet"); }, 5000));
        EXPECT_TRUE(labelText("printer_sheet_subtitle").endsWith(QString::fromUtf8(c.language)))
            << labelText("printer_sheet_subtitle").toStdString();
        // The sheet has to be gone before the next case, or the wait for it to open would be met
        // by the one left over.
        click("printer_sheet_close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("printer_selection_sheet"); }, 5000));
    }
}

// Orders are fed into the service here without a connection. Filling the cart works locally;
// submitting, serving a line and checking out must each refuse, say so and leave the state as it
// was.
TEST_F(ServerStationTest, WithoutAConnectionNothingIsSentAndNothingChanges) {
    setOrders({billOn("3", {line("a", "101", 980)})});
    start();
    openTable("5");
    quickAdd("103");
    click("server_submit_button");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_EQ(cart("5").size(), 1) << "the cart stays";
    // Nothing is noted as on its way. An entry left here would make the cart look sent and still
    // waiting for the store's answer.
    EXPECT_TRUE(screen->state().sending.isEmpty());
    EXPECT_EQ(socket->orders().size(), 1) << "no order made on this terminal alone";

    openTable("3");
    click("server_line_action_a");
    EXPECT_EQ(snackText(), "Network disconnected or timeout, failed to update dish. Please retry!");
    EXPECT_EQ(ui::SnackBarHost::of(screen)->current().durationMs, 2000);
    // The line stays pending: its status must not run ahead of the store and show a dish as served
    // that the other terminals still see as open.
    EXPECT_EQ(socket->orders()[0].items[0].status, OrderStatus::pending);

    click("server_checkout_button");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.");
    EXPECT_FALSE(socket->orders()[0].isPaid);
}

TEST_F(ServerStationTest, StateListenersRunInOrderAndAFailingOneIsSkipped) {
    start();
    // Each listener is tied to an object, and removal goes by that object, so everything
    // registered under it leaves together.
    QObject first, failing, last;
    QStringList calls;
    screen->addStateListener(&first, [&] { calls << "first"; });
    screen->addStateListener(&failing, [&] {
        calls << "failing";
        // The exception must stop neither the listeners after it nor the hook, and it must not
        // reach the caller of updateState().
        throw std::runtime_error("broken listener");
    });
    screen->addStateListener(&last, [&] {
        calls << "last";
        screen->removeStateListener(&first); // a listener may change the list
    });
    // A second listener under the same object, placed after "last". By its turn "last" has removed
    // it, so it must not run even in the round already under way, and "again" appears in neither
    // list.
    screen->addStateListener(&first, [&] { calls << "again"; });
    screen->setOrderScreenRebuildHook([&] { calls << "hook"; });
    // The change is applied although one listener throws: selectedTableId is "7" afterwards. The
    // hook runs once the listeners are through.
    screen->updateState([](waiter::ServerState& s) { s.selectedTableId = "7"; });
    EXPECT_EQ(calls, (QStringList{"first", "failing", "last", "hook"}));
    EXPECT_EQ(screen->state().selectedTableId, "7");
    calls.clear();
    // A change that alters nothing still notifies. With both of first's listeners gone, the round
    // is failing, last and the hook.
    screen->updateState([](waiter::ServerState&) {});
    EXPECT_EQ(calls, (QStringList{"failing", "last", "hook"}));
}

} // namespace
} // namespace talvorin
