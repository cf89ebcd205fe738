#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

/// The stations' printer dialog for the terminal's own thermal printer. It
/// holds no printer state: every change of the printing service (a finished
/// rescan, a connection, a disconnection, the automatic printing switch)
/// rebuilds its content in place, once per event-loop turn.
///
/// The kinds differ in what they show around the device list:
///
/// | kind      | switch "Print Kitchen" | not connected subtitle | heading | no device        | a connection that holds | actions         |
/// |-----------|------------------------|------------------------|---------|------------------|-------------------------|-----------------|
/// | Kitchen   | yes                    | none                   | none    | empty list       | dialog stays            | Close           |
/// | Workbench | no                     | "Please select..."     | yes     | "No printer ..." | dialog closes           | Refresh, Cancel |
/// | Cashier   | no                     | "Please select..."     | yes     | "—"              | dialog stays            | Refresh, Close  |
///
/// A tap on a device row connects it; a connection that fails (the device
/// went away, no permission) leaves the status row at "No printer
/// connected" and says why in a red snack bar.
///
/// Element names: "printer_dialog" (the dialog), "printer_dialog_auto_print"
/// (the switch), "printer_dialog_status", "printer_dialog_status_title",
/// "printer_dialog_unlink", "printer_dialog_devices_heading",
/// "printer_dialog_device_<index>", "printer_dialog_no_devices",
/// "printer_dialog_refresh", "printer_dialog_close" (Close or Cancel).
enum class PrinterDialogKind { Kitchen, Workbench, Cashier };

class PrinterDialogContent : public QWidget {
    Q_OBJECT
public:
    PrinterDialogContent(AppScope& scope, PrinterDialogKind kind, QWidget* parent = nullptr);

    /// Rebuilds from the printing service now.
    void refresh();
    QStringList shownDevices() const { return shown_; }
    /// At least kMinWidth wide: the dialog takes its width from here.
    QSize sizeHint() const override;
    static constexpr int kMinWidth = 400;

Q_SIGNALS:
    /// A tapped device is now the connected printer.
    void deviceConnected();

private:
    void connectDevice(const QString& device);

    AppScope& scope_;
    const PrinterDialogKind kind_;
    CoalescedCall* refreshLater_ = nullptr;
    QWidget* status_ = nullptr;
    QVBoxLayout* devices_ = nullptr;
    QStringList shown_;
};

/// Opens the printer dialog over the window of `anyWidget` and starts a
/// rescan of the devices without waiting for it.
void showPrinterDialog(QWidget* anyWidget, AppScope& scope, PrinterDialogKind kind);

/// "USB Port", the subtitle of every device row.
QString usbPortText();
/// "Unknown": a connected printer whose path is not known.
QString unknownDeviceText();
/// "❌ <device>: <reason>".
QString connectFailedText(const QString& device, const QString& reason);

} // namespace talvorin
