/*
 * Shows one remote picture, moving between Loading, Shown and Failed. load() takes the decoded
 * pixmap from QPixmapCache or fetches the file, and loaded() checks the header and either parks
 * the path in waitingPath_ or turns to the fallback or fail(). The parked file is decoded by
 * decodeWaiting() on the first paint or pixmap() call; a failure there comes back through
 * decodeFailed() on a later turn. Placeholder and error view share one overlay child that lies
 * over the painted area.
 */
#include "widgets/app_network_image.h"

#include "services/image_cache_manager.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

namespace talvorin {

AppNetworkImage::AppNetworkImage(Config config, QWidget* parent, ImageCacheManager* cache)
    : QWidget(parent), config_(std::move(config)),
      cache_(cache ? cache : &ImageCacheManager::instance()) {
    if (config_.width && config_.height)
        setFixedSize(qRound(*config_.width), qRound(*config_.height));
    else if (config_.width)
        setFixedWidth(qRound(*config_.width));
    else if (config_.height)
        setFixedHeight(qRound(*config_.height));
    // Trimming serves this test alone; load() gets the address as given. A blank address goes
    // straight to the error view, without trying the fallback.
    if (config_.imageUrl.trimmed().isEmpty()) {
        fail(config_.imageUrl, QStringLiteral("Empty URL"));
        return;
    }
    load(config_.imageUrl, false);
}

QString AppNetworkImage::defaultFallbackFor(const QString& imageUrl) {
    // "shop/menu/7/a.png" gives "shop/menu/default.webp". Without "/menu/" the whole address is
    // kept and the default path is added to its end.
    const qsizetype at = imageUrl.indexOf(QLatin1String("/menu/"));
    return (at < 0 ? imageUrl : imageUrl.left(at)) + QStringLiteral("/menu/default.webp");
}

QSize AppNetworkImage::sizeHint() const {
    return QSize(config_.width ? qRound(*config_.width) : 160,
                 config_.height ? qRound(*config_.height) : 100);
}

QString AppNetworkImage::decodedCacheName(const QString& url) const {
    // The decode box is part of the key because the same address decoded at another size is a
    // different pixmap. An unset side counts as 0, so "u" with only a width of 300 gives
    // "u|300|0".
    return QStringLiteral("%1|%2|%3")
        .arg(url)
        .arg(config_.decodeWidth.value_or(0))
        .arg(config_.decodeHeight.value_or(0));
}

void AppNetworkImage::load(const QString& url, bool isFallback) {
    state_ = State::Loading;
    currentUrl_ = url;
    pixmap_ = QPixmap();
    // A file still waiting from the previous address must be forgotten here, or the next paint
    // would decode it and store it under the new address.
    waitingPath_.clear();
    setOverlay(config_.placeholderBuilder ? config_.placeholderBuilder(url) : nullptr);
    QPixmap decoded;
    // A picture decoded earlier at this size needs neither the fetch nor the file, and the
    // placeholder just set is taken down again.
    if (QPixmapCache::find(decodedCacheName(url), &decoded)) {
        pixmap_ = decoded;
        state_ = State::Shown;
        setOverlay(nullptr);
        update();
        announceSettled();
        return;
    }
    cache_->fetch(QUrl(url), this, [this, url, isFallback](const QString& path, const QString& error) {
        loaded(url, isFallback, path, error);
    });
}

void AppNetworkImage::loaded(const QString& url, bool isFallback, const QString& path,
                             const QString& error) {
    QString failure = error;
    if (failure.isEmpty()) {
        // Only the header now; the pixels when the view is first painted.
        QImageReader reader(path);
        if (!reader.canRead() || !reader.size().isValid()) {
            failure = QStringLiteral("Cannot decode the picture: ") + reader.errorString();
            // Evicted before the fallback or the error view is chosen, so the unreadable file is
            // not kept for this address.
            cache_->evict(QUrl(url));
        }
    }
    if (!failure.isEmpty()) {
        const QString fallback = config_.fallbackUrl;
        // isFallback stops a failing fallback from loading itself again, and a fallback equal to
        // the main address would only repeat the same failure.
        if (!isFallback && !fallback.isEmpty() && fallback != config_.imageUrl) {
            load(fallback, true);
            return;
        }
        fail(url, failure);
        return;
    }
    waitingPath_ = path;
    waitingIsFallback_ = isFallback;
    state_ = State::Shown;
    setOverlay(nullptr);
    update();
    announceSettled();
}

const QPixmap& AppNetworkImage::pixmap() const {
    decodeWaiting();
    return pixmap_;
}

void AppNetworkImage::decodeWaiting() const {
    if (waitingPath_.isEmpty())
        return;
    // The path is cleared before decoding, so broken data is tried once and not again at every
    // repaint.
    const QString path = std::exchange(waitingPath_, QString());
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const auto dw = config_.decodeWidth, dh = config_.decodeHeight;
    if (full.isValid() && (dw || dh)) {
        // With one side given, the other follows the aspect ratio: 1200x800 at width 300 becomes
        // 300x200. With both, the box is covered: 300x300 gives 450x300. qMax keeps a very flat or
        // narrow picture from rounding down to a side of 0.
        QSize target = full;
        if (dw && dh)
            target = QSize(*dw, *dh);
        else if (dw)
            target = QSize(*dw, qMax(1, qRound(double(full.height()) * *dw / full.width())));
        else
            target = QSize(qMax(1, qRound(double(full.width()) * *dh / full.height())), *dh);
        // Decoding fills the decode box by covering it, so the picture
        // keeps its aspect ratio.
        if (dw && dh)
            target = full.scaled(target, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(target);
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        // Asked for while painting or from a const reader: the view changes
        // (placeholder, fallback, error view) on the next turn.
        const QString error = QStringLiteral("Cannot decode the picture: ") + reader.errorString();
        auto* self = const_cast<AppNetworkImage*>(this);
        QMetaObject::invokeMethod(
            self,
            [self, url = currentUrl_, isFallback = waitingIsFallback_, path, error] {
                self->decodeFailed(url, isFallback, path, error);
            },
            Qt::QueuedConnection);
        return;
    }
    pixmap_ = QPixmap::fromImage(image);
    QPixmapCache::insert(decodedCacheName(currentUrl_), pixmap_);
}

void AppNetworkImage::decodeFailed(const QString& url, bool isFallback, const QString& path,
                                   const QString& error) {
    // Between queueing and running, the view may have failed, changed address or obtained a
    // pixmap; the old error then no longer applies.
    if (state_ != State::Shown || url != currentUrl_ || !pixmap_.isNull())
        return; // the view moved on meanwhile
    if (!QFileInfo::exists(path)) {
        // The cache dropped the file while the view waited: fetch it again.
        load(url, isFallback);
        return;
    }
    // Broken data: dropped from the cache, then on to the fallback or the
    // error view as if the download had failed.
    cache_->evict(QUrl(url));
    // The non-empty error sends loaded() past the header check, so the empty path is never read.
    loaded(url, isFallback, QString(), error);
}

void AppNetworkImage::fail(const QString& url, const QString& error) {
    state_ = State::Failed;
    currentUrl_ = url;
    error_ = error;
    pixmap_ = QPixmap();
    setOverlay(config_.errorBuilder ? config_.errorBuilder(url, error) : nullptr);
    update();
    announceSettled();
}

void AppNetworkImage::announceSettled() {
    // Always on a later turn of the event loop: a view that settles while it
    // is being made (a blank address, a picture already decoded or on disk)
    // still reaches whoever connects right after making it.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT settled(); }, Qt::QueuedConnection);
}

void AppNetworkImage::setOverlay(QWidget* widget) {
    if (overlay_)
        overlay_->deleteLater();
    overlay_ = widget;
    if (widget) {
        widget->setParent(this);
        widget->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        widget->show();
    }
}

void AppNetworkImage::resizeEvent(QResizeEvent*) {
    // The overlay is in no layout, so its size has to follow the view by hand.
    if (overlay_)
        overlay_->setGeometry(rect());
}

void AppNetworkImage::paintEvent(QPaintEvent*) {
    decodeWaiting();
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(rect()), pixmap_, coverSource(pixmap_.size(), size()));
}

QRectF AppNetworkImage::coverSource(const QSizeF& source, const QSizeF& view) {
    // The larger ratio makes both sides reach the view's edges. A 400x200 picture in a 100x100
    // view has ratios 0.25 and 0.5; at 0.5 the visible part is 200x200, starting at x = 100, y =
    // 0. Both source sides are divisors, so paintEvent() returns on a null pixmap before calling
    // this.
    const double scale = std::max(view.width() / source.width(), view.height() / source.height());
    const QSizeF visible(view.width() / scale, view.height() / scale);
    return QRectF(QPointF((source.width() - visible.width()) / 2,
                          (source.height() - visible.height()) / 2),
                  visible);
}

} // namespace talvorin
