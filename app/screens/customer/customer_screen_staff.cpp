// The staff entrance of the customer screen (PIN, staff sheet, stations),
// the kiosk's table binding and the guests' call for staff.
#include "screens/customer/customer_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/customer/call_service_dialog.h"
#include "screens/customer/set_table_dialog.h"
#include "screens/customer/staff_action_sheet.h"
#include "screens/customer/staff_pin_dialog.h"
#include "screens/station_navigator.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QPointer>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {
// The joins in this file that use this role carry no PIN; those for a staff role pass the PIN that
// was entered.
const QString kCustomerRole = QStringLiteral("customer");
} // namespace

// The PIN is not stored in the screen: it travels through the callbacks, from this dialog to the
// action sheet and on to joinRole. The dialog may outlive the screen, so the callback holds a
// QPointer, which turns null when the screen is destroyed, and then does nothing.
void CustomerScreen::showStaffPinDialog() {
    QPointer<CustomerScreen> self = this;
    talvorin::showStaffPinDialog(this, scope_, [self](const QString& pin) {
        if (self)
            self->showStaffActionSheet(pin);
    });
}

void CustomerScreen::showStaffActionSheet(const QString& pin) {
    QPointer<CustomerScreen> self = this;
    // The callback copies the PIN, because the reference taken here ends long before staff make a
    // choice.
    talvorin::showStaffActionSheet(this, scope_, state_.kioskTableId,
                                   [self, pin](StaffChoice choice) {
                                       if (self)
                                           self->onStaffChoice(int(choice), pin);
                                   });
}

// Ends the staff entrance by acting on the sheet's choice. The role is read from the connection,
// not handed over by the sheet; a missing role becomes an empty string. The table dialogs and the
// stations run on after this returns, so their own callbacks bring the kiosk back to the customer
// role.
void CustomerScreen::onStaffChoice(int choice, const QString& pin) {
    SocketService& s = socket();
    const QString role = s.role().value_or(QString());
    switch (StaffChoice(choice)) {
    case StaffChoice::None:
        // A kiosk left alone after a login must not keep the staff role.
        rejoinCustomer();
        return;
    case StaffChoice::SetTable:
        showSetTableNumberDialog();
        return;
    case StaffChoice::OpenStation:
        navigateToStaffScreen(role, pin);
        return;
    case StaffChoice::OpenCashier: {
        s.joinRole(role, pin);
        QPointer<CustomerScreen> self = this;
        // Both ways out lead to rejoinCustomer: the callback given to the station, and the branch
        // for a station that could not be opened, where the staff role joined just above would
        // otherwise remain.
        if (!openStation(this, scope_, Station::Cashier, [self] {
                if (self)
                    self->rejoinCustomer();
            }))
            rejoinCustomer();
        return;
    }
    case StaffChoice::EditMenu:
        s.joinRole(role, pin);
        showSnack(QStringLiteral("已开启店长编辑模式：可直接点击菜品“编辑”按钮修改，或点击右上角“+”"
                                 "添加新菜品"),
                  int(ui::SnackKind::Info), 4000);
        openMenuEditor(std::nullopt);
        return;
    case StaffChoice::Unbind:
        confirmUnbindTable();
        return;
    }
}

void CustomerScreen::navigateToStaffScreen(const QString& role, const QString& pin) {
    // The role is checked before the join, so one that has no station is never joined with the PIN
    // and the kiosk goes straight back to being a customer.
    if (stationForRole(role) == Station::None) {
        rejoinCustomer();
        return;
    }
    socket().joinRole(role, pin);
    QPointer<CustomerScreen> self = this;
    if (!openStation(this, scope_, role, [self] {
            if (self)
                self->rejoinCustomer();
        }))
        rejoinCustomer();
}

// Passes the table currently held in state_, or none when unbound. A caller that changes the
// binding must therefore update state_.kioskTableId before calling this.
void CustomerScreen::rejoinCustomer() {
    socket().joinRole(kCustomerRole, std::nullopt, state_.kioskTableId);
}

// ---- the kiosk's table ----------------------------------------------------------

void CustomerScreen::showSetTableNumberDialog() {
    QPointer<CustomerScreen> self = this;
    showSetTableDialog(this, scope_.l10n(), state_.kioskTableId,
                       [self](const std::optional<QString>& tableId) {
                           if (!self)
                               return;
                           // A missing id means no table was chosen: the binding stays as it was
                           // and only the customer role is restored. saveKioskTable does its own
                           // join with the new table.
                           if (tableId)
                               self->saveKioskTable(*tableId);
                           else
                               self->rejoinCustomer();
                       });
}

void CustomerScreen::saveKioskTable(const QString& tableId) {
    // Has to run before kioskTableId is overwritten below, or the two would always match. Moving
    // from table 5 to 8 empties the cart, confirming 5 again keeps it, and an unbound kiosk
    // compares as an empty id, so binding it to 5 empties the cart too.
    if (tableId != state_.kioskTableId.value_or(QString()))
        state_.cart.clear();
    socket().saveKioskTableId(tableId);
    state_.kioskTableId = tableId;
    socket().joinRole(kCustomerRole, std::nullopt, tableId);
    requestRefresh();
    showSnack(QStringLiteral("已成功将本平板绑定为 ") + tableId + QStringLiteral(" 号桌"),
              int(ui::SnackKind::Info));
}

void CustomerScreen::confirmUnbindTable() {
    // Copied for the question's wording only; the answer callback works on the state as it is when
    // staff reply.
    const QString table = state_.kioskTableId.value_or(QString());
    QPointer<CustomerScreen> self = this;
    ui::Dialog* dialog = ui::Dialog::confirm(
        this, QStringLiteral("确认解除桌号绑定？"),
        QStringLiteral("解除后该平板将不再自动绑定 ") + table + QStringLiteral(" 号桌。"),
        QStringLiteral("解除绑定"), scope_.l10n().cancel(),
        [self](bool yes) {
            if (!self)
                return;
            // Declining still has to leave the staff role, and the rejoin carries the table that
            // remains bound.
            if (!yes) {
                self->rejoinCustomer();
                return;
            }
            // The id lives in two places, the service's saved copy and the screen's state, and
            // both are cleared before the join that announces a customer without a table.
            self->socket().saveKioskTableId(std::nullopt);
            self->state_.kioskTableId.reset();
            self->requestRefresh();
            self->socket().joinRole(kCustomerRole, std::nullopt, std::nullopt);
            self->showSnack(QStringLiteral("已解除桌号绑定"), int(ui::SnackKind::Neutral), 4000);
        },
        ui::Dialog::ConfirmStyle::Destructive);
    if (dialog)
        dialog->setObjectName(QStringLiteral("unbind_table_dialog"));
}

// ---- calling staff ------------------------------------------------------------------

void CustomerScreen::showCallServiceDialog() {
    if (!state_.hasTable())
        return;
    // The dereference relies on the hasTable check above. Table and name are copied into the
    // callback, so the call goes out for the table at which the dialog was opened, even if the
    // binding changes meanwhile.
    const QString table = *state_.kioskTableId;
    QString name = state_.customerName.value_or(QString());
    // An empty name counts as missing, so the connection's name is used then as well; if that is
    // absent too, the call goes out with an empty name.
    if (name.isEmpty())
        name = socket().customerName().value_or(QString());
    QPointer<CustomerScreen> self = this;
    talvorin::showCallServiceDialog(this, scope_.locale().locale(), scope_.l10n(), table,
                                    [self, table, name](const QString& reason) {
                                        if (self)
                                            self->callService(table, name, reason);
                                    });
}

void CustomerScreen::callService(const QString& tableId, const QString& customerName,
                                 const QString& reason) {
    ui::SnackBarHost* bars = ui::SnackBarHost::of(this);
    // Without a socket the call would go nowhere; the guest must not be told
    // that staff are on their way.
    if (!socket().hasSocket()) {
        if (bars)
            bars->show(callServiceUnavailableText(scope_.locale().locale()), ui::SnackKind::Error,
                       5000);
        return;
    }
    // Sent before the snack bar host is checked, so a missing host costs the guest the
    // confirmation but not the call.
    socket().callService(tableId, customerName, reason);
    if (!bars)
        return;
    ui::SnackBar bar;
    bar.text = callServiceSentText(reason);
    bar.kind = ui::SnackKind::Success;
    bar.icon = ui::Icon::icon(ui::Icon::CheckCircle, QColor(Palette::white));
    bar.floating = true;
    bars->show(bar);
}

} // namespace talvorin
