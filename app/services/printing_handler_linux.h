#pragma once

#include "services/printing_handler.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

namespace talvorin {

class DeviceJobWriter;

/// The device-file printer (see PrintingHandler). The printer is a device
/// file from the listing of the device folder; the path of the last
/// successful connection is kept under the preference "last_linux_printer"
/// (written on every successful connection, kept on disconnection, removed
/// only when the reconnection at start fails).
///
/// Prints are queued and written one after the other, each as one ESC/POS
/// job, so two jobs never interleave on the paper. A job is written without
/// blocking the loop and fails when the device takes no byte for the stall
/// time-out. The connection is looked at again when a job's turn comes, so a
/// printer disconnected meanwhile fails that print.
///
/// A job that fails after part of it reached the device leaves the printer
/// inside a command. The bytes that bring it back to a known state
/// (escpos::recoveryAfter) go to that device before its next job, in the same
/// write, so the next ticket is never read as the rest of the broken one.
///
/// A connect to a path that the last scan did not list rescans first: a
/// printer plugged in since then is found; still only listed paths are opened.
class LinuxPrintingHandler : public PrintingHandler {
public:
    LinuxPrintingHandler(ChangeCallback onChanged, PreferenceStore& preferences,
                         PrintingHandlerSettings settings = {});
    ~LinuxPrintingHandler() override;

    const QStringList& devices() const override { return devices_; }
    std::optional<QString> connectedDevice() const override { return connectedDevice_; }
    bool isConnected() const override { return isConnected_; }

    void init() override;
    void getDevices() override;
    [[nodiscard]] std::optional<QString> connect(const QString& device) override;
    void disconnect() override;

    void printOrder(const Order& order, const QStringList& buffetItemIds,
                    const std::optional<QString>& operatorName,
                    const std::optional<QString>& languageCode,
                    const std::optional<QString>& scriptCode, PrintDone done) override;
    void printKitchenOrder(const Order& order, const QStringList& buffetItemIds,
                           const std::optional<QStringList>& categoriesFilter,
                           const std::optional<QString>& operatorName,
                           const std::optional<QString>& languageCode,
                           const std::optional<QString>& scriptCode, PrintDone done) override;
    QByteArray getReceiptImage(const ReceiptRequest& request) override;

    /// Captures, converts and queues one job.
    void printReceipt(const ReceiptRequest& request, PrintDone done);

    /// The ticket picture at one pixel per dot; null when there is nothing to print.
    static QImage captureReceipt(const ReceiptRequest& request);

    const PrintingHandlerSettings& settings() const { return settings_; }

private:
    struct Job {
        QByteArray bytes;
        PrintDone done;
    };
    void tryAutoConnect();
    void changed();
    void failLater(const QString& text, PrintDone done);
    void startNextJob();
    void jobFinished(const QString& path, const QByteArray& bytes, qsizetype owedBefore,
                     qsizetype written, const PrintOutcome& outcome, PrintDone done);

    ChangeCallback onChanged_;
    PreferenceStore& preferences_;
    PrintingHandlerSettings settings_;
    QStringList devices_;
    std::optional<QString> connectedDevice_;
    bool isConnected_ = false;
    /// Parent of the writers and context of the deferred callbacks: going
    /// with the handler, it takes every pending callback with it.
    std::unique_ptr<QObject> context_;
    std::deque<Job> queue_;
    QPointer<DeviceJobWriter> activeWriter_;
    /// What the device at owedPath_ still needs before a job can start there.
    QByteArray owed_;
    QString owedPath_;
};

} // namespace talvorin
