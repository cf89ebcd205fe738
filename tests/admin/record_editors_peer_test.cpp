// The store record editors against the store peer: the administrator opens
// each one from the store information page, changes one thing and saves;
// the store takes it and another terminal shows it. An editor opened
// before the store's data has arrived waits for it.
#include "admin_screen_fixture.h"
#include "generated/app_localizations.h"
#include "platform/ui/page_stack.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/edit_buffet_screen.h"
#include "screens/admin/edit_category_notes_screen.h"
#include "screens/admin/edit_global_discounts_screen.h"
#include "screens/admin/edit_notifications_screen.h"
#include "screens/admin/edit_overrides_screen.h"
#include "screens/admin/store_data_gate.h"
#include "screens/admin/store_info_screen.h"
#include "screens/customer/customer_screen.h"
#include "support/peer_terminal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace talvorin {
namespace {

using test::Json;

// Signs an administrator in and opens the store information page before each test. A test then
// goes through openEditor, changes a field, notes lastSeq(), saves, and reads with sent() what
// reached the store peer. Last it waits for the change to come back, either on the kiosk's socket
// and screen or on the administrator's own socket. The kiosk exists only in tests that call
// startKiosk.
class RecordEditorsPeerTest : public test::AdminPeerTest {
protected:
    void SetUp() override {
        AdminPeerTest::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so without this check
        // the sign-in would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        signIn(QStringLiteral("12345678"), QStringLiteral("admin"), {1000, 1100});
        if (HasFatalFailure())
            return;
        info = open(new StoreInfoScreen(*scope));
    }
    void TearDown() override {
        // The screen was built on the kiosk's scope, so it goes first. The kiosk goes before the
        // base class tears down what it set up, the peer connection included.
        kioskScreen.reset();
        kiosk.reset();
        AdminPeerTest::TearDown();
    }
    /// Taps the editor's button on the store information page and returns
    /// the editor once its data has loaded.
    QWidget* openEditor(const QString& button, const QString& page) {
        click(button);
        // The checks here are the non-fatal kind because fatal ones can't be used in a function
        // that returns a value. Hence the null guards: a wrong page or a missing gate is reported
        // without a crash at this point.
        QWidget* top = frame->pageStack()->top();
        EXPECT_EQ(top ? top->objectName() : QString(), page);
        auto* gate = top ? top->findChild<admin::StoreDataGate*>() : nullptr;
        EXPECT_NE(gate, nullptr);
        if (gate) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return gate->isLoaded(); }, kWaitMs));
        }
        settle();
        return top;
    }
    /// The payload of the next `event` this terminal sends after `after`.
    std::optional<Json> sent(const char* event, std::int64_t after) {
        std::optional<Json> found;
        (void)QTest::qWaitFor(
            [&] {
                // Events up to `after` are skipped, so an earlier save can't be taken for this
                // one. The loop has no break: if several later events are there at one try, the
                // last in the list wins.
                for (const test::PeerEvent& e : peer.eventsNamed(event))
                    if (e.seq > after)
                        found = e.args.at(0);
                return found.has_value();
            },
            kWaitMs);
        // The result is empty when nothing arrived within kWaitMs. The wait's own result is
        // dropped, so callers must assert on the payload before reading it.
        return found;
    }
    /// A kiosk terminal of the same store, its customer screen built.
    SocketService& startKiosk() {
        // The kiosk gets its own folder and device id, which keeps its state apart from the
        // administrator's terminal.
        kiosk = std::make_unique<test::PeerTerminal>(path("kiosk"), peer.baseUrl(),
                                                     QStringLiteral("dev_kiosk001"),
                                                     QStringLiteral("Kiosk"));
        // The tests compare against the "en" texts, so the kiosk's screen has to show English.
        kiosk->scope->locale().setLocale(AppLocale::en());
        SocketService& guest = kiosk->scope->socket();
        // The store greets a terminal with its status once it has joined a role.
        guest.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("2"));
        // Waiting for the status as well as the connection means the screen below is built with
        // the store's status already there. The returned reference is valid only as long as kiosk
        // lives.
        EXPECT_TRUE(QTest::qWaitFor([&] { return guest.isConnected() && guest.storeStatus(); },
                                    kWaitMs));
        kioskScreen = std::make_unique<CustomerScreen>(*kiosk->scope);
        kioskScreen->resize(900, 1200);
        return guest;
    }

    StoreInfoScreen* info = nullptr;
    // Declared before kioskScreen, so that even plain member destruction, which runs in reverse
    // order, removes the screen before the scope it uses.
    std::unique_ptr<test::PeerTerminal> kiosk;
    std::unique_ptr<CustomerScreen> kioskScreen;
};

TEST_F(RecordEditorsPeerTest, CategoryNotesReachTheKiosksMenu) {
    // The kiosk joins before anything is edited, so the new note has to reach a running terminal
    // and not just one that loads the menu afterwards.
    SocketService& guest = startKiosk();
    openEditor("admin_category_notes", "edit_category_notes_screen");
    // The blanks at both ends are deliberate: the payload and the kiosk must show the text without
    // them.
    test::retype(find("note_global_en"), QStringLiteral("  Prices include tax. Cash only.  "));
    settle();
    // The number is taken right before the click, so that sent() accepts only what this save
    // causes.
    const std::int64_t before = lastSeq();
    click("notes_save");
    EXPECT_EQ(snackText(), scope->l10n().categoryNotesSaved());
    const std::optional<Json> payload = sent("update_category_notes", before);
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["categoryNotes"]["global"]["en"], "Prices include tax. Cash only.");
    EXPECT_EQ((*payload)["categoryNotes"]["categories"]["AlcoholicBeverages"]["ja"],
              "20歳未満の方への酒類の提供はお断りしております。")
        << "the other notes go back as the store had them";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The label is looked up afresh on each try, so one that isn't there yet simply means
            // waiting longer.
            auto* note = kioskScreen->findChild<QLabel*>(QStringLiteral("global_note"));
            return note && note->text() == QStringLiteral("Prices include tax. Cash only.");
        },
        kWaitMs))
        << "the kiosk's menu shows the new note";
    EXPECT_TRUE(guest.categoryNotes().has_value());
}

TEST_F(RecordEditorsPeerTest, ANotificationKeepsItsIdAndReachesTheKiosk) {
    SocketService& guest = startKiosk();
    openEditor("admin_notifications", "edit_notifications_screen");
    test::retype(find("notification_message_0_en"), QStringLiteral("Welcome! Wi-Fi: KaedeGuest5"));
    const std::int64_t before = lastSeq();
    click("notifications_save");
    const std::optional<Json> payload = sent("update_notifications", before);
    ASSERT_TRUE(payload);
    // Only the message was retyped. The id has to come back unchanged, or the edited notice would
    // count as a new one.
    EXPECT_EQ((*payload)["notifications"][0]["id"], "notice-welcome");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Json list = guest.notifications();
            // The emptiness check comes first, because list[0] has nothing to read until the
            // notifications have arrived.
            return !list.empty() && list[0]["message"]["en"] == "Welcome! Wi-Fi: KaedeGuest5";
        },
        kWaitMs));
    EXPECT_EQ(frame->pageStack()->top()->objectName(), "edit_notifications_screen")
        << "the page stays open after a save";
}

TEST_F(RecordEditorsPeerTest, AClosedDayReachesTheKiosk) {
    SocketService& guest = startKiosk();
    auto* editor =
        static_cast<EditOverridesScreen*>(openEditor("admin_overrides", "edit_overrides_screen"));
    // Cards are numbered from 0, so the count before adding is also the index of the new card:
    // with two stored days its note field is override_note_2_en.
    const int stored = int(editor->drafts().size());
    ASSERT_GE(stored, 2) << "the sample store's two days";
    click("overrides_add");
    test::retype(find(QStringLiteral("override_note_%1_en").arg(stored)),
                 QStringLiteral("Closed today for the kitchen's repair"));
    const std::int64_t before = lastSeq();
    click("overrides_save");
    const std::optional<Json> payload = sent("update_overrides", before);
    ASSERT_TRUE(payload);
    ASSERT_EQ((*payload)["overrides"].size(), std::size_t(stored + 1));
    // An empty list of hours stands for closed all day. The test types only a note, so the added
    // card must already stand for today and carry no hours.
    EXPECT_EQ((*payload)["overrides"][stored]["hours"], Json::array());
    EXPECT_NE(frame->pageStack()->top()->objectName(), "edit_overrides_screen")
        << "the page closes after a save";
    // Today closed all day: the store says so to every terminal.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The defaults are chosen so that a missing field can't pass: without "isOpen" the
            // store counts as open, and without a note the text is empty.
            const auto& status = guest.storeStatus();
            return status && status->value("isOpen", true) == false &&
                   status->value("note", Json::object()).value("en", "") ==
                       "Closed today for the kitchen's repair";
        },
        kWaitMs));
}

TEST_F(RecordEditorsPeerTest, TheBuffetChoiceReachesTheKiosk) {
    SocketService& guest = startKiosk();
    openEditor("admin_buffet", "edit_buffet_screen");
    // This is a copy from before the save, needed both to pick an item and to compare the size at
    // the end.
    const QStringList before = socket().buffetItemIds();
    ASSERT_FALSE(socket().menu().isEmpty());
    QString added;
    // Picks the first dish that isn't in the buffet yet. Clicking the box of one already chosen
    // would take it out instead of adding it.
    for (const MenuItem& item : socket().menu()) {
        if (!before.contains(item.id)) {
            added = item.id;
            break;
        }
    }
    ASSERT_FALSE(added.isEmpty());
    click(find<QCheckBox>(QStringLiteral("buffet_check_") + added));
    const std::int64_t seq = lastSeq();
    click("buffet_save");
    EXPECT_EQ(snackText(), scope->l10n().buffetSaved());
    const std::optional<Json> payload = sent("update_buffet_config", seq);
    ASSERT_TRUE(payload);
    EXPECT_EQ((*payload)["buffet"]["title"]["ja"], "食べ放題");
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.buffetItemIds().contains(added); }, kWaitMs));
    // Exactly one more id shows that the save added the dish without dropping or repeating the
    // others.
    EXPECT_EQ(guest.buffetItemIds().size(), before.size() + 1);
}

TEST_F(RecordEditorsPeerTest, TheDiscountsEditorSendsTheStoresRulesBack) {
    openEditor("admin_global_discounts", "edit_global_discounts_screen");
    auto* value = find<QLineEdit>("discount_value_0");
    ASSERT_NE(value, nullptr);
    // The stored percentage is shown without decimals. Reading it before retyping proves the field
    // was filled from the store's rule.
    EXPECT_EQ(value->text(), "10");
    test::retype(value, QStringLiteral("15"));
    const std::int64_t before = lastSeq();
    click("discounts_save");
    const std::optional<Json> payload = sent("update_global_discounts", before);
    ASSERT_TRUE(payload);
    ASSERT_EQ((*payload)["discounts"].size(), 1u);
    // The field holds text, but the payload must carry a number. The category, which was not
    // touched, has to go back with it.
    EXPECT_EQ((*payload)["discounts"][0]["discountPercent"], 15.0);
    EXPECT_EQ((*payload)["discounts"][0]["category"], "Desserts");
    // No kiosk is started here: the change is awaited on the administrator's own socket, so it
    // must return from the store and not merely be sent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Json& list = socket().globalDiscounts();
            return !list.empty() && list[0].value("discountPercent", 0.0) == 15.0;
        },
        kWaitMs));
}

/// An editor opened before the store's status arrives waits for it.
class EarlyEditorPeerTest : public test::PeerScreenTest {};

TEST_F(EarlyEditorPeerTest, AnEditorOpenedBeforeTheStoresDataWaitsForIt) {
    setShotFolder(test::adminShotFolder());
    startScope();
    // Made before the event loop has run once: nothing from the store yet.
    ASSERT_FALSE(socket().storeStatus().has_value());
    // The editor is made before the frame is shown and before a role is joined, which lets the
    // test see its gate closed and its list of drafts empty.
    auto* editor = new EditNotificationsScreen(*scope);
    EXPECT_FALSE(editor->gate()->isLoaded());
    EXPECT_TRUE(editor->drafts().isEmpty()) << "no cards while waiting";
    showFrame({900, 900});
    open(editor);
    // Joining a role makes the store send its status, so the gate can open from here on.
    socket().joinRole(QStringLiteral("customer"));
    // Showing the frame and opening the page may already have let the data in. The waiting state
    // is therefore checked only if the gate is still closed, which keeps the test independent of
    // timing.
    if (!editor->gate()->isLoaded()) {
        EXPECT_TRUE(find("store_data_loading")->isVisible());
        EXPECT_FALSE(find<QToolButton>("notifications_save")->isEnabled());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->gate()->isLoaded(); }, kWaitMs));
    settle();
    EXPECT_FALSE(find("store_data_loading")->isVisible());
    EXPECT_TRUE(find<QToolButton>("notifications_save")->isEnabled());
    // Equal sizes alone would also hold for two empty lists, so the next check asks for at least
    // one draft.
    EXPECT_EQ(editor->drafts().size(), socket().notifications().size());
    EXPECT_FALSE(editor->drafts().isEmpty()) << "the sample store's notifications, not an empty list";
}

} // namespace
} // namespace talvorin
