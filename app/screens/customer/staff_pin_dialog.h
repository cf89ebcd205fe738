#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace talvorin {

class AppScope;

/// How many refused PINs one opening of the PIN dialog allows.
inline constexpr int kStaffPinAttempts = 3;

/// Opens the staff PIN dialog ("staff_pin_dialog") over the window of
/// `from`: the title "Enter PIN" and eight PIN boxes, no buttons; a tap
/// outside closes it. A complete PIN is checked with SocketService::login
/// while the boxes are locked. Accepted: the dialog closes and `onAccepted`
/// gets the PIN. Refused (also without a connection or after the login's
/// time-out): the boxes are emptied and a snack bar shows the attempts left;
/// the third refusal closes the dialog. Nothing runs once `from` is gone.
void showStaffPinDialog(QWidget* from, AppScope& scope,
                        std::function<void(const QString& pin)> onAccepted);

} // namespace talvorin
