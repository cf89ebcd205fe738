/*
 * Prints receipts on a printer reached through a device file. A receipt is rendered to a bitmap,
 * encoded as ESC/POS bytes and put in queue_; startNextJob gives the front job to a
 * DeviceJobWriter, and jobFinished starts the one after it. Connecting merely proves that the
 * device opens, so the lasting state is a path, which each job reads when its turn comes. Bytes
 * still needed after a broken job wait in owed_ and go in front of the next job for the same path.
 * Call init first: it fills the device list and tries the printer used last.
 */
#include "services/printing_handler_linux.h"

#include "platform/escpos_encoder.h"
#include "platform/preference_store.h"
#include "services/printing_handler_io_linux.h"
// The one place where a service reaches up into the widgets: the printer
// prints a bitmap, and that bitmap is the receipt widget laid out at the
// paper's width and rendered off screen (captureReceipt). Nothing else of
// the UI is used here; the request itself is a service record.
#include "widgets/receipt_widget.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace talvorin {
namespace {

const QString kLastPrinterKey = QStringLiteral("last_linux_printer");
const QString kNotConnected = QStringLiteral("Printer not connected");
const QString kNoDevice = QStringLiteral("Device file does not exist");
const QString kPermission = QStringLiteral("Permission denied. Try: sudo usermod -a -G lp $USER");

void log(const QString& line) {
    qDebug().noquote() << line;
}

} // namespace

// Keeps the default deviceRoot unless the variable names an existing folder by absolute path; a
// relative one would depend on the working directory.
PrintingHandlerSettings PrintingHandlerSettings::fromEnvironment() {
    PrintingHandlerSettings settings;
    if (!qEnvironmentVariableIsSet(kDeviceFolderVariable))
        return settings;
    const QString folder = qEnvironmentVariable(kDeviceFolderVariable);
    const QFileInfo info(folder);
    if (info.isAbsolute() && info.isDir()) {
        // The cleaning works on the text alone: /tmp/a/../lp/ becomes /tmp/lp, and links are not
        // resolved.
        settings.deviceRoot = QDir::cleanPath(info.absoluteFilePath());
        log(QStringLiteral("Printer devices are looked for in ") + settings.deviceRoot);
    } else {
        log(QString::fromLatin1(kDeviceFolderVariable) + QStringLiteral(" ignored (") + folder +
            QStringLiteral(" is no absolute path to a folder); printer devices are looked for "
                           "in /dev"));
    }
    return settings;
}

// The handler keeps a reference to the preferences, so the store must outlive it. The caller still
// has to call init.
std::unique_ptr<PrintingHandler> getPrintingHandler(PrintingHandler::ChangeCallback onChanged,
                                                    PreferenceStore& preferences,
                                                    PrintingHandlerSettings settings) {
    return std::make_unique<LinuxPrintingHandler>(std::move(onChanged), preferences,
                                                  std::move(settings));
}

LinuxPrintingHandler::LinuxPrintingHandler(ChangeCallback onChanged, PreferenceStore& preferences,
                                           PrintingHandlerSettings settings)
    : onChanged_(std::move(onChanged))
    , preferences_(preferences)
    , settings_(std::move(settings))
    , context_(std::make_unique<QObject>()) {}

LinuxPrintingHandler::~LinuxPrintingHandler() = default;

void LinuxPrintingHandler::changed() {
    if (onChanged_)
        onChanged_();
}

// The scan must come first, because tryAutoConnect accepts a saved path only if devices_ lists it.
void LinuxPrintingHandler::init() {
    getDevices();
    tryAutoConnect();
}

// A scan error is only logged: the list is replaced by whatever paths came back. The connection is
// left alone, even if its device is no longer listed.
void LinuxPrintingHandler::getDevices() {
    const DeviceScan scan = scanPrinterDevices(settings_.deviceRoot);
    if (!scan.error.isEmpty())
        log(QStringLiteral("Error scanning devices: ") + scan.error);
    devices_ = scan.paths;
    changed();
}

std::optional<QString> LinuxPrintingHandler::connect(const QString& device) {
    // The first text goes to the log, the second to the caller. Any failure also drops an earlier
    // connection, even one to a different device.
    auto fail = [&](const QString& error, const QString& raised) {
        log(QStringLiteral("Error connecting to linux printer: ") + error);
        isConnected_ = false;
        connectedDevice_.reset();
        changed();
        return std::optional<QString>(raised);
    };
    // Only paths of the listing are ever opened. A printer plugged in since
    // the last scan is not in it yet: look again first.
    if (!devices_.contains(device))
        getDevices();
    if (!devices_.contains(device))
        return fail(kNoDevice, kNoDevice);
    const int fd = openPrinterDevice(device);
    if (fd < 0) {
        // Saved at once, since later library calls may overwrite errno.
        const int error = errno;
        const QString text = QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOENT)
            return fail(kNoDevice, kNoDevice);
        if (error == EACCES || error == EPERM || error == EROFS) {
            log(QStringLiteral("Permission denied for ") + device + QStringLiteral(": ") + text);
            return fail(text, kPermission);
        }
        // Switched off, unplugged, no reader on a pipe: not a permission matter.
        return fail(text, QStringLiteral("Cannot open printer device: ") + text);
    }
    ::close(fd);
    // Jobs still waiting in queue_ will go to this path; a writer already running was built with
    // its own.
    connectedDevice_ = device;
    isConnected_ = true;
    // A failed save does not undo the connection; it only affects which printer the next start
    // tries.
    if (!preferences_.setString(kLastPrinterKey, device))
        log(QStringLiteral("Could not save ") + kLastPrinterKey);
    changed();
    return std::nullopt;
}

// Leaves the running writer and the queue untouched: the current job goes on, while waiting ones
// fail in startNextJob unless a printer is connected again by then.
void LinuxPrintingHandler::disconnect() {
    isConnected_ = false;
    connectedDevice_.reset();
    changed();
}

void LinuxPrintingHandler::tryAutoConnect() {
    const std::optional<QString> last = preferences_.getString(kLastPrinterKey);
    if (!last || isConnected_)
        return;
    // The saved path survives a missing device, so a printer that is merely unplugged now can be
    // picked up at a later start.
    if (!devices_.contains(*last)) {
        log(QStringLiteral("Last used printer ") + *last +
            QStringLiteral(" not found in current scan."));
        return;
    }
    if (const auto error = connect(*last)) {
        log(QStringLiteral("Auto-connect failed for ") + *last + QStringLiteral(": ") + *error);
        preferences_.remove(kLastPrinterKey);
    }
}

void LinuxPrintingHandler::printOrder(const Order& order, const QStringList& buffetItemIds,
                                      const std::optional<QString>& operatorName,
                                      const std::optional<QString>& languageCode,
                                      const std::optional<QString>& scriptCode, PrintDone done) {
    // The braces fill ReceiptRequest by position: false marks a bill, and std::nullopt stands for
    // no category filter.
    printReceipt(
        {order, operatorName, false, languageCode, scriptCode, std::nullopt, buffetItemIds},
        std::move(done));
}

void LinuxPrintingHandler::printKitchenOrder(const Order& order, const QStringList& buffetItemIds,
                                             const std::optional<QStringList>& categoriesFilter,
                                             const std::optional<QString>& operatorName,
                                             const std::optional<QString>& languageCode,
                                             const std::optional<QString>& scriptCode,
                                             PrintDone done) {
    printReceipt(
        {order, operatorName, true, languageCode, scriptCode, categoriesFilter, buffetItemIds},
        std::move(done));
}

// Lays out a widget, so it must run on the GUI thread.
QImage LinuxPrintingHandler::captureReceipt(const ReceiptRequest& request) {
    return ReceiptWidget::capture(request);
}

// Uses the same capture as a print, so the preview matches the paper, and it needs no connected
// printer.
QByteArray LinuxPrintingHandler::getReceiptImage(const ReceiptRequest& request) {
    const QImage image = captureReceipt(request);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Reports through the event loop, so a caller does not get its callback while still inside
// printReceipt. With context_ as receiver, the call is dropped if the handler goes first.
void LinuxPrintingHandler::failLater(const QString& text, PrintDone done) {
    log(text);
    QTimer::singleShot(0, context_.get(), [done = std::move(done), text] {
        if (done)
            done(PrintOutcome::failure(text));
    });
}

// The connection is checked before the costly rendering. The bytes are fixed here, so changes to
// the order while the job waits do not reach the paper.
void LinuxPrintingHandler::printReceipt(const ReceiptRequest& request, PrintDone done) {
    if (!isConnected_ || !connectedDevice_) {
        failLater(kNotConnected, std::move(done));
        return;
    }
    const QImage image = captureReceipt(request);
    if (image.isNull()) {
        failLater(QStringLiteral("Failed to capture receipt image"), std::move(done));
        return;
    }
    QByteArray job = escpos::encodeJob(image);
    if (job.isEmpty()) {
        failLater(QStringLiteral("Error printing on Linux: cannot convert the receipt image"),
                  std::move(done));
        return;
    }
    queue_.push_back({std::move(job), std::move(done)});
    startNextJob();
}

// Runs at most one writer at a time. The loop goes round again only after a job failed for want of
// a connection, so three jobs waiting at a disconnect give three failures.
void LinuxPrintingHandler::startNextJob() {
    while (!activeWriter_ && !queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // The printer may have been disconnected while the job waited.
        if (!isConnected_ || !connectedDevice_) {
            failLater(kNotConnected, std::move(job.done));
            continue;
        }
        const QString path = *connectedDevice_;
        // Recovery bytes complete a command that one particular device is stuck in; another
        // printer would misread them. The paths are compared only when a job starts.
        if (!owed_.isEmpty() && owedPath_ != path) {
            log(QStringLiteral("Printer changed to ") + path +
                QStringLiteral("; the recovery owed to ") + owedPath_ +
                QStringLiteral(" is dropped"));
            owed_.clear();
        }
        // Marks where the job begins in the joined bytes: with 40 owed and a job of 1000, the
        // writer gets 1040 and the job starts at offset 40.
        const qsizetype owedBefore = owed_.size();
        if (owedBefore > 0)
            log(QStringLiteral("Bringing ") + path +
                QStringLiteral(" back to a known state after an unfinished job (") +
                QString::number(owedBefore) + QStringLiteral(" bytes)"));
        const QByteArray bytes = owed_ + job.bytes;
        auto* writer = new DeviceJobWriter(
            path, bytes, settings_.stallTimeout,
            [this, path, bytes, owedBefore, done = std::move(job.done)](const PrintOutcome& outcome,
                                                                        qsizetype written) {
                jobFinished(path, bytes, owedBefore, written, outcome, done);
            },
            context_.get());
        // Set before start, so that jobFinished would find the writer even if it were called from
        // within start.
        activeWriter_ = writer;
        writer->start();
    }
}

// Here `written` counts from the start of the joined bytes. With owedBefore 40, 25 written leaves
// bytes 25 to 39 owed and the job unseen by the printer; 140 written means 100 bytes of the job
// arrived, and recoveryAfter works from those.
void LinuxPrintingHandler::jobFinished(const QString& path, const QByteArray& bytes,
                                       qsizetype owedBefore, qsizetype written,
                                       const PrintOutcome& outcome, PrintDone done) {
    if (outcome.success) {
        owed_.clear();
        log(QStringLiteral("Printed successfully to ") + path);
    } else {
        // What the device took decides what it still needs: the rest of the
        // earlier recovery, or the recovery of this job.
        owed_ = written < owedBefore
                    ? bytes.mid(written, owedBefore - written)
                    : escpos::recoveryAfter(bytes.mid(owedBefore), written - owedBefore);
        owedPath_ = path;
        log(QStringLiteral("Error printing on Linux: ") + outcome.error);
    }
    // The call comes out of the writer's own callback, so deleting it directly would destroy an
    // object still in use.
    if (activeWriter_)
        activeWriter_->deleteLater();
    // Deferred deletion leaves the pointer set for now, and startNextJob does nothing while it is
    // set.
    activeWriter_.clear();
    startNextJob();
    // Last: the callback may destroy the handler.
    if (done)
        done(outcome);
}

} // namespace talvorin
