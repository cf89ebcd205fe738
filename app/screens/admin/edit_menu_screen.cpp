// The menu item editor: the page, its single-value sections and the save.
#include "screens/admin/edit_menu_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/switch_button.h"
#include "platform/ui/theme.h"
#include "platform/ui/time_picker_dialog.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/picture_preview.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace {

// These keys are what a dish's deliveryPlatforms list holds, and they also end the checkboxes'
// object names. Changing one would leave dishes stored with the old key showing as unlisted.
const QString kUberEats = QStringLiteral("ubereats");
const QString kRocketNow = QStringLiteral("rocketnow");

QLocale pickerLocale(const AppLocale& locale) {
    // Traditional Chinese needs its own locale name because the language code "zh" alone does not
    // tell the two scripts apart.
    return QLocale(locale.isTraditionalChinese() ? QStringLiteral("zh_TW") : locale.languageCode);
}

} // namespace

// state_ is filled before buildPage runs, because the fields take their first values from it and
// their handlers keep references to its members. Those references stay good for the life of the
// page, since the state is a member and its own members do not move.
EditMenuScreen::EditMenuScreen(AppScope& scope, std::optional<MenuItem> item, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , l10n_(scope.l10n())
    , texts_(admin::AdminTexts::of(scope.locale().locale()))
    , state_(admin::initialEditState(item, Clock::now())) {
    setObjectName(QStringLiteral("edit_menu_screen"));
    buildPage();
    // Has to follow buildPage, which creates the preview. A new dish has no original to read a
    // picture address from.
    if (!state_.isNew())
        preview_->showRemote(state_.original->imageUrl);
}

// Builds the app bar and one scrolling form, section by section from top to bottom. Edits flow
// from each widget into state_ at once, so save() can work from the state without reading the
// widgets.
void EditMenuScreen::buildPage() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    appBar_ = new ui::AppBar(state_.isNew() ? l10n_.addItem() : l10n_.edit(), this);
    saveButton_ = appBar_->addAction(ui::Icon::Save, l10n_.save(),
                                     QStringLiteral("edit_menu_save_button"), [this] { save(); });
    // The ring starts hidden and takes the save button's place while a save runs; setSaving swaps
    // the two.
    savingRing_ = new ui::ProgressRing(ui::Theme::current().colors().onAppBar, 20, appBar_);
    savingRing_->setObjectName(QStringLiteral("edit_menu_saving"));
    appBar_->addTrailingWidget(savingRing_);
    savingRing_->hide();
    column->addWidget(appBar_);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("edit_menu_form"));
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(16, 16, 16, 32);
    form->setSpacing(12);

    form->addWidget(buildPictureSection(body));

    // The id can be typed only for a new dish. For an existing one no field is made, and
    // clearProblems tests idField_ for that reason.
    if (state_.isNew()) {
        idField_ = new admin::TextField(l10n_.idLabel(), QStringLiteral("edit_menu_id"), 1, body);
        idField_->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
        // Wider than kMaxIdLength (32) on purpose of the check: an id of 33 to 64 characters can
        // be typed and is then marked as too long by the save, not cut off silently.
        idField_->lineEdit()->setMaxLength(64);
        connect(idField_, &admin::TextField::edited, this, [this](const QString& text) {
            state_.idText = text;
            // Typing takes the mark off right away; the text is checked again at the next save.
            idField_->setError({});
        });
        form->addWidget(idField_);
    }

    addLanguageFields(form, l10n_.names(), QStringLiteral("edit_menu_name_"), state_.names, 1);
    addLanguageFields(form, l10n_.descriptions(), QStringLiteral("edit_menu_description_"),
                      state_.descriptions, 2);
    addLanguageFields(form, admin::recipeTitle(scope_.locale().locale()),
                      QStringLiteral("edit_menu_practice_"), state_.practice, 3);

    priceField_ = new admin::TextField(l10n_.price(), QStringLiteral("edit_menu_price"), 1, body);
    // The text is set before the handler is connected, so filling in the first value does not
    // count as an edit.
    priceField_->setText(state_.priceText);
    priceField_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(priceField_, &admin::TextField::edited, this, [this](const QString& text) {
        state_.priceText = text;
        priceField_->setError({});
    });
    form->addWidget(priceField_);

    form->addWidget(buildDateSection(body));
    form->addWidget(buildTakeawaySection(body));
    form->addWidget(buildPlatformSection(body));
    form->addWidget(buildSoldOutSection(body));
    form->addWidget(buildListSections(body));
    form->addStretch(1);

    scroll_->setWidget(body);
    column->addWidget(scroll_, 1);
    // The picker rows are created without a value. These two calls give them their texts and must
    // come after the date and sold-out sections exist.
    refreshDates();
    refreshSoldOut();
}

QWidget* EditMenuScreen::buildPictureSection(QWidget* parent) {
    auto [section, column] = newSection(parent);
    column->addWidget(admin::sectionTitle(l10n_.image(), section));
    preview_ = new admin::PicturePreview(section);
    preview_->setObjectName(QStringLiteral("edit_menu_image_preview"));
    column->addWidget(preview_);
    auto* select = ui::StyleRoles::makeButton(l10n_.selectImage(), ui::ButtonVariant::Filled,
                                              ui::ButtonTone::Primary, section);
    select->setObjectName(QStringLiteral("edit_menu_select_image"));
    select->setIcon(
        ui::Icon::icon(ui::Icon::PhotoLibrary, ui::Theme::current().colors().onPrimary));
    connect(select, &QPushButton::clicked, this, [this] { pickImage(); });
    column->addWidget(select, 0, Qt::AlignHCenter);
    auto* hint = new QLabel(l10n_.imageRequirementHint(), section);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    ui::StyleRoles::setTextStyle(hint, QStringLiteral("caption"));
    column->addWidget(hint);
    return section;
}

void EditMenuScreen::addLanguageFields(QVBoxLayout* column, const QString& title,
                                       const QString& prefix, LanguageMap& texts, int lines) {
    // The fields are parented to the widget that owns the layout, so this works only for a layout
    // already installed on a widget, as `form` is on `body`.
    QWidget* parent = column->parentWidget();
    column->addWidget(admin::sectionTitle(title, parent));
    for (const QString& language : admin::menuLanguages()) {
        // The language code serves both as the field's label and as the end of its object name,
        // for example "edit_menu_name_zh-Hant".
        auto* field = new admin::TextField(language, prefix + language, lines, parent);
        field->setText(texts.valueOr(language));
        // The map lives in state_, which outlives the fields.
        connect(field, &admin::TextField::edited, this,
                [&texts, language](const QString& text) { texts.insert(language, text); });
        column->addWidget(field);
    }
}

// ---- dates ----------------------------------------------------------------------

QWidget* EditMenuScreen::buildDateSection(QWidget* parent) {
    auto [section, column] = newSection(parent);
    column->addWidget(admin::sectionTitle(l10n_.preReleaseDate(), section));
    // The row gets a reference to the state member, used for clearing, while the tap handler
    // passes the same member to pickDay. Both must name the same field.
    preReleaseRow_ =
        addPickerRow(column, l10n_.preReleaseDate(), admin::PickerRow::Kind::Date,
                     QStringLiteral("edit_menu_pre_release"), state_.preReleaseDate,
                     [this] { pickDay(state_.preReleaseDate, 0, &admin::preReleaseFromPicked); });
    column->addWidget(admin::sectionTitle(l10n_.newUntil(), section));
    newUntilRow_ = addPickerRow(column, l10n_.newUntil(), admin::PickerRow::Kind::Date,
                                QStringLiteral("edit_menu_new_until"), state_.newUntil, [this] {
                                    // With no end stored the picker opens 30 days ahead, the same
                                    // span a new dish starts with. The pre-release picker above
                                    // passes 0 and opens on today.
                                    pickDay(state_.newUntil, 30, &admin::newUntilFromPicked);
                                });
    return section;
}

// Returns the layout beside the widget because callers add to the layout but hand the widget to
// the form. The layout is installed on the section, so column->parentWidget() gives the section in
// addPickerRow.
std::pair<QWidget*, QVBoxLayout*> EditMenuScreen::newSection(QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return {section, column};
}

// Shared by the two date rows and the sold-out row. What a tap does is passed in, while clearing
// is the same for all three: empty the bound field and redraw.
admin::PickerRow* EditMenuScreen::addPickerRow(QVBoxLayout* column, const QString& title,
                                               admin::PickerRow::Kind kind, const QString& name,
                                               std::optional<DateTime>& field,
                                               std::function<void()> pick) {
    auto* row = new admin::PickerRow(title, kind, name, column->parentWidget());
    connect(row, &admin::PickerRow::tapped, this, std::move(pick));
    // The field lives in state_, which outlives the row.
    connect(row, &admin::PickerRow::cleared, this, [this, &field] {
        // The helper does not know which row it serves, so it refreshes the dates and the sold-out
        // row alike. Capturing `field` by reference binds to the state member itself, not to the
        // parameter, which is gone by the time this runs.
        field.reset();
        refreshDates();
        refreshSoldOut();
    });
    column->addWidget(row);
    return row;
}

void EditMenuScreen::refreshDates() {
    preReleaseRow_->setValue(admin::dayText(state_.preReleaseDate), l10n_.notSet());
    newUntilRow_->setValue(admin::dayText(state_.newUntil), l10n_.notSet());
}

// Opens the date picker for one date field and writes the result through the reference.
// `fromPicked` decides the time of day: midnight for the pre-release, 23:59:59 for the end of the
// badge.
void EditMenuScreen::pickDay(std::optional<DateTime>& field, int daysAheadWhenUnset,
                             DateTime (*fromPicked)(const QDate&)) {
    const DateTime now = Clock::now();
    const admin::DayRange days = admin::pickerDays(now);
    // A stored time is turned into its local day. Without one, the day lies daysAheadWhenUnset
    // after now.
    const QDate initial =
        admin::localDay(field.value_or(now.add(Duration::days(daysAheadWhenUnset))));
    // The dialog answers later, possibly after the page has been destroyed. The guarded pointer
    // then reads as null, and the callback returns before it touches `field`, which lives inside
    // the page.
    QPointer<EditMenuScreen> self = this;
    ui::DatePickerDialog::open(
        this, initial, days.first, days.last,
        [self, &field, fromPicked](std::optional<QDate> picked) {
            // The field belongs to the page: touched only while it exists.
            if (!self || !picked)
                return;
            // Reached only with a picked day; an answer without one leaves the stored date
            // unchanged.
            field = fromPicked(*picked);
            self->refreshDates();
        },
        pickerLocale(scope_.locale().locale()));
}

// ---- takeaway and listings --------------------------------------------------------

QWidget* EditMenuScreen::buildTakeawaySection(QWidget* parent) {
    auto [section, column] = newSection(parent);
    column->addWidget(admin::sectionTitle(l10n_.takeawayOption(), section));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(l10n_.canTakeawayLabel(), section);
    label->setFont(ui::appFont(15));
    row->addWidget(label, 1);
    takeaway_ = new ui::SwitchButton(section);
    takeaway_->setObjectName(QStringLiteral("edit_menu_takeaway"));
    // Set before the handler is connected, so showing the stored value does not write to the
    // state.
    takeaway_->setChecked(state_.canTakeaway);
    connect(takeaway_, &QAbstractButton::toggled, this,
            [this](bool on) { state_.canTakeaway = on; });
    row->addWidget(takeaway_);
    column->addLayout(row);
    return section;
}

QWidget* EditMenuScreen::buildPlatformSection(QWidget* parent) {
    auto [section, column] = newSection(parent);
    column->setSpacing(4);
    column->addWidget(
        admin::sectionTitle(QStringLiteral("外卖平台上架 (Delivery Platforms)"), section));
    // The keys are references to the constants above, which outlive this local table. The titles
    // are plain UTF-8 literals and go through fromUtf8 below, because the subtitles contain
    // Chinese text.
    const struct {
        const QString& key;
        const char* title;
        const char* subtitle;
        ui::Icon::Kind icon;
        QRgb color;
    } platforms[] = {
        {kUberEats, "UberEats", "上架到 UberEats 平台 (导出目录: 96)", ui::Icon::Delivery,
         ui::Palette::green800},
        {kRocketNow, "RocketNow", "上架到 RocketNow 平台 (导出目录: 95)", ui::Icon::Rocket,
         ui::Palette::orange900},
    };
    for (const auto& platform : platforms) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* icon = new QLabel(section);
        icon->setPixmap(ui::Icon::icon(platform.icon, QColor(platform.color)).pixmap(28, 28));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* title = new QLabel(QString::fromUtf8(platform.title), section);
        title->setFont(ui::appFont(15, true));
        auto* subtitle = new QLabel(QString::fromUtf8(platform.subtitle), section);
        ui::StyleRoles::setTextStyle(subtitle, QStringLiteral("caption"));
        texts->addWidget(title);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        auto* box = new QCheckBox(section);
        box->setObjectName(QStringLiteral("edit_menu_platform_") + platform.key);
        box->setChecked(state_.deliveryPlatforms.contains(platform.key));
        // The handler needs its own copy of the key: it runs long after the local table is gone.
        const QString key = platform.key;
        connect(box, &QCheckBox::toggled, this, [this, key](bool listed) {
            // withListing works on the stored list, so platform keys that have no checkbox here
            // stay in it.
            state_.deliveryPlatforms = admin::withListing(state_.deliveryPlatforms, key, listed);
        });
        platformBoxes_.insert(key, box);
        row->addWidget(box);
        column->addLayout(row);
    }
    return section;
}

// ---- sold out ---------------------------------------------------------------------

QWidget* EditMenuScreen::buildSoldOutSection(QWidget* parent) {
    auto [section, column] = newSection(parent);
    column->addWidget(admin::sectionTitle(l10n_.soldOutStatus(), section));
    soldOutIndefinite_ = new QCheckBox(l10n_.soldOutIndefinitely(), section);
    soldOutIndefinite_->setObjectName(QStringLiteral("edit_menu_sold_out_indefinite"));
    // The box is set before the handler is connected. Otherwise a dish stored as sold out
    // indefinitely would run the handler here, which clears the stored end and refreshes a row
    // that does not exist yet.
    soldOutIndefinite_->setChecked(state_.soldOutIndefinite.value_or(false));
    connect(soldOutIndefinite_, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking also drops a timed end, so unticking later shows the time row as not set instead
        // of bringing the old end back.
        admin::setSoldOutIndefinite(state_, on);
        refreshSoldOut();
    });
    column->addWidget(soldOutIndefinite_, 0, Qt::AlignLeft);
    soldOutUntilRow_ = addPickerRow(column, l10n_.soldOutUntilText(), admin::PickerRow::Kind::Time,
                                    QStringLiteral("edit_menu_sold_out_until"), state_.soldOutUntil,
                                    [this] { pickSoldOutUntil(); });
    return section;
}

void EditMenuScreen::refreshSoldOut() {
    soldOutUntilRow_->setValue(admin::dayTimeText(state_.soldOutUntil), l10n_.notSet());
    // No end can be picked while the dish is sold out indefinitely. An absent flag counts as not
    // sold out and leaves the row usable.
    soldOutUntilRow_->setEnabled(!state_.soldOutIndefinite.value_or(false));
}

// Asks for a day and then for a time, and writes the state only after both answers. Cancelling
// either dialog leaves the stored end as it was.
void EditMenuScreen::pickSoldOutUntil() {
    const DateTime now = Clock::now();
    const admin::DayRange days = admin::pickerDays(now);
    // One local time supplies both starting values, the day for the first dialog and the hour and
    // minute for the second. With no end stored, both start from now.
    const DateTime stored = state_.soldOutUntil.value_or(now).toLocal();
    const QTime initialTime(stored.hour(), stored.minute());
    const QLocale locale = pickerLocale(scope_.locale().locale());
    QPointer<EditMenuScreen> self = this;
    ui::DatePickerDialog::open(
        this, admin::localDay(stored), days.first, days.last,
        [self, initialTime, locale](std::optional<QDate> day) {
            // Tested again in each callback, since the page may go away while either dialog is
            // open.
            if (!self || !day)
                return;
            // Copied out because the timer's function runs after this callback and its optional
            // have ended.
            const QDate pickedDay = *day;
            // The date picker is still closing: the time picker follows on
            // the next turn.
            QTimer::singleShot(0, self, [self, pickedDay, initialTime, locale] {
                // The page is the timer's context object, so Qt drops the call if the page is
                // destroyed first. `self` is therefore still set when the time picker opens on it.
                ui::TimePickerDialog::open(
                    self, initialTime,
                    [self, pickedDay](std::optional<QTime> time) {
                        if (!self || !time)
                            return;
                        self->state_.soldOutUntil = admin::soldOutUntilFromPicked(pickedDay, *time);
                        self->refreshSoldOut();
                    },
                    locale);
            });
        },
        locale);
}

// ---- saving -------------------------------------------------------------------------

void EditMenuScreen::setSaving(bool saving) {
    // The flag, not the hidden button, is what save() tests, so a second call during an upload
    // does nothing however it is triggered.
    saving_ = saving;
    saveButton_->setVisible(!saving);
    savingRing_->setVisible(saving);
}

// Picks the text by kind. The field matters only for a refused amount, because a choice's
// adjustment may be negative while a price or discount value may not, so the two need different
// wording.
QString EditMenuScreen::problemText(const admin::FieldProblem& problem) const {
    using Kind = admin::FieldProblem::Kind;
    switch (problem.kind) {
    case Kind::Required:
        return l10n_.required();
    case Kind::IdCharacters:
        return texts_.idCharacters;
    case Kind::IdTooLong:
        return texts_.idTooLong.arg(admin::kMaxIdLength);
    case Kind::IdTaken:
        // Trimmed to show the id that was actually compared with the menu, without blanks typed
        // around it.
        return texts_.idTaken.arg(state_.idText.trimmed());
    case Kind::NotAnAmount:
        return problem.field == admin::FieldProblem::Field::ChoicePrice ? texts_.adjustmentRefused
                                                                        : texts_.amountRefused;
    }
    // Reached only by a value outside the enumerators; each of them returns above.
    return {};
}

void EditMenuScreen::clearProblems() {
    // Absent when an existing dish is edited.
    if (idField_)
        idField_->setError({});
    priceField_->setError({});
    for (const QPointer<admin::TextField>& field : listFields_) {
        // The entries are guarded pointers, so a field that has been deleted reads as null and is
        // skipped.
        if (field)
            field->setError({});
    }
}

// Marks the field of each problem, then scrolls to the first one marked and focuses it. "First"
// follows the order in which buildMenuItem reports: id, price, discount values, choice prices.
void EditMenuScreen::showProblems(const QList<admin::FieldProblem>& problems) {
    using Field = admin::FieldProblem::Field;
    admin::TextField* first = nullptr;
    for (const admin::FieldProblem& problem : problems) {
        admin::TextField* field = nullptr;
        switch (problem.field) {
        case Field::Id:
            field = idField_;
            break;
        case Field::Price:
            field = priceField_;
            break;
        case Field::DiscountValue:
            // The name is built from the position in the state's list, so the third rule is looked
            // up as "discount_value_2". The list sections have to register their fields under
            // these names and keep the numbers in step with the state.
            field = listFields_.value(QStringLiteral("discount_value_%1").arg(problem.index));
            break;
        case Field::ChoicePrice:
            // Takes the group first and then the choice: the first choice of the second group is
            // "choice_price_1_0".
            field = listFields_.value(
                QStringLiteral("choice_price_%1_%2").arg(problem.index).arg(problem.choice));
            break;
        }
        // A problem whose field is not on the page is passed over, and the first one found still
        // gets the focus.
        if (!field)
            continue;
        field->setError(problemText(problem));
        if (!first)
            first = field;
    }
    if (first) {
        // The 48 pixels above and below keep the marked field off the edge of the viewport.
        scroll_->ensureWidgetVisible(first, 0, 48);
        first->editor()->setFocus();
    }
    // A single problem on the id or the price is shown by its mark alone. Several problems, or one
    // in the list sections, also get a general message in the snack bar.
    if (problems.size() > 1 || (first && first != idField_ && first != priceField_)) {
        if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
            snack->show(texts_.fixFields, ui::SnackKind::Error);
    }
}

// Runs in a fixed order: build and check the item, require a connection, send the dish, then
// upload the picture if one was picked. Each early return comes before setSaving(true), so the
// save button is still there for another try.
void EditMenuScreen::save() {
    if (saving_)
        return;
    clearProblems();
    SocketService& socket = scope_.socket();
    QStringList menuIds;
    for (const MenuItem& item : socket.menu()) {
        // A dish this page has already sent may have reached the live menu by now, as when the
        // picture upload failed and the user saves again. Leaving its id out keeps that retry from
        // being refused as taken.
        if (!sentNewId_ || item.id != *sentNewId_)
            menuIds.append(item.id);
    }
    const admin::BuiltItem built = admin::buildMenuItem(state_, menuIds);
    if (!built.problems.isEmpty()) {
        showProblems(built.problems);
        return;
    }
    // Shown as a dialog with the typed text, and not as a mark on the field. buildMenuItem sets it
    // only when there are no field problems.
    if (built.unreadablePrice) {
        showError(texts_.priceNotANumber.arg(*built.unreadablePrice));
        return;
    }
    if (!admin::requireConnection(socket, this, texts_.notConnected))
        return;

    setSaving(true);
    // The item is present here, because buildMenuItem leaves it out only with a problem or an
    // unreadable price, and both have returned above.
    const MenuItem& item = *built.item;
    if (state_.isNew()) {
        socket.addMenuItem(item);
        // Remembered as soon as the dish is sent, before the outcome of any upload is known, since
        // it is the failed upload that leads to a second save.
        sentNewId_ = item.id;
    } else {
        socket.updateMenuItem(item);
    }
    // Without a newly picked picture there is nothing to wait for, so the save ends at once as a
    // success. Otherwise the saving state lasts until the upload answers.
    if (!picked_) {
        finishSave(true);
        return;
    }
    // The callback is skipped once the page is gone, and changes nothing
    // once it has left its stack.
    socket.uploadImage(item.id, picked_->bytes, picked_->fileName, this,
                       [this](bool uploaded) { finishSave(uploaded); });
}

// Ends a save on both paths, directly from save() or from the upload's callback. Success closes
// the page; failure reports the error and keeps the page open with its input.
void EditMenuScreen::finishSave(bool uploaded) {
    // Comes first so that the save button is back after a failed upload and the user can try
    // again.
    setSaving(false);
    if (!admin::isOnPageStack(this))
        return; // left with the back action while the upload ran
    if (!uploaded) {
        // Only the picture failed at this point: the dish itself was handed to the socket before
        // the upload began.
        showError(QStringLiteral("Exception: ") + l10n_.failedToUploadImage());
        return;
    }
    ui::PageStack::popFrom(this);
}

void EditMenuScreen::showError(const QString& description) {
    ui::Dialog::alert(this, QStringLiteral("Error"), description, QStringLiteral("OK"));
}

} // namespace talvorin
