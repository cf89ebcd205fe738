/*
 * Lists dishes filtered by a category chip and a search text, and opens the append sheet for a
 * tapped one. What is displayed derives from the store in refresh(), which runs the quickappend
 * rules over orders and menu, keeps the results in members and pushes them into header, chips,
 * grid and open sheet. Store and language changes, chip taps and typing end in a request to one
 * shared coalesced refresh. Tickets of orders sent from the sheet are remembered with their label
 * until the store confirms or refuses them. Header, search panel and body must exist before the
 * first refresh(), which uses their widgets unchecked.
 */
#include "screens/kitchen/quick_append_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/kitchen/quick_append_sheet.h"
#include "services/locale_provider.h"
#include "services/order_outbox.h"
#include "services/socket_service.h"
#include "widgets/custom_adjustment_dialog.h"
#include "widgets/custom_adjustment_rules.h"
#include "widgets/elided_text.h"
#include "widgets/flow_layout.h"
#include "widgets/text_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

constexpr int kSoldOutSnackMs = 2000;
constexpr int kAdjustmentSnackMs = 2500;
// Shared by the refused and the unconfirmed message; both stay longer than the other bars here.
constexpr int kDeliveryWarningMs = 6000;

/// The header band: a light ground with a hairline under it.
class HeaderBand : public QWidget {
public:
    explicit HeaderBand(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(Palette::white));
        // The hairline is the band's last pixel row, inside its own height, so it takes no extra
        // space in the column.
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(Palette::grey200));
    }
};

/// The lightning icon on a deep-orange square.
class BoltSquare : public QWidget {
public:
    explicit BoltSquare(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::deepOrange));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // An inset of 8 on each side of the 40 px square leaves a 24 px icon in the middle.
        ui::Icon::paint(p, QRectF(rect()).adjusted(8, 8, -8, -8), ui::Icon::Bolt,
                        QColor(Palette::white));
    }
};

// Keys without a picture of their own, such as "all" or "Dishes", give nullopt, so their chips
// show text alone.
std::optional<ui::Icon::Kind> chipIcon(const QString& key) {
    if (key == QLatin1String("recent"))
        return ui::Icon::Restore;
    if (key == QLatin1String("AlcoholicBeverages") || key == QLatin1String("BottledAlcohol"))
        return ui::Icon::Cocktail;
    if (key == QLatin1String("NonAlcoholicBeverages") || key == QLatin1String("drinks"))
        return ui::Icon::Cup;
    return std::nullopt;
}

// Colour encodes two things at once: blue against orange tells drinks from the rest, strong
// against pale tells the selected chip. "drinks" selected is white on blue, while "Dishes"
// unselected is dark orange on pale orange.
TextChip::Style chipStyle(const QString& key, bool selected) {
    const bool drink = quickappend::isDrinkKey(key);
    TextChip::Style style;
    if (selected) {
        style.background = QColor(drink ? Palette::blue : Palette::deepOrange);
        style.foreground = QColor(Palette::white);
    } else {
        style.background = QColor(drink ? Palette::blue50 : Palette::orange50);
        style.foreground = QColor(drink ? Palette::blue800 : Palette::deepOrange700);
    }
    style.icon = chipIcon(key);
    style.bold = selected;
    style.pixelSize = 13;
    style.height = 32;
    style.radius = 16;
    return style;
}

} // namespace

QuickAppendScreen::QuickAppendScreen(AppScope& scope, bool embedded, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , embedded_(embedded) {
    setObjectName(QStringLiteral("quick_append_screen"));
    // Created before anything else because the connections below use it as their receiver and the
    // search field's handler calls it.
    refreshCall_ = new CoalescedCall([this] { refresh(); }, this);
    // In the workbench's stack, a hidden screen refreshes when it is shown.
    refreshCall_->deferWhileHidden(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildSearchPanel());

    body_ = new QStackedWidget(this);
    grid_ = new QuickAppendDishGrid(body_);
    // The order of the two addWidget calls matters: the grid becomes page 0 and the empty notice
    // page 1, and refresh() switches between them by these numbers.
    body_->addWidget(grid_);
    auto* empty = new QWidget(body_);
    empty->setObjectName(QStringLiteral("quick_append_empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    // One part of stretch above and two below place the icon and text about a third of the way
    // down the free height instead of in the middle.
    emptyColumn->addStretch(1);
    emptyIcon_ = new QLabel(empty);
    emptyIcon_->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon_);
    emptyText_ = new QLabel(empty);
    emptyText_->setObjectName(QStringLiteral("quick_append_empty_text"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setFont(ui::appFont(15));
    ui::StyleRoles::setTextColor(emptyText_, QColor(Palette::grey600));
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addStretch(2);
    body_->addWidget(empty);
    column->addWidget(body_, 1);

    connect(grid_, &QuickAppendDishGrid::dishTapped, this,
            [this](const QString& id) { tapDish(id); });
    SocketService& socket = scope_.socket();
    // Several changes in a row can share one refresh, as this goes through the coalesced call
    // rather than straight to refresh().
    connect(&socket, &SocketService::changed, refreshCall_, &CoalescedCall::request);
    connect(&scope_.locale(), &LocaleProvider::changed, refreshCall_, &CoalescedCall::request);
    connect(&socket, &SocketService::orderDeliveryStream, this, &QuickAppendScreen::onDelivery);
    // A direct call, so the widgets have their texts, chips and tiles as soon as the constructor
    // ends, even when the screen starts out hidden and requests are deferred.
    refresh();
    // Once, on the first turn of the event loop after the screen is made
    // (its host may keep it in a hidden tab, so not on its first showing).
    QTimer::singleShot(0, this, [this] { scope_.socket().fetchDishLatestOrderTimes(); });
}

QuickAppendScreen::~QuickAppendScreen() = default;

// Creates the band's widgets, but leaves title, subtitle and both counters blank; refresh() fills
// them because they depend on language and store data.
QWidget* QuickAppendScreen::buildHeader() {
    auto* band = new HeaderBand(this);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(new BoltSquare(band));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // Both texts elide themselves at whatever width the band leaves them.
    title_ = new ElidedText(band);
    title_->setObjectName(QStringLiteral("quick_append_title"));
    // Preferred lets the title take the width of its text, so the count badge follows right after
    // it. The subtitle below uses Ignored instead, so a long text there cannot widen the band.
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titleRow->addWidget(title_, 0);
    countBadge_ = new TextChip(band);
    countBadge_->setObjectName(QStringLiteral("quick_append_dish_count"));
    // A TextChip is a button by nature. Letting mouse events pass through keeps this one a plain
    // label without press or hover reactions; the dining chip is treated the same way.
    countBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(countBadge_);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    subtitle_ = new ElidedText(band);
    subtitle_->setObjectName(QStringLiteral("quick_append_subtitle"));
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);

    adjustment_ = new QToolButton(band);
    adjustment_->setObjectName(QStringLiteral("quick_append_custom_adjustment_button"));
    adjustment_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    adjustment_->setIcon(ui::Icon::icon(ui::Icon::Tune, QColor(Palette::deepOrange700)));
    adjustment_->setText(QStringLiteral("费用/折扣"));
    adjustment_->setCursor(Qt::PointingHandCursor);
    ui::StyleRoles::setTextColor(adjustment_, QColor(Palette::deepOrange700));
    connect(adjustment_, &QToolButton::clicked, this, &QuickAppendScreen::openAdjustmentDialog);
    row->addWidget(adjustment_);

    diningChip_ = new TextChip(band);
    diningChip_->setObjectName(QStringLiteral("quick_append_dining_chip"));
    diningChip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(diningChip_);
    return band;
}

QWidget* QuickAppendScreen::buildSearchPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("quick_append_search_panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 10, 16, 6);
    column->setSpacing(8);

    search_ = new QLineEdit(panel);
    search_->setObjectName(QStringLiteral("quick_append_search_input"));
    search_->setPlaceholderText(QStringLiteral("搜索菜品/饮品名称或编号 (如 #300)"));
    search_->addAction(ui::Icon::icon(ui::Icon::Search, QColor(Palette::grey600)),
                       QLineEdit::LeadingPosition);
    search_->setMinimumHeight(40);
    // The button is a child of the field and lies on top of it, so the field needs both a layout
    // to position it and a text margin to keep room for it.
    clear_ = new QToolButton(search_);
    clear_->setObjectName(QStringLiteral("quick_append_search_clear"));
    clear_->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(Palette::grey700)));
    clear_->setCursor(Qt::ArrowCursor);
    clear_->setAutoRaise(true);
    clear_->setFixedSize(28, 28);
    clear_->hide();
    // The clear icon sits at the end of the field.
    auto* inside = new QHBoxLayout(search_);
    inside->setContentsMargins(0, 0, 6, 0);
    inside->addStretch(1);
    inside->addWidget(clear_);
    search_->setTextMargins(0, 0, 32, 0);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Compares trimmed text, so going from "ram" to "ram " causes no refresh, and a field
        // holding just spaces counts as empty and shows no clear button.
        const QString query = text.trimmed();
        clear_->setVisible(!query.isEmpty());
        if (query == searchQuery_)
            return;
        searchQuery_ = query;
        refreshCall_->request();
    });
    // Clearing emits textChanged, so the handler above also hides the button, resets the query and
    // requests the refresh; nothing more is needed here.
    connect(clear_, &QToolButton::clicked, this, [this] { search_->clear(); });
    column->addWidget(search_);

    chipArea_ = new QWidget(panel);
    chipArea_->setObjectName(QStringLiteral("quick_append_chips"));
    chipLayout_ = new FlowLayout(chipArea_, 8);
    column->addWidget(chipArea_);
    return panel;
}

// Choosing the chip that is already selected does nothing; it does not toggle the filter off. The
// chip colours change with the next refresh, not here.
void QuickAppendScreen::selectCategory(const QString& key) {
    if (key == selectedCategory_)
        return;
    selectedCategory_ = key;
    refreshCall_->request();
}

// For callers that cannot wait for the coalesced call. With no request outstanding the work is
// skipped.
void QuickAppendScreen::refreshNow() {
    if (refreshCall_->isPending())
        refresh();
}

void QuickAppendScreen::refresh() {
    SocketService& socket = scope_.socket();
    const AppLocalizations& l10n = scope_.l10n();
    const AppLocale& locale = scope_.locale().locale();
    // One reading of the clock serves the whole pass, so counts, recent window, dining tables and
    // tile times agree with each other even at a boundary.
    const DateTime now = Clock::now();

    // Must come first: the sort of the recent dishes, the "recent" chip's contents and the tile
    // counts below all read this result.
    unfinished_ = quickappend::unfinishedCounts(socket.orders(), now);
    const quickappend::DishList all = quickappend::fullDishList(
        socket.orders(), socket.menu(), socket.dishLatestOrderTimes(), unfinished_, now);
    // The chip filters first and the search then looks within its result. With "drinks" selected,
    // a query for a ramen finds nothing even if the menu has one, whereas under "all" it is found.
    listed_ = quickappend::search(quickappend::dishesOf(all, unfinished_, selectedCategory_),
                                  searchQuery_, locale);
    categories_ = quickappend::categoryEntries(socket.menu(), l10n);
    diningTables_ = quickappend::diningTableCount(socket.orders(), socket.tableLinks(), now);

    // The header.
    title_->set(l10n.recentOrderedItems(), ui::appFont(18, true), QColor(Palette::grey900), 1);
    subtitle_->set(l10n.quickAppendSubtitle(), ui::appFont(12), QColor(Palette::grey600), 1);
    TextChip::Style badge;
    badge.background = QColor(Palette::orange50);
    badge.foreground = QColor(Palette::deepOrange700);
    badge.pixelSize = 12;
    badge.height = 22;
    badge.radius = 11;
    // Counts what is listed after chip and search, not the whole menu: 40 dishes narrowed to 3 by
    // a query read as 3.
    countBadge_->set(QStringLiteral("共 ") + QString::number(listed_.size()) + QStringLiteral(" 品"),
                     badge);
    TextChip::Style dining;
    dining.background = QColor(diningTables_ > 0 ? Palette::teal : Palette::grey200);
    dining.foreground = QColor(diningTables_ > 0 ? Palette::white : Palette::grey700);
    dining.icon = ui::Icon::Table;
    dining.pixelSize = 13;
    dining.height = 32;
    dining.radius = 16;
    diningChip_->set(QStringLiteral("就餐中 ") + QString::number(diningTables_) +
                         QStringLiteral(" 桌"),
                     dining);

    refreshChips();

    // The body.
    if (listed_.isEmpty()) {
        const bool drink = quickappend::isDrinkKey(selectedCategory_);
        emptyIcon_->setPixmap(ui::Icon::icon(drink ? ui::Icon::Cup : ui::Icon::Menu,
                                             QColor(Palette::grey400))
                                  .pixmap(72, 72));
        // The wording tells an empty category from a search without hits, and repeats the trimmed
        // query in the second case.
        emptyText_->setText(searchQuery_.isEmpty()
                                ? QStringLiteral("暂无商品数据")
                                : QStringLiteral("未找到匹配「") + searchQuery_ +
                                      QStringLiteral("」的商品或饮品"));
        body_->setCurrentIndex(1);
    } else {
        body_->setCurrentIndex(0);
    }
    // Built even when the list is empty, so the hidden grid drops its old tiles. A dish without
    // waiting lines has no entry in unfinished_, and value() then yields 0.
    QList<DishTileData> tiles;
    tiles.reserve(listed_.size());
    for (const MenuItem& item : listed_)
        tiles.append({item, unfinished_.value(item.id), socket.getDishLatestOrderTime(item.id)});
    grid_->setDishes(tiles, {locale, l10n.drinks(), now});

    // An open sheet shows live orders too, so its table targets are renewed in the same pass as
    // the screen.
    if (QuickAppendSheet* sheet = openSheet())
        sheet->refreshTargets();
}

// Works in two stages: the set and order of chips are rebuilt when the keys differ from those laid
// out, while text and style are renewed on each call. Going from recent, all, drinks to recent,
// all, Dishes, drinks keeps three chips, creates one and lays out all four again.
void QuickAppendScreen::refreshChips() {
    QStringList keys;
    for (const quickappend::CategoryEntry& entry : categories_)
        keys.append(entry.key);
    // Chips of categories that left the menu go; the layout keeps the order
    // in which chips were added, so a change of the list lays them out anew.
    QStringList current;
    for (int i = 0; i < chipLayout_->count(); ++i) {
        if (QWidget* w = chipLayout_->itemAt(i)->widget())
            current.append(w->property("chipKey").toString());
    }
    if (current != keys) {
        // takeAt() hands over the layout item, which must be deleted here; the chip widget itself
        // survives and can be added again below.
        while (QLayoutItem* item = chipLayout_->takeAt(0))
            delete item;
        for (auto it = chips_.begin(); it != chips_.end();) {
            if (!keys.contains(it.key())) {
                delete it.value();
                // erase() returns the next entry, so the iterator is advanced in the other branch
                // alone.
                it = chips_.erase(it);
            } else {
                ++it;
            }
        }
        for (const QString& key : keys) {
            // operator[] inserts a null pointer for a new key, and the reference lets the
            // assignment below store the new chip directly in the map.
            TextChip*& chip = chips_[key];
            if (!chip) {
                chip = new TextChip(chipArea_);
                chip->setObjectName(QStringLiteral("category_chip_") + key);
                chip->setProperty("chipKey", key);
                connect(chip, &QAbstractButton::clicked, this, [this, key] { selectCategory(key); });
            }
            chipLayout_->addWidget(chip);
            chip->show();
        }
    }
    // Runs even when the keys are unchanged, because the selection or the language may have
    // changed. The lookup needs no null check: the stage above guarantees a chip for each key in
    // categories_.
    for (const quickappend::CategoryEntry& entry : categories_)
        chips_.value(entry.key)->set(entry.label, chipStyle(entry.key, entry.key == selectedCategory_));
    // New labels or chips can wrap into a different number of rows, so the parent layout is told
    // to ask for the size again.
    chipArea_->updateGeometry();
}

// Gives null both when no sheet is up and when its content is of another type, so callers test the
// result before use.
QuickAppendSheet* QuickAppendScreen::openSheet() const {
    return sheet_ ? qobject_cast<QuickAppendSheet*>(sheet_->content()) : nullptr;
}

// Returns false just when the dish is not in the current list. A tap answered by the sold-out
// message, or ignored because a sheet is already open, still counts as handled and returns true.
bool QuickAppendScreen::tapDish(const QString& dishId) {
    const MenuItem* dish = nullptr;
    for (const MenuItem& item : listed_) {
        if (item.id == dishId) {
            // Points into listed_, which refresh() replaces, so the pointer must not be kept
            // beyond this call.
            dish = &item;
            break;
        }
    }
    if (!dish)
        return false;
    const AppLocale& locale = scope_.locale().locale();
    // Asks the clock again instead of relying on the last refresh, so a dish that has sold out
    // since the tiles were drawn is still stopped here.
    if (dish->isSoldOutAt(Clock::now())) {
        ui::SnackBarHost::of(this)->show(QStringLiteral("「") + dish->getName(locale) +
                                             QStringLiteral("」已售罄，无法追加"),
                                         ui::SnackKind::Neutral, kSoldOutSnackMs);
        return true;
    }
    if (sheet_)
        return true; // one sheet at a time
    // The callback may run after the screen is gone, so it holds a guarded pointer and drops the
    // ticket in that case.
    QPointer<QuickAppendScreen> self(this);
    sheet_ = QuickAppendSheet::open(
        this, scope_.socket(), *dish, locale, scope_.l10n(), this,
        [self](const QString& ticket, const QString& label) {
            if (self)
                self->sentTickets_.insert(ticket, label);
        });
    return true;
}

// Reports whose ticket was not sent from this screen are ignored. Confirmation is silent and ends
// the tracking, as does a refusal, which is announced. A ticket reported unconfirmed and then
// refused therefore gives two messages, and the later report still finds its label.
void QuickAppendScreen::onDelivery(const OrderDeliveryReport& report) {
    const auto it = sentTickets_.constFind(report.ticket);
    if (it == sentTickets_.cend())
        return;
    // Copied before the switch, since remove() invalidates the iterator and the refusal message
    // needs the label afterwards.
    const QString label = *it;
    switch (report.delivery) {
    case OrderDelivery::confirmed:
        sentTickets_.remove(report.ticket);
        return;
    case OrderDelivery::refused:
        sentTickets_.remove(report.ticket);
        ui::SnackBarHost::of(this)->show(quickappend::orderRefusedText(label, report.message),
                                         ui::SnackKind::Error, kDeliveryWarningMs);
        return;
    case OrderDelivery::unconfirmed:
        // Still on its way: the ticket stays for its final answer.
        ui::SnackBarHost::of(this)->show(quickappend::orderNotConfirmedText(label),
                                         ui::SnackKind::Warning, kDeliveryWarningMs);
        return;
    }
}

void QuickAppendScreen::openAdjustmentDialog() {
    CustomAdjustmentDialog::Options options;
    SocketService* socket = &scope_.socket();
    // The bar host belongs to the window, so the message shows also when this
    // screen is gone by the time the store command is handed over.
    QPointer<ui::SnackBarHost> host = ui::SnackBarHost::of(this);
    options.onSubmit = [socket, host](const QString& tableId, const QString& name, double amount,
                                      CustomAdjustmentDialog::SubmitDone done) {
        // The service takes the name before the table id, the reverse of onSubmit. Both are
        // strings, so swapping them would still compile.
        socket->addCustomAdjustment(
            name, tableId, amount, socket,
            [host, done, name, amount, tableId](const std::optional<AdjustmentRefusal>& refusal) {
                // A refusal goes back to the dialog as text. Success is reported as nullopt, and
                // the confirmation bar follows if the window's host still exists.
                if (refusal) {
                    done(adjustmentdialog::refusalText(*refusal));
                    return;
                }
                done(std::nullopt);
                if (host) {
                    ui::SnackBar bar;
                    bar.text = quickappend::adjustmentAddedText(name, amount, tableId);
                    bar.durationMs = kAdjustmentSnackMs;
                    bar.floating = true;
                    host->show(bar);
                }
            });
    };
    CustomAdjustmentDialog::show(this, *socket, std::move(options));
}

} // namespace talvorin
