// The table order screen: its bar, layout and tabs, the category chips, the
// search and quick add, the dish grid and the narrow layout's bottom bar.
#include "screens/waiter/server_table_order_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_chip.h"
#include "screens/waiter/server_details_panel.h"
#include "screens/waiter/server_dish_grid.h"
#include "screens/waiter/server_dish_rules.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/count_badge.h"
#include "widgets/elided_text.h"
#include "widgets/flow_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::waiter {

namespace P = ui::Palette;

/// The page's bar, filled with the colour of the table's state.
class ServerOrderBar : public QWidget {
public:
    using QWidget::QWidget;
    // refreshBar() calls this on every refresh, so an unchanged colour returns before asking for a
    // repaint.
    void setFill(const QColor& fill) {
        if (fill == fill_)
            return;
        fill_ = fill;
        update();
    }
    const QColor& fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), fill_);
    }

private:
    QColor fill_{P::green700};
};

namespace {

/// A plain area that reacts to a tap as a whole (the bottom bar's cart).
class TapArea : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves paintEvent() pure virtual, so it has to be defined; the area draws
    // nothing and its child widgets supply the picture.
    void paintEvent(QPaintEvent*) override {}
};

// The button has an icon only. Its tooltip is set in refreshBar(), so that it follows a change of
// language.
QToolButton* barButton(QWidget* parent, ui::Icon::Kind icon, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(ui::Icon::icon(icon, QColor(P::white)));
    button->setIconSize({22, 22});
    button->setFixedSize(36, 36);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ServerTableOrderScreen::ServerTableOrderScreen(ServerScreen& station, const QString& tableId,
                                               QWidget* parent)
    : QWidget(parent)
    , station_(station)
    , stationAlive_(&station)
    , tableId_(tableId)
    , category_(kAllCategory) {
    setObjectName(QStringLiteral("server_table_order_screen"));
    setAutoFillBackground(true);
    // Made before the signals and the station's callbacks are hooked up, since each of them ends
    // in requestRefresh(), which uses this object.
    refresh_ = new CoalescedCall([this] { refresh(); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildBar();
    column->addWidget(bar_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    buildMenuColumn();
    // Stretch 6 against 5: on a page 1101 wide the divider takes 1, the menu 600 and the panel
    // 500, unless a minimum size intervenes. In the narrow layout the hidden part gives its room
    // to the other.
    body->addWidget(menuColumn_, 6);
    divider_ = new QWidget(this);
    divider_->setFixedWidth(1);
    divider_->setAutoFillBackground(true);
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, QColor(P::grey300));
    divider_->setPalette(line);
    body->addWidget(divider_);
    panelScroll_ = new QScrollArea(this);
    panelScroll_->setObjectName(QStringLiteral("server_panel_scroll"));
    panelScroll_->setWidgetResizable(true);
    panelScroll_->setFrameShape(QFrame::NoFrame);
    panelScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_ = new ServerDetailsPanel(station_, panelScroll_);
    panel_->setTable(tableId_);
    panelScroll_->setWidget(panel_);
    body->addWidget(panelScroll_, 5);
    column->addLayout(body, 1);

    SocketService& socket = station_.socket();
    // Connections made with this page as receiver end when it is deleted. The state listener and
    // the rebuild hook below are kept by the station, so the destructor has to take them back.
    connect(&socket, &SocketService::changed, this, &ServerTableOrderScreen::requestRefresh);
    connect(&station_.scope().locale(), &LocaleProvider::changed, this,
            &ServerTableOrderScreen::requestRefresh);
    station_.addStateListener(this, [this] { requestRefresh(); });
    // The hook is stored in the station and checks the guarded pointer, so a call after the page
    // is gone does nothing.
    QPointer<ServerTableOrderScreen> self = this;
    station_.setOrderScreenRebuildHook([self] {
        if (self)
            self->requestRefresh();
    });
    // Comes after everything is built, because it reaches into the tabs, the panel, the menu
    // column and the bottom bar. It also sets wide_, which refresh() needs for the bottom bar. The
    // direct refresh() then fills in the texts without waiting for a coalesced call.
    applyLayout();
    refresh();
}

ServerTableOrderScreen::~ServerTableOrderScreen() {
    // The station may be gone already when the page stack deletes the page.
    if (stationAlive_) {
        station_.removeStateListener(this);
        station_.setOrderScreenRebuildHook({});
    }
}

// ---- building ------------------------------------------------------------------------

void ServerTableOrderScreen::buildBar() {
    bar_ = new ServerOrderBar(this);
    bar_->setObjectName(QStringLiteral("server_order_bar"));
    auto* column = new QVBoxLayout(bar_);
    column->setContentsMargins(4, 0, 8, 0);
    column->setSpacing(0);
    auto* rowWidget = new QWidget(bar_);
    rowWidget->setFixedHeight(56);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    back_ = barButton(rowWidget, ui::Icon::ArrowBack, QStringLiteral("server_back_to_tables"));
    connect(back_, &QToolButton::clicked, this, [this] { ui::PageStack::popFrom(this); });
    badge_ = new Pill(rowWidget);
    badge_->setObjectName(QStringLiteral("server_order_badge"));
    // The name takes the room the bar's other pieces leave, cut with an
    // ellipsis when that is not enough.
    title_ = new ElidedText(rowWidget);
    title_->setObjectName(QStringLiteral("server_order_title"));
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    status_ = new Pill(rowWidget);
    status_->setObjectName(QStringLiteral("server_order_status_pill"));
    row->addWidget(back_);
    row->addWidget(badge_);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addWidget(status_);
    row->addStretch(1);

    link_ = barButton(rowWidget, ui::Icon::Link, QStringLiteral("server_order_link_button"));
    connect(link_, &QToolButton::clicked, this,
            [this] { station_.showLinkTableDialog(tableId_, this); });
    transfer_ =
        barButton(rowWidget, ui::Icon::SwapHoriz, QStringLiteral("server_order_transfer_button"));
    // The order is looked up at the tap and not remembered from the last refresh. If it has closed
    // since then and the button is still visible, the tap does nothing.
    connect(transfer_, &QToolButton::clicked, this, [this] {
        const SocketService& s = station_.socket();
        if (const Order* order = tableOrder(s.orders(), tableId_, Clock::now()))
            station_.showTransferTableDialog(*order, this);
    });
    print_ = barButton(rowWidget, ui::Icon::Print, QStringLiteral("server_order_print_button"));
    // A press opens the menu at once; the button has no action of its own.
    print_->setPopupMode(QToolButton::InstantPopup);
    ui::StyleRoles::hideMenuIndicator(print_);
    printMenu_ = new QMenu(print_);
    printMenu_->setObjectName(QStringLiteral("server_print_menu"));
    print_->setMenu(printMenu_);
    connect(printMenu_, &QMenu::aboutToShow, this, [this] {
        // Built when opened, in the language of that moment.
        printMenu_->clear();
        // The menu was cleared just before, as each opening would otherwise append another full
        // set of entries.
        const AppLocalizations& l10n = station_.scope().l10n();
        // The inner lambda copies `value`, since it runs long after this call has returned. The
        // same string forms the object name and the argument of printChosen().
        auto entry = [&](const QString& value, ui::Icon::Kind icon, const QString& label) {
            QAction* action =
                printMenu_->addAction(ui::Icon::icon(icon, QColor(P::grey800)), label);
            action->setObjectName(QStringLiteral("server_print_") + value);
            connect(action, &QAction::triggered, this, [this, value] { printChosen(value); });
            return action;
        };
        QAction* quick =
            entry(QStringLiteral("ja_direct"), ui::Icon::Bolt, l10n.quickPrintReceiptJa());
        quick->setFont(ui::appFont(14, true));
        entry(QStringLiteral("default"), ui::Icon::Print, station_.t(Text::printBill));
        printMenu_->addSeparator();
        QAction* heading = printMenu_->addAction(station_.t(Text::printLanguage));
        // Being disabled, this entry serves as a heading and cannot be chosen.
        heading->setEnabled(false);
        heading->setFont(ui::appFont(12, true));
        const std::pair<const char*, const char*> languages[] = {
            {"ja", "🇯🇵  日本語 (Japanese)"},
            {"zh_Hans", "🇨🇳  简体中文 (Simplified Chinese)"},
            {"zh_Hant", "🇭🇰  繁體中文 (Traditional Chinese)"},
            {"en", "🇺🇸  English"},
            {"ko", "🇰🇷  한국어 (Korean)"},
        };
        // The labels name each language in its own script and do not go through the station's
        // texts, so they read the same in any app language. The entry for "ko" is named
        // "server_print_ko" and passes "ko" to printChosen().
        for (const auto& [value, label] : languages) {
            QAction* action = printMenu_->addAction(QString::fromUtf8(label));
            action->setObjectName(QStringLiteral("server_print_") + QLatin1String(value));
            const QString chosen = QLatin1String(value);
            connect(action, &QAction::triggered, this, [this, chosen] { printChosen(chosen); });
        }
        printMenu_->addSeparator();
        entry(QStringLiteral("select_printer"), ui::Icon::Devices,
              station_.t(Text::selectPrintTarget));
    });
    sound_ = barButton(rowWidget, ui::Icon::VolumeUp, QStringLiteral("server_order_sound_button"));
    connect(sound_, &QToolButton::clicked, this, [this] { station_.socket().testSound(); });
    for (QToolButton* b : {link_, transfer_, print_, sound_})
        row->addWidget(b);
    column->addWidget(rowWidget);

    tabs_ = new QTabBar(bar_);
    tabs_->setObjectName(QStringLiteral("server_order_tabs"));
    ui::StyleRoles::setLook(tabs_, ui::Look::TabsOnAppBar);
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    // Index 0 is the menu and index 1 the cart and bill; applyLayout(), refreshBar() and the calls
    // of setCurrentTab(1) rely on this order. Texts and icons arrive with refreshBar().
    tabs_->addTab(QString());
    tabs_->addTab(QString());
    tabs_->setIconSize({20, 20});
    // Connected only after both tabs exist. Adding the first tab makes it current and emits
    // currentChanged, which would run applyLayout() while the panel and the menu column are still
    // null.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { applyLayout(); });
    column->addWidget(tabs_);
}

void ServerTableOrderScreen::buildMenuColumn() {
    menuColumn_ = new QWidget(this);
    menuColumn_->setObjectName(QStringLiteral("server_menu_column"));
    auto* column = new QVBoxLayout(menuColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* searchRow = new QWidget(menuColumn_);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(8, 8, 8, 4);
    row->setSpacing(8);
    search_ = new QLineEdit(searchRow);
    search_->setObjectName(QStringLiteral("server_quick_add_field"));
    search_->addAction(ui::Icon::icon(ui::Icon::Search, QColor(P::grey600)),
                       QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    add_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled, ui::ButtonTone::Primary,
                                      searchRow);
    add_->setObjectName(QStringLiteral("server_quick_add_button"));
    row->addWidget(search_, 1);
    row->addWidget(add_);
    column->addWidget(searchRow);
    // textChanged also fires when submitSearch() clears the field, and that is how the grid
    // returns to the unfiltered dishes.
    connect(search_, &QLineEdit::textChanged, this, &ServerTableOrderScreen::onSearchEdited);
    connect(search_, &QLineEdit::returnPressed, this, &ServerTableOrderScreen::submitSearch);
    connect(add_, &QPushButton::clicked, this, &ServerTableOrderScreen::submitSearch);

    chips_ = new QWidget(menuColumn_);
    chips_->setObjectName(QStringLiteral("server_category_bar"));
    auto* flow = new FlowLayout(chips_, 6);
    flow->setContentsMargins(8, 4, 8, 4);
    column->addWidget(chips_);

    grid_ = new ServerDishGrid(menuColumn_);
    column->addWidget(grid_, 1);
    // The grid reports only an id, which is looked up in the current menu. A dish that has left
    // the menu since the cards were drawn is ignored.
    connect(grid_, &ServerDishGrid::dishTapped, this, [this](const QString& id) {
        const QList<MenuItem>& menu = station_.socket().menu();
        const auto it =
            std::find_if(menu.begin(), menu.end(), [&](const MenuItem& m) { return m.id == id; });
        if (it == menu.end())
            return;
        const MenuItem item = *it; // the menu may change while a dialog is open
        station_.addMenuItemToCart(item, tableId_);
        requestRefresh();
    });

    buildBottomBar();
    column->addWidget(bottomBar_);
}

void ServerTableOrderScreen::buildBottomBar() {
    bottomBar_ = new TintedCard(menuColumn_);
    // The cast holds because the line above has just created a TintedCard; the member has a more
    // general type.
    static_cast<TintedCard*>(bottomBar_)->setTint(QColor(P::white), QColor(P::grey300), 1);
    bottomBar_->setObjectName(QStringLiteral("server_bottom_bar"));
    auto* row = new QHBoxLayout(bottomBar_);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);

    bottomSummary_ = makeLabel(bottomBar_, 15, true, QColor(P::grey800));
    bottomSummary_->setObjectName(QStringLiteral("server_bottom_summary"));
    viewBill_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Text,
                                           ui::ButtonTone::Primary, bottomBar_);
    viewBill_->setObjectName(QStringLiteral("server_view_bill_button"));
    viewBill_->setIcon(ui::Icon::icon(ui::Icon::History, QColor(P::blue)));
    connect(viewBill_, &QPushButton::clicked, this, [this] { setCurrentTab(1); });

    // The labels inside do not take mouse presses themselves, so a tap on the sums reaches this
    // button as well.
    auto* cartArea = new TapArea(bottomBar_);
    cartArea->setObjectName(QStringLiteral("server_bottom_cart"));
    cartArea->setCursor(Qt::PointingHandCursor);
    bottomCart_ = cartArea;
    auto* cartRow = new QHBoxLayout(cartArea);
    cartRow->setContentsMargins(0, 0, 0, 0);
    cartRow->setSpacing(10);
    auto* cartIcon = new QWidget(cartArea);
    cartIcon->setFixedSize(40, 36);
    auto* iconLabel = new QLabel(cartIcon);
    iconLabel->setPixmap(ui::Icon::icon(ui::Icon::Cart, QColor(P::blue)).pixmap(28, 28));
    iconLabel->move(0, 6);
    bottomBadge_ = new CountBadge(cartIcon);
    bottomBadge_->setObjectName(QStringLiteral("server_bottom_badge"));
    // The icon covers 0 to 28 across and 6 to 34 down, so the badge at (20, 0) overlaps its upper
    // right corner. It is created after the icon's label and therefore lies on top of it.
    bottomBadge_->move(20, 0);
    auto* sums = new QVBoxLayout;
    sums->setSpacing(0);
    bottomSum_ = makeLabel(cartArea, 18, true, QColor(P::green700));
    bottomSum_->setObjectName(QStringLiteral("server_bottom_sum"));
    bottomSelected_ = makeLabel(cartArea, 12, false, QColor(P::grey700));
    bottomSelected_->setObjectName(QStringLiteral("server_bottom_selected"));
    sums->addWidget(bottomSum_);
    sums->addWidget(bottomSelected_);
    cartRow->addWidget(cartIcon);
    cartRow->addLayout(sums);
    connect(cartArea, &QAbstractButton::clicked, this, [this] { setCurrentTab(1); });

    viewCart_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Filled,
                                           ui::ButtonTone::Primary, bottomBar_);
    viewCart_->setObjectName(QStringLiteral("view_cart_button"));
    viewCart_->setIcon(ui::Icon::icon(ui::Icon::Cart, QColor(P::white)));
    connect(viewCart_, &QPushButton::clicked, this, [this] { setCurrentTab(1); });

    row->addWidget(bottomSummary_, 1);
    row->addWidget(bottomCart_);
    // Hidden widgets take no room in the row. While the cart is filled the summary is hidden, and
    // this stretch alone pushes the button to the right edge.
    row->addStretch(1);
    row->addWidget(viewBill_);
    row->addWidget(viewCart_);
}

// ---- layout and tabs ---------------------------------------------------------------------

void ServerTableOrderScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only crossing kWideWidth rebuilds the layout. Other resizes are left to the layouts, so
    // dragging the window does not refresh the page at each step.
    const bool wide = width() >= kWideWidth;
    if (wide != wide_) {
        wide_ = wide;
        applyLayout();
        requestRefresh();
    }
}

int ServerTableOrderScreen::currentTab() const {
    return tabs_->currentIndex();
}

// A new index reaches applyLayout() through currentChanged; the current one emits nothing. In the
// wide layout both halves stay visible, but the index is kept and decides which half remains when
// the page becomes narrow.
void ServerTableOrderScreen::setCurrentTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

// Decides which halves show. Narrow with tab 1 chosen gives menu false and details true: the panel
// fills the page and the divider goes. The bottom bar sits inside the menu column, so it
// disappears with it whatever refreshBottomBar() sets.
void ServerTableOrderScreen::applyLayout() {
    wide_ = width() >= kWideWidth;
    tabs_->setVisible(!wide_);
    const bool menu = wide_ || tabs_->currentIndex() == 0;
    const bool details = wide_ || tabs_->currentIndex() == 1;
    // The panel's own transfer button only where there is room for it; the
    // bar has one in every layout.
    if (wide_)
        panel_->setTransferHandler(
            [this](const Order& order) { station_.showTransferTableDialog(order, this); });
    else
        panel_->setTransferHandler({});
    menuColumn_->setVisible(menu);
    divider_->setVisible(wide_);
    panelScroll_->setVisible(details);
    // The bar's visibility depends on wide_, which may just have changed, so it is worked out
    // again here without a full refresh.
    refreshBottomBar(tableOrder(station_.socket().orders(), tableId_, Clock::now()));
}

// ---- refreshing ----------------------------------------------------------------------------

void ServerTableOrderScreen::requestRefresh() {
    refresh_->request();
}

// Brings a requested redraw forward to now. With no request pending the page is already up to date
// and nothing runs.
void ServerTableOrderScreen::refreshNow() {
    if (refresh_->isPending())
        refresh();
}

void ServerTableOrderScreen::refresh() {
    ++refreshCount_;
    const SocketService& socket = station_.socket();
    // Looked up once and passed on, so the top bar and the bottom bar show the same order. The
    // pointer leads into the socket's list and is not kept beyond this call; it is null for a
    // vacant table.
    const Order* order = tableOrder(socket.orders(), tableId_, Clock::now());
    const int cartCount = int(station_.state().cart(tableId_).size());
    refreshBar(order, cartCount);
    search_->setPlaceholderText(station_.t(Text::inputDishCode));
    add_->setText(station_.t(Text::add));
    refreshChips();
    refreshGrid();
    refreshBottomBar(order);
    panel_->refresh();
}

void ServerTableOrderScreen::refreshBar(const Order* order, int cartCount) {
    const AppLocale locale = station_.scope().locale().locale();
    const bool takeaway = isTakeawayTable(tableId_);
    // Takeaway slots go from blue to orange and dine-in tables from green to red when an order
    // opens, the same families as in the table list, though a linked table has no colour of its
    // own here.
    QColor fill;
    if (takeaway)
        fill = QColor(order ? P::orange700 : P::blue700);
    else
        fill = QColor(order ? P::red700 : P::green700);
    bar_->setFill(fill);

    QColor translucent(P::white);
    // An alpha of 60 out of 255 is about a quarter white, so the colour of the table's state shows
    // through the badge.
    translucent.setAlpha(60);
    badge_->set(tableBadgeLabel(tableId_), QColor(P::white), translucent);
    const QString name = tableDisplayName(tableId_, locale);
    // The title may be cut with an ellipsis; the tooltip holds the full name.
    title_->setToolTip(name);
    title_->set(name, ui::appFont(18, true), QColor(P::white), 1);
    // The order of the tests matters: `order` is dereferenced only once it is known to exist, and
    // a paid order shows the paid text in place of its total.
    if (!order)
        status_->set(station_.t(Text::vacant), QColor(P::green900), QColor(P::green200));
    else if (order->isPaid)
        status_->set(station_.t(Text::paidOnline), QColor(P::brown900), QColor(P::amber));
    else
        status_->set(money::yen(order->total), QColor(P::brown900), QColor(P::amber));

    back_->setToolTip(station_.t(Text::backToTables));
    link_->setToolTip(station_.t(Text::linkTables));
    transfer_->setToolTip(station_.t(Text::transferTable));
    print_->setToolTip(station_.t(Text::printBill));
    sound_->setToolTip(station_.t(Text::soundTest));
    // Takeaway slots are never offered linking, while transfer and print need an order to act on.
    // Hiding follows the last refresh, so the handlers look the order up again.
    link_->setVisible(!takeaway);
    transfer_->setVisible(order != nullptr);
    print_->setVisible(order != nullptr);

    tabs_->setTabText(0, buttonLabel(station_.t(Text::menuTab)));
    tabs_->setTabIcon(0, ui::Icon::icon(ui::Icon::Menu, QColor(P::white)));
    QString cartTab = buttonLabel(station_.t(Text::cartAndBillTab));
    // A cart with 3 entries appends " (3)" to the label; an empty cart leaves the label bare.
    if (cartCount > 0)
        cartTab += QStringLiteral(" (") + QString::number(cartCount) + QLatin1Char(')');
    tabs_->setTabText(1, cartTab);
    // The cart tab's icon carries the count as a red badge while the cart
    // holds something.
    QPixmap icon = ui::Icon::icon(ui::Icon::Cart, QColor(P::white)).pixmap(40, 40);
    if (cartCount > 0) {
        // The icon is drawn at 40 and shown at the tab bar's 20, so the 22 wide circle appears 11
        // wide in the upper right corner. The painter lives only in this block: it must have
        // finished with the pixmap before the icon is made from it.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(P::red));
        p.drawEllipse(QRectF(18, 0, 22, 22));
        p.setPen(QColor(P::white));
        p.setFont(ui::appFont(14, true));
        p.drawText(QRectF(18, 0, 22, 22), Qt::AlignCenter, QString::number(cartCount));
    }
    tabs_->setTabIcon(1, QIcon(icon));
    tabs_->setTabData(1, cartCount);
}

// The chips are laid out again only when the set or order of the categories changes. Labels and
// the highlight are set on each call, since the language or the chosen category may have changed
// with the same keys.
void ServerTableOrderScreen::refreshChips() {
    const QStringList keys = categoryChips(station_.socket().menu());
    const AppLocalizations& l10n = station_.scope().l10n();
    if (keys != chipKeys_) {
        chipKeys_ = keys;
        QLayout* flow = chips_->layout();
        // Chips whose category left the menu go; the others keep their
        // place in the new order.
        for (auto it = chipByKey_.begin(); it != chipByKey_.end();) {
            if (!keys.contains(it.key())) {
                // Taken out of the layout at once, because deleteLater() only removes the chip
                // later. The deferred deletion also matters because this method can run from a
                // chip's own click, by way of chooseCategory().
                flow->removeWidget(*it);
                (*it)->deleteLater();
                it = chipByKey_.erase(it);
            } else {
                // Chips that stay are taken out as well, since addWidget() appends. With A and C
                // kept and B new, the loop below adds A, B, C in that order; otherwise B would end
                // up last.
                flow->removeWidget(*it);
                ++it;
            }
        }
        for (const QString& key : keys) {
            ServerChip* chip = chipByKey_.value(key);
            if (!chip) {
                chip = new ServerChip(chips_);
                chip->setObjectName(QStringLiteral("server_category_") + key);
                chip->setChosenLook(QColor(P::blue), false);
                connect(chip, &ServerChip::clicked, this, [this, key] { chooseCategory(key); });
                chipByKey_.insert(key, chip);
            }
            flow->addWidget(chip);
            // A child created under a parent that is already visible stays hidden until it is
            // shown.
            chip->show();
        }
    }
    // Each key has a chip at this point: either the keys are unchanged since the last rebuild or
    // the loop above has just created the missing ones.
    for (const QString& key : keys)
        chipByKey_.value(key)->set(categoryLabel(key, l10n), key == category_);
}

void ServerTableOrderScreen::refreshGrid() {
    const SocketService& socket = station_.socket();
    const DateTime now = Clock::now();
    const AppLocale locale = station_.scope().locale().locale();
    const AppLocalizations& l10n = station_.scope().l10n();
    const QList<CartItem> cart = station_.state().cart(tableId_);
    // Used twice, for picking the dishes and for building each card, so both go by the same order
    // times.
    const auto latest = [&socket](const QString& id) { return socket.getDishLatestOrderTime(id); };
    const QList<MenuItem> dishes = gridDishes(socket.menu(), category_, query_, latest);
    std::vector<DishCardView> cards;
    cards.reserve(std::size_t(dishes.size()));
    for (const MenuItem& item : dishes)
        cards.push_back(dishCardView(item, cart, latest(item.id), now, locale, l10n));
    // The text for an empty grid goes along each time and depends on the query, so a search
    // without a match can read differently from a category without dishes.
    grid_->setCards(std::move(cards), emptyGridText(query_, locale));
}

void ServerTableOrderScreen::refreshBottomBar(const Order* order) {
    const QList<CartItem> cart = station_.state().cart(tableId_);
    // This condition also protects the code below: when the bar is shown with an empty cart,
    // `order` cannot be null, which the summary relies on when it dereferences it.
    const bool shown = !wide_ && (!cart.isEmpty() || order);
    bottomBar_->setVisible(shown);
    if (!shown)
        return;
    const bool empty = cart.isEmpty();
    bottomSummary_->setVisible(empty);
    viewBill_->setVisible(empty);
    bottomCart_->setVisible(!empty);
    viewCart_->setVisible(!empty);
    if (empty) {
        // Counts the order's item lines and not pieces. An order with 3 lines reads as the
        // occupied text, then ": 3品 • " and the total.
        setTextIfChanged(bottomSummary_, station_.t(Text::occupied) + QStringLiteral(": ") +
                                             QString::number(order->items.size()) +
                                             QStringLiteral("品 • ") + money::yen(order->total));
        viewBill_->setText(buttonLabel(station_.t(Text::viewActiveBill)));
        return;
    }
    const Order* bill = station_.billOf(tableId_);
    // Worked out once from the whole cart and the bill, then used for each entry, so the price of
    // an entry does not depend on that entry alone.
    const BuffetContext buffet = cartBuffet(cart, station_.socket().buffetItemIds(), bill);
    // Each cart entry adds its unit price once, with no quantity multiplied in. Two entries at 800
    // and 500 give a sum of 1300 and a badge of 2.
    double sum = 0;
    for (const CartItem& entry : cart)
        sum += cartItemUnitPrice(entry, buffet);
    bottomBadge_->setCount(int(cart.size()));
    setTextIfChanged(bottomSum_, money::yen(sum));
    setTextIfChanged(bottomSelected_,
                     text(Text::selectedItemsCount, station_.scope().locale().locale(), "count",
                          QString::number(cart.size())));
    viewCart_->setText(station_.t(Text::viewCart));
}

// ---- the waiter's input ------------------------------------------------------------------

void ServerTableOrderScreen::onSearchEdited(const QString& text) {
    // Compared after trimming, so typing a space after "ra" leaves the query as it was and the
    // grid is not rebuilt. Only the grid depends on the query, so nothing else is redrawn.
    const QString trimmed = text.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    refreshGrid();
}

void ServerTableOrderScreen::submitSearch() {
    // The text has to be read before clear(), which empties the field and, through
    // onSearchEdited(), resets the query and the grid. Blank input returns early and leaves the
    // field as it is.
    const QString typed = search_->text().trimmed();
    if (typed.isEmpty())
        return;
    search_->clear();
    station_.addQuickItemByCode(typed, tableId_);
}

void ServerTableOrderScreen::chooseCategory(const QString& key) {
    if (key == category_)
        return; // a tap on the chosen chip changes nothing
    // Chips and grid are redrawn directly: the chips to move the highlight, the grid for its
    // dishes. The search text stays in force, as gridDishes() gets both the category and the
    // query.
    category_ = key;
    refreshChips();
    refreshGrid();
}

// All entries of the print menu end here with their value string. printChoice() turns it into the
// language, the script and whether to ask for a printer; a value it does not know, or a table
// whose order has closed meanwhile, prints nothing.
void ServerTableOrderScreen::printChosen(const QString& value) {
    const SocketService& socket = station_.socket();
    const Order* found = tableOrder(socket.orders(), tableId_, Clock::now());
    const std::optional<PrintChoice> choice = printChoice(value);
    if (!found || !choice)
        return;
    // Copied because `found` points into the socket's list, which may change before the print call
    // returns.
    const Order order = *found;
    station_.handlePrintOrder(order, choice->forceSelect, choice->language, choice->script);
}

} // namespace talvorin::waiter
