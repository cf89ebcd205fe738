// The cashier station against the store peer: Yui, logged in as cashier,
// sees a kiosk's order arrive, takes payment (the store hears "mark_as_paid"
// from her), archives a paid pick-up, and prints a bill through another
// terminal's printer node when her own terminal has no printer.
#include "cashier_screen_fixture.h"

#include "screens/cashier/receipt_preview_dialog.h"
#include "platform/ui/app_bar.h"
#include "support/peer_terminal.h"

#include <QTest>

namespace talvorin::test {
namespace {

using cashier::ActionButton;

constexpr char kCashierPin[] = "11111111";

using Terminal = PeerTerminal;

class CashierPeerTest : public PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        setShotFolder(cashierShotFolder());
        // The speech cache lands in the test's folder (which must exist: a
        // missing temporary folder reads as the working directory).
        QDir().mkpath(path(QStringLiteral("tmp")));
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        prefs->setString(QStringLiteral("terminal_device_id"), QStringLiteral("dev_cash0001"));
        deviceRoot = path(QStringLiteral("dev"));
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = deviceRoot;
            return std::make_unique<PrintingService>(s, settings);
        };
        startScope(f);
        showFrame({1280, 720});
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QString::fromLatin1(kCashierPin), nullptr,
                       [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("cashier"), QString::fromLatin1(kCashierPin));
        screen = open(new CashierScreen(*scope));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !socket().orders().isEmpty(); }, kWaitMs));
        settle();
    }
    void TearDown() override {
        PeerScreenTest::TearDown();
        others.clear();
        qunsetenv("TMPDIR");
    }

    Terminal& terminal(const QString& name, const QString& deviceId, const QString& deviceName) {
        others.push_back(
            std::make_unique<Terminal>(path(name), peer.baseUrl(), deviceId, deviceName));
        return *others.back();
    }
    /// The id of the first live order matching `match`, waiting for it.
    std::optional<QString> waitForOrder(const std::function<bool(const Order&)>& match) {
        std::optional<QString> found;
        QTest::qWaitFor(
            [&] {
                for (const Order& o : socket().orders())
                    if (match(o)) {
                        found = o.id;
                        return true;
                    }
                return false;
            },
            kWaitMs);
        settle();
        return found;
    }
    bool shownOnLiveBoard(const QString& id) {
        screen->refreshNow();
        return screen->liveBoard()->shownOrderIds().contains(id);
    }

    QString deviceRoot;
    CashierScreen* screen = nullptr;
    std::vector<std::unique_ptr<Terminal>> others;
};

TEST_F(CashierPeerTest, AKioskOrderArrivesAndPayingItIsSentByTheCashier) {
    EXPECT_EQ(screen->appBar()->title(), "Cashier Terminal - Yui");

    Terminal& kiosk = terminal("kiosk", "dev_kiosk001", "Kiosk");
    SocketService& guest = kiosk.scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.isConnected(); }, kWaitMs));
    guest.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("2"));
    ASSERT_FALSE(socket().menu().isEmpty());
    CartLine line;
    line.item = socket().menu().front();
    guest.placeOrder({line, line}, QStringLiteral("2"), QStringLiteral("Kiosk guest"), 2);

    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.customerName == QStringLiteral("Kiosk guest"); });
    ASSERT_TRUE(id) << "the kiosk's order reaches the cashier";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(*id); }, kWaitMs));
    auto* pay = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(pay->text().endsWith("Pay")) << pay->text().toStdString();

    peer.clearEvents();
    click(pay);
    const auto sent = peer.waitForEvent("mark_as_paid", kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0), (Json{{"orderId", id->toStdString()}, {"operator", "Yui"}}));
    // The store's answer keeps the card settled.
    auto paidAtStore = [&] {
        const Json state = peer.state();
        for (const Json& o : state["orders"]) {
            const std::string storeId = o["id"].is_string() ? o["id"].get<std::string>()
                                                            : o["id"].dump();
            if (storeId == id->toStdString())
                return o["isPaid"] == true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(paidAtStore, kWaitMs));
    settle();
    auto* paid = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
    ASSERT_NE(paid, nullptr);
    EXPECT_TRUE(paid->text().endsWith("Paid")) << paid->text().toStdString();
    EXPECT_FALSE(paid->isTappable());
    shoot("peer_paid");
}

TEST_F(CashierPeerTest, APaidPickUpIsCompletedAtTheStoreAndLeavesTheBoard) {
    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.tableId == QStringLiteral("takeaway1"); });
    ASSERT_TRUE(id) << "the sample store's takeaway order";
    // Paid, its dishes ready a while ago: only the pick-up is left.
    Order pickUp;
    for (const Order& o : socket().orders())
        if (o.id == *id)
            pickUp = o;
    for (OrderItem& l : pickUp.items) {
        l.status = OrderStatus::ready;
        l.finishedAt = Clock::now().subtract(Duration::minutes(5));
    }
    pickUp.isPaid = true;
    pickUp.status = OrderStatus::ready;
    peer.emitTo("all", "order_status_updated", pickUp.toJson());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* b = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
            return b && b->text() == "Complete & Archive";
        },
        kWaitMs));

    peer.clearEvents();
    click(QStringLiteral("cashier_status_") + *id);
    EXPECT_FALSE(shownOnLiveBoard(*id)) << "its lines finished more than a minute ago";
    EXPECT_EQ(snackText(), "Takeaway 1 order completed and archived.");
    const auto sent = peer.waitForEvent("update_order_status", kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0), (Json{{"orderId", id->toStdString()},
                                      {"status", "completed"},
                                      {"operator", "Yui"}}));
}

TEST_F(CashierPeerTest, TheStoresOrderPrintsOnTheLocalPrinterByteForByteAsPreviewed) {
    QDir().mkpath(deviceRoot + QStringLiteral("/usb"));
    const QString device = deviceRoot + QStringLiteral("/usb/lp0");
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    scope->printing().getDevices();
    ASSERT_FALSE(scope->printing().connect(device));

    // The sample store's order for table 5 is in Traditional Chinese.
    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.scriptCode == QStringLiteral("Hant"); });
    ASSERT_TRUE(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(*id); }, kWaitMs));
    click(QStringLiteral("cashier_print_receipt_") + *id);
    auto* preview = find<cashier::ReceiptPrintPreviewDialog>("receipt_preview_content");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->state().isLoading(); }, kWaitMs));
    EXPECT_EQ(preview->state().language(), (cashier::PrintLanguage{"zh", QString("Hant")}));
    ASSERT_EQ(preview->state().images().size(), 1);
    const QByteArray expected = printedBytesOf(preview->state().images()[0]);
    click("receipt_preview_print");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile printed(device);
            return printed.open(QIODevice::ReadOnly) && printed.size() >= expected.size();
        },
        kWaitMs));
    QFile printed(device);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), expected) << "what was previewed, operator and all";
}

TEST_F(CashierPeerTest, WithoutAPrinterTheBillPrintsOnTheOtherTerminalsPrinterNode) {
    // The node: a printer under its own device folder, remembered from an
    // earlier start, so it connects at once and registers.
    Terminal& node = terminal("node", "dev_node0001", "收银台二号");
    const QString device = node.deviceRoot + QStringLiteral("/usb/lp0");
    QDir().mkpath(node.deviceRoot + QStringLiteral("/usb"));
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    node.prefs->setString(QStringLiteral("last_linux_printer"), device);
    node.scope->socket().joinRole(QStringLiteral("cashier"));
    ASSERT_TRUE(node.scope->printing().isConnected());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto nodes = socket().remotePrinters();
            return nodes.size() == 1 && nodes[0].deviceId == QStringLiteral("dev_node0001");
        },
        kWaitMs))
        << "the cashier learns of the node";
    ASSERT_FALSE(scope->printing().isConnected());

    const QString id = socket().orders().front().id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(id); }, kWaitMs));
    click(QStringLiteral("cashier_print_receipt_") + id);
    auto* preview = find<cashier::ReceiptPrintPreviewDialog>("receipt_preview_content");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->state().isLoading(); }, kWaitMs));
    settle();
    ASSERT_EQ(preview->state().images().size(), 1);
    const cashier::PrintLanguage language = preview->state().language();
    QStringList feedback;
    QObject::connect(&socket(), &SocketService::remotePrintFeedbackStream, screen,
                     [&](const QString& text) { feedback.append(text); });
    click("receipt_preview_print");
    EXPECT_FALSE(overlayOpen("receipt_preview_dialog"));
    EXPECT_EQ(snackText(), "📡 正在发送至 [收银台二号] 打印...") << "told on the station";

    const auto request = peer.waitForEvent("request_remote_print", kWait);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->args.at(0)["printType"], "bill");
    EXPECT_EQ(request->args.at(0)["targetDeviceId"], "dev_node0001");
    EXPECT_EQ(request->args.at(0)["overrideLang"], language.languageCode.toStdString());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile printed(device);
            return printed.open(QIODevice::ReadOnly) && printed.size() > 0;
        },
        kWaitMs))
        << "the bill reaches the node's printer";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(feedback.begin(), feedback.end(), [](const QString& t) {
                return t.startsWith(QStringLiteral("✅ 已在 [收银台二号] 成功出单"));
            });
        },
        kWaitMs))
        << feedback.join(" / ").toStdString();
}

TEST_F(CashierPeerTest, ASurchargeFromAnOrderCardLandsOnThatCardsOrder) {
    // Table 7 has two open bills; the card of the second one is used.
    Json state = peer.state();
    Json second;
    for (const Json& o : state["orders"])
        if (o["tableId"] == "7")
            second = o;
    ASSERT_FALSE(second.is_null()) << "the sample store's order for table 7";
    second["id"] = "1006";
    for (Json& line : second["items"])
        line["id"] = line["id"].get<std::string>() + "-b";
    state["orders"].push_back(second);
    peer.setState({{"orders", state["orders"]}}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard("1006"); }, kWaitMs));

    click(screen->liveBoard()->card("1006")); // a grid tile opens on a tap
    peer.clearEvents();
    click("cashier_adjust_1006");
    ASSERT_TRUE(overlayOpen("custom_adjustment_dialog"));
    shoot("peer_adjustment_dialog");
    click("adjustment_confirm");
    const auto sent = peer.waitForEvent("append_to_order", kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0)["orderId"], "1006") << "not the table's first bill, 1005";
    const Json& line = sent->args.at(0)["items"].at(0);
    EXPECT_EQ(line["price"], Json(1000.0));
    EXPECT_EQ(line["category"], "Adjustment");
    EXPECT_EQ(line["names"]["zh"], "延时费");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("custom_adjustment_dialog"); }, kWaitMs));
    // The store's broadcast brings the line onto that card.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const Order& o : socket().orders())
                if (o.id == "1006")
                    return std::size_t(o.items.size()) == second["items"].size() + 1;
            return false;
        },
        kWaitMs));
}

} // namespace
} // namespace talvorin::test
