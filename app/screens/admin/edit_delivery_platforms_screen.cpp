/*
 * Lists the menu's dishes with their delivery platforms, edits the settings of a platform and
 * starts the menu export. refreshNow() derives settings_, filtered_ and the rows from the socket
 * and the two filters; the batch buttons and the settings dialog then work from what the last pass
 * stored. There is no draft of listings: a change goes straight to the socket, and the page
 * follows when the socket reports it. Changes that fail the connection check are answered with
 * kNotSent, and exporting_ keeps a second export from starting while one runs.
 */
#include "screens/admin/edit_delivery_platforms_screen.h"

#include "app_scope.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/progress_ring.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/delivery_platform_widgets.h"
#include "screens/admin/edit_menu_rules.h"
#include "services/socket_service.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

const QString kExportTip = QStringLiteral("立即执行 export_menu 导出");
/// What a change reports when the store has not accepted the connection.
const QString kNotSent = QStringLiteral("未连接到门店服务器，更改未发送，请检查网络后重试");
const QString kExportDirProblem = QStringLiteral("导出目录不能为空，只能使用字母、数字、“-”和“_”");
const QString kMultiplierProblem = QStringLiteral("请输入有限且不小于 0 的数字");

// May find no host above the widget; callers test the result before using it.
ui::SnackBarHost* snackOf(QWidget* widget) {
    return ui::SnackBarHost::of(widget);
}

} // namespace

// refresh_ comes first because the search and category handlers use it, and the page is built
// before the first pass, which writes to the cards, the count and the list. Whatever the socket
// holds by then is shown at once.
EditDeliveryPlatformsScreen::EditDeliveryPlatformsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_delivery_platforms_screen"));
    refresh_ = new CoalescedCall([this] { refreshNow(); }, this);
    buildPage();
    connect(&scope_.socket(), &SocketService::changed, this, [this] { requestRefresh(); });
    refreshNow();
}

// Folds several requests into one pass. Socket changes, typing and a new category come through
// here; the constructor alone runs the pass directly.
void EditDeliveryPlatformsScreen::requestRefresh() {
    refresh_->request();
}

// Stacks a fixed part (cards, count, search and batch buttons) over the scrolling list, so the
// controls stay in reach on a long menu. The rows themselves come from refreshNow().
void EditDeliveryPlatformsScreen::buildPage() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(QStringLiteral("外卖平台上架与导出管理"), this);
    exportAction_ =
        bar->addAction(ui::Icon::CloudUpload, kExportTip, QStringLiteral("platform_export_action"),
                       [this] { triggerExport(); });
    // Stands in for the app bar action while an export runs; setExporting() shows one and hides
    // the other.
    exportActionRing_ = new ui::ProgressRing(ui::Theme::current().colors().onAppBar, 20, bar);
    bar->addTrailingWidget(exportActionRing_);
    exportActionRing_->hide();
    column->addWidget(bar);

    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(16, 16, 16, 8);
    topColumn->setSpacing(12);
    topColumn->addWidget(buildHeader(top));
    topColumn->addWidget(buildSearchRow(top));
    topColumn->addWidget(buildBatchRow(top));
    column->addWidget(top);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("platform_item_list"));
    rowList_ = new QVBoxLayout(list);
    rowList_->setContentsMargins(4, 0, 4, 16);
    rowList_->setSpacing(0);
    empty_ = new QLabel(QStringLiteral("没有找到匹配的菜品"), list);
    empty_->setObjectName(QStringLiteral("platform_empty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setFont(ui::appFont(15));
    admin::setTextColor(empty_, QColor(ui::Palette::grey600));
    empty_->setMinimumHeight(120);
    // Added before there are rows; refreshNow() inserts those from index 0, so the label and the
    // stretch stay at the end.
    rowList_->addWidget(empty_);
    rowList_->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

// Appends to cards_ in the order of deliveryPlatforms(). refreshNow() uses one index for the
// platform, its card and its settings, so this order has to be kept and the method called once.
QWidget* EditDeliveryPlatformsScreen::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    for (const admin::DeliveryPlatform& platform : admin::deliveryPlatforms()) {
        auto* card = new admin::PlatformCard(platform, header);
        connect(card, &admin::PlatformCard::settingsRequested, this,
                [this, platform] { openSettings(platform); });
        cards_.append(card);
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);

    auto* row = new QHBoxLayout;
    itemCount_ = new QLabel(header);
    itemCount_->setObjectName(QStringLiteral("platform_item_count"));
    itemCount_->setFont(ui::appFont(16, true));
    row->addWidget(itemCount_, 1);
    exportButton_ =
        ui::StyleRoles::makeButton(QStringLiteral("执行 export_menu 导出"),
                                   ui::ButtonVariant::Filled, ui::ButtonTone::Primary, header);
    exportButton_->setObjectName(QStringLiteral("platform_export_button"));
    exportButton_->setIcon(ui::Icon::icon(ui::Icon::Play, ui::Theme::current().colors().onPrimary));
    connect(exportButton_, &QPushButton::clicked, this, [this] { triggerExport(); });
    // A child of the button outside any layout, placed by hand over the spot of the icon.
    // setExporting() blanks the icon while the ring is visible.
    exportButtonRing_ =
        new ui::ProgressRing(ui::Theme::current().colors().onSurfaceVariant, 16, exportButton_);
    exportButtonRing_->move(16, 12);
    exportButtonRing_->hide();
    row->addWidget(exportButton_);
    column->addLayout(row);
    return header;
}

QWidget* EditDeliveryPlatformsScreen::buildSearchRow(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    searchField_ = new QLineEdit(box);
    searchField_->setObjectName(QStringLiteral("platform_search"));
    searchField_->setPlaceholderText(QStringLiteral("按菜品名或 #ID 搜索..."));
    searchField_->addAction(
        ui::Icon::icon(ui::Icon::Search, ui::Theme::current().colors().onSurfaceVariant),
        QLineEdit::LeadingPosition);
    // The text is kept in search_ and applied when the requested pass runs, so quick typing does
    // not filter the menu for each letter.
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_ = text;
        requestRefresh();
    });
    row->addWidget(searchField_, 1);
    categoryMenu_ = new QComboBox(box);
    categoryMenu_->setObjectName(QStringLiteral("platform_category"));
    // The label is for display, the value travels as item data; the handler below reads the data,
    // so labels can be reworded freely.
    for (const admin::CategoryEntry& entry : admin::categoryEntries())
        categoryMenu_->addItem(entry.label, entry.value);
    // Fires when the user picks an entry, not when the box is filled, so category_ keeps its
    // initial value until then.
    connect(categoryMenu_, &QComboBox::activated, this, [this](int index) {
        category_ = categoryMenu_->itemData(index).toString();
        requestRefresh();
    });
    row->addWidget(categoryMenu_);
    return box;
}

QWidget* EditDeliveryPlatformsScreen::buildBatchRow(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("批量操作: "), box);
    label->setFont(ui::appFont(14, true));
    row->addWidget(label);
    // The texts hold Chinese characters and are read as UTF-8; the keys are plain ASCII and go to
    // batchToggle() as they stand.
    const struct {
        const char* text;
        const char* key;
        bool listed;
    } buttons[] = {
        {"Uber 全选", "ubereats", true},
        {"Uber 清空", "ubereats", false},
        {"Rocket 全选", "rocketnow", true},
        {"Rocket 清空", "rocketnow", false},
    };
    for (const auto& b : buttons) {
        auto* button = ui::StyleRoles::makeButton(
            QString::fromUtf8(b.text), ui::ButtonVariant::Text,
            b.listed ? ui::ButtonTone::Primary : ui::ButtonTone::Error, box);
        // "ubereats" with listed false gives "platform_batch_ubereats_unlist".
        button->setObjectName(QStringLiteral("platform_batch_%1_%2")
                                  .arg(QString::fromLatin1(b.key), b.listed
                                                                       ? QStringLiteral("list")
                                                                       : QStringLiteral("unlist")));
        // Copied for the handler: the loop variable refers into a local array that is gone once
        // this method returns.
        const QString key = QString::fromLatin1(b.key);
        const bool listed = b.listed;
        connect(button, &QPushButton::clicked, this,
                [this, key, listed] { batchToggle(key, listed); });
        row->addWidget(button);
    }
    row->addStretch(1);
    return box;
}

// Works in a fixed order: settings first, since the rows are drawn from them; then rows of
// vanished dishes are dropped, the filtered dishes placed, and the remaining rows hidden.
void EditDeliveryPlatformsScreen::refreshNow() {
    SocketService& socket = scope_.socket();
    const QList<MenuItem>& menu = socket.menu();
    const Json config = admin::platformsConfig(socket.deliveryPlatformsConfig());
    // Emptied and refilled in step with the loop, so settings_[i] below is the entry just
    // appended.
    settings_.clear();
    for (int i = 0; i < admin::deliveryPlatforms().size(); ++i) {
        const admin::DeliveryPlatform& platform = admin::deliveryPlatforms()[i];
        settings_.append(admin::platformSettings(config, platform));
        // Counts over the whole menu, so neither the search nor the category changes the numbers
        // on the cards.
        cards_[i]->show(settings_[i], admin::listedCount(menu, platform.key));
    }
    itemCount_->setText(QStringLiteral("菜品列表 (共 ") + QString::number(menu.size()) +
                        QStringLiteral(" 品种)"));

    // Kept as a member because batchToggle() later acts on exactly this selection.
    filtered_ = admin::filterItems(menu, category_, search_);
    QSet<QString> onMenu;
    for (const MenuItem& item : menu)
        onMenu.insert(item.id);
    // Compares with the full menu, not the filtered one: a dish that is filtered out keeps its row
    // for reuse, one that left the menu loses it.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (onMenu.contains(it.key())) {
            ++it;
            continue;
        }
        // The row lives on until control is back in the event loop, so it is hidden as well.
        // erase() supplies the next iterator.
        it.value()->deleteLater();
        it.value()->hide();
        it = rows_.erase(it);
    }
    QSet<QString> shown;
    int position = 0;
    for (const MenuItem& item : filtered_) {
        // The first entry with an id supplies the row. Without this test a repeated id would move
        // its own row from 0 to 1 and push position to 2 with one row in place.
        if (shown.contains(item.id))
            continue; // one row per dish id
        shown.insert(item.id);
        admin::PlatformItemRow* row = rows_.value(item.id);
        if (!row) {
            row = new admin::PlatformItemRow(item.id, rowList_->parentWidget());
            // The handler keeps the id, not the item, and changeListing() looks the dish up afresh
            // when it fires.
            const QString id = item.id;
            connect(
                row, &admin::PlatformItemRow::listingRequested, this,
                [this, id](const QString& key, bool listed) { changeListing(id, key, listed); });
            rows_.insert(item.id, row);
        }
        // Runs for new and reused rows alike, so a reused row picks up changed dish data and
        // platform settings.
        row->show(item, settings_);
        // A new row has index -1 and is inserted; an existing one is moved only if it stands
        // elsewhere, so an unchanged list causes no layout work.
        if (rowList_->indexOf(row) != position) {
            rowList_->removeWidget(row);
            rowList_->insertWidget(position, row);
        }
        row->setVisible(true);
        ++position;
    }
    // The rows left over here belong to dishes still on the menu that the filters exclude.
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        if (!shown.contains(it.key()))
            it.value()->hide();
    }
    // Shown when the filters match nothing and also when the menu itself is empty.
    empty_->setVisible(filtered_.isEmpty());
}

// Looks the dish up in the current menu and changes one key in its present list, so its other
// platforms are kept even if they changed since the row was drawn. An id no longer on the menu
// sends nothing. The rows are not touched here; they follow with the socket's next change.
void EditDeliveryPlatformsScreen::changeListing(const QString& itemId, const QString& key,
                                                bool listed) {
    SocketService& socket = scope_.socket();
    if (!admin::requireConnection(socket, this, kNotSent))
        return;
    for (const MenuItem& item : socket.menu()) {
        if (item.id != itemId)
            continue;
        // A dish without a list starts from an empty one. The whole new list is sent, not just the
        // key that changed.
        socket.updateItemDeliveryPlatforms(
            itemId,
            admin::withListing(item.deliveryPlatforms.value_or(QStringList()), key, listed));
        return;
    }
}

// Sends one update per change that batchListing() returns; there is no combined message. The
// connection is checked once, before the first of them.
void EditDeliveryPlatformsScreen::batchToggle(const QString& key, bool listed) {
    SocketService& socket = scope_.socket();
    if (!admin::requireConnection(socket, this, kNotSent))
        return;
    // The dishes as the page last showed them: the search and the category
    // narrow the batch.
    for (const admin::ListingChange& change : admin::batchListing(filtered_, key, listed))
        socket.updateItemDeliveryPlatforms(change.itemId, change.platforms);
    if (ui::SnackBarHost* snack = snackOf(this)) {
        // Reports the number of dishes in the filtered list: 12 dishes on show give 12, however
        // many of them needed an update.
        snack->show(QStringLiteral("已") +
                        (listed ? QStringLiteral("批量上架") : QStringLiteral("批量下架")) +
                        QLatin1Char(' ') + QString::number(filtered_.size()) +
                        QStringLiteral(" 个菜品"),
                    ui::SnackKind::Success);
    }
}

// ---- the settings dialog ------------------------------------------------------------

void EditDeliveryPlatformsScreen::openSettings(const admin::DeliveryPlatform& platform) {
    // Finds the platform's position by key, because settings_ is ordered like deliveryPlatforms().
    // An unknown key runs to the end: with two platforms the index becomes 2, which is past
    // settings_, and the default entry is used below.
    int index = 0;
    while (index < admin::deliveryPlatforms().size() &&
           admin::deliveryPlatforms()[index].key != platform.key)
        ++index;
    const Json entry =
        index < settings_.size() ? settings_[index].entry : admin::defaultPlatformEntry(platform);
    const admin::PlatformForm form = admin::platformForm(entry, platform);

    // Has no parent yet; it goes to the dialog at the end. The save handler holds bare pointers to
    // the fields inside it, so they may be used only while this widget exists.
    auto* content = new QWidget;
    content->setMinimumWidth(440);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* name = new admin::TextField(QStringLiteral("平台名称 (Name)"),
                                      QStringLiteral("platform_settings_name"), 1, content);
    name->setText(form.name);
    auto* dir = new admin::TextField(QStringLiteral("导出目录 (Export Directory, 如 96, 95)"),
                                     QStringLiteral("platform_settings_dir"), 1, content);
    dir->setText(form.exportDir);
    dir->setPlaceholder(QStringLiteral("96"));
    // Input hints guide on-screen keyboards and check nothing. Letters are allowed in a directory
    // name, so digits are merely preferred here, while the multipliers ask for numbers. The check
    // itself happens on saving.
    dir->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
    auto* delivery =
        new admin::TextField(QStringLiteral("外卖配送价倍数 (Delivery Multiplier, 如 1.5)"),
                             QStringLiteral("platform_settings_delivery"), 1, content);
    delivery->setText(form.deliveryMultiplier);
    delivery->setPlaceholder(QStringLiteral("1.5"));
    delivery->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* pickup =
        new admin::TextField(QStringLiteral("外卖自取价倍数 (Pickup Multiplier, 如 1.2)"),
                             QStringLiteral("platform_settings_pickup"), 1, content);
    pickup->setText(form.pickupMultiplier);
    pickup->setPlaceholder(QStringLiteral("1.2"));
    pickup->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    for (admin::TextField* field : {name, dir, delivery, pickup}) {
        column->addWidget(field);
        // Typing removes the message a failed save put on that field; the others keep theirs until
        // they are edited.
        connect(field, &admin::TextField::edited, field, [field] { field->setError({}); });
    }

    ui::DialogAction cancel(QStringLiteral("取消"), false, ui::ButtonVariant::Text,
                            ui::ButtonTone::Primary, QStringLiteral("platform_settings_cancel"));
    ui::DialogAction save(QStringLiteral("保存"), true, ui::ButtonVariant::Filled,
                          ui::ButtonTone::Primary, QStringLiteral("platform_settings_save"));
    // Turns null if the page is destroyed while the dialog is open. The handler tests it before
    // reaching for the socket through the page.
    QPointer<EditDeliveryPlatformsScreen> self = this;
    // Returns false when the input needs correcting or the connection check fails, true when the
    // settings were sent or the page is gone.
    save.onTriggered = [self, platform, entry, name, dir, delivery, pickup]() -> bool {
        if (!self)
            return true;
        SocketService& socket = self->scope_.socket();
        const admin::PlatformForm typed{name->text(), dir->text(), delivery->text(),
                                        pickup->text()};
        // Reads the configuration from the socket again, so what arrived while the dialog was open
        // is the base of the save. The entry is still the one the form was filled from.
        const admin::SavedPlatforms saved = admin::savedPlatforms(
            admin::platformsConfig(socket.deliveryPlatformsConfig()), platform, entry, typed);
        // Goes through the full list of problems, so several fields can be marked after one
        // attempt.
        for (admin::PlatformFormProblem problem : saved.problems) {
            switch (problem) {
            case admin::PlatformFormProblem::ExportDir:
                dir->setError(kExportDirProblem);
                break;
            case admin::PlatformFormProblem::DeliveryMultiplier:
                delivery->setError(kMultiplierProblem);
                break;
            case admin::PlatformFormProblem::PickupMultiplier:
                pickup->setError(kMultiplierProblem);
                break;
            }
        }
        if (!saved.config)
            return false;
        // Checked after the form, so mistakes in the fields are pointed out even without a
        // connection.
        if (!admin::requireConnection(socket, self, kNotSent))
            return false;
        socket.updateDeliveryPlatformsConfig(*saved.config);
        if (ui::SnackBarHost* snack = snackOf(self)) {
            snack->show(QStringLiteral("已更新 ") + typed.name + QStringLiteral(" 配置"),
                        ui::SnackKind::Success);
        }
        return true;
    };
    ui::DialogOptions options;
    options.objectName = QStringLiteral("platform_settings_dialog");
    options.maxWidth = 520;
    // Falls back to the key when the entry is no object, has no name or has a null one: {"name":
    // null} for "ubereats" puts "ubereats" in the title. contains() must come before
    // entry["name"], as reading a missing key of a const object is undefined.
    const QString title = QStringLiteral("编辑平台配置: ") +
                          (entry.is_object() && entry.contains("name") && !entry["name"].is_null()
                               ? admin::jsonText(entry["name"])
                               : platform.key);
    ui::Dialog::open(this, title, content, {cancel, save}, {}, options);
}

// ---- the export -------------------------------------------------------------------

void EditDeliveryPlatformsScreen::setExporting(bool exporting) {
    // Switches both export controls together. The app bar action gives way to its ring, while the
    // button stays in place, disabled, with a ring over its icon; passing false restores both.
    exporting_ = exporting;
    exportAction_->setVisible(!exporting);
    exportActionRing_->setVisible(exporting);
    exportButton_->setEnabled(!exporting);
    // A blank icon keeps the button's size while the ring stands in its place.
    QPixmap blank(exportButton_->iconSize());
    // A new pixmap has undefined content, so it must be cleared to be blank.
    blank.fill(Qt::transparent);
    exportButton_->setIcon(
        exporting ? QIcon(blank)
                  : ui::Icon::icon(ui::Icon::Play, ui::Theme::current().colors().onPrimary));
    exportButtonRing_->setVisible(exporting);
}

// The app bar action and the button both lead here, and a call during a running export is ignored.
void EditDeliveryPlatformsScreen::triggerExport() {
    if (exporting_)
        return;
    SocketService& socket = scope_.socket();
    // The answer made up here has the fields "success" and "message", so it takes the same path to
    // the dialog as one from the store. exporting_ is not set yet, so leaving needs no reset.
    if (!socket.isConnected()) {
        // A request queued during an outage would run the export whenever
        // the connection came back, long after this answer.
        showExportResult(Json{{"success", false}, {"message", "Socket not connected"}});
        return;
    }
    // Set before the request goes out, so that the reset in the answer's handler cannot come
    // first.
    setExporting(true);
    // The answer is dropped when the page is gone or has left its stack.
    socket.triggerMenuExport(this, [this](const Json& answer) {
        // The controls are released before the page is checked: an answer that is not shown still
        // ends the export.
        setExporting(false);
        if (admin::isOnPageStack(this))
            showExportResult(answer);
    });
}

// Shows a finished or refused export in a dialog. exportOutcome() settles title, message and
// success; the dark box for the output is built only if there is any.
void EditDeliveryPlatformsScreen::showExportResult(const Json& answer) {
    const admin::ExportOutcome outcome = admin::exportOutcome(answer);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* message = new QLabel(outcome.message, content);
    message->setObjectName(QStringLiteral("export_result_message"));
    message->setWordWrap(true);
    // Lets the text be marked with the mouse and copied, for instance to pass on an error.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message);
    if (outcome.output) {
        auto* box = new QFrame(content);
        // Needed for the dark palette colour to be painted; without it the white output text would
        // stand on the dialog's own background.
        box->setAutoFillBackground(true);
        QPalette dark = box->palette();
        dark.setColor(QPalette::Window, QColor(ui::Palette::grey900));
        box->setPalette(dark);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 10, 12, 10);
        auto* output = new QLabel(*outcome.output, box);
        output->setObjectName(QStringLiteral("export_result_output"));
        output->setWordWrap(true);
        output->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A fixed-width font keeps columns in the output aligned, except where the label wraps a
        // long line.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(13);
        output->setFont(mono);
        admin::setTextColor(output, QColor(ui::Palette::white));
        boxColumn->addWidget(output);
        column->addWidget(box);
    }
    ui::DialogOptions options;
    options.objectName = QStringLiteral("export_result_dialog");
    options.titleIcon = outcome.success
                            ? ui::Icon::icon(ui::Icon::CheckCircle, QColor(ui::Palette::green))
                            : ui::Icon::icon(ui::Icon::Error, QColor(ui::Palette::red));
    ui::Dialog::open(
        this, outcome.title, content,
        {ui::DialogAction(QStringLiteral("确定"), true, ui::ButtonVariant::Text,
                          ui::ButtonTone::Primary, QStringLiteral("export_result_ok"))},
        {}, options);
}

} // namespace talvorin
