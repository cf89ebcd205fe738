// The menu item editor on screen, over a connection service fed by the test
// (never connected): what a new and an existing dish show, the checks that
// keep a save from going out, the date and time pickers, the list sections
// and choosing a picture. Saves that reach the store are in the peer tests.
#include "admin_screen_fixture.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/time_picker_dialog.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/edit_menu_screen.h"
#include "screens/admin/picture_preview.h"
#include "support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace talvorin {
namespace {

using test::Json;

// Opens the editor on a scope whose menu is fed by hand, so nothing depends on a server or on
// timing. A test works the widgets by object name and then compares what is on screen with
// editor->state(). The number at the end of a list widget's name is the zero-based position of its
// rule, slot, group or choice.
class EditMenuScreenTest : public test::FedScreenTest {
protected:
    // Tuesday 2025-06-10 14:30 local time.
    const DateTime now = DateTime::local(2025, 6, 10, 14, 30);

    void SetUp() override {
        FedScreenTest::SetUp();
        // The clock is fixed before the scope starts, so nothing in it sees the real time. The
        // "new until" default of 07-10 depends on this.
        fixClock(now);
        startFedScope();
        showFrame({900, 1400});
        setShotFolder(test::adminShotFolder());
        MenuItem gyoza = test::adminDish("108", 1200, "Appetizer", "Gyoza", "焼き餃子", "煎饺");
        gyoza.discountPrice = 980;
        gyoza.descriptions = LanguageMap{{"en", "Pan-fried pork dumplings, six pieces"},
                                         {"ja", "豚肉の焼き餃子 6個"},
                                         {"zh", "猪肉煎饺，六只"}};
        gyoza.practice = LanguageMap{{"zh", "中火煎至底部金黄，加水焖三分钟"}};
        // One rule of each type: index 0 is weekly and has a weekday but no dates, index 1 has
        // dates but no weekday. The tests rely on these positions.
        gyoza.discounts =
            QList<ItemDiscount>{{"weekly", "friday", std::nullopt, std::nullopt, 100},
                                {"date", std::nullopt, "2025-07-01", "2025-07-07", 50}};
        gyoza.availableWeekdays = QList<int>{5, 6};
        gyoza.servingTimeSlots = QList<ServingTimeSlot>{{"11:00", "14:30"}};
        gyoza.options = QList<MenuOption>{
            {"sauce",
             LanguageMap{{"en", "Sauce"}, {"ja", "たれ"}, {"zh", "酱汁"}},
             {{"c_0", LanguageMap{{"en", "Soy"}, {"ja", "醤油"}, {"zh", "酱油"}}, std::nullopt},
              {"c_1", LanguageMap{{"en", "Spicy"}, {"ja", "ピリ辛"}, {"zh", "香辣"}}, 50}}}};
        gyoza.soldOutUntil = DateTime::local(2025, 6, 11, 18, 0);
        gyoza.deliveryPlatforms = QStringList{"ubereats"};
        dish = gyoza;
        // Feeding the menu also makes 108 and 101 taken ids, which the check for a new dish with
        // the id 108 needs.
        feed("menu_data", test::menuJson({dish, test::adminDish("101", 880, "Dishes", "Karaage",
                                                                "唐揚げ", "炸鸡")}));
    }

    EditMenuScreen* openEditor(std::optional<MenuItem> item) {
        return open(new EditMenuScreen(*scope, std::move(item)));
    }
    QLineEdit* line(const QString& name) { return find<QLineEdit>(name); }
    // A label that is missing or hidden gives an empty text, so a test can compare with "" to say
    // that the field carries no mark.
    QString fieldError(const QString& name) {
        auto* label = find<QLabel>(name + QStringLiteral("_error"));
        return label && label->isVisible() ? label->text() : QString();
    }
    QString rowValue(const QString& row) {
        return find<QLabel>(row + QStringLiteral("_value"))->text();
    }
    /// Picks `day` in the open date picker and confirms it.
    void pickDay(const QDate& day) {
        ASSERT_TRUE(shown(QStringLiteral("date_picker_ok")));
        auto* picker = openPicker<ui::DatePickerDialog>();
        ASSERT_NE(picker, nullptr);
        // The day is set on the dialog directly and not by clicking a cell of the calendar. The
        // editor learns of it when OK is clicked, so the cancel test can leave the state
        // untouched.
        picker->setSelectedDate(day);
        click(QStringLiteral("date_picker_ok"));
    }

    /// The picker on screen (closed ones linger until deleted).
    template <typename Picker> Picker* openPicker() {
        for (Picker* picker : frame->findChildren<Picker*>())
            if (picker->isVisible())
                return picker;
        // Null means that no such picker is open, which the test of the locked row expects.
        return nullptr;
    }

    // The dish the tests open and the fed menu contains. openEditor() takes its item by value, so
    // edits on the page do not reach this one.
    MenuItem dish;
};

TEST_F(EditMenuScreenTest, ANewDishShowsItsDefaultsAndTheIdField) {
    openEditor(std::nullopt);
    EXPECT_EQ(find<QLabel>("app_bar_title")->text(), "Add Item");
    ASSERT_TRUE(shown("edit_menu_id"));
    EXPECT_EQ(line("edit_menu_id")->text(), "");
    EXPECT_EQ(line("edit_menu_name_en")->text(), "noname");
    EXPECT_EQ(line("edit_menu_name_ja")->text(), "");
    EXPECT_EQ(line("edit_menu_price")->text(), "1000");
    EXPECT_EQ(rowValue("edit_menu_pre_release"), "Not Set");
    // The clear button goes with a date that is set; the existing dish below has a sold-out end
    // and does show one.
    EXPECT_FALSE(shown("edit_menu_pre_release_clear"));
    EXPECT_EQ(rowValue("edit_menu_new_until"), "07-10") << "30 days from now";
    EXPECT_TRUE(find<QAbstractButton>("edit_menu_takeaway")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("edit_menu_platform_ubereats")->isChecked());
    EXPECT_EQ(find<admin::PicturePreview>("edit_menu_image_preview")->showing(),
              admin::PicturePreview::Showing::Icon);
    shoot("edit_menu_new_en");
}

TEST_F(EditMenuScreenTest, AnExistingDishShowsItsValuesWithoutAnIdField) {
    MenuItem noPicture = dish;
    noPicture.imageUrl.clear();
    openEditor(noPicture);
    EXPECT_EQ(find<QLabel>("app_bar_title")->text(), "Edit");
    EXPECT_FALSE(find("edit_menu_id")) << "an existing id cannot change";
    EXPECT_EQ(line("edit_menu_name_ja")->text(), "焼き餃子");
    EXPECT_EQ(find<QPlainTextEdit>("edit_menu_practice_zh")->toPlainText(),
              "中火煎至底部金黄，加水焖三分钟");
    EXPECT_EQ(line("edit_menu_price")->text(), "1200.0");
    EXPECT_EQ(rowValue("edit_menu_sold_out_until"), "06-11 18:00");
    EXPECT_TRUE(shown("edit_menu_sold_out_until_clear"));
    EXPECT_TRUE(find<QCheckBox>("edit_menu_platform_ubereats")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("edit_menu_platform_rocketnow")->isChecked());
    EXPECT_TRUE(find<QPushButton>("weekday_chip_5")->isChecked());
    EXPECT_FALSE(find<QPushButton>("weekday_chip_1")->isChecked());
    // currentData() holds the stored key and not the label, so the check does not depend on the
    // language of the interface.
    EXPECT_EQ(find<QComboBox>("discount_day_0")->currentData().toString(), "friday");
    EXPECT_EQ(line("discount_from_1")->text(), "2025-07-01");
    EXPECT_EQ(line("choice_price_0_1")->text(), "50.0");
    EXPECT_EQ(line("choice_price_0_0")->text(), "");
    EXPECT_EQ(find<QLabel>("option_header_0")->text(), "Options: sauce");
    // Headers count from 1 and object names from 0, so choice 1 of group 0 reads "Choices 2", with
    // its stored id in brackets.
    EXPECT_EQ(find<QLabel>("choice_header_0_1")->text(), "Choices 2 (c_1)");
    EXPECT_EQ(find<admin::PicturePreview>("edit_menu_image_preview")->showing(),
              admin::PicturePreview::Showing::Icon)
        << "an empty picture address shows the icon";
}

TEST_F(EditMenuScreenTest, TheEditorInJapaneseEnglishAndChineseForANewAndAnExistingDish) {
    const struct {
        AppLocale locale;
        const char* name;
        const char* recipeTitle;
    } languages[] = {
        {AppLocale::ja(), "ja", "作り方 / レシピ"},
        {AppLocale::en(), "en", "Recipe / Making Method"},
        {AppLocale::zh(), "zh", "制作方法 / 做法"},
        {AppLocale::zhHant(), "zh_hant", "制作方法 / 做法"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        scope->locale().setLocale(language.locale);
        settle();
        openEditor(std::nullopt);
        bool recipe = false;
        // The labels of the whole frame are searched, and pages opened earlier in the loop may
        // still be among them. Only visible labels count, so a title left from the previous
        // language cannot satisfy the check.
        for (QLabel* label : frame->findChildren<QLabel*>())
            recipe = recipe || (label->isVisible() && label->text() == language.recipeTitle);
        EXPECT_TRUE(recipe);
        shoot(QStringLiteral("edit_menu_new_") + language.name);
        auto* editor = openEditor(dish);
        shoot(QStringLiteral("edit_menu_existing_") + language.name);
        // The list sections further down the same page.
        auto* scroll = editor->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // The position of the field within the scrolled content is also the scroll bar value that
        // brings it to the top edge. Taking off 40 pixels leaves some room above it in the
        // screenshot; the discount section below gets 80.
        scroll->verticalScrollBar()->setValue(
            find("edit_menu_price")->mapTo(scroll->widget(), QPoint()).y() - 40);
        settle();
        shoot(QStringLiteral("edit_menu_settings_") + language.name);
        scroll->verticalScrollBar()->setValue(
            find("discount_type_0")->mapTo(scroll->widget(), QPoint()).y() - 80);
        settle();
        shoot(QStringLiteral("edit_menu_discounts_") + language.name);
        scroll->ensureWidgetVisible(find("add_option"));
        settle();
        shoot(QStringLiteral("edit_menu_options_") + language.name);
    }
}

TEST_F(EditMenuScreenTest, ChecksBeforeSendingMarkTheFieldsAndSendNothing) {
    // Each row has one bad field: the id rows use the valid price 1000, and the price rows use
    // 901, which is free in the fed menu. The message can therefore come from that field alone.
    const struct {
        const char* id;
        const char* price;
        const char* field;
        const char* message;
    } cases[] = {
        {"", "1000", "edit_menu_id", "Required"},
        {"10 8", "1000", "edit_menu_id", "Use only letters, digits, \"-\" and \"_\""},
        {"108", "1000", "edit_menu_id", "A dish with the ID 108 already exists"},
        {"123456789012345678901234567890123", "1000", "edit_menu_id", "At most 32 characters"},
        {"901", "", "edit_menu_price", "Required"},
        {"901", "nan", "edit_menu_price", "Enter a number of 0 or more"},
        {"901", "1e999", "edit_menu_price", "Enter a number of 0 or more"},
        {"901", "-5", "edit_menu_price", "Enter a number of 0 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.price);
        auto* editor = openEditor(std::nullopt);
        test::retype(line("edit_menu_id"), QString::fromUtf8(c.id));
        test::retype(line("edit_menu_price"), QString::fromUtf8(c.price));
        click("edit_menu_save_button");
        EXPECT_EQ(fieldError(QString::fromUtf8(c.field)), QString::fromUtf8(c.message));
        EXPECT_FALSE(editor->isSaving());
        // This scope is never connected, so a save that got past the field checks would show the
        // message about the missing connection here.
        EXPECT_EQ(snackText(), "") << "the field says it, no connection was asked for";
        EXPECT_EQ(frame->pageStack()->top(), editor);
        test::retype(line(QString::fromUtf8(c.field)), QStringLiteral("7"));
        EXPECT_EQ(fieldError(QString::fromUtf8(c.field)), "") << "typing clears the mark";
    }
}

TEST_F(EditMenuScreenTest, AnUnreadablePriceShowsTheErrorDialog) {
    auto* editor = openEditor(dish);
    // Text that is no number at all goes to the dialog and is not marked at the field. That
    // differs from "nan" or "-5", which are read as numbers and then refused.
    test::retype(line("edit_menu_price"), QStringLiteral("12 yen"));
    click("edit_menu_save_button");
    ui::Dialog* error = frame->findChild<ui::Dialog*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), "Error");
    EXPECT_EQ(error->actionButtons().value(0)->text(), "OK");
    click("dialog_ok_button");
    EXPECT_EQ(frame->pageStack()->top(), editor);
    EXPECT_EQ(line("edit_menu_price")->text(), "12 yen");
}

TEST_F(EditMenuScreenTest, WithoutAConnectionTheSaveSaysSoAndKeepsWhatWasTyped) {
    auto* editor = openEditor(std::nullopt);
    // 901 is not in the fed menu and the default price is valid, so the checks pass and the
    // missing connection is what stops the save.
    test::retype(line("edit_menu_id"), QStringLiteral("901"));
    test::retype(line("edit_menu_name_en"), QStringLiteral("Yuzu sorbet"));
    click("edit_menu_save_button");
    EXPECT_EQ(
        snackText(),
        "Not connected to the store: nothing was saved. Check the connection and save again.");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(frame->pageStack()->top(), editor);
    EXPECT_EQ(line("edit_menu_name_en")->text(), "Yuzu sorbet");
    EXPECT_EQ(editor->state().names.valueOr("en"), "Yuzu sorbet");
}

TEST_F(EditMenuScreenTest, DatesArePickedWithTheirTimesOfDay) {
    auto* editor = openEditor(dish);
    click("edit_menu_pre_release");
    pickDay(QDate(2025, 6, 20));
    EXPECT_EQ(editor->state().preReleaseDate, DateTime::local(2025, 6, 20));
    EXPECT_EQ(rowValue("edit_menu_pre_release"), "06-20");

    click("edit_menu_new_until");
    pickDay(QDate(2025, 8, 1));
    EXPECT_EQ(editor->state().newUntil, DateTime::local(2025, 8, 1, 23, 59, 59));

    click("edit_menu_pre_release");
    click("date_picker_cancel");
    EXPECT_EQ(editor->state().preReleaseDate, DateTime::local(2025, 6, 20)) << "cancel keeps it";
    click("edit_menu_pre_release_clear");
    EXPECT_FALSE(editor->state().preReleaseDate);
    EXPECT_EQ(rowValue("edit_menu_pre_release"), "Not Set");
    EXPECT_FALSE(overlayOpen("date_picker")) << "the clear button opens no picker";

    // A timed sold-out takes a day, then a time, seconds 0.
    click("edit_menu_sold_out_until");
    pickDay(QDate(2025, 6, 12));
    // The time picker follows the confirmed day, so pending events have to run before it can be
    // looked up.
    settle();
    auto* time = openPicker<ui::TimePickerDialog>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->selectedTime(), QTime(18, 0)) << "on the stored time of day";
    time->setSelectedTime(QTime(9, 5));
    click("time_picker_ok");
    EXPECT_EQ(editor->state().soldOutUntil, DateTime::local(2025, 6, 12, 9, 5, 0));
    EXPECT_EQ(rowValue("edit_menu_sold_out_until"), "06-12 09:05");

    // Sold out indefinitely empties the end and locks its row.
    click("edit_menu_sold_out_indefinite");
    EXPECT_EQ(editor->state().soldOutIndefinite, true);
    EXPECT_FALSE(editor->state().soldOutUntil);
    EXPECT_FALSE(find("edit_menu_sold_out_until")->isEnabled());
    click("edit_menu_sold_out_until");
    EXPECT_EQ(openPicker<ui::DatePickerDialog>(), nullptr) << "a locked row opens nothing";
    click("edit_menu_sold_out_indefinite");
    EXPECT_EQ(editor->state().soldOutIndefinite, false);
    EXPECT_FALSE(editor->state().soldOutUntil) << "clearing the box brings no end back";
    EXPECT_TRUE(find("edit_menu_sold_out_until")->isEnabled());
}

TEST_F(EditMenuScreenTest, ListingsTakeawayAndWeekdaysFollowTheirControls) {
    auto* editor = openEditor(dish);
    // The dish starts with ubereats alone. Listing rocketnow gives ubereats, rocketnow; the next
    // click takes ubereats out, and the third puts it back at the end. The order is therefore that
    // of the last ticking and not that of the checkboxes.
    click("edit_menu_platform_rocketnow");
    click("edit_menu_platform_ubereats");
    click("edit_menu_platform_ubereats");
    EXPECT_EQ(editor->state().deliveryPlatforms, (QStringList{"rocketnow", "ubereats"}));
    click("edit_menu_takeaway");
    EXPECT_FALSE(editor->state().canTakeaway);
    // From 5, 6 the first click removes 6 and the second appends 1. The days stay in the order
    // they were ticked and are not sorted.
    click("weekday_chip_6");
    click("weekday_chip_1");
    EXPECT_EQ(editor->state().availableWeekdays, (QList<int>{5, 1}));
}

TEST_F(EditMenuScreenTest, DiscountCardsEditTheirOwnRuleAfterADeletion) {
    auto* editor = openEditor(dish);
    click("add_discount_rule");
    ASSERT_EQ(editor->state().discounts.size(), 3);
    EXPECT_EQ(line("discount_value_2")->text(), "0.0");
    EXPECT_EQ(find<QComboBox>("discount_day_2")->currentData().toString(), "monday");

    click("discount_delete_0");
    // A deletion renumbers the cards: the date rule moves from 1 to 0 and the added rule from 2 to
    // 1. Widgets are looked up by name again after this, because the same name now belongs to
    // another rule.
    settle();
    ASSERT_EQ(editor->state().discounts.size(), 2);
    EXPECT_EQ(line("discount_from_0")->text(), "2025-07-01") << "the date rule moved up";
    // Both remaining cards are edited, since a field that still wrote to its old index would
    // change the wrong rule or reach past the end of the list.
    test::retype(line("discount_to_0"), QStringLiteral("2025-07-09"));
    test::retype(line("discount_value_1"), QStringLiteral("30"));
    EXPECT_EQ(editor->state().discounts[0].rule.endDate, "2025-07-09");
    EXPECT_EQ(editor->state().discounts[1].valueText, "30");

    // Switching the date rule to weekly sets Monday and drops the dates.
    auto* type = find<QComboBox>("discount_type_0");
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(0);
    // Qt emits activated() when the user picks an entry, not when code sets the index. The signal
    // is sent by hand so that the editor sees the change as a choice made by the manager.
    Q_EMIT type->activated(0);
    settle();
    EXPECT_EQ(editor->state().discounts[0].rule.dayOfWeek, "monday");
    EXPECT_FALSE(editor->state().discounts[0].rule.date);
    EXPECT_EQ(editor->state().discounts[0].valueText, "50.0") << "the value stays";
    EXPECT_TRUE(shown("discount_day_0"));
    EXPECT_FALSE(shown("discount_from_0"));

    // A refused value is marked at its field when saving.
    test::retype(line("discount_value_1"), QStringLiteral("inf"));
    click("edit_menu_save_button");
    EXPECT_EQ(fieldError("discount_value_1"), "Enter a number of 0 or more");
    // A refused list value brings this general message in addition to the mark at its field. A
    // refused id or price is marked without one, as the test of those checks shows.
    EXPECT_EQ(snackText(), "Please correct the marked fields.");
}

TEST_F(EditMenuScreenTest, ServingSlotsArePickedAsZeroPaddedTimes) {
    auto* editor = openEditor(std::nullopt);
    click("add_time_slot");
    // A new slot covers the whole day, from 00:00 to 23:59, until its times are picked.
    ASSERT_EQ(editor->state().servingTimeSlots.size(), 1);
    EXPECT_EQ(find<QPushButton>("slot_start_0")->text(), "00:00");
    EXPECT_EQ(find<QPushButton>("slot_end_0")->text(), "23:59");
    click("slot_start_0");
    auto* time = openPicker<ui::TimePickerDialog>();
    ASSERT_NE(time, nullptr);
    time->setSelectedTime(QTime(9, 5));
    click("time_picker_ok");
    EXPECT_EQ(editor->state().servingTimeSlots[0], (ServingTimeSlot{"09:05", "23:59"}));
    EXPECT_EQ(find<QPushButton>("slot_start_0")->text(), "09:05");
    // A second slot with the default times is added and the edited first one is deleted. The
    // default pair must remain; finding 09:05 at the end would mean that the wrong slot was
    // removed.
    click("add_time_slot");
    click("slot_delete_0");
    settle();
    EXPECT_EQ(editor->state().servingTimeSlots, (QList<ServingTimeSlot>{{"00:00", "23:59"}}));
}

TEST_F(EditMenuScreenTest, OptionGroupsAndChoicesGetFreshIdsAndKeepTheirNames) {
    auto* editor = openEditor(dish);
    click("add_option");
    ASSERT_EQ(editor->state().options.size(), 2);
    EXPECT_EQ(find<QLabel>("option_header_1")->text(), "Options: opt_1");
    // Choice ids are counted within their group: this one gets c_0 although the sauce group
    // already has a c_0.
    click("add_choice_1");
    EXPECT_EQ(find<QLabel>("choice_header_1_0")->text(), "Choices 1 (c_0)");
    // All of this is typed into the group at index 1. After the deletion it sits at index 0, and
    // the checks below show that its texts moved along with it.
    test::retype(line("option_name_1_ko"), QStringLiteral("맵기"));
    test::retype(line("choice_name_1_0_en"), QStringLiteral("Mild"));
    test::retype(line("choice_price_1_0"), QStringLiteral("-20"));

    click("option_delete_0");
    settle();
    ASSERT_EQ(editor->state().options.size(), 1);
    const admin::OptionDraft& group = editor->state().options[0];
    EXPECT_EQ(group.id, "opt_1");
    EXPECT_EQ(group.names.valueOr("ko"), "맵기");
    EXPECT_EQ(group.choices[0].names.valueOr("en"), "Mild");
    EXPECT_EQ(line("option_name_0_ko")->text(), "맵기") << "the card shows its own group";
    EXPECT_EQ(line("choice_price_0_0")->text(), "-20");

    click("add_option");
    // One group is left at this point, and it is called opt_1. An id made from the number of
    // groups would be opt_1 once more, and two groups would share it, so a new id has to skip
    // those in use.
    EXPECT_EQ(editor->state().options[1].id, "opt_2") << "opt_1 is still there";

    test::retype(line("choice_price_0_0"), QStringLiteral("NaN"));
    click("edit_menu_save_button");
    // The message leaves out "of 0 or more", because a choice may carry a negative adjustment such
    // as the -20 typed above.
    EXPECT_EQ(fieldError("choice_price_0_0"), "Enter a number");
}

TEST_F(EditMenuScreenTest, APickedPictureIsShownAndABadOrCancelledPickKeepsIt) {
    auto* editor = openEditor(dish);
    plugins.files->nextPick = {test::writePicture(path("Gyoza Plate.png"))};
    click("edit_menu_select_image");
    EXPECT_EQ(plugins.files->opened, 1);
    ASSERT_TRUE(editor->pickedPicture());
    // The name keeps its blank and its capitals, but the extension becomes .jpg, matching the name
    // under which the peer test finds the upload.
    EXPECT_EQ(editor->pickedPicture()->fileName, "Gyoza Plate.jpg");
    EXPECT_EQ(editor->pickedPicture()->image.size(), QSize(1024, 576));
    EXPECT_EQ(find<admin::PicturePreview>("edit_menu_image_preview")->showing(),
              admin::PicturePreview::Showing::Picked);
    EXPECT_EQ(snackText(), "Ready: Gyoza Plate.jpg");
    shoot("edit_menu_picked_picture");

    test::LogCapture log;
    // An empty list is how the file plugin reports that the manager closed the chooser. That is
    // logged and is no error, so the earlier pick has to survive it.
    plugins.files->nextPick = {};
    click("edit_menu_select_image");
    EXPECT_TRUE(log.contains("User cancelled image picking"));
    EXPECT_EQ(editor->pickedPicture()->fileName, "Gyoza Plate.jpg");

    QFile notPicture(path("menu.png"));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is no picture, so the pick can be refused only by
    // reading the file. Going by the extension would accept it and replace the good picture.
    notPicture.write("%PDF-1.4");
    notPicture.close();
    plugins.files->nextPick = {notPicture.fileName()};
    click("edit_menu_select_image");
    ui::Dialog* error = frame->findChild<ui::Dialog*>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->titleLabel()->text(), "Error");
    EXPECT_TRUE(log.contains("Error picking image: "));
    // The dialog has to be closed first; the check after it then looks at the page as the manager
    // finds it again.
    click("dialog_ok_button");
    EXPECT_EQ(editor->pickedPicture()->fileName, "Gyoza Plate.jpg") << "the first pick stays";
}

} // namespace
} // namespace talvorin
