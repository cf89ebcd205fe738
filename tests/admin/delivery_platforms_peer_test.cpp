// The delivery-platform page against the store peer: batch-listing the
// filtered dishes sends only those that change (each as the store holds it,
// its picture path as the store sent it), a tile toggles one dish, the
// settings dialog sends the whole configuration, and the export shows the
// store's answer.
#include "admin_screen_fixture.h"
#include "screens/admin/delivery_platform_widgets.h"
#include "screens/admin/edit_delivery_platforms_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace talvorin {
namespace {

using test::Json;
using test::StorePeer;

// Drives the real page with clicks and typed text while a peer plays the store and records the
// events it receives. Each test follows a change all the way: the page sends it, the peer takes it
// in and sends the new state back, and the page shows that state. Events carry a rising order
// number, so a test notes lastSeq() before it acts and looks only at what came later. Waiting is
// done by polling conditions, since nothing from the store arrives within the click itself.
class DeliveryPlatformsPeerTest : public test::AdminPeerTest {
protected:
    void SetUp() override {
        AdminPeerTest::SetUp();
        // An ASSERT that fails inside a called function ends only that function. Without this
        // check the set-up would go on with a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // Returns once the 27 sample dishes and the store status are in, so the page opened next
        // starts from the store's data.
        signIn(QStringLiteral("12345678"), QStringLiteral("admin"), {1100, 900});
        if (HasFatalFailure())
            return;
        screen = open(new EditDeliveryPlatformsScreen(*scope));
    }
    // Stands in for a person picking an entry. Setting the index from code does not emit
    // activated(), which Qt keeps for user choices, so it is emitted by hand.
    void chooseCategory(const QString& value) {
        auto* category = find<QComboBox>("platform_category");
        const int index = category->findData(value);
        // findData gives -1 for an unknown value. The failed check leaves only this helper, and
        // the test goes on with the old category.
        ASSERT_GE(index, 0);
        category->setCurrentIndex(index);
        Q_EMIT category->activated(index);
        settle();
    }
    // Reads the menu this terminal holds, so a new listing shows here only after the store has
    // sent it back. An unknown dish and one without listings both give an empty list.
    QStringList listedOn(const QString& id) {
        for (const MenuItem& item : socket().menu())
            if (item.id == id)
                return item.deliveryPlatforms.value_or(QStringList());
        return {};
    }

    // The page opened last. The export test replaces it twice.
    EditDeliveryPlatformsScreen* screen = nullptr;
};

// The snack counts the 4 dishes the filter shows, while only the 2 whose listing really changes
// are sent.
TEST_F(DeliveryPlatformsPeerTest, BatchListingTheFilteredDishesSendsOnlyTheChangedOnes) {
    chooseCategory(QStringLiteral("Appetizer"));
    ASSERT_EQ(screen->filteredItems().size(), 4) << "201 and 202 are on UberEats already";
    // Taken before the click, so that events sent earlier are not counted as part of the batch.
    const std::int64_t before = lastSeq();
    click("platform_batch_ubereats_list");
    EXPECT_EQ(snackText(), "已批量上架 4 个菜品");
    // Both dishes have to be back from the store before the events are counted; waiting for the
    // first alone could miss the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return listedOn("203").contains("ubereats") && listedOn("204").contains("ubereats");
        },
        kWaitMs));
    std::vector<Json> sent;
    for (const test::PeerEvent& e : peer.eventsNamed("update_menu_item"))
        if (e.seq > before)
            sent.push_back(e.args.at(0));
    ASSERT_EQ(sent.size(), 2u) << "two dishes changed, two were sent";
    EXPECT_EQ(sent[0]["id"], "203");
    EXPECT_EQ(sent[0]["deliveryPlatforms"], Json({"ubereats"}));
    EXPECT_EQ(sent[0]["imageUrl"], "/menu/dish_203.png") << "the picture path as the store sent it";
    EXPECT_EQ(sent[0]["names"]["en"], "Seaweed Salad") << "the whole dish as the store holds it";
    EXPECT_EQ(sent[1]["id"], "204");
    settle();
    EXPECT_TRUE(screen->row("203")->tile("ubereats")->checkBox()->isChecked())
        << "the tile follows the store's menu";
    shoot("delivery_platforms_peer_batch");

    // Unlisting a search that matches nothing sends nothing.
    test::retype(find<QLineEdit>("platform_search"), QStringLiteral("no such dish"));
    settle();
    const std::int64_t quiet = lastSeq();
    click("platform_batch_rocketnow_unlist");
    EXPECT_EQ(snackText(), "已批量下架 0 个菜品");
    std::optional<bool> answered;
    socket().triggerMenuExport(nullptr, [&](const Json&) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, kWaitMs))
        << "a later command came back, so nothing before it is still on its way";
    // The two events of the first batch are still in the peer's record, so the check is on their
    // order number and not on an empty list.
    for (const test::PeerEvent& e : peer.eventsNamed("update_menu_item"))
        EXPECT_LE(e.seq, quiet);
}

TEST_F(DeliveryPlatformsPeerTest, ATileTogglesOneDishAndKeepsItsOtherListings) {
    // The test needs a dish on both platforms; otherwise it could not show that the other listing
    // is kept.
    ASSERT_EQ(listedOn("202"), (QStringList{"ubereats", "rocketnow"}));
    const std::int64_t before = lastSeq();
    click(screen->row("202")->tile("ubereats"));
    // Passing `before` skips older events of the same name.
    const auto sent = peer.waitForEvent("update_menu_item", kWait, "all", before);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0)["id"], "202");
    EXPECT_EQ(sent->args.at(0)["deliveryPlatforms"], Json({"rocketnow"}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listedOn("202") == QStringList{"rocketnow"}; }, kWaitMs));
    settle();
    EXPECT_FALSE(screen->row("202")->tile("ubereats")->checkBox()->isChecked());
    // The count on the card no longer includes 202.
    EXPECT_EQ(find<QLabel>("platform_card_directory_ubereats")->text(),
              "导出目录: 96 | 上架: 3 件");
}

// The typed values cover three paths at once: blanks to trim in the directory, a whole number to
// send as a real, and text that is no number, which gives way to the built-in 1.15.
TEST_F(DeliveryPlatformsPeerTest, TheSettingsDialogSendsTheWholeConfiguration) {
    click("platform_settings_rocketnow");
    test::retype(find<QLineEdit>("platform_settings_name"), QStringLiteral("Rocket Now 新宿"));
    test::retype(find<QLineEdit>("platform_settings_dir"), QStringLiteral(" 95_shinjuku "));
    test::retype(find<QLineEdit>("platform_settings_delivery"), QStringLiteral("2"));
    test::retype(find<QLineEdit>("platform_settings_pickup"), QStringLiteral("abc"));
    const std::int64_t before = lastSeq();
    click("platform_settings_save");
    EXPECT_FALSE(dialog("platform_settings_dialog"));
    EXPECT_EQ(snackText(), "已更新 Rocket Now 新宿 配置");
    const auto sent = peer.waitForEvent("update_delivery_platforms_config", kWait, "all", before);
    ASSERT_TRUE(sent);
    const Json config = sent->args.at(0)["deliveryPlatforms"];
    EXPECT_EQ(config["ubereats"]["exportDir"], "96") << "the other platform goes as it was";
    const Json& rocket = config["rocketnow"];
    EXPECT_EQ(rocket["name"], "Rocket Now 新宿");
    EXPECT_EQ(rocket["exportDir"], "95_shinjuku");
    EXPECT_EQ(rocket["deliveryMultiplier"], 2.0);
    // Looks at the raw text because parsed JSON treats 2 and 2.0 as equal.
    EXPECT_NE(sent->raw.find("\"deliveryMultiplier\":2.0"), std::string::npos) << "a real";
    EXPECT_EQ(rocket["pickupMultiplier"], 1.15) << "not a number: the built-in value";
    EXPECT_EQ(rocket["nameJa"], "Rocket Now") << "what the dialog does not show stays";
    EXPECT_EQ(rocket["enabled"], true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Refreshes on every poll, so the label is read from the latest state the terminal has
            // received.
            screen->refreshNow();
            return find<QLabel>("platform_card_multipliers_rocketnow")->text() ==
                   "配送: ×2.0 | 自取: ×1.15";
        },
        kWaitMs))
        << "the page shows the settings once the store sends them back";
    EXPECT_EQ(find<QLabel>("platform_card_name_rocketnow")->text(), "Rocket Now 新宿");
}

TEST_F(DeliveryPlatformsPeerTest, TheExportWaitsForTheStoreAndShowsItsAnswer) {
    // While the store keeps quiet the page waits, one export at a time.
    peer.withholdNextAck("trigger_menu_export");
    click("platform_export_action");
    EXPECT_TRUE(screen->isExporting());
    EXPECT_FALSE(find("platform_export_button")->isEnabled());
    EXPECT_TRUE(find("platform_export_action")->isHidden());
    click("platform_export_button");
    shoot("delivery_platforms_peer_exporting");
    // Makes sure the withheld request has reached the store before the page that sent it is
    // replaced.
    ASSERT_TRUE(peer.waitForEvent("trigger_menu_export", kWait));

    // A page left before the store answers shows nothing when the answer
    // comes: the page goes before the event loop can take the answer in.
    screen = open(new EditDeliveryPlatformsScreen(*scope));
    screen->triggerExport();
    // Becomes null when the page is destroyed, which lets the test prove that the page is really
    // gone.
    QPointer<EditDeliveryPlatformsScreen> left = screen;
    screen = open(new EditDeliveryPlatformsScreen(*scope));
    // Carries out the pending deletions alone. Running the event loop instead could also deliver
    // the store's answer while the old page still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(left);
    std::optional<Json> witness;
    socket().triggerMenuExport(nullptr, [&](const Json& answer) { witness = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness.has_value(); }, kWaitMs))
        << "a later export was answered, so the left page's was before it";
    EXPECT_FALSE(dialog("export_result_dialog")) << "the left page shows nothing";
    // The three are the withheld export, the one from the page that was left and the witness. A
    // click that got through the disabled button would make a fourth.
    EXPECT_EQ(peer.eventsNamed("trigger_menu_export").size(), 3u)
        << "the disabled button sent nothing";

    // The page opened last has not exported yet, so its button is enabled and this request gets a
    // normal answer.
    click("platform_export_button");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog("export_result_dialog") != nullptr; }, kWaitMs));
    EXPECT_FALSE(screen->isExporting());
    EXPECT_EQ(dialog("export_result_dialog")->titleLabel()->text(), "菜单导出成功");
    // Checked first because the next line reads through the pointer.
    ASSERT_TRUE(find<QLabel>("export_result_message"));
    EXPECT_EQ(find<QLabel>("export_result_message")->text(), "Menu exported");
    ASSERT_TRUE(find<QLabel>("export_result_output"));
    EXPECT_EQ(find<QLabel>("export_result_output")->text(),
              "27 items exported for ubereats, rocketnow");
    shoot("delivery_platforms_peer_export_answer");
    click("export_result_ok");
    EXPECT_FALSE(dialog("export_result_dialog"));
    EXPECT_TRUE(find("platform_export_button")->isEnabled());
}

} // namespace
} // namespace talvorin
