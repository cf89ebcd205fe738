/*
 * Builds the cashier's tabbed order screen and keeps it in step with the connection, printing and
 * locale services. Their change signals and a timer go through requestRefresh() to refresh(),
 * which gathers the state into one context, updates the texts, fills the live and future boards
 * and rebuilds the recent view while that is active. Taps on board cards come back through
 * onCardAction(), which changes the set of expanded orders, calls the connection service, or opens
 * a dialog or a print path. The recent view reaches the same print methods through callbacks
 * handed to it at construction.
 */
#include "screens/cashier/cashier_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/screen_wake_lock.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/theme.h"
#include "screens/cashier/cashier_board_rules.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/cashier_tab_strip.h"
#include "screens/cashier/cashier_texts.h"
#include "screens/cashier/order_board.h"
#include "screens/cashier/order_edit_dialogs.h"
#include "screens/cashier/receipt_preview_dialog.h"
#include "screens/cashier/recent_orders_view.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "widgets/custom_adjustment_dialog.h"
#include "widgets/menu_pdf_service.h"
#include "widgets/printer_dialog.h"
#include "widgets/service_call_banner.h"
#include "widgets/smart_print_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

using cashier::CardAction;
using cashier::confirmDeleteOrder;
using cashier::showAddItemDialog;
using cashier::showEditInfoDialog;
namespace P = ui::Palette;

namespace {

// Half the 4000 ms that a failed local print stays on screen in directPrintJapanese().
constexpr int kQuickPrintSnackMs = 2000;

/// The entries of the language menu, in the order of
/// LocaleProvider::supportedLocales().
QStringList languageEntries() {
    // Each language is named in its own script and not through AppLocalizations, so the entries
    // stay the same when the locale changes. buildLanguageMenu() uses the position as an index
    // into the supported locales: reordering this list alone would make an entry select the wrong
    // language.
    return {QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
            QStringLiteral("日本語"), QStringLiteral("한국어")};
}

/// The roles that may export the menu as PDF.
bool mayExportMenu(const std::optional<QString>& role) {
    // The match is exact and case-sensitive: "manager" passes, "Manager" does not. The list is
    // built once, on the first call.
    static const QStringList roles = {QStringLiteral("manager"), QStringLiteral("admin"),
                                      QStringLiteral("cashier"), QStringLiteral("server")};
    // Without a role the answer is false, so the export button stays hidden until the connection
    // service reports one.
    return role && roles.contains(*role);
}

} // namespace

CashierScreen::CashierScreen(AppScope& scope, bool embedded, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , embedded_(embedded) {
    setObjectName(QStringLiteral("cashier_screen"));
    // Created before the signals are connected, because requestRefresh() and refreshNow() use
    // refresh_ without a null check.
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    // Hosted by the workbench, a hidden screen refreshes when it is shown.
    if (embedded_)
        refresh_->deferWhileHidden(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The label and the switch exist in both modes, so they are made before the mode is chosen:
    // buildAppBar() moves them into the app bar, while the embedded screen hands them to the tab
    // strip below.
    autoPrintLabel_ = cashier::makeText(QString(), 14, QColor(P::white), this, true);
    autoPrint_ = new cashier::ToggleSwitch(this);
    autoPrint_->setObjectName(QStringLiteral("cashier_auto_print_switch"));
    // Listens to clicked, which Qt emits for user clicks but not for setChecked(). When
    // refreshAppBar() copies the setting into the switch, nothing is written back to the printing
    // service.
    connect(autoPrint_, &cashier::ToggleSwitch::clicked, this,
            [this](bool on) { scope_.printing().setAutoPrintKitchen(on); });

    if (embedded_) {
        // The embedded tabs get their texts once, here; refreshAppBar() translates the tabs in the
        // standalone mode only.
        tabs_ = new cashier::CashierTabStrip(QColor(P::blueGrey900), this);
        tabs_->setTexts(cashier::embeddedTabTexts());
    } else {
        buildAppBar();
        column->addWidget(appBar_);
        tabs_ = new cashier::CashierTabStrip(ui::Theme::current().colors().appBar, this);
    }
    tabs_->setObjectName(QStringLiteral("cashier_tabs"));
    if (embedded_) {
        // The strip holds the kitchen printing switch at its right end.
        tabs_->addTrailing(autoPrintLabel_);
        tabs_->addTrailing(autoPrint_);
    }
    column->addWidget(tabs_);
    if (!embedded_)
        column->addWidget(new ServiceCallBanner(socket(), this));

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("cashier_pages"));
    live_ = new cashier::OrderBoard(cashier::OrderBoard::Kind::live, pages_);
    // The callbacks hold a guarded pointer, so a print request that arrives after the screen is
    // destroyed is dropped instead of reaching a dead object.
    QPointer<CashierScreen> self(this);
    recent_ = new cashier::RecentOrdersView(
        scope_,
        [self](const Order& order, const std::optional<QString>& operatorName, bool isKitchen) {
            if (self)
                self->showPrintPreview(order, operatorName, isKitchen);
        },
        [self](const Order& order, const std::optional<QString>& operatorName) {
            if (self)
                self->directPrintJapanese(order, operatorName);
        },
        pages_);
    future_ = new cashier::OrderBoard(cashier::OrderBoard::Kind::future, pages_);
    // The order of these three calls must match the Tab enum (live 0, recent 1, future 2), since
    // the strip's index goes straight to setCurrentIndex().
    pages_->addWidget(live_);
    pages_->addWidget(recent_);
    pages_->addWidget(future_);
    column->addWidget(pages_, 1);
    // Connected before the handler below, and Qt runs direct connections in the order they were
    // made, so the recent page is already current when activate() runs.
    connect(tabs_, &cashier::CashierTabStrip::currentChanged, pages_,
            &QStackedWidget::setCurrentIndex);
    // The recent tab starts afresh each time it is shown and keeps nothing
    // while another tab is.
    connect(tabs_, &cashier::CashierTabStrip::currentChanged, this, [this](int tab) {
        if (tab == recentTab)
            recent_->activate();
        else
            recent_->deactivate();
    });
    // Only these two boards report to onCardAction(); the recent view prints through the callbacks
    // given to it above.
    for (cashier::OrderBoard* board : {live_, future_})
        connect(board, &cashier::OrderBoard::actionTriggered, this, &CashierScreen::onCardAction);

    // The station prints: reading the service creates it on first use.
    connect(&scope_.printing(), &PrintingService::changed, this, &CashierScreen::requestRefresh);
    connect(&socket(), &SocketService::changed, this, &CashierScreen::requestRefresh);
    connect(&scope_.locale(), &LocaleProvider::changed, this, &CashierScreen::requestRefresh);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("cashier_refresh_timer"));
    refreshTimer_->setInterval(kRefreshIntervalMs);
    connect(refreshTimer_, &QTimer::timeout, this, &CashierScreen::requestRefresh);
    refreshTimer_->start();

    ScreenWakeLock::holdWhileAlive(this);

    // Called directly and not through refresh_, so the boards are filled before the constructor
    // returns, even on an embedded screen that is still hidden. No outside listener can be
    // connected yet, so the first refreshed() goes unheard; refreshCount() is already 1.
    refresh();
}

// The widget and timer members are plain pointers that own nothing: Qt's parent tree deletes those
// objects.
CashierScreen::~CashierScreen() = default;

SocketService& CashierScreen::socket() const {
    return scope_.socket();
}

int CashierScreen::currentTab() const {
    return tabs_->currentIndex();
}

void CashierScreen::setCurrentTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

// Builds the bar of the standalone screen once. The title and tooltips start empty and are filled
// by refreshAppBar(), which also runs when the locale changes. The constructor must have made
// autoPrintLabel_ and autoPrint_ before this is called.
void CashierScreen::buildAppBar() {
    const QColor white(P::white);
    appBar_ = new ui::AppBar(QString(), this);
    appBar_->setObjectName(QStringLiteral("cashier_app_bar"));
    auto* printSwitch = new QWidget(appBar_);
    auto* switchRow = new QHBoxLayout(printSwitch);
    switchRow->setContentsMargins(0, 0, 4, 0);
    switchRow->setSpacing(4);
    autoPrintLabel_->setParent(printSwitch);
    autoPrint_->setParent(printSwitch);
    switchRow->addWidget(autoPrintLabel_);
    switchRow->addWidget(autoPrint_);
    appBar_->addTrailingWidget(printSwitch);
    printerButton_ = appBar_->addAction(ui::Icon::icon(ui::Icon::Print, white), QString(),
                                        QStringLiteral("cashier_printer_button"),
                                        [this] { showPrinterDialog(); });
    testSound_ = appBar_->addAction(ui::Icon::icon(ui::Icon::Play, white), QString(),
                                    QStringLiteral("cashier_test_sound_button"),
                                    [this] { socket().testSound(); });
    soundSwitch_ = appBar_->addAction(ui::Icon::icon(ui::Icon::VolumeUp, white), QString(),
                                      QStringLiteral("cashier_sound_button"),
                                      [this] { socket().toggleAudio(!socket().isAudioEnabled()); });
    // The language, the menu and the store name are read at the click, so the dialog gets the
    // values of that moment and not those from when the bar was built.
    pdfButton_ = appBar_->addAction(ui::Icon::icon(ui::Icon::Pdf, white), QString(),
                                    QStringLiteral("cashier_pdf_button"), [this] {
                                        MenuPdfService::showPdfOptionsDialog(
                                            this, scope_, scope_.locale().locale().languageCode,
                                            socket().menu(), MenuPdfService::storeNameOf(socket()));
                                    });
    // Has no action of its own: buildLanguageMenu() connects the click to the popup.
    language_ = appBar_->addAction(ui::Icon::icon(ui::Icon::Language, white), QString(),
                                   QStringLiteral("cashier_language_button"));
    buildLanguageMenu(language_);
}

void CashierScreen::buildLanguageMenu(QToolButton* button) {
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("cashier_language_menu"));
    const QStringList names = languageEntries();
    for (int i = 0; i < int(names.size()); ++i) {
        // Captures the index and looks up the locale when the entry is chosen. The fourth entry
        // has i = 3 and picks locales[3]; an index past the end of the supported list does
        // nothing.
        menu->addAction(names[i], this, [this, i] {
            const QList<AppLocale> locales = LocaleProvider::supportedLocales();
            if (i < locales.size())
                scope_.locale().setLocale(locales[i]);
        });
    }
    // The menu opens under the button, its right edge on the button's, so
    // that it stays inside the window at the bar's right end.
    connect(button, &QToolButton::clicked, menu, [button, menu] {
        // Usually negative, as the menu tends to be wider than the button: a 40 pixel button and a
        // 140 pixel menu give x = -100, so the menu starts 100 pixels left of the button and both
        // end at the same right edge.
        const int x = button->width() - menu->sizeHint().width();
        menu->popup(button->mapToGlobal(QPoint(x, button->height())));
    });
}

void CashierScreen::requestRefresh() {
    refresh_->request();
}

// Does nothing unless a request is waiting, so a caller that has just changed state must call
// requestRefresh() first, as the expansion toggle in onCardAction() does.
void CashierScreen::refreshNow() {
    if (refresh_->isPending())
        refresh();
}

// Copies the current service state into the controls. The label and switch come first because both
// modes have them; the rest needs the app bar.
void CashierScreen::refreshAppBar() {
    const AppLocalizations& l10n = scope_.l10n();
    PrintingService& printing = scope_.printing();
    autoPrintLabel_->setText(l10n.printKitchen());
    autoPrint_->setChecked(printing.autoPrintKitchen());
    if (!embedded_)
        tabs_->setTexts({l10n.liveOrders(), l10n.recentOrdersTab(), l10n.futureOrdersTab()});
    // The embedded screen has no app bar, and the buttons used below are null there too.
    if (!appBar_)
        return;
    QString title = l10n.cashierTitle();
    // A missing or empty operator name leaves the bare title; with the title "Cashier" and the
    // operator "Till 2" the bar reads "Cashier - Till 2".
    if (const auto& name = socket().operatorName(); name && !name->isEmpty())
        title += QStringLiteral(" - ") + *name;
    appBar_->setTitle(title);
    // Full white while a local printer is connected, dimmed otherwise.
    printerButton_->setIcon(ui::Icon::icon(
        ui::Icon::Print, printing.isConnected() ? QColor(P::white) : ui::translucent(P::white, 110)));
    printerButton_->setToolTip(l10n.printer());
    const bool on = socket().isAudioEnabled();
    testSound_->setVisible(on);
    testSound_->setToolTip(l10n.testSound());
    // The icon shows the present state while the tooltip names what a click will do: with sound
    // on, the speaker icon goes with the "disable" text.
    soundSwitch_->setIcon(
        ui::Icon::icon(on ? ui::Icon::VolumeUp : ui::Icon::VolumeOff, QColor(P::white)));
    soundSwitch_->setToolTip(on ? l10n.disableSound() : l10n.enableSound());
    pdfButton_->setVisible(mayExportMenu(socket().role()));
    pdfButton_->setToolTip(l10n.exportMenuPdf());
    language_->setToolTip(l10n.language());
}

void CashierScreen::refresh() {
    ++refreshCount_;
    const SocketService& s = socket();
    cashier::CardContext context;
    // The clock is read once, so both boards are sorted out against the same instant and an order
    // near the limit is not judged at two different times.
    context.now = Clock::now();
    context.locale = scope_.locale().locale();
    context.l10n = &scope_.l10n();
    context.buffetItemIds = s.buffetItemIds();
    // Groups the table links by master: the links (T1, T2) and (T1, T3) give T1 the list [T2, T3].
    // Tables without a link get no entry.
    for (const SocketService::TableLink& link : s.tableLinks())
        context.linkedChildren[link.masterTableId].append(link.childTableId);
    refreshAppBar();
    live_->setOrders(cashier::liveBoardOrders(s.orders(), context.now), context,
                     expandedOrderIds_);
    future_->setOrders(cashier::futureBoardOrders(s.orders(), context.now), context,
                       expandedOrderIds_);
    // An inactive recent view is left alone; activate() starts it afresh when its tab is next
    // shown.
    if (recent_->isActive())
        recent_->rebuild();
    Q_EMIT refreshed();
}

// Looks in the live board first, then in the future board, and returns null when neither holds a
// card for the id. The pointer leads into the card itself, so copy the order before doing anything
// that may rebuild the boards.
const Order* CashierScreen::shownOrder(const QString& orderId) const {
    for (cashier::OrderBoard* board : {live_, future_}) {
        if (cashier::OrderCard* card = board->card(orderId))
            return &card->order();
    }
    return nullptr;
}

void CashierScreen::onCardAction(CardAction action, const QString& orderId,
                                 const QString& lineId) {
    const Order* shown = shownOrder(orderId);
    // The card may have left the boards since it was tapped; the action is then dropped.
    if (!shown)
        return;
    const Order order = *shown; // the card may be rebuilt by what follows
    const AppLocalizations& l10n = scope_.l10n();
    switch (action) {
    case CardAction::toggleExpanded:
        // QSet::remove() returns false when the id was absent, so one test does both directions:
        // an expanded order collapses, any other is added.
        if (!expandedOrderIds_.remove(orderId))
            expandedOrderIds_.insert(orderId);
        // The request marks a refresh as waiting and refreshNow() runs it at once, so the card
        // changes size without waiting for the next event-loop turn.
        requestRefresh();
        refreshNow();
        return;
    case CardAction::quickPrintJapanese:
        directPrintJapanese(order, socket().operatorName());
        return;
    case CardAction::printReceipt:
        showPrintPreview(order, socket().operatorName(), false);
        return;
    case CardAction::printKitchen:
        showPrintPreview(order, socket().operatorName(), true);
        return;
    case CardAction::status: {
        // The meaning of the tap is worked out from the order as the card showed it. Only the
        // completeArchive and payButton kinds act; for other kinds the tap does nothing.
        const cashier::StatusElement element = cashier::buildStatusElement(order, l10n);
        if (element.kind == cashier::StatusElement::Kind::completeArchive) {
            socket().updateOrderStatus(order.id);
            // The linked tables are collected so that the message names the whole group and not
            // just the master table.
            QStringList children;
            for (const SocketService::TableLink& link : socket().tableLinks())
                if (link.masterTableId == order.tableId)
                    children.append(link.childTableId);
            ui::SnackBarHost::of(this)->show(
                l10n.pickupCompletedSnackBar(
                    cashier::getTableDisplayName(order.tableId, children, l10n)),
                ui::SnackKind::Success);
        } else if (element.kind == cashier::StatusElement::Kind::payButton) {
            socket().markAsPaid(order.id);
        }
        return;
    }
    case CardAction::editInfo:
        showEditInfoDialog(this, scope_, order);
        return;
    case CardAction::deleteOrder:
        confirmDeleteOrder(this, scope_, order);
        return;
    case CardAction::deleteLine: {
        // The live board follows the store's broadcasts; a deletion whose
        // outcome is unknown asks the store for its orders again.
        QPointer<CashierScreen> self(this);
        cashier::confirmDeleteItem(this, scope_, order.id, lineId,
                                   [self](SocketService::DeletionOutcome outcome) {
                                       // The answer may come after the screen has closed; there is
                                       // then nowhere to report it.
                                       if (!self)
                                           return;
                                       cashier::reportDeletion(self, self->scope_, outcome);
                                       if (outcome == SocketService::DeletionOutcome::unanswered)
                                           self->socket().fetchOrderHistory();
                                   });
        return;
    }
    case CardAction::addItem:
        showAddItemDialog(this, scope_, order.id);
        return;
    case CardAction::adjustment: {
        // From a card the entry joins that card's order.
        CustomAdjustmentDialog::Options options;
        options.tableId = order.tableId;
        options.orderId = order.id;
        CustomAdjustmentDialog::show(this, socket(), std::move(options));
        return;
    }
    }
}

// ---- printing -------------------------------------------------------------------

void CashierScreen::showPrinterDialog() {
    // The namespace is spelled out because this method hides the free function of the same name;
    // without it the call would look up the method itself and not compile.
    talvorin::showPrinterDialog(this, scope_, PrinterDialogKind::Cashier);
}

void CashierScreen::showPrintPreview(const Order& order,
                                     const std::optional<QString>& operatorName, bool isKitchen) {
    QPointer<CashierScreen> self(this);
    cashier::showReceiptPrintPreview(this, scope_, order, operatorName, isKitchen,
                                     socket().buffetItemIds(), [self] {
                                         if (self)
                                             self->showPrinterDialog();
                                     });
}

// Tries three routes in order: the connected local printer, then the remote printers if there are
// any, then the printer dialog so that the user can set one up. Only the first route shows its own
// messages here.
void CashierScreen::directPrintJapanese(const Order& order,
                                        const std::optional<QString>& operatorName) {
    PrintingService& printing = scope_.printing();
    const QString japanese = QStringLiteral("ja");
    if (printing.isConnected()) {
        QPointer<CashierScreen> self(this);
        printing.printOrder(order, operatorName, japanese, std::nullopt, socket().buffetItemIds(),
                            [self](const PrintOutcome& outcome) {
                                // Success stays silent because the "sent" message below already
                                // covers it; only a failure adds a second message.
                                if (outcome.success || !self)
                                    return;
                                ui::SnackBarHost::of(self)->show(
                                    SmartPrintHelper::localFailureText(outcome.error),
                                    ui::SnackKind::Error, 4000);
                            });
        ui::SnackBarHost* host = ui::SnackBarHost::of(this);
        host->hideCurrent();
        ui::SnackBar bar;
        bar.text = scope_.l10n().quickPrintReceiptJaSentSnackBar(order.id);
        bar.durationMs = kQuickPrintSnackMs;
        bar.floating = true;
        host->show(bar);
        return;
    }
    if (!socket().remotePrinters().isEmpty()) {
        SmartPrintHelper::printOrder(this, scope_, order, false, japanese, std::nullopt, false);
        return;
    }
    showPrinterDialog();
}

} // namespace talvorin
