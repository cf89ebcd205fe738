// The store record editors on screen over a fed connection service: the
// loading state before the store's data, following the store while
// untouched, typed text kept when cards come and go, what a save says
// without a connection, and pictures of every editor in three languages.
#include "admin_screen_fixture.h"
#include "generated/app_localizations.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/edit_buffet_screen.h"
#include "screens/admin/edit_category_notes_screen.h"
#include "screens/admin/edit_global_discounts_screen.h"
#include "screens/admin/edit_notifications_screen.h"
#include "screens/admin/edit_overrides_screen.h"
#include "screens/admin/store_data_gate.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <functional>

namespace talvorin {
namespace {

using test::Json;

/// A store status with one record of every kind.
Json sampleStatus() {
    // The buffet ids come once as a number (101) and once as a string ("203"), so the checklist
    // has to read both forms. The tests lean on positions here: override 0 is the closed 12 June,
    // override 1 the short 15 June without a note, and discount 0 starts in percent mode with the
    // value 10.
    return Json::parse(R"({
        "timezone": "Asia/Tokyo", "isOpen": true,
        "buffet": {"enabled": true, "title": {"ja": "食べ放題", "en": "All-You-Can-Eat"},
                   "itemIds": [101, "203"]},
        "allOverrides": [{"date": "2025-06-12", "hours": [], "note": {"en": "Staff training"}},
                         {"date": "2025-06-15", "hours": [{"open": "11:00", "close": "15:00"}]}],
        "globalDiscounts": [{"labels": {"en": "Spring Sale", "ja": "春のセール"}, "label": "Spring Sale",
                             "category": "Dishes", "startDate": "2025-06-01",
                             "endDate": "2025-06-30", "discountPercent": 10}],
        "notifications": [{"id": "n-1", "message": {"en": "Free Wi-Fi", "zh": "免费 Wi-Fi"},
                           "startTime": "2025-06-01T00:00:00", "endTime": "2025-07-01T00:00:00"}],
        "categoryNotes": {"global": {"en": "Prices include tax.", "zh": "价格含税。"},
                          "categories": {"Dishes": {"ja": "アレルギーはお申し出ください。"}}}
    })");
}

// One row per editor, so a test can run the same steps over the five of them without naming their
// classes.
struct EditorKind {
    // Goes into failure traces and picture names, and is what the connection test looks a kind up
    // by.
    const char* name;
    const char* save; // the save action's element name
    // Builds a fresh editor on each call, so nothing typed in one opening carries over into the
    // next.
    std::function<QWidget*(AppScope&)> make;
};

// Searches the whole widget tree below the editor and gives null when there is no gate in it,
// which is why the first test asserts on the result before using it.
admin::StoreDataGate* gateOf(QWidget* editor) {
    return editor->findChild<admin::StoreDataGate*>();
}

// The order is part of the contract: tests pick by index (0 buffet, 1 overrides, 2 discounts, 3
// notifications, 4 category notes) and some then static_cast the page to that class. Moving a row
// without changing those indexes would make the casts undefined behaviour. The list is built once
// and never changed, so pointers to its elements stay valid.
const std::vector<EditorKind>& editors() {
    static const std::vector<EditorKind> kinds = {
        {"buffet", "buffet_save", [](AppScope& s) { return new EditBuffetScreen(s); }},
        {"overrides", "overrides_save", [](AppScope& s) { return new EditOverridesScreen(s); }},
        {"discounts", "discounts_save",
         [](AppScope& s) { return new EditGlobalDiscountsScreen(s); }},
        {"notifications", "notifications_save",
         [](AppScope& s) { return new EditNotificationsScreen(s); }},
        {"category_notes", "notes_save",
         [](AppScope& s) { return new EditCategoryNotesScreen(s); }},
    };
    return kinds;
}

// Starts with the menu fed but no store status, which leaves the editors in their loading state. A
// test that needs the records feeds "store_status" itself.
class RecordEditorsScreenTest : public test::FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        // 03:00 UTC is noon in Tokyo on 10 June 2025, hence the 2025-06-10 expected on newly added
        // records.
        fixClock(DateTime::utc(2025, 6, 10, 3, 0));
        startFedScope();
        showFrame({1000, 1100});
        setShotFolder(test::adminShotFolder());
        // Dishes 101 and 203 are in the sample buffet and 301 is not, so the checklist starts with
        // two of three chosen.
        menu = {test::adminDish("101", 1000, "Dishes", "Karaage", "唐揚げ", "炸鸡"),
                test::adminDish("203", 420, "Appetizer", "Seaweed Salad", "海藻サラダ", "海藻沙拉"),
                test::adminDish("301", 500, "AlcoholicBeverages", "Draft Beer", "生ビール",
                                "生啤酒")};
        feed("menu_data", test::menuJson(menu));
    }
    // Replaces the root page rather than pushing on top of it, then lets the screen settle before
    // fields are looked up. A page from an earlier call is no longer the one on show.
    QWidget* openEditor(const EditorKind& kind) {
        QWidget* page = kind.make(*scope);
        frame->pageStack()->replaceRoot(page);
        settle();
        return page;
    }
    /// The text of the field named `name` (one line or several).
    QString lineText(const QString& name) {
        if (auto* line = find<QLineEdit>(name))
            return line->text();
        if (auto* plain = find<QPlainTextEdit>(name))
            return plain->toPlainText();
        // A missing field comes back as a readable marker such as "<missing note_global_en>", so a
        // comparison fails with the field's name instead of crashing on a null pointer.
        return QStringLiteral("<missing %1>").arg(name);
    }

    QList<MenuItem> menu;
};

TEST_F(RecordEditorsScreenTest, EveryEditorWaitsForTheStoresData) {
    for (const EditorKind& kind : editors()) {
        SCOPED_TRACE(kind.name);
        QWidget* editor = openEditor(kind);
        admin::StoreDataGate* gate = gateOf(editor);
        ASSERT_NE(gate, nullptr);
        EXPECT_FALSE(gate->isLoaded());
        EXPECT_TRUE(find("store_data_loading")->isVisible());
        EXPECT_FALSE(find<QToolButton>(kind.save)->isEnabled()) << "nothing to save yet";
    }
    // Past the time-out the page says so, and still takes the data later.
    QWidget* editor = openEditor(editors()[3]);
    // One millisecond replaces the normal wait; qWaitFor then keeps the event loop running, up to
    // five seconds, so the time-out can fire.
    gateOf(editor)->setTimeout(std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateOf(editor)->hasTimedOut(); }, 5000));
    EXPECT_EQ(find<QLabel>("store_data_message")->text(),
              admin::AdminTexts::of(AppLocale::en()).storeDataMissing);
    shoot("editor_loading_timed_out_en");
    // The data arrives after the time-out and without reopening the page, so the same gate has to
    // go from timed out to loaded and fill the fields.
    feed("store_status", sampleStatus());
    EXPECT_TRUE(gateOf(editor)->isLoaded());
    EXPECT_FALSE(find("store_data_loading")->isVisible());
    EXPECT_TRUE(find<QToolButton>("notifications_save")->isEnabled());
    EXPECT_EQ(lineText("notification_message_0_en"), "Free Wi-Fi");
}

TEST_F(RecordEditorsScreenTest, WithoutAConnectionNothingIsSentAndTheTextStays) {
    feed("store_status", sampleStatus());
    const QString notSent = admin::AdminTexts::of(AppLocale::en()).notConnected;
    struct Typing {
        const char* editor;
        const char* field;
    };
    // One text field per editor, named as it is with the sample status loaded; the 0 in a name is
    // the card's position.
    const Typing typings[] = {{"buffet", "buffet_title_en"},
                              {"overrides", "override_note_0_en"},
                              {"discounts", "discount_label_0_en"},
                              {"notifications", "notification_message_0_en"},
                              {"category_notes", "note_global_en"}};
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.editor);
        // Looked up by name, so this table does not depend on the order of editors(). A misspelt
        // name leaves the pointer null and stops the test at the assert.
        const EditorKind* kind = nullptr;
        for (const EditorKind& k : editors())
            if (QString::fromLatin1(k.name) == QString::fromLatin1(t.editor))
                kind = &k;
        ASSERT_NE(kind, nullptr);
        QWidget* editor = openEditor(*kind);
        test::retype(find(t.field), QStringLiteral("Typed before the outage"));
        settle();
        click(kind->save);
        EXPECT_EQ(snackText(), notSent);
        EXPECT_EQ(snackKind(), ui::SnackKind::Error);
        // Comparing the page pointer shows that this very editor is still on top, not a new one of
        // the same kind.
        EXPECT_EQ(frame->pageStack()->top(), editor) << "the page stays open";
        EXPECT_EQ(lineText(t.field), "Typed before the outage");
    }
}

TEST_F(RecordEditorsScreenTest, UntouchedEditorsFollowTheStoreEditedOnesKeepTheirCopy) {
    feed("store_status", sampleStatus());
    auto* editor = static_cast<EditNotificationsScreen*>(openEditor(editors()[3]));
    Json status = sampleStatus();
    status["notifications"][0]["message"]["en"] = "Saved on the cashier";
    // Nothing has been typed yet, so the new status replaces the editor's copy.
    feed("store_status", status);
    EXPECT_EQ(lineText("notification_message_0_en"), "Saved on the cashier")
        << "what another terminal saved shows here";
    // From this edit on the editor holds its own copy: the next feed changes the same message
    // again, and the field must still read "Mine".
    test::retype(find("notification_message_0_en"), QStringLiteral("Mine"));
    status["notifications"][0]["message"]["en"] = "Saved again elsewhere";
    feed("store_status", status);
    EXPECT_EQ(lineText("notification_message_0_en"), "Mine") << "typing is never overwritten";
    // Retyping the message leaves the record's id alone, so the draft still stands for the store's
    // "n-1".
    EXPECT_EQ(editor->drafts().front().id, "n-1");
}

TEST_F(RecordEditorsScreenTest, CardsComingAndGoingKeepWhatWasTyped) {
    feed("store_status", sampleStatus());
    auto* overrides = static_cast<EditOverridesScreen*>(openEditor(editors()[1]));
    // Card 1 is 15 June. Field names carry the card's current position, so the same text is looked
    // up under another name once a card above it goes.
    test::retype(find("override_note_1_en"), QStringLiteral("Lunch only"));
    click("overrides_add");
    EXPECT_EQ(lineText("override_note_1_en"), "Lunch only");
    // Before the click the cards are 12 June, 15 June and the new day; removing the first leaves
    // 15 June at 0 and the new day at 1.
    click("override_delete_0");
    EXPECT_EQ(lineText("override_note_0_en"), "Lunch only") << "the card moved up with its text";
    ASSERT_EQ(overrides->drafts().size(), 2);
    EXPECT_EQ(overrides->drafts()[0].date, "2025-06-15");
    EXPECT_EQ(overrides->drafts()[1].date, "2025-06-10") << "the new day is the store's today";
    EXPECT_TRUE(overrides->findChildren<QLabel*>("override_closed").size() >= 1)
        << "a day without ranges says it is closed";
    // Two clicks give the new day two ranges. The remove button's name holds the card first and
    // the range second, so "1_0" takes the first range of card 1 and one is left.
    click("override_add_hours_1");
    click("override_add_hours_1");
    EXPECT_EQ(overrides->drafts()[1].hours.size(), 2);
    click("override_remove_hours_1_0");
    EXPECT_EQ(overrides->drafts()[1].hours.size(), 1);
    EXPECT_EQ(lineText("override_note_0_en"), "Lunch only");

    auto* notifications = static_cast<EditNotificationsScreen*>(openEditor(editors()[3]));
    test::retype(find("notification_message_0_en"), QStringLiteral("Typed"));
    click("notifications_add");
    click("notifications_add");
    // Of the three cards, "n-1" and two new ones, the middle one goes. The typed text must stay on
    // card 0, and the remaining new card needs an id of its own.
    click("notification_delete_1");
    EXPECT_EQ(lineText("notification_message_0_en"), "Typed");
    ASSERT_EQ(notifications->drafts().size(), 2);
    EXPECT_EQ(lineText("notification_message_1_en"), "New Notification");
    EXPECT_NE(notifications->drafts()[1].id, notifications->drafts()[0].id);
    EXPECT_EQ(notifications->drafts()[1].startTime.left(10), "2025-06-10");
}

TEST_F(RecordEditorsScreenTest, DiscountModeAndAmounts) {
    feed("store_status", sampleStatus());
    openEditor(editors()[2]);
    auto* value = find<QLineEdit>("discount_value_0");
    auto* field = qobject_cast<admin::TextField*>(value->parentWidget());
    ASSERT_NE(field, nullptr);
    // The caption and value pointers are kept across the mode click, so switching modes has to
    // change the text in place; rebuilding the card would leave them dangling.
    QLabel* caption = field->caption();
    EXPECT_EQ(caption->text(), "Percent (%)");
    click("discount_mode_0");
    EXPECT_EQ(caption->text(), "Amount (¥)");
    EXPECT_EQ(value->text(), "10") << "the amount stays as typed";
    // Text that is not a number stops the save with the request to fix the fields, which here
    // comes ahead of the message about the missing connection.
    test::retype(value, QStringLiteral("abc"));
    click("discounts_save");
    EXPECT_EQ(snackText(), admin::AdminTexts::of(AppLocale::en()).fixFields);
    // The spaces around the code are dropped before it goes into the caption's parameter.
    test::retype(find("discount_promo_0"), QStringLiteral("  TRIQ52 "));
    EXPECT_EQ(find<QLabel>("discount_promo_caption_0")->text(), "扫码参数: ?promo=TRIQ52");
    // A new sale starts on the store's today and ends seven days later: 10 June to 17 June.
    click("discounts_add");
    EXPECT_EQ(lineText("discount_label_1_en"), "New Holiday Sale");
    EXPECT_EQ(lineText("discount_start_1"), "2025-06-10");
    EXPECT_EQ(lineText("discount_end_1"), "2025-06-17");
    EXPECT_EQ(lineText("discount_value_0"), "abc") << "the first card keeps its text";
}

TEST_F(RecordEditorsScreenTest, BuffetChecklist) {
    feed("store_status", sampleStatus());
    auto* editor = static_cast<EditBuffetScreen*>(openEditor(editors()[0]));
    auto* tabs = find<QTabBar>("buffet_tabs");
    EXPECT_EQ(tabs->tabText(0), "Select Included Items (2)");
    EXPECT_TRUE(find<QCheckBox>("buffet_check_101")->isChecked()) << "a number id ticks its dish";
    EXPECT_FALSE(find<QCheckBox>("buffet_check_301")->isChecked());
    EXPECT_EQ(find<QPushButton>("buffet_toggle_all")->text(), "全选");
    // The search ignores the outer spaces and letter case, so "  beer " finds "Draft Beer" and
    // hides Karaage.
    test::retype(find("buffet_search"), QStringLiteral("  beer "));
    settle();
    EXPECT_FALSE(find("buffet_row_101")->isVisible());
    // 101 and 203 are ticked already, so this click adds 301 and takes the count from 2 to 3. With
    // the whole menu chosen the button turns to clearing.
    click("buffet_toggle_all");
    EXPECT_EQ(tabs->tabText(0), "Select Included Items (3)") << "hidden dishes are chosen too";
    EXPECT_EQ(find<QPushButton>("buffet_toggle_all")->text(), "全不选");
    test::retype(find("buffet_search"), QStringLiteral("nothing like it"));
    settle();
    EXPECT_TRUE(find("buffet_empty")->isVisible());
    // The draft holds ids as strings, whichever form the store sent, and the search that now
    // matches nothing has not changed the choice.
    EXPECT_EQ(editor->draft().itemIds, QStringList({"101", "203", "301"}));
    shoot("buffet_search_empty_en");
}

TEST_F(RecordEditorsScreenTest, CategoryNotesChipsAndKeys) {
    feed("store_status", sampleStatus());
    auto* editor = static_cast<EditCategoryNotesScreen*>(openEditor(editors()[4]));
    EXPECT_EQ(editor->selectedKey(), "global");
    // The sample's Dishes note exists in Japanese alone; that is enough for the dot even with the
    // page in English.
    EXPECT_FALSE(find<QPushButton>("notes_chip_Dishes")->icon().isNull()) << "a note: a dot";
    EXPECT_TRUE(find<QPushButton>("notes_chip_Others")->icon().isNull());
    click("notes_chip_Others");
    test::retype(find("note_Others_en"), QStringLiteral("Ask for the seasonal menu"));
    settle();
    EXPECT_FALSE(find<QPushButton>("notes_chip_Others")->icon().isNull());
    // Leaving the chip before reading the draft shows that the text typed under Others outlives
    // the switch to another category.
    click("notes_chip_Dishes");
    const Json out = admin::writeCategoryNotes(editor->draft());
    EXPECT_EQ(out["categories"]["Others"]["en"], "Ask for the seasonal menu");
    EXPECT_EQ(out["categories"]["Dishes"]["ja"], "アレルギーはお申し出ください。");
}

TEST_F(RecordEditorsScreenTest, PicturesOfEveryEditorInThreeLanguages) {
    feed("store_status", sampleStatus());
    for (const auto& [locale, language] : {std::pair{AppLocale::ja(), "ja"},
                                           std::pair{AppLocale::en(), "en"},
                                           std::pair{AppLocale::zh(), "zh"}}) {
        // The language is set before the editors are opened, so each is built in it.
        scope->locale().setLocale(locale);
        settle();
        for (const EditorKind& kind : editors()) {
            openEditor(kind);
            // The buffet editor gets an extra picture of its item list, then moves to its second
            // tab for the common shot below. That makes six pictures per language, eighteen in
            // all.
            if (QString::fromLatin1(kind.name) == QLatin1String("buffet")) {
                shoot(QStringLiteral("editor_buffet_items_%1").arg(language));
                find<QTabBar>("buffet_tabs")->setCurrentIndex(1);
                settle();
            }
            shoot(QStringLiteral("editor_%1_%2").arg(kind.name, language));
        }
    }
}

} // namespace
} // namespace talvorin
