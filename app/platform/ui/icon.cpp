#include "platform/ui/icon.h"

#include "platform/ui/icon_drawings.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace talvorin::ui {

namespace {

// An icon drawn at whatever size it is asked for; disabled icons are drawn
// at 38 % opacity.
class _IconEngine final : public QIconEngine {
public:
    _IconEngine(Icon::Kind kind, const QColor& color)
        : kind_(kind)
        , color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        Icon::paint(*painter, rect, kind_, c);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // A button squeezed to nothing asks for an empty picture.
        if (size.isEmpty())
            return QPixmap();
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new _IconEngine(kind_, color_); }

private:
    Icon::Kind kind_;
    QColor color_;
};

} // namespace

QIcon Icon::icon(Kind kind, const QColor& color) {
    return QIcon(new _IconEngine(kind, color));
}

void Icon::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    if (!hasCutOuts(kind)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(square.topLeft());
        painter.scale(side / 24.0, side / 24.0);
        drawIcon(painter, kind, color);
        painter.restore();
        return;
    }
    // The cut-outs would clear the target too: the icon is drawn into a
    // transparent image of the target's device pixels first.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int px = std::max(1, qRound(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(px / 24.0, px / 24.0);
        drawIcon(p, kind, color);
    }
    image.setDevicePixelRatio(dpr);
    painter.drawImage(square, image);
}

} // namespace talvorin::ui
