// The kitchen display's ticket print against the store peer: a kitchen
// without a printer of its own, and one printer node in the store. Print in
// the preview sends the kitchen ticket to the node, whose printer device (a
// file in the test's folder) receives it.
#include "kitchen_screen_fixture.h"
#include "screens/kitchen/kitchen_dialogs.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"
#include "support/peer_terminal.h"

#include <QFile>
#include <QTest>

namespace talvorin::test {
namespace {

// Two terminals share one store peer: the kitchen under test, whose device folder holds no
// printer, and `node`, which has one. A print request goes from the kitchen through the peer to
// the node and ends as bytes in the file `device`.
class KitchenPrintPeerTest : public PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // An ASSERT that fails in the base's SetUp leaves only that function, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        setShotFolder(kitchenShotFolder());
        // Set before startScope, so the services of the scope find the variable from their start.
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8()); // the speech cache lands here
        QDir().mkpath(path(QStringLiteral("tmp")));
        // Written before the scope starts, so the kitchen has its device id when it first talks to
        // the peer.
        prefs->setString(QStringLiteral("terminal_device_id"), QStringLiteral("dev_kds00001"));
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = path(QStringLiteral("kitchen-dev")); // no printer here
            return std::make_unique<PrintingService>(s, settings);
        };
        startScope(f);
        showFrame({1280, 800});

        // The node: a printer remembered from an earlier start, so it
        // connects at once and registers.
        node = std::make_unique<PeerTerminal>(path("node"), peer.baseUrl(),
                                              QStringLiteral("dev_node0001"),
                                              QStringLiteral("Cashier 1"));
        device = node->deviceRoot + QStringLiteral("/usb/lp0");
        // Folder, empty file and remembered path must all be in place before the node's printing
        // service is asked for its state below; it connects to the remembered printer by itself.
        QDir().mkpath(node->deviceRoot + QStringLiteral("/usb"));
        QFile file(device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        node->prefs->setString(QStringLiteral("last_linux_printer"), device);
        node->scope->socket().joinRole(QStringLiteral("cashier"));
        ASSERT_TRUE(node->scope->printing().isConnected());

        // Stays empty until the store answers, which keeps "no answer yet" apart from a refused
        // login.
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QStringLiteral("22222222"), nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("kitchen"), QStringLiteral("22222222"));
        screen = open(new KitchenScreen(*scope));
        // Both must have arrived before a test starts: the card to print from and the node as the
        // one remote printer. Each poll refreshes the display first, so the row is looked up among
        // current cards.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                screen->refreshNow();
                return cardRow(*screen, "106", OrderStatus::pending, QString("7")) >= 0 &&
                       socket().remotePrinters().size() == 1;
            },
            kWaitMs))
            << "the sample store's bibimbap for table 7, and the node";
    }
    void TearDown() override {
        PeerScreenTest::TearDown();
        // The node outlives the base's tear-down. TMPDIR is cleared last, as it belongs to the
        // whole process and would reach later tests.
        node.reset();
        qunsetenv("TMPDIR");
    }
    // A file that can't be opened reads as empty, so a poll for bytes simply goes on waiting.
    QByteArray deviceBytes() const {
        QFile file(device);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    KitchenScreen* screen = nullptr;
    std::unique_ptr<PeerTerminal> node;
    QString device;
};

TEST_F(KitchenPrintPeerTest, WithoutALocalPrinterTheTicketGoesToTheOneNode) {
    // With a printer of its own connected, the kitchen would have no need of the node and the test
    // would show nothing.
    ASSERT_FALSE(scope->printing().isConnected());
    const int row = cardRow(*screen, "106", OrderStatus::pending, QString("7"));
    // Taken from the card before the tap, to compare with the request that goes out.
    const QString orderId = screen->cardModel()->card(row).orderId;
    KitchenCardView* view = screen->cardView();
    // The tool's rectangle is in viewport coordinates, so the card is scrolled into view before it
    // is asked for. An empty rectangle means that the card has no print tool.
    view->scrollTo(view->model()->index(row, 0));
    const QRect print = view->toolRect(row, CardTool::print);
    ASSERT_FALSE(print.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, print.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayOpen("kitchen_preview_dialog"); }, kWaitMs));
    settle();
    shoot("kitchen_peer_preview");

    // Drops the events of the set-up, so that the request found next comes from this click.
    peer.clearEvents();
    click("kitchen_preview_print");
    const auto request = peer.waitForEvent("request_remote_print", kWait);
    ASSERT_TRUE(request);
    const Json& job = request->args.at(0);
    EXPECT_EQ(job["orderId"], orderId.toStdString());
    EXPECT_EQ(job["printType"], "kitchen");
    EXPECT_EQ(job["targetDeviceId"], "dev_node0001");
    EXPECT_EQ(job["overrideLang"], scope->locale().locale().languageCode.toStdString())
        << "in the screen's language";
    EXPECT_TRUE(snackText().contains("Cashier 1")) << snackText().toStdString();
    // Only the arrival is checked here: any byte in the file, which was empty until now, shows
    // that the job went all the way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deviceBytes().isEmpty(); }, kWaitMs))
        << "the node's printer receives the ticket";
}

} // namespace
} // namespace talvorin::test
