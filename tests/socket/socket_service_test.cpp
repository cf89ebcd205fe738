// The connection service without a server: identity, server address, the
// role and table rules, table-link lookups and local changes, the guards
// and the broadcast streams. The server here refuses every connection.
#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "table_link_printer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using Json = SocketService::Json;

// Nothing listens there, so every attempt fails at once.
const QString kRefusingServer = QStringLiteral("http://127.0.0.1:1");

/// Exposes the guards and the streams' feed to the tests.
class TestableService : public SocketService {
public:
    using SocketService::addToStream;
    using SocketService::deliverEvent;
    using SocketService::emitWhenSocketExists;
    using SocketService::emitWhileConnected;
    using SocketService::SocketService;
};

// The scope is built on the plugins and preferences, and the service on the scope, so a
// replacement anywhere in that chain has to rebuild whatever hangs below it. openPrefs() and
// start() do this for the tests. The tests drive the service through start() and read its effects
// in the preferences, the log and the notification counter.
class SocketServiceTest : public test::TempDirTest {
protected:
    // The base set-up runs first because path() is needed on the very next line. The server
    // address is written before a service exists, so a start over this file finds the refusing
    // address when it connects.
    void SetUp() override {
        TempDirTest::SetUp();
        openPrefs(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), kRefusingServer);
    }

    // Tears down from the outside in: the service uses the scope and the scope was built over the
    // old preferences, so both must be gone before that store is replaced. References from an
    // earlier start() dangle afterwards; call start() again before touching a service.
    void openPrefs(const QString& file) {
        service.reset();
        scope.reset();
        prefs = std::make_unique<PreferenceStore>(file);
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
    }
    /// A fresh service over the current preferences ("a start").
    TestableService& start(bool connect = true) {
        // The old service is destroyed before its successor is built, so two of them never run
        // over the same scope. A reference kept from the previous start() is dead from here on.
        service.reset();
        service = std::make_unique<TestableService>(*scope);
        // Connected before connect() runs, so a notification raised while connecting would be
        // counted too. The counter is not reset here: counts carry on from one start to the next
        // within a test.
        QObject::connect(service.get(), &SocketService::changed, [this] { ++notifications; });
        if (connect)
            service->connect();
        return *service;
    }

    // Declared first because the scope is built over its registry. Members are destroyed in
    // reverse order, so the service goes first, then the scope, the preferences and the plugins.
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
    // Number of changed() signals since the fixture was made, across restarts. A test that needs a
    // fresh count either resets it or compares with a value taken beforehand.
    int notifications = 0;
};

// ---- identity and the server address ---------------------------------------------

bool isV4Uuid(const QString& text) {
    // QUuid also parses braced and upper-case forms, so a successful parse alone does not prove
    // the stored format.
    const QUuid uuid(text);
    // Printing the value again and comparing it with the input rejects the looser spellings:
    // toString() yields lower case without braces, so "{...}" or "ABCD..." would differ from the
    // text passed in. QUuid::Random is version 4.
    return !uuid.isNull() && uuid.version() == QUuid::Random &&
           uuid.toString(QUuid::WithoutBraces) == text;
}

// Covers both halves of the identity's life: made and written on the first start, then read from
// the file by a new store, scope and service.
TEST_F(SocketServiceTest, FirstStartCreatesTheIdentityAndLaterStartsReadItBack) {
    // The capture has to exist before start(), because the identity line is logged while the
    // service connects.
    test::LogCapture log;
    SocketService& first = start();
    ASSERT_TRUE(first.customerId());
    EXPECT_TRUE(isV4Uuid(*first.customerId())) << first.customerId()->toStdString();
    EXPECT_EQ(prefs->getString(QStringLiteral("customer_id")), first.customerId());
    const auto deviceId = prefs->getString(QStringLiteral("terminal_device_id"));
    ASSERT_TRUE(deviceId);
    // Eight lower-case hex digits after the prefix, for example dev_0a1b2c3d. Anchors on both ends
    // reject a longer id.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^dev_[0-9a-f]{8}$")).match(*deviceId).hasMatch())
        << deviceId->toStdString();
    EXPECT_NE(*deviceId, QStringLiteral("dev_") + first.customerId()->left(8))
        << "the terminal id comes from a UUID of its own";
    EXPECT_EQ(first.deviceId(), *deviceId);
    // Values that were never set are printed as the word null, which also shows that a first start
    // invents neither a name, a phone nor a table.
    EXPECT_TRUE(log.contains(QStringLiteral("Initialized Customer ID: ") + *first.customerId() +
                             QStringLiteral(", Name: null, Phone: null, KioskTableId: null")));
    // Copied by value because openPrefs() below destroys the service that `first` refers to.
    const QString customerId = *first.customerId();

    // A second start, from the file on disk.
    openPrefs(path(QStringLiteral("prefs.json")));
    // The store is a new object too, so matching ids can come only from what the first run put
    // into the file.
    SocketService& second = start();
    EXPECT_EQ(second.customerId(), customerId);
    EXPECT_EQ(second.deviceId(), *deviceId);
}

TEST_F(SocketServiceTest, StartUpLineKeepsTheGuestsContactToItself) {
    prefs->setString(QStringLiteral("customer_name"), QStringLiteral("Tanaka Hanako"));
    prefs->setString(QStringLiteral("customer_phone"), QStringLiteral("090-1234-5678"));
    prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("4"));
    // Opened after the preferences are written and before the start, so it covers the line that
    // could leak the contact.
    test::LogCapture log;
    SocketService& s = start();
    EXPECT_EQ(s.customerName(), QStringLiteral("Tanaka Hanako"));
    EXPECT_EQ(s.customerPhone(), QStringLiteral("090-1234-5678"));
    // A stored contact appears as a placeholder, so the log still tells set from unset. The table
    // number is not personal and is printed as it is.
    EXPECT_TRUE(log.contains(QStringLiteral(", Name: <set>, Phone: <set>, KioskTableId: 4")));
    // The checks look for fragments, so a line that printed just part of the name or number would
    // fail as well.
    EXPECT_EQ(log.count(QStringLiteral("Tanaka")), 0);
    EXPECT_EQ(log.count(QStringLiteral("1234-5678")), 0);
}

TEST_F(SocketServiceTest, StoredKioskTableIsTrimmedIntoTheHandshakeTable) {
    prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("  5 "));
    SocketService& s = start();
    // Two views of one stored value: tableId() is the trimmed "5" meant for the handshake, while
    // kioskTableId() returns the preference with its blanks untouched.
    EXPECT_EQ(s.tableId(), QStringLiteral("5"));
    EXPECT_EQ(s.kioskTableId(), QStringLiteral("  5 "));

    // A table joined before the identity was loaded stays.
    SocketService& early = start(false);
    // The explicit table is set while nothing is loaded. When connect() then reads "  5 " from the
    // preferences, it may fill in a missing table but must not replace the 9.
    early.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("9"));
    early.connect();
    EXPECT_EQ(early.tableId(), QStringLiteral("9"));
}

TEST_F(SocketServiceTest, SavedKioskTableIsKnownBeforeAndAfterTheIdentityLoads) {
    // Screens open before the service connects; they read the kiosk's table
    // through the service, which answers from the preference until then.
    prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral(" 5 "));
    SocketService& before = start(false);
    // kioskTableId() holds the loaded value and is empty until connect(). savedKioskTableId() has
    // to bridge that gap, and it trims, so " 5 " reads as "5" both before and after loading.
    EXPECT_FALSE(before.kioskTableId()) << "nothing loaded yet";
    EXPECT_EQ(before.savedKioskTableId(), QStringLiteral("5"));
    before.connect();
    EXPECT_EQ(before.savedKioskTableId(), QStringLiteral("5"));

    before.saveKioskTableId(QStringLiteral("8"));
    EXPECT_EQ(before.savedKioskTableId(), QStringLiteral("8"));
    // Once the identity is loaded, an empty result must mean released. An old preference value
    // showing through here would bind the kiosk again.
    before.saveKioskTableId(std::nullopt);
    EXPECT_EQ(before.savedKioskTableId(), std::nullopt) << "a released kiosk has no table";

    // A restart without connecting forces the answer to come from the preference. Three blanks
    // trim to an empty string, which counts as no table.
    prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("   "));
    EXPECT_EQ(start(false).savedKioskTableId(), std::nullopt) << "a blank table is none";
}

TEST_F(SocketServiceTest, BaseUrlIsTheTrimmedPreferenceElseTheBuiltInDefault) {
    // Checks the shape of the default address and leaves the host open, so a change of host does
    // not break the test. The path must be empty.
    const QUrl builtIn(SocketService::defaultBaseUrl());
    EXPECT_EQ(builtIn.scheme(), QStringLiteral("https"));
    EXPECT_EQ(builtIn.port(), 3001);
    EXPECT_FALSE(builtIn.host().isEmpty());
    EXPECT_TRUE(builtIn.path().isEmpty());

    struct Case {
        const char* name;
        std::optional<QString> preference;
        QString expected;
    };
    const Case cases[] = {
        {"not set", std::nullopt, SocketService::defaultBaseUrl()},
        {"empty", QString(), SocketService::defaultBaseUrl()},
        {"only blanks", QStringLiteral(" \t "), SocketService::defaultBaseUrl()},
        {"blanks around", QStringLiteral("  http://127.0.0.1:1  "),
         QStringLiteral("http://127.0.0.1:1")},
        {"as given", QStringLiteral("https://127.0.0.1:1"), QStringLiteral("https://127.0.0.1:1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences are shared by the cases, so each case writes or removes the key itself
        // and does not depend on what the one before it left behind.
        if (c.preference)
            prefs->setString(QStringLiteral("custom_server_url"), *c.preference);
        else
            prefs->remove(QStringLiteral("custom_server_url"));
        test::LogCapture log;
        SocketService& s = start(false);
        s.connect();
        EXPECT_EQ(s.baseUrl(), c.expected);
        EXPECT_TRUE(
            log.contains(QStringLiteral("Using baseUrl for socket and images: ") + c.expected));
        ASSERT_TRUE(s.socketClient());
        const QUrl ws = s.socketClient()->webSocketUrl();
        // The socket's scheme follows the base address: http gives ws and https gives wss. A
        // secure address must not end up on a plain socket.
        EXPECT_EQ(ws.scheme(), QUrl(c.expected).scheme() == QLatin1String("https")
                                   ? QStringLiteral("wss")
                                   : QStringLiteral("ws"));
        EXPECT_EQ(ws.path(), QStringLiteral("/socket.io/"));
        s.dispose(); // no attempt on the built-in address outlives the case
    }
}

TEST_F(SocketServiceTest, UnwritablePreferencesStillGiveAnIdentityAndAConnection) {
    // /dev/null is a character device and not a folder, so no file can be created beneath it,
    // whatever rights the test runs with.
    openPrefs(QStringLiteral("/dev/null/prefs.json")); // its folder is a device file
    test::LogCapture log;
    SocketService& s = start();
    // The storage error is caught and logged inside the service. The start goes on with an
    // identity that lives in memory.
    EXPECT_TRUE(log.contains(QStringLiteral("Error initializing persistent storage: ")));
    ASSERT_TRUE(s.customerId());
    EXPECT_TRUE(isV4Uuid(*s.customerId()));
    // Without storage the terminal id is cut from the customer id: a UUID beginning 0a1b2c3d gives
    // dev_0a1b2c3d. On a normal start the two are unrelated.
    EXPECT_EQ(s.deviceId(), QStringLiteral("dev_") + s.customerId()->left(8));
    EXPECT_TRUE(s.hasSocket());
}

// ---- roles, the kiosk's table and the terminal's name -----------------------------

TEST_F(SocketServiceTest, JoinRoleTableRule) {
    // One transition and the state expected after it. The steps run on a single service, so the
    // expectation of a step includes what earlier steps left behind, and their order matters.
    struct Step {
        const char* name;
        std::function<void(SocketService&)> act;
        std::optional<QString> role;
        std::optional<QString> tableId;
    };
    const std::vector<Step> steps = {
        {"customer on an unbound kiosk",
         [](SocketService& s) { s.joinRole(QStringLiteral("customer")); },
         QStringLiteral("customer"), std::nullopt},
        {"bind the kiosk (trimmed)",
         [](SocketService& s) { s.saveKioskTableId(QStringLiteral(" 7 ")); },
         QStringLiteral("customer"), QStringLiteral("7")},
        {"a staff role keeps the kiosk's table",
         [](SocketService& s) { s.joinRole(QStringLiteral("cashier")); }, QStringLiteral("cashier"),
         QStringLiteral("7")},
        {"an explicit table wins",
         [](SocketService& s) {
             // The table given here overrides the kiosk's 7 for this join without rebinding the
             // kiosk. The next step proves it by returning to 7.
             s.joinRole(QStringLiteral("server"), std::nullopt, QStringLiteral("3"));
         },
         QStringLiteral("server"), QStringLiteral("3")},
        {"back to customer: the kiosk's table",
         [](SocketService& s) { s.joinRole(QStringLiteral("customer")); },
         QStringLiteral("customer"), QStringLiteral("7")},
        {"release the kiosk", [](SocketService& s) { s.saveKioskTableId(QStringLiteral("  ")); },
         QStringLiteral("customer"), std::nullopt},
        {"customer with no kiosk table keeps none",
         [](SocketService& s) { s.joinRole(QStringLiteral("customer")); },
         QStringLiteral("customer"), std::nullopt},
    };
    SocketService& s = start();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Compared as a difference, since the counter keeps growing over the steps. Exactly one is
        // expected: a missing signal leaves screens stale, and a second one would mean the change
        // was announced twice.
        const int before = notifications;
        step.act(s);
        EXPECT_EQ(notifications, before + 1) << "one notification, sent or not";
        EXPECT_EQ(s.role(), step.role);
        EXPECT_EQ(s.tableId(), step.tableId);
    }
    // The last save was of blanks, which trims to nothing. Releasing the kiosk removes the key and
    // does not store an empty string.
    EXPECT_FALSE(prefs->contains(QStringLiteral("kiosk_table_id")));
    EXPECT_FALSE(s.kioskTableId());
}

TEST_F(SocketServiceTest, SavingTheKioskTablePersistsItAndSurvivesAWriteFailure) {
    SocketService& s = start();
    // A table saved through the service is trimmed before it is written, so " 12 " is stored and
    // read back as "12".
    s.saveKioskTableId(QStringLiteral(" 12 "));
    EXPECT_EQ(prefs->getString(QStringLiteral("kiosk_table_id")), QStringLiteral("12"));
    EXPECT_EQ(s.kioskTableId(), QStringLiteral("12"));
    s.saveKioskTableId(std::nullopt);
    EXPECT_FALSE(prefs->contains(QStringLiteral("kiosk_table_id")));

    // Replaces the store with one that cannot write. `s` is dead after this line.
    openPrefs(QStringLiteral("/dev/null/prefs.json"));
    SocketService& broken = start();
    test::LogCapture log;
    broken.saveKioskTableId(QStringLiteral("8"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error saving kiosk_table_id: ")));
    // The in-memory table is updated even though the write failed, so the terminal keeps working
    // with table 8 until it restarts.
    EXPECT_EQ(broken.kioskTableId(), QStringLiteral("8")) << "the run goes on with the table";
    EXPECT_EQ(broken.tableId(), QStringLiteral("8"));
}

TEST_F(SocketServiceTest, CustomerContactIsStoredAndNotified) {
    SocketService& s = start();
    // A missing argument leaves the stored value alone. After the second call, which passes no
    // name, the name is still Sato and the phone has been added.
    s.updateCustomerContact(QStringLiteral("Sato"), std::nullopt);
    s.updateCustomerContact(std::nullopt, QStringLiteral("080-0000-1111"));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(s.customerName(), QStringLiteral("Sato"));
    EXPECT_EQ(s.customerPhone(), QStringLiteral("080-0000-1111"));
    EXPECT_EQ(prefs->getString(QStringLiteral("customer_name")), QStringLiteral("Sato"));
    EXPECT_EQ(prefs->getString(QStringLiteral("customer_phone")), QStringLiteral("080-0000-1111"));

    openPrefs(QStringLiteral("/dev/null/prefs.json"));
    SocketService& broken = start();
    test::LogCapture log;
    broken.updateCustomerContact(QStringLiteral("Sato"), QStringLiteral("1"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error updating persistent storage: ")));
    // The count carries over the restart: two updates on the first service plus one here. The
    // failed write does not suppress the signal, and connecting added none.
    EXPECT_EQ(notifications, 3) << "notified in every case";
}

TEST_F(SocketServiceTest, DeviceNameFollowsTheOperatorSettingElseTheRole) {
    SocketService& s = start();
    EXPECT_EQ(s.deviceName(), QStringLiteral("工作终端")) << "no role yet";
    // Roles with a name of their own, and two that share the fallback: "customer", and "janitor",
    // which stands for a role the service does not know.
    const std::pair<const char*, const char*> roles[] = {
        {"customer", "工作终端"}, {"server", "服务员终端"}, {"cashier", "前台收银机"},
        {"kitchen", "后厨终端"},  {"drink", "吧台水吧机"},  {"all_in_one", "收银后厨一体机"},
        {"manager", "店长终端"},  {"admin", "管理后台"},    {"janitor", "工作终端"},
    };
    for (const auto& [role, name] : roles) {
        SCOPED_TRACE(role);
        s.joinRole(QString::fromUtf8(role));
        EXPECT_EQ(s.deviceName(), QString::fromUtf8(name));
    }

    // With a name set by the operator the role no longer matters: kitchen would otherwise give
    // 后厨终端.
    prefs->setString(QStringLiteral("terminal_device_name"), QStringLiteral("Counter 2"));
    SocketService& named = start();
    named.joinRole(QStringLiteral("kitchen"));
    EXPECT_EQ(named.deviceName(), QStringLiteral("Counter 2"));
}

TEST_F(SocketServiceTest, DeviceIdBeforeTheIdentityIsOneIdForTheProcess) {
    // Without connect() no identity is loaded, so deviceId() has to supply a provisional id in the
    // same dev_ format.
    SocketService& a = start(false);
    const QString id = a.deviceId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^dev_[0-9a-f]{8}$")).match(id).hasMatch());
    // This destroys `a`, and the id was copied for that reason. A new service returning the same
    // value shows that the provisional id belongs to the process and not to the object.
    SocketService& b = start(false);
    EXPECT_EQ(b.deviceId(), id);
    b.connect();
    // Callers must not keep the provisional id past connect(), because the answer changes once the
    // stored one is loaded.
    EXPECT_NE(b.deviceId(), id) << "the stored id once it is loaded";
}

// ---- login without a server ----------------------------------------------------------

TEST_F(SocketServiceTest, LoginWithoutAnAcceptedConnectionAnswersFalseAtOnceAndSendsNothing) {
    struct Case {
        const char* name;
        bool connect;
    };
    // Two ways to be offline: no socket object at all, and a socket whose connection is refused.
    // Both must give the caller the same answer.
    for (const Case c : {Case{"no socket yet", false}, Case{"socket not connected", true}}) {
        SCOPED_TRACE(c.name);
        SocketService& s = start(c.connect);
        // Three states are needed: empty means the callback has not run, otherwise it holds the
        // answer. The first check below tests for empty, so an early call with false would fail it
        // too.
        std::optional<bool> answer;
        s.login(QStringLiteral("4321"), nullptr, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "never called from inside login()";
        // The refusal is posted to the event loop, so it arrives here. A caller can finish its own
        // set-up after login() returns before the callback runs.
        QCoreApplication::processEvents();
        EXPECT_EQ(answer, false);
        // The queue can be inspected only where a socket client exists, which is the case that
        // connected.
        if (c.connect) {
            EXPECT_EQ(s.socketClient()->queuedPackets(), 0) << "a PIN is never queued";
        }
    }
}

TEST_F(SocketServiceTest, LoginCallbackIsDroppedWithItsContext) {
    SocketService& s = start(false);
    auto context = std::make_unique<QObject>();
    bool called = false;
    s.login(QStringLiteral("1"), context.get(), [&](bool) { called = true; });
    // Destroyed after login() has posted its answer but before the loop delivers it. That is the
    // moment a closed dialog would otherwise be called back.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// ---- guards -------------------------------------------------------------------------

TEST_F(SocketServiceTest, GuardsDropOrQueueWhileTheConnectionIsDown) {
    // Without a socket there is nothing to queue on, so both guards return false.
    TestableService& before = start(false);
    EXPECT_FALSE(before.emitWhenSocketExists("place_order", Json::object()));
    EXPECT_FALSE(before.emitWhileConnected("get_online_printers"));

    TestableService& s = start();
    EXPECT_FALSE(s.isConnected());
    // This guard needs a live connection. While it is down the event is dropped, with or without a
    // payload, and the queue stays at 0.
    EXPECT_FALSE(s.emitWhileConnected("get_online_printers"));
    EXPECT_FALSE(s.emitWhileConnected("link_tables", Json::object()));
    EXPECT_EQ(s.socketClient()->queuedPackets(), 0);
    // This guard is content with a socket object. The order is accepted and waits in the client's
    // queue, which grows from 0 to 1, so true means accepted and not delivered.
    EXPECT_TRUE(s.emitWhenSocketExists("place_order", Json::object()));
    EXPECT_EQ(s.socketClient()->queuedPackets(), 1);

    // dispose() takes the socket away, so the same call that was queued a moment ago is refused
    // again.
    s.dispose();
    EXPECT_FALSE(s.hasSocket());
    EXPECT_FALSE(s.emitWhenSocketExists("place_order", Json::object()));
}

// ---- table links --------------------------------------------------------------------

TEST_F(SocketServiceTest, TableLinkLookups) {
    TestableService& s = start();
    // "1" is a child of "5" and a master of "2" and "3".
    s.deliverEvent("table_links_updated", Json{{"2", "1"}, {"3", "1"}, {"1", "5"}});
    // The payload maps child to master, so the children of "1" are found by searching the values.
    // A table without links gives an empty list.
    EXPECT_EQ(s.getLinkedChildTables(QStringLiteral("1")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(s.getLinkedChildTables(QStringLiteral("9")), QStringList());
    struct Case {
        const char* id;
        bool child;
        const char* master;
    };
    const Case cases[] = {
        {"2", true, "1"}, // one level deep: not "5"
        {"3", true, "1"}, {"1", true, "5"}, {"5", false, "5"}, {"9", false, "9"},
    };
    // A table that is nobody's child is its own master, so callers can use the result without a
    // check: "5" gives "5", and so does the unknown "9" with itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(s.isChildTable(QString::fromUtf8(c.id)), c.child);
        EXPECT_EQ(s.getMasterTableId(QString::fromUtf8(c.id)), QString::fromUtf8(c.master));
    }
}

TEST_F(SocketServiceTest, LinkChangesWhileDownAreRefusedAndChangeNothing) {
    // A change only this terminal made would stand until the store's next
    // broadcast undid it, while a table transfer given with it reaches the
    // store: the caller is told instead.
    using L = SocketService::TableLink;
    TestableService& s = start();
    s.deliverEvent("table_links_updated", Json{{"2", "1"}, {"6", "5"}});
    const SocketService::TableLinks before{L{"2", "1"}, L{"6", "5"}};
    ASSERT_EQ(s.tableLinks(), before);
    // The broadcast above may have raised signals of its own. The count starts from zero so that
    // it covers the refused changes alone.
    notifications = 0;
    struct Case {
        const char* name;
        std::function<bool()> change;
    };
    // Each of these would alter the list if it were applied locally: a new link with table 3, the
    // loss of 2->1, and the loss of 6->5. An unchanged list therefore proves that nothing was
    // applied.
    const Case cases[] = {
        {"link", [&] { return s.linkTables(QStringLiteral("1"), {QStringLiteral("3")}); }},
        {"unlink", [&] { return s.unlinkTables({QStringLiteral("2")}); }},
        {"unlink master", [&] { return s.unlinkMasterTable(QStringLiteral("5")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.change());
        EXPECT_EQ(s.tableLinks(), before);
    }
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(s.socketClient()->queuedPackets(), 0) << "nothing is kept for later";
}

// The rule is a static function of the id, so no service or temporary folder is needed.
TEST(SocketServiceTakeaway, TakeawayTableIds) {
    struct Case {
        const char* id;
        bool takeaway;
    };
    // The Latin word is matched at the start, ignoring case and outer blanks: "  TakeAway3 "
    // counts and "my takeaway" does not. The Chinese word 外卖 also counts in the middle, as in
    // "A外卖2". An empty id is not takeaway.
    const Case cases[] = {
        {"takeaway", true}, {"  TakeAway3 ", true}, {"takeaway1", true}, {"外卖", true},
        {"A外卖2", true},   {"外带", true},         {"5", false},        {"R", false},
        {"R12", false},     {"takeout", false},     {"", false},         {"my takeaway", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(SocketService::isTakeawayTable(QString::fromUtf8(c.id)), c.takeaway);
    }
}

// ---- broadcast streams -----------------------------------------------------------------

TEST_F(SocketServiceTest, StreamElementsReachCurrentListenersAfterTheHandlerReturns) {
    // The streams work without a socket, so no connection is attempted here.
    TestableService& s = start(false);
    QStringList early, late;
    QObject::connect(&s, &SocketService::orderErrorStream, [&](const QString& m) { early << m; });
    // The signal is passed as a member pointer and emitted later from the event loop. A listener
    // therefore never runs in the middle of the event handler that fed the stream.
    s.addToStream(&SocketService::orderErrorStream, QStringLiteral("first"));
    EXPECT_TRUE(early.isEmpty()) << "not from inside the handler";
    QCoreApplication::processEvents();
    EXPECT_EQ(early, QStringList{QStringLiteral("first")});

    // Nobody listens to the feedback stream: the element is lost.
    s.addToStream(&SocketService::remotePrintFeedbackStream, QStringLiteral("lost"));
    QCoreApplication::processEvents();
    QObject::connect(&s, &SocketService::remotePrintFeedbackStream,
                     [&](const QString& m) { late << m; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(late.isEmpty());

    // Disposed: the streams are closed.
    s.addToStream(&SocketService::orderErrorStream, QStringLiteral("queued before dispose"));
    // Closing the streams affects both sides: the element already waiting is discarded and the one
    // added afterwards is ignored. The listener is still attached, so a late delivery would show
    // up in `early`.
    s.dispose();
    s.addToStream(&SocketService::orderErrorStream, QStringLiteral("after dispose"));
    QCoreApplication::processEvents();
    EXPECT_EQ(early, QStringList{QStringLiteral("first")});
}

} // namespace
} // namespace talvorin
