// The connection service against the store peer: the role handshake, staff
// login, table links, and what goes out again after a reconnection.
#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/reconnection_witness.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"
#include "table_link_printer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::StorePeer;
using Json = SocketService::Json;
using namespace std::chrono_literals;

// Upper bound in milliseconds for waits that should succeed. QTest::qWaitFor returns as soon as
// its condition holds, so the size only costs time in a failing run. It has to stay well above the
// 400 ms login timeout set in start(), because some tests wait for that timeout to report false.
constexpr int kWaitMs = 15000;

// Re-exports emitWhenSocketExists as public, so the reconnection test can send events of its own
// choice, such as "place_order" and "echo", without going through a store command.
class TestableService : public SocketService {
public:
    using SocketService::emitWhenSocketExists;
    using SocketService::SocketService;
};

/// The payload of a recorded event, parsed from the exact text the terminal
/// sent (so key order counts in comparisons).
Json payloadOf(const test::PeerEvent& e) {
    // The raw text is a JSON array of event name and payload, so index 1 is the payload. An event
    // sent with a name alone yields a null Json instead of an out-of-range read.
    const Json all = Json::parse(e.raw);
    return all.size() > 1 ? all[1] : Json();
}

// Runs a real service against a peer in the test. A test acts on the service through start(), then
// checks three sides: what the peer recorded, what the service reports, and how often `changed`
// fired. The peer keeps its event log across services and connections, so checks are bounded by a
// sequence number or a client id.
class SocketServicePeerTest : public test::TempDirTest {
protected:
    void SetUp() override {
        // The base class comes first because path() below needs its temporary directory. A fatal
        // failure in SetUp() makes GoogleTest skip the test body, so no test runs against a peer
        // that did not start.
        TempDirTest::SetUp();
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        // PINs that cannot turn up in a log by chance.
        peer.setState({{"staff",
                        {{{"pin", "731905"}, {"name", "Haruto"}, {"role", "server"}},
                         {{"pin", "864213"}, {"name", "Yui"}, {"role", "cashier"}}}}});
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        // The address is stored before any service exists, since services are built only in
        // start(), from the scope that holds these preferences.
        prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
    }

    // Replaces any earlier service, so one test can call it repeatedly; peer, preferences and
    // scope stay. The returned reference dies with the next call. Passing false leaves the service
    // unconnected, for steps that must happen before there is a socket.
    TestableService& start(bool connect = true) {
        // The old service goes before the counter is cleared and the new one is built. Otherwise
        // two services would exist side by side, and a late signal from the old one could be
        // counted for the new one.
        service.reset();
        notifications = 0;
        service = std::make_unique<TestableService>(*scope);
        QObject::connect(service.get(), &SocketService::changed, [this] { ++notifications; });
        SocketIoClient::Options options;
        // A fixed value makes the reconnection delays repeatable; the wait in the dispose test is
        // sized from the first of them.
        options.random = [] { return 0.89; }; // the shortest delays: 555 ms, 1110 ms, ...
        service->setClientOptions(options);
        // Keeps the cases without an answer quick. It also limits the good cases: the peer's
        // answer has to arrive within 400 ms to count as a login.
        service->setLoginTimeout(400ms);
        if (connect)
            service->connect();
        return *service;
    }
    bool waitConnected() {
        return QTest::qWaitFor([this] { return service->isConnected(); }, kWaitMs);
    }
    /// The id the peer gave the service's current connection.
    std::string currentClient() {
        // An empty list gives an empty id, because back() on an empty vector is undefined.
        // Otherwise the last entry is taken as the current connection, which matters after a
        // reconnection.
        const auto clients = peer.clients(true);
        return clients.empty() ? std::string() : clients.back().id;
    }
    /// The next `event` the terminal sends after `afterSeq`.
    std::optional<test::PeerEvent> next(const std::string& event, std::int64_t afterSeq) {
        return peer.waitForEvent(event, StorePeer::Duration{kWaitMs}, "all", afterSeq);
    }
    // Taken just before an action and passed to next(), this hides older events of the same name.
    // An empty log gives 0, the value tests also use to search from the start.
    std::int64_t lastSeq() {
        const auto all = peer.events();
        return all.empty() ? 0 : all.back().seq;
    }
    /// Lets every event the peer has sent so far be handled: the links
    /// broadcast that follows them notifies.
    void drain() {
        // The broadcast acts as a marker: it is sent last on the same connection, so earlier
        // events are handled before it. It is a map without entries, so the service's links are
        // empty afterwards.
        const int before = notifications;
        peer.emitTo(currentClient(), "table_links_updated", Json::object());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifications > before; }, kWaitMs));
        // Takes the marker's own notification off the count, so callers can compare before and
        // after as if nothing extra had been sent.
        --notifications;
    }
    // True means accepted and false means refused or timed out; an empty result means the callback
    // never ran within kWaitMs. The wait uses EXPECT_TRUE because GoogleTest's fatal assertions
    // only work in functions returning void.
    std::optional<bool> loginAndWait(const QString& pin) {
        std::optional<bool> answer;
        service->login(pin, nullptr, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));
        return answer;
    }

    // Declaration order matters, since members are destroyed in reverse: the service goes before
    // the scope it was built on, the scope before the preferences and plugins it was given, and
    // the peer outlives them all.
    StorePeer peer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
    int notifications = 0;
};

// ---- the role handshake -----------------------------------------------------------

TEST_F(SocketServicePeerTest, JoinRolePayloadsFollowTheRoleTableAndPinRules) {
    // Created before the service, so the PIN check at the end covers the log lines of the whole
    // test.
    test::LogCapture log;
    TestableService& s = start(false);
    s.joinRole(QStringLiteral("customer")); // before the socket: stored, sent on connect
    s.connect();
    ASSERT_TRUE(waitConnected());
    const std::string id = s.customerId()->toStdString();
    auto first = next("join_role", 0);
    ASSERT_TRUE(first);
    // Comparing the raw text fixes more than the values: the key order, a password sent as null
    // rather than left out, and no tableId key while no table is bound.
    EXPECT_EQ(first->raw,
              R"(["join_role",{"role":"customer","customerId":")" + id + R"(","password":null}])");

    struct Step {
        const char* name;
        std::function<void()> act;
        Json expected; // the "join_role" payload
    };
    // Keys are inserted in the order the service sends them, because the comparison is
    // order-sensitive. Without a table the key is absent, not null.
    auto payload = [&](const char* role, Json password, std::optional<std::string> table) {
        Json p = Json::object();
        p["role"] = role;
        p["customerId"] = id;
        p["password"] = password;
        if (table)
            p["tableId"] = *table;
        return p;
    };
    // The steps build on each other and cannot be reordered. Binding " 5 " is trimmed to "5", and
    // that table stays in the next three handshakes until the blank id releases it.
    const std::vector<Step> steps = {
        {"bind the kiosk", [&] { s.saveKioskTableId(QStringLiteral(" 5 ")); },
         payload("customer", nullptr, "5")},
        {"open the waiter station with the PIN",
         [&] {
             ASSERT_EQ(loginAndWait(QStringLiteral("731905")), true);
             s.joinRole(QStringLiteral("server"), QStringLiteral("731905"));
         },
         payload("server", "731905", "5")},
        {"back to the customer screen", [&] { s.joinRole(QStringLiteral("customer")); },
         payload("customer", nullptr, "5")},
        {"a station joined without a PIN carries none any more",
         [&] { s.joinRole(QStringLiteral("kitchen")); }, payload("kitchen", nullptr, "5")},
        {"release the kiosk", [&] { s.saveKioskTableId(QStringLiteral("  ")); },
         payload("kitchen", nullptr, std::nullopt)},
        {"an explicit table",
         [&] { s.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("R")); },
         payload("customer", nullptr, "R")},
    };
    // Each search starts after the handshake matched last, so a step cannot pass on the message of
    // an earlier step.
    std::int64_t seq = first->seq;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const auto sent = next("join_role", seq);
        ASSERT_TRUE(sent);
        EXPECT_EQ(payloadOf(*sent), step.expected) << sent->raw;
        seq = sent->seq;
    }
    // Six steps plus the handshake sent on connecting make seven. The staff login inside the
    // second step must therefore not send a handshake of its own.
    EXPECT_EQ(peer.eventsNamed("join_role").size(), steps.size() + 1) << "one handshake per change";
    const auto client = peer.client(currentClient());
    ASSERT_TRUE(client);
    EXPECT_EQ(client->role, "customer");
    EXPECT_EQ(client->tableId, "R");
    EXPECT_EQ(log.count(QStringLiteral("731905")), 0) << "the PIN is never logged";
}

// ---- staff login ------------------------------------------------------------------------

TEST_F(SocketServicePeerTest, LoginOutcomes) {
    struct Case {
        const char* name;
        const char* pin;
        // Prepares the peer for the next login. When empty, the peer answers by itself from the
        // staff list set in SetUp().
        std::function<void(StorePeer&)> plan;
        bool accepted;
        std::optional<QString> role, operatorName;
        const char* logLine; // or null
    };
    // interceptNext with only an event name swallows the login; with a reply it sends that instead
    // of the real answer. A success with a wrongly typed field is expected to log an error, notify
    // nobody and end as false, while one with neither field still counts as accepted and leaves
    // role and name unset.
    const Case cases[] = {
        {"accepted", "864213", {}, true, QStringLiteral("cashier"), QStringLiteral("Yui"), nullptr},
        {"refused", "000042", {}, false, std::nullopt, std::nullopt, nullptr},
        {"no answer", "864213", [](StorePeer& p) { p.interceptNext("login"); }, false, std::nullopt,
         std::nullopt, nullptr},
        {"name is not text", "864213",
         [](StorePeer& p) {
             p.interceptNext("login", "login_success", {{"name", 5}, {"role", "admin"}});
         },
         false, std::nullopt, std::nullopt, "Error parsing login_success: "},
        {"role is not text", "864213",
         [](StorePeer& p) {
             p.interceptNext("login", "login_success",
                             {{"name", "Yui"}, {"role", Json::array({"admin"})}});
         },
         false, std::nullopt, std::nullopt, "Error parsing login_success: "},
        {"no name or role", "864213",
         [](StorePeer& p) { p.interceptNext("login", "login_success", Json::object()); }, true,
         std::nullopt, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case matters for the wait below: the printer line of an earlier
        // case would otherwise satisfy it at once, and the count would start too early.
        test::LogCapture log;
        SocketService& s = start();
        ASSERT_TRUE(waitConnected());
        // The node list that every connection asks for notifies on its own.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return log.contains(QStringLiteral("🖨️ [Socket] Updated online printers: ")); },
            kWaitMs));
        const int greeted = notifications;
        if (c.plan)
            c.plan(peer);
        const std::int64_t seq = lastSeq();
        EXPECT_EQ(loginAndWait(QString::fromUtf8(c.pin)), c.accepted);
        // Success gives 1. A failure gives 1 if the peer itself refused, as for "000042", and 0 if
        // a plan swallowed or spoiled the answer.
        EXPECT_EQ(notifications - greeted, c.accepted ? 1 : (c.plan ? 0 : 1))
            << "an answer notifies; a time-out does not";
        EXPECT_EQ(s.role(), c.role);
        EXPECT_EQ(s.operatorName(), c.operatorName);
        const auto sent = next("login", seq);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->raw, std::string(R"(["login",{"password":")") + c.pin + R"("}])");
        if (c.logLine) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logLine)));
        }
        EXPECT_EQ(log.count(QString::fromUtf8(c.pin)), 0) << "the PIN is never logged";

        // The PIN rides on the next handshake only when the login succeeded.
        s.joinRole(QStringLiteral("server"));
        // The join passes no PIN, so a password in this payload can only come from the login
        // before it. For the accepted case that is "864213"; after a refusal it is null.
        const auto join = next("join_role", seq);
        ASSERT_TRUE(join);
        EXPECT_EQ(payloadOf(*join)["password"], c.accepted ? Json(c.pin) : Json()) << join->raw;
    }
}

TEST_F(SocketServicePeerTest, AnswersWithoutAWaitingLoginChangeNothing) {
    SocketService& s = start();
    ASSERT_TRUE(waitConnected());
    // Swallowing the login makes it time out first, so no login is waiting when the two answers
    // below arrive.
    peer.interceptNext("login");
    EXPECT_EQ(loginAndWait(QStringLiteral("864213")), false);

    const int before = notifications;
    peer.emitTo(currentClient(), "login_success", {{"name", "Late"}, {"role", "admin"}});
    peer.emitTo(currentClient(), "login_failure", {{"message", "late"}});
    drain();
    EXPECT_EQ(notifications, before) << "nobody is told about a late answer";
    EXPECT_FALSE(s.role());
    EXPECT_FALSE(s.operatorName());
}

TEST_F(SocketServicePeerTest, ANewerLoginTakesTheAnswerAndTheOlderOneTimesOut) {
    SocketService& s = start();
    ASSERT_TRUE(waitConnected());
    peer.interceptNext("login"); // the first login's answer never comes
    std::vector<std::pair<char, bool>> answers;
    s.login(QStringLiteral("000001"), nullptr, [&](bool ok) { answers.emplace_back('A', ok); });
    // The second login starts while the first is still waiting. Its PIN is on the staff list and
    // "000001" is not, so the one success belongs to B. B reports first because A has to sit out
    // its 400 ms.
    s.login(QStringLiteral("731905"), nullptr, [&](bool ok) { answers.emplace_back('B', ok); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, kWaitMs));
    EXPECT_EQ(answers, (std::vector<std::pair<char, bool>>{{'B', true}, {'A', false}}));
    EXPECT_EQ(s.role(), QStringLiteral("server"));
}

TEST_F(SocketServicePeerTest, LoginWhileTheServerIsAwayIsNotQueued) {
    SocketService& s = start();
    ASSERT_TRUE(waitConnected());
    peer.stopListener();
    // The service has to notice the loss first; otherwise the login could still be handed to the
    // old connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.isConnected(); }, kWaitMs));
    EXPECT_EQ(loginAndWait(QStringLiteral("731905")), false);
    peer.startListener();
    ASSERT_TRUE(waitConnected());
    s.joinRole(QStringLiteral("customer"));
    // This handshake is the marker: a login queued during the outage would have been sent ahead of
    // it, so once it has arrived the empty list below is conclusive.
    ASSERT_TRUE(next("join_role", 0));
    EXPECT_TRUE(peer.eventsNamed("login").empty());
}

TEST_F(SocketServicePeerTest, DeviceNameOfAWaiterCarriesTheStaffName) {
    SocketService& s = start();
    ASSERT_TRUE(waitConnected());
    // No role is joined here: both the role and the name in the device name come from the login
    // answer.
    ASSERT_EQ(loginAndWait(QStringLiteral("731905")), true);
    EXPECT_EQ(s.deviceName(), QStringLiteral("服务员 (Haruto)"));
}

// ---- table links --------------------------------------------------------------------------

TEST_F(SocketServicePeerTest, TableLinksCommandsAndBroadcasts) {
    using L = SocketService::TableLink;
    test::LogCapture log;
    SocketService& s = start();
    s.joinRole(QStringLiteral("server")); // the greeting carries the store's links
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tableLinks().empty(); }, kWaitMs));
    // Each link is child first, then master: table 6 hangs on table 5.
    EXPECT_EQ(s.tableLinks(), (SocketService::TableLinks{L{"6", "5"}}));
    EXPECT_TRUE(log.contains(QStringLiteral(R"(🔗 [Socket] Table links updated: {"6":"5"})")));

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* event;
        const char* raw;
        SocketService::TableLinks afterLocal; // before the store's answer
        SocketService::TableLinks afterBroadcast;
    };
    // Each step starts from the links the previous one left, so changing one step shifts the
    // expectations of those after it.
    const Step steps[] = {
        {"link, the master among the children",
         [&] {
             // The master is listed among its own children. The command carries the list
             // unchanged, but the local map gains only 2 and 3, so a table is never linked to
             // itself.
             EXPECT_TRUE(s.linkTables(QStringLiteral("1"), {QStringLiteral("1"), QStringLiteral("2"),
                                                            QStringLiteral("3")}));
         },
         "link_tables",
         R"(["link_tables",{"masterTableId":"1","childTableIds":["1","2","3"]}])",
         {L{"6", "5"}, L{"2", "1"}, L{"3", "1"}},
         // in the server's order (JavaScript lists number-like keys by value)
         {L{"2", "1"}, L{"3", "1"}, L{"6", "5"}}},
        {"unlink a child",
         [&] { EXPECT_TRUE(s.unlinkTables({QStringLiteral("2")})); },
         "unlink_tables",
         R"(["unlink_tables",{"childTableIds":["2"]}])",
         {L{"3", "1"}, L{"6", "5"}},
         {L{"3", "1"}, L{"6", "5"}}},
        {"unlink a master",
         [&] { EXPECT_TRUE(s.unlinkMasterTable(QStringLiteral("5"))); },
         "unlink_master_table",
         R"(["unlink_master_table",{"masterTableId":"5"}])",
         {L{"3", "1"}},
         {L{"3", "1"}}},
        {"link a linked child again: it keeps its place and gets the new master",
         [&] {
             // Before this step the map holds 3 under 1. Table 7 is new and is appended, while 3
             // keeps its position and only its master changes, which gives 3 under 4, then 7 under
             // 4.
             EXPECT_TRUE(s.linkTables(QStringLiteral("4"), {QStringLiteral("7"), QStringLiteral("3")}));
         },
         "link_tables",
         R"(["link_tables",{"masterTableId":"4","childTableIds":["7","3"]}])",
         {L{"3", "4"}, L{"7", "4"}},
         {L{"3", "4"}, L{"7", "4"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::int64_t seq = lastSeq();
        const int before = notifications;
        step.act();
        EXPECT_EQ(notifications, before + 1) << "the local change notifies at once";
        EXPECT_EQ(s.tableLinks(), step.afterLocal);
        const auto sent = next(step.event, seq);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->raw, step.raw);
        // Exactly two are expected per command: one for the local change, already counted above,
        // and one for the store's broadcast. The wait also keeps a late broadcast from leaking
        // into the next step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifications == before + 2; }, kWaitMs))
            << "the server's broadcast follows";
        EXPECT_EQ(s.tableLinks(), step.afterBroadcast);
    }

    // The broadcast replaces the whole map; values are taken as text and a
    // link without a master is dropped.
    peer.request("emit", {{"to", currentClient()},
                          {"raw", R"(["table_links_updated",{"8":7,"9":null,"10":"1","11":{}}])"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tableLinks().size() == 2; }, kWaitMs));
    // Of the four entries, the number 7 becomes the text "7" and "1" stays as it is; the null
    // under 9 and the object under 11 give no master, so both go.
    EXPECT_EQ(s.tableLinks(), (SocketService::TableLinks{L{"8", "7"}, L{"10", "1"}}));
    const int before = notifications;
    peer.emitTo(currentClient(), "table_links_updated", Json::array({"1", "2"}));
    peer.emitTo(currentClient(), "table_links_updated", "not a map");
    // The valid map goes last as a marker. When it has been applied, the array and the string
    // before it have been handled too, so a single notification shows that neither had an effect.
    peer.emitTo(currentClient(), "table_links_updated", {{"4", "3"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications > before; }, kWaitMs));
    EXPECT_EQ(notifications, before + 1) << "payloads that are no map are ignored";
    EXPECT_EQ(s.tableLinks(), (SocketService::TableLinks{L{"4", "3"}}));
}

// ---- reconnection ---------------------------------------------------------------------------

TEST_F(SocketServicePeerTest, AfterAReconnectionTheHandshakeGoesOutOnceAheadOfTheQueue) {
    test::LogCapture log;
    TestableService& s = start();
    ASSERT_TRUE(waitConnected());
    s.joinRole(QStringLiteral("cashier"), QStringLiteral("864213"));
    s.registerPrinterNode();
    const auto registration = next("register_printer_node", 0);
    ASSERT_TRUE(registration);
    EXPECT_EQ(
        payloadOf(*registration),
        Json::parse(
            R"({"deviceId":")" + s.deviceId().toStdString() +
            R"(","deviceName":"前台收银机","role":"cashier","printerName":"热敏小票机","isConnected":true})"));
    // The links must have arrived before the outage, or the comparison after the disconnection
    // would only compare two empty maps.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tableLinks().empty(); }, kWaitMs));
    const auto linksBefore = s.tableLinks();

    peer.stopListener();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.isConnected(); }, kWaitMs));
    const int notificationsAtDisconnect = notifications;
    EXPECT_EQ(s.tableLinks(), linksBefore) << "a disconnection keeps the state";
    EXPECT_EQ(s.role(), QStringLiteral("cashier"));
    // Commands of both guards during the outage.
    EXPECT_TRUE(s.emitWhenSocketExists("place_order", {{"n", 1}}));
    // This guard asks only for a socket object, which survives an outage, so both events are
    // accepted and held for the next connection. The table command needs a live connection and
    // returns false.
    EXPECT_TRUE(s.emitWhenSocketExists("place_order", {{"n", 2}}));
    EXPECT_FALSE(s.linkTables(QStringLiteral("1"), {QStringLiteral("2")})) << "refused while down";
    const int notificationsAfterCommands = notifications;
    // Waits for at least one failed attempt, so the notification check covers a failing
    // reconnection and the log holds the error lines examined below.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.contains(QStringLiteral("Socket error: ")); }, kWaitMs));
    EXPECT_EQ(notifications, notificationsAfterCommands) << "an outage notifies nobody";
    // The two queued events and the refused link changed no visible state, so they must not have
    // notified either.
    EXPECT_EQ(notificationsAfterCommands, notificationsAtDisconnect);

    peer.startListener();
    ASSERT_TRUE(waitConnected());
    bool answered = false;
    // Sent last and answered by the peer, so its answer shows that everything queued before it has
    // reached the peer and the order can be read.
    s.emitWhenSocketExists("echo", {{"n", "last"}}, [&](const Json&) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));

    std::vector<std::string> order;
    for (const auto& e : peer.events(currentClient()))
        order.push_back(e.event);
    // One registration is expected although the log shows two attempts: the first comes too early
    // in the reconnection and is deferred, and only the one after connecting is sent.
    const std::vector<std::string> expected = {"join_role",           "register_printer_node",
                                               "get_online_printers", "place_order",
                                               "place_order",         "echo"};
    EXPECT_EQ(order, expected);
    const auto join = peer.eventsNamed("join_role", currentClient());
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(payloadOf(join[0])["role"], "cashier");
    EXPECT_EQ(payloadOf(join[0])["password"], "864213") << "the held PIN rejoins the role";
    const auto queued = peer.eventsNamed("place_order", currentClient());
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(payloadOf(queued[0])["n"], 1);
    EXPECT_EQ(payloadOf(queued[1])["n"], 2);
    EXPECT_EQ(s.role(), QStringLiteral("cashier")) << "state survives the outage";

    // The connection events' lines, in their order.
    const QStringList lines = log.lines();
    // Finds the first line at or after `from` that starts with the prefix, or -1. The start index
    // is needed because some lines, such as "Connected to socket server", were also written for
    // the first connection.
    auto indexOf = [&](const QString& prefix, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].startsWith(prefix))
                return i;
        return -1;
    };
    const int disconnected = indexOf(QStringLiteral("Socket disconnected: "));
    const int connectionError = indexOf(QStringLiteral("Socket connection error: "), disconnected);
    const int reconnected = indexOf(QStringLiteral("Socket reconnected: "), disconnected);
    const int deferredReregistration = indexOf(
        QStringLiteral(
            "🖨️ [Socket] Re-registering printer node after reconnect: 热敏小票机"),
        reconnected);
    const int deferred = indexOf(QStringLiteral("🖨️ [Socket] Socket not connected yet, "
                                                "deferred printer registration: 热敏小票机"),
                                 reconnected);
    const int connected = indexOf(QStringLiteral("Connected to socket server"), reconnected);
    const int reregistered =
        indexOf(QStringLiteral(
                    "🖨️ [Socket] Re-registering printer node after connect: 热敏小票机"),
                connected);
    EXPECT_GE(disconnected, 0);
    // Fatal because the next check reads the line right after this index. There, value() gives an
    // empty string past the end of the list, so a missing line fails the check instead of
    // crashing.
    ASSERT_GT(connectionError, disconnected);
    EXPECT_TRUE(lines.value(connectionError + 1).startsWith(QStringLiteral("Socket error: ")))
        << "each failed attempt writes both lines, the connection error first";
    // A line that was not found has index -1, so this chain of comparisons proves both that each
    // line exists and that it follows the one before.
    EXPECT_GT(reconnected, connectionError);
    EXPECT_GT(deferredReregistration, reconnected);
    EXPECT_GT(deferred, deferredReregistration);
    EXPECT_GT(connected, deferred);
    EXPECT_GT(reregistered, connected);
}

TEST_F(SocketServicePeerTest, DisposeLetsGoOfTheServerForGood) {
    SocketService& s = start();
    ASSERT_TRUE(waitConnected());
    // The peer must have registered the connection before it is closed, so that the later wait
    // sees a real change from connected to disconnected.
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.connected; }));
    s.dispose();
    // Disposal drops the socket object itself, unlike an outage, where it stays and goes on
    // accepting events for the queue.
    EXPECT_FALSE(s.hasSocket());
    EXPECT_FALSE(s.isConnected());
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.id == "c1" && !c.connected; }));
    // Longer than the service's first reconnection delay (555 ms here).
    test::ReconnectionWitness witness(peer, 1200);
    ASSERT_TRUE(witness.waitOut());
    // The one client counted is "c1", which the peer still lists after it closed. A second would
    // be a new connection made by the disposed service.
    EXPECT_EQ(witness.otherClients().size(), 1u) << "the service never connects again";
}

} // namespace
} // namespace talvorin
