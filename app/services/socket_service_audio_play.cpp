// Playing chimes and announcements: the throttle, the delay after the chime,
// the speech-file cache and the fallback to streaming the speech.
#include "app_scope.h"
#include "platform/clock.h"
#include "platform/my_http_overrides.h"
#include "platform/native_plugins.h"
#include "services/socket_service.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace talvorin {

namespace {

// Plays a chime and, after a delay that depends on its type, speaks the announcement.
// playNotificationSound checks the switches and the throttle and starts the chime, whose callback
// starts both the speech download and the delay. The two share a TtsFetch, so that whichever ends
// last starts the speech, from the cached file or, without one, streamed from the URL. Chime and
// speech have a player each, created on first use. isAudioEnabled_, audioUnavailable_ and
// lastSoundTime_ decide whether a request sounds at all.
const char* chimeAsset(NotificationSoundType type) {
    switch (type) {
    case NotificationSoundType::bar:
        return "sounds/bar.wav";
    case NotificationSoundType::kitchen:
        return "sounds/kitchen.wav";
    case NotificationSoundType::serviceCall:
        return "sounds/service_call.wav";
    }
    return "sounds/kitchen.wav";
}

/// FNV-1a over the UTF-8 bytes: the same value in every run.
quint64 stableHash(const QString& text) {
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : text.toUtf8()) {
        // The cast matters for bytes from 128 up: as a negative char they would be widened with
        // their sign and flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(byte);
        // Unsigned overflow wraps at 64 bits, which the algorithm counts on.
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The result goes into the speech URL and the cache file name, so the same text in the two Chinese
// scripts is cached separately.
QString speechLanguage(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("zh") && locale.scriptCode == QLatin1String("Hant"))
        return QStringLiteral("zh-Hant");
    return locale.languageCode;
}

/// The result of a speech download that the delayed announcement waits for.
struct TtsFetch {
    // Tells a download that ended without a file from one still running; file is empty in both
    // cases.
    bool done = false;
    std::optional<QString> file;
    // Set only when the delay ends before the download, which then calls it.
    std::function<void(std::optional<QString>)> waiting;
};

} // namespace

// The delay counts from the chime player's callback, not from the request for the sound.
std::chrono::milliseconds SocketService::announcementDelay(NotificationSoundType type) {
    using std::chrono::milliseconds;
    switch (type) {
    case NotificationSoundType::bar:
        return milliseconds(1400);
    case NotificationSoundType::kitchen:
        return milliseconds(800);
    case NotificationSoundType::serviceCall:
        return milliseconds(600);
    }
    return milliseconds(800);
}

QString SocketService::ttsCacheDir() {
    return QDir::temp().filePath(QStringLiteral("tts_cache"));
}

QString SocketService::ttsCacheFile(const QString& language, const QString& text) {
    // The signed 64-bit value's magnitude, as the cache key's number.
    const auto value = static_cast<qint64>(stableHash(text.trimmed()));
    // Negating in unsigned arithmetic also covers the smallest qint64, whose magnitude does not
    // fit a qint64. A hash of 2^64 - 5 reads as -5 and gives 5.
    const quint64 magnitude =
        value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString key = language + QLatin1Char('_') + QString::number(magnitude);
    // Keeps ASCII letters, digits, underscores and hyphens, so no path separator from the language
    // can get into the file name. "zh-Hant" with the number 42 gives tts_zh-Hant_42.mp3.
    for (QChar& c : key)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') &&
            c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return QDir(ttsCacheDir()).filePath(QStringLiteral("tts_") + key + QStringLiteral(".mp3"));
}

void SocketService::watchAudioAvailability() {
    const auto& ask = scope_.plugins().audioAvailability;
    // Without this check in the plugins, sound counts as available.
    if (!ask)
        return;
    ask(this, [this](const std::optional<QString>& unavailable) {
        // The first reason is kept and later reports are ignored, so the log line and the
        // notification come once.
        if (!unavailable || audioUnavailable_)
            return;
        audioUnavailable_ = *unavailable;
        qDebug().noquote() << "🔇 [Audio] Sound is unavailable on this terminal: " + *unavailable +
                                  ". Chimes and announcements stay silent.";
        notifyListeners();
    });
}

// Returns null where the plugins offer no player, so the result has to be checked; the next call
// tries again. The service keeps ownership.
AudioPlayer* SocketService::chimePlayer() {
    if (!chimePlayer_ && scope_.plugins().createAudioPlayer)
        chimePlayer_ = scope_.plugins().createAudioPlayer();
    return chimePlayer_.get();
}

AudioPlayer* SocketService::ttsPlayer() {
    if (!ttsPlayer_ && scope_.plugins().createAudioPlayer)
        ttsPlayer_ = scope_.plugins().createAudioPlayer();
    return ttsPlayer_.get();
}

void SocketService::toggleAudio(bool enabled) {
    // Takes effect with the next request; a sound already under way is not stopped here.
    isAudioEnabled_ = enabled;
    if (enabled)
        qDebug().noquote() << "Audio enabled by user";
    notifyListeners();
}

void SocketService::testSound(std::function<void()> started) {
    const NotificationSoundType type = role_ == QStringLiteral("drink")
                                           ? NotificationSoundType::bar
                                           : NotificationSoundType::kitchen;
    const QString& language = announcementLocale_.languageCode;
    // The Chinese sentence stands for every language not named below.
    QString text = QStringLiteral("3号桌有新订单");
    if (language == QLatin1String("en"))
        text = QStringLiteral("Table 3, new order");
    else if (language == QLatin1String("ja"))
        text = QStringLiteral("3番テーブル、新規注文です");
    else if (language == QLatin1String("ko"))
        text = QStringLiteral("3번 테이블 새 주문입니다");
    // Forced, so a test right after another sound is not throttled. Audio that is switched off or
    // unavailable still keeps it silent.
    playNotificationSound(text, type, true, std::move(started));
}

void SocketService::playNotificationSound(const QString& text, NotificationSoundType type,
                                          bool force, std::function<void()> started) {
    // Lets the early exits tell the caller too. It refers to started itself, so it must not be
    // used once started has been moved into the chime's callback.
    const auto finish = [&started] {
        if (started)
            started();
    };
    if (!isAudioEnabled_) {
        qDebug().noquote() << "Sound is disabled by user";
        return finish();
    }
    if (audioUnavailable_)
        return finish(); // said once, when it became known
    const DateTime now = Clock::now();
    // Compared in whole milliseconds: 499 is throttled, 500 is not.
    if (!force && lastSoundTime_ && now.difference(*lastSoundTime_).us / 1000 < 500) {
        qDebug().noquote() << "Sound play throttled (< 500ms)";
        return finish();
    }
    // Forced sounds set the time too and so hold back an ordinary one right after them. A
    // throttled request leaves it alone, so a steady stream of requests cannot silence the chime
    // for good.
    lastSoundTime_ = now;

    const QString trimmed = text.trimmed();
    const QString base = baseUrl_.value_or(defaultBaseUrl());
    std::optional<QUrl> speechUrl;
    const QString language = speechLanguage(announcementLocale_);
    // Without a text or a base URL, speechUrl stays empty and only the chime sounds. The text is
    // percent-encoded, so an ampersand in it cannot end the parameter early.
    if (!trimmed.isEmpty() && !base.isEmpty())
        speechUrl = QUrl(base + QStringLiteral("/api/tts?text=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(trimmed, "!~*'()")) +
                         QStringLiteral("&lang=") + language);

    AudioPlayer* chime = chimePlayer();
    AudioPlayer* speech = ttsPlayer();
    // Tested before anything is stopped. Both players are needed, even when there is nothing to
    // say.
    if (!chime || !speech) {
        qDebug().noquote() << "Error playing notification sound: no audio player";
        return finish();
    }
    const QString asset = QString::fromLatin1(chimeAsset(type));
    qDebug().noquote() << "Attempting to play notification sound (" + asset + ")...";
    chime->stop();
    speech->stop();
    chime->setVolume(1.0);

    // The player may call back after the service is gone, so the callback holds a QPointer and
    // tests it before use.
    QPointer<SocketService> self(this);
    chime->playAsset(asset, [self, started = std::move(started), speechUrl, trimmed, language,
                             type](bool ok, const QString& error) mutable {
        // Where sound is unavailable altogether that was said once already.
        const bool silent = self && self->audioUnavailable_;
        if (ok)
            qDebug().noquote() << "Play chime command issued successfully";
        else if (!silent)
            qDebug().noquote() << "Error playing notification sound: " + error;
        // Called whether or not the chime worked, and even if the service is gone, so that the
        // caller is not left waiting.
        if (started)
            started();
        // ok plays no part here: a failed chime is still followed by the speech, unless sound is
        // unavailable altogether.
        if (!self || !speechUrl || silent)
            return;
        // The download runs while the chime sounds.
        auto fetch = std::make_shared<TtsFetch>();
        // On a cache hit the callback runs before this call returns. Nothing is waiting then, and
        // fetch keeps the result for announceStep.
        self->getOrFetchTtsFile(*speechUrl, ttsCacheFile(language, trimmed),
                                [fetch](std::optional<QString> file) {
                                    fetch->done = true;
                                    fetch->file = file;
                                    if (fetch->waiting)
                                        fetch->waiting(file);
                                });
        const QUrl url = *speechUrl;
        auto announceStep = [self, fetch, url] {
            auto announce = [self, url](const std::optional<QString>& file) {
                // Tested again, because the delay and the download leave time for either to
                // change.
                if (!self || self->audioUnavailable_)
                    return;
                AudioPlayer* player = self->ttsPlayer();
                auto report = [](bool played, const QString& failure) {
                    if (!played)
                        qDebug().noquote() << "Error playing TTS announcement: " + failure;
                };
                player->stop();
                player->setVolume(1.0);
                // The file is looked for again, since the temporary folder may have been cleared
                // in the meantime.
                if (file && QFileInfo::exists(*file)) {
                    qDebug().noquote() << "Playing TTS announcement from local file: " + *file;
                    player->playFile(*file, report);
                } else {
                    qDebug().noquote() << "Fallback playing TTS announcement from URL: " +
                                              url.toString(QUrl::FullyEncoded);
                    player->playUrl(url, report);
                }
            };
            // Speech starts at the later of the two ends. With the kitchen delay of 800 ms, a
            // download of 300 ms is spoken at 800 ms and one of 1200 ms at 1200 ms.
            if (fetch->done)
                announce(fetch->file);
            else
                fetch->waiting = announce;
        };
        const auto delay = announcementDelay(type);
        // A runner, if set, replaces the timer and has to run the step itself. With the timer, the
        // service is the context, so the step is dropped if the service is destroyed first.
        if (self->announcementDelayRunner_)
            self->announcementDelayRunner_(delay, self, std::move(announceStep));
        else
            QTimer::singleShot(delay, self, std::move(announceStep));
    });
}

// Hands done the path of a file with content, or nothing on failure, which makes the caller stream
// the speech instead.
void SocketService::getOrFetchTtsFile(const QUrl& url, const QString& file,
                                      std::function<void(std::optional<QString>)> done) {
    if (!QDir().mkpath(ttsCacheDir())) {
        qDebug().noquote() << "[TTS] Fetch/cache error: cannot create " + ttsCacheDir();
        return done(std::nullopt);
    }
    // Cuts the "tts_" prefix off the name; the key is used for the log alone.
    const QString key = QFileInfo(file).completeBaseName().mid(4);
    // size() is 0 for a missing file as well as for an empty one, so both lead to a download.
    if (QFileInfo(file).size() > 0) {
        qDebug().noquote() << "[TTS] Cache hit for " + key + ": " + file;
        return done(file);
    }
    qDebug().noquote() << "[TTS] Fetching audio from: " + url.toString(QUrl::FullyEncoded);
    QNetworkAccessManager* http = MyHttpOverrides::createHttpClient(this);
    QNetworkReply* reply = http->get(QNetworkRequest(url));
    // The whole download, not just a pause in it, is bounded: a slow server
    // must not hold the announcement back past its chime for long.
    auto timedOut = std::make_shared<bool>(false);
    QTimer::singleShot(ttsDownloadTimeout_, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, http, file, done, timedOut] {
        reply->deleteLater();
        http->deleteLater();
        if (*timedOut) {
            qDebug().noquote() << "[TTS] Fetch/cache error: timed out";
            return done(std::nullopt);
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            qDebug().noquote() << "[TTS] Fetch/cache error: " + reply->errorString();
            return done(std::nullopt);
        }
        const QByteArray body = reply->readAll();
        // An empty body is turned down even with status 200: stored, it would count as a miss
        // every time.
        if (status.toInt() != 200 || body.isEmpty()) {
            qDebug().noquote() << "[TTS] Server returned HTTP " + QString::number(status.toInt());
            return done(std::nullopt);
        }
        // Written through a temporary file renamed into place: a crash never
        // leaves half an MP3 that a later announcement would take for a
        // cached one. Not flushed to the disk: a cache in the temporary
        // folder owes nothing to a power loss, and the flush would stall
        // the loop (a busy disk takes tens of milliseconds) while orders
        // come in.
        QTemporaryFile out(file + QStringLiteral(".XXXXXX"));
        // flush() hands the buffered bytes to the system, so a full disk shows up before the
        // rename. On any failure here the destructor of out removes the temporary file.
        if (!out.open() || out.write(body) != body.size() || !out.flush()) {
            qDebug().noquote() << "[TTS] Fetch/cache error: " + out.errorString();
            return done(std::nullopt);
        }
        out.close();
        // Replaces what is there (an empty file, or the same sentence that
        // another download brought first) in one step.
        std::error_code failed;
        // This rename replaces an existing target, which QFile::rename refuses to do. Both names
        // lie in the same folder, so the file never has to be copied across file systems.
        std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(),
                                QFile::encodeName(file).toStdString(), failed);
        if (failed) {
            qDebug().noquote() << "[TTS] Fetch/cache error: " +
                                      QString::fromStdString(failed.message());
            return done(std::nullopt);
        }
        // Must wait until the rename has worked, as the failures above rely on the automatic
        // removal. From here the temporary name no longer belongs to this object.
        out.setAutoRemove(false);
        qDebug().noquote() << "[TTS] Cached audio successfully (" + QString::number(body.size()) +
                                  " bytes): " + file;
        done(file);
    });
}

} // namespace talvorin
