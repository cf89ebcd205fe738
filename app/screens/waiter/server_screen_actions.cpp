// The waiter station's actions: adding dishes to a table's cart, sending
// it, the guest count, serving lines, checkout and printing.
#include "screens/waiter/server_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/waiter/server_rules.h"
#include "services/locale_provider.h"
#include "services/order_outbox.h"
#include "services/socket_service.h"
#include "widgets/custom_adjustment_dialog.h"
#include "widgets/options_dialog.h"
#include "widgets/smart_print_helper.h"

#include <QDebug>
#include <QPointer>

namespace talvorin {

using waiter::ServerState;
using waiter::Text;

// ---- the cart ----------------------------------------------------------------------

void ServerScreen::addMenuItemToCart(const MenuItem& item, const QString& tableId) {
    // An empty default selection stands for a dish without options; it goes into the cart with an
    // empty selection and no dialog opens.
    const TextMap preselection = defaultOptionSelection(item);
    if (preselection.isEmpty()) {
        // No option with a choice to make: the portion goes in as it is.
        updateState([&](ServerState& s) { s.addToCart(tableId, item, {}); });
        return;
    }
    // The bill may be null when the table has none open. It is read only before the dialog opens;
    // the callback captures copies of the dish and the table id, so it does not depend on this
    // pointer later.
    const Order* bill = billOf(tableId);
    const BuffetContext buffet =
        waiter::cartBuffet(state_.cart(tableId), socket().buffetItemIds(), bill);
    // The callback can run after the station has closed; the guarded pointer then reads null and
    // the choice is dropped.
    QPointer<ServerScreen> self = this;
    showOptionsDialog(
        this, item, isBuffetFree(item, buffet), scope_.locale().locale(), scope_.l10n(),
        [self, item, tableId](const std::optional<TextMap>& selection) {
            // The cart is looked up only now: it may have changed
            // while the dialog was open.
            if (!self || !selection)
                return;
            self->updateState([&](ServerState& s) { s.addToCart(tableId, item, *selection); });
        });
}

void ServerScreen::addQuickItemByCode(const QString& typed, const QString& tableId) {
    // The search and the error message both use the code returned here, not the raw typed text.
    const QString code = waiter::quickAddCode(typed);
    if (code.isEmpty())
        return;
    const MenuItem* found = waiter::findQuickAddDish(socket().menu(), code);
    if (!found) {
        showSnack(waiter::text(Text::dishCodeNotFound, scope_.locale().locale(), "code", code),
                  int(ui::SnackKind::Error), ui::SnackBar::defaultDurationMs);
        return;
    }
    const MenuItem item = *found; // the menu may change while a dialog is open
    addMenuItemToCart(item, tableId);
    // An empty change still asks for a refresh and calls the listeners and the rebuild hook,
    // whether or not the dish reached the cart.
    updateState([](ServerState&) {});
}

void ServerScreen::submitOrder(const QString& tableId) {
    // This snapshot supplies both the lines that are planned and the serials recorded as sent, so
    // the two cannot differ. A table with an entry in the sending list is refused here, which
    // keeps the same portions from going out twice; an unconfirmed entry still counts, so the
    // block lasts until the ticket is confirmed or refused.
    const QList<CartItem> cart = state_.cart(tableId);
    if (cart.isEmpty() || state_.sendingFor(tableId))
        return;
    SocketService& s = socket();
    if (!s.isConnected()) {
        // Nothing goes out and nothing is made locally: the cart stays.
        showSnack(t(Text::notConnected), int(ui::SnackKind::Error),
                  ui::SnackBar::defaultDurationMs);
        return;
    }
    // The inputs are gathered by value, including a copy of the bill, so the plan is worked out
    // without holding a pointer to the store's order. Without a bill or a chosen guest count those
    // fields stay unset.
    waiter::SubmitInputs in;
    in.tableId = tableId;
    in.masterTableId = s.getMasterTableId(tableId);
    in.cart = cart;
    if (const Order* bill = billOf(tableId))
        in.bill = *bill;
    in.chosenGuests = state_.chosenGuests(tableId);
    in.needCutlery = state_.needCutlery;
    in.platformOrderId = state_.platformOrderIds.value(tableId);
    in.locale = scope_.locale().locale();
    const waiter::Submission plan = waiter::planSubmission(in);

    // Records what confirm() needs later: the serials tell sent portions from ones added while
    // waiting, and the guest count shows whether the waiter changed it meanwhile.
    waiter::SentCart sent;
    sent.tableId = tableId;
    for (const CartItem& entry : cart)
        sent.serials.insert(entry.serial);
    sent.guests = in.chosenGuests;
    if (plan.kind == waiter::Submission::Kind::place) {
        // Set only for a new order. An addition to an existing takeaway bill leaves it false, so
        // its confirmation does not reset the cutlery choice or the platform id.
        sent.newTakeawayOrder = waiter::isTakeawayTable(tableId);
        sent.ticket =
            s.placeOrder(plan.lines, plan.tableId, plan.customerName, plan.needSeats, plan.details);
    } else {
        sent.ticket = s.appendToOrder(plan.orderId, plan.lines, plan.message);
        // A changed guest count travels as a separate call next to the added lines; the ticket
        // kept above belongs to the lines alone.
        if (plan.guestUpdate)
            s.updateOrderInfo(plan.orderId, *plan.guestUpdate);
    }
    qDebug().noquote() << QStringLiteral("[Server] cart of table ") + tableId +
                              QStringLiteral(" sent as ") + sent.ticket;
    // The cart itself is not emptied here. The ticket in this entry is what onDelivery() uses to
    // find the table again.
    updateState([&](ServerState& state) { state.sending.append(sent); });
}

void ServerScreen::onDelivery(const OrderDeliveryReport& report) {
    ServerState::Outcome outcome = ServerState::Outcome::unknown;
    QString table;
    // The table has to be looked up before the state changes, because confirming or refusing
    // removes the entry from the list. The name is needed only for the unconfirmed message.
    for (const waiter::SentCart& sent : state_.sending) {
        if (sent.ticket == report.ticket)
            table = sent.tableId;
    }
    // The change runs before updateState() returns, so the outcome captured by reference is
    // already set when the switch below reads it.
    updateState([&](ServerState& s) {
        switch (report.delivery) {
        case OrderDelivery::confirmed:
            outcome = s.confirm(report.ticket);
            break;
        case OrderDelivery::refused:
            outcome = s.refuse(report.ticket);
            break;
        case OrderDelivery::unconfirmed:
            outcome = s.markUnconfirmed(report.ticket);
            break;
        }
    });
    switch (outcome) {
    case ServerState::Outcome::unknown:
        return; // another screen's order
    case ServerState::Outcome::confirmed:
        showSnack(scope_.l10n().orderPlacedSuccess(), int(ui::SnackKind::Success),
                  ui::SnackBar::defaultDurationMs);
        return;
    case ServerState::Outcome::refused:
        // The store's own words; the cart is still there to send again.
        showSnack(report.message.isEmpty() ? t(Text::notConnected) : report.message,
                  int(ui::SnackKind::Error), ui::SnackBar::defaultDurationMs);
        return;
    case ServerState::Outcome::unconfirmed:
        // Carts of several tables can be on their way at once, so the message names the table. The
        // entry stays in the list, and a later report with the same ticket can still confirm or
        // refuse it.
        showSnack(waiter::tableDisplayName(table, scope_.locale().locale()) + QStringLiteral(": ") +
                      t(Text::orderNotConfirmed),
                  int(ui::SnackKind::Warning), ui::SnackBar::defaultDurationMs);
        return;
    }
}

void ServerScreen::updateGuestCount(int count, const QString& tableId) {
    updateState([&](ServerState& s) { s.tableGuestCounts[tableId] = count; });
    if (const Order* bill = billOf(tableId)) {
        // The id is copied first so that the call does not depend on the bill pointer while the
        // order is being updated.
        const QString orderId = bill->id;
        socket().updateOrderInfo(orderId, count);
    }
}

// ---- the bill ----------------------------------------------------------------------

void ServerScreen::setLineStatus(const QString& orderId, const QString& lineId,
                                 OrderStatus status) {
    // Nothing is changed in the station's own state here; the callback speaks up only when the
    // change does not hold, and only if the station still exists.
    QPointer<ServerScreen> self = this;
    socket().updateItemStatus(orderId, lineId, status, this, [self](bool holds) {
        if (self && !holds)
            self->showSnack(self->t(Text::networkErrorRetry), int(ui::SnackKind::Error),
                            kLineFailureSnackMs);
    });
}

void ServerScreen::markAllServed(const Order& order) {
    const QStringList ids = waiter::unfinishedLineIds(order);
    if (ids.isEmpty())
        return;
    QPointer<ServerScreen> self = this;
    // One batch with one callback gives a single message on failure instead of one for each line.
    socket().batchUpdateItemsStatus(order.id, ids, OrderStatus::ready, this, [self](bool holds) {
        if (self && !holds)
            self->showSnack(self->t(Text::networkErrorRetry), int(ui::SnackKind::Error),
                            kAllLinesFailureSnackMs);
    });
}

void ServerScreen::checkout(const Order& order) {
    SocketService& s = socket();
    if (!s.isConnected()) {
        // A payment that only this terminal knows of is no payment.
        showSnack(t(Text::notConnected), int(ui::SnackKind::Error),
                  ui::SnackBar::defaultDurationMs);
        return;
    }
    // The name and id are copied before the calls below, since the order is only a reference and
    // those calls change its status.
    const QString name = waiter::tableDisplayName(order.tableId, scope_.locale().locale());
    const QString orderId = order.id;
    // Checkout takes two passes: the first marks an unpaid bill as paid, and a later one, finding
    // it paid, completes it.
    if (order.isPaid) {
        s.updateOrderStatus(orderId);
        showSnack(scope_.l10n().pickupCompletedSnackBar(name), int(ui::SnackKind::Success),
                  ui::SnackBar::defaultDurationMs);
    } else {
        s.markAsPaid(orderId);
        showSnack(scope_.l10n().checkedOutSnackBar(name), int(ui::SnackKind::Success),
                  ui::SnackBar::defaultDurationMs);
    }
}

void ServerScreen::handlePrintOrder(const Order& order, bool forceSelect,
                                    const std::optional<QString>& overrideLang,
                                    const std::optional<QString>& overrideScript) {
    // The argument order differs from this method's own: forceSelect goes last here, after the two
    // overrides. Swapping it with the literal false would still compile.
    SmartPrintHelper::printOrder(this, scope_, order, false, overrideLang, overrideScript,
                                 forceSelect);
}

void ServerScreen::openAdjustmentDialog(const QString& tableId,
                                        const std::optional<QString>& orderId) {
    CustomAdjustmentDialog::Options options;
    options.tableId = tableId;
    options.orderId = orderId;
    CustomAdjustmentDialog::show(this, socket(), std::move(options));
}

} // namespace talvorin
