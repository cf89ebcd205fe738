// The waiter station: its frame, life cycle, state changes and refreshes.
// The actions on carts and bills are in server_screen_actions.cpp.
#include "screens/waiter/server_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/typography.h"
#include "screens/waiter/server_dashboard_rules.h"
#include "screens/waiter/server_details_panel.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_table_dashboard.h"
#include "screens/waiter/server_table_dialogs.h"
#include "screens/waiter/server_table_order_screen.h"
#include "screens/waiter/server_widgets.h"
#include "services/locale_provider.h"
#include "services/order_outbox.h"
#include "services/socket_service.h"
#include "widgets/service_call_banner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

using waiter::ServerState;
using waiter::Text;

namespace P = ui::Palette;

namespace {

constexpr int kFeedbackSnackMs = 3000;
constexpr int kTitleMaxPixels = 20;
// The smallest title font; a title still too wide at this size is cut with an ellipsis in
// layoutAppBar.
constexpr int kTitleMinPixels = 12;

} // namespace

// The order of construction matters: requestRefresh uses refresh_ and refresh uses dashboard_
// without a null test, so both exist before the signals are connected and before the first refresh
// at the end.
ServerScreen::ServerScreen(AppScope& scope, bool embedded, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , embedded_(embedded) {
    setObjectName(QStringLiteral("server_screen"));
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    // Hosted by the workbench, a hidden screen refreshes when it is shown.
    if (embedded_)
        refresh_->deferWhileHidden(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Embedded, the station has no bar or call banner of its own; appBar_ stays unset and
    // layoutAppBar returns at once.
    if (!embedded_) {
        buildAppBar();
        column->addWidget(appBar_);
        column->addWidget(new ServiceCallBanner(socket(), this));
    }

    dashboard_ = new waiter::ServerTableDashboard(*this, this);
    column->addWidget(dashboard_, 1);

    SocketService& s = socket();
    // Changes of the socket service or the language only ask for a refresh. They do not pass
    // through updateState, so state listeners are not called for them here.
    connect(&s, &SocketService::changed, this, &ServerScreen::requestRefresh);
    connect(&scope_.locale(), &LocaleProvider::changed, this, &ServerScreen::requestRefresh);
    // Stream elements reach the station on later turns of the event loop;
    // once it is gone its connections are gone too.
    connect(&s, &SocketService::remotePrintFeedbackStream, this, [this](const QString& message) {
        showSnack(message, int(ui::SnackKind::Info), kFeedbackSnackMs);
    });
    connect(&s, &SocketService::orderErrorStream, this, [this](const QString& message) {
        showSnack(message, int(ui::SnackKind::Error), ui::SnackBar::defaultDurationMs);
    });
    connect(&s, &SocketService::orderDeliveryStream, this, &ServerScreen::onDelivery);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setObjectName(QStringLiteral("server_refresh_timer"));
    refreshTimer_->setInterval(kRefreshIntervalMs);
    // The empty change leaves the state as it is but still requests a refresh and calls the
    // listeners. Durations, the hiding of served lines and the start of a reservation depend on
    // the current time alone, and no signal announces its passing.
    connect(refreshTimer_, &QTimer::timeout, this, [this] { updateState([](ServerState&) {}); });
    refreshTimer_->start();

    // After the first frame: the store sends its open orders again.
    QTimer::singleShot(0, this, [this] { socket().fetchOrderHistory(); });

    // Called directly, not requested, so the station has its contents when the constructor
    // returns, even while an embedded one is still hidden.
    refresh();
}

ServerScreen::~ServerScreen() {
    // The order screen stands on the page stack beside the station but reads
    // it to the end: it goes first.
    delete orderScreen_.data();
}

SocketService& ServerScreen::socket() const {
    return scope_.socket();
}

QString ServerScreen::t(Text key) const {
    return waiter::text(key, scope_.locale().locale());
}

waiter::ServerDetailsPanel* ServerScreen::detailsPanel() const {
    // Null whenever no order screen is open, so callers have to test it.
    return orderScreen_ ? orderScreen_->panel() : nullptr;
}

// ---- the frame ---------------------------------------------------------------------

void ServerScreen::buildAppBar() {
    // No texts are set here. layoutAppBar fills them in on each refresh, which is how a change of
    // language reaches the bar. It finds the title, its container and the exit button by object
    // name, so those names must match in both methods.
    appBar_ = new ui::AppBar(QString(), this);
    appBar_->setObjectName(QStringLiteral("server_app_bar"));
    const QColor onBar(P::white);

    auto* lead = new QWidget(appBar_);
    lead->setObjectName(QStringLiteral("server_app_bar_title"));
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(6);
    auto* exit = new QToolButton(lead);
    exit->setObjectName(QStringLiteral("server_exit_button"));
    exit->setIcon(ui::Icon::icon(ui::Icon::Exit, onBar));
    exit->setIconSize({24, 24});
    exit->setCursor(Qt::PointingHandCursor);
    exit->setAutoRaise(true);
    auto* icon = new QLabel(lead);
    icon->setPixmap(ui::Icon::icon(ui::Icon::Restaurant, onBar).pixmap(22, 22));
    auto* title = new QLabel(lead);
    title->setObjectName(QStringLiteral("server_title"));
    leadRow->addWidget(exit);
    leadRow->addWidget(icon);
    leadRow->addWidget(title);
    appBar_->setLeadingWidget(lead);
    connect(exit, &QToolButton::clicked, this, &ServerScreen::exitStation);

    // Captures by reference and is called only within this method; it must not be stored or
    // connected to a signal.
    auto textButton = [&](ui::Icon::Kind kind, const QString& name) {
        auto* button = new QToolButton(appBar_);
        button->setObjectName(name);
        button->setIcon(ui::Icon::icon(kind, onBar));
        button->setIconSize({22, 22});
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        appBar_->addTrailingWidget(button);
        return button;
    };
    feeButton_ = textButton(ui::Icon::Tag, QStringLiteral("server_fee_discount_button"));
    soundButton_ = textButton(ui::Icon::VolumeUp, QStringLiteral("server_sound_test_button"));
    operatorName_ = new QLabel(appBar_);
    operatorName_->setObjectName(QStringLiteral("server_operator_name"));
    operatorName_->setFont(ui::appFont(15, true));
    appBar_->addTrailingWidget(operatorName_);
    // The selected table is read at the click, not now, so the dialog opens for the table selected
    // at that moment.
    connect(feeButton_, &QToolButton::clicked, this,
            [this] { openAdjustmentDialog(state_.selectedTableId); });
    connect(soundButton_, &QToolButton::clicked, this, [this] { socket().testSound(); });
}

// Runs on every resize and every refresh. Button styles, texts and the visibility of the
// operator's name are settled first, because the room for the title is measured from what they
// leave.
void ServerScreen::layoutAppBar() {
    if (!appBar_)
        return;
    const bool wide = width() >= kWideAppBarWidth;
    for (QToolButton* button : {feeButton_, soundButton_}) {
        button->setToolButtonStyle(wide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        button->setFont(ui::appFont(14, true));
    }
    if (auto* exit = appBar_->findChild<QToolButton*>(QStringLiteral("server_exit_button")))
        exit->setToolTip(t(Text::exitRole));
    feeButton_->setText(waiter::buttonLabel(t(Text::feeOrDiscount)));
    feeButton_->setToolTip(t(Text::feeOrDiscount));
    soundButton_->setText(waiter::buttonLabel(t(Text::soundTest)));
    soundButton_->setToolTip(t(Text::soundTest));
    const auto& name = socket().operatorName();
    // A missing name and an empty one both give the fixed text.
    operatorName_->setText(name && !name->isEmpty() ? *name : QStringLiteral("Server Staff"));
    // Has to precede the sum of the widths below, which leaves hidden widgets out.
    operatorName_->setVisible(wide);

    // The title is scaled down to fit between the exit button and the actions.
    auto* lead = appBar_->findChild<QWidget*>(QStringLiteral("server_app_bar_title"));
    auto* title = appBar_->findChild<QLabel*>(QStringLiteral("server_title"));
    const QString text = t(Text::serverTerminal);
    int trailing = 0;
    for (QWidget* w : appBar_->trailingWidgets()) {
        // isVisibleTo tells whether the widget would show if the bar did. isVisible would be false
        // for all of them before the window is shown, and the title would be given too much room.
        if (w->isVisibleTo(appBar_))
            trailing += w->sizeHint().width() + 8;
    }
    // A width of 800 with 300 taken by the actions leaves 800 - 300 - 116 = 384 pixels. At 360
    // with 250 taken the result would be -6, so the floor of 40 applies.
    const int room = std::max(40, width() - trailing - 40 - 28 - 24 - 24);
    // Shrinks by one pixel at a time until the text fits or the smallest size is reached, so a
    // title that fits keeps the full 20.
    int pixels = kTitleMaxPixels;
    while (pixels > kTitleMinPixels &&
           QFontMetrics(ui::appFont(pixels, true)).horizontalAdvance(text) > room)
        --pixels;
    title->setFont(ui::appFont(pixels, true));
    // Returns the text unchanged when it fits, so the ellipsis appears only when the smallest font
    // was not enough.
    title->setText(QFontMetrics(title->font()).elidedText(text, Qt::ElideRight, room));
    lead->adjustSize();
    // The bar's own title stays empty, since the label in the leading widget shows it.
    appBar_->setTitle(QString());
    // Posted, not sent: the bar lays itself out on a later turn of the event loop, after the new
    // sizes are in place. Qt takes over and deletes a posted event, so it must come from the heap.
    QCoreApplication::postEvent(appBar_, new QEvent(QEvent::LayoutRequest));
}

void ServerScreen::exitStation() {
    // The role is given up first, while the station still stands on the stack.
    socket().joinRole(QStringLiteral("customer"));
    ui::PageStack::popFrom(this);
}

void ServerScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAppBar();
}

// ---- state -------------------------------------------------------------------------

void ServerScreen::updateState(const std::function<void(ServerState&)>& change) {
    // The change is applied at once, so listeners already see the new state; the dashboard is only
    // asked to refresh. `change` must not be empty, as calling an empty std::function throws. A
    // listener that calls updateState starts another full round inside this one, so it needs a
    // condition that ends the chain.
    change(state_);
    requestRefresh();
    notifyListeners();
}

void ServerScreen::notifyListeners() {
    // A copy: a listener may add or remove listeners while it runs.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) {
        // The copy still holds entries that were removed during this round, so the owner is tested
        // again just before each call.
        if (!listener.owner || !listener.callback)
            continue;
        // Caught per listener, so a failing one is logged and the others, as well as the hook,
        // still run.
        try {
            listener.callback();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("[Server] state listener failed: ") +
                                        QString::fromUtf8(e.what());
        } catch (...) {
            qWarning().noquote() << QStringLiteral("[Server] state listener failed");
        }
    }
    // Runs after the listeners and reads the member itself, not a copy: a listener that clears the
    // hook in this round keeps it from being called.
    if (rebuildHook_) {
        try {
            rebuildHook_();
        } catch (...) {
            qWarning().noquote() << QStringLiteral("[Server] order screen rebuild failed");
        }
    }
}

void ServerScreen::addStateListener(QObject* owner, std::function<void()> listener) {
    if (!owner)
        return;
    // One listener per owner: a second registration is ignored and the first callback stays. To
    // replace it, remove the owner first.
    for (const Listener& known : listeners_) {
        if (known.owner == owner)
            return;
    }
    listeners_.push_back({owner, std::move(listener)});
    // Ties the entry to the owner's lifetime. Removing a listener does not undo this connection;
    // when the owner dies later, the removal simply finds nothing.
    connect(owner, &QObject::destroyed, this, [this, owner] { removeStateListener(owner); });
}

void ServerScreen::removeStateListener(QObject* owner) {
    // Entries without an owner are swept out as well. When called from `destroyed`, the object is
    // already being torn down, so its pointer is only compared and must not be used further.
    std::erase_if(listeners_,
                  [owner](const Listener& known) { return !known.owner || known.owner == owner; });
}

void ServerScreen::setOrderScreenRebuildHook(std::function<void()> hook) {
    // An empty function clears the hook, as the closing callback in openTable does;
    // notifyListeners tests for that.
    rebuildHook_ = std::move(hook);
}

// ---- refreshing ----------------------------------------------------------------------

void ServerScreen::requestRefresh() {
    refresh_->request();
}

void ServerScreen::refreshNow() {
    // The dashboard is refreshed only if a request is waiting, while an open order screen is
    // refreshed in any case.
    if (refresh_->isPending())
        refresh();
    if (orderScreen_)
        orderScreen_->refreshNow();
}

void ServerScreen::refresh() {
    // The signal comes last, so its receivers find the bar and the dashboard up to date. The order
    // screen is not touched here; refreshNow and the rebuild hook serve it.
    ++refreshCount_;
    layoutAppBar();
    dashboard_->refresh();
    Q_EMIT refreshed();
}

void ServerScreen::openTable(const QString& tableId) {
    if (orderScreen_) {
        // One order screen at a time: the open one closes first.
        ui::PageStack::popFrom(orderScreen_);
        // If the pop already ran the closing callback given to push below, orderScreen_ is null by
        // now. Otherwise the page is still ours to remove, and deleteLater lets calls in progress
        // on it finish.
        if (orderScreen_)
            orderScreen_->deleteLater();
        orderScreen_ = nullptr;
    }
    // An empty id only closes the open screen; the selected table stays as it was.
    if (tableId.isEmpty()) {
        requestRefresh();
        return;
    }
    // The selection is set before the page is built, so the page and the listeners start from the
    // new table. It changes even when there is no page stack to show a page on.
    updateState([&](ServerState& s) { s.selectedTableId = tableId; });
    ui::PageStack* stack = ui::PageStack::of(this);
    if (!stack)
        return;
    // Built only once a stack is known, because the page is given no parent here and would
    // otherwise have no owner.
    auto* page = new waiter::ServerTableOrderScreen(*this, tableId);
    orderScreen_ = page;
    // Both pointers are guarded: the callback may run after the station or the page has been
    // deleted.
    QPointer<ServerScreen> self = this;
    QPointer<waiter::ServerTableOrderScreen> pushed = page;
    stack->push(page, [self, pushed](const QVariant&) {
        if (!self)
            return;
        // Off the stack the page no longer follows the station; the stack
        // deletes it later.
        if (self->orderScreen_ == pushed) {
            // Reached only while the closed page is still the current one, so a late callback for
            // an old page cannot take away the hook and listener of its successor. Left in place,
            // they would keep calling into a page that is off the stack.
            self->removeStateListener(pushed);
            self->setOrderScreenRebuildHook({});
            self->orderScreen_ = nullptr;
        }
        self->requestRefresh();
    });
}

waiter::ServerTableOrderScreen* ServerScreen::orderScreen() const {
    return orderScreen_;
}

std::optional<QString> ServerScreen::openedTable() const {
    if (!orderScreen_)
        return std::nullopt;
    // Taken from the page, not from selectedTableId, which the closing callback leaves set after
    // the page is gone.
    return orderScreen_->tableId();
}

const Order* ServerScreen::billOf(const QString& tableId) const {
    const SocketService& s = socket();
    // The master is looked up first, so a linked table gives its group's bill. Null when no order
    // is active at this moment; as the answer depends on the time and the order list, ask again
    // instead of keeping the pointer.
    return waiter::billOrder(s.orders(), tableId, s.getMasterTableId(tableId), Clock::now());
}

// ---- moving and linking tables -----------------------------------------------------------

void ServerScreen::showTransferTableDialog(const Order& order, QWidget* context) {
    // Without a context widget the dialog opens over the station itself.
    waiter::ServerTransferContent::open(*this, order, context ? context : this);
}

void ServerScreen::showLinkTableDialog(const QString& masterTableId, QWidget* context) {
    waiter::ServerLinkContent::open(*this, masterTableId, context ? context : this);
}

void ServerScreen::moveOrder(const Order& order, const QString& tableId, int guests,
                             QWidget* context) {
    if (!socket().isConnected()) {
        tell(t(Text::notConnected), true);
        return;
    }
    // Without another bill on the target table the order moves at once; with one, the waiter is
    // asked first.
    const Order* other = waiter::otherBillOn(tableId, order, socket().orders(), Clock::now());
    if (!other) {
        transferNow(order, tableId, guests);
        return;
    }
    const AppLocale locale = scope_.locale().locale();
    // The answer comes later, so the callback holds its own copies of the order, the table id and
    // the count, and only a guarded pointer to the station. `other` is used just for the wording
    // of the question and is not captured.
    QPointer<ServerScreen> self = this;
    ui::Dialog* ask = ui::Dialog::confirm(
        context ? context : this, t(Text::moveOntoBillTitle),
        waiter::moveOntoBillQuestion(order, *other, tableId, locale), t(Text::moveAnyway),
        scope_.l10n().cancel(), [self, order, tableId, guests](bool yes) {
            if (!self || !yes)
                return;
            // Checked a second time because the connection may have dropped while the question was
            // open.
            if (!self->socket().isConnected()) {
                self->tell(self->t(Text::notConnected), true);
                return;
            }
            self->transferNow(order, tableId, guests);
        });
    if (ask)
        ask->setObjectName(QStringLiteral("server_move_onto_bill_dialog"));
}

void ServerScreen::transferNow(const Order& order, const QString& tableId, int guests) {
    // Does not test the connection itself; both paths in moveOrder do so before they come here.
    socket().transferOrderTable(order.id, tableId, guests);
    // The selection follows the order to its new table, so later actions on the selected table
    // still concern the same bill.
    updateState([&](ServerState& s) { s.selectedTableId = tableId; });
    tell(t(Text::transferSuccess) + QLatin1Char(' ') +
         waiter::tableDisplayName(tableId, scope_.locale().locale()));
}

void ServerScreen::saveTableLinks(const QString& masterTableId, const waiter::LinkSave& plan) {
    using Outcome = waiter::LinkSave::Outcome;
    // Nothing to save ends quietly, without a message and before the connection is tested.
    if (plan.outcome == Outcome::nothing)
        return;
    SocketService& s = socket();
    if (!s.isConnected()) {
        tell(t(Text::notConnected), true);
        return;
    }
    // The call stands to the left of "&& sent" on purpose: written the other way round, a failed
    // unlinking would skip the linking. Unlinking goes first, so that old links are released
    // before new ones are asked for.
    bool sent = true;
    if (!plan.unlink.isEmpty())
        sent = s.unlinkTables(plan.unlink) && sent;
    if (!plan.link.isEmpty())
        sent = s.linkTables(masterTableId, plan.link) && sent;
    // One false from either step is enough to replace the success text, even if the other step was
    // sent.
    if (!sent)
        tell(t(Text::notConnected), true);
    else
        tell(t(plan.outcome == Outcome::linked ? Text::linkSuccess : Text::unlinkSuccess));
}

void ServerScreen::unlinkMasterTable(const QString& masterTableId) {
    // No separate connection test: a false result is itself reported as not connected.
    if (!socket().unlinkMasterTable(masterTableId)) {
        tell(t(Text::notConnected), true);
        return;
    }
    tell(t(Text::unlinkSuccess));
}

void ServerScreen::unlinkSingleTable(const QString& childTableId) {
    // The braces make a list of one id, so this takes the same route as the unlinking in
    // saveTableLinks.
    if (!socket().unlinkTables({childTableId})) {
        tell(t(Text::notConnected), true);
        return;
    }
    tell(t(Text::unlinkSuccess));
}

void ServerScreen::tell(const QString& text, bool error) {
    showSnack(text, int(error ? ui::SnackKind::Error : ui::SnackKind::Info),
              ui::SnackBar::defaultDurationMs);
}

void ServerScreen::showSnack(const QString& text, int kind, int durationMs) {
    // An empty text is dropped without a trace, and so is any text while the station has no snack
    // bar host. `kind` travels as an int and is cast back below, so it must be a value of
    // ui::SnackKind.
    if (text.isEmpty())
        return;
    if (auto* host = ui::SnackBarHost::of(this))
        host->show(text, ui::SnackKind(kind), durationMs);
}

} // namespace talvorin
