// The quick-append screen over a fed connection service: its header, chips,
// search and empty texts, the lazy dish grid, sold-out dishes, the append
// sheet's stepper and prices, and the two actions where the service makes
// orders locally (no socket) or has no connection. Pictures in Simplified
// Chinese, Japanese and English at 1280 x 720 and 800 px wide.
#include "quick_append_screen_fixture.h"

#include "platform/ui/bottom_sheet.h"
#include "services/locale_provider.h"
#include "widgets/text_chip.h"

#include <QLabel>
#include <QLineEdit>

namespace talvorin {
namespace {

using namespace test;

// Starts from kitchenDish's defaults and replaces just the price and the three names. The names
// come in as UTF-8 bytes, so they go through fromUtf8 to keep the Chinese and Japanese text
// intact.
MenuItem dish(const QString& id, const QString& category, double price, const char* en,
              const char* zh, const char* ja) {
    MenuItem m = kitchenDish(id, category);
    m.price = price;
    m.names = LanguageMap{{"en", QString::fromUtf8(en)},
                          {"zh", QString::fromUtf8(zh)},
                          {"ja", QString::fromUtf8(ja)}};
    return m;
}

// The order of this list matters: liveStore() picks its dishes by index (0 ramen, 1 gyoza, 4
// oolong tea), so a dish inserted before those would change its orders.
QList<MenuItem> sampleMenu() {
    MenuItem ramen = dish("101", "Dishes", 880, "Shoyu Ramen", "酱油拉面", "醤油ラーメン");
    // "mild" carries no surcharge and "hot" carries 100. The sheet test relies on "mild" being
    // first, as the first choice is the one preselected.
    ramen.options = QList<MenuOption>{
        MenuOption{"spice", LanguageMap{{"en", "Spice"}, {"zh", "辣度"}, {"ja", "辛さ"}},
                   {OptionChoice{"mild", LanguageMap{{"en", "Mild"}, {"zh", "微辣"}, {"ja", "控えめ"}},
                                 std::nullopt},
                    OptionChoice{"hot", LanguageMap{{"en", "Hot"}, {"zh", "特辣"}, {"ja", "激辛"}},
                                 100.0}}}};
    MenuItem gyoza = dish("201", "Appetizer", 480, "Gyoza", "煎饺", "餃子");
    // 400 is also the total that liveStore() gives table 3 for its one gyoza, rather than the list
    // price of 480.
    gyoza.discountPrice = 400;
    MenuItem wagyu = dish("104", "Main", 1480, "Wagyu Steak", "和牛牛排", "和牛ステーキ");
    // "Main" has no chip of its own in the tests, so this sold-out dish is looked for under
    // "Dishes" or "all".
    wagyu.soldOutIndefinite = true;
    return {ramen,
            gyoza,
            wagyu,
            dish("251", "Desserts", 450, "Matcha Pudding", "抹茶布丁", "抹茶プリン"),
            dish("301", "NonAlcoholicBeverages", 300, "Oolong Tea", "乌龙茶", "烏龍茶"),
            dish("401", "AlcoholicBeverages", 580, "Draft Beer", "生啤酒", "生ビール"),
            dish("501", "BottledAlcohol", 3800, "Sake Bottle", "清酒（瓶）", "日本酒ボトル"),
            dish("160", "Others", 200, "Rice", "米饭", "ライス")};
}

// Shared setup for the tests below. SetUp() feeds the menu but leaves the screen unopened, so a
// test can first feed orders, table links or another menu and then call open(). The helpers that
// read the screen need open() to have run.
class QuickAppendScreenTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        // Texts such as "29分钟前" and "Dining: 10m" are compared word for word, so the time has to
        // stand still.
        fixClock(kT0());
        startFedScope();
        showFrame({1280, 720});
        setShotFolder(kitchenShotFolder());
        feed("menu_data", menuJson(sampleMenu()));
    }

    // Hides the base class's open(), hence the qualified call inside. It also keeps the pointer in
    // the screen member, which listed() and the tests use afterwards.
    QuickAppendScreen& open() {
        screen = FedScreenTest::open(new QuickAppendScreen(*scope));
        return *screen;
    }
    // Tests read the orders back by position, so the order of this list counts: after liveStore(),
    // orders()[0] is table 5 and orders()[1] is table 3.
    void setOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    // Returns the ids in the order the screen lists them, so comparisons check sorting as well as
    // filtering. It dereferences the screen, so open() must come first.
    QStringList listed() const {
        QStringList ids;
        for (const MenuItem& m : screen->listedDishes())
            ids << m.id;
        return ids;
    }
    QString chipText(const QString& name) const { return find<TextChip>(name)->text(); }
    /// A store with live orders: table 5 waits for two ramen, table 3 ate
    /// gyoza; table 6 is linked to 5.
    void liveStore() {
        const QList<MenuItem> menu = sampleMenu();
        Order five = korder("o5", "5",
                            {kline("l1", menu[0], OrderStatus::pending, 10),
                             kline("l2", menu[0], OrderStatus::preparing, 8),
                             kline("l3", menu[4], OrderStatus::ready, 8)});
        five.needSeats = 4;
        // 880 + 880 + 300 for the two ramen and the oolong tea. The sheet test expects this
        // figure, the 4 seats and the 3 lines in table 5's text.
        five.total = 2060;
        Order three = korder("o3", "3", {kline("g1", menu[1], OrderStatus::completed, 40)});
        three.total = 400;
        setOrders({five, three});
        // The key is the child table and the value its master: 6 joins the bill of 5.
        feed("table_links_updated", Json{{"6", "5"}});
    }

    // Null until open() is called.
    QuickAppendScreen* screen = nullptr;
};

TEST_F(QuickAppendScreenTest, HeaderChipsAndTheRecentList) {
    liveStore();
    open();
    // Ramen leads because lines l1 and l2 are still pending and preparing. Of the rest, the tea
    // (8) is more recent than the gyoza (40).
    EXPECT_EQ(listed(), (QStringList{"101", "301", "201"})) << "waiting ramen, then the later first";
    EXPECT_EQ(chipText("quick_append_dish_count"), "共 3 品");
    EXPECT_EQ(chipText("quick_append_dining_chip"), "就餐中 3 桌") << "5, its child 6, and 3";
    QStringList chips;
    for (const auto& c : screen->categories())
        chips << c.key;
    // The eight menu categories give seven chips after "recent" and "all", since "Main" is folded
    // into "Dishes".
    EXPECT_EQ(chips, (QStringList{"recent", "all", "Dishes", "Appetizer", "Desserts",
                                  "NonAlcoholicBeverages", "AlcoholicBeverages", "BottledAlcohol",
                                  "Others"}));
    EXPECT_EQ(chipText("category_chip_recent"), "Recent");

    click("category_chip_all");
    EXPECT_EQ(screen->selectedCategory(), "all");
    // A dish already placed by the recent part is not repeated: 301 is a drink, yet it appears
    // once, ahead of 401 and 501.
    EXPECT_EQ(listed(), (QStringList{"101", "301", "201", "401", "501", "104", "160", "251"}))
        << "recent, then the drinks, then the rest in the staff's menu order (by id)";
    click("category_chip_Dishes");
    EXPECT_EQ(listed(), (QStringList{"101", "104"})) << "\"Main\" is read as \"Dishes\"";
    click("category_chip_Dishes");
    EXPECT_EQ(screen->selectedCategory(), "Dishes") << "the selected chip stays selected";

    const QuickAppendDishTile* ramen = screen->grid()->tile("101");
    ASSERT_NE(ramen, nullptr);
    // The 2 counts the pending and the preparing line together. The time comes from the later
    // ramen line, at index 1: 30 - 1 = 29 minutes.
    EXPECT_EQ(ramen->tagTexts(), (QStringList{"#101", "Kitchen Pending 2", "29分钟前"}))
        << "the service's latest time of the order, 30 minutes ago less its line index";
    shoot("quick_append_en");
}

TEST_F(QuickAppendScreenTest, SearchClearAndTheEmptyTexts) {
    // No orders were fed, so the recent list that the screen starts on is empty although the menu
    // has eight dishes.
    open();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(find<QLabel>("quick_append_empty_text")->text(), "暂无商品数据");
    click("category_chip_all");
    auto* search = find<QLineEdit>("quick_append_search_input");
    // The cases cover a "#" before an id, outer spaces with different letter case, and a blank
    // query, which filters nothing and shows no clear button. "sushi" must stay last, because the
    // checks after the loop read the empty text it leaves behind.
    struct Case {
        const char* text;
        QStringList found;
        bool clearShown;
    } cases[] = {
        {"#301", {"301"}, true},
        {"  oolong ", {"301"}, true},
        {"   ", {"301", "401", "501", "101", "104", "160", "201", "251"}, false},
        {"sushi", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search->setText(QString::fromUtf8(c.text));
        settle();
        EXPECT_EQ(listed(), c.found);
        EXPECT_EQ(shown("quick_append_search_clear") != nullptr, c.clearShown);
    }
    EXPECT_EQ(find<QLabel>("quick_append_empty_text")->text(), "未找到匹配「sushi」的商品或饮品");
    shoot("quick_append_nothing_found");
    click("quick_append_search_clear");
    // Clearing must reset both the field and the screen's own query; with "all" still selected,
    // the eight dishes come back.
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(screen->searchQuery(), "");
    EXPECT_EQ(listed().size(), 8);
}

TEST_F(QuickAppendScreenTest, TheGridMakesOnlyTheTilesInView) {
    QList<MenuItem> many;
    for (int i = 1; i <= 300; ++i)
        many.append(kitchenDish(QString::number(1000 + i)));
    // This menu replaces the one from SetUp(), as the count of 300 below shows: the eight sample
    // dishes are not added to it.
    feed("menu_data", menuJson(many));
    open();
    click("category_chip_all");
    EXPECT_EQ(screen->grid()->dishCount(), 300);
    EXPECT_EQ(screen->grid()->columns(), 3);
    // At 3 columns the 300 dishes fill 100 rows, so fewer than 40 tiles means under 14 rows were
    // built.
    EXPECT_LT(screen->grid()->madeTileCount(), 40) << "tiles below the fold are not made";
    // The last dish is far below the fold, so its tile has to be made by the scroll itself. The
    // first tile stays available through tile() afterwards, merely hidden.
    ASSERT_TRUE(screen->grid()->ensureDishVisible("1300"));
    ASSERT_NE(screen->grid()->tile("1300"), nullptr);
    EXPECT_TRUE(screen->grid()->tile("1300")->isVisible());
    EXPECT_FALSE(screen->grid()->tile("1001")->isVisible()) << "scrolled out of view";

    struct Case {
        int width;
        int columns;
    } widths[] = {{800, 2}, {1280, 3}, {1500, 4}, {600, 1}};
    for (const auto& c : widths) {
        // The widths shrink and grow again, so the grid has to work out its columns anew after a
        // resize. They follow the viewport's width, not the frame's, and settle() lets the new
        // layout take effect before it is read.
        frame->resize(c.width, 720);
        settle();
        EXPECT_EQ(screen->grid()->columns(), quickappend::gridColumns(screen->grid()->viewport()->width()));
    }
}

TEST_F(QuickAppendScreenTest, ASoldOutDishOpensNoSheet) {
    open();
    click("category_chip_all");
    ASSERT_TRUE(screen->grid()->ensureDishVisible("104"));
    EXPECT_TRUE(screen->grid()->tile("104")->isSoldOut());
    // The tile is asserted visible first and tapped directly. openSheetFor() would return null for
    // a missing tile too, which could not be told apart from a refused tap.
    click(screen->grid()->tile("104"));
    EXPECT_EQ(screen->openSheet(), nullptr);
    EXPECT_EQ(snackText(), "「#104 Wagyu Steak」已售罄，无法追加");
    shoot("quick_append_sold_out");
}

TEST_F(QuickAppendScreenTest, TheSheetsStepperPricesOptionsAndTargets) {
    liveStore();
    open();
    QuickAppendSheet* sheet = openSheetFor(*screen, "101");
    ASSERT_NE(sheet, nullptr);
    settle();
    EXPECT_EQ(sheet->chosenOptions(), (TextMap{{"spice", "mild"}})) << "the first choice";
    // The stepper starts at 1, its lower limit, so two taps on the add button give 3 and the price
    // 3 x 880 = 2640.
    EXPECT_FALSE(find<QAbstractButton>("quantity_remove_button")->isEnabled());
    for (int i = 0; i < 2; ++i)
        click("quantity_add_button");
    EXPECT_EQ(find<QLabel>("quantity_text")->text(), "3");
    EXPECT_EQ(find<QLabel>("quick_append_sheet_price")->text(), "¥2640");
    EXPECT_EQ(find<QLabel>("quick_append_sheet_unit_price")->text(), "(¥880/份)");
    click("option_chip_spice_hot");
    EXPECT_EQ(sheet->chosenOptions(), (TextMap{{"spice", "hot"}}));
    // The 100 for "hot" shows on its chip but stays out of this price; with it the sum would be 3
    // x 980 = 2940.
    EXPECT_EQ(find<QLabel>("quick_append_sheet_price")->text(), "¥2640") << "no surcharge here";
    EXPECT_EQ(chipText("option_chip_spice_hot"), "Hot +¥100");
    // Values above the range are clamped to 99 rather than refused, and the add button switches
    // off at that limit.
    sheet->setPortions(200);
    EXPECT_EQ(sheet->portions(), 99);
    EXPECT_FALSE(find<QAbstractButton>("quantity_add_button")->isEnabled());
    sheet->setPortions(3);

    QStringList order;
    for (const auto& t : sheet->targets())
        order << t.tableId;
    // Tables waiting for this dish come first, then tables that are dining, then free ones. Just
    // the first four places are fixed here.
    EXPECT_EQ(order.mid(0, 4), (QStringList{"5", "6", "3", "1"}))
        << "the master and its child wait for two ramen, table 3 eats";
    // For the same store the header's chip reads 3, so the two counts must not be taken for one
    // another.
    EXPECT_EQ(chipText("quick_append_sheet_dining_chip"), "正在就餐: 2 桌");
    // Seats, number of lines and total come from the order in liveStore(); 10m matches its oldest
    // line.
    EXPECT_EQ(sheet->tile("5")->secondLine(), "4人 · 3品 · ¥2060 · Dining: 10m");
    EXPECT_EQ(sheet->tile("1")->secondLine(), "空闲桌位");
    EXPECT_EQ(sheet->tile("takeaway1")->secondLine(), "空闲外卖单");
    shoot("quick_append_sheet_en");
}

TEST_F(QuickAppendScreenTest, OrderingAppendsOnceAndNamesTheTable) {
    liveStore();
    open();
    QuickAppendSheet* sheet = openSheetFor(*screen, "201");
    ASSERT_NE(sheet, nullptr);
    click("quantity_add_button");
    // Index 1 is table 3's order, the second one that liveStore() feeds.
    const qsizetype before = socket->orders()[1].items.size();
    // Two taps in one go: the first closes the sheet, the second sends nothing.
    clickTargetButton(*sheet, "3", false);
    // Keep settle() out from between the two taps: the sheet pointer is used once more here, after
    // the first tap has closed the sheet.
    clickTargetButton(*sheet, "3", false);
    settle();
    // Two portions become two separate lines, not one line with a quantity. Had the second tap
    // gone through, the growth would be 4.
    EXPECT_EQ(socket->orders()[1].items.size(), before + 2);
    EXPECT_EQ(snackText(), "Successfully appended 2x \"#201 Gyoza\" to 3 号桌");
    EXPECT_FALSE(overlayOpen("quick_append_sheet"));
}

TEST_F(QuickAppendScreenTest, OrderingAtAChildTableOpensTheMastersBill) {
    feed("table_links_updated", Json{{"3", "1"}});
    open();
    // Without orders the recent list is empty, so the dish can be reached only after switching to
    // "all".
    click("category_chip_all");
    QuickAppendSheet* sheet = openSheetFor(*screen, "160");
    ASSERT_NE(sheet, nullptr);
    clickTargetButton(*sheet, "3", false);
    settle();
    ASSERT_EQ(socket->orders().size(), 1) << "made locally: the service has no socket";
    const Order& made = socket->orders()[0];
    // Table 3 is linked to 1, so the bill belongs to 1. The line itself keeps the real seat in its
    // options, and the message names both tables.
    EXPECT_EQ(made.tableId, "1");
    EXPECT_EQ(made.customerName, "堂食顾客");
    EXPECT_EQ(made.needSeats, 2);
    EXPECT_EQ(made.items[0].selectedOptions, (TextMap{{"座位/桌号", "3桌"}}));
    EXPECT_EQ(snackText(), "Successfully appended 1x \"#160 Rice\" to 3 号桌 (并入1号)");
}

TEST_F(QuickAppendScreenTest, DeliveringWithoutAConnectionWarnsAndChangesNothing) {
    liveStore();
    open();
    QuickAppendSheet* sheet = openSheetFor(*screen, "101");
    ASSERT_NE(sheet, nullptr);
    // Three portions exceed the two waiting ramen, so a delivery that went through would have to
    // show in the order's lines.
    for (int i = 0; i < 2; ++i)
        click("quantity_add_button");
    clickTargetButton(*sheet, "5", true);
    // Checked straight after the tap, before events are processed, because the busy state ends
    // once the attempt fails.
    EXPECT_TRUE(sheet->tile("5")->isBusy()) << "its buttons wait for the answer";
    clickTargetButton(*sheet, "5", true); // a second tap meanwhile
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->tile("5")->isBusy(); }, 5000));
    settle();
    EXPECT_EQ(snackText(), "⚠️ 网络未连接或更新超时，请重试！");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    // The order must be exactly as it was fed: three lines, with both ramen in their old states.
    const Order& five = socket->orders()[0];
    EXPECT_EQ(five.items.size(), 3) << "nothing appended";
    EXPECT_EQ(five.items[0].status, OrderStatus::pending) << "nothing marked ready";
    EXPECT_EQ(five.items[1].status, OrderStatus::preparing);
    EXPECT_TRUE(overlayOpen("quick_append_sheet")) << "the sheet stays for another try";
}

TEST_F(QuickAppendScreenTest, DeliveringToAFreeTakeawaySlotPlacesAServedOrder) {
    open();
    click("category_chip_all");
    QuickAppendSheet* sheet = openSheetFor(*screen, "301");
    ASSERT_NE(sheet, nullptr);
    clickTargetButton(*sheet, "takeaway2", true);
    settle();
    // Unlike a delivery to table 5's open order, one to a free slot succeeds here without a
    // connection, because a new order is made locally.
    ASSERT_EQ(socket->orders().size(), 1);
    const Order& made = socket->orders()[0];
    EXPECT_EQ(made.tableId, "takeaway2");
    EXPECT_EQ(made.customerName, "外卖/自取");
    // A takeaway order has no seats, while a new dine-in order gets 2.
    EXPECT_EQ(made.needSeats, 0);
    EXPECT_EQ(made.status, OrderStatus::ready);
    EXPECT_TRUE(made.items[0].isTakeaway);
    // The line is finished from the start, as the dish is handed over in the same step as it is
    // ordered.
    EXPECT_TRUE(made.items[0].finishedAt);
    EXPECT_EQ(snackText(), "已成功交付 1份「#301 Oolong Tea」至 外带 2");
}

TEST_F(QuickAppendScreenTest, TheFeeButtonAddsToTheChosenTableAndSaysSo) {
    liveStore();
    open();
    click("quick_append_custom_adjustment_button");
    ASSERT_TRUE(dialog("custom_adjustment_dialog"));
    click("adjustment_table_5");
    find<QLineEdit>("adjustment_name")->setText("开瓶费");
    find<QLineEdit>("adjustment_amount")->setText("300");
    settle();
    click("adjustment_confirm");
    // The dialog closes once the fee is accepted, which may take several event loop turns, hence
    // the wait of up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog("custom_adjustment_dialog"); }, 5000));
    settle();
    EXPECT_EQ(snackText(), "已添加「开瓶费」(+¥300) 至 5 号桌");
    const Order& five = socket->orders()[0];
    // The three lines from liveStore() plus the fee, which is appended last with its amount as the
    // price.
    ASSERT_EQ(five.items.size(), 4) << "the line joins table 5's open bill";
    EXPECT_EQ(five.items.last().menuItem.price, 300);

    click("quick_append_custom_adjustment_button");
    ASSERT_TRUE(dialog("custom_adjustment_dialog"));
    // liveStore() gives table 8 no order, so there is nothing to take the discount from.
    click("adjustment_table_8");
    click("adjustment_discount");
    find<QLineEdit>("adjustment_name")->setText("折扣");
    find<QLineEdit>("adjustment_amount")->setText("100");
    settle();
    click("adjustment_confirm");
    settle();
    EXPECT_TRUE(dialog("custom_adjustment_dialog"))
        << "a discount for a table without a bill is refused and the dialog stays";
    // Still the orders of tables 5 and 3: the refused discount must not open a bill for table 8.
    EXPECT_EQ(socket->orders().size(), 2);
}

TEST_F(QuickAppendScreenTest, PicturesInThreeLanguagesAndTwoWidths) {
    liveStore();
    struct Case {
        AppLocale locale;
        const char* name;
    } cases[] = {{AppLocale::zh(), "zh"}, {AppLocale::ja(), "ja"}, {AppLocale::en(), "en"}};
    open();
    for (const auto& c : cases) {
        // The language changes while the screen is open, so the same widgets have to take on the
        // new texts.
        scope->locale().setLocale(c.locale);
        for (const int width : {1280, 800}) {
            frame->resize(width, 720);
            settle();
            // Language and width are both part of the name, so the 3 x 2 rounds with two pictures
            // each give 12 distinct ones.
            shoot(QStringLiteral("quick_append_%1_%2").arg(QString::fromUtf8(c.name)).arg(width));
            QuickAppendSheet* sheet = openSheetFor(*screen, "101");
            ASSERT_NE(sheet, nullptr);
            QTest::qWait(300); // the sheet's entrance
            settle();
            shoot(QStringLiteral("quick_append_sheet_%1_%2").arg(QString::fromUtf8(c.name)).arg(width));
            // The sheet has to be gone before the next round resizes the frame and taps the dish
            // again. The short wait after it gives the closing time to finish.
            ui::BottomSheet::of(sheet)->close();
            settle();
            QTest::qWait(50);
        }
    }
}

} // namespace
} // namespace talvorin
