#include "widgets/dish_picture_placeholder.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"

#include <QPainter>

namespace talvorin {

namespace Palette = ui::Palette;

DishPicturePlaceholder::DishPicturePlaceholder(bool drink, bool loading, QWidget* parent)
    : QWidget(parent)
    , drink_(drink)
    , loading_(loading) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DishPicturePlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), drink_, loading_);
}

QRgb DishPicturePlaceholder::greyOf(QRgb c) {
    // The bound keeps the result valid as a premultiplied pixel, whose channels may not exceed its
    // alpha. Opaque pure red gives 0.2126 * 255, rounded to 54.
    const int l = qBound(0, qRound(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)),
                         qAlpha(c));
    return qRgba(l, l, l, qAlpha(c));
}

void DishPicturePlaceholder::paint(QPainter& p, const QRectF& r, bool drink, bool loading,
                                   bool grey) {
    const auto ink = [grey](QRgb c) { return QColor::fromRgba(grey ? greyOf(c) : c); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (loading) {
        p.fillRect(r, ink(Palette::grey200));
        p.setPen(QPen(ink(Palette::blue), 2.0));
        p.setBrush(Qt::NoBrush);
        const QRectF box(r.center().x() - 9, r.center().y() - 9, 18, 18);
        // Angles are in sixteenths of a degree: the arc runs from 12 o'clock clockwise through 270
        // degrees to 9 o'clock, leaving the upper left quarter open.
        p.drawArc(box, 90 * 16, -270 * 16);
    } else {
        p.fillRect(r, ink(drink ? Palette::blue50 : Palette::grey200));
        const QRectF icon(r.center().x() - 18, r.center().y() - 18, 36, 36);
        ui::Icon::paint(p, icon, drink ? ui::Icon::Cup : ui::Icon::Restaurant,
                        ink(drink ? Palette::blue : Palette::grey));
    }
    p.restore();
}

} // namespace talvorin
