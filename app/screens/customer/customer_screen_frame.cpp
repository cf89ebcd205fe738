// The customer screen's frame: building the app bar, tabs, banners, pages
// and bars once, and bringing them up to date on every refresh.
#include "screens/customer/customer_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/ui/icon.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_app_bar.h"
#include "screens/customer/customer_drawer.h"
#include "screens/customer/customer_screen_texts.h"
#include "screens/customer/menu_item_card_model.h"
#include "screens/customer/menu_item_card.h"
#include "screens/customer/menu_page.h"
#include "screens/customer/reservation_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/filled_button.h"
#include "widgets/long_press_area.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

void setText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Asks isVisibleTo() the parent and not isVisible(), which is false for every child of a hidden
// screen. If a banner was up when another page covered the screen and has to go now, isVisible()
// would already say false, the call would be skipped, and the banner would come back with the
// screen.
void setShown(QWidget* widget, bool shown) {
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

QLabel* textLabel(QWidget* parent, const QColor& color, int pixelSize, bool bold,
                  const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // Texts from the store and the guests land in these labels; as plain text, markup in them
    // shows as typed and is not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::appFont(pixelSize, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* iconLabel(QWidget* parent, ui::Icon::Kind icon, const QColor& color, int size = 22) {
    auto* label = new QLabel(parent);
    label->setPixmap(ui::Icon::icon(icon, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

/// A full-width bar of one colour (banners and bars of the body).
QFrame* bar(QWidget* parent, const QColor& color, const QString& objectName) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    // A child widget does not paint its Window colour unless it fills its own background; without
    // this the colour set below would not show.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, color);
    frame->setPalette(palette);
    // Starts hidden, since it has no text yet; setShown() brings it up once a refresh has filled
    // it.
    frame->hide();
    return frame;
}

using Json = nlohmann::ordered_json;

} // namespace

// Runs once, from the constructor, before the first refresh(), which uses these widgets without
// testing them for null. The order of the addWidget() calls on `column` is the order from top to
// bottom. Signals are wired here and not in the refresh methods below, which run again and again.
void CustomerScreen::buildFrame() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // ---- app bar and tabs ----
    appBar_ = new CustomerAppBar(this);
    connect(appBar_, &CustomerAppBar::menuClicked, this, &CustomerScreen::openDrawer);
    connect(appBar_, &CustomerAppBar::openNowClicked, this, &CustomerScreen::openStoreInfo);
    connect(appBar_, &CustomerAppBar::titleLongPressed, this, &CustomerScreen::showStaffPinDialog);
    connect(appBar_, &CustomerAppBar::callServiceClicked, this,
            &CustomerScreen::showCallServiceDialog);
    // Passes true, so a reservation picked in the history is taken over by this screen; the
    // drawer's entry passes false, and a pick there changes nothing here.
    connect(appBar_, &CustomerAppBar::historyClicked, this, [this] { openOrderHistory(true); });
    connect(appBar_, &CustomerAppBar::exportPdfClicked, this, &CustomerScreen::openMenuPdfDialog);
    connect(appBar_, &CustomerAppBar::addMenuItemClicked, this,
            [this] { openMenuEditor(std::nullopt); });
    connect(appBar_, &CustomerAppBar::languageChosen, this,
            [this](const AppLocale& locale) { scope_.locale().setLocale(locale); });
    column->addWidget(appBar_);

    tabStrip_ = new QWidget(this);
    tabStrip_->setObjectName(QStringLiteral("menu_tab_strip"));
    tabStrip_->setAutoFillBackground(true);
    QPalette stripPalette = tabStrip_->palette();
    stripPalette.setColor(QPalette::Window, ui::Theme::current().colors().appBar);
    tabStrip_->setPalette(stripPalette);
    auto* stripRow = new QHBoxLayout(tabStrip_);
    stripRow->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabBar(tabStrip_);
    tabs_->setObjectName(QStringLiteral("menu_tabs"));
    tabs_->setExpanding(false);
    // Scroll buttons and elided labels would compete with tabScroll_, which expects a tab bar as
    // wide as its full labels.
    tabs_->setUsesScrollButtons(false);
    tabs_->setDrawBase(false);
    tabs_->setElideMode(Qt::ElideNone);
    ui::StyleRoles::setLook(tabs_, ui::Look::TabsOnAppBar);
    // Tab i, page i and categoryTabs()[i] belong together throughout this screen. The raw key is
    // the tab's text until refreshTabs() puts in the label of the UI language.
    for (const QString& key : CustomerScreenState::categoryTabs())
        tabs_->addTab(key);
    // Tabs that do not fit scroll sideways: the chosen tab (by tap or wheel)
    // is brought into view with a part of its neighbours.
    tabScroll_ = new QScrollArea(tabStrip_);
    tabScroll_->setObjectName(QStringLiteral("menu_tab_scroll"));
    tabScroll_->setFrameShape(QFrame::NoFrame);
    // The tab bar keeps its own size inside the scroll area, so it has to be adjusted by hand:
    // below for the first texts, and in refreshTabs() after a label changed.
    tabScroll_->setWidgetResizable(false);
    tabScroll_->setAlignment(Qt::AlignCenter);
    tabScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll_->setWidget(tabs_);
    tabs_->adjustSize();
    tabScroll_->setFixedHeight(tabs_->sizeHint().height());
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // ensureVisible() takes a point and a margin around it. For a tab 100 pixels wide the
        // margin is 100 / 2 + 24 = 74 around the centre, which covers the tab and about 24 pixels
        // of the neighbour on either side.
        const QRect tab = tabs_->tabRect(index);
        tabScroll_->ensureVisible(tab.center().x(), tab.center().y(), tab.width() / 2 + 24, 0);
    });
    stripRow->addWidget(tabScroll_, 1);
    column->addWidget(tabStrip_);

    // ---- banners ----
    closedBanner_ =
        bar(this, ui::translucent(Palette::red600, 230), QStringLiteral("closedStoreBanner"));
    {
        auto* row = new QHBoxLayout(closedBanner_);
        row->setContentsMargins(16, 8, 12, 8);
        row->addWidget(iconLabel(closedBanner_, ui::Icon::Info, QColor(Palette::white)));
        closedText_ = textLabel(closedBanner_, QColor(Palette::white), 14, true,
                                QStringLiteral("closed_banner_text"));
        closedText_->setWordWrap(true);
        row->addWidget(closedText_, 1);
        auto* info = new QPushButton(closedBanner_);
        info->setObjectName(QStringLiteral("closed_banner_store_info"));
        info->setCursor(Qt::PointingHandCursor);
        ui::StyleRoles::setLook(info, ui::Look::LinkOnAccent);
        connect(info, &QPushButton::clicked, this, &CustomerScreen::openStoreInfo);
        // Held as a plain QWidget in the header; refreshBanners() casts it back with static_cast,
        // so this must stay a QPushButton.
        closedStoreInfo_ = info;
        row->addWidget(info);
    }
    column->addWidget(closedBanner_);

    noticeBanner_ = bar(this, QColor(Palette::amber50), QStringLiteral("notice_banner"));
    {
        auto* row = new QHBoxLayout(noticeBanner_);
        row->setContentsMargins(16, 6, 6, 6);
        row->addWidget(iconLabel(noticeBanner_, ui::Icon::Bell, QColor(Palette::amber700)));
        noticeText_ = textLabel(noticeBanner_, QColor(Palette::brown700), 14, true,
                                QStringLiteral("notice_banner_text"));
        noticeText_->setWordWrap(true);
        row->addWidget(noticeText_, 1);
        auto* close = new QToolButton(noticeBanner_);
        close->setObjectName(QStringLiteral("noticeBannerClose"));
        close->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(Palette::brown700)));
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, [this] {
            // Takes away the text alone: the id and time of the notice stay in the state that
            // decideNotice() is given at the next service change.
            state_.noticeText.reset();
            requestRefresh();
        });
        row->addWidget(close);
    }
    column->addWidget(noticeBanner_);

    linkedBanner_ = bar(this, QColor(Palette::teal), QStringLiteral("linked_table_banner"));
    {
        auto* row = new QHBoxLayout(linkedBanner_);
        row->setContentsMargins(16, 8, 16, 8);
        row->addWidget(iconLabel(linkedBanner_, ui::Icon::Link, QColor(Palette::white)));
        linkedText_ = textLabel(linkedBanner_, QColor(Palette::white), 14, true,
                                QStringLiteral("linked_table_banner_text"));
        linkedText_->setWordWrap(true);
        row->addWidget(linkedText_, 1);
    }
    column->addWidget(linkedBanner_);

    preOrderBar_ = new PreOrderInfoBar(this);
    connect(preOrderBar_, &PreOrderInfoBar::clicked, this, &CustomerScreen::preOrderBarClicked);
    // Needs the lambda: showPreOrderInfoDialog() has two parameters, and Qt does not apply default
    // arguments when a signal is connected to a member function pointer.
    connect(preOrderBar_, &PreOrderInfoBar::editClicked, this,
            [this] { showPreOrderInfoDialog(); });
    column->addWidget(preOrderBar_);

    // ---- category pages ----
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("menu_pages"));
    for (const QString& key : CustomerScreenState::categoryTabs()) {
        auto* page = new MenuPage(key, pages_);
        // A tap on the card and a click on its add button take the same path, so both go through
        // the checks of activateDish().
        connect(page, &MenuPage::cardTapped, this, &CustomerScreen::activateDish);
        connect(page, &MenuPage::addClicked, this, &CustomerScreen::activateDish);
        connect(page, &MenuPage::editClicked, this, &CustomerScreen::editDish);
        connect(page, &MenuPage::soldOutActionClicked, this, &CustomerScreen::soldOutAction);
        pages_->addWidget(page);
        pageList_.append(page);
    }
    // Tabs and pages both stand at index 0 by now, as the first one added becomes current, so
    // following the changes from here keeps them in step.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    column->addWidget(pages_, 1);

    // ---- cart bar ----
    cartBar_ = bar(this, QColor(Palette::blueGrey900), QStringLiteral("cart_bar"));
    {
        auto* row = new QHBoxLayout(cartBar_);
        row->setContentsMargins(16, 8, 16, 8);
        cartSummary_ = new LongPressArea(cartBar_);
        cartSummary_->setObjectName(QStringLiteral("cart_bar_summary"));
        auto* summary = new QVBoxLayout(cartSummary_);
        summary->setContentsMargins(0, 0, 0, 0);
        summary->setSpacing(0);
        cartCount_ = textLabel(cartSummary_, QColor(Palette::blueGrey200), 13, false,
                               QStringLiteral("cart_bar_count"));
        cartTotal_ = textLabel(cartSummary_, QColor(Palette::white), 22, true,
                               QStringLiteral("cart_bar_total"));
        summary->addWidget(cartCount_);
        summary->addWidget(cartTotal_);
        connect(cartSummary_, &LongPressArea::longPressed, this,
                &CustomerScreen::showStaffPinDialog);
        row->addWidget(cartSummary_, 1);
        viewCart_ = new FilledButton(cartBar_);
        viewCart_->setObjectName(QStringLiteral("cart_bar_view_cart"));
        viewCart_->setFixedHeight(46);
        viewCart_->setMinimumWidth(180);
        connect(viewCart_, &QAbstractButton::clicked, this, &CustomerScreen::showCartSheet);
        row->addWidget(viewCart_);
    }
    column->addWidget(cartBar_);
    // Lets eventFilter() see the bar come, go, move and resize, and set the room for the snack
    // bars anew.
    cartBar_->installEventFilter(this);

    // ---- reserve-only bar ----
    reserveBar_ = bar(this, QColor(Palette::blue50), QStringLiteral("reserve_only_bar"));
    {
        auto* row = new QHBoxLayout(reserveBar_);
        row->setContentsMargins(16, 8, 16, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        reserveTitle_ = textLabel(reserveBar_, QColor(Palette::blue900), 15, true,
                                  QStringLiteral("reserve_only_title"));
        reserveDetail_ = textLabel(reserveBar_, QColor(Palette::blue800), 13, false,
                                   QStringLiteral("reserve_only_detail"));
        texts->addWidget(reserveTitle_);
        texts->addWidget(reserveDetail_);
        row->addLayout(texts, 1);
        reserveButton_ = new FilledButton(reserveBar_);
        reserveButton_->setObjectName(QStringLiteral("confirm_table_reservation"));
        reserveButton_->setFixedHeight(44);
        reserveButton_->setMinimumWidth(200);
        connect(reserveButton_, &QAbstractButton::clicked, this,
                &CustomerScreen::executeReserveTableOnly);
        row->addWidget(reserveButton_);
    }
    column->addWidget(reserveBar_);

    // ---- floating call-staff button ----
    fab_ = new FilledButton(this);
    fab_->setObjectName(QStringLiteral("call_service_fab"));
    fab_->setFixedHeight(52);
    fab_->hide();
    connect(fab_, &QAbstractButton::clicked, this, &CustomerScreen::showCallServiceDialog);
}

MenuPage* CustomerScreen::page(const QString& category) const {
    for (MenuPage* page : pageList_) {
        if (page->category() == category)
            return page;
    }
    return nullptr;
}

void CustomerScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void CustomerScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Comes first, as placeFloatingButton() reads snackBars_. Showing is the moment to try, since
    // the screen may have been built before it was put into a window.
    watchSnackBars();
    placeFloatingButton();
}

void CustomerScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Other pages of the window have no cart bar to keep clear.
    if (snackBars_)
        snackBars_->setBottomInset(0);
}

void CustomerScreen::keepSnackBarsAboveCartBar() {
    // A refresh may run while another page covers the screen. The snack bars serve the whole
    // window and hideEvent() has set their inset back to 0, so a hidden screen must not set it
    // again.
    if (!snackBars_ || !isVisible())
        return;
    QWidget* host = snackBars_->parentWidget();
    if (!host)
        return;
    int inset = 0;
    // The inset is the distance from the top of the cart bar to the bottom of the snack bars'
    // parent: with a parent 800 pixels high and the cart bar starting at 738 it is 62. mapTo()
    // requires that parent to be an ancestor of the cart bar.
    if (cartBar_->isVisible())
        inset = host->height() - cartBar_->mapTo(host, QPoint(0, 0)).y();
    snackBars_->setBottomInset(inset);
}

void CustomerScreen::watchSnackBars() {
    // Repeated shows end here, so the filter is installed once per host. Where no frame or host is
    // found, snackBars_ stays null and the next show tries again.
    if (snackBars_)
        return;
    ui::MainWindowFrame* frame = ui::MainWindowFrame::of(this);
    if (!frame || !frame->snackBars())
        return;
    snackBars_ = frame->snackBars();
    snackBars_->installEventFilter(this);
}

// Watches two widgets with different effects: a change of the snack bars shifts the call-staff
// button, while a change of the cart bar sets the inset of the snack bars. The base class's answer
// is returned, so the events still reach their widgets.
bool CustomerScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == snackBars_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            placeFloatingButton();
            break;
        default:
            break;
        }
    } else if (watched == cartBar_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            keepSnackBarsAboveCartBar();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomerScreen::placeFloatingButton() {
    // Set before the snack bar's position is read below, since a new inset can move it.
    keepSnackBarsAboveCartBar();
    int bottom = height();
    if (snackBars_ && snackBars_->isShowing() && snackBars_->isVisible()) {
        // Goes through global coordinates, as mapTo() would need one of the two widgets to be an
        // ancestor of the other.
        const int barTop = mapFromGlobal(snackBars_->mapToGlobal(QPoint(0, 0))).y();
        bottom = std::min(bottom, barTop);
    }
    // At least 150 pixels wide, with 20 pixels of room to the right and below. On a screen of 1000
    // by 800 with a size hint 130 wide, the button is 150 by 52 at x = 1000 - 150 - 20 = 830 and y
    // = 800 - 52 - 20 = 728; a snack bar starting at 700 lifts it to y = 628.
    const QSize size(std::max(fab_->sizeHint().width(), 150), fab_->height());
    fab_->setGeometry(width() - size.width() - 20, bottom - size.height() - 20, size.width(),
                      size.height());
    fab_->raise();
}

// ---- refresh ------------------------------------------------------------------------

void CustomerScreen::refresh() {
    ++refreshCount_;
    // One reading of the clock serves the whole pass, so the banners, the history badge and the
    // cards are judged at the same moment.
    const DateTime now = Clock::now();
    // A reservation time 6 hours past is dropped without asking for a menu.
    state_.dropStaleReservation(now);
    const AppLocalizations& l10n = scope_.l10n();
    SocketService& s = socket();
    // One context for the cards, the cart bar and the cart sheet: built separately, they could
    // disagree on what the buffet covers.
    const BuffetContext buffet =
        BuffetContext::of(state_.cart, s.buffetItemIds(),
                          hasActiveBuffetOrder(s.orders(), buffetTable(state_, s.tableId()), now));

    refreshAppBar(l10n, now);
    refreshTabs(l10n);
    refreshBanners(l10n, now);
    refreshPages(l10n, buffet, now);
    refreshPreOrderBar(l10n);
    refreshCartBar(l10n, buffet);
    refreshCartSheet(l10n, buffet);
    refreshDrawer(l10n);
    Q_EMIT refreshed();
}

void CustomerScreen::refreshAppBar(const AppLocalizations& l10n, const DateTime& now) {
    SocketService& s = socket();
    const AppLocale locale = scope_.locale().locale();
    const auto& status = s.storeStatus();
    CustomerAppBar::Model m;
    // Takes an actual boolean true. value() throws on anything but an object, and with a bool
    // default also on a value of another type, so both are tested first. A missing key gives the
    // null default and {"isOpen": "yes"} a string; both end as not open.
    m.openNow = status && status->is_object() && status->value("isOpen", Json()).is_boolean() &&
                status->value("isOpen", false);
    m.openNowText = l10n.openNow();

    AppBarTitleInputs title;
    title.role = s.role();
    title.operatorName = s.operatorName();
    title.kioskTableId = state_.kioskTableId;
    if (state_.kioskTableId && !state_.kioskTableId->isEmpty()) {
        title.isChildTable = s.isChildTable(*state_.kioskTableId);
        title.masterTableId = s.getMasterTableId(*state_.kioskTableId);
    }
    title.customerName = state_.customerName;
    title.serviceCustomerName = s.customerName();
    title.customerPhone = state_.customerPhone;
    title.serviceCustomerPhone = s.customerPhone();
    m.title = appBarTitle(title, l10n);

    m.hasTable = state_.hasTable();
    m.callServiceLabel = callServiceLabel(locale);
    std::optional<HistoryTableGroup> group;
    if (const auto table = historyTable(state_.kioskTableId, s.kioskTableId(), s.tableId())) {
        const QString trimmed = table->trimmed();
        group = HistoryTableGroup{trimmed, s.getMasterTableId(trimmed),
                                  s.getLinkedChildTables(trimmed)};
    }
    // A guest's badge counts what the guest's history lists (a terminal
    // without an id yet has placed nothing).
    const std::optional<QString> guestTerminal =
        isStaffToolsRole(s.role()) ? std::nullopt
                                   : std::optional<QString>(s.customerId().value_or(QString()));
    // An absent guestTerminal stands for a staff role. A guest without an id therefore passes an
    // empty string, so that it is not taken for staff.
    m.historyCount = historyBadgeCount(s.orders(), group, state_.reservationTime.has_value(), now,
                                       guestTerminal);
    m.historyTooltip = l10n.recentOrders();
    m.staffTools = isStaffToolsRole(s.role());
    m.canAddMenuItem = isMenuEditingRole(s.role());
    m.exportMenuPdf = l10n.exportMenuPdf();
    m.addItem = l10n.addItem();
    m.language = l10n.language();
    appBar_->setModel(m);
}

void CustomerScreen::refreshTabs(const AppLocalizations& l10n) {
    const QStringList& keys = CustomerScreenState::categoryTabs();
    bool resized = false;
    for (int i = 0; i < int(keys.size()); ++i) {
        const QString label = localizedCategory(keys[i], l10n);
        if (tabs_->tabText(i) != label) {
            tabs_->setTabText(i, label);
            resized = true;
        }
    }
    // The scroll area does not resize the tab bar, so without this it would keep the width of the
    // old labels.
    if (resized)
        tabs_->adjustSize();
}

void CustomerScreen::refreshBanners(const AppLocalizations& l10n, const DateTime& now) {
    SocketService& s = socket();
    const AppLocale locale = scope_.locale().locale();
    const std::optional<QString> closed = closedStoreBannerText(
        s.storeStatus(), state_.reservationTime.has_value(), l10n, locale.languageCode, now);
    // The text is set before the banner is shown, so it does not come up with the words of an
    // earlier closure. The two banners below keep the same order.
    if (closed) {
        setText(closedText_, *closed);
        auto* info = static_cast<QPushButton*>(closedStoreInfo_);
        if (info->text() != l10n.storeInfo())
            info->setText(l10n.storeInfo());
    }
    setShown(closedBanner_, closed.has_value());

    if (state_.noticeText)
        setText(noticeText_, *state_.noticeText);
    setShown(noticeBanner_, state_.noticeText.has_value());

    // hasTable() comes first because kioskTableId is dereferenced after it, here and in the text
    // below.
    const bool linked = state_.hasTable() && s.isChildTable(*state_.kioskTableId);
    if (linked)
        setText(linkedText_, linkedTableBannerText(locale, *state_.kioskTableId,
                                                   s.getMasterTableId(*state_.kioskTableId)));
    setShown(linkedBanner_, linked);
}

// Menus count as the same when both lists share one data block, which is quick to tell however
// long the menu is. An equal menu in a new list therefore differs here, and refreshPages() then
// looks at its dishes one by one. validUntil is left out, as refreshPages() judges the time
// itself.
bool CustomerScreen::PagesKey::sameInputs(const PagesKey& other) const {
    return built && other.built && menu.constData() == other.menu.constData() &&
           menu.size() == other.menu.size() && locale == other.locale && zone == other.zone &&
           buffet == other.buffet && counts == other.counts && editing == other.editing &&
           notes == other.notes && reservationTime == other.reservationTime;
}

// Compares what the pages would be built from with what they were last built from. If nothing
// differs and no dish can have changed with the time, it ends early; otherwise it lists the card
// models tab by tab, keeping those that still hold and building the rest. This works only while
// pagesKey_ describes what the pages show.
void CustomerScreen::refreshPages(const AppLocalizations& l10n, const BuffetContext& buffet,
                                  const DateTime& now) {
    SocketService& s = socket();
    PagesKey key;
    key.menu = s.menu();
    // Also stands for l10n, which is not part of the key.
    key.locale = scope_.locale().locale();
    key.zone = storeZone();
    key.buffet = buffet;
    key.counts = cartCountsByDish(state_.cart);
    key.editing = isMenuEditingRole(s.role());
    key.notes = s.categoryNotes();
    key.reservationTime = state_.reservationTime;
    key.built = true;
    const DateTime at = state_.orderTime(now);
    // With a reservation the order time does not move with the clock. Without one the build holds
    // until validUntil: if that is 14:00, a refresh at 13:59 may leave the pages alone and one at
    // 14:00 rebuilds, as a time is not before itself. No validUntil means no change is due.
    const bool timeStands =
        state_.reservationTime || !pagesKey_.validUntil || at.isBefore(*pagesKey_.validUntil);
    if (key.sameInputs(pagesKey_) && timeStands)
        return;

    MenuCardContext context;
    context.l10n = &l10n;
    context.locale = key.locale;
    context.referenceTime = at;
    context.storeZone = key.zone;
    context.buffet = buffet;
    context.editing = key.editing;
    // Every input of a card but its dish and its cart count is as at the
    // last build: a dish that is the same as then (at the same place in the
    // menu) with the same count keeps the model its card shows.
    const bool sameCardInputs = pagesKey_.built && timeStands && key.locale == pagesKey_.locale &&
                                key.zone == pagesKey_.zone && key.buffet == pagesKey_.buffet &&
                                key.editing == pagesKey_.editing &&
                                key.reservationTime == pagesKey_.reservationTime;
    // Category notes are not among the inputs compared above, since they go to the page and not to
    // its cards. `before` refers into pagesKey_, which must stay unchanged until the loop is done.
    const QList<MenuItem>& before = std::as_const(pagesKey_.menu);
    // The models of the cards, by page: a kept one is the card's own; the
    // new ones live in `built` (a deque keeps their places) until the pages
    // took them.
    std::deque<MenuCardModel> built;
    // One list of models per tab (a page per tab, in the tabs' order).
    const QStringList& tabs = CustomerScreenState::categoryTabs();
    QList<QList<const MenuCardModel*>> byTab(tabs.size());
    // How many dishes of each tab the menu before had ahead of the place
    // looked at: where that equals the count of the new menu, the card at
    // that place of the page is the one placed for the dish before.
    QList<qsizetype> placedBefore(tabs.size(), 0);
    // Read through a const reference: a non-const walk would detach the
    // held copy and lose the menu's identity.
    const QList<MenuItem>& menu = std::as_const(key.menu);
    for (qsizetype i = 0; i < menu.size(); ++i) {
        const MenuItem& item = menu[i];
        // Dishes are compared place by place. A new dish in front of A, B, C sets each of them
        // against a different one, so all four models are built anew; a change to B alone costs
        // one.
        const MenuItem* was = i < before.size() ? &before[i] : nullptr;
        const qsizetype wasTab = was ? tabs.indexOf(was->category) : -1;
        const qsizetype tab = was && was->category == item.category ? wasTab
                                                                    : tabs.indexOf(item.category);
        // Counted for an old dish even if the new one at this place has no tab, or later places
        // would be off. Take old dishes A and C in one tab with B of another between them: C had
        // place 1. If A is still there, the new list holds one model too and cardAt(1) is C's
        // card; if A moved to another tab, the list is empty, 0 differs from 1, and the card is
        // looked up by id.
        const qsizetype wasPlace = wasTab >= 0 ? placedBefore[wasTab]++ : -1;
        if (tab < 0)
            continue;
        QList<const MenuCardModel*>& pageModels = byTab[tab];
        const int count = key.counts.value(item.id);
        const MenuCardModel* kept = nullptr;
        if (sameCardInputs && was && *was == item && pagesKey_.counts.value(item.id) == count) {
            MenuPage* shown = pageList_.value(tab);
            MenuItemCard* card = nullptr;
            if (shown && wasPlace == pageModels.size())
                card = shown->cardAt(wasPlace);
            else if (shown)
                card = shown->card(item.id);
            if (card)
                kept = &card->model();
        }
        if (!kept)
            kept = &built.emplace_back(buildMenuCardModel(item, count, context));
        pageModels.append(kept);
    }
    for (qsizetype k = 0; k < pageList_.size(); ++k) {
        MenuPage* page = pageList_[k];
        // The pointers lead into `built`, which ends with this method, or into cards of this same
        // page, so they must not be held beyond the call. As a kept model goes back to the page it
        // came from, updating one page leaves those for the next alone. A tab without dishes gets
        // an empty list, which is passed on too.
        page->setCards(byTab.value(k), context.editing);
        page->setNotes(categoryNotesFor(key.notes, page->category(), context.locale));
    }
    // Reckoned from the same time the cards were built for, so no change between the two is
    // missed.
    key.validUntil = nextCardStateChange(key.menu, at);
    // Replaced last, since `before` and the old counts are read from it up to here. The move keeps
    // the menu's data block, on which sameInputs() relies.
    pagesKey_ = std::move(key);
}

void CustomerScreen::refreshCartBar(const AppLocalizations& l10n, const BuffetContext& buffet) {
    const bool hasEntries = !state_.cart.isEmpty();
    if (hasEntries) {
        // The count reads in English in every UI language.
        setText(cartCount_, QString::number(state_.cart.size()) + QStringLiteral(" items"));
        setText(cartTotal_, money::yen(cartTotal(state_.cart, buffet)));
        viewCart_->set(l10n.viewCart(), ui::Icon::Cart, QColor(Palette::deepOrange),
                       QColor(Palette::white), 16, true);
    }
    // Showing or hiding the bar reaches eventFilter(), which sets the snack bars' inset to match.
    setShown(cartBar_, hasEntries);

    const bool reserveOnly = showsReserveOnlyBar(state_, socket().orders());
    if (reserveOnly) {
        setText(reserveTitle_, l10n.reserveTableOnly());
        QString detail =
            QString::number(state_.needSeats.value_or(0)) + QLatin1Char(' ') + l10n.guests();
        if (state_.customerPhone && !state_.customerPhone->isEmpty())
            detail += QStringLiteral(" • ") + *state_.customerPhone;
        setText(reserveDetail_, detail);
        reserveButton_->set(l10n.confirmTableReservation(), ui::Icon::Check,
                            QColor(Palette::green700), QColor(Palette::white), 14, true);
    }
    setShown(reserveBar_, reserveOnly);

    // The button and the cart bar exclude each other: one needs an empty cart, the other entries.
    const bool fab = !hasEntries && state_.hasTable();
    if (fab) {
        fab_->set(callServiceLabel(scope_.locale().locale()), ui::Icon::ServiceBell,
                  QColor(Palette::amber700), QColor(Palette::white), 16, true);
        // A new label can change the size hint, so the place is worked out again before the button
        // shows.
        placeFloatingButton();
    }
    if (fab_->isVisible() != fab)
        fab_->setVisible(fab);
}

void CustomerScreen::refreshDrawer(const AppLocalizations& l10n) {
    if (!drawer_ || !drawer_->isOpen())
        return;
    CustomerDrawer::Model m;
    m.customerMenu = l10n.customerMenu();
    m.hasTable = state_.hasTable();
    m.callServiceLabel = callServiceLabel(scope_.locale().locale());
    m.recentOrders = l10n.recentOrders();
    m.staffEntries = isStaffToolsRole(socket().role());
    m.exportMenuPdf = l10n.exportMenuPdf();
    m.storeInfo = l10n.storeInfo();
    m.language = l10n.language();
    for (const UiLanguage& language : uiLanguages())
        m.languageNames.append(language.name);
    // The index comes from supportedLocales(), while the names above and chooseLanguage() go by
    // uiLanguages(), so both lists must have the same order. A locale missing from the list gives
    // -1.
    m.currentLanguage = int(LocaleProvider::supportedLocales().indexOf(scope_.locale().locale()));
    drawer_->setModel(m);
}

void CustomerScreen::openDrawer() {
    if (drawer_ && drawer_->isOpen())
        return;
    CustomerDrawer::Actions actions;
    // The drawer is handed these actions, and the guarded pointer makes them do nothing once the
    // screen is gone.
    QPointer<CustomerScreen> self = this;
    actions.callService = [self] {
        if (self)
            self->showCallServiceDialog();
    };
    actions.recentOrders = [self] {
        if (self)
            self->openOrderHistory(false);
    };
    actions.exportMenuPdf = [self] {
        if (self)
            self->openMenuPdfDialog();
    };
    actions.leaveStaffMode = [self] {
        if (self)
            self->leaveStaffMode();
    };
    actions.storeInfo = [self] {
        if (self)
            self->openStoreInfo();
    };
    actions.chooseLanguage = [self](int index) {
        if (self)
            self->chooseLanguage(index);
    };
    // Opens with an empty model. refreshDrawer() fills it without waiting for the next refresh and
    // needs drawer_ set and open, so it comes second.
    drawer_ = CustomerDrawer::open(this, {}, std::move(actions));
    refreshDrawer(scope_.l10n());
}

} // namespace talvorin
