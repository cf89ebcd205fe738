// The remote print relay of the connection service, fed store events
// directly: the node list, the relayed jobs as records, and the feedback
// and error texts of the answers to a job this terminal sent.
#include "models/remote_print_request.h"
#include "platform/clock.h"
#include "print_service_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using Json = SocketService::Json;

// Collects what the connection service emits, so a test can feed an event and then look at plain
// lists. The connections are made once the scope exists and before a test body runs, so nothing a
// test feeds is missed.
class PrintRelayTest : public PrintServiceTest {
protected:
    void SetUp() override {
        PrintServiceTest::SetUp();
        makeScope();
        // Called for its effect, as the result is dropped; the connections below go through the
        // fixture's own socket pointer.
        scope->socket();
        QObject::connect(socket, &SocketService::remotePrintFeedbackStream, &guard,
                         [this](const QString& t) { feedback.append(t); });
        QObject::connect(socket, &SocketService::orderErrorStream, &guard,
                         [this](const QString& t) { errors.append(t); });
        // Each record is copied, because the reference is only good for the duration of the
        // signal.
        QObject::connect(socket, &SocketService::remotePrintRequestStream, &guard,
                         [this](const RemotePrintRequest& r) { requests.push_back(r); });
        // Counting starts here, so changes signalled while the scope was being built are not
        // included.
        QObject::connect(socket, &SocketService::changed, &guard, [this] { ++notifications; });
    }

    // Context object of the connections: Qt ends them when it is destroyed along with the fixture.
    QObject guard;
    QStringList feedback, errors;
    std::vector<RemotePrintRequest> requests;
    int notifications = 0;
};

// Needs no scope or socket, since reading a device from JSON is a plain static call.
TEST(OnlinePrinterDevice, ReadsLenientlyWithItsDefaults) {
    struct Case {
        const char* fault;
        Json json;
        OnlinePrinterDevice expected;
    };
    // A node counts as connected when either key holds the boolean true. The text "true" and the
    // number 1 do not count, and a false isConnected does not overrule a true isReady.
    const Case cases[] = {
        {"isReady stands in for isConnected",
         {{"deviceId", "dev_a"}, {"deviceName", "Bar"}, {"role", "drink"}, {"isReady", true}},
         {"dev_a", "Bar", "drink", std::nullopt, true}},
        {"neither key: not connected, unknown name and role",
         Json::object(),
         {"", "未知设备", "unknown", std::nullopt, false}},
        {"either key true connects",
         {{"isConnected", false}, {"isReady", true}},
         {"", "未知设备", "unknown", std::nullopt, true}},
        {"only the truth value true counts",
         {{"isConnected", "true"}, {"isReady", 1}},
         {"", "未知设备", "unknown", std::nullopt, false}},
        {"values in their text form",
         {{"deviceId", 42}, {"deviceName", "K"}, {"role", "kitchen"}, {"printerName", "P"}},
         {"42", "K", "kitchen", QStringLiteral("P"), false}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.fault);
        auto read = OnlinePrinterDevice::fromJson(tc.json);
        // Stops the test on a failed read, because the lines below use the value without asking
        // again.
        ASSERT_TRUE(read) << read.error().toStdString();
        EXPECT_EQ(read.value(), tc.expected);
        // The round trip also covers defaults: the unknown name and role are written out as
        // ordinary values and must come back equal.
        EXPECT_EQ(OnlinePrinterDevice::fromJson(read->toJson()).value(), tc.expected)
            << "written back, it reads the same";
    }
    // Missing keys get defaults, but a value that is not an object at all is refused.
    EXPECT_FALSE(OnlinePrinterDevice::fromJson(Json("dev_a")));
}

TEST_F(PrintRelayTest, TheNodeListKeepsObjectsAndNeverListsThisTerminal) {
    LogCapture log;
    // Five entries go in. The text and the number are dropped, which leaves three nodes, and
    // remotePrinters() then leaves out this terminal's own dev_self0001, which gives two.
    socket->listNodes({node("dev_k1", "后厨一号", "kitchen"),
                       "stray text",
                       7,
                       node("dev_self0001", "收银台一号", "cashier"),
                       {{"deviceId", "dev_off"}, {"isConnected", false}}});
    EXPECT_EQ(notifications, 1);
    ASSERT_EQ(socket->onlinePrinters().size(), 3);
    EXPECT_TRUE(
        log.contains(QStringLiteral("🖨️ [Socket] Updated online printers: 3 available")));
    const QList<OnlinePrinterDevice> others = socket->remotePrinters();
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others[0].deviceId, QStringLiteral("dev_k1"));
    EXPECT_EQ(others[1].deviceId, QStringLiteral("dev_off")) << "offline nodes are listed too";

    // An object is not searched for a list inside it, so the three nodes stay and no change is
    // signalled.
    socket->listNodes({{"printers", "not a list"}});
    EXPECT_EQ(notifications, 1) << "a payload that is not a list changes nothing";
    EXPECT_EQ(socket->onlinePrinters().size(), 3);
    // An empty list is a valid answer, unlike the object above, and clears the nodes.
    socket->listNodes(Json::array());
    EXPECT_TRUE(socket->remotePrinters().isEmpty());
}

// Each row feeds one event and expects one feedback text, one error text or silence.
TEST_F(PrintRelayTest, AnswersToAJobBecomeFeedbackOrErrorTexts) {
    struct Case {
        const char* fault;
        const char* event;
        Json payload;
        QString feedback; // empty: none
        QString error;    // empty: none
    };
    // The target is named by its device name if there is one, else by its role. Kitchen and
    // cashier have Chinese labels, a missing role reads as cashier and another role such as drink
    // appears as it came. A missing order id leaves the bare "#".
    const Case cases[] = {
        {"sent to a named node",
         "remote_print_sent",
         {{"targetDeviceName", "前台收银机"}, {"targetRole", "cashier"}, {"orderId", "1024"}},
         "已向 前台收银机 发送远程打印指令 (单号 #1024)",
         ""},
        {"sent to the kitchen role, no name",
         "remote_print_sent",
         {{"targetRole", "kitchen"}, {"orderId", 88}},
         "已向 厨房 发送远程打印指令 (单号 #88)",
         ""},
        {"no role: the cashier", "remote_print_sent", Json::object(),
         "已向 收银台 发送远程打印指令 (单号 #)", ""},
        {"another role names itself",
         "remote_print_sent",
         {{"targetRole", "drink"}},
         "已向 drink 发送远程打印指令 (单号 #)",
         ""},
        {"relay error with its message",
         "remote_print_error",
         {{"message", "Order not found"}},
         "",
         "Order not found"},
        {"relay error without a message", "remote_print_error", Json::object(), "", "远程打印失败"},
        {"printed",
         "remote_print_feedback",
         {{"orderId", "1024"}, {"success", true}, {"deviceName", "后厨一号"}},
         "✅ 已在 [后厨一号] 成功出单 (单号 #1024)",
         ""},
        {"failed with a reason",
         "remote_print_feedback",
         {{"orderId", "1024"},
          {"success", false},
          {"error", "Printer not connected"},
          {"deviceName", "后厨一号"}},
         "",
         "❌ 在 [后厨一号] 打印失败: Printer not connected"},
        {"success missing, no reason, no name",
         "remote_print_feedback",
         {{"orderId", "1"}},
         "",
         "❌ 在 [目标设备] 打印失败: 未知错误"},
        {"success as text is no success",
         "remote_print_feedback",
         {{"success", "true"}},
         "",
         "❌ 在 [目标设备] 打印失败: 未知错误"},
        {"a malformed answer says nothing", "remote_print_feedback", Json("oops"), "", ""},
        {"a malformed sent says nothing", "remote_print_sent", Json::array({1}), "", ""},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.fault);
        // The fixture's lists keep growing within a test, so a text from the previous row would
        // otherwise fail this one.
        feedback.clear();
        errors.clear();
        LogCapture log;
        socket->feed(tc.event, tc.payload);
        // Settling comes before the lists are read, so that the rows expecting silence would also
        // notice a text that arrives late.
        settle();
        // Whole lists are compared, so a text sent twice or sent to the wrong stream fails as
        // well.
        EXPECT_EQ(feedback, tc.feedback.isEmpty() ? QStringList() : QStringList{tc.feedback});
        EXPECT_EQ(errors, tc.error.isEmpty() ? QStringList() : QStringList{tc.error});
        // Holds for the malformed rows too: they are passed over without a parse error in the log.
        EXPECT_FALSE(log.contains(QStringLiteral("Error parsing")));
    }
}

// The outcome stream carries the same text as the feedback and error streams, together with the
// order id and a success flag that code can act on.
TEST_F(PrintRelayTest, EveryAnswerAboutAJobAlsoCarriesItsOrderAndOutcome) {
    std::vector<RemotePrintOutcome> outcomes;
    QObject::connect(socket, &SocketService::remotePrintOutcomeStream, &guard,
                     [&](const RemotePrintOutcome& o) { outcomes.push_back(o); });
    socket->feed("remote_print_feedback", {{"orderId", "1024"},
                                           {"success", false},
                                           {"error", "Printer stopped taking data"},
                                           {"deviceName", "收银台一号"}});
    // The id is a number here and a string above; both must come out as text.
    socket->feed("remote_print_feedback",
                 {{"orderId", 1025}, {"success", true}, {"deviceName", "收银台一号"}});
    socket->feed("remote_print_error", {{"message", "No online printer for this request"}});
    socket->feed("remote_print_sent", {{"orderId", "1024"}}); // passed on: no outcome yet
    settle();
    // Four events give three outcomes, in the order they were fed.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].orderId, QStringLiteral("1024"));
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].text,
              QStringLiteral("❌ 在 [收银台一号] 打印失败: Printer stopped taking data"));
    EXPECT_EQ(outcomes[1].orderId, QStringLiteral("1025"));
    EXPECT_TRUE(outcomes[1].success);
    // The relay error names no order, so the id is unset rather than empty, and a listener can
    // tell that it belongs to no particular order.
    EXPECT_EQ(outcomes[2].orderId, std::nullopt);
    EXPECT_FALSE(outcomes[2].success);
    EXPECT_EQ(outcomes[2].text, QStringLiteral("No online printer for this request"));
}

TEST_F(PrintRelayTest, RelayedJobsReadWithTheirDefaults) {
    // Fixing the clock lets the fallback for an unreadable timestamp be compared exactly.
    Clock::Fixed now(DateTime::local(2025, 3, 1, 20, 0));
    // The sparse job: whatever is not given must fall back to a default. The key requestedBy is
    // not taken for requestedBySocketId, which stays unset below.
    socket->feed("remote_print_request", {{"order", {{"id", "9"}, {"tableId", "3"}}},
                                          {"requestedBy", "x"},
                                          {"timestamp", "yesterday"}});
    // The full job: values of the wrong type are mixed in to show which ones are converted and
    // which are replaced.
    socket->feed("remote_print_request", {{"order", "not an object"},
                                          {"targetDeviceId", "dev_k1"},
                                          {"targetRole", "kitchen"},
                                          {"printType", "kitchen"},
                                          {"operatorName", 5555},
                                          {"overrideLang", "ja"},
                                          {"categoriesFilter", {"Dishes", 3}},
                                          {"requestedBySocketId", "sock-1"},
                                          {"timestamp", "2025-03-01T09:00:00Z"}});
    settle();
    ASSERT_EQ(requests.size(), 2u);
    const RemotePrintRequest& plain = requests[0];
    EXPECT_EQ(plain.order.id, QStringLiteral("9"));
    EXPECT_EQ(plain.targetRole, QStringLiteral("cashier"));
    EXPECT_EQ(plain.printType, QStringLiteral("bill"));
    // Tells a bill that was asked for from one that is only the default, since printType reads
    // "bill" in both cases.
    EXPECT_FALSE(plain.hasPrintType);
    EXPECT_EQ(plain.operatorName, QStringLiteral("服务员"));
    // Optional fields stay unset instead of becoming empty, so a missing filter differs from an
    // empty one.
    EXPECT_FALSE(plain.targetDeviceId);
    EXPECT_FALSE(plain.categoriesFilter);
    EXPECT_FALSE(plain.requestedBySocketId);
    EXPECT_EQ(plain.timestamp, now.at()) << "an unreadable time is now";
    EXPECT_FALSE(plain.isKitchenJob());

    const RemotePrintRequest& full = requests[1];
    EXPECT_EQ(full.order.id, QString()) << "an order that is not an object reads as empty";
    EXPECT_EQ(full.targetDeviceId, QStringLiteral("dev_k1"));
    EXPECT_EQ(full.operatorName, QStringLiteral("5555"));
    EXPECT_EQ(full.overrideLang, QStringLiteral("ja"));
    // List entries are turned into text one by one, so the number 3 is kept as "3".
    EXPECT_EQ(full.categoriesFilter, (QStringList{"Dishes", "3"}));
    EXPECT_EQ(full.requestedBySocketId, QStringLiteral("sock-1"));
    // Compared as milliseconds since the epoch, because the local reading of 09:00 UTC depends on
    // the machine's time zone.
    EXPECT_EQ(full.timestamp.millisecondsSinceEpoch(),
              DateTime::utc(2025, 3, 1, 9).millisecondsSinceEpoch());
    EXPECT_FALSE(full.timestamp.isUtc()) << "held as device-local time";
    // Role and print type both say kitchen here, while the plain job above has cashier and bill.
    EXPECT_TRUE(full.isKitchenJob());
}

TEST_F(PrintRelayTest, UnreadableJobsAreLoggedAndDropped) {
    LogCapture log;
    // The filter is stricter than the other fields: a single text is not taken as a list of one,
    // and the whole job is dropped.
    socket->feed("remote_print_request", {{"categoriesFilter", "Dishes"}});
    socket->feed("remote_print_request", Json::array({1, 2}));
    settle();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(log.contains(
        QStringLiteral("❌ Error parsing remote_print_request: categoriesFilter: must be a list")));
    // Both events are logged as received although neither could be read, so the log still shows
    // that they arrived.
    EXPECT_EQ(log.count(QStringLiteral("📡 [Socket] Received remote_print_request event")), 2);
}

// Being a printer node is remembered apart from the connection, so it can be switched on and off
// while offline.
TEST_F(PrintRelayTest, WithoutAConnectionNothingIsSentButTheIntentHolds) {
    EXPECT_FALSE(socket->isConnected());
    // The false result is how a caller learns that the request did not leave this terminal.
    EXPECT_FALSE(socket->requestRemotePrint({QStringLiteral("1"), std::nullopt,
                                             QStringLiteral("cashier"), QStringLiteral("bill"),
                                             QStringLiteral("Yui"), std::nullopt, std::nullopt}));
    EXPECT_FALSE(socket->sendRemotePrintAck({}));
    socket->registerPrinterNode();
    EXPECT_TRUE(socket->isPrinterNode());
    socket->unregisterPrinterNode();
    EXPECT_FALSE(socket->isPrinterNode()) << "unregistering offline clears the intent";
}

} // namespace
} // namespace talvorin::test
