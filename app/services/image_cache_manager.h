#pragma once

#include <QDir>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace talvorin {

/// The one on-disk cache of menu pictures. Files live in the folder
/// "customImageCacheKey" under the system's temporary folder, named by a hash
/// of their address (never by anything the address contains). A picture not
/// used for an hour is dropped at the next clean-up, and at most 200 are kept
/// (the longest unused go first). Downloads go through the process-wide HTTP
/// configuration, at most 10 at a time; requests for an address already on
/// its way share that download.
class ImageCacheManager : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString key = QStringLiteral("customImageCacheKey");
        QString folder; // empty: <temp>/<key>
        int stalePeriodSeconds = 3600;
        int maxObjects = 200;
        int maxConcurrentDownloads = 10;
        int transferTimeoutMs = 30000;
    };

    /// The process-wide cache, created on first use.
    static ImageCacheManager& instance();

    explicit ImageCacheManager(Settings settings, QObject* parent = nullptr);
    ~ImageCacheManager() override;

    /// Called with the cached file's path, or with an empty path and the
    /// error text. Never called after `context` is destroyed.
    using Done = std::function<void(const QString& filePath, const QString& error)>;

    /// Serves `url` from the cache, downloading it first when it is not there.
    void fetch(const QUrl& url, QObject* context, Done done);
    /// Drops a cached file (for example one that turned out not to decode).
    void evict(const QUrl& url);

    QString cacheFolder() const { return dir_.absolutePath(); }
    QString filePathFor(const QUrl& url) const;
    int activeDownloads() const { return int(active_.size()); }
    int waitingDownloads() const { return int(waiting_.size()); }
    /// How many downloads were started in all (tests count them).
    int downloadsStarted() const { return downloadsStarted_; }

    /// Removes stale files and trims the cache to its size.
    void cleanUp();

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hadContext = false;
        Done done;
    };
    void startNext();
    void finished(QNetworkReply* reply);
    void deliver(const QString& key, const QString& path, const QString& error);

    Settings settings_;
    QDir dir_;
    QNetworkAccessManager* http_ = nullptr;
    QHash<QString, std::vector<Waiter>> waiters_; // by cache key
    std::deque<QUrl> waiting_;
    QHash<QNetworkReply*, QString> active_;
    int downloadsStarted_ = 0;
    int sinceCleanUp_ = 0;
};

} // namespace talvorin
