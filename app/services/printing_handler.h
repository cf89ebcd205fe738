#pragma once

#include "services/receipt_request.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace talvorin {

class PreferenceStore;

/// How a print ended: success, or a failure with its text.
struct PrintOutcome {
    bool success = false;
    QString error; // empty on success

    static PrintOutcome ok() { return {true, {}}; }
    static PrintOutcome failure(QString text) { return {false, std::move(text)}; }
};

/// Called once per print, always later from the event loop (never from inside
/// the print call); never called after the handler is destroyed.
using PrintDone = std::function<void(const PrintOutcome&)>;

/// The terminal's access to its local thermal printer: finds the printer
/// device files, connects one, remembers it, and prints bills and kitchen
/// tickets as ESC/POS raster jobs. Everything runs on the event loop; a
/// print never blocks it.
class PrintingHandler {
public:
    /// Called after every change of the device list or the connection.
    using ChangeCallback = std::function<void()>;

    virtual ~PrintingHandler() = default;

    /// Printer device paths found by the last scan, sorted; empty at start.
    virtual const QStringList& devices() const = 0;
    /// The connected printer's path, or none.
    virtual std::optional<QString> connectedDevice() const = 0;
    virtual bool isConnected() const = 0;

    /// Scans the devices, then reconnects the printer used last.
    virtual void init() = 0;
    /// Rescans the device files; the connection is left as it is.
    virtual void getDevices() = 0;
    /// Connects a device of the listing after a write probe and remembers it.
    /// Returns none on success, else the failure text; a failure also drops
    /// the connection that existed before.
    [[nodiscard]] virtual std::optional<QString> connect(const QString& device) = 0;
    /// Forgets the connection; the remembered device stays.
    virtual void disconnect() = 0;

    /// Prints the bill of the order.
    virtual void printOrder(const Order& order, const QStringList& buffetItemIds,
                            const std::optional<QString>& operatorName,
                            const std::optional<QString>& languageCode,
                            const std::optional<QString>& scriptCode, PrintDone done) = 0;
    /// Prints the kitchen ticket of the order; a category filter keeps only
    /// the lines of those menu categories.
    virtual void printKitchenOrder(const Order& order, const QStringList& buffetItemIds,
                                   const std::optional<QStringList>& categoriesFilter,
                                   const std::optional<QString>& operatorName,
                                   const std::optional<QString>& languageCode,
                                   const std::optional<QString>& scriptCode, PrintDone done) = 0;
    /// PNG bytes of the bill or kitchen ticket, for previews; empty when there
    /// is nothing to print.
    virtual QByteArray getReceiptImage(const ReceiptRequest& request) = 0;
};

/// Settings of the device-file printer.
struct PrintingHandlerSettings {
    /// The variable that names the terminal's device folder (fromEnvironment).
    static constexpr char kDeviceFolderVariable[] = "TALVORIN_PRINTER_DEVICE_FOLDER";

    /// The device folder: printers are "<root>/usb/*lp*", else the first
    /// "<root>/lp<digits>". Tests point it at a temporary folder.
    QString deviceRoot = QStringLiteral("/dev");
    /// A print fails when the device takes no byte for this long.
    std::chrono::milliseconds stallTimeout{10000};

    /// The terminal's settings: the device folder is the one the variable
    /// TALVORIN_PRINTER_DEVICE_FOLDER names when that is an absolute path to
    /// an existing folder (the demo gives its terminal a virtual printer so),
    /// else /dev (logged when the variable is set). The variable only names
    /// the folder to list: device paths still come from its listing.
    static PrintingHandlerSettings fromEnvironment();
};

/// The platform's implementation (LinuxPrintingHandler on Linux, built from
/// the platform's own sources): a system without the device folders simply
/// lists no printer.
std::unique_ptr<PrintingHandler> getPrintingHandler(PrintingHandler::ChangeCallback onChanged,
                                                    PreferenceStore& preferences,
                                                    PrintingHandlerSettings settings = {});

} // namespace talvorin
