// Device files of the printer: listing, opening and non-blocking job writes.
#include "services/printing_handler_io_linux.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <utility>

namespace talvorin {
namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Calls `entry` with the name of every entry of a folder, in listing order,
// until it returns false. Returns the error text, empty when none; a missing
// folder is no error.
template <typename F> QString listFolder(const QString& folder, F entry) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return folder + QStringLiteral(": ") + errorText(errno);
    }
    QString error;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            if (errno != 0)
                error = folder + QStringLiteral(": ") + errorText(errno);
            break;
        }
        const QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!entry(name))
            break;
    }
    ::closedir(dir);
    return error;
}

// write(2) with SIGPIPE held back: a reader that goes away must fail the
// print, not end the program. A SIGPIPE raised by this write is taken off
// the thread's pending set before the mask is restored.
ssize_t writeWithoutSigpipe(int fd, const char* data, size_t size) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t n = ::write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

} // namespace

DeviceScan scanPrinterDevices(const QString& deviceRoot) {
    DeviceScan scan;
    QSet<QString> found;
    const QString usb = deviceRoot + QStringLiteral("/usb");
    QString error = listFolder(usb, [&](const QString& name) {
        if (name.contains(QLatin1String("lp")))
            found.insert(usb + QLatin1Char('/') + name);
        return true;
    });
    if (found.isEmpty()) {
        static const QRegularExpression numbered(QStringLiteral("^lp\\d+$"));
        const QString rootError = listFolder(deviceRoot, [&](const QString& name) {
            if (!numbered.match(name).hasMatch())
                return true;
            found.insert(deviceRoot + QLatin1Char('/') + name);
            return false; // only the first one listed
        });
        if (error.isEmpty())
            error = rootError;
    }
    scan.paths = QStringList(found.cbegin(), found.cend());
    scan.paths.sort();
    scan.error = error;
    return scan;
}

int openPrinterDevice(const QString& path) {
    // No O_CREAT and no O_TRUNC: a printer that went away must not become
    // a regular file that "prints" fine.
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

DeviceJobWriter::DeviceJobWriter(QString path, QByteArray bytes,
                                 std::chrono::milliseconds stallTimeout, Finished finished,
                                 QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , bytes_(std::move(bytes))
    , stallTimeout_(stallTimeout)
    , finished_(std::move(finished)) {
    stallTimer_.setSingleShot(true);
    QObject::connect(&stallTimer_, &QTimer::timeout, this, [this] {
        finish(PrintOutcome::failure(
            QStringLiteral("Printer stopped taking data: nothing written for %1 ms "
                           "(%2 of %3 bytes sent)")
                .arg(stallTimeout_.count())
                .arg(written_)
                .arg(bytes_.size())));
    });
}

DeviceJobWriter::~DeviceJobWriter() {
    closeDevice();
}

void DeviceJobWriter::start() {
    QMetaObject::invokeMethod(this, &DeviceJobWriter::open, Qt::QueuedConnection);
}

void DeviceJobWriter::open() {
    fd_ = openPrinterDevice(path_);
    if (fd_ < 0) {
        const int error = errno;
        finish(PrintOutcome::failure(error == ENOENT
                                         ? QStringLiteral("Device file does not exist")
                                         : QStringLiteral("Cannot open ") + path_ +
                                               QStringLiteral(": ") + errorText(error)));
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    notifier_->setEnabled(false);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, &DeviceJobWriter::writeSome);
    stallTimer_.start(stallTimeout_);
    writeSome();
}

void DeviceJobWriter::writeSome() {
    if (done_)
        return;
    notifier_->setEnabled(false);
    while (written_ < bytes_.size()) {
        const ssize_t n = writeWithoutSigpipe(fd_, bytes_.constData() + written_,
                                              size_t(bytes_.size() - written_));
        if (n > 0) {
            written_ += n;
            stallTimer_.start(stallTimeout_); // it took bytes: not stalled
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            notifier_->setEnabled(true); // the loop calls again when it takes more
            return;
        }
        finish(PrintOutcome::failure(QStringLiteral("Cannot write to ") + path_ +
                                     QStringLiteral(": ") + errorText(errno)));
        return;
    }
    finish(PrintOutcome::ok());
}

void DeviceJobWriter::closeDevice() {
    if (notifier_) {
        // Possibly called from the notifier's own signal: let it go later.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void DeviceJobWriter::finish(PrintOutcome outcome) {
    if (done_)
        return;
    done_ = true;
    stallTimer_.stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd_ >= 0) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && outcome.success && errno != EINTR)
            outcome = PrintOutcome::failure(QStringLiteral("Cannot write to ") + path_ +
                                            QStringLiteral(": ") + errorText(errno));
    }
    if (finished_)
        finished_(outcome, written_);
}

} // namespace talvorin
