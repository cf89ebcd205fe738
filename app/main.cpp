// The app library's entry point: prepares the process and hands the host's
// window to the root application.

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/my_http_overrides.h"
#include "platform/native_plugins.h"
#include "platform/preference_store.h"
#include "services/timezone_helper.h"
#include "talvorin_app.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace talvorin {
namespace {

// Decoded pictures share one in-memory budget of 256 MiB.
constexpr int kDecodedPictureCacheBytes = 268435456;

// Work that waits for the first frame starts at the latest this long after
// the root is made (a window that is never painted, such as a minimised one).
constexpr int kFirstFrameWaitMs = 1000;

/// Calls `then` once, on the turn after the window's first paint (its frame
/// then is on screen), or after kFirstFrameWaitMs.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && then_) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run() {
        if (!then_)
            return;
        if (window_)
            window_->removeEventFilter(this);
        std::exchange(then_, nullptr)();
    }

    QPointer<QWidget> window_;
    std::function<void()> then_;
};

/// Owns the services and the root for as long as the window lives. Destroyed
/// with the window: the root (and with it every screen) goes first.
class AppRoot : public QObject {
public:
    AppRoot(QWidget* window, NativePluginRegistry& plugins)
        : QObject(window), scope_(plugins, preferences_) {
        // The store connection opens once the first frame is on screen.
        scope_.holdConnection();
        new AfterFirstFrame(window, [this] { scope_.releaseConnection(); });
        MyHttpOverrides::install(preferences_);
        AppLocalizations::setStoreTexts(StoreTexts::fromPreferences(preferences_));
        app_ = std::make_unique<TalvorinApp>(scope_, window);
    }
    ~AppRoot() override { app_.reset(); }

private:
    PreferenceStore preferences_;
    AppScope scope_;
    std::unique_ptr<TalvorinApp> app_;
};

long residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    if (parts.size() < 2)
        return -1;
    return parts[1].toLong() * 4; // pages of 4 KiB
}

/// With TALVORIN_STARTUP_PROBE set, prints the time to the first painted
/// frame (from the entry point, and from the moment given in the variable as
/// microseconds since the epoch, when it is one) and the resident memory
/// then, and quits. The start-up benchmark runs the program this way.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* window) : QObject(window), window_(window) {
        timer_.start();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            const qint64 ms = timer_.elapsed();
            bool numeric = false;
            const qint64 spawnUs = qEnvironmentVariable("TALVORIN_STARTUP_PROBE").toLongLong(&numeric);
            const qint64 sinceSpawnMs =
                numeric ? (QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000 - spawnUs) / 1000
                        : -1;
            QTimer::singleShot(0, this, [ms, sinceSpawnMs] {
                std::printf("STARTUP first_frame_ms=%lld since_spawn_ms=%lld rss_kb=%ld\n",
                            static_cast<long long>(ms), static_cast<long long>(sinceSpawnMs),
                            residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    QElapsedTimer timer_;
    bool reported_ = false;
};

} // namespace
} // namespace talvorin

extern "C" int talvorin_app_main(QWidget* window, talvorin::NativePluginRegistry* plugins) {
    using namespace talvorin;
    if (!window || !plugins || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 1;
    if (qEnvironmentVariableIsSet("TALVORIN_STARTUP_PROBE"))
        new StartupProbe(window);
    QPixmapCache::setCacheLimit(kDecodedPictureCacheBytes / 1024);
    TimezoneHelper::ensureInitialized();
    new AppRoot(window, *plugins);
    return 0;
}
