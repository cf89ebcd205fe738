/*
 * Asks for a PIN and lets the socket service judge it, allowing a fixed number of refusals per
 * opening. A complete entry locks the boxes and starts a login; the answer either closes the
 * dialog and passes the PIN on, or unlocks the boxes for another try. Both callbacks share one
 * state object, because the dialog does not exist yet when they are built and may be gone when an
 * answer arrives.
 */
#include "screens/customer/staff_pin_dialog.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/snack_bar_host.h"
#include "services/socket_service.h"
#include "widgets/pin_input_widget.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace talvorin {

namespace {
constexpr int kPinLength = 8;
constexpr int kRetrySnackMs = 1000;

// Held by shared_ptr in the callbacks, so the count survives until a pending login has answered.
// The QPointers turn null once their widgets are destroyed.
struct PinDialogState {
    int failures = 0;
    QPointer<ui::Dialog> dialog;
    QPointer<PinInputWidget> field;
};
} // namespace

void showStaffPinDialog(QWidget* from, AppScope& scope,
                        std::function<void(const QString& pin)> onAccepted) {
    auto state = std::make_shared<PinDialogState>();
    QPointer<QWidget> opener = from;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    auto* field = new PinInputWidget(kPinLength, nullptr, content);
    // For eight boxes this is 8 * 35 + 9 * 6 = 334.
    field->setMinimumWidth(kPinLength * 35 + (kPinLength + 1) * 6);
    column->addWidget(field);
    state->field = field;

    // The PIN goes out once per complete entry; the boxes stay locked until
    // the answer is in.
    auto onCompleted = [state, opener, &scope, onAccepted](const QString& pin) {
        // The lock doubles as the mark of a login under way, so a second completion cannot start
        // another one.
        if (!opener || !state->field || state->field->isLocked())
            return;
        state->field->setLocked(true);
        scope.socket().login(pin, opener, [state, opener, pin, &scope, onAccepted](bool accepted) {
            if (!opener)
                return;
            // Checked before the dialog is, so an accepted PIN still reaches `onAccepted` when the
            // dialog was closed in the meantime.
            if (accepted) {
                if (state->dialog)
                    state->dialog->close();
                if (onAccepted)
                    onAccepted(pin);
                return;
            }
            // A refusal after the dialog was closed by hand needs no answer.
            if (!state->dialog)
                return;
            ++state->failures;
            const AppLocalizations& l10n = scope.l10n();
            ui::SnackBarHost* bars = ui::SnackBarHost::of(opener);
            // With three attempts the first refusal shows "(2)" and the second "(1)"; the third
            // skips this branch and closes the dialog.
            if (state->failures < kStaffPinAttempts) {
                if (state->field) {
                    // Without unlocking, the check at the start of `onCompleted` would drop the
                    // next entry.
                    state->field->setLocked(false);
                    state->field->clear();
                }
                if (bars)
                    bars->show(l10n.invalidPin() + QStringLiteral(" (") +
                                   QString::number(kStaffPinAttempts - state->failures) +
                                   QLatin1Char(')'),
                               ui::SnackKind::Error, kRetrySnackMs);
                return;
            }
            state->dialog->close();
            if (bars)
                bars->show(l10n.invalidPin(), ui::SnackKind::Error);
        });
    };
    field->setOnCompleted(std::move(onCompleted));

    ui::DialogOptions options;
    options.objectName = QStringLiteral("staff_pin_dialog");
    options.maxWidth = 520;
    ui::Dialog* dialog = ui::Dialog::open(from, scope.l10n().enterPin(), content, {}, {}, options);
    // Set only now, yet visible to the callbacks above, since they hold the same state object.
    state->dialog = dialog;
    if (dialog && dialog->titleLabel())
        dialog->titleLabel()->setAlignment(Qt::AlignCenter);
}

} // namespace talvorin
