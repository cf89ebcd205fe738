/*
 * Serves pictures by address from a folder on disk and downloads what is absent. fetch() answers
 * at once from a fresh file; otherwise it records a waiter under the address's key and queues the
 * address. startNext() turns queued addresses into requests up to the limit, and finished() stores
 * the body, answers the waiters and calls startNext() again. The queue and the maps have no lock,
 * so calls belong on the object's own thread.
 */
#include "services/image_cache_manager.h"

#include "platform/my_http_overrides.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSaveFile>

#include <algorithm>

namespace talvorin {

Q_LOGGING_CATEGORY(lcImages, "talvorin.images", QtWarningMsg)

namespace {

// The whole address counts, so two that differ only in their query get separate files. The result
// is 40 hex digits.
QString cacheKey(const QUrl& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex());
}

// Marks a file as used now; its modification time is its last use.
void touch(const QString& path) {
    // Setting the time needs an open file, and ReadWrite keeps the content where WriteOnly would
    // empty it.
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

} // namespace

ImageCacheManager& ImageCacheManager::instance() {
    // Never deleted, so the destructor does not run during process exit, when the application
    // object may already be gone.
    static ImageCacheManager* cache = new ImageCacheManager(Settings{});
    return *cache;
}

ImageCacheManager::ImageCacheManager(Settings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    const QString folder = settings_.folder.isEmpty()
                               ? QDir(QDir::tempPath()).filePath(settings_.key)
                               : settings_.folder;
    dir_ = QDir(folder);
    if (!dir_.mkpath(QStringLiteral(".")))
        qCWarning(lcImages).noquote() << "Cannot create the picture cache folder" << folder;
    http_ = MyHttpOverrides::createHttpClient(this);
    // Drops what earlier runs left behind and has gone stale.
    cleanUp();
}

ImageCacheManager::~ImageCacheManager() {
    for (auto it = active_.begin(); it != active_.end(); ++it) {
        // Disconnected first because abort() emits finished(), which would change active_ in the
        // middle of this loop. Callbacks still waiting are dropped without a call.
        QObject::disconnect(it.key(), nullptr, this, nullptr);
        it.key()->abort();
        it.key()->deleteLater();
    }
}

QString ImageCacheManager::filePathFor(const QUrl& url) const {
    return dir_.filePath(cacheKey(url) + QStringLiteral(".img"));
}

void ImageCacheManager::evict(const QUrl& url) { QFile::remove(filePathFor(url)); }

// On a bad address or a cached file `done` runs before fetch() returns; otherwise it runs later,
// when the download ends. Callers must cope with both.
void ImageCacheManager::fetch(const QUrl& url, QObject* context, Done done) {
    if (!url.isValid() || (url.scheme() != QLatin1String("http") &&
                           url.scheme() != QLatin1String("https"))) {
        if (done)
            done({}, QStringLiteral("Invalid image URL"));
        return;
    }
    const QString key = cacheKey(url);
    const QString path = filePathFor(url);
    const QFileInfo info(path);
    // An empty file counts as absent. With the default period, a file last used 3599 seconds ago
    // is served and one at 3600 is downloaded again. touch() restarts that count on each hit.
    if (info.exists() && info.size() > 0 &&
        info.lastModified().secsTo(QDateTime::currentDateTimeUtc()) < settings_.stalePeriodSeconds) {
        touch(path);
        if (done)
            done(path, {});
        return;
    }
    // Looked up before the next line creates the entry. A key already present means its address is
    // queued or downloading, so the new waiter just joins it.
    const bool alreadyAsked = waiters_.contains(key);
    waiters_[key].push_back({context, context != nullptr, std::move(done)});
    if (alreadyAsked)
        return;
    waiting_.push_back(url);
    startNext();
}

void ImageCacheManager::startNext() {
    // Addresses start in the order they were asked for. With a limit of 10 and 12 addresses, two
    // wait until a running download ends.
    while (!waiting_.empty() && int(active_.size()) < settings_.maxConcurrentDownloads) {
        const QUrl url = waiting_.front();
        waiting_.pop_front();
        QNetworkRequest request(url);
        request.setTransferTimeout(settings_.transferTimeoutMs);
        // Follows redirects, but not from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = http_->get(request);
        active_.insert(reply, cacheKey(url));
        ++downloadsStarted_;
        QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    }
}

void ImageCacheManager::finished(QNetworkReply* reply) {
    // Taking the reply out frees its slot for startNext(). The reply is still emitting its signal
    // here, hence deleteLater() rather than delete.
    const QString key = active_.take(reply);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error;
    QByteArray body;
    if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else if (status < 200 || status >= 300)
        error = QStringLiteral("HTTP status %1").arg(status);
    else {
        body = reply->readAll();
        if (body.isEmpty())
            error = QStringLiteral("Empty response");
    }
    QString path;
    if (error.isEmpty()) {
        path = dir_.filePath(key + QStringLiteral(".img"));
        // QSaveFile replaces the target only on commit(), so a failed write leaves no half-written
        // picture under the final name.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
            error = QStringLiteral("Cannot write the picture cache: ") + file.errorString();
            path.clear();
        }
    }
    deliver(key, path, error);
    // Counts finished downloads, failed ones included, and cleans up after every twentieth.
    if (++sinceCleanUp_ >= 20) {
        sinceCleanUp_ = 0;
        cleanUp();
    }
    startNext();
}

void ImageCacheManager::deliver(const QString& key, const QString& path, const QString& error) {
    // Taken out of the map before any callback runs: a callback may fetch the same address again,
    // which then makes a new entry instead of changing the list being walked.
    const std::vector<Waiter> waiters = waiters_.take(key);
    for (const Waiter& w : waiters) {
        // A null pointer alone could also mean that no context was given, and such waiters are
        // still called.
        if (w.hadContext && !w.context)
            continue;
        if (w.done)
            w.done(path, error);
    }
}

void ImageCacheManager::cleanUp() {
    QFileInfoList files = dir_.entryInfoList({QStringLiteral("*.img")}, QDir::Files);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QFileInfoList fresh;
    for (const QFileInfo& f : files) {
        if (f.lastModified().secsTo(now) >= settings_.stalePeriodSeconds)
            QFile::remove(f.absoluteFilePath());
        else
            fresh.push_back(f);
    }
    if (fresh.size() <= settings_.maxObjects)
        return;
    // Newest use first, so everything past the limit is the longest unused: of 230 fresh files
    // with a limit of 200, the last 30 go.
    std::sort(fresh.begin(), fresh.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    for (qsizetype i = settings_.maxObjects; i < fresh.size(); ++i)
        QFile::remove(fresh[i].absoluteFilePath());
}

} // namespace talvorin
