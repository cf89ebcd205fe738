// The printing service over a fake printer: the automatic kitchen printing
// switch and its dedupe, the printer-node registration that follows the
// local printer, and the printer-node role (which jobs are printed as what,
// the 5-second repeat window, acknowledgements).
#include "models/remote_print_request.h"
#include "print_service_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using Json = SocketService::Json;

// ---- the switch and the registration ---------------------------------------------------

TEST_F(PrintServiceTest, TheSwitchReadsTheNewKeyThenTheOldOneAndIsWrittenUnderBoth) {
    // An empty optional means the key is absent from the store, which is a different state from a
    // stored false. The last row depends on that: a stored false under the new key must beat a
    // stored true under the older one.
    struct Case {
        const char* fault;
        std::optional<bool> key, oldKey;
        bool expected;
    };
    const Case cases[] = {
        {"nothing stored: off", std::nullopt, std::nullopt, false},
        {"the new key", true, std::nullopt, true},
        {"only the older key", std::nullopt, true, true},
        {"the new key wins over the older one", false, true, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.fault);
        // The old service is torn down before the store is edited and a new one is built after it,
        // so each case starts from exactly the values its row describes.
        scope.reset();
        // The store outlives the scope, so leftovers must be cleared. Otherwise the true written
        // under the new key by the second case would still be there in the third, which would then
        // pass without the older key ever being consulted.
        prefs->remove(PrintingService::kAutoPrintKitchenKey);
        prefs->remove(PrintingService::kAutoPrintKitchenScreenKey);
        if (tc.key)
            prefs->setBool(PrintingService::kAutoPrintKitchenKey, *tc.key);
        if (tc.oldKey)
            prefs->setBool(PrintingService::kAutoPrintKitchenScreenKey, *tc.oldKey);
        makeScope();
        EXPECT_EQ(scope->printing().autoPrintKitchen(), tc.expected);
    }

    // The last case left the switch off, so turning it on is a real change and has to raise
    // changed exactly once.
    int notified = 0;
    QObject::connect(&scope->printing(), &PrintingService::changed, [&] { ++notified; });
    scope->printing().setAutoPrintKitchen(true);
    EXPECT_TRUE(scope->printing().autoPrintKitchen());
    EXPECT_EQ(notified, 1);
    // A second store opened on the same file sees only what was written out, not values the first
    // store merely holds in memory.
    PreferenceStore reread(prefs->filePath());
    EXPECT_EQ(reread.getBool(PrintingService::kAutoPrintKitchenKey), true);
    EXPECT_EQ(reread.getBool(PrintingService::kAutoPrintKitchenScreenKey), true);
}

TEST_F(PrintServiceTest, TheNodeRegistrationFollowsTheLocalPrinter) {
    makeScope();
    PrintingService& printing = scope->printing();
    EXPECT_EQ(printer->initCalls, 1) << "the handler's scan starts with the service";
    // Starting the service is not enough to register: the role is taken on only once a printer is
    // connected.
    EXPECT_FALSE(socket->isPrinterNode());

    printer->plugIn();
    EXPECT_TRUE(socket->isPrinterNode()) << "a connected printer registers the node";
    // From here the connection changes through the service's own calls instead of through the
    // printer being plugged in, and the registration has to follow on both paths.
    printing.disconnect();
    EXPECT_FALSE(socket->isPrinterNode());
    // connect() hands back an error text when it fails and an empty result when it succeeds, so
    // ASSERT_FALSE here means the printer was opened.
    ASSERT_FALSE(printing.connect(QStringLiteral("/dev/usb/lp0")));
    EXPECT_TRUE(socket->isPrinterNode());
    // The printer from the previous step is still connected when this attempt fails. The failure
    // must not leave the service on that earlier connection, which is why both the connection
    // state and the registration are checked afterwards.
    EXPECT_EQ(printing.connect(QStringLiteral("/dev/usb/lp9")),
              QStringLiteral("Device file does not exist"));
    EXPECT_FALSE(printing.isConnected());
    EXPECT_FALSE(socket->isPrinterNode()) << "a failed connect withdraws the registration";
}

TEST_F(PrintServiceTest, BindingTheSameServiceAgainChangesNothingAndDisposeStopsListening) {
    PrintingService& printing = startWithPrinter();
    printing.setAutoPrintKitchen(true);
    printing.bindSocketService(socket);
    Q_EMIT socket->orderReceivedStream(kitchenLinesOf(dineInOrder()));
    settle();
    EXPECT_EQ(printer->prints.size(), 1u) << "one subscription, one ticket";

    printing.dispose();
    Order changed = dineInOrder();
    // The new total makes this another version of the order, one that the dedupe would let
    // through. Without it, a service that was still listening could drop the order as a repeat and
    // the check would pass for the wrong reason.
    changed.total += 1;
    Q_EMIT socket->orderReceivedStream(changed);
    settle();
    EXPECT_EQ(printer->prints.size(), 1u);
}

// ---- automatic kitchen printing -----------------------------------------------------------

TEST_F(PrintServiceTest, AutomaticKitchenPrintingPrintsEachVersionOfAnOrderOnce) {
    PrintingService& printing = startWithPrinter();
    printing.setAutoPrintKitchen(true);
    LogCapture log;

    Order order = dineInOrder();
    order.languageCode = QStringLiteral("zh");
    order.scriptCode = QStringLiteral("Hant");
    // Two new lines, of which only the ramen is for the kitchen. This separates two filters: the
    // other lines of the order stay out because they are not new, and the beer because it is not a
    // kitchen line. One line remains, matching the count of 1 in the log text.
    order.newItems = QList<OrderItem>{order.items[0], order.items[6]}; // ramen, beer
    Q_EMIT socket->orderReceivedStream(order);
    settle();
    ASSERT_EQ(printer->prints.size(), 1u);
    const auto& first = printer->prints[0];
    EXPECT_TRUE(first.kitchen);
    EXPECT_EQ(first.lineIds(), QStringList{order.items[0].id}) << "only the new kitchen line";
    EXPECT_EQ(first.language, QStringLiteral("zh")) << "the order's own language";
    EXPECT_EQ(first.script, QStringLiteral("Hant"));
    EXPECT_FALSE(first.categoriesFilter);
    EXPECT_TRUE(log.contains(
        QStringLiteral("🖨️ [PrintingService] Auto-printing kitchen ticket for order #1024 (1 "
                       "kitchen items)")));

    // Nothing in the order has changed since the last emit, so it counts as the same version and
    // is dropped with a log line.
    Q_EMIT socket->orderReceivedStream(order);
    settle();
    EXPECT_EQ(printer->prints.size(), 1u) << "the same version prints once";
    EXPECT_TRUE(log.contains(QStringLiteral("Dropping duplicate auto-print for order #1024")));

    // Each change is applied to the same order object and they add up, so every emit differs from
    // the one before in a single property. That ties each extra print to the property named in the
    // trace.
    struct Change {
        const char* what;
        std::function<void(Order&)> apply;
    };
    const Change changes[] = {
        {"the total", [](Order& o) { o.total += 100; }},
        {"the update time", [](Order& o) { o.updatedAt = DateTime::local(2025, 3, 1, 19, 5); }},
        {"the number of lines", [](Order& o) { o.items.append(line(karaage())); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The count is taken afresh for each change, so the check stays relative: prints go from 1
        // to 2, 3 and 4 over the three rows.
        const std::size_t before = printer->prints.size();
        c.apply(order);
        Q_EMIT socket->orderReceivedStream(order);
        settle();
        EXPECT_EQ(printer->prints.size(), before + 1)
            << "a change of " << c.what << " prints again";
    }

    // A repeated broadcast without new lines prints every kitchen line.
    Order repeated = dineInOrder();
    // A new id keeps this order apart from the versions of 1024 already printed, so the dedupe
    // cannot interfere with what is tested here.
    repeated.id = QStringLiteral("1025");
    // The list is present but empty. It must not be read as "nothing to print": the ticket falls
    // back to the kitchen lines among all items.
    repeated.newItems = QList<OrderItem>{};
    Q_EMIT socket->orderReceivedStream(repeated);
    settle();
    // One first print, three changed versions and this order make five.
    ASSERT_EQ(printer->prints.size(), 5u);
    // This Print is never sent anywhere. It is filled only so that lineIds() derives the expected
    // ids in the same way as for the recorded ticket.
    FakePrintingHandler::Print expected;
    expected.order = kitchenLinesOf(repeated);
    EXPECT_EQ(printer->prints.back().lineIds(), expected.lineIds());
}

TEST_F(PrintServiceTest, OrdersWithoutKitchenLinesOrWithoutSwitchOrPrinterPrintNothing) {
    PrintingService& printing = startWithPrinter();
    LogCapture log;
    Order drinks = dineInOrder();
    drinks.id = QStringLiteral("77");
    // A drink, a fee and a discount: none of them is a kitchen line, so the order is skipped even
    // with the switch on and a printer connected.
    drinks.items = {line(beer()), line(serviceFee()), line(discount())};

    Q_EMIT socket->orderReceivedStream(dineInOrder());
    settle();
    EXPECT_TRUE(printer->prints.empty()) << "the switch is off";

    printing.setAutoPrintKitchen(true);
    Q_EMIT socket->orderReceivedStream(drinks);
    settle();
    EXPECT_TRUE(printer->prints.empty());
    EXPECT_TRUE(log.contains(QStringLiteral(
        "🖨️ [PrintingService] Auto-print skipped: Order #77 has no kitchen items (< 300)")));

    // The switch stays on and the order has kitchen lines, so the missing printer is the only
    // condition left that can hold the ticket back.
    printing.disconnect();
    Q_EMIT socket->orderReceivedStream(dineInOrder());
    settle();
    EXPECT_TRUE(printer->prints.empty()) << "no local printer";
}

TEST_F(PrintServiceTest, AutomaticKitchenPrintingLeavesCancelledAndExpiredPortionsOut) {
    PrintingService& printing = startWithPrinter();
    printing.setAutoPrintKitchen(true);
    LogCapture log;
    const Order changed = orderWithCancellations();
    Q_EMIT socket->orderReceivedStream(changed);
    settle();
    ASSERT_EQ(printer->prints.size(), 1u);
    EXPECT_EQ(printer->prints[0].lineIds(),
              (QStringList{changed.items[0].id, changed.items[2].id}));

    // New lines that were cancelled at once, and an order cancelled whole.
    Order appended = orderWithCancellations();
    // A fresh id, so that the skip comes from the cancelled lines and not from the dedupe. The two
    // new lines are the ones the first ticket left out, at positions 1 and 3.
    appended.id = QStringLiteral("1032");
    appended.newItems = QList<OrderItem>{appended.items[1], appended.items[3]};
    Order cancelled = dineInOrder();
    // Only the status of the order changes here; its lines are left as they were. The order's
    // status alone must therefore be enough to leave it without kitchen items.
    cancelled.status = OrderStatus::cancelled;
    for (const Order& o : {appended, cancelled}) {
        SCOPED_TRACE(o.id.toStdString());
        Q_EMIT socket->orderReceivedStream(o);
        settle();
        EXPECT_EQ(printer->prints.size(), 1u);
        EXPECT_TRUE(
            log.contains(QStringLiteral("🖨️ [PrintingService] Auto-print skipped: Order #") +
                         o.id + QStringLiteral(" has no kitchen items (< 300)")));
    }
}

TEST_F(PrintServiceTest, The201stTokenEvictsTheOldest) {
    PrintingService& printing = startWithPrinter();
    printing.setAutoPrintKitchen(true);
    Order order = kitchenLinesOf(dineInOrder());
    // The bound is inclusive, so the loop sends one order more than the service remembers: i runs
    // from 0 to 200, giving 201 orders with ids 5000 to 5200. Remembering 5200 pushes out 5000.
    for (int i = 0; i <= PrintingService::kMaxPrintTokens; ++i) {
        order.id = QString::number(5000 + i);
        Q_EMIT socket->orderReceivedStream(order);
    }
    settle();
    ASSERT_EQ(printer->prints.size(), 201u);
    // Both ends of the memory are probed. 5200 is still known and is dropped, while 5000 has been
    // forgotten and prints again, so the count rises by one to 202. The check on the last print
    // shows which of the two it was.
    order.id = QStringLiteral("5200");
    Q_EMIT socket->orderReceivedStream(order);
    order.id = QStringLiteral("5000");
    Q_EMIT socket->orderReceivedStream(order);
    settle();
    ASSERT_EQ(printer->prints.size(), 202u) << "the newest is remembered, the oldest forgotten";
    EXPECT_EQ(printer->prints.back().order.id, QStringLiteral("5000"));
}

// ---- the printer-node role ------------------------------------------------------------------

/// A relayed job for the dine-in order, at a given time.
Json job(Json fields, const char* time = "2025-03-01T09:00:00.000Z") {
    Json j = {{"order", dineInOrder().toJson()},
              {"targetRole", "cashier"},
              {"printType", "bill"},
              {"operatorName", "Yui"},
              {"requestedBySocketId", "sock-waiter"},
              {"timestamp", time}};
    // Fields replace or extend the defaults. A null removes the key altogether instead of sending
    // a JSON null, which is how a test describes a job lacking that key. Empty fields leave the
    // defaults as they are.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.value().is_null())
            j.erase(it.key());
        else
            j[it.key()] = it.value();
    }
    return j;
}

TEST_F(PrintServiceTest, RelayedJobsPrintWhatTheirTypeSaysWhereTheyAreMeant) {
    struct Case {
        const char* fault;
        Json fields; // changes to the job; null removes a key
        // False also means that no acknowledgement may be sent.
        bool prints;
        bool kitchen = false;
        std::optional<QStringList> filter = std::nullopt;
        bool allLines = true; // else only the kitchen lines
    };
    const QStringList filter{QStringLiteral("Appetizers")};
    const Case cases[] = {
        {"addressed to this terminal", {{"targetDeviceId", "dev_self0001"}}, true},
        {"addressed to another terminal", {{"targetDeviceId", "dev_other"}}, false},
        {"for every node of the role", Json::object(), true},
        {"a bill for the kitchen role is still a bill",
         {{"targetRole", "kitchen"}, {"printType", "bill"}},
         true},
        {"no print type: the kitchen role decides",
         {{"targetRole", "kitchen"}, {"printType", nullptr}},
         true,
         true,
         std::nullopt,
         false},
        {"a kitchen ticket keeps only kitchen lines",
         {{"printType", "kitchen"}},
         true,
         true,
         std::nullopt,
         false},
        {"a kitchen ticket with a category filter prints the whole order filtered",
         {{"printType", "kitchen"}, {"categoriesFilter", {"Appetizers"}}},
         true,
         true,
         filter},
    };
    int n = 0;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.fault);
        // The checks below use absolute counts, so each case relies on startWithPrinter()
        // beginning with no recorded prints and no acknowledgements.
        scope.reset();
        PrintingService& printing = startWithPrinter();
        (void)printing;
        LogCapture log;
        // A fresh time per case, so no case repeats another's job.
        const std::string time = "2025-03-01T09:0" + std::to_string(n++) + ":00.000Z";
        socket->feed("remote_print_request", job(tc.fields, time.c_str()));
        settle();
        if (!tc.prints) {
            EXPECT_TRUE(printer->prints.empty());
            EXPECT_TRUE(socket->acks.empty()) << "an ignored job is not acknowledged";
            // The expected text names dev_other, so it fits only a job turned away for its target
            // device. A case rejected for another reason would need its own text.
            EXPECT_TRUE(log.contains(QStringLiteral(
                "Remote print request ignored: targeted for dev_other, but my deviceId is "
                "dev_self0001")));
            continue;
        }
        ASSERT_EQ(printer->prints.size(), 1u);
        const auto& p = printer->prints[0];
        EXPECT_EQ(p.kitchen, tc.kitchen);
        EXPECT_EQ(p.categoriesFilter, tc.filter);
        const Order expected = tc.allLines ? dineInOrder() : kitchenLinesOf(dineInOrder());
        EXPECT_EQ(p.order.items.size(), expected.items.size());
        EXPECT_EQ(p.operatorName, QStringLiteral("Yui"));
        ASSERT_EQ(socket->acks.size(), 1u);
        const RemotePrintAck& ack = socket->acks[0];
        EXPECT_EQ(ack.orderId, QStringLiteral("1024"));
        EXPECT_TRUE(ack.success);
        EXPECT_FALSE(ack.error);
        EXPECT_EQ(ack.requestedBySocketId, QStringLiteral("sock-waiter"));
        EXPECT_EQ(ack.deviceId, QStringLiteral("dev_self0001"));
        EXPECT_EQ(ack.deviceName, QStringLiteral("收银台一号"));
    }
}

TEST_F(PrintServiceTest, RelayedJobsCarryTheirLanguageAndTheBuffetIds) {
    startWithPrinter();
    // The ids arrive as a mix of number and string, and both must reach the printer as strings.
    // The status is fed before the jobs because a job prints with the ids known by then.
    socket->feed("store_status", {{"buffet", {{"itemIds", {12, "9"}}}}});
    socket->feed("remote_print_request",
                 job({{"overrideLang", "ja"}, {"overrideScript", nullptr}}));
    // This job has the same order, print type, role and time as the one before. It differs in
    // language, script and target device, and must not be taken for a repeat.
    socket->feed("remote_print_request", job({{"overrideLang", "zh"},
                                              {"overrideScript", "Hant"},
                                              {"targetDeviceId", "dev_self0001"}}));
    settle();
    ASSERT_EQ(printer->prints.size(), 2u);
    EXPECT_EQ(printer->prints[0].language, QStringLiteral("ja"));
    EXPECT_FALSE(printer->prints[0].script);
    EXPECT_EQ(printer->prints[0].buffetItemIds, (QStringList{"12", "9"}));
    EXPECT_EQ(printer->prints[1].language, QStringLiteral("zh"));
    EXPECT_EQ(printer->prints[1].script, QStringLiteral("Hant"));
}

TEST_F(PrintServiceTest, ARepeatWithinTheSameFiveSecondsIsDropped) {
    startWithPrinter();
    LogCapture log;
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:00.000Z"));
    // The jobs are fed back to back, so the window is measured on their timestamps and not on
    // their arrival: 4.999 seconds still falls within the first window.
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:04.999Z"));
    settle();
    EXPECT_EQ(printer->prints.size(), 1u);
    EXPECT_EQ(socket->acks.size(), 1u) << "the dropped repeat is not acknowledged";
    EXPECT_EQ(log.count(QStringLiteral("Dropping duplicate remote print request: remote_1024_bill_"
                                       "cashier__")),
              1);

    // This is 1 ms after the dropped repeat but 5 seconds after the printed job. It prints, so a
    // dropped repeat does not extend the window.
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:05.000Z"));
    // Only 100 ms after the bill, so the print type is all that sets this job apart.
    socket->feed("remote_print_request",
                 job({{"printType", "kitchen"}}, "2025-03-01T09:00:05.100Z"));
    settle();
    EXPECT_EQ(printer->prints.size(), 3u) << "the next window, and another print type, print";
}

TEST_F(PrintServiceTest, ARelayedKitchenJobLeavesCancelledPortionsOut) {
    startWithPrinter();
    const Order changed = orderWithCancellations();
    Json kitchenJob = job({{"printType", "kitchen"}});
    kitchenJob["order"] = changed.toJson();
    socket->feed("remote_print_request", kitchenJob);
    settle();
    ASSERT_EQ(printer->prints.size(), 1u);
    EXPECT_EQ(printer->prints[0].lineIds(),
              (QStringList{changed.items[0].id, changed.items[2].id}));
}

TEST_F(PrintServiceTest, JobsThatAreNotExecutedGetNoAcknowledgement) {
    makeScope();
    // The result is not used; the call makes sure the service exists before the job is fed. No
    // printer has been plugged in at this point.
    scope->printing();
    LogCapture log;
    socket->feed("remote_print_request", job({}));
    settle();
    EXPECT_TRUE(printer->prints.empty());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Remote print request ignored: printer not connected")));

    // The job ignored above is not kept for later: prints is still empty after the printer
    // appears.
    printer->plugIn();
    Order drinks = dineInOrder();
    drinks.items = {line(beer()), line(serviceFee())};
    Json kitchenJob = job({{"printType", "kitchen"}});
    kitchenJob["order"] = drinks.toJson();
    socket->feed("remote_print_request", kitchenJob);
    settle();
    EXPECT_TRUE(printer->prints.empty());
    EXPECT_TRUE(log.contains(QStringLiteral("🖨️ [PrintingService] Remote kitchen print "
                                            "skipped: Order #1024 has no kitchen items (< "
                                            "300)")));

    // Apart from the requester, this repeats the first job of the test, down to the timestamp. It
    // prints because an ignored job does not enter the repeat window. With no requester there is
    // nobody to answer, so no acknowledgement follows.
    socket->feed("remote_print_request", job({{"requestedBySocketId", nullptr}}));
    settle();
    EXPECT_EQ(printer->prints.size(), 1u) << "a job without a requester still prints";
    EXPECT_TRUE(socket->acks.empty());
}

TEST_F(PrintServiceTest, AFailedPrintIsAcknowledgedWithItsReason) {
    startWithPrinter();
    LogCapture log;
    printer->nextOutcome = PrintOutcome::failure(QStringLiteral("Error printing on Linux: EIO"));
    socket->feed("remote_print_request", job({}));
    settle();
    ASSERT_EQ(socket->acks.size(), 1u);
    EXPECT_FALSE(socket->acks[0].success);
    EXPECT_EQ(socket->acks[0].error, QStringLiteral("Error printing on Linux: EIO"));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "❌ [PrintingService] Remote print execution error: Error printing on Linux: EIO")));
}

// A job that did not print must not block its own retry: only a printed
// job enters the 5-second repeat window.
TEST_F(PrintServiceTest, AJobThatDidNotPrintMayComeAgainAtOnce) {
    startWithPrinter();
    LogCapture log;
    printer->nextOutcome = PrintOutcome::failure(QStringLiteral("Printer stopped taking data"));
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:00.000Z"));
    settle();
    ASSERT_EQ(socket->acks.size(), 1u);
    EXPECT_FALSE(socket->acks[0].success);

    printer->nextOutcome = PrintOutcome::ok();
    // One second after the failed job and inside the same window, so it gets through only because
    // the failure was not remembered.
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:01.000Z"));
    settle();
    // The fake printer records failed attempts too: one failure and one successful retry make two.
    EXPECT_EQ(printer->prints.size(), 2u) << "the retry prints";
    ASSERT_EQ(socket->acks.size(), 2u);
    EXPECT_TRUE(socket->acks[1].success);
    socket->feed("remote_print_request", job({}, "2025-03-01T09:00:02.000Z"));
    settle();
    EXPECT_EQ(printer->prints.size(), 2u) << "a printed job is a repeat again";
    EXPECT_EQ(log.count(QStringLiteral("Dropping duplicate remote print request: ")), 1)
        << "only the repeat after the print is dropped, not the retry";

    // A kitchen job with nothing for the kitchen is skipped, not remembered.
    Order drinks = dineInOrder();
    drinks.items = {line(beer())};
    // A time ten minutes on puts this job outside the window of the bills above. It is then fed
    // twice unchanged: had the first skip been remembered, the second would be logged as a
    // duplicate and the skip message would appear once instead of twice.
    Json kitchenJob = job({{"printType", "kitchen"}}, "2025-03-01T09:10:00.000Z");
    kitchenJob["order"] = drinks.toJson();
    socket->feed("remote_print_request", kitchenJob);
    socket->feed("remote_print_request", kitchenJob);
    settle();
    EXPECT_EQ(
        log.count(QStringLiteral("🖨️ [PrintingService] Remote kitchen print skipped: Order "
                                 "#1024 has no kitchen items (< 300)")),
        2);
}

TEST_F(PrintServiceTest, PreviewsAndLocalPrintsTakeTheCurrentBuffetIds) {
    PrintingService& printing = startWithPrinter();
    EXPECT_TRUE(printing.currentBuffetItemIds().isEmpty());
    socket->feed("store_status", {{"buffet", {{"itemIds", {"12"}}}}});
    EXPECT_EQ(printing.currentBuffetItemIds(), QStringList{"12"});
    printing.printOrder(buffetOrder(), QStringLiteral("Yui"), QStringLiteral("en"), std::nullopt);
    // Ids passed by the caller take precedence over the current ones from the store status, so
    // this print gets 9 and not 12.
    printing.printOrder(buffetOrder(), std::nullopt, std::nullopt, std::nullopt, QStringList{"9"});
    // The fifth argument is a category filter here, whereas in printOrder() it holds the buffet
    // ids. No ids are passed, so this ticket takes the current ones.
    printing.printKitchenOrder(buffetOrder(), std::nullopt, QStringLiteral("ja"), std::nullopt,
                               QStringList{"Appetizers"});
    // There is no settle() before this check: local prints have reached the handler by the time
    // the calls return, unlike the orders and jobs that come in over the socket.
    ASSERT_EQ(printer->prints.size(), 3u);
    EXPECT_EQ(printer->prints[0].buffetItemIds, QStringList{"12"});
    EXPECT_EQ(printer->prints[1].buffetItemIds, QStringList{"9"});
    EXPECT_EQ(printer->prints[2].buffetItemIds, QStringList{"12"});
    EXPECT_EQ(printer->prints[2].categoriesFilter, QStringList{"Appetizers"});
    EXPECT_EQ(
        printing.getReceiptImage(buffetOrder(), false, std::nullopt, std::nullopt, std::nullopt),
        QByteArrayLiteral("png"));
}

} // namespace
} // namespace talvorin::test
