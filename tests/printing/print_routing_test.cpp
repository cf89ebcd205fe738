// The print routing in a shown window: the local printer, the one online
// node, or the selection sheet; the snack bars only for what happened (a
// failure in red with its reason); and the sheet's sections and choices.
#include "platform/ui/main_window_frame.h"
#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/theme.h"
#include "print_service_fixture.h"
#include "support/drawn_image.h"
#include "widgets/printer_selection_sheet.h"
#include "widgets/smart_print_helper.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using ui::SnackKind;

// Puts a real main window over the fixture's fakes, so that one routing call can be checked in
// three places: tickets printed here in `printer->prints`, relay commands in `socket->requests`,
// and what the frame shows. `printer` and `socket` are raw pointers that stay null until the
// scope's factories have run, so a test calls showScreen before it touches either of them.
class PrintRoutingTest : public PrintServiceTest {
protected:
    void SetUp() override {
        PrintServiceTest::SetUp();
        ui::Theme().apply(*qApp);
    }
    void TearDown() override {
        // A sheet that was just chosen from fades out first; the window goes
        // once it has closed.
        if (frame) {
            // Two conditions, because they end at different times: a chosen sheet leaves the list
            // of open overlays first, while sheet() searches the widget tree and still finds it
            // until the object is deleted.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return ui::ModalOverlay::openOverlays(frame.get()).isEmpty() && !sheet(); },
                10000));
        }
        // The window goes before the base class drops the scope, because the screen and the sheet
        // inside it were handed a reference to that scope.
        frame.reset();
        PrintServiceTest::TearDown();
    }
    /// The scope, and a screen shown in a window (the caller of the routing).
    void showScreen(bool withPrinter) {
        if (withPrinter)
            startWithPrinter();
        else {
            // makeScope only installs the factories. Reading printing() builds the service and
            // with it the fake handler, which sets `printer`; without this read the later checks
            // of `printer->prints` would go through a null pointer. No device is plugged in, so
            // the service has no connected printer.
            makeScope();
            scope->printing();
        }
        frame = std::make_unique<ui::MainWindowFrame>();
        frame->resize(1000, 760);
        screen = new QWidget;
        frame->pageStack()->replaceRoot(screen);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    /// Routes the print and lets local outcomes arrive.
    bool route(const Order& order, bool kitchen, std::optional<QString> lang = std::nullopt,
               std::optional<QString> script = std::nullopt, bool forceSelect = false) {
        // The flag outlives the call: a sheet reports when it closes, later.
        routeDone = false;
        // The result tells the two endings apart. The fake printer reports through a zero timer,
        // which settle() lets run, so true means that the routing has finished, even if it printed
        // nothing. False means that it still waits, as it does behind an open sheet.
        SmartPrintHelper::printOrder(screen, *scope, order, kitchen, lang, script, forceSelect,
                                     [this] { routeDone = true; });
        settle();
        return routeDone;
    }
    // Empty when no snack bar is showing, so a comparison with QString() checks for silence.
    // snackKind() and snackDuration() read current() without that test and mean something only
    // after the text has been checked.
    QString snackText() const {
        return frame->snackBars()->isShowing() ? frame->snackBars()->current().text : QString();
    }
    SnackKind snackKind() const { return frame->snackBars()->current().kind; }
    int snackDuration() const { return frame->snackBars()->current().durationMs; }
    PrinterSelectionSheet* sheet() const { return frame->findChild<PrinterSelectionSheet*>(); }
    // Null when there is no sheet, and also when the name exists on a widget of another type. The
    // entries for printers and broadcasts are push buttons, the default here; the close button and
    // the broadcast toggle need QToolButton, the empty-list note QLabel.
    template <typename T = QPushButton> T* control(const QString& name) const {
        PrinterSelectionSheet* s = sheet();
        return s ? s->findChild<T*>(name) : nullptr;
    }
    // Goes by the overlays that count as open, unlike sheet(), so it turns false as soon as a
    // choice closes the sheet, even while the widget is still fading out.
    bool sheetOpen() const {
        for (ui::ModalOverlay* o : ui::ModalOverlay::openOverlays(frame.get()))
            if (o->objectName() == QStringLiteral("printer_selection_sheet"))
                return true;
        return false;
    }
    // Waits until no overlay is animating, so the picture shows the finished sheet and not a
    // half-faded one. The picture is written to the temporary folder for a person to look at; the
    // test checks just that saving it worked.
    void shoot(const QString& name) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (ui::ModalOverlay* o : ui::ModalOverlay::openOverlays(frame.get()))
                    if (o->isAnimating())
                        return false;
                return true;
            },
            5000))
            << "the sheet's entrance never ends";
        const QString folder = QDir::temp().filePath(QStringLiteral("talvorin-print-shots"));
        EXPECT_TRUE(saveShot(*frame, folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    std::unique_ptr<ui::MainWindowFrame> frame;
    QWidget* screen = nullptr;
    bool routeDone = false;
};

TEST_F(PrintRoutingTest, WithALocalPrinterTheTicketPrintsHereAndSaysSoOnlyWhenPrinted) {
    showScreen(true);
    // True although the fake ends its print later: the zero timer fires inside settle(), so the
    // success message already stands when the next lines read it.
    EXPECT_TRUE(route(dineInOrder(), true, QStringLiteral("ja")));
    ASSERT_EQ(printer->prints.size(), 1u);
    EXPECT_TRUE(printer->prints[0].kitchen);
    EXPECT_FALSE(printer->prints[0].categoriesFilter);
    EXPECT_EQ(printer->prints[0].language, QStringLiteral("ja"));
    EXPECT_EQ(snackText(), QStringLiteral("🖨️ 正在本机出票 (单号 #1024)..."));
    EXPECT_EQ(snackDuration(), 2000);
    EXPECT_TRUE(socket->requests.empty());

    // The fake copies `nextOutcome` at the moment it records a print, so the failure has to be set
    // before the routing starts, not while the job is pending.
    printer->nextOutcome = PrintOutcome::failure(QStringLiteral("Error printing on Linux: EIO"));
    EXPECT_TRUE(route(dineInOrder(), false));
    EXPECT_FALSE(printer->prints[1].kitchen);
    EXPECT_EQ(snackText(), QStringLiteral("❌ 本机打印失败: Error printing on Linux: EIO"));
    EXPECT_EQ(snackKind(), SnackKind::Error);
}

TEST_F(PrintRoutingTest, WithoutAnyPrinterItAsksForTheListAndWarns) {
    showScreen(false);
    // The routing reports its end even though there was nothing to print on, so a caller that
    // waits for the callback is not left hanging. Neither a local print nor a relay command may
    // come out of it.
    EXPECT_TRUE(route(dineInOrder(), false));
    EXPECT_EQ(socket->refreshCalls, 1);
    EXPECT_EQ(snackText(),
              QStringLiteral("⚠️ "
                             "未检测到可用的在线打印机，请检查打印机连接或开启收银机"));
    EXPECT_EQ(snackKind(), SnackKind::Warning);
    EXPECT_EQ(snackDuration(), 3000);
    EXPECT_TRUE(printer->prints.empty());
    EXPECT_TRUE(socket->requests.empty());
}

TEST_F(PrintRoutingTest, TheOneOnlineNodeGetsTheJobInTheScreensLanguage) {
    // Has to be set before showScreen: the locale factory copies this value when the provider is
    // built, and a later change would not reach it.
    uiLocale = QLocale(QStringLiteral("zh_Hant_TW"));
    showScreen(false);
    // The first node carries the id that the fixture stored as `terminal_device_id`. Two nodes
    // minus this terminal leaves one, so the job goes straight to dev_k1 and no sheet opens.
    socket->listNodes(
        {node("dev_self0001", "收银台一号", "cashier"), node("dev_k1", "后厨一号", "kitchen")});
    // The fixture's store address refuses connections, so the real send reports failure. This flag
    // makes the recorder answer true in its place, which leads the routing down its "sent" path.
    socket->sendsSucceed = true;
    Order order = dineInOrder();
    order.languageCode = QStringLiteral("ja");
    EXPECT_TRUE(route(order, true));
    ASSERT_EQ(socket->requests.size(), 1u) << "this terminal is not a choice; one node is left";
    const RemotePrintJob& job = socket->requests[0];
    EXPECT_EQ(job.orderId, QStringLiteral("1024"));
    EXPECT_EQ(job.targetDeviceId, QStringLiteral("dev_k1"));
    EXPECT_EQ(job.targetRole, QStringLiteral("kitchen"));
    EXPECT_EQ(job.printType, QStringLiteral("kitchen"));
    EXPECT_EQ(job.operatorName, QStringLiteral("服务员"));
    EXPECT_EQ(job.overrideLang, QStringLiteral("zh")) << "the screen's language, not the order's";
    EXPECT_EQ(job.overrideScript, QStringLiteral("Hant"));
    EXPECT_EQ(snackText(), QStringLiteral("📡 正在发送至 [后厨一号] 打印..."));
    EXPECT_FALSE(sheetOpen());

    // A job that cannot leave (no connection) says so instead.
    socket->sendsSucceed = false;
    EXPECT_TRUE(route(order, false));
    // The recorder stores a job before it tries to send it, so the refused one is in the list too.
    // back() picks it out from behind the successful job of the first half.
    EXPECT_EQ(socket->requests.back().printType, QStringLiteral("bill"));
    EXPECT_EQ(snackText(), QStringLiteral("❌ 未连接到服务器，打印指令未发送"));
    EXPECT_EQ(snackKind(), SnackKind::Error);
}

TEST_F(PrintRoutingTest, ANodeThatCouldNotPrintIsShownInRedOnTheAskingScreen) {
    showScreen(false);
    socket->listNodes(Json::array({node("dev_c1", "收银台一号", "cashier")}));
    socket->sendsSucceed = true;
    // The routing already counts as done once the command has left. The feedback below comes after
    // that and still has to reach this screen, so listening for it outlasts the callback.
    EXPECT_TRUE(route(dineInOrder(), false));
    ASSERT_EQ(socket->requests.size(), 1u);

    // Another order's failure is not this job's.
    socket->feed("remote_print_feedback", {{"orderId", "9999"},
                                           {"success", false},
                                           {"error", "Printer not connected"},
                                           {"deviceName", "收银台一号"}});
    // Both feedbacks name the same device and both report a failure; they differ in the order id
    // and the reason. The unchanged "sending" text therefore shows that the match is made on the
    // order.
    settle();
    EXPECT_EQ(snackText(), QStringLiteral("📡 正在发送至 [收银台一号] 打印..."));

    socket->feed("remote_print_feedback", {{"orderId", "1024"},
                                           {"success", false},
                                           {"error", "Printer stopped taking data"},
                                           {"deviceName", "收银台一号"}});
    settle();
    EXPECT_EQ(snackText(),
              QStringLiteral("❌ 在 [收银台一号] 打印失败: Printer stopped taking data"));
    EXPECT_EQ(snackKind(), SnackKind::Error);
}

TEST_F(PrintRoutingTest, AChosenLanguageKeepsItsOwnScriptWhateverTheScreenShows) {
    uiLocale = QLocale(QStringLiteral("zh_Hant_TW"));
    showScreen(false);
    socket->listNodes(Json::array({node("dev_k1", "后厨一号", "kitchen")}));
    socket->sendsSucceed = true;
    // The screen is Traditional Chinese in each case, so a script that leaks from it would show up
    // as "Hant". The first and last rows both send "zh" and differ in who chose it: a caller's
    // "zh" goes out with no script, a defaulted one with "Hant".
    struct Case {
        std::optional<QString> lang, script;
        QString sentLang;
        std::optional<QString> sentScript;
        const char* guards;
    } cases[] = {
        {QStringLiteral("zh"), std::nullopt, QStringLiteral("zh"), std::nullopt,
         "Chinese chosen without a script stays Simplified"},
        {QStringLiteral("zh"), QStringLiteral("Hans"), QStringLiteral("zh"),
         QStringLiteral("Hans"), "an explicit Simplified script travels as it is"},
        {QStringLiteral("ja"), std::nullopt, QStringLiteral("ja"), std::nullopt,
         "another language takes no script from the screen"},
        {std::nullopt, std::nullopt, QStringLiteral("zh"), QStringLiteral("Hant"),
         "a defaulted language brings the screen's script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // The cases share one window and one recorder, so the list is emptied to keep index 0 on
        // the job of this case.
        socket->requests.clear();
        EXPECT_TRUE(route(dineInOrder(), false, c.lang, c.script));
        ASSERT_EQ(socket->requests.size(), 1u);
        EXPECT_EQ(socket->requests[0].overrideLang, c.sentLang);
        EXPECT_EQ(socket->requests[0].overrideScript, c.sentScript);
    }
}

TEST_F(PrintRoutingTest, ForcedSelectionShowsTheLocalPrinterFirstAndPrintsThereQuietly) {
    showScreen(true);
    bool done = false;
    // Called directly and not through route(), so that the state can be read before the event loop
    // runs: the sheet must be open as soon as printOrder returns.
    SmartPrintHelper::printOrder(screen, *scope, dineInOrder(), false, QStringLiteral("en"),
                                 std::nullopt, true, [&] { done = true; });
    ASSERT_TRUE(sheetOpen());
    EXPECT_FALSE(done) << "the routing waits for the sheet";
    QPushButton* local = control(QStringLiteral("printer_sheet_local"));
    ASSERT_TRUE(local);
    // isVisibleTo asks whether the entry would show if the sheet did, so the answer does not
    // depend on how far the sheet's entrance has come.
    EXPECT_TRUE(local->isVisibleTo(sheet()));
    EXPECT_TRUE(control<QLabel>(QStringLiteral("printer_sheet_no_nodes")));
    shoot(QStringLiteral("sheet_local_only"));

    local->click();
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(sheetOpen());
    ASSERT_EQ(printer->prints.size(), 1u);
    EXPECT_FALSE(printer->prints[0].kitchen);
    EXPECT_EQ(snackText(), QString()) << "a choice in the sheet prints without a snack bar";
}

TEST_F(PrintRoutingTest, SeveralNodesOpenTheSheetWhichFollowsTheListAndSendsTheChoice) {
    showScreen(false);
    socket->listNodes(
        {node("dev_c1", "前台收银机", "cashier"), node("dev_k1", "后厨一号", "kitchen")});
    socket->sendsSucceed = true;
    Order takeaway = platformTakeawayOrder();
    // With no table id the subtitle has to fall back to the takeaway word in the table's place, as
    // the expected text below shows.
    takeaway.tableId = QString();
    EXPECT_FALSE(route(takeaway, true, QStringLiteral("ja")));
    ASSERT_TRUE(sheetOpen());
    EXPECT_EQ(sheet()->subtitle(),
              QStringLiteral("单号 #2051 · 桌位 外带 · 厨房制作单 · 🇯🇵 日本語"));
    // Without a printer the local entry still exists and is merely hidden, hence a visibility
    // check here. The note for an empty list is gone altogether once nodes are listed, hence the
    // null check further down.
    EXPECT_FALSE(control(QStringLiteral("printer_sheet_local"))->isVisibleTo(sheet()));
    ASSERT_TRUE(control(QStringLiteral("printer_sheet_node_dev_c1")));
    ASSERT_TRUE(control(QStringLiteral("printer_sheet_node_dev_k1")));

    // A node that comes online shows while the sheet is open.
    socket->listNodes({node("dev_c1", "前台收银机", "cashier"),
                       node("dev_k1", "后厨一号", "kitchen"),
                       {{"deviceId", "dev_b1"},
                        {"deviceName", "吧台"},
                        {"role", "drink"},
                        {"isConnected", true}}});
    settle();
    ASSERT_TRUE(control(QStringLiteral("printer_sheet_node_dev_b1")));
    EXPECT_TRUE(control<QLabel>(QStringLiteral("printer_sheet_no_nodes")) == nullptr);
    control<QToolButton>(QStringLiteral("printer_sheet_broadcast_toggle"))->click();
    shoot(QStringLiteral("sheet_three_nodes"));

    // Looked up by name again, not kept from before the update, since a changed list may replace
    // the entries. The new node has the role "drink", yet the ticket stays "kitchen": a single
    // node gets the ticket that was asked for, unlike a role broadcast.
    control(QStringLiteral("printer_sheet_node_dev_b1"))->click();
    settle();
    EXPECT_FALSE(sheetOpen());
    ASSERT_EQ(socket->requests.size(), 1u);
    EXPECT_EQ(socket->requests[0].targetDeviceId, QStringLiteral("dev_b1"));
    EXPECT_EQ(socket->requests[0].targetRole, QStringLiteral("drink"));
    EXPECT_EQ(socket->requests[0].printType, QStringLiteral("kitchen"));
    EXPECT_EQ(socket->requests[0].overrideLang, QStringLiteral("ja"));
    EXPECT_EQ(snackText(), QString());
}

TEST_F(PrintRoutingTest, BroadcastsGoToEveryNodeOfARoleWithTheRolesTicket) {
    showScreen(false);
    socket->sendsSucceed = true;
    struct Case {
        const char* entry;
        const char* role;
        const char* printType;
    };
    const Case cases[] = {
        {"printer_sheet_broadcast_cashier", "cashier", "bill"},
        {"printer_sheet_broadcast_kitchen", "kitchen", "kitchen"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.entry);
        socket->requests.clear();
        // The sheet of the case before has gone (it fades out first).
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 10000));
        // A kitchen ticket asked for: the cashier broadcast still sends a bill.
        SmartPrintHelper::showPrinterSelectionSheet(screen, *scope, true, dineInOrder(),
                                                    QStringLiteral("en"), std::nullopt);
        ASSERT_TRUE(sheetOpen());
        control<QToolButton>(QStringLiteral("printer_sheet_broadcast_toggle"))->click();
        control(QLatin1String(tc.entry))->click();
        settle();
        ASSERT_EQ(socket->requests.size(), 1u);
        // A broadcast names no device; the role alone selects who prints. That is why one command
        // is enough for any number of nodes.
        EXPECT_FALSE(socket->requests[0].targetDeviceId);
        EXPECT_EQ(socket->requests[0].targetRole, QLatin1String(tc.role));
        EXPECT_EQ(socket->requests[0].printType, QLatin1String(tc.printType));
        EXPECT_FALSE(sheetOpen());
    }
}

TEST_F(PrintRoutingTest, ClosingTheSheetPrintsNothing) {
    showScreen(true);
    bool done = false;
    // A connected printer and a forced sheet: the printer could take the job at once, so the empty
    // lists below show that closing is not treated as choosing the default. The callback still
    // comes, which lets the caller carry on.
    SmartPrintHelper::printOrder(screen, *scope, dineInOrder(), false, std::nullopt, std::nullopt,
                                 true, [&] { done = true; });
    ASSERT_TRUE(sheetOpen());
    control<QToolButton>(QStringLiteral("printer_sheet_close"))->click();
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(printer->prints.empty());
    EXPECT_TRUE(socket->requests.empty());
}

TEST_F(PrintRoutingTest, AScreenClosedBeforeThePrintEndedGetsNoSnackBar) {
    showScreen(true);
    bool done = false;
    SmartPrintHelper::printOrder(screen, *scope, dineInOrder(), false, QStringLiteral("en"),
                                 std::nullopt, false, [&] { done = true; });
    // No event has been processed since the print began, so its outcome is still queued and
    // arrives with the screen already gone. The job and the callback survive that; just the
    // message is dropped. The frame is still alive, so an empty text really means that nothing was
    // shown.
    delete screen; // closed while the print was running
    screen = nullptr;
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(printer->prints.size(), 1u);
    EXPECT_EQ(snackText(), QString());
}

// Needs no scope or window, as the label depends on the two codes alone. Chinese reads as
// Simplified unless the script is Hant, and a code without a label of its own, such as "fr", comes
// back unchanged.
TEST(SmartPrintTexts, LanguageLabels) {
    struct Case {
        const char* lang;
        std::optional<QString> script;
        const char* label;
    };
    const Case cases[] = {
        {"ja", std::nullopt, "🇯🇵 日本語"},   {"zh", QStringLiteral("Hant"), "🇭🇰 繁體中文"},
        {"zh", std::nullopt, "🇨🇳 简体中文"}, {"zh", QStringLiteral("Hans"), "🇨🇳 简体中文"},
        {"en", std::nullopt, "🇺🇸 English"},  {"ko", std::nullopt, "🇰🇷 한국어"},
        {"fr", std::nullopt, "fr"},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(SmartPrintHelper::getLangLabel(QLatin1String(tc.lang), tc.script),
                  QString::fromUtf8(tc.label))
            << tc.lang;
}

} // namespace
} // namespace talvorin::test
