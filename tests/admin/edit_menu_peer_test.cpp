// The menu item editor against the store peer: a manager creates a dish
// with a picture (the store keeps both and a second terminal's customer
// screen shows the new card with the picture), renames a dish without
// losing its discount price or its picture path, and a refused picture
// keeps the page open with everything typed; leaving the page sends
// nothing.
#include "admin_screen_fixture.h"
#include "platform/ui/main_window_frame.h"
#include "screens/admin/edit_menu_screen.h"
#include "screens/admin/picture_preview.h"
#include "screens/customer/customer_screen.h"
#include "screens/customer/menu_item_card.h"
#include "widgets/app_network_image.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace talvorin {
namespace {

using test::Json;
using test::StorePeer;

// Puts a manager's terminal in front of a store peer. A test drives the editor through its widgets
// and then reads the result in up to three places: the events the peer recorded, the peer's own
// state, and the menu the store sends back to this terminal. The members of the second terminal
// stay null unless a test builds them.
class EditMenuPeerTest : public test::AdminPeerTest {
protected:
    void SetUp() override {
        AdminPeerTest::SetUp();
        // A fatal assertion inside a called function leaves only that function, so each step is
        // followed by this check. Without it the sign-in would run on a fixture that was never set
        // up.
        if (HasFatalFailure())
            return;
        signIn(QStringLiteral("55555555"), QStringLiteral("manager"), {900, 1200});
        if (HasFatalFailure())
            return;
        // The editor is pushed over the page that opened it.
        auto* home = new QWidget;
        // editorOpen() goes by the name of the top page, so the page below the editor needs a
        // different name; it is what a closed editor leaves on top.
        home->setObjectName(QStringLiteral("home"));
        open(home);
    }
    void TearDown() override {
        // The window holds a CustomerScreen built on *kiosk, so it has to go before the scope
        // does. Resetting a null pointer does nothing, which covers the tests without a second
        // terminal.
        kioskFrame.reset();
        AdminPeerTest::TearDown();
        kiosk.reset();
    }

    // Looks in the menu this terminal holds, not in the store's record. An unknown id gives null,
    // which the waits read as "not yet". Look the dish up again after a save instead of keeping
    // the pointer, since a newer menu may replace the list behind it.
    const MenuItem* held(const QString& id) {
        for (const MenuItem& item : socket().menu())
            if (item.id == id)
                return &item;
        return nullptr;
    }
    QLineEdit* line(const QString& name) { return find<QLineEdit>(name); }
    bool editorOpen() { return frame->pageStack()->top()->objectName() == "edit_menu_screen"; }
    /// The store's own record of a dish.
    Json storeDish(const std::string& id) {
        const Json state = peer.state();
        for (const Json& item : state["menu"])
            if (item["id"] == id)
                return item;
        // The null pointer turns into a JSON null. Reading a key of that gives null again, so for
        // a dish the store lacks the caller's comparison fails instead of throwing.
        return nullptr;
    }

    // A second terminal: a guests' kiosk with its customer screen.
    test::FakePlugins kioskPlugins;
    // The declaration order is the order of dependence: the scope is built on the plugin registry
    // and these preferences, and the window shows a screen built on the scope. Members are
    // destroyed in reverse, so nothing loses what it refers to even if TearDown() stops early.
    std::unique_ptr<PreferenceStore> kioskPrefs;
    std::unique_ptr<AppScope> kiosk;
    std::unique_ptr<ui::MainWindowFrame> kioskFrame;
};

TEST_F(EditMenuPeerTest, ANewDishWithAPictureReachesTheStoreAndAnotherTerminal) {
    kioskPrefs = std::make_unique<PreferenceStore>(path(QStringLiteral("kiosk.json")));
    kioskPrefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
    kioskPrefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("2"));
    kiosk = std::make_unique<AppScope>(kioskPlugins.registry, *kioskPrefs);
    kioskFrame = std::make_unique<ui::MainWindowFrame>();
    kioskFrame->resize(1280, 720);
    auto* customer = new CustomerScreen(*kiosk);
    kioskFrame->pageStack()->replaceRoot(customer);
    kioskFrame->show();
    // The kiosk must hold the starting menu of 27 dishes before the new one is saved. Otherwise
    // the card could arrive with its first load and would say nothing about updates.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->socket().menu().size() == 27; }, kWaitMs));

    auto* editor = push(new EditMenuScreen(*scope));
    test::retype(line("edit_menu_id"), QStringLiteral(" 905 "));
    test::retype(line("edit_menu_name_en"), QStringLiteral("Yuzu Sorbet"));
    test::retype(line("edit_menu_name_ja"), QStringLiteral("柚子シャーベット"));
    test::retype(line("edit_menu_price"), QStringLiteral("480"));
    plugins.files->nextPick = {test::writePicture(path("yuzu.png"), {2000, 1500})};
    click("edit_menu_select_image");
    ASSERT_TRUE(editor->pickedPicture());
    const std::int64_t before = lastSeq();
    click("edit_menu_save_button");

    const auto added = peer.waitForEvent("add_menu_item", kWait, "all", before);
    ASSERT_TRUE(added);
    const Json dish = added->args.at(0);
    EXPECT_EQ(dish["id"], "905") << "trimmed";
    EXPECT_EQ(dish["names"]["ja"], "柚子シャーベット");
    EXPECT_EQ(dish["category"], "Others");
    EXPECT_EQ(dish["price"], 480.0);
    // JSON numbers compare by value, so the check above would also pass for an integer 480; the
    // raw text is what shows the decimal.
    EXPECT_NE(added->raw.find("\"price\":480.0"), std::string::npos) << "the price goes as a real";
    // Searching from the dish's own sequence number makes the order part of the check: an earlier
    // upload would not be found.
    const auto upload = peer.waitForEvent("upload_image", kWait, "all", added->seq);
    ASSERT_TRUE(upload) << "the picture goes after the dish";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, kWaitMs)) << "the page closes";
    const Json uploads = peer.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["id"], "905");
    EXPECT_EQ(uploads[0]["fileName"], "yuzu.jpg") << "the file name only";
    const QImage stored = QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(uploads[0]["data"].get<std::string>())));
    // The width shrinks from 2000 to 1024, a factor of 0.512, and 1500 × 0.512 = 768, so the
    // picture keeps its 4:3 shape.
    EXPECT_EQ(stored.size(), QSize(1024, 768)) << "scaled before it was sent";
    EXPECT_EQ(storeDish("905")["imageUrl"], "/uploads/905");

    // The kiosk hears of the dish and shows its card with the picture.
    MenuItemCard* card = nullptr;
    // The card is looked up afresh on each poll, because a refresh may replace the cards. A
    // missing card or a picture that is still loading just means another try until the time runs
    // out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            customer->refreshNow();
            card = customer->findChild<MenuItemCard*>(QStringLiteral("menu_item_card_905"));
            if (!card)
                return false;
            auto* picture = card->findChild<AppNetworkImage*>(QStringLiteral("menu_item_picture"));
            return picture && picture->state() == AppNetworkImage::State::Shown &&
                   picture->currentUrl().endsWith(QStringLiteral("/uploads/905"));
        },
        kWaitMs))
        << "the new card with the uploaded picture";
    customer->tabBar()->setCurrentIndex(customer->tabBar()->count() - 1); // "Others"
    QCoreApplication::processEvents();
    const QImage kioskShot = kioskFrame->grab().toImage();
    kioskShot.save(test::adminShotFolder() + QStringLiteral("/edit_menu_peer_kiosk_new_dish.png"));
}

TEST_F(EditMenuPeerTest, RenamingADishKeepsItsDiscountPriceAndItsPicturePath) {
    const MenuItem* bibimbap = held(QStringLiteral("106"));
    ASSERT_NE(bibimbap, nullptr);
    ASSERT_EQ(bibimbap->discountPrice, 980);
    ASSERT_TRUE(bibimbap->imageUrl.startsWith(peer.baseUrl())) << "joined for display";
    push(new EditMenuScreen(*scope, *bibimbap));
    auto* preview = find<admin::PicturePreview>("edit_menu_image_preview");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return preview->showing() == admin::PicturePreview::Showing::Remote; }, kWaitMs))
        << "the dish's picture, loaded from its address";
    shoot("edit_menu_peer_existing_dish");
    test::retype(line("edit_menu_name_en"), QStringLiteral("Hot Stone Bibimbap"));
    const std::int64_t before = lastSeq();
    click("edit_menu_save_button");
    const auto updated = peer.waitForEvent("update_menu_item", kWait, "all", before);
    ASSERT_TRUE(updated);
    const Json dish = updated->args.at(0);
    EXPECT_EQ(dish["names"]["en"], "Hot Stone Bibimbap");
    EXPECT_EQ(dish["discountPrice"], 980);
    // The editor was given the address with the peer's base URL in front, as checked above. The
    // save has to take that part off again, or the store's record would depend on the address one
    // terminal used.
    EXPECT_EQ(dish["imageUrl"], "/menu/dish_106.png") << "written back as the store sent it";
    EXPECT_EQ(dish["price"], 1280);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const MenuItem* now = held(QStringLiteral("106"));
            return now && now->names.valueOr("en") == "Hot Stone Bibimbap";
        },
        kWaitMs))
        << "the store's next menu brings the change";
    // The event above shows what was sent; this shows that the store kept the discount and sent it
    // back.
    EXPECT_EQ(held(QStringLiteral("106"))->discountPrice, 980);
    EXPECT_TRUE(peer.uploads().empty()) << "no picture was picked";
}

TEST_F(EditMenuPeerTest, ARefusedPictureKeepsThePageOpenWithEverythingTyped) {
    auto* editor = push(new EditMenuScreen(*scope));
    test::retype(line("edit_menu_id"), QStringLiteral("906"));
    test::retype(line("edit_menu_name_zh"), QStringLiteral("柚子冰沙"));
    test::retype(line("edit_menu_price"), QStringLiteral("520"));
    plugins.files->nextPick = {test::writePicture(path("sorbet.png"), {400, 300})};
    click("edit_menu_select_image");
    // With a single refusal the second attempt would get through and no error would appear. Both
    // are used up by the first save, so the one at the end of the test can succeed.
    peer.refuseUploads(2); // the socket upload and the HTTP one after it
    click("edit_menu_save_button");
    ui::Dialog* error = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            error = frame->findChild<ui::Dialog*>();
            return error && error->isVisible();
        },
        kWaitMs));
    EXPECT_EQ(error->titleLabel()->text(), "Error");
    EXPECT_EQ(find<QLabel>("ui_dialog_message")->text(), "Exception: Failed to upload image");
    EXPECT_TRUE(peer.uploads().empty());
    // This wait also prepares the second save: from here on 906 is in this terminal's menu, so an
    // editor that did not recognise its own dish would refuse the id as taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held(QStringLiteral("906")) != nullptr; }, kWaitMs))
        << "the dish itself went out";
    shoot("edit_menu_peer_refused_picture");
    click("dialog_ok_button");
    EXPECT_TRUE(editorOpen());
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(line("edit_menu_name_zh")->text(), "柚子冰沙");
    EXPECT_EQ(line("edit_menu_id")->text(), "906");
    ASSERT_TRUE(editor->pickedPicture());

    // Saving again sends the dish and the picture again; its own id is no clash.
    const std::int64_t before = lastSeq();
    click("edit_menu_save_button");
    EXPECT_TRUE(peer.waitForEvent("add_menu_item", kWait, "all", before));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, kWaitMs));
    ASSERT_EQ(peer.uploads().size(), 1u);
    EXPECT_EQ(peer.uploads()[0]["id"], "906");
}

TEST_F(EditMenuPeerTest, LeavingThePageWithoutSavingSendsNothing) {
    const MenuItem* karaage = held(QStringLiteral("101"));
    ASSERT_NE(karaage, nullptr);
    push(new EditMenuScreen(*scope, *karaage));
    test::retype(line("edit_menu_name_en"), QStringLiteral("Changed my mind"));
    plugins.files->nextPick = {test::writePicture(path("karaage.png"), {300, 200})};
    click("edit_menu_select_image");
    const std::int64_t before = lastSeq();
    click("app_bar_back_button");
    EXPECT_FALSE(editorOpen());
    std::optional<bool> answered;
    socket().triggerMenuExport(nullptr, [&](const Json&) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, kWaitMs))
        << "a later command came back, so nothing before it is still on its way";
    // The peer's list also holds what happened before the page was left, such as the sign-in.
    // Those events are let through by their sequence number, and the marker command by its name.
    for (const test::PeerEvent& e : peer.events())
        EXPECT_TRUE(e.seq <= before || e.event == "trigger_menu_export") << e.event;
    EXPECT_TRUE(peer.uploads().empty());
    EXPECT_EQ(held(QStringLiteral("101"))->names.valueOr("en"), "Fried Chicken Karaage");
}

} // namespace
} // namespace talvorin
