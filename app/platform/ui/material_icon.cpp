/*
 * Draws icons as vector shapes and wraps them as QIcon objects. An icon engine holds a painter
 * function and a colour, and calls the function with the rectangle and the colour for the
 * requested mode. For the built-in kinds that function leads to MaterialIcon::paint, which renders
 * the shape into a transparent image and copies it, centred, onto the target. paintOnGrid offers
 * the same 24-unit grid to a caller's own drawing, but works straight on the target painter.
 */
#include "platform/ui/material_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace talvorin::ui {

namespace {

// Every icon is drawn on a 24 x 24 grid, as Material's are.
void _draw(QPainter& p, MaterialIcon::Kind kind, const QColor& color) {
    // The outline kinds use this pen and the empty brush as they are; filled kinds replace both in
    // their own branch. The painter's state is not saved here, so the caller should pass one it
    // can discard.
    QPen line(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case MaterialIcon::ArrowBack:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case MaterialIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case MaterialIcon::Check:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(9.5, 17), QPointF(19, 7.5)}));
        break;
    case MaterialIcon::CheckCircle: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        QPen cut(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Clear mode erases whatever the stroke covers, so the pen's white never shows; only its
        // width and shape matter. It would erase the target's own pixels too, which is why this
        // needs a separate layer.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(cut);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case MaterialIcon::ChevronLeft:
        p.drawPolyline(QPolygonF({QPointF(14.5, 6), QPointF(8.5, 12), QPointF(14.5, 18)}));
        break;
    case MaterialIcon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
        break;
    case MaterialIcon::ChevronUp:
        p.drawPolyline(QPolygonF({QPointF(6, 14.5), QPointF(12, 8.5), QPointF(18, 14.5)}));
        break;
    case MaterialIcon::ChevronDown:
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(12, 15.5), QPointF(18, 9.5)}));
        break;
    case MaterialIcon::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case MaterialIcon::Remove:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case MaterialIcon::Menu:
        for (double y : {6.5, 12.0, 17.5})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case MaterialIcon::MoreVert:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 2, 2);
        break;
    case MaterialIcon::Calendar:
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 7));
        p.drawLine(QPointF(16, 3.5), QPointF(16, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(7, 13, 3, 3));
        break;
    case MaterialIcon::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case MaterialIcon::Warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 3);
        triangle.lineTo(22, 20.5);
        triangle.lineTo(2, 20.5);
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(triangle);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        // A point drawn with a round cap becomes a dot as wide as the pen, here 2 units.
        p.drawPoint(QPointF(12, 17.5));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case MaterialIcon::Info:
    case MaterialIcon::Error: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Both kinds share the disc and differ in the mark. As y grows downwards, Info has its dot
        // at 7.5 above the stroke, and Error has it at 16.5 below.
        if (kind == MaterialIcon::Info) {
            p.drawLine(QPointF(12, 11), QPointF(12, 17));
            p.drawPoint(QPointF(12, 7.5));
        } else {
            p.drawLine(QPointF(12, 7), QPointF(12, 13));
            p.drawPoint(QPointF(12, 16.5));
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case MaterialIcon::Print:
        p.drawRect(QRectF(7, 3.5, 10, 4.5));
        p.drawRoundedRect(QRectF(3.5, 8, 17, 8.5), 2, 2);
        p.setBrush(color.lighter(100));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case MaterialIcon::Delete:
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
        p.drawPolygon(QPolygonF(
            {QPointF(6.5, 6.5), QPointF(7.5, 20), QPointF(16.5, 20), QPointF(17.5, 6.5)}));
        break;
    case MaterialIcon::Edit:
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(4.5, 16), QPointF(15.5, 5),
                                 QPointF(19, 8.5), QPointF(8, 19.5)}));
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    case MaterialIcon::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case MaterialIcon::Refresh: {
        QPainterPath arc;
        // Angles count anticlockwise from three o'clock, so the arc starts at 60 degrees, sweeps
        // 300 and ends at three o'clock, leaving a gap at the upper right. Without the move first,
        // arcTo would add a line from the path's origin to the arc's start.
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({QPointF(15.5, 3.5), QPointF(16.5, 6.5), QPointF(13.5, 8)}));
        break;
    }
    case MaterialIcon::Language: {
        // A globe: the outline, two meridians and two parallels.
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // One narrow ellipse gives both meridians: its left and right sides at x 8 and 16.
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
        p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
        break;
    }
    }
}

// An icon drawn by a function at whatever size it is asked for; disabled
// icons are drawn at 38 % opacity.
class _PaintedIconEngine final : public QIconEngine {
public:
    _PaintedIconEngine(MaterialIcon::Painter painter, const QColor& color)
        : painter_(std::move(painter))
        , color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        // The factor multiplies the colour's own alpha, so a half-transparent colour ends at 0.19.
        // The change is made on a copy, and the stored colour stays as it was for the other modes.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        painter_(*painter, rect, c);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The pixmap's pixel count grows with the scale while the rectangle to paint stays in
        // logical units: a size of 24 x 24 at scale 2 gives 48 x 48 pixels, painted through a 24 x
        // 24 rectangle.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        // A new pixmap has undefined contents, so it must be cleared before an icon that leaves
        // gaps is painted on it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // The copy has its own painter function and colour, so it doesn't depend on this engine's
    // lifetime.
    QIconEngine* clone() const override { return new _PaintedIconEngine(painter_, color_); }

private:
    MaterialIcon::Painter painter_;
    QColor color_;
};

} // namespace

QIcon MaterialIcon::icon(Kind kind, const QColor& color) {
    // Only the kind is captured. The colour comes in as an argument at paint time, because the
    // engine may have dimmed it for the disabled mode.
    return painted(
        [kind](QPainter& p, const QRectF& r, const QColor& c) { MaterialIcon::paint(p, r, kind, c); },
        color);
}

QIcon MaterialIcon::painted(Painter painter, const QColor& color) {
    // The QIcon takes ownership of the engine.
    return QIcon(new _PaintedIconEngine(std::move(painter), color));
}

// Fits the icon into the largest centred square of the rectangle. For a 30 x 20 rectangle at the
// origin and a pixel ratio of 1.5, the side is 20, the image has 30 x 30 pixels, the grid is
// scaled by 1.25 and the target starts at (5, 0).
void MaterialIcon::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // Some icons cut their inner marks out of a filled shape, so they are
    // drawn into a transparent image first and then onto the target.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sizing the image in device pixels keeps the icon sharp on high-density screens. The minimum
    // of 1 matters for tiny sides that round to 0, which would give a null image.
    const int px = std::max(1, qRound(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is changed and drawn below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(px / 24.0, px / 24.0);
        _draw(p, kind, color);
    }
    // Set only after drawing: a painter opened on an image that already has a ratio would apply it
    // on top of the grid scale.
    image.setDevicePixelRatio(dpr);
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.drawImage(target, image);
}

// The callback draws in grid units on the caller's painter, with no layer between, so Clear mode
// in it would erase the target itself. It isn't called at all when the rectangle is empty.
void MaterialIcon::paintOnGrid(QPainter& painter, const QRectF& rect,
                               const std::function<void(QPainter&)>& draw) {
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // Saving and restoring keeps the grid transform, the antialiasing hint and the pens or brushes
    // set by the callback from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    draw(painter);
    painter.restore();
}

} // namespace talvorin::ui
