// The table order screen and the dashboard over a fed connection service:
// the order screen's bar by table and bill, its layout by width, the bottom
// bar, the category chips, the search that filters as the waiter types and
// survives store events, taps on dish cards; the dashboard's tiles and the
// sheet of a linked table; and that nothing moves or links while the
// station is not connected.
#include "server_screen_fixture.h"

#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/waiter/server_details_panel.h"
#include "screens/waiter/server_dish_grid.h"
#include "screens/waiter/server_widgets.h"
#include "widgets/count_badge.h"

#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

namespace talvorin {
namespace {

using test::Json;
using test::orderLine;
using test::waiterDish;

// Holds a menu of six dishes and helpers that tap and type through mouse and key events and read
// the result from the grid's model. The dishes are picked for their edge cases: one with options,
// one sold out, one with blanks around its category and one with a letter in its id.
class ServerOrderScreenTest : public test::ServerScreenTest {
protected:
    void SetUp() override {
        ServerScreenTest::SetUp();
        MenuItem ramen = waiterDish("101", 1200, "Ramen");
        // Having an option is what makes a tap on 101 open the options dialog instead of adding a
        // portion at once.
        ramen.options = QList<MenuOption>{test::option("size", {test::choice("M")})};
        MenuItem tea = waiterDish("305", 300, "Green Tea");
        tea.category = "NonAlcoholicBeverages";
        MenuItem gone = waiterDish("9", 500, "Sold Dish");
        gone.soldOutIndefinite = true;
        menu = {
            waiterDish("20", 500, "Beef Bowl"), ramen, tea, gone, waiterDish("10", 800, "Gyoza"),
            waiterDish("A2", 400, "Edamame")};
        // menu[4] is dish 10. The chip, its key and the filter must all work with the trimmed
        // "Drinks".
        menu[4].category = " Drinks ";
        // start() is left to the tests, so that they can feed orders and table links before it.
        setMenu(menu);
    }
    // The total is taken as given and not summed: two lines of 500 with a total of 3480 is a valid
    // call. When 3480 then shows on screen, it came from the bill and not from its lines.
    Order bill(const QString& id, const QString& table, int lines, double total) {
        Order o = test::order(id, table);
        for (int i = 0; i < lines; ++i) {
            OrderItem l = orderLine(menu[0]);
            // Each line needs its own id, such as "o3-l0" and "o3-l1", because every line is made
            // from the same dish.
            l.id = QStringLiteral("%1-l%2").arg(id).arg(i);
            o.items.append(l);
        }
        o.total = total;
        o.createdAt = kNow.subtract(Duration::minutes(10));
        return o;
    }
    // Null while no table's page is open, which the tests use as a check. The helpers below read
    // through it unchecked, so open a table first.
    waiter::ServerTableOrderScreen* page() const { return screen->orderScreen(); }
    // Reads the model's rows, not painted cards, so dishes scrolled out of view are included.
    QStringList gridIds() const {
        QStringList ids;
        for (const waiter::DishCardView& v : page()->grid()->model()->rows())
            ids.append(v.id);
        return ids;
    }
    // Clicks the middle of the dish's card in the view. An ASSERT in here leaves only this helper;
    // the calling test runs on and fails at its next check.
    void tapCard(const QString& id) {
        QListView* view = page()->grid()->view();
        const QRect card = page()->grid()->cardRect(id);
        ASSERT_FALSE(card.isEmpty()) << id.toStdString();
        // Scrolling moves the cards, so the rectangle is asked for again in the click below. The
        // one taken before serves only to show that the card exists.
        view->scrollTo(page()->grid()->model()->index(page()->grid()->model()->rowOf(id)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          page()->grid()->cardRect(id).center());
        settle();
    }
    // Keys go in at the cursor and add to the text already there, so a test clears the field
    // before it types a new query.
    void type(const QString& text) {
        QLineEdit* field = page()->searchField();
        field->setFocus();
        QTest::keyClicks(field, text);
        settle();
    }

    // Kept so that tests can index it and feed the same list again: bill() makes its lines from
    // menu[0].
    QList<MenuItem> menu;
};

TEST_F(ServerOrderScreenTest, TheBarFollowsTheTableAndItsBill) {
    Order paidTakeaway = bill("o2", "takeaway2", 1, 500);
    paidTakeaway.isPaid = true;
    Order paidDineIn = bill("o4", "4", 1, 500);
    paidDineIn.isPaid = true;
    setOrders({bill("o3", "3", 2, 3480), paidTakeaway, paidDineIn, bill("o5", "5", 1, 900)});
    // The key is the linked table and the value its master: 6 hangs on 5. Table 5 has an unpaid
    // bill of 900, so showing the master's bill on page 6 would change the fill, the pill and the
    // buttons.
    feed("table_links_updated", Json{{"6", "5"}});
    start();
    struct Case {
        QString table;
        QRgb fill;
        QString pill;
        // Link follows the kind of table: shown for dine-in tables and hidden for takeaway slots.
        // Transfer and print follow the bill: shown for tables 3 and takeaway2, hidden wherever
        // the pill says "Vacant".
        bool link, transfer, print;
        const char* guards;
    } cases[] = {
        {"3", ui::Palette::red700, "¥3480", true, true, true, "an unpaid dine-in bill"},
        {"4", ui::Palette::green700, "Vacant", true, false, false,
         "a paid dine-in bill is settled"},
        {"takeaway1", ui::Palette::blue700, "Vacant", false, false, false, "a free slot"},
        {"takeaway2", ui::Palette::orange700, "Paid Online", false, true, true,
         "a paid slot waits for pickup"},
        {"6", ui::Palette::green700, "Vacant", true, false, false,
         "a linked table shows no bill of its master here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // A linked table's tile opens its sheet; its page opens from there
        // or from the station.
        screen->openTable(c.table);
        settle();
        ASSERT_TRUE(page());
        EXPECT_EQ(page()->tableId(), c.table);
        auto* bar = find<QWidget>("server_order_bar");
        ASSERT_TRUE(bar);
        // The colour is read from the painted bar, near its top edge at half width. Anything drawn
        // over that spot would fail this check although the fill is right.
        EXPECT_EQ(bar->grab().toImage().pixel(bar->width() / 2, 2), c.fill);
        EXPECT_EQ(find<waiter::Pill>("server_order_status_pill")->text(), c.pill);
        EXPECT_EQ(visible("server_order_link_button"), c.link);
        EXPECT_EQ(visible("server_order_transfer_button"), c.transfer);
        EXPECT_EQ(visible("server_order_print_button"), c.print);
        EXPECT_TRUE(visible("server_order_sound_button"));
        EXPECT_EQ(screen->state().selectedTableId, c.table);
    }
    click("server_back_to_tables");
    EXPECT_FALSE(page());
    EXPECT_TRUE(visible("table_grid_cell_1"));
}

TEST_F(ServerOrderScreenTest, NarrowerThanNineHundredItHasTabsAndABottomBar) {
    setOrders({bill("o3", "3", 4, 2400)});
    start();
    openTable("3");
    struct Case {
        int width;
        // 899 and 900 are the two sides of the limit. The order of the rows matters as well: the
        // page goes narrow, wide and narrow again, and the last row leaves it at 412, which the
        // rest of the test needs for its tabs and bottom bar.
        bool tabs;
    } cases[] = {{899, true}, {900, false}, {1280, false}, {412, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        frame->resize(c.width, 800);
        settle();
        EXPECT_EQ(page()->isWide(), !c.tabs);
        EXPECT_EQ(visible("server_order_tabs"), c.tabs);
        EXPECT_EQ(visible("server_bottom_bar"), c.tabs);
        EXPECT_TRUE(visible("server_dish_grid"));
        EXPECT_EQ(visible("server_details_panel"), !c.tabs) << "narrow: the menu tab first";
    }
    // The cart is still empty, so the bar sums up the bill: four lines and the total given to
    // bill().
    EXPECT_EQ(labelText("server_bottom_summary"), "Occupied: 4品 • ¥2400");
    click("server_view_bill_button");
    EXPECT_EQ(page()->currentTab(), 1);
    EXPECT_TRUE(visible("server_details_panel"));
    EXPECT_FALSE(visible("server_dish_grid"));

    // Three entries of 500, 500 and 1200: the sum, the count and the tab.
    page()->setCurrentTab(0);
    settle();
    tapCard("20");
    tapCard("20");
    // Dish 101 has an option, so this opens the dialog, and the entry reaches the cart only with
    // the confirm below.
    quickAdd("101");
    click("options_confirm");
    ASSERT_EQ(cart("3").size(), 3);
    EXPECT_EQ(labelText("server_bottom_sum"), "¥2200");
    EXPECT_EQ(labelText("server_bottom_selected"), "Selected 3");
    EXPECT_EQ(find<CountBadge>("server_bottom_badge")->count(), 3);
    auto* tabs = find<QTabBar>("server_order_tabs");
    EXPECT_EQ(tabs->tabText(1), "Cart && Bill (3)") << "the & shows, no shortcut mark";
    // The count is also kept as the tab's data, apart from the text, so it can be read without
    // parsing a label.
    EXPECT_EQ(tabs->tabData(1).toInt(), 3);
    // Once the cart holds something, its figures take the place of the bill's summary.
    EXPECT_FALSE(visible("server_bottom_summary"));
    click("view_cart_button");
    EXPECT_EQ(page()->currentTab(), 1);

    // A store event keeps the tab.
    setOrders({bill("o3", "3", 5, 2900)});
    EXPECT_EQ(page()->currentTab(), 1);
}

TEST_F(ServerOrderScreenTest, ChipsAndSearchFilterTheGridAndSurviveStoreEvents) {
    start();
    openTable("2");
    QStringList chips;
    for (const QString& key : QStringList{"All", "Dishes", "NonAlcoholicBeverages", "Drinks"})
        EXPECT_TRUE(visible("server_category_" + key)) << key.toStdString();
    // The chip is found by its key but shows its label; the two differ here.
    EXPECT_EQ(find<QAbstractButton>("server_category_NonAlcoholicBeverages")->text(),
              "Non-Alcoholic Beverages");
    EXPECT_EQ(gridIds(), (QStringList{"9", "10", "20", "101", "305", "A2"}))
        << "never ordered: numbers by value, then other ids";

    click("server_category_Drinks");
    EXPECT_EQ(page()->selectedCategory(), "Drinks");
    EXPECT_EQ(gridIds(), QStringList{"10"}) << "a category with blanks around it";
    click("server_category_All");

    type("2");
    EXPECT_EQ(page()->searchQuery(), "2");
    EXPECT_EQ(gridIds(), QStringList{"20"});
    QLineEdit* field = page()->searchField();
    // Setting a QLineEdit's text moves its cursor to the end. With the cursor put at the front,
    // position 0 after the events shows that the page did not write the text back.
    field->setCursorPosition(0);
    // The count must have grown after the events. Without that, the checks on the field would also
    // pass if no event had reached the page.
    const int refreshes = page()->refreshCount();
    setOrders({bill("o7", "7", 1, 500)});
    feed("menu_data", test::menuJson(menu));
    EXPECT_GT(page()->refreshCount(), refreshes);
    EXPECT_EQ(field->text(), "2");
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(gridIds(), QStringList{"20"});

    field->clear();
    type("zz");
    EXPECT_TRUE(gridIds().isEmpty());
    EXPECT_TRUE(visible("server_dish_grid_empty"));
    // The message carries the typed text, so it has to follow the query and not only the empty
    // grid.
    EXPECT_EQ(labelText("server_dish_grid_empty"), "Dish code \"zz\" not found");
    field->clear();
    settle();
    // Clearing the field is enough to bring the six dishes back; the chip is still All.
    EXPECT_EQ(gridIds().size(), 6);

    // Submitting a lone # adds nothing and says nothing.
    quickAdd("#");
    EXPECT_TRUE(cart("2").isEmpty());
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
    // The leading # is dropped for adding as it is for searching, so this adds dish 20.
    quickAdd("#20");
    EXPECT_EQ(cart("2").size(), 1);
    EXPECT_TRUE(field->text().isEmpty()) << "the field empties after an add";
    // The query has to empty along with the field, or the grid would stay filtered by a text
    // nobody can see.
    EXPECT_EQ(page()->searchQuery(), "");
}

TEST_F(ServerOrderScreenTest, TheGridKeepsItsScrollPlaceAndItsCardsAcrossStoreEvents) {
    QList<MenuItem> big;
    // Ids run from 100 to 139, so a dish's index is its id less 100.
    for (int i = 0; i < 40; ++i)
        big.append(waiterDish(QString::number(100 + i), 500, QStringLiteral("Dish %1").arg(i)));
    setMenu(big);
    start();
    openTable("4");
    QScrollBar* bar = page()->grid()->view()->verticalScrollBar();
    // A scroll bar cuts a value down to its maximum. If the grid were shorter, 400 would not be
    // reached and the check at the end would mean nothing.
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(400);
    // Taken before the events and read after them, so the grid has to keep the same model object
    // through both.
    const auto* model = page()->grid()->model();
    setOrders({bill("o4", "4", 2, 1000)});
    // big[5] is dish 105. Its price goes from 500 to 650 while the other 39 dishes stay equal.
    big[5].price = 650;
    setMenu(big);
    EXPECT_EQ(bar->value(), 400) << "a store event does not move the grid";
    EXPECT_EQ(model->lastChanges().changed, 1) << "only the dish whose price changed";
    // The changed dish must be updated in its row. Taking rows out and putting them back would
    // show the same prices but be counted here.
    EXPECT_EQ(model->lastChanges().inserted + model->lastChanges().removed, 0);
    EXPECT_EQ(model->row(model->rowOf("105")).price, "¥650");
}

TEST_F(ServerOrderScreenTest, TappingACardAddsAPortionButNotWhenSoldOut) {
    start();
    openTable("takeaway3");
    tapCard("20");
    tapCard("20");
    ASSERT_EQ(cart("takeaway3").size(), 2);
    EXPECT_TRUE(cart("takeaway3")[0].isTakeaway) << "a slot's portions are taken away";
    const waiter::ServerDishModel* model = page()->grid()->model();
    // The card's count has to follow the cart without a store event, since only taps happened.
    EXPECT_EQ(model->row(model->rowOf("20")).inCart, 2);
    tapCard("9");
    EXPECT_EQ(cart("takeaway3").size(), 2) << "a sold-out card does not react";
    tapCard("101");
    EXPECT_TRUE(dialog("options_dialog")) << "options first";
    // Cancelling drops the portion: the cart keeps its two entries.
    click("options_cancel");
    EXPECT_EQ(cart("takeaway3").size(), 2);
}

TEST_F(ServerOrderScreenTest, TilesShowBillsCallsAndLinksAndALinkedTableOpensItsSheet) {
    Order o3 = bill("o3", "3", 2, 1000);
    o3.needSeats = 5;
    // One of the two lines is ready, which gives "Served 1/2" below. The 5 in the tile's corner
    // comes from needSeats.
    o3.items[0].status = OrderStatus::ready;
    setOrders({o3});
    feed("table_links_updated", Json{{"6", "3"}});
    // The call is for table 6, which is linked to 3. It must mark tile 6 and leave the master's
    // tile alone, although the bill's figures are shared between them.
    feed("active_service_calls", Json::array({Json{{"id", "c1"},
                                                   {"tableId", "6"},
                                                   {"customerName", ""},
                                                   {"reason", "Water"},
                                                   {"time", kNow.toUtc().toIso8601String()}}}));
    start();
    EXPECT_FALSE(visible("server_reservation_banner")) << "no reservation, no empty box";
    auto* dash = screen->dashboard();
    const waiter::TileView& t3 = dash->tile("3")->view();
    EXPECT_EQ(t3.family, waiter::TileFamily::dineInOccupied);
    EXPECT_EQ(t3.cornerText, "5");
    EXPECT_EQ(t3.progress, "Served 1/2");
    EXPECT_EQ(t3.linkTag, "Linked: 6");
    EXPECT_EQ(t3.total, "¥1000");
    EXPECT_FALSE(t3.serviceCall) << "the call is the child's own";
    const waiter::TileView& t6 = dash->tile("6")->view();
    EXPECT_EQ(t6.family, waiter::TileFamily::linked);
    EXPECT_TRUE(t6.serviceCall);
    EXPECT_EQ(t6.total, "¥1000") << "the master's figures";
    EXPECT_EQ(dash->tile("takeaway4")->view().vacantText, "Vacant");

    // Ten seconds later the elapsed time moved on without a store event.
    const int applied = dash->tile("3")->applyCount();
    // The bill is ten minutes old at kNow, so one more minute turns its elapsed time into "11m".
    // No real time has to pass.
    clock->advance(Duration::minutes(1));
    // Emits the timer's signal by name instead of waiting for it. The direct connection runs the
    // handlers before the call returns.
    QMetaObject::invokeMethod(screen->refreshTimer(), "timeout", Qt::DirectConnection);
    settle();
    EXPECT_EQ(dash->tile("3")->view().elapsed, "11m");
    EXPECT_GT(dash->tile("3")->applyCount(), applied);
    // Tile 8 has no bill, so the passing minute changes nothing it shows, and its count stays at
    // the first drawing.
    EXPECT_EQ(dash->tile("8")->applyCount(), 1) << "a tile that did not change is not touched";

    click("table_grid_cell_6");
    EXPECT_FALSE(page()) << "a linked table opens its sheet, not its page";
    ASSERT_TRUE(overlayOpen("server_child_sheet"));
    EXPECT_EQ(labelText("server_child_sheet_title"), "Table 6 → Linked to Table 3");
    click("server_unlink_single");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.")
        << "nothing is reported as done while nothing could be sent";
    // The link has to stay in the service too: the screen may not drop it ahead of the store's
    // answer.
    EXPECT_TRUE(socket->isChildTable("6"));

    click("table_grid_cell_6");
    click("server_view_master_order");
    ASSERT_TRUE(page());
    // The sheet leads to the master's page, because the bill belongs to table 3.
    EXPECT_EQ(page()->tableId(), "3");
}

TEST_F(ServerOrderScreenTest, WithoutAConnectionNothingMovesAndNothingLinks) {
    setOrders({bill("o3", "3", 1, 500)});
    start();
    openTable("3");
    click("server_order_transfer_button");
    ASSERT_TRUE(dialog("server_transfer_dialog"));
    EXPECT_EQ(labelText("server_transfer_guests"), "2");
    // The first click goes from 2 to 1 and the second must have no effect. The five clicks on plus
    // then lead from 1 to 6, which would be 5 if the second minus had counted.
    click("server_transfer_guests_minus");
    click("server_transfer_guests_minus");
    EXPECT_EQ(labelText("server_transfer_guests"), "1") << "minus stops at 1";
    EXPECT_FALSE(find<QToolButton>("server_transfer_guests_minus")->isEnabled());
    for (int i = 0; i < 5; ++i)
        click("server_transfer_guests_plus");
    EXPECT_EQ(labelText("server_transfer_guests"), "6");
    click("server_transfer_chip_5");
    click("server_transfer_confirm");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    // The order has to stay on table 3 in the service, and the page must not jump to table 5 as it
    // would after a move.
    EXPECT_EQ(socket->orders()[0].tableId, "3");
    EXPECT_EQ(screen->state().selectedTableId, "3");

    click("server_order_link_button");
    ASSERT_TRUE(dialog("server_link_dialog"));
    // The button must not exist at all, not merely be hidden: find returns null.
    EXPECT_FALSE(find("server_unlink_all")) << "no links, no Unlink All";
    click("server_link_chip_4");
    click("server_link_save");
    EXPECT_EQ(snackText(), "Not connected to the store: nothing was sent. Please try again.");
    // Picking a chip and saving may not create the link locally while nothing could be sent.
    EXPECT_FALSE(socket->isChildTable("4"));
}

} // namespace
} // namespace talvorin
