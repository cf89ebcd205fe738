#pragma once

#include "models/menu_item.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/edit_menu_rules.h"
#include "screens/admin/menu_picture.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppLocalizations;
class AppScope;

namespace ui {
class AppBar;
class ProgressRing;
class SwitchButton;
} // namespace ui

namespace admin {
class PicturePreview;
} // namespace admin

/// The page on which a manager or an administrator creates a dish or
/// changes one: picture, id (new dishes only), names, descriptions and
/// recipe texts in the five menu languages, price, pre-release day, end of
/// the new badge, takeaway, delivery-platform listings, sold-out state,
/// discount rules, weekdays, serving-time slots and option groups.
///
/// Contracts:
/// - The page works on a copy (admin::EditMenuState made at opening); the
///   dish it was given and the live menu are never changed, and a later
///   menu from the store does not change the open page.
/// - Nothing is sent before a save. A save checks the fields first (marked
///   in red, nothing sent), then the connection (a red snack bar, nothing
///   sent), then sends the whole dish without waiting; a picture picked on
///   the page is uploaded afterwards under the dish's id. The page closes
///   (popped with a null result) when that is done; a refused upload shows
///   the "Error" dialog and keeps everything, so saving again sends the dish
///   and the picture again.
/// - Leaving the page any other way discards every edit and the picture.
/// - Answers that arrive after the page is gone (the file selector, the
///   upload) change nothing.
///
/// Element names: "edit_menu_screen", "edit_menu_save_button",
/// "edit_menu_saving", "edit_menu_image_preview", "edit_menu_select_image",
/// "edit_menu_id", "edit_menu_name_<lang>", "edit_menu_description_<lang>",
/// "edit_menu_practice_<lang>", "edit_menu_price", "edit_menu_pre_release"
/// and "edit_menu_new_until" (rows, with "_clear"), "edit_menu_takeaway",
/// "edit_menu_platform_<key>", "edit_menu_sold_out_indefinite",
/// "edit_menu_sold_out_until" (row); list sections: "discount_type_<i>",
/// "discount_day_<i>", "discount_from_<i>", "discount_to_<i>",
/// "discount_value_<i>", "discount_delete_<i>", "add_discount_rule",
/// "weekday_chip_<1..7>", "slot_start_<i>", "slot_end_<i>",
/// "slot_delete_<i>", "add_time_slot", "option_header_<g>",
/// "option_name_<g>_<lang>", "option_delete_<g>", "choice_header_<g>_<c>",
/// "choice_price_<g>_<c>", "choice_name_<g>_<c>_<lang>",
/// "choice_delete_<g>_<c>", "add_choice_<g>", "add_option".
class EditMenuScreen : public QWidget {
    Q_OBJECT
public:
    /// The page for `item`, or for a new dish without one.
    explicit EditMenuScreen(AppScope& scope, std::optional<MenuItem> item = std::nullopt,
                            QWidget* parent = nullptr);

    const admin::EditMenuState& state() const { return state_; }
    bool isSaving() const { return saving_; }
    /// The picture picked on the page, ready for the upload.
    const std::optional<admin::PreparedPicture>& pickedPicture() const { return picked_; }

    /// Runs the save as the save button does.
    void save();
    /// Opens the file selector as the "Select Image" button does.
    void pickImage();

private:
    // edit_menu_screen.cpp: the page and its single-value sections
    void buildPage();
    QWidget* buildPictureSection(QWidget* parent);
    void addLanguageFields(QVBoxLayout* column, const QString& title, const QString& prefix,
                           LanguageMap& texts, int lines);
    static std::pair<QWidget*, QVBoxLayout*> newSection(QWidget* parent);
    /// A row for a stored time in `field`: a tap runs `pick`, the clear
    /// button empties the field.
    admin::PickerRow* addPickerRow(QVBoxLayout* column, const QString& title,
                                   admin::PickerRow::Kind kind, const QString& name,
                                   std::optional<DateTime>& field, std::function<void()> pick);
    QWidget* buildDateSection(QWidget* parent);
    QWidget* buildTakeawaySection(QWidget* parent);
    QWidget* buildPlatformSection(QWidget* parent);
    QWidget* buildSoldOutSection(QWidget* parent);
    void refreshDates();
    void refreshSoldOut();
    /// Opens the date picker on `field` (unset: today plus the days given)
    /// and stores a picked day as `fromPicked` makes it.
    void pickDay(std::optional<DateTime>& field, int daysAheadWhenUnset,
                 DateTime (*fromPicked)(const QDate&));
    void pickSoldOutUntil();
    void setSaving(bool saving);
    void showProblems(const QList<admin::FieldProblem>& problems);
    QString problemText(const admin::FieldProblem& problem) const;
    void clearProblems();
    void finishSave(bool uploaded);
    void showError(const QString& description);

    // edit_menu_screen_picture.cpp
    void picturePicked(const QStringList& paths);

    // edit_menu_screen_lists.cpp: discount rules, weekdays, slots, options
    QWidget* buildListSections(QWidget* parent);
    void forgetListFields(const QString& prefix);
    void rebuildDiscounts();
    QWidget* buildDiscountEditor(int index, QWidget* parent);
    QWidget* buildWeekdayPicker(QWidget* parent);
    void rebuildSlots();
    QWidget* buildServingTimeSlotEditor(int index, QWidget* parent);
    void pickSlotTime(int index, bool start);
    void rebuildOptions();
    QWidget* buildOptionEditor(int index, QWidget* parent);
    QWidget* buildChoiceEditor(int group, int index, QWidget* parent);

    AppScope& scope_;
    const AppLocalizations& l10n_;
    admin::AdminTexts texts_;
    admin::EditMenuState state_;
    std::optional<admin::PreparedPicture> picked_;
    bool saving_ = false;
    /// The id of a new dish this page has sent already: saving again after
    /// a refused upload is no clash with the dish the store now holds.
    std::optional<QString> sentNewId_;

    ui::AppBar* appBar_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    ui::ProgressRing* savingRing_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    admin::PicturePreview* preview_ = nullptr;
    admin::TextField* idField_ = nullptr;
    admin::TextField* priceField_ = nullptr;
    admin::PickerRow* preReleaseRow_ = nullptr;
    admin::PickerRow* newUntilRow_ = nullptr;
    ui::SwitchButton* takeaway_ = nullptr;
    QHash<QString, QCheckBox*> platformBoxes_;
    QCheckBox* soldOutIndefinite_ = nullptr;
    admin::PickerRow* soldOutUntilRow_ = nullptr;
    QVBoxLayout* discountList_ = nullptr;
    QVBoxLayout* slotList_ = nullptr;
    QVBoxLayout* optionList_ = nullptr;
    /// The list fields that can hold an error, by element name.
    QHash<QString, QPointer<admin::TextField>> listFields_;
};

} // namespace talvorin
