// The virtual thermal printer of the demo (tests/peer/virtual_printer.js):
// the terminal finds its device in a device folder of its own, prints to it
// like to a real printer, and every cut ticket comes back as a picture that
// is dot for dot the ticket the terminal meant. Last, the demo as a new user
// runs it: an order placed at the terminal comes out as a kitchen ticket.
#include "app_scope.h"
#include "platform/escpos_encoder.h"
#include "platform/preference_store.h"
#include "receipt_fixtures.h"
#include "services/printing_handler_linux.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin::test {
namespace {

constexpr int kWaitMs = 20000; // an upper bound for waiting, never a measured time

/// The picture a printer makes of a ticket: a dot is black where the
/// terminal's raster row says so, white elsewhere.
QImage printedPicture(const QImage& ticket) {
    const QImage scaled = escpos::scaleToPrinterWidth(ticket);
    const QByteArray rows = escpos::rasterRows(scaled);
    QImage out(escpos::kPrinterDots, scaled.height(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         (uchar(rows[y * escpos::kRowBytes + x / 8]) & (0x80 >> (x % 8)))
                             ? qRgb(0, 0, 0)
                             : qRgb(255, 255, 255));
    return out;
}

class VirtualPrinterTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        deviceRoot = path(QStringLiteral("printer"));
        device = deviceRoot + QStringLiteral("/usb/lp0");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        ASSERT_FALSE(node.isEmpty()) << "node is not on PATH; run scripts/setup.sh";
        printer.setProgram(node);
        printer.setArguments({QStringLiteral(TALVORIN_PEER_DIR "/virtual_printer.js"),
                              QStringLiteral("--device"), device});
        printer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&printer, &QProcess::readyReadStandardOutput, [this] {
            while (printer.canReadLine())
                lines << QString::fromUtf8(printer.readLine()).trimmed();
        });
        printer.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return lines.contains(QStringLiteral("READY ") + device); }, kWaitMs))
            << "the virtual printer did not start";
    }
    void TearDown() override {
        printer.terminate();
        printer.waitForFinished(kWaitMs);
    }
    /// The pictures printed so far, in order.
    QStringList printed() const {
        QStringList files;
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("PRINTED ")))
                files << line.mid(8);
        return files;
    }
    QStringList problems() const { return lines.filter(QStringLiteral("PROBLEM ")); }

    QString deviceRoot;
    QString device;
    QProcess printer;
    QStringList lines;
};

TEST_F(VirtualPrinterTest, EveryTicketComesBackAsThePictureTheTerminalMeant) {
    PreferenceStore prefs(path(QStringLiteral("prefs.json")));
    PrintingHandlerSettings settings;
    settings.deviceRoot = deviceRoot;
    LinuxPrintingHandler handler({}, prefs, settings);
    handler.getDevices();
    ASSERT_EQ(handler.devices(), QStringList{device});
    ASSERT_EQ(handler.connect(device), std::nullopt);

    const ReceiptRequest tickets[] = {bill(dineInOrder(), "ja"),
                                      kitchenTicket(kitchenLinesOf(platformTakeawayOrder()), "zh")};
    for (const ReceiptRequest& ticket : tickets) {
        bool done = false;
        handler.printReceipt(ticket, [&](const PrintOutcome& o) {
            EXPECT_TRUE(o.success) << o.error.toStdString();
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed().size() == 2; }, kWaitMs));
    EXPECT_TRUE(problems().isEmpty()) << problems().join('\n').toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(printed()[i].toStdString());
        EXPECT_EQ(QFileInfo(printed()[i]).dir(), QFileInfo(device).dir()) << "beside the device";
        const QImage picture = QImage(printed()[i]).convertToFormat(QImage::Format_RGB32);
        const QImage expected = printedPicture(LinuxPrintingHandler::captureReceipt(tickets[i]));
        ASSERT_EQ(picture.size(), expected.size());
        EXPECT_TRUE(picture == expected) << "dot for dot";
    }
}

// The demo: the terminal's printer folder comes from the environment, the
// printer from the preferences, and the kitchen display (here: its printing
// service) prints the new kitchen lines of an order placed at the terminal.
TEST_F(VirtualPrinterTest, AnOrderPlacedAtTheDemoTerminalComesOutAsItsKitchenTicket) {
    StorePeer peer;
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    qputenv("TALVORIN_PRINTER_DEVICE_FOLDER", deviceRoot.toUtf8());
    PreferenceStore prefs(path(QStringLiteral("demo.json")));
    prefs.setString(QStringLiteral("custom_server_url"), peer.baseUrl());
    prefs.setString(QStringLiteral("last_linux_printer"), device);
    prefs.setBool(QStringLiteral("auto_print_kitchen"), true);
    FakePlugins plugins;
    AppScope scope(plugins.registry, prefs);
    SocketService& socket = scope.socket();
    PrintingService& printing = scope.printing(); // as the kitchen display does
    qunsetenv("TALVORIN_PRINTER_DEVICE_FOLDER");
    ASSERT_TRUE(printing.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.isConnected(); }, kWaitMs));
    socket.joinRole(QStringLiteral("customer")); // the kiosk, back from the kitchen display
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket.menu().isEmpty(); }, kWaitMs));

    std::optional<Order> confirmed;
    QObject guard;
    QObject::connect(&socket, &SocketService::orderConfirmedStream, &guard,
                     [&](const Order& o) { confirmed = o; });
    CartLine dish;
    for (const MenuItem& item : socket.menu())
        if (item.isKitchenItem())
            dish.item = item;
    ASSERT_FALSE(dish.item.id.isEmpty());
    socket.placeOrder({dish, dish}, QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed && printed().size() == 1; }, kWaitMs));
    EXPECT_TRUE(problems().isEmpty()) << problems().join('\n').toStdString();

    ReceiptRequest ticket;
    ticket.order = *confirmed;
    ticket.operatorName = socket.operatorName();
    ticket.isKitchen = true;
    ticket.overrideLang = confirmed->languageCode;
    ticket.overrideScript = confirmed->scriptCode;
    ticket.buffetItemIds = socket.buffetItemIds();
    const QImage picture = QImage(printed()[0]).convertToFormat(QImage::Format_RGB32);
    const QImage expected = printedPicture(LinuxPrintingHandler::captureReceipt(ticket));
    ASSERT_EQ(picture.size(), expected.size());
    EXPECT_TRUE(picture == expected);
}

} // namespace
} // namespace talvorin::test
