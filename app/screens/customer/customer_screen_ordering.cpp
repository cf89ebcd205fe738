// The customer screen's cart sheet, the placing and appending of orders, the
// reservation dialog, the reservation bar and the seat-only reservation.
#include "screens/customer/customer_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/customer/cart_sheet.h"
#include "screens/customer/customer_ordering.h"
#include "screens/customer/pre_order_dialog.h"
#include "screens/customer/reservation_widgets.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "services/timezone_helper.h"
#include "widgets/app_network_image.h"

#include <QPointer>
#include <QTimer>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

// Stands in the place of the order type when a reservation has seats but no dishes;
// executeReserveTableOnly sends it with an empty list of lines.
const QString kReservationTable = QStringLiteral("R");

/// The language and script of the UI as an order carries them (a script only
/// for Traditional Chinese).
void setOrderLanguage(PlaceOrderDetails& details, const AppLocale& locale) {
    details.languageCode = locale.languageCode;
    if (locale.isTraditionalChinese())
        details.scriptCode = locale.scriptCode;
}

} // namespace

// Works out everything anew from the cart, the service's buffet item ids and the running orders at
// the given moment. The cart is one of the inputs, so a context taken before the cart changed must
// not be used afterwards.
BuffetContext CustomerScreen::buffetContext(const DateTime& now) const {
    SocketService& s = socket();
    return BuffetContext::of(state_.cart, s.buffetItemIds(),
                             hasActiveBuffetOrder(s.orders(), buffetTable(state_, s.tableId()), now));
}

// markSent adds an entry for each order, append or seat-only reservation sent, so one entry left
// is enough to hold back the next one.
bool CustomerScreen::isOrderOnItsWay() const {
    return !sent_.isEmpty();
}

// One unconfirmed entry is enough, and with nothing sent the answer is false.
bool CustomerScreen::hasUnconfirmedOrder() const {
    return std::any_of(sent_.cbegin(), sent_.cend(),
                       [](const SentOrder& sent) { return sent.unconfirmed; });
}

// ---- cart sheet ------------------------------------------------------------------

void CustomerScreen::showCartSheet() {
    // A sheet that is closing lingers until it is deleted; a new one opens.
    if (cartSheet_ && cartSheet_->isOpen())
        return;
    auto* content = new CartSheet;
    content->setNote(state_.note);
    // Each edit goes straight into the state, so placing the order reads the note from there and
    // does not depend on the sheet still being open.
    connect(content, &CartSheet::noteEdited, this, [this](const QString& note) {
        state_.note = note;
    });
    // The row buttons hand over only the row's key. cartSheetAction looks the group up again in
    // the current cart, because the cart may have changed since the row was drawn.
    connect(content, &CartSheet::removeOneClicked, this,
            [this](const QString& key) { cartSheetAction(key, &removeOnePortion); });
    connect(content, &CartSheet::addOneClicked, this,
            [this](const QString& key) { cartSheetAction(key, &addOnePortion); });
    connect(content, &CartSheet::removeRowClicked, this,
            [this](const QString& key) { cartSheetAction(key, &removeGroup); });
    connect(content, &CartSheet::takeawayClicked, this,
            [this](const QString& key) { cartSheetAction(key, &flipGroupTakeaway); });
    connect(content, &CartSheet::closeClicked, this, [this] {
        if (cartSheet_)
            cartSheet_->close();
    });
    // The sheet is closed first, so that a dialog or message from placeOrder does not have to
    // compete with it. Nothing is lost by closing, as cart and note live in the state.
    connect(content, &CartSheet::confirmClicked, this, [this] {
        if (cartSheet_)
            cartSheet_->close();
        placeOrder();
    });
    // Must be set before the refresh below, which returns at once without a content widget and
    // would leave the sheet to open empty.
    cartSheetContent_ = content;

    ui::BottomSheet::Options options;
    options.fullHeight = true;
    options.topRadius = 20;
    options.background = QColor(Palette::nightSurface);
    options.maxWidth = 760;
    options.objectName = QStringLiteral("cart_sheet");
    refreshCartSheet(scope_.l10n(), buffetContext(Clock::now()));
    cartSheet_ = ui::BottomSheet::open(this, content, {}, options);
}

// Turns a row's key back into a cart group, lets the given function change the cart, and redraws
// the sheet. The four row buttons differ only in the function they pass.
void CustomerScreen::cartSheetAction(const QString& key,
                                     void (*action)(QList<CartItem>&, const CartGroup&)) {
    const std::optional<CartGroup> group =
        findCartGroup(state_.cart, buffetContext(Clock::now()), key);
    // The key may name a group that is no longer in the cart; the click then does nothing.
    if (!group)
        return;
    action(state_.cart, *group);
    // The sheet follows at once; the screen behind it at its next refresh.
    refreshCartSheet(scope_.l10n(), buffetContext(Clock::now()));
    requestRefresh();
}

// Builds the whole model from the cart each time instead of patching rows, so rows, title and
// total cannot drift apart. Does nothing while there is no sheet content.
void CustomerScreen::refreshCartSheet(const AppLocalizations& l10n, const BuffetContext& buffet) {
    if (!cartSheetContent_)
        return;
    const AppLocale locale = scope_.locale().locale();
    const bool takeawayOrder = state_.isTakeawayOrder();
    CartSheet::Model m;
    // The number in the title counts cart entries, not rows: three equal portions grouped into one
    // row still show as (3).
    m.title = l10n.viewCart() + QStringLiteral(" (") + QString::number(state_.cart.size()) +
              QLatin1Char(')');
    for (const CartGroup& group : groupCartItems(state_.cart, buffet)) {
        const MenuItem& item = group.first.item;
        const int n = group.count();
        CartSheet::Row row;
        // This key comes back with the row's button clicks and is what findCartGroup searches for.
        row.key = cartGroupKey(group.first);
        row.name = item.getName(locale);
        row.options = selectedOptionsText(group.first, locale);
        row.imageUrl = item.imageUrl;
        if (!item.imageUrl.isEmpty())
            row.fallbackUrl = AppNetworkImage::defaultFallbackFor(item.imageUrl);
        row.count = n;
        // Dishes covered by the buffet show their normal price struck through and zero beside it.
        // With a base price of 800 and three portions, 2400 is struck out. This case comes before
        // the discount, so a free dish never shows a discounted price.
        if (group.isBuffetFree) {
            row.buffetFree = true;
            row.strikePrice = money::yen(group.baseUnitPrice * n);
            row.price = QStringLiteral("¥0 (免费)");
        } else {
            // Example: base price 1000, unit price 800, two portions. 2000 is struck out, 1600 is
            // the price, and 800 is shown as the price per portion. The per-portion price is left
            // out for a single portion, where it would repeat the row's price.
            if (item.discountPrice) {
                row.discounted = true;
                row.strikePrice = money::yen(group.baseUnitPrice * n);
            }
            row.price = money::yen(group.unitPrice * n);
            if (n >= 2)
                row.unitPrice = money::yen(group.unitPrice) + QStringLiteral(" / 份");
        }
        // Only an explicit false rules out takeaway.
        const bool canTakeaway = item.canTakeaway != false;
        // When the whole order is takeaway there is nothing to choose per dish, so the row gets a
        // fixed tag. Otherwise it gets a chip, disabled if the dish cannot be taken away, else
        // showing the choice of the group's first entry.
        if (takeawayOrder)
            row.takeaway = canTakeaway ? CartSheet::Takeaway::TakeawayTag
                                       : CartSheet::Takeaway::DineInOnlyTag;
        else if (!canTakeaway)
            row.takeaway = CartSheet::Takeaway::ChipDisabled;
        else
            row.takeaway = group.first.isTakeaway ? CartSheet::Takeaway::ChipOn
                                                  : CartSheet::Takeaway::ChipOff;
        m.rows.append(std::move(row));
    }
    // Uses the same buffet context as the rows, so a dish shown as free is also judged free in the
    // total.
    m.total = l10n.cartTotal(money::amountCompact(cartTotal(state_.cart, buffet)));
    m.noteLabel = l10n.orderMessage();
    m.noteHint = l10n.orderMessageHint();
    m.confirm = state_.hasTable() ? l10n.confirmOrder() : l10n.confirmPreOrder();
    m.cartEmpty = l10n.cartEmpty();
    m.close = l10n.confirm();
    m.deleteTooltip = l10n.deleteLabel();
    m.takeawayText = l10n.takeawayOption();
    m.dineInOnlyText = l10n.dineInOnly();
    // The list may take 45 percent of the window's height, for example 360 of 800 pixels, which
    // leaves room for the rest of the sheet.
    cartSheetContent_->setListMaximumHeight(int(window()->height() * 0.45));
    cartSheetContent_->setModel(m);
    cartSheetContent_->setNote(state_.note);
}

// ---- placing and appending ---------------------------------------------------------

bool CustomerScreen::refuseWhileOnItsWay() {
    // Returns true when the caller must stop; the customer has then already been told why.
    if (!isOrderOnItsWay())
        return false;
    // Not confirmed yet is not lost: sending it again could make it twice.
    const AppLocale locale = scope_.locale().locale();
    // If any sent order is unconfirmed, its message wins over the plain one and stays up for a
    // time of its own.
    if (hasUnconfirmedOrder())
        showSnack(orderNotConfirmedText(locale), int(ui::SnackKind::Warning),
                  kOrderNotConfirmedShownMs);
    else
        showSnack(orderOnItsWayText(locale), int(ui::SnackKind::Warning));
    return true;
}

// Remembers what went out under a ticket: the serials of the cart entries and the note as typed.
// The cart itself is left as it is. From here on isOrderOnItsWay is true, so a second tap on
// confirm is refused.
void CustomerScreen::markSent(const QString& ticket, const QList<CartItem>& entries,
                              const QString& note) {
    SentOrder sent;
    sent.ticket = ticket;
    for (const CartItem& entry : entries)
        sent.serials.insert(entry.serial);
    sent.note = note;
    sent_.append(std::move(sent));
}

void CustomerScreen::placeOrder() {
    if (state_.cart.isEmpty() || refuseWhileOnItsWay())
        return;
    // Must run before the next check. If the reservation time has passed it is dropped here, and
    // an order without a table then asks for a new time instead of going out with the old one.
    checkAndExpireReservationTime();
    if (!state_.hasTable() && !state_.reservationTime) {
        // The answer comes later, when the screen may already be deleted; the pointer is then null
        // and the callback does nothing.
        QPointer<CustomerScreen> self = this;
        showPreOrderInfoDialog(false, [self](bool confirmed) {
            // The dialog may have taken out every dish that the new time
            // cannot serve.
            if (!self || !confirmed || self->state_.cart.isEmpty())
                return;
            self->placeOrderNow();
        });
        return;
    }
    placeOrderNow();
}

void CustomerScreen::placeOrderNow() {
    SocketService& s = socket();
    const DateTime now = Clock::now();
    // Stays null if no open order matches, and a new order is then placed.
    const Order* found = nullptr;
    if (state_.hasTable()) {
        const QString bound = state_.kioskTableId->trimmed();
        found = findOpenTableOrder(s.orders(), bound, s.getMasterTableId(bound), now);
    } else if (state_.reservationTime) {
        found = findSameSlotOrder(s.orders(), *state_.reservationTime, s.customerId());
    }
    if (!found) {
        executePlaceOrder(state_.note.trimmed());
        return;
    }
    // At a table the dishes join the open order without a question. For a reservation the customer
    // is asked first, and a refusal sends nothing and keeps the cart.
    if (state_.hasTable()) {
        // A copy: appending changes the service's order list.
        const Order open = *found;
        executeAppendToOrder(open);
        return;
    }
    // The order found now is the one extended after the question.
    const Order existing = *found;
    QPointer<CustomerScreen> self = this;
    askToAddToExistingOrder(this, existing, storeZone(), scope_.l10n(),
                            [self, existing](bool add) {
                                if (self && add)
                                    self->executeAppendToOrder(existing);
                            });
}

// Returns true once the order has been handed to the service, which does not mean that it was
// confirmed. False means that nothing was sent, and the cart is unchanged.
bool CustomerScreen::executePlaceOrder(const QString& message) {
    if (state_.cart.isEmpty())
        return false;
    SocketService& s = socket();
    const AppLocalizations& l10n = scope_.l10n();
    const AppLocale locale = scope_.locale().locale();
    const DateTime now = Clock::now();
    const QString zone = storeZone();
    const QString master =
        state_.hasTable() ? s.getMasterTableId(state_.kioskTableId->trimmed()) : QString();
    const QString type = orderType(state_, master);

    // Dishes are checked against the time the order is for, in the store's time zone. A single
    // dish that is not served then holds back the whole order, and the message names the dishes
    // concerned.
    const QList<int> notServed = entriesNotServedAt(state_.cart, state_.orderTime(now), zone);
    if (!notServed.isEmpty()) {
        showSnack(entryNames(state_.cart, notServed, locale) + QStringLiteral(": ") +
                      l10n.outsideWorkingHours(),
                  int(ui::SnackKind::Error), 5000);
        return false;
    }
    if (type == QLatin1String("takeaway")) {
        const QList<int> dineInOnly = entriesNotForTakeaway(state_.cart);
        if (!dineInOnly.isEmpty()) {
            showSnack(entryNames(state_.cart, dineInOnly, locale) + QStringLiteral(": ") +
                          l10n.cannotTakeawayError(),
                      int(ui::SnackKind::Error), 5000);
            return false;
        }
    }

    PlaceOrderDetails details;
    details.phoneNumber = state_.customerPhone;
    // An order at a table carries no reservation time, even if the state still holds one.
    if (!state_.hasTable())
        details.reservationTime = state_.reservationTime;
    details.message = message;
    setOrderLanguage(details, locale);
    const QString ticket =
        s.placeOrder(placeOrderLines(state_.cart, buffetContext(now)), type, state_.customerName,
                     state_.needSeats, details);
    s.updateCustomerContact(state_.customerName, state_.customerPhone);
    markSent(ticket, state_.cart, message);
    requestRefresh();
    return true;
}

void CustomerScreen::executeAppendToOrder(const Order& order) {
    if (state_.cart.isEmpty())
        return;
    SocketService& s = socket();
    std::optional<QString> child;
    // The child table's own id goes into both the lines and the message, since the order being
    // extended may be held under the master table. At other tables it stays unset.
    if (state_.hasTable() && s.isChildTable(state_.kioskTableId->trimmed()))
        child = state_.kioskTableId->trimmed();
    const QString note = state_.note.trimmed();
    const QString ticket =
        s.appendToOrder(order.id, appendOrderLines(state_.cart, buffetContext(Clock::now()), child),
                        appendMessage(note, child));
    // Records the plain note, not the message built from it, which may also carry the child table.
    markSent(ticket, state_.cart, note);
    requestRefresh();
}

// ---- reservation time ------------------------------------------------------------------

bool CustomerScreen::checkAndExpireReservationTime() {
    if (!state_.dropStaleReservation(Clock::now()))
        return false;
    requestRefresh();
    // The menu may have been requested for the reservation time; with that time gone it is
    // requested again without one.
    socket().requestMenu(std::nullopt);
    return true;
}

void CustomerScreen::validateCartItems() {
    if (!state_.reservationTime)
        return;
    // The master table is passed as empty, because this check concerns a reservation and not a
    // table.
    const bool takeaway = orderType(state_, QString()) == QLatin1String("takeaway");
    const QList<int> positions =
        entriesUnavailableAt(state_.cart, *state_.reservationTime, storeZone(), takeaway);
    if (positions.isEmpty())
        return;
    // Removes from the back so that earlier positions stay valid. With positions 1 and 3, removing
    // 1 first would shift the entries, and position 3 would then hit the one that was at 4. This
    // relies on the positions being in ascending order.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        state_.cart.removeAt(*it);
    requestRefresh();
    showSnack(scope_.l10n().someItemsRemovedDueToAvailability(), int(ui::SnackKind::Warning));
}

void CustomerScreen::showPreOrderInfoDialog(bool clearCart, std::function<void(bool)> done) {
    SocketService& s = socket();
    const DateTime now = Clock::now();
    PreOrderInput input;
    // What was entered on this screen comes first, then what the service knows, then an empty
    // field.
    input.name = state_.customerName.value_or(s.customerName().value_or(QString()));
    input.phone = state_.customerPhone.value_or(s.customerPhone().value_or(QString()));
    input.seats = state_.needSeats ? QString::number(*state_.needSeats) : QStringLiteral("0");
    input.storeZone = storeZone();
    if (state_.reservationTime) {
        // The dialog works with the store's wall clock, not the device's. For a store in Tokyo,
        // 09:30 UTC is offered as 18:30.
        const DateTime local =
            TimezoneHelper::utcToStoreLocal(state_.reservationTime->toUtc(), input.storeZone);
        input.date = QDate(local.year(), local.month(), local.day());
        input.time = QTime(local.hour(), local.minute());
    }
    input.storeStatus = s.storeStatus();
    input.hasTable = state_.hasTable();
    input.now = now;

    QPointer<CustomerScreen> self = this;
    openPreOrderDialog(
        this, input, scope_.l10n(), scope_.locale().locale(),
        [self, clearCart, done](std::optional<PreOrderChoice> choice) {
            // With the screen gone, done is not called either.
            if (!self) {
                return;
            }
            // Cancelling leaves the state untouched and reports false.
            if (!choice) {
                if (done)
                    done(false);
                return;
            }
            CustomerScreenState& state = self->state_;
            // The new values are stored before anything else, because validateCartItems and
            // executeReserveTableOnly read them from the state.
            state.customerName = choice->name;
            state.customerPhone = choice->phone;
            state.needSeats = choice->seats;
            state.reservationTime = choice->reservationTime;
            SocketService& socket = self->socket();
            if (choice->kind == PreOrderChoice::Kind::Confirm) {
                if (clearCart)
                    state.cart.clear();
                else
                    self->validateCartItems();
                socket.requestMenu(state.reservationTime);
                socket.updateCustomerContact(state.customerName, state.customerPhone);
                self->requestRefresh();
            } else {
                socket.updateCustomerContact(state.customerName, state.customerPhone);
                self->requestRefresh();
                self->executeReserveTableOnly();
            }
            if (done)
                done(true);
        });
}

// Sends a reservation without dishes. It needs a reservation time and at least one seat; unset
// seats count as zero and are refused.
void CustomerScreen::executeReserveTableOnly() {
    const AppLocalizations& l10n = scope_.l10n();
    if (!state_.reservationTime || state_.needSeats.value_or(0) <= 0) {
        showSnack(l10n.seatsRequiredForReservation(), int(ui::SnackKind::Warning));
        return;
    }
    SocketService& s = socket();
    // If the reservation already exists, it is shown instead of being sent a second time. This
    // comes before the on-its-way check, so it can be shown even while something else is being
    // sent.
    if (const Order* placed = findReservationOrder(s.orders(), state_.reservationTime)) {
        showReservationSuccessDialog(*placed);
        return;
    }
    if (refuseWhileOnItsWay())
        return;
    PlaceOrderDetails details;
    details.phoneNumber = state_.customerPhone;
    details.reservationTime = state_.reservationTime;
    const QString note = state_.note.trimmed();
    if (!note.isEmpty())
        details.message = note;
    setOrderLanguage(details, scope_.locale().locale());
    // No cart entries are tied to this ticket, since the dishes in the cart are not part of what
    // was sent.
    markSent(s.placeOrder({}, kReservationTable, state_.customerName, state_.needSeats, details),
             {}, note);
}

void CustomerScreen::showReservationSuccessDialog(const Order& order) {
    // The seats stored with the order come first, then those on the screen, then 1.
    const int seats = order.needSeats.value_or(state_.needSeats.value_or(1));
    // The qualified name is needed: without it the compiler would find this member function, which
    // takes only the order.
    talvorin::showReservationSuccessDialog(this, order, seats, storeZone(), scope_.l10n(),
                                           Clock::now());
}

// ---- reservation bar ------------------------------------------------------------------

void CustomerScreen::refreshPreOrderBar(const AppLocalizations& l10n) {
    // At a table the bar gets this default model. Without one it shows a prompt, the chosen time,
    // or the reservation already placed, depending on the state and the service's orders.
    PreOrderInfoBar::Model m;
    if (state_.hasTable()) {
        preOrderBar_->setModel(m);
        return;
    }
    if (!state_.reservationTime) {
        m.form = PreOrderInfoBar::Form::Prompt;
        m.text = l10n.pressToSetReservation();
        preOrderBar_->setModel(m);
        return;
    }
    const QString zone = storeZone();
    if (const Order* placed = findReservationOrder(socket().orders(), state_.reservationTime)) {
        const ShownReservationTime shown =
            shownReservationTime(placed->reservationTime.value_or(*state_.reservationTime),
                                 zone, l10n);
        const int seats = placed->needSeats.value_or(state_.needSeats.value_or(1));
        m.form = PreOrderInfoBar::Form::Active;
        m.text = l10n.tableReservationActive();
        m.orderNumber = QLatin1Char('#') + placed->id;
        m.detail = shown.text() + QStringLiteral(" • ") + QString::number(seats) +
                   QLatin1Char(' ') + l10n.guests();
        m.editText = l10n.edit();
    } else {
        const ShownReservationTime shown = shownReservationTime(*state_.reservationTime, zone, l10n);
        m.form = PreOrderInfoBar::Form::Pending;
        m.text = shown.text();
        // Seats are added to the text only from one upwards; unset or zero shows the time alone.
        if (state_.needSeats.value_or(0) >= 1)
            m.text += QStringLiteral(" (") + QString::number(*state_.needSeats) +
                      QLatin1Char(' ') + l10n.guests() + QLatin1Char(')');
    }
    preOrderBar_->setModel(m);
}

void CustomerScreen::preOrderBarClicked() {
    // The bar shows the state of its last refresh, so the order is looked up again. If it is no
    // longer found, the click opens the reservation dialog as in the other forms.
    if (preOrderBar_->model().form == PreOrderInfoBar::Form::Active) {
        if (const Order* placed = findReservationOrder(socket().orders(), state_.reservationTime)) {
            showReservationSuccessDialog(*placed);
            return;
        }
    }
    showPreOrderInfoDialog();
}

} // namespace talvorin
