// The program's sound plugin against the real media backend, with its
// plugins (sound is available) and without them (in the terminal's
// process no player is ever made, every sound says why, and the process
// goes on). The check runs the program itself, as the terminal does.
#include "native_plugins_qt.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace talvorin::host {
namespace {

constexpr int kWaitMs = 20000; // an upper bound for waiting, never a measured time

struct Answer {
    bool ok = false;
    QString error;
};

class HostAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtPluginSettings settings;
        settings.audioProbeProgram = QStringLiteral(TALVORIN_HOST_PROGRAM);
        plugins = createQtPlugins(settings);
    }
    /// What the platform says about sound, once it knows.
    std::optional<QString> availability() {
        bool known = false;
        std::optional<QString> unavailable;
        plugins.audioAvailability(&context, [&](const std::optional<QString>& reason) {
            known = true;
            unavailable = reason;
        });
        EXPECT_FALSE(known) << "the answer comes from the event loop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return known; }, kWaitMs));
        return unavailable;
    }
    /// Plays a chime and waits for the player's answer.
    Answer playChime(AudioPlayer& player) {
        std::vector<Answer> answers;
        player.playAsset(QStringLiteral("sounds/kitchen.wav"), [&](bool ok, const QString& error) {
            answers.push_back({ok, error});
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, kWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.size(), 1u) << "one answer per sound";
        return answers.empty() ? Answer{} : answers.front();
    }

    NativePluginRegistry plugins;
    QObject context;
};

TEST_F(HostAudioTest, WithItsMediaPluginsTheBackendCanPlay) {
    EXPECT_EQ(availability(), std::nullopt);
    auto player = plugins.createAudioPlayer();
    const Answer answer = playChime(*player);
    EXPECT_FALSE(answer.error.startsWith(QStringLiteral("sound is unavailable")))
        << answer.error.toStdString();
    player->stop();
}

// The program starts its check after its first frame, so that the second
// process does not hold up the first picture; without a frame it starts at
// the wait limit. The check here is a script that leaves a mark.
TEST_F(HostAudioTest, WithItsMediaPluginsTheCheckWaitsForTheFirstFrame) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool paint;
        std::chrono::milliseconds limit;
    } cases[] = {
        {"a window's first paint starts the check", true, 60000ms},
        {"without a frame the check starts at the limit", false, 300ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("check.sh"));
        {
            QFile f(script);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\ntouch \"$0.started\"\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        QtPluginSettings settings;
        settings.audioProbeProgram = script;
        settings.checkAfterFirstFrame = true;
        settings.firstFrameWaitLimit = c.limit;
        NativePluginRegistry own = createQtPlugins(settings);
        bool known = false;
        std::optional<QString> unavailable = QStringLiteral("not asked");
        own.audioAvailability(&context, [&](const std::optional<QString>& reason) {
            known = true;
            unavailable = reason;
        });
        std::unique_ptr<QWidget> window;
        if (c.paint) {
            QTest::qWait(200);
            EXPECT_FALSE(QFile::exists(script + QStringLiteral(".started")))
                << "the check started before any frame";
            window = std::make_unique<QWidget>();
            window->resize(60, 40);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            window->repaint();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return known; }, kWaitMs));
        EXPECT_EQ(unavailable, std::nullopt);
        EXPECT_TRUE(QFile::exists(script + QStringLiteral(".started")));
    }
}

// Run with the backend's plugin folders pointing at an empty folder: making
// a player would end this process here, as it ended a kitchen display in the
// middle of service.
TEST_F(HostAudioTest, WithoutItsMediaPluginsEverySoundSaysWhyAndNothingEndsTheProcess) {
    auto chime = plugins.createAudioPlayer();
    auto speech = plugins.createAudioPlayer();
    // A sound asked for before the check has ended waits for its answer.
    const Answer early = playChime(*chime);
    EXPECT_FALSE(early.ok);
    EXPECT_TRUE(early.error.startsWith(QStringLiteral("sound is unavailable: ")))
        << early.error.toStdString();

    const std::optional<QString> unavailable = availability();
    ASSERT_TRUE(unavailable);
    EXPECT_FALSE(unavailable->isEmpty());
    for (AudioPlayer* player : {chime.get(), speech.get()}) {
        player->setVolume(0.5);
        const Answer later = playChime(*player);
        EXPECT_FALSE(later.ok);
        EXPECT_EQ(later.error, QStringLiteral("sound is unavailable: ") + *unavailable);
        player->stop();
    }
}

} // namespace
} // namespace talvorin::host
