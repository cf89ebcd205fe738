#pragma once

#include "services/printing_handler.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QSocketNotifier;

namespace talvorin {

/// The printer devices under a device folder, as printing_handler.h
/// describes: every entry of "<root>/usb" whose name contains "lp"; only when
/// there is none, the first entry "<root>/lp<digits>" in listing order.
/// Sorted. `error` is set (and the paths found so far kept) when a folder
/// that exists cannot be read; a missing folder is no error.
struct DeviceScan {
    QStringList paths;
    QString error;
};
DeviceScan scanPrinterDevices(const QString& deviceRoot);

/// Opens a printer device for writing without blocking and without creating
/// or truncating anything. Returns the descriptor, or -1 with errno set.
int openPrinterDevice(const QString& path);

/// Writes one job to a device without blocking the event loop: the
/// descriptor is non-blocking, the loop says when the device takes more
/// (QSocketNotifier), short writes are continued, and the job fails when the
/// device takes no byte for `stallTimeout`. `finished` is called exactly
/// once, from the event loop, never from inside start(); not at all when the
/// writer is destroyed first (the device is closed then). `finished` is
/// also told how many bytes the device took.
class DeviceJobWriter : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const PrintOutcome&, qsizetype written)>;

    DeviceJobWriter(QString path, QByteArray bytes, std::chrono::milliseconds stallTimeout,
                    Finished finished, QObject* parent = nullptr);
    ~DeviceJobWriter() override;

    void start();
    qsizetype bytesWritten() const { return written_; }

private:
    void open();
    void writeSome();
    void finish(PrintOutcome outcome);
    void closeDevice();

    QString path_;
    QByteArray bytes_;
    std::chrono::milliseconds stallTimeout_;
    Finished finished_;
    int fd_ = -1;
    qsizetype written_ = 0;
    bool done_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer stallTimer_;
};

} // namespace talvorin
