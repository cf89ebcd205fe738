// Two terminals against the store peer: one is a printer node with a
// printer device in a temporary folder, the other has no printer and asks
// for a bill through the node. The bytes arrive at the node's device, the
// asking terminal hears the outcome, and a repeat within 5 s is ignored.
#include "app_scope.h"
#include "platform/clock.h"
#include "platform/escpos_encoder.h"
#include "platform/preference_store.h"
#include "platform/ui/snack_bar_host.h"
#include "receipt_fixtures.h"
#include "services/printing_handler_linux.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/peer_terminal.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"
#include "widgets/smart_print_helper.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin::test {
namespace {

using Json = SocketService::Json;
constexpr int kWaitMs = 15000; // an upper bound for waiting, never a measured time

using Terminal = PeerTerminal;

class PrintRelayPeerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        order = dineInOrder();
        peer.setState({{"orders", Json::array({order.toJson()})}});

        // The node: a printer under its device folder, remembered from an
        // earlier start, so it connects at once and registers.
        node =
            std::make_unique<Terminal>(path("node"), peer.baseUrl(), QStringLiteral("dev_node0001"),
                                       QStringLiteral("收银台一号"));
        device = node->deviceRoot + QStringLiteral("/usb/lp0");
        QDir().mkpath(node->deviceRoot + QStringLiteral("/usb"));
        QFile file(device);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        node->prefs->setString(QStringLiteral("last_linux_printer"), device);
        node->scope->socket().joinRole(QStringLiteral("cashier"));
        ASSERT_TRUE(node->scope->printing().isConnected());

        asker = std::make_unique<Terminal>(path("asker"), peer.baseUrl(),
                                           QStringLiteral("dev_wait0001"),
                                           QStringLiteral("服务员终端"));
        SocketService& socket = asker->scope->socket();
        QObject::connect(&socket, &SocketService::remotePrintFeedbackStream, &guard,
                         [this](const QString& t) { feedback.append(t); });
        QObject::connect(&socket, &SocketService::orderErrorStream, &guard,
                         [this](const QString& t) { errors.append(t); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto nodes = socket.remotePrinters();
                return socket.isConnected() && nodes.size() == 1 &&
                       nodes[0].deviceId == QStringLiteral("dev_node0001");
            },
            kWaitMs))
            << "the asking terminal learns of the node";
    }
    void TearDown() override {
        asker.reset();
        node.reset();
    }

    QByteArray deviceBytes() const {
        QFile file(device);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// The peer's client id of a terminal, by its registered or joined role.
    std::string clientWithRole(const std::string& role) {
        for (const PeerClient& c : peer.clients(true))
            if (c.role == role)
                return c.id;
        return {};
    }

    StorePeer peer;
    Order order;
    std::unique_ptr<Terminal> node;
    std::unique_ptr<Terminal> asker;
    QString device;
    QObject guard;
    QStringList feedback, errors;
};

TEST_F(PrintRelayPeerTest, ABillAskedForByAnotherTerminalPrintsAtTheNode) {
    Clock::Fixed now(DateTime::local(2025, 3, 1, 19, 0)); // the bill's print time
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    bool done = false;
    SmartPrintHelper::printOrder(&screen, *asker->scope, order, false, QStringLiteral("ja"),
                                 std::nullopt, false, [&] { done = true; });
    EXPECT_TRUE(done) << "the routing is done once the job is handed over";
    ui::SnackBarHost* snack = ui::SnackBarHost::of(&screen);
    ASSERT_TRUE(snack && snack->isShowing());
    EXPECT_EQ(snack->current().text, QStringLiteral("📡 正在发送至 [收银台一号] 打印..."));

    const auto request = peer.waitForEvent("request_remote_print");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->raw,
              R"(["request_remote_print",{"orderId":"1024","targetDeviceId":"dev_node0001",)"
              R"("targetRole":"cashier","printType":"bill","operatorName":"服务员",)"
              R"("overrideLang":"ja","overrideScript":null,"categoriesFilter":null}])");

    ASSERT_TRUE(QTest::qWaitFor([&] { return feedback.size() == 2; }, kWaitMs))
        << feedback.join('\n').toStdString();
    EXPECT_EQ(feedback[0], QStringLiteral("已向 收银台一号 发送远程打印指令 (单号 #1024)"));
    EXPECT_EQ(feedback[1], QStringLiteral("✅ 已在 [收银台一号] 成功出单 (单号 #1024)"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const auto ack = peer.waitForEvent("remote_print_ack");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->args[0]["success"], true);
    EXPECT_EQ(ack->args[0]["deviceId"], "dev_node0001");

    // The node printed the bill of the store's copy of the order, in
    // Japanese, byte for byte as the printer job of its picture.
    Order stored = Order::fromJson(peer.state()["orders"][0]).value();
    ReceiptRequest bill{stored,
                        QStringLiteral("服务员"),
                        false,
                        QStringLiteral("ja"),
                        std::nullopt,
                        std::nullopt,
                        node->scope->socket().buffetItemIds()};
    const QByteArray expected = escpos::encodeJob(LinuxPrintingHandler::captureReceipt(bill));
    const QByteArray written = deviceBytes();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the node's device holds the bill's print job";
}

TEST_F(PrintRelayPeerTest, ARepeatWithinFiveSecondsIsIgnoredAndTheNextWindowPrints) {
    const std::string nodeClient = clientWithRole("cashier");
    ASSERT_FALSE(nodeClient.empty());
    const std::string askerSid = [&] {
        for (const PeerClient& c : peer.clients(true))
            if (c.id != nodeClient)
                return c.sid;
        return std::string();
    }();
    auto relayed = [&](const char* time) {
        return Json{{"order", peer.state()["orders"][0]},
                    {"targetDeviceId", "dev_node0001"},
                    {"targetRole", "cashier"},
                    {"printType", "bill"},
                    {"operatorName", "Yui"},
                    {"requestedBySocketId", askerSid},
                    {"timestamp", time}};
    };
    Clock::Fixed now(DateTime::local(2025, 3, 1, 19, 0)); // the same bill each time
    LogCapture log;
    peer.emitTo(nodeClient, "remote_print_request", relayed("2025-03-01T10:00:00.000Z"));
    peer.emitTo(nodeClient, "remote_print_request", relayed("2025-03-01T10:00:04.900Z"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return feedback.size() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.contains(QStringLiteral("Dropping duplicate remote print request: "
                                               "remote_1024_bill_cashier_dev_node0001_"));
        },
        kWaitMs));
    EXPECT_EQ(peer.eventsNamed("remote_print_ack").size(), 1u) << "the repeat is not acknowledged";
    const qsizetype oneJob = deviceBytes().size();
    ASSERT_GT(oneJob, 0);

    peer.emitTo(nodeClient, "remote_print_request", relayed("2025-03-01T10:00:05.000Z"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return feedback.size() == 2; }, kWaitMs));
    EXPECT_EQ(feedback[1], QStringLiteral("✅ 已在 [收银台一号] 成功出单 (单号 #1024)"));
    EXPECT_EQ(peer.eventsNamed("remote_print_ack").size(), 2u);
    const QByteArray written = deviceBytes();
    EXPECT_EQ(written.size(), 2 * oneJob) << "two jobs reached the device, the repeat did not";
    EXPECT_TRUE(written.left(oneJob) == written.mid(oneJob));
}

TEST_F(PrintRelayPeerTest, APrintThatFailsAtTheNodeReachesTheAskerAsAnError) {
    // The device vanishes after the node connected it: nothing may be
    // created in its place, and the asker hears why the print failed.
    ASSERT_TRUE(QFile::remove(device));
    asker->scope->socket().requestRemotePrint({order.id, QStringLiteral("dev_node0001"),
                                               QStringLiteral("cashier"), QStringLiteral("bill"),
                                               QStringLiteral("Yui"), std::nullopt, std::nullopt});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("❌ 在 [收银台一号] 打印失败: ")))
        << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(device));
}

// The node's printer was switched off: the asker's screen shows why in red,
// and once the printer is back the same job, asked for again at once,
// prints instead of being taken for a repeat.
TEST_F(PrintRelayPeerTest, AFailedJobIsShownInRedAndItsRetryPrints) {
    Clock::Fixed now(DateTime::local(2025, 3, 1, 19, 0));
    ASSERT_TRUE(QFile::remove(device));
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    SmartPrintHelper::printOrder(&screen, *asker->scope, order, false, QStringLiteral("en"),
                                 std::nullopt);
    ui::SnackBarHost* snack = ui::SnackBarHost::of(&screen);
    ASSERT_TRUE(snack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return snack->current().kind == ui::SnackKind::Error; }, kWaitMs));
    EXPECT_EQ(snack->current().text, errors[0]);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("❌ 在 [收银台一号] 打印失败: ")))
        << errors[0].toStdString();

    QFile file(device); // switched on again
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SmartPrintHelper::printOrder(&screen, *asker->scope, order, false, QStringLiteral("en"),
                                 std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return feedback.contains(QStringLiteral("✅ 已在 [收银台一号] 成功出单 (单号 #1024)"));
        },
        kWaitMs))
        << feedback.join('\n').toStdString();
    EXPECT_GT(deviceBytes().size(), 0);
}

TEST_F(PrintRelayPeerTest, ANodeThatLosesItsPrinterLeavesTheListAndTheRoutingThenWarns) {
    node->scope->printing().disconnect();
    SocketService& socket = asker->scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.remotePrinters().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(node->scope->socket().isPrinterNode());

    // With no node known, the routing asks the store again and looks once
    // more a moment later before it warns.
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    const std::int64_t seq = peer.events().empty() ? 0 : peer.events().back().seq;
    bool done = false;
    SmartPrintHelper::printOrder(&screen, *asker->scope, order, false, std::nullopt, std::nullopt,
                                 false, [&] { done = true; });
    EXPECT_FALSE(done) << "it waits for the store's answer";
    ASSERT_TRUE(peer.waitForEvent("get_online_printers", StorePeer::Duration{kWaitMs}, "all", seq));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    ui::SnackBarHost* snack = ui::SnackBarHost::of(&screen);
    ASSERT_TRUE(snack && snack->isShowing());
    EXPECT_EQ(snack->current().text,
              QStringLiteral("⚠️ "
                             "未检测到可用的在线打印机，请检查打印机连接或开启收银机"));
    EXPECT_TRUE(peer.eventsNamed("request_remote_print").empty());
}

} // namespace
} // namespace talvorin::test
