/*
 * Shows one picture at a time, chosen by `showing_`, which paintEvent reads to decide between
 * `image_` and the icon. showRemote starts a download that ends in remoteFinished, and showPicked
 * replaces whatever was shown. Both first drop the request under way, so at most one reply can
 * still change the view.
 */
#include "screens/admin/picture_preview.h"

#include "platform/my_http_overrides.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"

#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace talvorin::admin {

namespace {
constexpr int kIconSize = 100;
/// A dish picture is a few hundred kilobytes; anything past this is no
/// picture the editor needs to show.
constexpr qint64 kMaxPreviewBytes = 20 * 1024 * 1024;
} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(180);
    setMinimumWidth(180);
}

void PicturePreview::dropReply() {
    if (!reply_)
        return;
    // abort() emits finished(), so the connection is cut first; otherwise remoteFinished would run
    // for the dropped reply and change the state.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
}

void PicturePreview::showRemote(const QString& url) {
    dropReply();
    const QUrl address(url.trimmed());
    if (showing_ == Showing::Picked)
        return;
    if (url.trimmed().isEmpty() || !address.isValid() || address.isRelative()) {
        showing_ = Showing::Icon;
        update();
        return;
    }
    if (!http_)
        http_ = MyHttpOverrides::createHttpClient(this);
    // `image_` may still hold the previous picture; in this state paintEvent ignores it and draws
    // the icon.
    showing_ = Showing::Loading;
    QNetworkRequest request(address);
    // In milliseconds. A stalled transfer is aborted and finishes with an error, so Loading still
    // ends in the icon and settled().
    request.setTransferTimeout(15000);
    reply_ = http_->get(request);
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { remoteFinished(reply); });
    update();
}

void PicturePreview::remoteFinished(QNetworkReply* reply) {
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    reply_ = nullptr;
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image = QImage::fromData(reply->read(kMaxPreviewBytes));
    image_ = image;
    showing_ = image.isNull() ? Showing::Icon : Showing::Remote;
    update();
    Q_EMIT settled();
}

void PicturePreview::showPicked(const QImage& image) {
    dropReply();
    image_ = image;
    showing_ = Showing::Picked;
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, 12, 12);
    p.setClipPath(clip);
    p.fillRect(area, QColor(ui::Palette::grey100));
    if ((showing_ == Showing::Remote || showing_ == Showing::Picked) && !image_.isNull()) {
        // Cover: scale to fill, crop what overflows, centred.
        const QSizeF scaled =
            QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // A 400 x 300 picture in a 320 x 180 view scales to 320 x 240 and starts at y = -30; the
        // clip path cuts off 30 pixels above and below.
        const QRectF target((area.width() - scaled.width()) / 2,
                            (area.height() - scaled.height()) / 2, scaled.width(), scaled.height());
        p.drawImage(target, image_);
        return;
    }
    const QRectF icon(area.center().x() - kIconSize / 2.0, area.center().y() - kIconSize / 2.0,
                      kIconSize, kIconSize);
    ui::Icon::paint(p, icon, ui::Icon::Image, QColor(ui::Palette::grey));
}

} // namespace talvorin::admin
