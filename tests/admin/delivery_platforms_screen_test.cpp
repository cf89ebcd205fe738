// The delivery-platform page on screen, over a connection service fed by the
// test (never connected): the platform cards with their defaults, the rows
// with their prices, the search and the category filter, rows kept across
// menus, the settings dialog's checks and what a change says without a
// connection. Sends to the store are in the peer tests.
#include "admin_screen_fixture.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/delivery_platform_widgets.h"
#include "screens/admin/edit_delivery_platforms_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace talvorin {
namespace {

using test::Json;

// Feeds menu and status messages straight into the connection service, so the page reacts at once
// and the tests hardly need to wait. SetUp prepares a menu of four dishes and feeds it; each test
// then opens the page, acts on it and reads labels, rows and snack messages. Tests that need other
// data change the menu or feed a status, before or after opening the page. As there is never a
// connection, any attempt to send has to end in an error that the page shows.
class DeliveryPlatformsScreenTest : public test::FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        startFedScope();
        showFrame({1100, 900});
        setShotFolder(test::adminShotFolder());
        menu = {
            test::adminDish("101", 1000, "Dishes", "Karaage", "唐揚げ", "炸鸡"),
            test::adminDish("AB12", 50, "Dishes", "Chicken Kebab", "", "烤鸡肉串"),
            test::adminDish("203", 420, "Appetizer", "Seaweed Salad", "海藻サラダ", "海藻沙拉"),
            test::adminDish("160", 200, "Others", "Extra Rice", "ライス", "米饭"),
        };
        // Puts 101 on both platforms and 203 on rocketnow only, which gives the counts 1 and 2
        // that the cards show.
        menu[0].deliveryPlatforms = QStringList{"ubereats", "rocketnow"};
        menu[2].deliveryPlatforms = QStringList{"rocketnow"};
        // adminDish leaves the Traditional Chinese name empty, so this is the only dish that has
        // one.
        menu[1].names.insert("zh-Hant", QStringLiteral("烤雞肉串"));
        // Comes last, because the page sees only what the fed message contains; later changes to
        // `menu` need another feed.
        feed("menu_data", test::menuJson(menu));
    }
    EditDeliveryPlatformsScreen* openPage() {
        screen = open(new EditDeliveryPlatformsScreen(*scope));
        return screen;
    }
    // Reads through the found label without a check, so the name must belong to a label on the
    // open page.
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    // Lists what the filter lets through in menu order; it does not look at which row widgets are
    // visible.
    QStringList shownIds() {
        QStringList ids;
        for (const MenuItem& item : screen->filteredItems())
            ids.append(item.id);
        return ids;
    }

    // The test's own copy of the store's menu, kept so that a test can alter it and feed it again.
    QList<MenuItem> menu;
    EditDeliveryPlatformsScreen* screen = nullptr;
};

TEST_F(DeliveryPlatformsScreenTest, WithoutSettingsFromTheStoreTheCardsShowTheDefaults) {
    openPage();
    EXPECT_EQ(text("platform_card_name_ubereats"), "UberEats");
    EXPECT_EQ(text("platform_card_directory_ubereats"), "导出目录: 96 | 上架: 1 件");
    EXPECT_EQ(text("platform_card_multipliers_ubereats"), "配送: ×1.5 | 自取: ×1.2");
    // Counts 101 and 203.
    EXPECT_EQ(text("platform_card_directory_rocketnow"), "导出目录: 95 | 上架: 2 件");
    EXPECT_EQ(text("platform_card_multipliers_rocketnow"), "配送: ×1.4 | 自取: ×1.15");
    EXPECT_EQ(text("platform_item_count"), "菜品列表 (共 4 品种)");

    admin::PlatformItemRow* karaage = screen->row("101");
    ASSERT_NE(karaage, nullptr);
    EXPECT_EQ(karaage->priceLabel()->text(), "堂食原价: ¥1000");
    // The dish costs 1000, so the defaults 1.5 and 1.2 give 1500 for delivery and 1200 for pickup.
    EXPECT_EQ(karaage->tile("ubereats")->priceLabel()->text(), "配:¥1500  自:¥1200");
    EXPECT_EQ(karaage->tile("rocketnow")->priceLabel()->text(), "配:¥1400  自:¥1150");
    EXPECT_TRUE(karaage->tile("ubereats")->checkBox()->isChecked());
    EXPECT_EQ(karaage->mainNameLabel()->text(), "炸鸡") << "an empty Traditional name is none";
    EXPECT_EQ(karaage->secondNameLabel()->text(), "唐揚げ");
    admin::PlatformItemRow* kebab = screen->row("AB12");
    EXPECT_EQ(kebab->tile("rocketnow")->priceLabel()->text(), "配:¥70  自:¥57")
        << "50 x 1.15 = 57.49999999999999 rounds to 57, 50 x 1.4 = 70";
    EXPECT_EQ(kebab->mainNameLabel()->text(), "烤雞肉串");
    EXPECT_FALSE(kebab->secondNameLabel()->isVisible()) << "no Japanese name";
    EXPECT_EQ(screen->row("203")->secondNameLabel()->text(), "海藻サラダ");
    shoot("delivery_platforms_defaults");
}

TEST_F(DeliveryPlatformsScreenTest, ThePageInJapaneseEnglishAndChinese) {
    Json status = Json::object();
    // Configures ubereats alone, so the page has to combine a stored entry with the built-in one
    // for rocketnow.
    status["deliveryPlatforms"] = {{"ubereats",
                                    {{"id", "ubereats"},
                                     {"name", "Uber Eats 渋谷"},
                                     {"exportDir", "uber_shibuya"},
                                     {"deliveryMultiplier", 1.35},
                                     {"pickupMultiplier", 1.1}}}};
    feed("store_status", status);
    for (const auto& [locale, name] :
         {std::pair{AppLocale::ja(), "ja"}, std::pair{AppLocale::en(), "en"},
          std::pair{AppLocale::zh(), "zh"}}) {
        // Set before the page is opened, so each page is built in its language from the start. The
        // labels checked below read the same in all three.
        scope->locale().setLocale(locale);
        settle();
        openPage();
        EXPECT_EQ(text("platform_card_name_ubereats"), "Uber Eats 渋谷");
        EXPECT_EQ(text("platform_card_directory_rocketnow"), "导出目录: 95 | 上架: 2 件")
            << "a platform the configuration lacks takes its defaults";
        shoot(QStringLiteral("delivery_platforms_") + name);
    }
    // Acts on the page from the last round, the Chinese one.
    click("platform_settings_ubereats");
    shoot("delivery_platforms_settings_dialog");
}

// Both filters apply together and work on the same list, so the test has to undo one before it
// checks the other.
TEST_F(DeliveryPlatformsScreenTest, SearchAndCategoryNarrowTheList) {
    openPage();
    test::retype(find<QLineEdit>("platform_search"), QStringLiteral("ab"));
    settle();
    EXPECT_EQ(shownIds(), (QStringList{"AB12"})) << "the id AB12 and the name Kebab";
    EXPECT_TRUE(screen->row("AB12")->isVisible());
    // The row of a dish that is filtered out still exists and is only hidden, so it can be asked
    // for without a null check.
    EXPECT_FALSE(screen->row("101")->isVisible());
    test::retype(find<QLineEdit>("platform_search"), QStringLiteral("海藻"));
    settle();
    EXPECT_EQ(shownIds(), (QStringList{"203"}));

    // Clears the search first. With "海藻" still in the field, the category Others would show
    // nothing, as 160 does not match it.
    test::retype(find<QLineEdit>("platform_search"), QString());
    auto* category = find<QComboBox>("platform_category");
    const int others = category->findData(QStringLiteral("Others"));
    ASSERT_GE(others, 0);
    EXPECT_EQ(category->itemText(others), "其他");
    category->setCurrentIndex(others);
    // Qt emits activated() only for a user's choice, so the test sends it after setting the index.
    Q_EMIT category->activated(others);
    settle();
    EXPECT_EQ(shownIds(), (QStringList{"160"}));

    // No dish in the menu belongs to this category, which brings up the notice for an empty list.
    const int bottled = category->findData(QStringLiteral("BottledAlcohol"));
    category->setCurrentIndex(bottled);
    Q_EMIT category->activated(bottled);
    settle();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_TRUE(find("platform_empty")->isVisible());
    EXPECT_EQ(text("platform_empty"), "没有找到匹配的菜品");
}

TEST_F(DeliveryPlatformsScreenTest, RowsAreKeptAcrossMenusAndFollowTheStore) {
    openPage();
    // Kept to compare the pointer after the next menu: the row must be updated, not built again.
    admin::PlatformItemRow* karaage = screen->row("101");
    menu[0].deliveryPlatforms = QStringList{"rocketnow"};
    menu[0].price = 1100;
    // Removes 160, the last of the four.
    menu.removeAt(3);
    feed("menu_data", test::menuJson(menu));
    EXPECT_EQ(screen->row("101"), karaage) << "the same row, changed in place";
    EXPECT_FALSE(karaage->tile("ubereats")->checkBox()->isChecked());
    // Follows from the new price: 1100 x 1.5 = 1650 and 1100 x 1.2 = 1320.
    EXPECT_EQ(karaage->tile("ubereats")->priceLabel()->text(), "配:¥1650  自:¥1320");
    // A dish that left the menu loses its row for good, unlike one that is merely filtered out.
    EXPECT_EQ(screen->row("160"), nullptr) << "a dish gone from the menu has no row";
    EXPECT_EQ(text("platform_item_count"), "菜品列表 (共 3 品种)");
}

TEST_F(DeliveryPlatformsScreenTest, WithoutAConnectionChangesSayNothingWasSent) {
    openPage();
    // Clicks the tile itself; the check box inside it is clicked separately below, as both are
    // ways to change the listing.
    click(screen->row("203")->tile("ubereats"));
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_EQ(snackText(), "未连接到门店服务器，更改未发送，请检查网络后重试");
    EXPECT_FALSE(screen->row("203")->tile("ubereats")->checkBox()->isChecked())
        << "the tile shows the store's listing";
    // A check box flips by itself when clicked, so the page has to set it back to what the store's
    // menu says.
    click(screen->row("203")->tile("ubereats")->checkBox());
    EXPECT_FALSE(screen->row("203")->tile("ubereats")->checkBox()->isChecked());

    // Takes away the error from the tile clicks, so that the one checked next can only come from
    // the batch button.
    ui::SnackBarHost::of(screen)->hideCurrent();
    click("platform_batch_ubereats_list");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error) << "no success report for nothing sent";

    click("platform_export_button");
    // Needs no wait: without a connection the export is answered with a failure within the click.
    ASSERT_TRUE(dialog("export_result_dialog"));
    EXPECT_EQ(dialog("export_result_dialog")->titleLabel()->text(), "导出失败");
    EXPECT_EQ(text("export_result_message"), "Socket not connected");
    // A failed export also ends the exporting state, so the page does not stay blocked.
    EXPECT_FALSE(screen->isExporting());
    click("export_result_ok");
}

// Goes through two different reasons for the dialog to stay open: first fields that are refused,
// then valid fields that cannot be sent.
TEST_F(DeliveryPlatformsScreenTest, TheSettingsDialogRefusesABadDirectoryAndMultiplier) {
    openPage();
    click("platform_settings_rocketnow");
    ui::Dialog* settings = dialog("platform_settings_dialog");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->titleLabel()->text(), "编辑平台配置: RocketNow");
    EXPECT_EQ(find<QLineEdit>("platform_settings_name")->text(), "RocketNow");
    EXPECT_EQ(find<QLineEdit>("platform_settings_dir")->text(), "95");
    EXPECT_EQ(find<QLineEdit>("platform_settings_delivery")->text(), "1.4");
    EXPECT_EQ(find<QLineEdit>("platform_settings_pickup")->text(), "1.15");

    // The dot and the slash are outside the letters, digits, "-" and "_" that a directory may
    // hold.
    test::retype(find<QLineEdit>("platform_settings_dir"), QStringLiteral("../95"));
    // Reads as a number but is not finite, so it is refused; text such as "abc" would fall back to
    // the built-in value instead.
    test::retype(find<QLineEdit>("platform_settings_delivery"), QStringLiteral("inf"));
    click("platform_settings_save");
    ASSERT_TRUE(dialog("platform_settings_dialog")) << "stays open";
    EXPECT_EQ(find<QLabel>("platform_settings_dir_error")->text(),
              "导出目录不能为空，只能使用字母、数字、“-”和“_”");
    EXPECT_EQ(find<QLabel>("platform_settings_delivery_error")->text(),
              "请输入有限且不小于 0 的数字");
    shoot("delivery_platforms_settings_refused");

    // Both fields are now valid, so the save gets past the checks and fails only for want of a
    // connection.
    test::retype(find<QLineEdit>("platform_settings_dir"), QStringLiteral("95"));
    test::retype(find<QLineEdit>("platform_settings_delivery"), QStringLiteral("1.45"));
    click("platform_settings_save");
    ASSERT_TRUE(dialog("platform_settings_dialog")) << "not connected: kept with what was typed";
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    // The typed multiplier is still there, so nothing has to be entered again for another attempt.
    EXPECT_EQ(find<QLineEdit>("platform_settings_delivery")->text(), "1.45");
    // Cancelling is the way out here, as saving cannot succeed without a connection.
    click("platform_settings_cancel");
    EXPECT_FALSE(dialog("platform_settings_dialog"));
}

} // namespace
} // namespace talvorin
