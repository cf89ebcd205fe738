/*
 * Paints the kitchen display's icons as vector shapes in a 24 by 24 coordinate system. icon()
 * hands MaterialIcon a callback that leads to paint(), and paint() leaves the fitting to the
 * target rectangle to paintOnGrid() and calls draw() for the shape. Some kinds are drawn here,
 * others are passed on to the shared icon painters. draw() changes the pen and brush of the
 * painter it is given and does not put them back.
 */
#include "screens/kitchen/kitchen_icons.h"

#include "platform/ui/material_icon.h"
#include "screens/customer/customer_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace talvorin {

namespace {

using ui::MaterialIcon;

// The outline mirrors about y = 12, the middle of the grid, and ends at x = 12, which leaves the
// right half free for waves or a cross. Saving and restoring the painter keeps the fill from
// leaking into what the caller draws next.
void drawSpeaker(QPainter& p, const QColor& color) {
    QPainterPath body;
    body.moveTo(3, 9);
    body.lineTo(7, 9);
    body.lineTo(12, 4.5);
    body.lineTo(12, 19.5);
    body.lineTo(7, 15);
    body.lineTo(3, 15);
    body.closeSubpath();
    p.save();
    p.setBrush(color);
    p.drawPath(body);
    p.restore();
}

void draw(QPainter& p, KitchenIcon::Kind kind, const QColor& color) {
    // The stroke is 2 units wide with round caps, so it reaches 1 unit past its coordinates: the
    // pot's rim from 2 to 22 covers 1 to 23 and stays inside the grid.
    QPen line(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case KitchenIcon::Play: {
        QPainterPath tri;
        tri.moveTo(8, 5);
        tri.lineTo(19, 12);
        tri.lineTo(8, 19);
        tri.closeSubpath();
        p.setBrush(color);
        p.drawPath(tri);
        break;
    }
    case KitchenIcon::VolumeUp:
        drawSpeaker(p, color);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 degrees gives a bow open to the left; both waves are
        // centred on y = 12 like the speaker.
        p.drawArc(QRectF(10, 8.5, 6, 7), -60 * 16, 120 * 16);
        p.drawArc(QRectF(9, 5, 11, 14), -60 * 16, 120 * 16);
        break;
    case KitchenIcon::VolumeOff:
        drawSpeaker(p, color);
        p.drawLine(QPointF(15, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(15, 15));
        break;
    case KitchenIcon::Cocktail: {
        QPainterPath glass;
        glass.moveTo(3.5, 4);
        glass.lineTo(20.5, 4);
        glass.lineTo(12, 13);
        glass.closeSubpath();
        p.setBrush(color);
        p.drawPath(glass);
        p.drawLine(QPointF(12, 13), QPointF(12, 19.5));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    }
    case KitchenIcon::Cutlery:
        // The painter already works in grid units here, so the delegated icon gets the whole grid
        // as its rectangle.
        CustomerIcon::paint(p, QRectF(0, 0, 24, 24), CustomerIcon::Restaurant, color);
        break;
    case KitchenIcon::Pot:
        p.drawLine(QPointF(2, 10), QPointF(22, 10));
        p.drawRoundedRect(QRectF(4, 10, 16, 9.5), 2.5, 2.5);
        p.drawLine(QPointF(2, 12.5), QPointF(4, 12.5));
        p.drawLine(QPointF(20, 12.5), QPointF(22, 12.5));
        p.drawLine(QPointF(10, 7), QPointF(14, 7));
        // From 0 over 180 degrees is the upper half of the ellipse; the bag's handle is made the
        // same way.
        p.drawArc(QRectF(8, 3, 3, 3), 0, 180 * 16);
        p.drawArc(QRectF(13, 3, 3, 3), 0, 180 * 16);
        break;
    case KitchenIcon::PendingActions:
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 2, 2);
        p.drawRect(QRectF(9, 2.5, 6, 3));
        // Set only now, so that the board and its clip stay outlines and just the dots are filled.
        p.setBrush(color);
        for (double x : {8.5, 12.0, 15.5})
            p.drawEllipse(QPointF(x, 14), 1.1, 1.1);
        break;
    case KitchenIcon::CheckCircle:
        MaterialIcon::paint(p, QRectF(0, 0, 24, 24), MaterialIcon::CheckCircle, color);
        break;
    case KitchenIcon::TakeawayBag:
        p.drawRoundedRect(QRectF(4.5, 8, 15, 13), 1.5, 1.5);
        p.drawArc(QRectF(8.5, 3.5, 7, 8), 0, 180 * 16);
        break;
    case KitchenIcon::Layers: {
        QPainterPath top;
        top.moveTo(12, 3);
        top.lineTo(21, 8.5);
        top.lineTo(12, 14);
        top.lineTo(3, 8.5);
        top.closeSubpath();
        p.setBrush(color);
        p.drawPath(top);
        p.setBrush(Qt::NoBrush);
        // The lower sheet shows only its front edge: the same corners as the top sheet's, moved
        // down by 4.5 units.
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(12, 18.5), QPointF(21, 13)}));
        break;
    }
    case KitchenIcon::Flame: {
        QPainterPath flame;
        flame.moveTo(12, 2.5);
        flame.cubicTo(14, 7, 19, 9, 19, 14.5);
        flame.cubicTo(19, 18.5, 16, 21.5, 12, 21.5);
        flame.cubicTo(8, 21.5, 5, 18.5, 5, 14.5);
        flame.cubicTo(5, 11, 7.5, 9.5, 8.5, 7);
        flame.cubicTo(9.5, 9, 10.5, 10, 11, 10.5);
        flame.cubicTo(11.5, 8, 12, 5.5, 12, 2.5);
        // Filled without an outline, because a 2-unit stroke would blunt the tip and narrow the
        // notch. The last curve ends where the first began, at (12, 2.5), so the path is closed.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(flame);
        break;
    }
    case KitchenIcon::Clock:
        MaterialIcon::paint(p, QRectF(0, 0, 24, 24), MaterialIcon::Clock, color);
        break;
    case KitchenIcon::Check:
        MaterialIcon::paint(p, QRectF(0, 0, 24, 24), MaterialIcon::Check, color);
        break;
    }
}

} // namespace

QIcon KitchenIcon::icon(Kind kind, const QColor& color) {
    // `kind` is captured by value, so the callback does not depend on this call still running.
    return MaterialIcon::painted([kind](QPainter& p, const QRectF& r,
                                        const QColor& c) { KitchenIcon::paint(p, r, kind, c); },
                                 color);
}

void KitchenIcon::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color) {
    // This lambda refers to the arguments of paint() and is valid only until paint() returns.
    MaterialIcon::paintOnGrid(painter, rect, [&](QPainter& p) { draw(p, kind, color); });
}

} // namespace talvorin
