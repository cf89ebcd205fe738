#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

namespace cashier {

/// The content of the cashier's printer dialog: the status row (the
/// connected device with its unlink button, or "No printer connected"), the
/// heading "Available Devices" and one row per device file of the last
/// scan, the connected one highlighted. It is rebuilt in place after every
/// change of the printing service (a finished rescan, a connection, a
/// disconnection). A tap on a row connects that device; a failure shows a
/// red snack bar and the status row falls back to "No printer connected".
///
/// Element names: "printer_dialog_status", "printer_dialog_unlink",
/// "printer_dialog_device_<index>", "printer_dialog_no_devices".
class PrinterDialogContent : public QWidget {
    Q_OBJECT
public:
    PrinterDialogContent(AppScope& scope, QWidget* parent = nullptr);

    /// Rebuilds from the printing service now.
    void refresh();
    QStringList shownDevices() const { return shown_; }

private:
    void connectDevice(const QString& device);

    AppScope& scope_;
    CoalescedCall* refreshLater_ = nullptr;
    QWidget* status_ = nullptr;
    QVBoxLayout* devices_ = nullptr;
    QStringList shown_;
};

/// Opens the printer dialog over the window of `anyWidget` ("printer_dialog";
/// actions "printer_dialog_refresh", which rescans and keeps the dialog
/// open, and "printer_dialog_close") and starts a rescan without waiting.
void showPrinterDialog(QWidget* anyWidget, AppScope& scope);

} // namespace cashier
} // namespace talvorin
