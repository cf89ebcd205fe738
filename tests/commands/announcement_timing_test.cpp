// The announcement after a chime: its delay per chime, the speech download
// that runs meanwhile, the download time-out, a failing speech server and an
// empty cache file. The delays are released by the test, not waited for; the
// speech server is a small local one that answers as each test tells it.
#include "app_scope.h"
#include "commands_fixture.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/tiny_http_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

// An upper bound, not a pause: qWaitFor returns as soon as its condition holds, so the full time
// is spent only when a test fails.
constexpr int kWaitMs = 10000;

// The using-declarations make the two announce methods callable from the tests, so an announcement
// can be started directly, without a message arriving over the socket. The constructors are
// inherited unchanged.
class TestableService : public SocketService {
public:
    using SocketService::announceReceivedOrder;
    using SocketService::announceServiceCall;
    using SocketService::SocketService;
};

// Replaces the slow or outside parts of an announcement with ones the test controls: pauses are
// queued in delayed, speech comes from a local server, and the fake audio plugin records what
// would have been heard.
class AnnouncementTimingTest : public test::TempDirTest {
protected:
    // The delay is kept so a test can assert it; the task is what the timer would have run.
    struct Delayed {
        std::chrono::milliseconds delay;
        std::function<void()> task;
    };

    void SetUp() override {
        TempDirTest::SetUp();
        // The speech cache lands here; the folder must exist, or the
        // temporary folder would be the working directory.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tmp"))));
        // Set before the cache folder is first asked for, since Qt takes its temporary folder from
        // this variable on Unix. The assertion after it stops the test if the cache would land
        // elsewhere.
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8());
        ASSERT_TRUE(SocketService::ttsCacheDir().startsWith(path(QStringLiteral("tmp"))));
        // writeFile creates files but not their parent folders, so the cache folder has to be
        // there first.
        ASSERT_TRUE(QDir().mkpath(SocketService::ttsCacheDir()));
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        // The default answer is 67 bytes long, so it counts as usable speech; tests that need a
        // bad answer change it and register it again.
        speechAnswer.body = QByteArray("ID3") + QByteArray(64, '\x01');
        speechAnswer.contentType = "audio/mpeg";
        speech.answer("/api/tts", speechAnswer);
        // Stored before the scope and the service are built, so the address is in place whenever
        // either of them reads it.
        prefs->setString(QStringLiteral("custom_server_url"), speech.baseUrl());
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<TestableService>(*scope);
        // Fixes the language, because the expected sentences and the names of the cache files both
        // depend on it.
        service->setLocale(AppLocale::en());
        // Nothing is run here: each pause is only recorded, and its task waits for releaseDelays.
        // A task that is not released is dropped with the fixture.
        service->setAnnouncementDelayRunner(
            [this](std::chrono::milliseconds delay, QObject*, std::function<void()> task) {
                delayed.push_back({delay, std::move(task)});
            });
    }
    void TearDown() override {
        // The service goes first, while the variable still points at the test's folder. Google
        // Test also calls this after a failed SetUp, when the pointer may still be null; reset()
        // accepts that.
        service.reset();
        qunsetenv("TMPDIR");
    }

    /// Connects to the local speech server (the socket itself never gets
    /// through, which these tests do not need).
    void useSpeechServer() { service->connect(); }

    // Picks the recorded plays of one kind, in the order they happened: "asset" for chimes, "file"
    // for cached speech, "url" for streamed speech. The result is a copy, so it outlives a later
    // clearing of the recorder.
    std::vector<test::AudioCall> plays(const QString& what) const {
        std::vector<test::AudioCall> out;
        for (const auto& call : plugins.audio->plays())
            if (call.what == what)
                out.push_back(call);
        return out;
    }
    /// Runs the delayed announcement steps, as their timers would.
    void releaseDelays() {
        // The list is emptied before any task runs, because a task may queue another delay. That
        // one lands in the fresh list and waits for the next release instead of disturbing the
        // loop.
        auto tasks = std::move(delayed);
        delayed.clear();
        for (auto& d : tasks)
            d.task();
    }
    // Overwrites an existing file. A failed ASSERT leaves only this helper, not the test that
    // called it.
    static void writeFile(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Table 5 is fixed because the expected sentences name it; the menu id is what steers the
    // choice of chime.
    static Order orderOf(const QString& menuId) {
        Order order;
        order.id = QStringLiteral("o1");
        order.tableId = QStringLiteral("5");
        OrderItem line;
        line.id = QStringLiteral("l1");
        line.menuItem = test::dish(menuId, 100);
        order.items = {line};
        return order;
    }

    // Declared ahead of the service, so the server outlives its client.
    test::TinyHttpServer speech;
    test::TinyHttpServer::Answer speechAnswer;
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TestableService> service;
    std::vector<Delayed> delayed;
};

// A terminal whose audio backend cannot play: it says so once, then stays
// silent (no player is asked, no speech fetched, no line per chime), and
// its screens hear of it.
TEST(AudioUnavailableTest, SoundUnavailableIsSaidOnceAndEveryChimeStaysSilent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PreferenceStore prefs(folder.filePath(QStringLiteral("prefs.json")));
    test::FakePlugins plugins;
    // Done before the service exists, so the first answer it gets from the platform is already the
    // failure.
    plugins.makeAudioUnavailable(QStringLiteral("the media backend crashed while making a player"));
    AppScope scope(plugins.registry, prefs);
    TestableService service(scope);
    int notified = 0;
    QObject::connect(&service, &SocketService::changed, [&] { ++notified; });
    // Capturing starts before the event loop turns, so the one message is caught whenever it is
    // written.
    test::LogCapture log;
    EXPECT_TRUE(service.isAudioAvailable()) << "not known before the platform answers";
    // Waiting runs the event loop, through which the platform's answer arrives; until then the
    // service assumes that sound works.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isAudioAvailable(); }, kWaitMs));
    EXPECT_EQ(service.audioUnavailableReason(),
              QStringLiteral("the media backend crashed while making a player"));
    EXPECT_EQ(notified, 1);

    int started = 0;
    // Two chimes are asked for to show the difference in counting: two callbacks, but a single log
    // line and no play at all.
    service.testSound([&] { ++started; });
    service.testSound([&] { ++started; });
    QCoreApplication::processEvents();
    EXPECT_EQ(started, 2) << "the caller still hears that the chime is done";
    EXPECT_TRUE(plugins.audio->plays().empty());
    EXPECT_EQ(log.count(QStringLiteral("🔇 [Audio] Sound is unavailable on this terminal: the "
                                       "media backend crashed while making a player.")),
              1);
    EXPECT_FALSE(log.contains(QStringLiteral("Error playing")));
}

// Runs without a speech server: each sentence is already in the cache.
TEST_F(AnnouncementTimingTest, EachChimeHasItsOwnPauseBeforeTheSpeech) {
    struct Case {
        const char* role;
        const char* chime;
        int delayMs;
        QString sentence;
    };
    const Case cases[] = {
        {"drink", "sounds/bar.wav", 1400, QStringLiteral("Table 5, new order")},
        {"kitchen", "sounds/kitchen.wav", 800, QStringLiteral("Table 5, new order")},
        {"manager", "sounds/service_call.wav", 600, QStringLiteral("Table 5, service call")},
    };
    // The recorded plays are compared by this clock, so the pauses are measured exactly and
    // without waiting.
    Clock::Fixed clock{DateTime::local(2026, 3, 1, 12, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        // The size checks below expect one play per row, so those of the previous row have to go.
        plugins.audio->calls.clear();
        // A cached sentence: no request, so only the pause stands between
        // the chime and the speech.
        const QString cached = SocketService::ttsCacheFile(QStringLiteral("en"), c.sentence);
        writeFile(cached, "ID3 cached speech");
        service->joinRole(QString::fromLatin1(c.role));
        // A service call and an order take different paths to the same chime, pause and speech
        // sequence. Among the orders, 301 rings at the drink station and 101 in the kitchen.
        if (QLatin1String(c.role) == QLatin1String("manager")) {
            ServiceCall call;
            call.tableId = QStringLiteral("5");
            service->announceServiceCall(call);
        } else {
            service->announceReceivedOrder(orderOf(QLatin1String(c.role) == QLatin1String("drink")
                                                       ? QStringLiteral("301")
                                                       : QStringLiteral("101")),
                                           true);
        }
        const auto chimes = plays(QStringLiteral("asset"));
        ASSERT_EQ(chimes.size(), 1u);
        EXPECT_EQ(chimes[0].target, QString::fromLatin1(c.chime));
        ASSERT_EQ(delayed.size(), 1u);
        EXPECT_EQ(delayed[0].delay.count(), c.delayMs);
        EXPECT_TRUE(plays(QStringLiteral("file")).empty()) << "spoke before the pause";

        // Time moves by the recorded pause before the task runs. For the drink row the chime is
        // stamped 12:00:00.000 and the speech 12:00:01.400, and 1,400,000 microseconds divided by
        // 1000 gives the expected 1400.
        clock.advance(Duration::milliseconds(delayed[0].delay.count()));
        releaseDelays();
        const auto spoken = plays(QStringLiteral("file"));
        ASSERT_EQ(spoken.size(), 1u);
        EXPECT_EQ(spoken[0].target, cached);
        EXPECT_EQ(spoken[0].at.difference(chimes[0].at).us / 1000, c.delayMs);
        clock.advance(Duration::seconds(1)); // past the throttle
    }
}

TEST_F(AnnouncementTimingTest, ASlowSpeechServerIsGivenUpAndTheSpeechStreamed) {
    speechAnswer.hang = true;
    // Registers the changed answer in place of the one from SetUp.
    speech.answer("/api/tts", speechAnswer);
    service->setTtsDownloadTimeout(std::chrono::milliseconds(150));
    useSpeechServer();
    test::LogCapture log;
    service->joinRole(QStringLiteral("cashier"));
    service->announceReceivedOrder(orderOf(QStringLiteral("101")), true);
    releaseDelays(); // the pause is over while the download still hangs
    // Well within the default 4 s: only the time-out set here ends it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plays(QStringLiteral("url")).empty(); }, 3000));
    // The one request is the download that hung. The streamed address goes to the fake player,
    // which fetches nothing.
    EXPECT_EQ(speech.requests("/api/tts"), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("[TTS] Fetch/cache error: timed out")));
    EXPECT_TRUE(plays(QStringLiteral("url"))[0].target.startsWith(speech.baseUrl() +
                                                                   QStringLiteral("/api/tts?text=")));
    EXPECT_TRUE(plays(QStringLiteral("file")).empty());
    // The cache file must not exist after a time-out, or a later announcement would find it and
    // take it for finished speech.
    EXPECT_FALSE(QFile::exists(
        SocketService::ttsCacheFile(QStringLiteral("en"), QStringLiteral("Table 5, new order"))));
}

TEST_F(AnnouncementTimingTest, AFailingOrEmptyAnswerStreamsTheSpeech) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* logLine;
    };
    // A 200 with no body is treated like an error status: nothing is cached and the speech is
    // streamed, though the log line then reads HTTP 200.
    const Case cases[] = {
        {"not found", 404, "nothing here", "[TTS] Server returned HTTP 404"},
        {"empty body", 200, "", "[TTS] Server returned HTTP 200"},
        {"server error", 500, "oops", "[TTS] Server returned HTTP 500"},
    };
    useSpeechServer();
    service->joinRole(QStringLiteral("cashier"));
    // The rows repeat the same order, so the clock is moved on a second after each one to keep the
    // throttle from swallowing the next.
    Clock::Fixed clock{DateTime::local(2026, 3, 1, 12, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugins.audio->calls.clear();
        speechAnswer.status = c.status;
        speechAnswer.body = c.body;
        speech.answer("/api/tts", speechAnswer);
        // A new capture per row, so a line logged for an earlier row cannot satisfy this one.
        test::LogCapture log;
        service->announceReceivedOrder(orderOf(QStringLiteral("101")), true);
        releaseDelays();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !plays(QStringLiteral("url")).empty(); }, kWaitMs));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logLine)));
        EXPECT_TRUE(log.contains(QStringLiteral("Fallback playing TTS announcement from URL: ")));
        EXPECT_TRUE(plays(QStringLiteral("file")).empty());
        // Also what keeps the rows independent: a file left here would be played by the next row
        // without asking the server.
        EXPECT_FALSE(QFile::exists(
            SocketService::ttsCacheFile(QStringLiteral("en"), QStringLiteral("Table 5, new order"))));
        clock.advance(Duration::seconds(1));
    }
}

TEST_F(AnnouncementTimingTest, AnEmptyCacheFileIsFetchedAgainWhileTheChimeSounds) {
    const QString cached =
        SocketService::ttsCacheFile(QStringLiteral("en"), QStringLiteral("Table 5, new order"));
    // The file exists but has zero bytes, so a check for existence alone would play silence.
    writeFile(cached, QByteArray());
    useSpeechServer();
    service->joinRole(QStringLiteral("cashier"));
    service->announceReceivedOrder(orderOf(QStringLiteral("101")), true);

    // The download runs during the pause, before the speech is due.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(cached).size() > 0; }, kWaitMs));
    EXPECT_EQ(speech.requests("/api/tts"), 1);
    // The download has finished, yet nothing is spoken, because the pause has not been released.
    EXPECT_TRUE(plays(QStringLiteral("file")).empty());
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), speechAnswer.body);

    // By now the file is filled, so the speech comes from the cache and no address is streamed.
    releaseDelays();
    const auto spoken = plays(QStringLiteral("file"));
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0].target, cached);
    EXPECT_TRUE(plays(QStringLiteral("url")).empty());
}

} // namespace
} // namespace talvorin
