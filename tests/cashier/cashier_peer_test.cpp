// The cashier station against the store peer: Yui, logged in as cashier,
// sees a kiosk's order arrive, takes payment (the store hears "mark_as_paid"
// from her), archives a paid pick-up, and prints a bill through another
// terminal's printer node when her own terminal has no printer.
#include "cashier_screen_fixture.h"

#include "screens/cashier/receipt_preview_dialog.h"
#include "screens/cashier/recent_order_card.h"
#include "screens/cashier/recent_orders_view.h"
#include "screens/cashier/order_edit_rules.h"
#include "services/timezone_helper.h"
#include "widgets/text_chip.h"
#include "platform/ui/app_bar.h"
#include "support/peer_terminal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace talvorin::test {
namespace {

using cashier::ActionButton;

// Used twice in SetUp, for the login and for joining the cashier role.
constexpr char kCashierPin[] = "11111111";

using Terminal = PeerTerminal;

// Puts a real cashier screen on a scope connected to the test's peer. Further terminals join the
// same peer with their own folders and scopes, so an event travels from one terminal through the
// store to the other.
class CashierPeerTest : public PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before its members are used.
        if (HasFatalFailure())
            return;
        setShotFolder(cashierShotFolder());
        // The speech cache lands in the test's folder (which must exist: a
        // missing temporary folder reads as the working directory).
        QDir().mkpath(path(QStringLiteral("tmp")));
        // The environment belongs to the whole process, so this is set before the scope starts its
        // services and removed again in TearDown.
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        prefs->setString(QStringLiteral("terminal_device_id"), QStringLiteral("dev_cash0001"));
        // Must be set before startScope, because the printing factory below copies it into the
        // settings when it is called.
        deviceRoot = path(QStringLiteral("dev"));
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = deviceRoot;
            return std::make_unique<PrintingService>(s, settings);
        };
        startScope(f);
        showFrame({1280, 720});
        // Three states are needed: empty while no answer has come, then true or false. Waiting for
        // has_value() keeps a refused login apart from a missing answer.
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QString::fromLatin1(kCashierPin), nullptr,
                       [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        // Joins only after the login was accepted, and before the screen opens.
        socket().joinRole(QStringLiteral("cashier"), QString::fromLatin1(kCashierPin));
        screen = open(new CashierScreen(*scope));
        // Tests read socket().orders() straight away, one of them with front(), so SetUp does not
        // end before the first orders are there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !socket().orders().isEmpty(); }, kWaitMs));
        settle();
    }
    void TearDown() override {
        PeerScreenTest::TearDown();
        // Destroys the other terminals while TMPDIR still points at the test's folder, since they
        // run in this same process.
        others.clear();
        qunsetenv("TMPDIR");
    }

    // Starts one more terminal with its own folder under the test's path. The fixture owns it
    // through a unique_ptr, so the returned reference stays valid when more terminals are added,
    // until TearDown clears the list.
    Terminal& terminal(const QString& name, const QString& deviceId, const QString& deviceName) {
        others.push_back(
            std::make_unique<Terminal>(path(name), peer.baseUrl(), deviceId, deviceName));
        return *others.back();
    }
    /// The id of the first live order matching `match`, waiting for it.
    std::optional<QString> waitForOrder(const std::function<bool(const Order&)>& match) {
        std::optional<QString> found;
        // An empty answer tells the caller that no such order came.
        (void)QTest::qWaitFor(
            [&] {
                for (const Order& o : socket().orders())
                    if (match(o)) {
                        // Keeps a copy of the id and not a pointer to the order, because the
                        // service's list can change while events are processed.
                        found = o.id;
                        return true;
                    }
                return false;
            },
            kWaitMs);
        settle();
        return found;
    }
    // Asks the screen to refresh before reading the ids, so callers can poll this in qWaitFor
    // without depending on the screen's own refresh.
    bool shownOnLiveBoard(const QString& id) {
        screen->refreshNow();
        return screen->liveBoard()->shownOrderIds().contains(id);
    }

    QString deviceRoot;
    // Null until SetUp has logged in and opened the screen.
    CashierScreen* screen = nullptr;
    std::vector<std::unique_ptr<Terminal>> others;
};

TEST_F(CashierPeerTest, AKioskOrderArrivesAndPayingItIsSentByTheCashier) {
    EXPECT_EQ(screen->appBar()->title(), "Cashier Terminal - Yui");

    Terminal& kiosk = terminal("kiosk", "dev_kiosk001", "Kiosk");
    SocketService& guest = kiosk.scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.isConnected(); }, kWaitMs));
    guest.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("2"));
    // front() on an empty list is undefined, so the menu is checked first; the kiosk's line then
    // uses a dish from the cashier's copy of the same store's menu.
    ASSERT_FALSE(socket().menu().isEmpty());
    CartLine line;
    line.item = socket().menu().front();
    // The name "Kiosk guest" is what waitForOrder looks for below, as the order's id is not known
    // here.
    guest.placeOrder({line, line}, QStringLiteral("2"), QStringLiteral("Kiosk guest"), 2);

    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.customerName == QStringLiteral("Kiosk guest"); });
    ASSERT_TRUE(id) << "the kiosk's order reaches the cashier";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(*id); }, kWaitMs));
    auto* pay = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(pay->text().endsWith("Pay")) << pay->text().toStdString();

    // Clears the log first, so the event awaited next can only stem from this click.
    peer.clearEvents();
    click(pay);
    const auto sent = peer.waitForEvent("mark_as_paid", kWait);
    ASSERT_TRUE(sent);
    // Compares the whole payload, so an extra field would fail as well. "Yui" comes from the
    // login, not from the click.
    EXPECT_EQ(sent->args.at(0), (Json{{"orderId", id->toStdString()}, {"operator", "Yui"}}));
    // The store's answer keeps the card settled.
    auto paidAtStore = [&] {
        // Fetches the store's state anew on each poll, as a copy taken once would never show the
        // payment.
        const Json state = peer.state();
        for (const Json& o : state["orders"]) {
            // The id may be a JSON string or a number. dump() turns a number into plain digits but
            // would put quotes around a string, which could never equal the id.
            const std::string storeId = o["id"].is_string() ? o["id"].get<std::string>()
                                                            : o["id"].dump();
            if (storeId == id->toStdString())
                return o["isPaid"] == true;
        }
        // An order that is not found counts as not yet paid, so the poll goes on until the time
        // limit.
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(paidAtStore, kWaitMs));
    settle();
    // Looked up again instead of reusing pay, because the card may have been rebuilt after the
    // payment.
    auto* paid = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
    ASSERT_NE(paid, nullptr);
    EXPECT_TRUE(paid->text().endsWith("Paid")) << paid->text().toStdString();
    // The settled label is found as the same widget type under the same name, so the missing tap
    // is what tells it from the button.
    EXPECT_FALSE(paid->isTappable());
    shoot("peer_paid");
}

TEST_F(CashierPeerTest, APaidPickUpIsCompletedAtTheStoreAndLeavesTheBoard) {
    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.tableId == QStringLiteral("takeaway1"); });
    ASSERT_TRUE(id) << "the sample store's takeaway order";
    // Paid, its dishes ready a while ago: only the pick-up is left.
    Order pickUp;
    // Takes a copy to edit, so the service's own list changes only through the event sent below.
    for (const Order& o : socket().orders())
        if (o.id == *id)
            pickUp = o;
    for (OrderItem& l : pickUp.items) {
        l.status = OrderStatus::ready;
        // Five minutes is well past the minute a finished order stays on the live board, so
        // completing this one must remove it at once.
        l.finishedAt = Clock::now().subtract(Duration::minutes(5));
    }
    pickUp.isPaid = true;
    pickUp.status = OrderStatus::ready;
    // Delivers the changed order as a store event, the way a change from another terminal would
    // arrive.
    peer.emitTo("all", "order_status_updated", pickUp.toJson());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* b = find<ActionButton>(QStringLiteral("cashier_status_") + *id);
            return b && b->text() == "Complete & Archive";
        },
        kWaitMs));

    peer.clearEvents();
    click(QStringLiteral("cashier_status_") + *id);
    // Checked right after the click and before the store's event is awaited: the board has to drop
    // the order without a reply.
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
    // An empty file plays the printer device. It has to exist before getDevices and connect look
    // for it, and whatever is printed can be read back from it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    scope->printing().getDevices();
    // A true result would mean a failure to connect, so false is the good outcome.
    ASSERT_FALSE(scope->printing().connect(device));

    // The sample store's order for table 5 is in Traditional Chinese.
    const std::optional<QString> id =
        waitForOrder([](const Order& o) { return o.scriptCode == QStringLiteral("Hant"); });
    ASSERT_TRUE(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(*id); }, kWaitMs));
    click(QStringLiteral("cashier_print_receipt_") + *id);
    auto* preview = find<cashier::ReceiptPrintPreviewDialog>("receipt_preview_content");
    ASSERT_NE(preview, nullptr);
    // The preview is drawn asynchronously; language and images are read only once loading has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->state().isLoading(); }, kWaitMs));
    EXPECT_EQ(preview->state().language(), (cashier::PrintLanguage{"zh", QString("Hant")}));
    ASSERT_EQ(preview->state().images().size(), 1);
    // Worked out from the previewed image before the print button is clicked, so the comparison
    // does not depend on the print path.
    const QByteArray expected = printedBytesOf(preview->state().images()[0]);
    click("receipt_preview_print");
    // Waits for at least the expected size, since the file grows while it is written and an early
    // read would see half a bill. Output that is too long also ends the wait and then fails in the
    // exact comparison.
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
    // Must be stored before the role is joined, as the remembered path is what lets the node
    // connect without anyone choosing a printer.
    node.prefs->setString(QStringLiteral("last_linux_printer"), device);
    node.scope->socket().joinRole(QStringLiteral("cashier"));
    ASSERT_TRUE(node.scope->printing().isConnected());
    // The cashier has to know the node before it prints, or there would be no remote printer to
    // send the bill to.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto nodes = socket().remotePrinters();
            return nodes.size() == 1 && nodes[0].deviceId == QStringLiteral("dev_node0001");
        },
        kWaitMs))
        << "the cashier learns of the node";
    // Makes sure the bill cannot take the local route, which would let the test pass without the
    // node.
    ASSERT_FALSE(scope->printing().isConnected());

    const QString id = socket().orders().front().id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard(id); }, kWaitMs));
    click(QStringLiteral("cashier_print_receipt_") + id);
    auto* preview = find<cashier::ReceiptPrintPreviewDialog>("receipt_preview_content");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->state().isLoading(); }, kWaitMs));
    settle();
    ASSERT_EQ(preview->state().images().size(), 1);
    // Read before the click, because printing closes the dialog and the preview may no longer
    // exist afterwards.
    const cashier::PrintLanguage language = preview->state().language();
    QStringList feedback;
    // Connected before the click so that no message is missed. With the screen as context object,
    // Qt drops the connection when the screen is destroyed.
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
    // Only asks that something was printed; the exact bytes are compared in the local printer
    // test.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile printed(device);
            return printed.open(QIODevice::ReadOnly) && printed.size() > 0;
        },
        kWaitMs))
        << "the bill reaches the node's printer";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Compares the start of the message only, so anything after it may vary.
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
    // The copied bill needs its own order id, and its lines get "-b" ids, so that neither bill
    // shares an id with the other.
    second["id"] = "1006";
    for (Json& line : second["items"])
        line["id"] = line["id"].get<std::string>() + "-b";
    state["orders"].push_back(second);
    peer.setState({{"orders", state["orders"]}}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard("1006"); }, kWaitMs));

    click(screen->liveBoard()->card("1006")); // a grid tile opens on a tap
    // Cleared after the tap that opens the card, so only what the adjustment sends is seen.
    peer.clearEvents();
    click("cashier_adjust_1006");
    ASSERT_TRUE(overlayOpen("custom_adjustment_dialog"));
    shoot("peer_adjustment_dialog");
    click("adjustment_confirm");
    const auto sent = peer.waitForEvent("append_to_order", kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0)["orderId"], "1006") << "not the table's first bill, 1005";
    // The dialog was confirmed untouched, so these are its preset values: 1000 yen and the name
    // for a delay fee.
    const Json& line = sent->args.at(0)["items"].at(0);
    EXPECT_EQ(line["price"], Json(1000.0));
    EXPECT_EQ(line["category"], "Adjustment");
    EXPECT_EQ(line["names"]["zh"], "延时费");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("custom_adjustment_dialog"); }, kWaitMs));
    // The store's broadcast brings the line onto that card.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // second is the local copy from before the surcharge, so the card's order must have
            // exactly one line more than it.
            for (const Order& o : socket().orders())
                if (o.id == "1006")
                    return std::size_t(o.items.size()) == second["items"].size() + 1;
            return false;
        },
        kWaitMs));
}


// ---- the recent orders tab ------------------------------------------------------------

/// The store's orders of the recent tab's tests, all placed within today's
/// business day: a paid one of 1000 yen at table 3, an open one of 500 yen
/// for Sato at table 5 with three portions of the same dish, and an unpaid
/// cancelled one of 300 yen at table 6; an order of yesterday lies before
/// the day's start.
class RecentOrdersPeerTest : public CashierPeerTest {
protected:
    void SetUp() override {
        CashierPeerTest::SetUp();
        // The base SetUp can stop at any of its assertions, and then screen may still be null.
        if (HasFatalFailure())
            return;
        const DateTime start = cashier::rangeStart(cashier::RecentRange::today, Clock::now());
        // Places an order the given minutes after the start of the business day. The offsets 1, 2
        // and 3 go to 7001, 7003 and 7002, which gives the latest-first order 7002, 7003, 7001.
        const auto at = [&](int minutes) {
            // Never after now, never before the day's start.
            const DateTime t = start.add(Duration::minutes(minutes));
            return (t.isAfter(Clock::now()) ? Clock::now() : t).toUtc();
        };
        Order paid = orderOf("7001", "3", {lineOf("7001-1", dish("101", 1000))}, at(1));
        paid.isPaid = true;
        paid.status = OrderStatus::completed;
        // Three equal lines of 100 and one of 200 make the 500 yen; the equal ones are what the
        // recent card folds into one row.
        Order open = orderOf("7002", "5",
                             {lineOf("7002-1", dish("104", 100)), lineOf("7002-2", dish("104", 100)),
                              lineOf("7002-3", dish("104", 100)), lineOf("7002-4", dish("303", 200))},
                             at(3));
        open.customerName = QStringLiteral("Sato");
        Order cancelled = orderOf("7003", "6", {lineOf("7003-1", dish("201", 300))}, at(2));
        cancelled.status = OrderStatus::cancelled;
        // Two hours before the day's start, so it belongs to the day before whatever the time of
        // the run.
        Order yesterday = orderOf("6999", "2", {lineOf("6999-1", dish("101", 900))},
                                  start.subtract(Duration::hours(2)).toUtc());
        yesterday.isPaid = true;
        yesterday.status = OrderStatus::completed;
        Json orders = Json::array();
        for (const Order& o : {paid, open, cancelled})
            orders.push_back(o.toJson());
        // Yesterday's order goes into the separate list of past orders, the other three into the
        // current ones.
        peer.setState({{"orders", orders}, {"pastOrders", Json::array({yesterday.toJson()})}}, true);
        // The recent tab asks the store itself, but the live board test needs these orders on the
        // socket, so SetUp waits for one of them.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::any_of(socket().orders().cbegin(), socket().orders().cend(),
                                   [](const Order& o) { return o.id == QLatin1String("7002"); });
            },
            kWaitMs));
        view = screen->recentView();
    }

    /// Shows the recent tab and waits for its first load to end.
    void openRecentTab() {
        // Forgets earlier fetches, so lastFetch() and the waits that follow see only what this
        // visit sends.
        peer.clearEvents();
        screen->setCurrentTab(CashierScreen::recentTab);
        waitForLoad();
    }
    // Must follow directly on the action that starts the load: if none has begun, it returns at
    // once with the old content. Fatal assertions need a void function, and a failure here leaves
    // only this helper, not the calling test.
    void waitForLoad() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isLoading(); }, kWaitMs));
        settle();
    }
    QStringList cardIds() const {
        QStringList ids;
        for (const Order& o : view->orders())
            ids << o.id;
        return ids;
    }
    QString figure(const char* name) const {
        auto* label = find<QLabel>(QString::fromLatin1(name) + QStringLiteral("_value"));
        // A missing label gives an empty string, so the comparison fails with a readable message
        // instead of a crash.
        return label ? label->text() : QString();
    }
    // Names the first of the four pages that is shown, or gives an empty string when none is, so
    // one comparison tells which state the tab is in.
    QString shownPage() const {
        for (const char* page : {"recent_loading", "recent_error", "recent_empty", "recent_list"})
            if (shown(QString::fromLatin1(page)))
                return QString::fromLatin1(page);
        return {};
    }
    /// The last "fetch_recent_orders" the store received.
    Json lastFetch() {
        const auto sent = peer.eventsNamed("fetch_recent_orders");
        // A null JSON when nothing was sent; otherwise the payload of the newest fetch, as older
        // ones stay in the log.
        return sent.empty() ? Json() : sent.back().args.at(0);
    }

    cashier::RecentOrdersView* view = nullptr;
};

TEST_F(RecentOrdersPeerTest, TheTabLoadsTodayWithItsFiguresThenFiltersAndSearches) {
    openRecentTab();
    EXPECT_EQ(cardIds(), QStringList({"7002", "7003", "7001"})) << "latest first, yesterday gone";
    EXPECT_EQ(shownPage(), "recent_list");
    // The count and the total include the cancelled order: 1000 + 500 + 300 = 1800. The unpaid
    // figure leaves it out and shows only the open 500.
    EXPECT_EQ(figure("recent_figure_count"), "3");
    EXPECT_EQ(figure("recent_figure_paid"), "¥1000 (1)");
    EXPECT_EQ(figure("recent_figure_unpaid"), "¥500 (1)");
    EXPECT_EQ(figure("recent_figure_total"), "¥1800");
    const DateTime start = cashier::rangeStart(cashier::RecentRange::today, Clock::now());
    EXPECT_EQ(lastFetch(), (Json{{"range", "today"},
                                 {"startDate", cashier::startDateText(start).toStdString()}}))
        << "no search and no status while none is chosen";
    shoot("peer_recent_today");

    // The row of three portions shows them folded.
    auto* count = find<TextChip>(QStringLiteral("recent_row_count_7002_0"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "×3");

    // The blanks around the name must not reach the store; the payload below expects plain "Sato".
    find<QLineEdit>("recent_search")->setText("  Sato ");
    QTest::keyClick(find<QLineEdit>("recent_search"), Qt::Key_Return);
    waitForLoad();
    EXPECT_EQ(lastFetch()["search"], "Sato");
    EXPECT_EQ(cardIds(), QStringList({"7002"}));
    click("recent_search_clear");
    waitForLoad();
    // After clearing, the key is left out altogether and not sent as an empty string.
    EXPECT_FALSE(lastFetch().contains("search"));
    EXPECT_EQ(cardIds().size(), 3);

    auto* status = find<QComboBox>("recent_status_filter");
    ASSERT_NE(status, nullptr);
    const struct {
        const char* filter;
        // The unpaid filter also returns the cancelled order 7003, since it was never paid,
        // although the unpaid figure above does not count it.
        QStringList ids;
    } filters[] = {{"paid", {"7001"}}, {"unpaid", {"7002", "7003"}}, {"cancelled", {"7003"}}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        // Looks the entry up by its stored value, so the test does not depend on the order or
        // wording of the choices.
        const int index = status->findData(QString::fromLatin1(f.filter));
        ASSERT_GE(index, 0);
        status->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT status->activated(index);
        waitForLoad();
        EXPECT_EQ(lastFetch()["status"], f.filter);
        EXPECT_EQ(cardIds(), f.ids);
    }

    click("recent_range_month");
    waitForLoad();
    EXPECT_EQ(view->range(), cashier::RecentRange::month);
    EXPECT_EQ(lastFetch()["range"], "month");

    // Another tab and back: the tab starts again from today, all statuses.
    screen->setCurrentTab(CashierScreen::liveTab);
    // Leaving the tab empties its list at once, so old orders cannot show up on the next visit.
    EXPECT_TRUE(view->orders().isEmpty());
    openRecentTab();
    EXPECT_EQ(view->range(), cashier::RecentRange::today);
    EXPECT_EQ(view->statusFilter(), "all");
    EXPECT_EQ(cardIds().size(), 3);
}

TEST_F(RecentOrdersPeerTest, ARefusedOrUnansweredLoadShowsTheErrorWithRetryNeverAnEmptyDay) {
    struct Case {
        const char* what;
        std::function<void()> plan;
    };
    const Case cases[] = {
        {"refused", [&] { peer.ackNext("fetch_recent_orders", {{"success", false}}); }},
        {"not answered", [&] { peer.withholdNextAck("fetch_recent_orders"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the unanswered load waits for the short time-out; an answer is
        // never taken for silence on a loaded machine.
        const bool silent = &c == &cases[1];
        socket().setRecentOrdersTimeout(std::chrono::milliseconds(silent ? 400 : 60000));
        // Affects the next fetch alone, so it has to be set right before the tab opens; the retry
        // further down then gets a normal answer.
        c.plan();
        openRecentTab();
        EXPECT_EQ(shownPage(), "recent_error");
        ASSERT_TRUE(view->errorText());
        EXPECT_FALSE(find<QLabel>("recent_error_text")->text().isEmpty());
        EXPECT_EQ(find<QPushButton>("recent_retry")->text(), "Retry");
        // A dash means the figures are not known. A zero would claim that the store had no orders
        // that day.
        for (const char* name : {"recent_figure_count", "recent_figure_paid",
                                 "recent_figure_unpaid", "recent_figure_total"})
            EXPECT_EQ(figure(name), "—") << name << ": no zero figures for an unknown day";
        shoot(QStringLiteral("peer_recent_error_%1").arg(&c - cases));

        // The longer limit returns before the retry, or the 400 ms of the silent case could cut
        // that load off as well.
        socket().setRecentOrdersTimeout(std::chrono::milliseconds(60000));
        click("recent_retry");
        waitForLoad();
        EXPECT_EQ(shownPage(), "recent_list");
        EXPECT_EQ(figure("recent_figure_count"), "3");
        // Leaves the tab, so that the next case's openRecentTab() starts a fresh load.
        screen->setCurrentTab(CashierScreen::liveTab);
    }
}

TEST_F(RecentOrdersPeerTest, OnlyTheLatestOfOverlappingLoadsIsShown) {
    openRecentTab();
    // The first answer is held back until the second load has finished.
    peer.withholdNextAck("fetch_recent_orders");
    // Applies to the load started by the next click. The limit is raised right afterwards for the
    // second load, so each request has to keep the limit it started with.
    socket().setRecentOrdersTimeout(std::chrono::milliseconds(1500));
    click("recent_range_year");
    EXPECT_TRUE(view->isLoading());
    socket().setRecentOrdersTimeout(std::chrono::milliseconds(60000)); // the newer one is answered
    find<QLineEdit>("recent_search")->setText("Sato");
    QTest::keyClick(find<QLineEdit>("recent_search"), Qt::Key_Return);
    // Ends with the newer load, while the year load is still without an answer.
    waitForLoad();
    EXPECT_EQ(cardIds(), QStringList({"7002"}));
    // The older load times out later; it changes nothing.
    QTest::qWait(1700);
    settle();
    // The 1700 ms wait is longer than the older load's 1500 ms limit. If its time-out still
    // counted, the error page would replace the list here.
    EXPECT_EQ(shownPage(), "recent_list");
    EXPECT_EQ(cardIds(), QStringList({"7002"}));
}

TEST_F(RecentOrdersPeerTest, ADeletionTheStoreRefusesPutsTheLineBackWithARedMessage) {
    openRecentTab();
    peer.ackNext("delete_item", {{"success", false}});
    click("recent_row_delete_7002_0");
    ASSERT_TRUE(overlayOpen("recent_delete_row_dialog"));
    EXPECT_EQ(find<QPushButton>("recent_delete_one")->text(), "Delete 1");
    EXPECT_EQ(find<QPushButton>("recent_delete_all")->text(), "Delete all (3)");
    shoot("peer_recent_delete_row");
    click("recent_delete_one");
    const auto sent = peer.waitForEvent("delete_item", kWait);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->args.at(0)["itemIds"], Json::array({"7002-3"})) << "the row's last portion";
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackKind() == ui::SnackKind::Error; }, kWaitMs));
    EXPECT_EQ(snackText(), cashier::deletionRefusedText(AppLocale::en()));
    // The refusal is followed by a reload, and the row is read only after that has ended.
    waitForLoad();
    auto* count = find<TextChip>(QStringLiteral("recent_row_count_7002_0"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "×3") << "the portion is back";

    // Accepted: the portion is gone at the store and on the card.
    click("recent_row_delete_7002_0");
    // No refusal is planned this time, so the peer handles the deletion normally.
    click("recent_delete_one");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Processes pending work inside the poll, because the reload rebuilds the card and the
            // chip can be missing for a moment; hence also the null check on c.
            settle();
            auto* c = find<TextChip>(QStringLiteral("recent_row_count_7002_0"));
            return !view->isLoading() && c && c->text() == "×2";
        },
        kWaitMs));
    // 500 less one portion of 100.
    EXPECT_EQ(find<QLabel>("recent_total_7002")->text(), "Total Amount: ¥400");
}

TEST_F(RecentOrdersPeerTest, ADishWithOptionsAddedFromARecentCardJoinsThatOrder) {
    // The ramen also carries an option group without a single choice.
    Json menu = peer.state()["menu"];
    for (Json& item : menu)
        if (item["id"] == "102")
            item["options"].push_back({{"id", "empty"}, {"names", {{"en", "Nothing"}}},
                                       {"choices", Json::array()}});
    peer.setState({{"menu", menu}}, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Three groups are the dish's own firmness and topping plus the empty one. Opening the
            // dialog before they arrive would test the old menu.
            for (const MenuItem& m : socket().menu())
                if (m.id == QLatin1String("102") && m.options)
                    return m.options->size() == 3;
            return false;
        },
        kWaitMs));
    openRecentTab();
    click("recent_add_7002");
    ASSERT_TRUE(overlayOpen("add_item_dialog"));
    shoot("peer_recent_add_item");
    click("add_item_102"); // Tonkotsu Ramen: firmness and topping
    ASSERT_TRUE(overlayOpen("options_dialog"));
    EXPECT_FALSE(overlayOpen("add_item_dialog"));
    // Only the topping is chosen; firmness is left alone to see what is sent for it.
    click("option_chip_topping_chashu");
    shoot("peer_recent_add_options");
    peer.clearEvents();
    click("options_confirm");
    const auto sent = peer.waitForEvent("add_item", kWait);
    ASSERT_TRUE(sent);
    const Json& payload = sent->args.at(0);
    EXPECT_EQ(payload["orderId"], "7002");
    EXPECT_EQ(payload["selectedOptions"], (Json{{"firmness", "soft"}, {"topping", "chashu"}}))
        << "the first choice stays where nothing else was chosen; the empty group is left out";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            // The order began with four lines, so five means that the added dish came back with
            // the reload.
            for (const Order& o : view->orders())
                if (o.id == QLatin1String("7002"))
                    return o.items.size() == 5;
            return false;
        },
        kWaitMs))
        << "the reload shows the new line on the card";
}

TEST_F(RecentOrdersPeerTest, TheReservationTimeIsShownAndSentInTheStoresZone) {
    // The store keeps Tokyo time, whatever the device's zone: a reservation
    // three hours from now shows on Tokyo's clock.
    const std::int64_t minute = 60'000;
    // Integer division cuts the time to a full minute: 185,500 ms / 60,000 is 3, and 3 * 60,000
    // gives 180,000. The last argument makes it a UTC time.
    const DateTime reserved = DateTime::fromMillisecondsSinceEpoch(
        Clock::now().add(Duration::hours(3)).millisecondsSinceEpoch() / minute * minute, true);
    const QString tokyo = QStringLiteral("Asia/Tokyo");
    const DateTime wall = TimezoneHelper::utcToStoreLocal(reserved, tokyo);
    // The day is taken from Tokyo's clock too, as it can differ from the device's date.
    const QDate day(wall.year(), wall.month(), wall.day());
    Json state = peer.state();
    for (Json& o : state["orders"])
        if (o["id"] == "7002")
            o["reservationTime"] = reserved.toIso8601String();
    peer.setState({{"orders", state["orders"]}}, true);
    // Waits until the cashier's copy carries the reservation, so the tab does not open on the
    // order without it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const Order& o : socket().orders())
                if (o.id == QLatin1String("7002"))
                    return o.reservationTime.has_value();
            return false;
        },
        kWaitMs));
    openRecentTab();
    click("recent_edit_7002");
    ASSERT_TRUE(overlayOpen("edit_info_dialog"));
    const QTime shownTime(wall.hour(), wall.minute());
    EXPECT_EQ(find<QLabel>("edit_info_slot")->text(),
              cashier::dateText(day) + " " + cashier::timeText(shownTime));
    EXPECT_EQ(find<QPushButton>("edit_info_time")->text(), cashier::timeText(shownTime));
    shoot("peer_recent_edit_info");

    click("edit_info_time");
    ASSERT_TRUE(overlayOpen("edit_info_time_picker"));
    // Only the time is changed, so the slot must keep the day and show 20:30 with it.
    find<QTimeEdit>("edit_info_time_field")->setTime(QTime(20, 30));
    click("picker_ok");
    EXPECT_EQ(find<QLabel>("edit_info_slot")->text(), cashier::dateText(day) + " 20:30");

    // Too short for a phone number: confirming must show the message and leave the dialog open.
    find<QLineEdit>("edit_info_phone")->setText("12345");
    click("edit_info_confirm");
    EXPECT_EQ(snackText(), "Please enter a valid phone number");
    EXPECT_TRUE(overlayOpen("edit_info_dialog")) << "the inputs stay";

    find<QLineEdit>("edit_info_phone")->setText("090-1234-5678");
    // Cleared after the refused attempt, so the event awaited next belongs to the second confirm.
    peer.clearEvents();
    click("edit_info_confirm");
    const auto sent = peer.waitForEvent("update_order_info", kWait);
    ASSERT_TRUE(sent);
    // The DateTime::utc value only carries the wall clock's digits into the conversion. Tokyo is
    // nine hours ahead of UTC, so 20:30 there is 11:30 UTC on the same day.
    const DateTime expected =
        TimezoneHelper::storeLocalToUtc(DateTime::utc(day.year(), day.month(), day.day(), 20, 30), tokyo);
    EXPECT_EQ(sent->args.at(0)["reservationTime"], expected.toIso8601String());
    EXPECT_EQ(sent->args.at(0)["phoneNumber"], "090-1234-5678");
    // The name was not touched in the dialog, yet it is sent along with the changed fields.
    EXPECT_EQ(sent->args.at(0)["customerName"], "Sato");
}


TEST_F(RecentOrdersPeerTest, ALineDeletionOnTheLiveBoardTheStoreRefusesIsShownAndUndone) {
    // A list card at this width shows its lines with their delete buttons.
    frame->resize(800, 720);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownOnLiveBoard("7002"); }, kWaitMs));
    settle();
    // Opens the card, which brings up its line rows and their delete buttons.
    click("cashier_card_header_7002");
    peer.ackNext("delete_item", {{"success", false}});
    click("cashier_delete_line_7002-2");
    ASSERT_TRUE(overlayOpen("delete_line_dialog"));
    click("dialog_ok_button");
    const auto sent = peer.waitForEvent("delete_item", kWait);
    ASSERT_TRUE(sent);
    // The live card deletes exactly the line that was clicked, while a folded row on the recent
    // card gives up its last portion.
    EXPECT_EQ(sent->args.at(0)["itemIds"], Json::array({"7002-2"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackKind() == ui::SnackKind::Error; }, kWaitMs));
    EXPECT_EQ(snackText(), cashier::deletionRefusedText(AppLocale::en()));
    for (const Order& o : socket().orders()) {
        if (o.id == QLatin1String("7002")) {
            EXPECT_EQ(o.items.size(), 4) << "the line is back";
        }
    }
}

TEST_F(RecentOrdersPeerTest, PicturesOfTheTabAndItsDialogsInThreeLanguages) {
    // Beside the day's orders: a pick-up paid and served four days ago that
    // was only archived today, so it is locked, and a discount on table 5.
    Json state = peer.state();
    // Created a minute ago, so it falls into today's list, but its only line finished four days
    // ago. That old finish is what the lock is about.
    Order locked = orderOf("7004", "takeaway2",
                           {lineOf("7004-1", dish("101", 880), OrderStatus::completed,
                                   Clock::now().subtract(Duration::days(4)))},
                           Clock::now().subtract(Duration::minutes(1)).toUtc());
    locked.isPaid = true;
    locked.status = OrderStatus::completed;
    locked.items[0].isTakeaway = true;
    state["orders"].push_back(locked.toJson());
    for (Json& o : state["orders"])
        if (o["id"] == "7002") {
            OrderItem fee = lineOf("7002-9", adjustment("优惠折扣", -100), OrderStatus::ready,
                                   Clock::now());
            // Marks one of the three equal portions as ready, which gives the folded row its
            // "(1/3)".
            o["items"][0]["status"] = "ready";
            o["items"].push_back(fee.toJson());
            o["message"] = "少冰";
            o["phoneNumber"] = "090-1234-5678";
        }
    peer.setState({{"orders", state["orders"]}}, true);
    // 7004 was added in the same setState as the changes to 7002, so its arrival stands for the
    // whole update.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(socket().orders().cbegin(), socket().orders().cend(),
                               [](const Order& o) { return o.id == QLatin1String("7004"); });
        },
        kWaitMs));

    const struct {
        AppLocale locale;
        const char* name;
    } languages[] = {{AppLocale::ja(), "ja"}, {AppLocale::en(), "en"}, {AppLocale::zh(), "zh"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        const QString tag = QString::fromUtf8(language.name);
        // The language is switched before the tab opens, so the cards are filled in the new one.
        scope->locale().setLocale(language.locale);
        // The end of each round leaves the frame at 600, so the width has to be set again here.
        frame->resize(1280, 720);
        openRecentTab();
        ASSERT_NE(view->card("7004"), nullptr);
        EXPECT_TRUE(view->card("7004")->isLocked());
        EXPECT_NE(find(QStringLiteral("recent_lock_7004")), nullptr);
        EXPECT_EQ(find(QStringLiteral("recent_delete_7004")), nullptr) << "no deleting when locked";
        auto* fraction = find<QLabel>(QStringLiteral("recent_row_fraction_7002_0"));
        ASSERT_NE(fraction, nullptr);
        EXPECT_EQ(fraction->text(), "(1/3)");
        shoot(QStringLiteral("recent_%1_1280").arg(tag));

        click("recent_row_delete_7002_0");
        ASSERT_TRUE(overlayOpen("recent_delete_row_dialog"));
        shoot(QStringLiteral("recent_%1_delete_row").arg(tag));
        // Every dialog is left through cancel, so the orders are the same for the next picture and
        // the next language.
        click("dialog_cancel_button");

        click("recent_delete_7002");
        ASSERT_TRUE(overlayOpen("delete_order_dialog"));
        shoot(QStringLiteral("recent_%1_delete_order").arg(tag));
        click("dialog_cancel_button");

        click("recent_edit_7002");
        ASSERT_TRUE(overlayOpen("edit_info_dialog"));
        shoot(QStringLiteral("recent_%1_edit_info").arg(tag));
        click("edit_info_date");
        ASSERT_TRUE(overlayOpen("edit_info_date_picker"));
        shoot(QStringLiteral("recent_%1_date_picker").arg(tag));
        // The date picker lies over the edit dialog and is closed first.
        click("picker_cancel");
        click("edit_info_cancel");

        click("recent_add_7002");
        ASSERT_TRUE(overlayOpen("add_item_dialog"));
        shoot(QStringLiteral("recent_%1_add_item").arg(tag));
        click("add_item_cancel");

        frame->resize(600, 720);
        settle();
        shoot(QStringLiteral("recent_%1_600").arg(tag));
        // Back to the live tab, so that openRecentTab() loads again in the next language.
        screen->setCurrentTab(CashierScreen::liveTab);
    }
}

} // namespace
} // namespace talvorin::test
