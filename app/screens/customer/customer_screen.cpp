/*
 * Starts the customer screen, listens to the connection service and turns taps into changes of the
 * shared state_. Handlers change state_ or call the service and then ask for a refresh; the
 * widgets are brought up to date from there and not by the handlers. Dishes arrive by id, are
 * looked up in the service's current menu and go on to the cart, the options dialog or the
 * sold-out controls. Dialogs answer through callbacks that hold a QPointer to the screen, as it
 * may be gone by then.
 */
#include "screens/customer/customer_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/customer/customer_drawer.h"
#include "screens/customer/customer_screen_texts.h"
#include "screens/customer/menu_item_card_model.h"
#include "screens/station_navigator.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/menu_pdf_service.h"
#include "widgets/options_dialog.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace talvorin {

namespace {
const QString kCustomerRole = QStringLiteral("customer");
constexpr int kNoticeShownMs = 20000;
} // namespace

CustomerScreen::CustomerScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("customer_screen"));
    sender_ = [this](const MenuItem& item) { sendMenuItemUpdate(item); };
    // Created before loadKioskTableId(), which may already call requestRefresh().
    refresh_ = new CoalescedCall([this] { refresh(); }, this);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setObjectName(QStringLiteral("notice_timer"));
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeShownMs);
    connect(noticeTimer_, &QTimer::timeout, this, [this] {
        state_.noticeText.reset();
        requestRefresh();
    });

    buildFrame();
    connect(&scope_.locale(), &LocaleProvider::changed, this, [this] { requestRefresh(); });
    loadKioskTableId();
    // Runs from the event loop once the constructor has returned; with `this` as context it is
    // dropped if the screen is destroyed before.
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
    refresh();
}

// The snack bars belong to the window, so the room kept for this screen's cart bar is given back.
// Both pointers are guarded ones and may have become null.
CustomerScreen::~CustomerScreen() {
    if (drawer_)
        drawer_->dismiss();
    if (snackBars_)
        snackBars_->setBottomInset(0);
}

SocketService& CustomerScreen::socket() const {
    return scope_.socket();
}

// ---- life cycle ------------------------------------------------------------------

void CustomerScreen::loadKioskTableId() {
    if (state_.hasTable())
        return;
    const std::optional<QString> table = socket().savedKioskTableId();
    if (!table)
        return;
    state_.kioskTableId = table;
    socket().joinRole(kCustomerRole, std::nullopt, table);
    requestRefresh();
}

void CustomerScreen::afterFirstFrame() {
    // Joins before connecting, so what the join itself signals at once does not reach the
    // handlers; the refresh at the end shows whatever changed.
    SocketService& s = socket();
    // A device already in a staff role stays there.
    if (!s.role() || *s.role() == kCustomerRole)
        s.joinRole(kCustomerRole, std::nullopt, state_.kioskTableId);
    connect(&s, &SocketService::changed, this, &CustomerScreen::onSocketServiceUpdate);
    connect(&s, &SocketService::orderConfirmedStream, this, &CustomerScreen::onOrderConfirmed);
    connect(&s, &SocketService::orderErrorStream, this, &CustomerScreen::onOrderError);
    connect(&s, &SocketService::orderDeliveryStream, this, &CustomerScreen::onOrderDelivery);
    following_ = true;
    requestRefresh();
}

void CustomerScreen::onSocketServiceUpdate() {
    SocketService& s = socket();
    const std::optional<QString>& bound = s.kioskTableId();
    // A bound id of blanks alone is no table, and a padded one is stored trimmed: " T5 " becomes
    // "T5". A table the screen already has is not replaced.
    if (!state_.hasTable() && bound && !bound->trimmed().isEmpty()) {
        state_.kioskTableId = bound->trimmed();
        // Notifies again; the table is set by then, so nothing is adopted twice.
        s.joinRole(kCustomerRole, std::nullopt, state_.kioskTableId);
    }

    const DateTime now = Clock::now();
    const NoticeDecision notice =
        decideNotice(s.storeStatus(), state_, scope_.locale().locale(), now);
    switch (notice.action) {
    case NoticeDecision::Action::Keep:
        break;
    case NoticeDecision::Action::Clear:
        state_.noticeText.reset();
        break;
    case NoticeDecision::Action::Show:
        state_.noticeId = notice.id;
        state_.noticeText = notice.text;
        state_.lastNoticeAt = now;
        // Restarts a running timer, so a new notice gets its full 20 seconds and not the rest of
        // the one before.
        noticeTimer_->start();
        break;
    }
    requestRefresh();
}

void CustomerScreen::onOrderConfirmed(const Order& order) {
    // Which of this screen's orders a confirmation settles, the connection
    // service tells by its delivery report (onOrderDelivery): by the lines
    // the order carries, never by which one is the oldest.
    qDebug().noquote() << QStringLiteral("CUSTOMER_SCREEN: Received orderConfirmed for ") +
                              order.id;
}

void CustomerScreen::onOrderDelivery(const OrderDeliveryReport& report) {
    switch (applyDelivery(sent_, state_.cart, state_.note, report)) {
    case SentOrderChange::none:
        return;
    case SentOrderChange::refused:
        // The cart stays as it is; the store's text comes as an order error.
        requestRefresh();
        return;
    case SentOrderChange::unconfirmed:
        showSnack(orderNotConfirmedText(scope_.locale().locale()), int(ui::SnackKind::Warning),
                  kOrderNotConfirmedShownMs);
        return;
    case SentOrderChange::confirmed:
        break;
    }
    requestRefresh();
    const Order& order = *report.order;
    // An order without dishes whose table id starts with R is a reservation of the table alone.
    // "R12" with no items opens the dialog; "R12" with two dishes gets the snack bar. Only
    // confirmed reports come this far, and they must carry their order.
    if (order.items.isEmpty() && order.tableId.startsWith(QLatin1Char('R'))) {
        showReservationSuccessDialog(order);
        return;
    }
    showSnack(scope_.l10n().orderPlacedSuccess(), int(ui::SnackKind::Success));
}

void CustomerScreen::onOrderError(const QString& message) {
    qDebug().noquote() << QStringLiteral("CUSTOMER_SCREEN: Received orderError: ") + message;
    // The cart stays as it is; the guest may try again once the order it
    // answers is settled (onOrderDelivery).
    showSnack(message, int(ui::SnackKind::Error), 5000);
}

void CustomerScreen::requestRefresh() {
    // The refresh reads the state when it runs, so changes made after the request in the same turn
    // are still shown.
    refresh_->request();
}

void CustomerScreen::refreshNow() {
    if (refresh_->isPending())
        refresh();
}

void CustomerScreen::setReservationDetails(const std::optional<DateTime>& reservationTime,
                                           const std::optional<int>& needSeats,
                                           const std::optional<QString>& customerName,
                                           const std::optional<QString>& customerPhone) {
    // Kept in UTC, as in openOrderHistory(). All four details are replaced together, so an absent
    // argument clears the old value.
    state_.reservationTime =
        reservationTime ? std::optional<DateTime>(reservationTime->toUtc()) : std::nullopt;
    state_.needSeats = needSeats;
    state_.customerName = customerName;
    state_.customerPhone = customerPhone;
    requestRefresh();
}

void CustomerScreen::setMenuItemSender(MenuItemSender sender) {
    sender_ = std::move(sender);
}

QString CustomerScreen::storeZone() const {
    const auto& status = socket().storeStatus();
    if (status && status->is_object()) {
        const auto zone = status->find("timezone");
        // The type is tested first because get<std::string>() throws on any other. No status, no
        // object, no key, another type or an empty text all lead to the fallback below.
        if (zone != status->end() && zone->is_string() && !zone->get<std::string>().empty())
            return QString::fromStdString(zone->get<std::string>());
    }
    return QStringLiteral("Asia/Tokyo");
}

// The pointer leads into the service's menu and holds no longer than that list, so callers use it
// at once or copy the dish.
const MenuItem* CustomerScreen::findDish(const QString& id) const {
    for (const MenuItem& item : socket().menu()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// `kind` is a ui::SnackKind as int. A duration of 0 or less, such as the default -1, takes the
// standard one. Without a snack bar host the message is dropped.
void CustomerScreen::showSnack(const QString& text, int kind, int durationMs) {
    if (auto* bars = ui::SnackBarHost::of(this))
        bars->show(text, ui::SnackKind(kind),
                   durationMs > 0 ? durationMs : ui::SnackBar::defaultDurationMs);
}

// ---- adding to the cart -------------------------------------------------------------

void CustomerScreen::activateDish(const QString& id) {
    const MenuItem* found = findDish(id);
    if (!found || found->isSoldOutAt(state_.orderTime(Clock::now())))
        return;
    // Without a table the guest first says when, and for how many.
    if (!state_.hasTable() && !state_.reservationTime) {
        // The dish is not handed on, so the guest taps it again after the dialog.
        showPreOrderInfoDialog();
        return;
    }
    addToCart(*found);
}

void CustomerScreen::addToCart(const MenuItem& item) {
    const AppLocalizations& l10n = scope_.l10n();
    // Looks for a sold-out dish again, as callers need not come through activateDish().
    const AddCheck check = checkAddToCart(item, state_, storeZone(), Clock::now());
    switch (check.refusal) {
    case AddRefusal::None:
        break;
    case AddRefusal::CannotTakeaway:
        showSnack(l10n.cannotTakeawayError(), int(ui::SnackKind::Error));
        return;
    case AddRefusal::SoldOut:
        showSnack(l10n.soldOut(), int(ui::SnackKind::Error));
        return;
    case AddRefusal::OutsideWeekdays:
    case AddRefusal::OutsideServingTime:
        showSnack(l10n.outsideWorkingHours(), int(ui::SnackKind::Error));
        return;
    case AddRefusal::NotYetReleased:
        showSnack(l10n.availableFrom(check.releaseDate), int(ui::SnackKind::Warning));
        return;
    }
    // Fixed before the dialog opens, so the entry keeps it even if the state changes meanwhile.
    const bool takeaway = state_.isTakeawayOrder();
    if (defaultOptionSelection(item).isEmpty()) {
        // One entry per portion: two taps on the same dish make two entries.
        state_.cart.append(CartItem{item, {}, takeaway});
        requestRefresh();
        return;
    }
    SocketService& s = socket();
    const BuffetContext buffet = BuffetContext::of(
        state_.cart, s.buffetItemIds(),
        hasActiveBuffetOrder(s.orders(), buffetTable(state_, s.tableId()), Clock::now()));
    // The dialog may outlive the screen, hence the guarded pointer. The dish is captured as a
    // copy, since the menu that `item` may come from can be replaced while the dialog is open. An
    // answer without a selection adds nothing.
    QPointer<CustomerScreen> self = this;
    showOptionsDialog(this, item, isBuffetFree(item, buffet), scope_.locale().locale(), l10n,
                      [self, item, takeaway](const std::optional<TextMap>& selection) {
                          if (!self || !selection)
                              return;
                          self->state_.cart.append(CartItem{item, *selection, takeaway});
                          self->requestRefresh();
                      });
}

// ---- menu-editing mode ------------------------------------------------------------------

void CustomerScreen::editDish(const QString& id) {
    if (const MenuItem* item = findDish(id))
        openMenuEditor(*item);
}

void CustomerScreen::soldOutAction(const QString& id) {
    const MenuItem* found = findDish(id);
    if (!found)
        return;
    // Copied, because the pointer might not survive a new menu arriving while the dialog is open.
    const MenuItem item = *found;
    // Resuming needs no further answer and is sent at once; marking as sold out goes through the
    // dialog.
    if (item.isSoldOutAt(state_.orderTime(Clock::now()))) {
        sender_(resumedMenuItem(item));
        return;
    }
    QPointer<CustomerScreen> self = this;
    showSoldOutDialog(this, item, scope_.l10n(), [self](const MenuItem& changed) {
        if (self)
            self->sender_(changed);
    });
}

void CustomerScreen::sendMenuItemUpdate(const MenuItem& item) {
    // Nothing changes here: the card follows when the store's menu comes back.
    socket().updateMenuItem(item);
}

// ---- other screens and dialogs --------------------------------------------------------------

void CustomerScreen::openStoreInfo() {
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function.
    talvorin::openStoreInfo(this, scope_);
}

void CustomerScreen::openOrderHistory(bool adoptReservation) {
    // Looks for a table in the screen's state, then the service's kiosk table, then the service's
    // table id; an empty text counts as none. With "" in the state, no kiosk table and "5" as
    // table id, the history opens for "5".
    std::optional<QString> table = state_.kioskTableId;
    if (!table || table->isEmpty())
        table = socket().kioskTableId();
    if (!table || table->isEmpty())
        table = socket().tableId();
    QPointer<CustomerScreen> self = this;
    talvorin::openOrderHistory(this, scope_, table, state_.reservationTime,
                               [self, adoptReservation](const std::optional<DateTime>& chosen) {
                                   if (!self || !adoptReservation || !chosen)
                                       return;
                                   const DateTime at = chosen->toUtc();
                                   self->state_.reservationTime = at;
                                   // The dishes in the cart were checked for the old order time,
                                   // so the cart starts anew and the menu for the chosen time is
                                   // asked for.
                                   self->state_.cart.clear();
                                   self->requestRefresh();
                                   self->socket().requestMenu(at);
                               });
}

void CustomerScreen::openMenuEditor(const std::optional<MenuItem>& item) {
    // The card follows once the store's next menu brings the saved dish.
    talvorin::openMenuEditor(this, scope_, item);
}

void CustomerScreen::openMenuPdfDialog() {
    MenuPdfService::showPdfOptionsDialog(this, scope_, scope_.locale().locale().languageCode,
                                         socket().menu(), MenuPdfService::storeNameOf(socket()));
}

void CustomerScreen::leaveStaffMode() {
    socket().joinRole(kCustomerRole, std::nullopt, state_.kioskTableId);
    showSnack(QStringLiteral("已退出员工管理模式，恢复顾客模式"), int(ui::SnackKind::Neutral),
              4000);
}

void CustomerScreen::chooseLanguage(int index) {
    // Indexes the same list that gives the drawer its names; an index outside it changes nothing.
    // The refresh follows from LocaleProvider::changed.
    if (index >= 0 && index < uiLanguages().size())
        scope_.locale().setLocale(uiLanguages()[index].locale);
}

} // namespace talvorin
