#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace talvorin {

class ImageCacheManager;

/// The one picture view of menu items (menu cards, cart lines, dish tiles).
/// Loads the address through the shared picture cache, decodes it at the
/// caller's decode size and fills the view by covering it (scaled to fill,
/// overflow cropped). When the picture cannot be shown it tries the fallback
/// address once (when there is one and it differs), then shows the error
/// view. A blank address shows the error view at once with "Empty URL".
///
/// A picture on disk whose header reads as a picture counts as Shown; its
/// pixels are decoded when the view is first painted or `pixmap()` is asked
/// for, so views that never come on screen (cards scrolled away, other tabs)
/// hold no decoded picture. Should the data then turn out not to decode, the
/// view moves on to the fallback or the error view on the next turn of the
/// event loop (and settles again); should the cached file be gone by then,
/// the picture is fetched again.
class AppNetworkImage : public QWidget {
    Q_OBJECT
public:
    using PlaceholderBuilder = std::function<QWidget*(const QString& url)>;
    using ErrorBuilder = std::function<QWidget*(const QString& url, const QString& error)>;

    struct Config {
        QString imageUrl;
        QString fallbackUrl;
        std::optional<double> width, height;
        std::optional<int> decodeWidth, decodeHeight;
        PlaceholderBuilder placeholderBuilder;
        ErrorBuilder errorBuilder; // required
    };

    explicit AppNetworkImage(Config config, QWidget* parent = nullptr,
                             ImageCacheManager* cache = nullptr);

    enum class State { Loading, Shown, Failed };
    State state() const { return state_; }
    /// The address that is being shown or loaded.
    const QString& currentUrl() const { return currentUrl_; }
    const QString& lastError() const { return error_; }
    /// The decoded picture (decoding it now when it is still waiting).
    const QPixmap& pixmap() const;

    /// The store's default dish picture for a picture address: the part
    /// before its first "/menu/", followed by "/menu/default.webp".
    static QString defaultFallbackFor(const QString& imageUrl);
    /// The part of a picture of size `source` that shows when it covers a
    /// view of size `view`: scaled to fill the view, centred, overflow cropped.
    static QRectF coverSource(const QSizeF& source, const QSizeF& view);

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The view reached Shown or Failed; emitted once, always on a later turn
    /// of the event loop than the change (never from the constructor).
    void settled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load(const QString& url, bool isFallback);
    void loaded(const QString& url, bool isFallback, const QString& path, const QString& error);
    void fail(const QString& url, const QString& error);
    void announceSettled();
    void decodeWaiting() const;
    void decodeFailed(const QString& url, bool isFallback, const QString& path,
                      const QString& error);
    QString decodedCacheName(const QString& url) const;
    void setOverlay(QWidget* widget);

    Config config_;
    ImageCacheManager* cache_;
    State state_ = State::Loading;
    QString currentUrl_;
    QString error_;
    mutable QPixmap pixmap_;
    // The file of a Shown picture that is not decoded yet (empty: nothing
    // waits), and whether it is the fallback's.
    mutable QString waitingPath_;
    mutable bool waitingIsFallback_ = false;
    QPointer<QWidget> overlay_;
};

} // namespace talvorin
