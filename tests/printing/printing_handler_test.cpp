// The device-file printer against a temporary device folder: discovery,
// connection and reconnection, and jobs written to FIFOs and pseudo-terminals
// that the test reads back, including a printer that stops taking bytes.
#include "escpos_stream.h"
#include "receipt_fixtures.h"

#include "platform/escpos_encoder.h"
#include "platform/preference_store.h"
#include "services/printing_handler_linux.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace talvorin::test {
namespace {

constexpr int kWaitMs = 20000; // an upper bound for waiting, never a measured time

// The reading end of a FIFO, drained by the event loop (or not at all).
class FifoReader {
public:
    // Opened non-blocking, because a plain open for reading would wait until a writer appears. The
    // order matters to the tests: a FIFO without a reader refuses a non-blocking writer, so the
    // reader must exist before the handler connects.
    explicit FifoReader(const QString& path, bool drain = true) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd_, 0) << std::strerror(errno);
        if (drain)
            startDraining();
    }
    /// From now on the event loop reads whatever arrives.
    void startDraining() {
        // A second call, or one after close(), does nothing, so there is at most one notifier for
        // the descriptor.
        if (fd_ < 0 || notifier_)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drainNow(); });
        // Takes what already lies in the pipe at once, without waiting for the event loop to
        // report it.
        drainNow();
    }
    ~FifoReader() { close(); }
    /// Shrinks the pipe so that a job needs many partial writes.
    void shrinkPipe() { EXPECT_GT(::fcntl(fd_, F_SETPIPE_SZ, 4096), 0); }
    // Reads until the pipe has nothing more to give: zero when no writer has it open, a negative
    // result when it is empty for now. Both simply end the loop. Tests call this once more after a
    // print, because a successful job only means that its bytes went into the pipe, not that they
    // were read.
    void drainNow() {
        char buffer[1024];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
    }
    void close() {
        // The notifier goes before the descriptor, otherwise it would go on watching a number that
        // is closed or already reused for another file.
        notifier_.reset();
        if (fd_ >= 0)
            ::close(fd_);
        // Lets close() run twice, first by hand and then from the destructor, without closing a
        // foreign descriptor.
        fd_ = -1;
    }
    // Collects over the reader's whole life, so several jobs stand here one behind the other.
    QByteArray data;

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Gives the handler a temporary folder in place of the system's device folder. Regular files stand
// for printers that accept whatever is written, FIFOs for printers that can refuse, stall or
// vanish. Tests build the scene first, then the handler, and scan with getDevices() or init()
// before they look at the listing.
class PrintingHandlerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        root_ = path("dev");
        QDir().mkpath(root_);
        prefs_ = std::make_unique<PreferenceStore>(path("prefs.json"));
    }

    QString dev(const QString& relative) const { return root_ + '/' + relative; }
    // Creates the parent folder as well, so "usb/lp0" is enough to make the usb folder appear. The
    // content matters where a test later checks that connecting left it alone.
    void touch(const QString& relative, const QByteArray& content = {}) {
        QDir().mkpath(QFileInfo(dev(relative)).path());
        QFile f(dev(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void fifo(const QString& relative) {
        QDir().mkpath(QFileInfo(dev(relative)).path());
        ASSERT_EQ(::mkfifo(QFile::encodeName(dev(relative)).constData(), 0600), 0);
    }

    // The default stall limit of 10 seconds is shorter than kWaitMs, so a job that gets stuck ends
    // with its own error before the test's wait runs out. The callback points back at the fixture,
    // so handlers live inside the test body.
    std::unique_ptr<LinuxPrintingHandler>
    handler(std::chrono::milliseconds stall = std::chrono::milliseconds(10000)) {
        PrintingHandlerSettings settings;
        settings.deviceRoot = root_;
        settings.stallTimeout = stall;
        return std::make_unique<LinuxPrintingHandler>([this] { ++changes_; }, *prefs_, settings);
    }

    static ReceiptRequest sampleBill() { return bill(dineInOrder(), "en"); }

    // Prints and waits for the outcome.
    static PrintOutcome printAndWait(LinuxPrintingHandler& h, const ReceiptRequest& request) {
        std::optional<PrintOutcome> outcome;
        h.printReceipt(request, [&](const PrintOutcome& o) { outcome = o; });
        // A callback from inside printReceipt would reach callers that are not ready for it. This
        // check holds for prints that fail at once as well, such as one without a connected
        // printer.
        EXPECT_FALSE(outcome) << "the outcome must come from the event loop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        // If the wait ran out, the caller gets an ordinary failure to compare with and not an
        // empty optional.
        return outcome.value_or(PrintOutcome::failure("no outcome"));
    }

    QString root_;
    std::unique_ptr<PreferenceStore> prefs_;
    // Counts change callbacks. Tests set it back to zero just before the step they measure, so
    // that earlier scans do not count.
    int changes_ = 0;
};

// --- Discovery ------------------------------------------------------------------

// The entries of a folder in listing order whose names are numbered printers.
QStringList numberedInListingOrder(const QString& folder) {
    QStringList names;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened skips the loop and yields an empty list.
    while (const dirent* e = d ? ::readdir(d) : nullptr) {
        const QString n = QString::fromLocal8Bit(e->d_name);
        if (QRegularExpression("^lp\\d+$").match(n).hasMatch())
            names << n;
    }
    if (d)
        ::closedir(d);
    return names;
}

TEST_F(PrintingHandlerTest, DiscoveryPrefersUsbPrintersAndFallsBackToTheFirstNumberedOne) {
    // The two folders follow different rules. In usb, a name that contains "lp" counts and the
    // matches come back sorted; with lp1, lp0 and hiddev0 there, the result is lp0 and lp1. The
    // numbered devices beside it are read only if usb gives nothing, which is why lp0 is left out
    // of the first case and lp7 is found in the third.
    struct Case {
        const char* fault;
        QStringList files;
        QStringList expected; // relative to the device folder
    };
    const Case cases[] = {
        {"usb printers, sorted; other usb entries left out",
         {"usb/lp1", "usb/lp0", "usb/hiddev0", "lp0"},
         {"usb/lp0", "usb/lp1"}},
        {"usb entries are matched by 'lp' anywhere in the name",
         {"usb/printer-lp"},
         {"usb/printer-lp"}},
        {"an empty usb folder falls back to /dev/lpN", {"usb/hiddev0", "lp7"}, {"lp7"}},
        {"only lp followed by digits", {"lp", "lpx", "lp1a", "tty0", "usblp"}, {}},
        {"nothing there", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        QDir(root_).removeRecursively();
        QDir().mkpath(root_);
        for (const auto& f : c.files)
            touch(f);
        auto h = handler();
        changes_ = 0;
        h->getDevices();
        QStringList expected;
        for (const auto& e : c.expected)
            expected << dev(e);
        EXPECT_EQ(h->devices(), expected);
        // One notification for a scan, also when it finds nothing, so a listener can rely on
        // hearing that the scan has ended.
        EXPECT_EQ(changes_, 1);
    }
}

// The environment may only name the folder to list, and only as an
// absolute path to a folder; anything else leaves the terminal on /dev.
TEST_F(PrintingHandlerTest, TheDeviceFolderMayComeFromTheEnvironmentOnlyAsAFolder) {
    touch("usb/lp0");
    touch("not-a-folder");
    struct Case {
        const char* fault;
        std::optional<QString> value;
        QString root;
    };
    const Case cases[] = {
        {"unset: the system's folder", std::nullopt, "/dev"},
        {"an absolute folder is listed", root_, root_},
        {"a folder spelled with dots is cleaned", root_ + "/usb/..", root_},
        {"a relative path is refused", "dev", "/dev"},
        {"a file is no folder", dev("not-a-folder"), "/dev"},
        {"a folder that is not there", root_ + "/missing", "/dev"},
        {"empty", QString(), "/dev"},
    };
    const char* name = PrintingHandlerSettings::kDeviceFolderVariable;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Unset and empty are separate cases: both end at /dev, but an empty value is a setting
        // that gets refused, while an absent one is normal.
        if (c.value)
            qputenv(name, c.value->toUtf8());
        else
            qunsetenv(name);
        LogCapture log;
        EXPECT_EQ(PrintingHandlerSettings::fromEnvironment().deviceRoot, c.root);
        // The log line has to appear exactly when a value was given and turned down. An unset
        // variable also leads to /dev, but quietly. A fresh capture for each case keeps an earlier
        // line from counting here.
        EXPECT_EQ(log.contains(QStringLiteral(" ignored (")), c.value && c.root == "/dev");
    }
    qunsetenv(name);
    // What it names is only listed: the printer is found there.
    qputenv(name, root_.toUtf8());
    auto h = std::make_unique<LinuxPrintingHandler>([] {}, *prefs_,
                                                    PrintingHandlerSettings::fromEnvironment());
    // Cleared right after the settings were read, and the scan still finds the printer: the folder
    // lives in the settings from then on. It also keeps the variable from leaking into later tests
    // of the same process.
    qunsetenv(name);
    h->getDevices();
    EXPECT_EQ(h->devices(), QStringList{dev("usb/lp0")});
}

TEST_F(PrintingHandlerTest, OfSeveralNumberedDevicesOnlyTheFirstListedIsUsed) {
    // Created out of order on purpose, so that neither sorting nor creation order can be taken for
    // granted. Without a usb folder the handler offers a single device, not the three that match.
    for (const char* name : {"lp2", "lp0", "lp1"})
        touch(name);
    auto h = handler();
    h->getDevices();
    const QStringList listed = numberedInListingOrder(root_);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(h->devices(), QStringList{dev(listed.first())});
}

TEST_F(PrintingHandlerTest, WithoutDeviceFoldersNothingIsListedAndNothingReconnects) {
    QDir(root_).removeRecursively();
    // This path lies outside the temporary folder, so the scan cannot list it, whatever the
    // machine running the test has plugged in. Not finding the printer is logged but leaves the
    // preference in place.
    prefs_->setString("last_linux_printer", "/dev/usb/lp0");
    LogCapture log;
    auto h = handler();
    h->init();
    EXPECT_TRUE(h->devices().isEmpty());
    EXPECT_FALSE(h->isConnected());
    EXPECT_TRUE(log.contains("Last used printer /dev/usb/lp0 not found in current scan."));
    EXPECT_EQ(prefs_->getString("last_linux_printer"), "/dev/usb/lp0");
}

// --- Connection -------------------------------------------------------------------

TEST_F(PrintingHandlerTest, ConnectProbesWithoutTruncatingAndRemembersTheDevice) {
    touch("usb/lp0", "earlier bytes");
    auto h = handler();
    h->getDevices();
    changes_ = 0;
    EXPECT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    EXPECT_TRUE(h->isConnected());
    EXPECT_EQ(h->connectedDevice(), dev("usb/lp0"));
    EXPECT_EQ(changes_, 1);
    // Read through a second store from the file itself, which shows that the choice was written to
    // disk and would survive a restart.
    EXPECT_EQ(PreferenceStore(path("prefs.json")).getString("last_linux_printer"), dev("usb/lp0"));
    QFile f(dev("usb/lp0"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Connecting opens the device for writing to see whether it answers. Truncation or a test byte
    // would show here as changed content.
    EXPECT_EQ(f.readAll(), "earlier bytes");

    h->disconnect();
    EXPECT_FALSE(h->isConnected());
    EXPECT_EQ(h->connectedDevice(), std::nullopt);
    // Disconnecting ends the connection but keeps the memory of it, so the next init() can take
    // the printer up again.
    EXPECT_EQ(prefs_->getString("last_linux_printer"), dev("usb/lp0"));
}

TEST_F(PrintingHandlerTest, APrinterPluggedInAfterTheScanIsFoundWhenConnected) {
    touch("usb/lp0");
    auto h = handler();
    h->getDevices();
    touch("usb/lp1"); // plugged in after the scan
    // The path is missing from the last listing, so connect() has to scan again before it may
    // refuse. The new scan then replaces the listing, which is why both printers appear in it
    // afterwards.
    EXPECT_EQ(h->connect(dev("usb/lp1")), std::nullopt);
    EXPECT_TRUE(h->isConnected());
    EXPECT_EQ(h->devices(), (QStringList{dev("usb/lp0"), dev("usb/lp1")}));
    // The fresh scan still decides: a file beside the printers is no printer.
    touch("usb/notes");
    // The file exists, but "notes" does not contain "lp", so the scan leaves it out and connect()
    // refuses it. Being present in the folder is not enough.
    EXPECT_EQ(h->connect(dev("usb/notes")), "Device file does not exist");
}

TEST_F(PrintingHandlerTest, FailedConnectsReportAndDropTheConnection) {
    struct Case {
        const char* fault;
        QString device;
        bool vanishes; // removed after the scan
        QString error;
    };
    const Case cases[] = {
        {"a path outside the listing is never opened", "/etc/passwd", false,
         "Device file does not exist"},
        {"a listed device that vanished", dev("usb/lp1"), true, "Device file does not exist"},
        {"a device that takes no data (no reader on the pipe)", dev("usb/lp2"), false,
         "Cannot open printer device: No such device or address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        QDir(root_).removeRecursively();
        touch("usb/lp0");
        touch("usb/lp1");
        // A pipe that nobody reads is listed like a printer but refuses a non-blocking open for
        // writing with ENXIO, whose text is the "No such device or address" expected above.
        fifo("usb/lp2");
        auto h = handler();
        h->getDevices();
        // Starts from a working connection, so the checks below prove that a failed attempt also
        // gives up the printer that was connected before.
        ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
        // Removed after the scan, so the listing still names it and the failure comes from the
        // device itself. An open that creates missing files would bring it back here and report
        // success.
        if (c.vanishes)
            QFile::remove(c.device);
        LogCapture log;
        EXPECT_EQ(h->connect(c.device), c.error);
        EXPECT_FALSE(h->isConnected());
        EXPECT_EQ(h->connectedDevice(), std::nullopt);
        EXPECT_TRUE(log.contains("Error connecting to linux printer: "));
        // A printer that went away must not come back as a regular file.
        if (c.vanishes) {
            EXPECT_FALSE(QFileInfo::exists(c.device));
        }
    }
}

TEST_F(PrintingHandlerTest, InitReconnectsTheRememberedPrinter) {
    touch("usb/lp0");
    prefs_->setString("last_linux_printer", dev("usb/lp0"));
    auto h = handler();
    // init() scans and connects on its own; no getDevices() call is needed before it.
    h->init();
    EXPECT_TRUE(h->isConnected());
    EXPECT_EQ(h->connectedDevice(), dev("usb/lp0"));
}

TEST_F(PrintingHandlerTest, ARememberedPrinterThatIsAbsentIsKeptForALaterStart) {
    prefs_->setString("last_linux_printer", dev("usb/lp0"));
    {
        // The first handler ends with this block, like a program run without the printer. The
        // second one shares the same preferences and finds the path again, now with a device
        // behind it.
        auto h = handler();
        h->init();
        EXPECT_FALSE(h->isConnected());
    }
    EXPECT_EQ(prefs_->getString("last_linux_printer"), dev("usb/lp0"));
    touch("usb/lp0");
    auto h = handler();
    h->init();
    EXPECT_TRUE(h->isConnected());
}

TEST_F(PrintingHandlerTest, AFailedReconnectionForgetsThePrinter) {
    fifo("usb/lp0"); // nobody reads: the probe fails
    prefs_->setString("last_linux_printer", dev("usb/lp0"));
    LogCapture log;
    auto h = handler();
    h->init();
    EXPECT_FALSE(h->isConnected());
    EXPECT_TRUE(log.contains("Auto-connect failed for " + dev("usb/lp0") + ": "));
    // The counterpart to an absent printer: this one was listed and then refused the connection,
    // and that clears the preference. Absence keeps it, failure forgets it.
    EXPECT_FALSE(prefs_->contains("last_linux_printer"));
}

// --- Printing -----------------------------------------------------------------------

TEST_F(PrintingHandlerTest, AJobWrittenToAFifoReadsBackByteForByte) {
    fifo("usb/lp0");
    // Must come before connect(), which would otherwise fail for want of a reader.
    FifoReader reader(dev("usb/lp0"));
    reader.shrinkPipe(); // the job is far bigger: it takes many partial writes
    auto h = handler();
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);

    LogCapture log;
    const PrintOutcome outcome = printAndWait(*h, sampleBill());
    EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
    EXPECT_TRUE(log.contains("Printed successfully to " + dev("usb/lp0")));
    reader.drainNow();
    // Built with the same capture and encoder that the handler uses, so the comparison tests the
    // way through the pipe: nothing lost, repeated or reordered between partial writes. Whether
    // the encoding itself is right is not decided here.
    const QByteArray expected =
        escpos::encodeJob(LinuxPrintingHandler::captureReceipt(sampleBill()));
    // Makes sure that the job is larger than 16384 bytes. A smaller one could fit into the pipe in
    // one go and the test would pass without a single partial write.
    ASSERT_GT(expected.size(), 4096 * 4);
    // The sizes are compared first because they print as two readable numbers; the contents go
    // through a plain true or false, which avoids dumping thousands of bytes on a mismatch.
    EXPECT_EQ(reader.data.size(), expected.size());
    EXPECT_TRUE(reader.data == expected);
}

TEST_F(PrintingHandlerTest, JobsStartedTogetherArePrintedOneAfterTheOther) {
    fifo("usb/lp0");
    FifoReader reader(dev("usb/lp0"));
    reader.shrinkPipe();
    auto h = handler();
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    const ReceiptRequest first = sampleBill();
    const ReceiptRequest second = kitchenTicket(kitchenLinesOf(dineInOrder()), "ja");
    std::vector<int> finished;
    // Each job leaves its number, negative if it failed, so one list shows both order and success:
    // {1, 2} is right, {2, 1} would be overtaking and {1, -2} a failed second job.
    h->printReceipt(first, [&](const PrintOutcome& o) { finished.push_back(o.success ? 1 : -1); });
    h->printReceipt(second, [&](const PrintOutcome& o) { finished.push_back(o.success ? 2 : -2); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, kWaitMs));
    EXPECT_EQ(finished, (std::vector<int>{1, 2}));
    reader.drainNow();
    // The second job is queued while the first is still being written. Bytes of one inside the
    // other would break this plain concatenation even if both reported success.
    const QByteArray expected = escpos::encodeJob(LinuxPrintingHandler::captureReceipt(first)) +
                                escpos::encodeJob(LinuxPrintingHandler::captureReceipt(second));
    EXPECT_TRUE(reader.data == expected);
}

TEST_F(PrintingHandlerTest, AJobWrittenToAPseudoTerminalReadsBack) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // Raw mode: a terminal would otherwise turn every 0A into 0D 0A.
    const int slaveFd = ::open(QFile::encodeName(slave).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slaveFd, 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(slaveFd, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(slaveFd, TCSANOW, &raw), 0);
    QDir().mkpath(dev("usb"));
    // The link gives the terminal a name that the scan accepts, so the handler treats it like any
    // usb printer.
    ASSERT_TRUE(QFile::link(slave, dev("usb/lp0")));

    QByteArray readBack;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    QSocketNotifier notifier(master, QSocketNotifier::Read);
    // The inner loop reads until nothing is left, which needs the non-blocking mode set just
    // before; otherwise the last read would hang and stop the event loop that also drives the
    // handler.
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            readBack.append(buffer, n);
    });

    auto h = handler();
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    const ReceiptRequest request = kitchenTicket(kitchenLinesOf(platformTakeawayOrder()), "zh");
    const QByteArray expected = escpos::encodeJob(LinuxPrintingHandler::captureReceipt(request));
    const PrintOutcome outcome = printAndWait(*h, request);
    EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
    // Success means that the terminal took the bytes; some may still be on their way to the
    // master. Waiting for "at least" the expected size also ends when too many arrive, and the
    // comparison then fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readBack.size() >= expected.size(); }, kWaitMs));
    EXPECT_TRUE(readBack == expected);
    ::close(slaveFd);
    ::close(master);
}

TEST_F(PrintingHandlerTest, APrinterThatStopsTakingBytesFailsWithoutFreezingTheLoop) {
    fifo("usb/lp0");
    FifoReader reader(dev("usb/lp0"), /*drain=*/false); // opened, never read
    reader.shrinkPipe();
    // Short enough to keep the test quick. The limit counts time without progress: the pipe takes
    // the first bytes, then nothing moves for 200 ms and the job is given up.
    auto h = handler(std::chrono::milliseconds(200));
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);

    std::optional<PrintOutcome> outcome;
    bool loopRanWhilePending = false;
    h->printReceipt(sampleBill(), [&](const PrintOutcome& o) { outcome = o; });
    ASSERT_FALSE(outcome);
    // Posted after the print started: runs while the job is stuck.
    QTimer::singleShot(0, [&] { loopRanWhilePending = !outcome.has_value(); });
    LogCapture log;
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
    // True only if the timer fired before the outcome arrived. A write that blocks the thread
    // would hold the timer back until the job was over, or for ever.
    EXPECT_TRUE(loopRanWhilePending);
    EXPECT_FALSE(outcome->success);
    EXPECT_TRUE(
        outcome->error.startsWith("Printer stopped taking data: nothing written for 200 ms"))
        << outcome->error.toStdString();
    EXPECT_TRUE(log.contains("Error printing on Linux: Printer stopped taking data"));

    // The printer stays connected; the next job gets its own chance.
    EXPECT_TRUE(h->isConnected());
}

// A printer that stalled inside a picture reads the next bytes as that
// picture's rows: the next ticket must not land there.
TEST_F(PrintingHandlerTest, AfterAStalledJobTheNextTicketIsReadAsSent) {
    const ReceiptRequest good = kitchenTicket(kitchenLinesOf(dineInOrder()), "ja");
    // The rows of the good ticket as the printer should draw them, without the commands around
    // them, for comparison with what the stream reader makes of the received bytes.
    const QByteArray goodRows =
        escpos::rasterRows(escpos::scaleToPrinterWidth(LinuxPrintingHandler::captureReceipt(good)));
    // Two rounds, since the second failed job meets a different state: the pipe is still full from
    // the first, so it cannot add anything. The recovery has to remember the broken picture across
    // that job as well.
    for (int stalled : {1, 2}) {
        SCOPED_TRACE(testing::Message() << stalled << " stalled job(s) before the good one");
        QDir(root_).removeRecursively();
        fifo("usb/lp0");
        FifoReader reader(dev("usb/lp0"), /*drain=*/false);
        reader.shrinkPipe();
        auto h = handler(std::chrono::milliseconds(200));
        h->getDevices();
        ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
        // These jobs run with nobody reading, so each ends by the 200 ms limit and the bytes of
        // the first stay in the pipe, broken off inside the bill.
        for (int i = 0; i < stalled; ++i)
            EXPECT_FALSE(printAndWait(*h, sampleBill()).success);

        reader.startDraining(); // the printer takes bytes again
        const PrintOutcome outcome = printAndWait(*h, good);
        EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
        reader.drainNow();
        const PrintedStream printed = readPrintedStream(reader.data);
        // Checked before the tickets are counted, because a stream that cannot be parsed would
        // make the numbers below meaningless.
        ASSERT_TRUE(printed.understood()) << printed.problem.toStdString();
        // The broken bill comes off on its own, then the good ticket.
        ASSERT_EQ(printed.tickets.size(), 2);
        // Two tickets are expected in both rounds: the second stalled job must not leave a ticket
        // of its own. If the good ticket's first bytes had been swallowed as rows of the broken
        // bill, this comparison would fail.
        EXPECT_TRUE(printed.tickets[1] == goodRows);
        EXPECT_TRUE(printed.uncut.isEmpty());
    }
}

TEST_F(PrintingHandlerTest, AReaderThatGoesAwayFailsThePrintAndNotTheProgram) {
    fifo("usb/lp0");
    auto reader = std::make_unique<FifoReader>(dev("usb/lp0"), false);
    reader->shrinkPipe();
    // Keeps the long default limit, so after 50 ms it is the vanished reader that ends the job and
    // not the stall timeout.
    auto h = handler();
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    std::optional<PrintOutcome> outcome;
    h->printReceipt(sampleBill(), [&](const PrintOutcome& o) { outcome = o; });
    // By then the small pipe is full and the job is waiting to write. Writing to a pipe without a
    // reader raises SIGPIPE, which ends a process by default, so the handler has to receive it as
    // an ordinary EPIPE error.
    QTimer::singleShot(50, [&] { reader.reset(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
    EXPECT_FALSE(outcome->success);
    EXPECT_TRUE(outcome->error.endsWith("Broken pipe")) << outcome->error.toStdString();
}

TEST_F(PrintingHandlerTest, PrintsThatCannotStartFailWithTheirReason) {
    touch("usb/lp0");
    auto h = handler();
    h->getDevices();
    LogCapture log;
    EXPECT_EQ(printAndWait(*h, sampleBill()).error, "Printer not connected");
    EXPECT_TRUE(log.contains("Printer not connected"));

    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    ReceiptRequest nothing = kitchenTicket(dineInOrder(), "en");
    // No line of the order matches this category, so the kitchen ticket has nothing to draw. The
    // print fails at the capture, before the device gets a byte, as the file size of zero
    // confirms.
    nothing.categoriesFilter = QStringList{"Desserts"};
    EXPECT_EQ(printAndWait(*h, nothing).error, "Failed to capture receipt image");
    EXPECT_EQ(QFileInfo(dev("usb/lp0")).size(), 0);
}

TEST_F(PrintingHandlerTest, AJobWaitingWhileThePrinterIsDisconnectedFails) {
    fifo("usb/lp0");
    FifoReader reader(dev("usb/lp0"));
    auto h = handler();
    h->getDevices();
    ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
    std::vector<PrintOutcome> outcomes;
    h->printReceipt(sampleBill(), [&](const PrintOutcome& o) { outcomes.push_back(o); });
    h->printReceipt(sampleBill(), [&](const PrintOutcome& o) { outcomes.push_back(o); });
    // Called before the event loop has run, with one job begun and one queued. The connection is
    // looked at when a job's turn comes, so the queued one fails, while the one under way is not
    // cut off in the middle of a ticket.
    h->disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, kWaitMs));
    // The first job had started and is written out; the second one is not.
    EXPECT_EQ(outcomes[1].error, "Printer not connected");
    EXPECT_TRUE(outcomes[0].success) << outcomes[0].error.toStdString();
}

TEST_F(PrintingHandlerTest, DestroyingTheHandlerDropsPendingCallbacks) {
    fifo("usb/lp0");
    FifoReader reader(dev("usb/lp0"), false);
    reader.shrinkPipe();
    bool called = false;
    {
        auto h = handler();
        h->getDevices();
        ASSERT_EQ(h->connect(dev("usb/lp0")), std::nullopt);
        h->printReceipt(sampleBill(), [&](const PrintOutcome&) { called = true; });
        // Time for the job to fill the pipe and get stuck, so the handler is destroyed in the
        // middle of a write and not before it began.
        QTest::qWait(20);
    }
    // Gives a leftover timer or notifier the chance to fire. `called` is declared outside the
    // block so that such a late callback would be noticed here.
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

TEST_F(PrintingHandlerTest, PreviewPicturesArePngsOfTheTicket) {
    // No scan and no connection: a preview is drawn from the request alone and works without a
    // printer.
    auto h = handler();
    const QImage preview = QImage::fromData(h->getReceiptImage(sampleBill()), "PNG");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), LinuxPrintingHandler::captureReceipt(sampleBill()).size());
    ReceiptRequest nothing = kitchenTicket(dineInOrder(), "en");
    nothing.categoriesFilter = QStringList{"Desserts"};
    // Where a print would report that the capture failed, the preview has no error to give, so
    // empty bytes are the sign that there is nothing to show.
    EXPECT_TRUE(h->getReceiptImage(nothing).isEmpty());
}

} // namespace
} // namespace talvorin::test
