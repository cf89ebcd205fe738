// Chimes and announcements against the store peer's speech service: the
// throttle, the chime then the speech, the cache and the streaming fallback.
#include "app_scope.h"
#include "commands_fixture.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/store_peer.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::StorePeer;

// Upper bound for each polling wait, in milliseconds. qWaitFor returns as soon as its condition
// holds, so only a failing test takes this long.
constexpr int kWaitMs = 15000;

// The using declaration makes announceReceivedOrder callable from the tests, so an announcement
// starts without the peer having to send an order.
class TestableService : public SocketService {
public:
    using SocketService::announceReceivedOrder;
    using SocketService::SocketService;
};

class AnnouncementsPeerTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        // The speech cache lands here; the folder must exist, or the
        // temporary folder would be the working directory.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tmp"))));
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        // Stops here if the cache ignores TMPDIR: a file left by an earlier run could otherwise
        // turn an expected download into a cache hit.
        ASSERT_TRUE(SocketService::ttsCacheDir().startsWith(path(QStringLiteral("tmp"))));
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), peer.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<TestableService>(*scope);
        service->joinRole(QStringLiteral("cashier"));
        service->setLocale(AppLocale::en());
        service->connect();
    }
    // The environment belongs to the whole process, so a leftover value would point later tests at
    // this test's folder.
    void TearDown() override { qunsetenv("TMPDIR"); }

    // Filters the recorded calls by kind and keeps their order, so index 0 is the oldest: "asset"
    // is a chime, "file" cached speech, "url" streamed speech.
    std::vector<test::AudioCall> plays(const QString& what) const {
        std::vector<test::AudioCall> out;
        for (const auto& call : plugins.audio->plays())
            if (call.what == what)
                out.push_back(call);
        return out;
    }
    int ttsRequests() {
        int n = 0;
        for (const auto& r : peer.httpRequests())
            n += r.path == "/api/tts";
        return n;
    }
    // The id follows from the table, so table "5" gives "o-5" each time and a repeated call
    // announces the same order again.
    Order newOrder(const QString& table) {
        Order order;
        order.id = QStringLiteral("o-") + table;
        order.tableId = table;
        OrderItem line;
        line.id = QStringLiteral("l1");
        line.menuItem = test::dish(QStringLiteral("101"), 100);
        order.items = {line};
        return order;
    }

    // Members are destroyed in reverse order: the service goes before the scope, preferences,
    // plugins and peer it was set up with.
    StorePeer peer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
};

TEST_F(AnnouncementsPeerTest, ThrottleThenChimeThenSpeechFromTheCache) {
    Clock::Fixed clock{DateTime::local(2026, 3, 1, 12, 0)};
    service->announceReceivedOrder(newOrder(QStringLiteral("5")), true);
    clock.advance(Duration::milliseconds(300));
    service->announceReceivedOrder(newOrder(QStringLiteral("6")), true); // throttled
    // The dropped call does not restart the throttle: this one comes only 200 ms after it, yet
    // plays because 500 ms have passed since the last one that played.
    clock.advance(Duration::milliseconds(200));                          // 500 ms after the first
    service->announceReceivedOrder(newOrder(QStringLiteral("5")), true);

    const auto chimes = plays(QStringLiteral("asset"));
    // Checked without a wait, so the chime must be recorded before announceReceivedOrder returns;
    // the speech needs the event loop to run.
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_EQ(chimes[0].target, QStringLiteral("sounds/kitchen.wav"));

    // Both speak from the downloaded file (the two downloads overlap).
    ASSERT_TRUE(QTest::qWaitFor([&] { return plays(QStringLiteral("file")).size() == 2; }, kWaitMs));
    const QString file = SocketService::ttsCacheFile(QStringLiteral("en"), QStringLiteral("Table 5, new order"));
    EXPECT_EQ(plays(QStringLiteral("file"))[0].target, file);
    EXPECT_FALSE(file.contains(QStringLiteral("Table"))); // named by a hash, never by the text
    EXPECT_GT(QFile(file).size(), 0);

    // A later identical sentence is a cache hit without a request.
    const int requests = ttsRequests();
    // Moves past the throttle, so that the third announcement is not dropped and only the cache
    // decides whether a request is made.
    clock.advance(Duration::seconds(1));
    service->announceReceivedOrder(newOrder(QStringLiteral("5")), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plays(QStringLiteral("file")).size() == 3; }, kWaitMs));
    EXPECT_EQ(ttsRequests(), requests);
    EXPECT_TRUE(plays(QStringLiteral("url")).empty());
}

TEST_F(AnnouncementsPeerTest, SwitchedOffPlaysNothingEvenForTheTest) {
    service->toggleAudio(false);
    bool started = false;
    service->testSound([&] { started = true; });
    // No event loop runs in between, so the callback must fire inside testSound even when the
    // sound is off.
    EXPECT_TRUE(started);
    EXPECT_TRUE(plugins.audio->plays().empty());
}

TEST_F(AnnouncementsPeerTest, AFailedDownloadStreamsTheSpeechUrl) {
    // Nothing listens on port 1: the download fails and the speech URL is
    // streamed instead.
    prefs->setString(QStringLiteral("custom_server_url"), QStringLiteral("http://127.0.0.1:1"));
    // The second service shares the fake plugins, so plays() sees its calls too, while the
    // fixture's own service was set up with the peer's address.
    auto scope2 = std::make_unique<AppScope>(plugins.registry, *prefs);
    TestableService offline(*scope2);
    offline.joinRole(QStringLiteral("server"));
    offline.setLocale(AppLocale::ja());
    offline.connect();
    offline.announceReceivedOrder(newOrder(QStringLiteral("5")), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plays(QStringLiteral("url")).empty(); }, kWaitMs));
    const QString url = plays(QStringLiteral("url"))[0].target;
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:1/api/tts?text=5")));
    EXPECT_TRUE(url.endsWith(QStringLiteral("&lang=ja")));
    EXPECT_TRUE(plays(QStringLiteral("file")).empty());
}

} // namespace
} // namespace talvorin
