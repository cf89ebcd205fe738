// Pictures of the waiter station for a person to look at, in English,
// Japanese and Simplified Chinese, on a 1280 x 720 counter screen and a
// 412 x 915 handheld: a dine-in table with its bill and transfer button,
// served and unserved lines, a fee and a cart with options; a paid takeaway
// order with a dish still to serve; a takeaway slot being filled. Each
// picture is checked for its size and blankness, the panel for fitting the
// screen's width, and its buttons for showing their texts' ampersands.
#include "server_screen_fixture.h"

#include "services/locale_provider.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

namespace talvorin {
namespace {

using test::Json;

// One screen to photograph. The name becomes part of both the test's name and the pictures' names.
struct Scene {
    QSize size;
    const char* name;
};

class ServerPicturesTest : public test::ServerScreenTest,
                           public ::testing::WithParamInterface<Scene> {
protected:
    // Supplies the base fixture's frame size from the test's parameter, so the same test runs once
    // as the counter and once as the handheld.
    QSize frameSize() const override { return GetParam().size; }

    void SetUp() override {
        ServerScreenTest::SetUp();
        MenuItem ramen = test::waiterDish("102", 980, "Tonkotsu Ramen");
        // The names are given in three languages because the station is photographed in each of
        // them; the same holds for the options and choices below.
        ramen.names =
            LanguageMap{{"en", "Tonkotsu Ramen"}, {"ja", "豚骨ラーメン"}, {"zh", "豚骨拉面"}};
        MenuOption firmness =
            test::option("firmness", {test::choice("regular"), test::choice("firm")});
        firmness.names = LanguageMap{{"en", "Firmness"}, {"ja", "麺の硬さ"}, {"zh", "面条软硬"}};
        firmness.choices[0].names = LanguageMap{{"en", "Regular"}, {"ja", "普通"}, {"zh", "适中"}};
        firmness.choices[1].names = LanguageMap{{"en", "Firm"}, {"ja", "かため"}, {"zh", "偏硬"}};
        MenuOption topping =
            test::option("topping", {test::choice("none"), test::choice("egg", 120)});
        topping.names = LanguageMap{{"en", "Topping"}, {"ja", "トッピング"}, {"zh", "加料"}};
        topping.choices[0].names = LanguageMap{{"en", "None"}, {"ja", "なし"}, {"zh", "不加"}};
        topping.choices[1].names =
            LanguageMap{{"en", "Seasoned egg"}, {"ja", "味玉"}, {"zh", "溏心蛋"}};
        ramen.options = QList<MenuOption>{firmness, topping};
        MenuItem gyoza = named("202", 480, "Pan-fried Gyoza", "焼き餃子", "煎饺");
        gyoza.discountPrice = 420;
        edamame = named("201", 380, "Edamame", "枝豆", "盐水毛豆");
        beer = named("401", 580, "Draft Beer", "生ビール", "生啤酒");
        setMenu({ramen, gyoza, edamame, beer});

        Order table3 = test::order("1001", "3");
        table3.needSeats = 3;
        table3.createdAt = kNow.subtract(Duration::minutes(47));
        OrderItem servedLine = line("l1", beer, OrderStatus::ready);
        servedLine.finishedAt = kNow.subtract(Duration::seconds(20));
        OrderItem cooking = line("l2", ramen, OrderStatus::preparing);
        // Keys and values are the ids given to option() and choice() above, not the shown names.
        // Rename one there and it must be renamed here too.
        cooking.selectedOptions = TextMap{{"firmness", "firm"}, {"topping", "egg"}};
        // The fee is an ordinary order line in the category "Adjustment". It is not part of the
        // menu fed above, so it exists only in this order.
        OrderItem fee = line("adj_1", named("adj_1", 500, "Corkage", "持ち込み料", "开瓶费"),
                             OrderStatus::ready);
        fee.menuItem.category = "Adjustment";
        fee.finishedAt = kNow.subtract(Duration::minutes(3));
        table3.items = {servedLine, cooking, line("l3", gyoza, OrderStatus::pending), fee};
        // Beer 580, ramen with egg 1100, gyoza at its discount price 420 and the fee 500 make
        // 2600. Nothing recomputes this, so a changed price above has to be changed here as well.
        table3.total = 580 + 1100 + 420 + 500;

        Order pickup = test::order("1003", "takeaway1");
        // Paid and ready as an order, while its gyoza is still pending: the picture needs this mix
        // to show a dish left to serve.
        pickup.isPaid = true;
        pickup.status = OrderStatus::ready;
        pickup.createdAt = kNow.subtract(Duration::minutes(12));
        // The same platform id stands in the metadata and in the message, so change both together.
        pickup.metadata = R"({"needCutlery":true,"platformOrderId":"UB-4471"})";
        pickup.message = "Platform Order ID: UB-4471 | Tableware / Cutlery: Provide Cutlery";
        pickup.items = {line("p1", edamame, OrderStatus::ready),
                        line("p2", gyoza, OrderStatus::pending)};
        pickup.items[0].finishedAt = kNow.subtract(Duration::minutes(2));
        for (OrderItem& l : pickup.items)
            l.isTakeaway = true;
        pickup.total = 380 + 420;
        Order booking = test::order("1004", "R");
        booking.customerName = "Tanaka";
        booking.needSeats = 4;
        booking.phoneNumber = "090-5555-0101";
        booking.reservationTime = kNow.add(Duration::minutes(90));
        booking.createdAt = kNow.subtract(Duration::hours(3));
        setOrders({table3, pickup, booking});
        feed("table_links_updated", Json{{"4", "3"}});
        feed("active_service_calls", Json::array({Json{{"id", "c1"},
                                                       {"tableId", "5"},
                                                       {"customerName", ""},
                                                       {"reason", "Water"},
                                                       {"time", kNow.toUtc().toIso8601String()}}}));
        // Comes last, after the menu, orders, links and calls have been fed.
        start();
    }

    // Makes a dish with its name in the three languages. It serves for menu dishes and for the fee
    // line alike.
    static MenuItem named(const QString& id, double price, const QString& en, const QString& ja,
                          const QString& zh) {
        MenuItem m = test::dish(id, price);
        m.names = LanguageMap{{"en", en}, {"ja", ja}, {"zh", zh}};
        return m;
    }
    static OrderItem line(const QString& id, const MenuItem& item, OrderStatus status) {
        OrderItem l = test::orderLine(item);
        l.id = id;
        l.status = status;
        // A fixed time, unlike the order times above, which are counted back from kNow.
        l.createdAt = DateTime::local(2026, 3, 6, 18, 13);
        return l;
    }
    // Fills two carts, table 3 with three entries and takeaway2 with one, and leaves the page of
    // takeaway2 open. It needs start() to have run.
    void fillCart() {
        openTable("3");
        quickAdd("102");
        click("option_chip_topping_egg");
        click("options_confirm");
        quickAdd("202");
        quickAdd("202");
        openTable("takeaway2");
        // On the handheld the platform id field is on the details tab, so the tab is switched
        // before the field is looked up and switched back for the quick add.
        showTab(1);
        auto* field = find<QLineEdit>("server_platform_id_field");
        field->setFocus();
        // Typed in small letters with a blank on purpose; the end of the test expects "DM208".
        QTest::keyClicks(field, "dm 208");
        showTab(0);
        quickAdd("201");
    }
    /// On a narrow screen, the page's menu (0) or its details panel (1).
    void showTab(int tab) {
        if (auto* page = screen->orderScreen(); page && !page->isWide()) {
            page->setCurrentTab(tab);
            settle();
        }
    }
    /// A button shows every "&" of its text: none is taken for a shortcut
    /// mark ("Complete & Archive", "View Bill & Serving").
    void expectAmpersandsShown(const QString& name) {
        // Goes through every button of the window, not just those of the page. The name only
        // labels a failure.
        for (QAbstractButton* button : screen->window()->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            QString shown = button->text();
            // Qt draws "&&" as one "&" and takes a single one as a shortcut mark. With the pairs
            // removed from this copy, any "&" left would vanish on screen: "A && B" passes, "A &
            // B" fails.
            shown.remove(QStringLiteral("&&"));
            EXPECT_FALSE(shown.contains(QLatin1Char('&')))
                << name.toStdString() << ": " << button->text().toStdString();
        }
    }
    // On a narrow page the menu tab is only checked and the panel tab is photographed; on a wide
    // one a single picture shows both. The panel tab is still selected on return.
    void shootTable(const QString& table, const QString& name) {
        openTable(table);
        showTab(0);
        expectAmpersandsShown(name + " (menu)");
        showTab(1);
        shoot(name);
        // The panel is never wider than its screen: nothing is cut off at
        // the right, whatever the language and the tags of the lines.
        auto* scroll = find<QScrollArea>("server_panel_scroll");
        // The pointers are read on the next line. The ASSERT leaves only this helper, so the test
        // goes on with its next picture.
        ASSERT_TRUE(scroll && scroll->widget());
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << name.toStdString();
        expectAmpersandsShown(name);
        // The rest of the panel, scrolled to its end.
        if (scroll && scroll->verticalScrollBar()->maximum() > 0) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            settle();
            shoot(name + "_end");
        }
    }

    MenuItem edamame;
    MenuItem beer;
};

TEST_P(ServerPicturesTest, TheStationInThreeLanguages) {
    // Filled once, before the loop, so the pictures in all three languages show the same carts.
    fillCart();
    const struct {
        AppLocale locale;
        const char* tag;
    } languages[] = {{AppLocale::en(), "en"}, {AppLocale::ja(), "ja"}, {AppLocale::zh(), "zh"}};
    const QString size = QString::fromLatin1(GetParam().name);
    for (const auto& l : languages) {
        // The language changes while the station stays open, so the open page has to translate
        // itself and keep its data.
        scope->locale().setLocale(l.locale);
        settle();
        const QString prefix = size + "_" + l.tag + "_";
        // Each round begins on the page of takeaway2, left open by fillCart or by the round
        // before. The tables can be photographed only after going back.
        if (shown("server_back_to_tables"))
            click("server_back_to_tables");
        shoot(prefix + "tables");
        shootTable("3", prefix + "table3");
        // shootTable left the panel tab open, so the narrow menu gets a picture of its own here.
        // The wide picture already includes it.
        if (auto* page = screen->orderScreen(); page && !page->isWide()) {
            showTab(0);
            shoot(prefix + "table3_menu");
        }
        click("server_order_transfer_button");
        shoot(prefix + "transfer_dialog");
        // Both dialogs are cancelled, so table 3 keeps its bill and links for the next language.
        click("server_transfer_cancel");
        click("server_order_link_button");
        shoot(prefix + "link_dialog");
        click("server_link_cancel");
        shootTable("takeaway1", prefix + "takeaway1_paid");
        shootTable("takeaway2", prefix + "takeaway2_cart");
    }
    // The typed id must come out in capitals without its blank, and still be in the field after
    // three languages and several page changes.
    EXPECT_EQ(find<QLineEdit>("server_platform_id_field")->text(), "DM208");
}

// The last argument builds the test names from the scene names. GoogleTest requires them to be
// unique and made of letters, digits and underscores, so a new scene's name may not contain blanks
// or dashes.
INSTANTIATE_TEST_SUITE_P(Sizes, ServerPicturesTest,
                         ::testing::Values(Scene{{1280, 720}, "counter"},
                                           Scene{{412, 915}, "handheld"}),
                         [](const auto& scene) { return std::string(scene.param.name); });

} // namespace
} // namespace talvorin
