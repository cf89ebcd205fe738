/*
 * Draws the customer screen's icons as vector shapes, handing the kinds that the UI kit already
 * has to MaterialIcon. Both public methods ask kitKind() first, and an empty answer sends the kind
 * on to the drawing code here. icon() wraps paint() in a callback, while paint() can also be
 * called directly, so both entry points end in the same shapes. draw() works in grid coordinates
 * with y growing downwards, and reaches the target rectangle through MaterialIcon::paintOnGrid().
 * No state is kept between calls.
 */
#include "screens/customer/customer_icons.h"

#include "platform/ui/material_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <optional>

namespace talvorin {

namespace {

using ui::MaterialIcon;

/// The icons the kit already draws.
std::optional<MaterialIcon::Kind> kitKind(CustomerIcon::Kind kind) {
    switch (kind) {
    case CustomerIcon::Info:
        return MaterialIcon::Info;
    case CustomerIcon::Check:
        return MaterialIcon::Check;
    case CustomerIcon::Edit:
        return MaterialIcon::Edit;
    case CustomerIcon::Add:
        return MaterialIcon::Add;
    case CustomerIcon::Menu:
        return MaterialIcon::Menu;
    case CustomerIcon::Language:
        return MaterialIcon::Language;
    case CustomerIcon::Calendar:
        return MaterialIcon::Calendar;
    default:
        // An empty result is the signal to use draw(). A new enumerator that gets a case in
        // neither switch ends in both defaults and paints nothing, without any error at run time.
        return std::nullopt;
    }
}

// Uses the painter's current pen and brush, so the brush must be off for the hands to show on a
// hollow face. Hands scale with the radius: for centre (12, 13.5) and radius 7.5 they end at (12,
// 9.375) and (15.375, 15).
void drawClockFace(QPainter& p, QPointF centre, double radius) {
    p.drawEllipse(centre, radius, radius);
    p.drawLine(centre, centre + QPointF(0, -radius * 0.55));
    p.drawLine(centre, centre + QPointF(radius * 0.45, radius * 0.2));
}

// Changes the painter's pen and brush, and for Pdf its font, without restoring them.
void draw(QPainter& p, CustomerIcon::Kind kind, const QColor& color) {
    // The width is in grid units and scales with the icon. Round caps add one unit at each end, so
    // a line from x 3 to 21 covers 2 to 22; new shapes need that margin inside the grid.
    QPen line(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    // Shapes start as outlines; a case that wants a filled part sets the brush itself, just before
    // drawing that part.
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case CustomerIcon::Table:
        p.drawLine(QPointF(3, 8), QPointF(21, 8));
        p.drawLine(QPointF(5, 8), QPointF(5, 19));
        p.drawLine(QPointF(19, 8), QPointF(19, 19));
        p.drawLine(QPointF(5, 13), QPointF(19, 13));
        p.drawLine(QPointF(12, 5), QPointF(12, 8));
        break;
    case CustomerIcon::Link:
        // The radius of 3.5 is half the height of 7, which makes the ends full semicircles. The
        // links overlap between x 11.5 and 12.5.
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case CustomerIcon::Bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(19, 17);
        bell.lineTo(17, 14.5);
        bell.lineTo(17, 10.5);
        bell.cubicTo(17, 7, 15, 5, 12, 5);
        bell.cubicTo(9, 5, 7, 7, 7, 10.5);
        bell.lineTo(7, 14.5);
        bell.closeSubpath();
        p.setBrush(color);
        p.drawPath(bell);
        p.drawLine(QPointF(12, 3), QPointF(12, 4.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 180 and sweeping 180 gives the lower half of the ellipse.
        p.drawArc(QRectF(10, 17.5, 4, 3.5), 180 * 16, 180 * 16);
        break;
    }
    case CustomerIcon::Cart:
        p.drawPolyline(QPolygonF({QPointF(2.5, 4), QPointF(5.5, 4), QPointF(8, 15),
                                  QPointF(18.5, 15), QPointF(20.5, 7.5), QPointF(6.5, 7.5)}));
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 19), 1.4, 1.4);
        p.drawEllipse(QPointF(17.5, 19), 1.4, 1.4);
        break;
    case CustomerIcon::ServiceBell: {
        QPainterPath dome;
        dome.moveTo(4, 16);
        dome.cubicTo(4, 11, 7.5, 8, 12, 8);
        dome.cubicTo(16.5, 8, 20, 11, 20, 16);
        dome.closeSubpath();
        p.setBrush(color);
        p.drawPath(dome);
        p.drawLine(QPointF(2.5, 19), QPointF(21.5, 19));
        p.drawLine(QPointF(10, 5), QPointF(14, 5));
        p.drawLine(QPointF(12, 5), QPointF(12, 8));
        break;
    }
    case CustomerIcon::Cup: {
        QPainterPath cup;
        cup.moveTo(4, 8);
        cup.lineTo(16, 8);
        cup.lineTo(16, 14);
        cup.cubicTo(16, 17, 14, 19, 11, 19);
        cup.lineTo(9, 19);
        cup.cubicTo(6, 19, 4, 17, 4, 14);
        cup.closeSubpath();
        p.setBrush(color);
        p.drawPath(cup);
        p.setBrush(Qt::NoBrush);
        // From six o'clock counter-clockwise to twelve: the right half. It begins at x 17, just
        // where the stroke of the cup's wall at x 16 ends.
        p.drawArc(QRectF(14, 9, 6, 5.5), -90 * 16, 180 * 16);
        p.drawLine(QPointF(3, 21), QPointF(17, 21));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 5.5));
        p.drawLine(QPointF(12, 3.5), QPointF(12, 5.5));
        break;
    }
    case CustomerIcon::Restaurant:
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        p.drawLine(QPointF(4.5, 3), QPointF(4.5, 8));
        p.drawLine(QPointF(9.5, 3), QPointF(9.5, 8));
        // The lower half of a circle around (7, 7.5) joins the outer prongs at x 4.5 and 9.5 and
        // meets the handle at y 10.
        p.drawArc(QRectF(4.5, 5, 5, 5), 180 * 16, 180 * 16);
        p.drawLine(QPointF(17, 13), QPointF(17, 21));
        p.setBrush(color);
        {
            QPainterPath blade;
            blade.moveTo(17, 13);
            blade.lineTo(19.5, 13);
            blade.lineTo(19.5, 7);
            blade.cubicTo(19.5, 4.5, 18.2, 3, 17, 3);
            // Closing the path draws the straight back of the blade from (17, 3) down to (17, 13),
            // where the handle begins.
            blade.closeSubpath();
            p.drawPath(blade);
        }
        break;
    case CustomerIcon::Tag: {
        QPainterPath tag;
        tag.moveTo(3, 4);
        tag.lineTo(11, 4);
        tag.lineTo(20.5, 13.5);
        tag.lineTo(13.5, 20.5);
        tag.lineTo(3, 11);
        tag.closeSubpath();
        p.drawPath(tag);
        // Set only after the outline is drawn, since drawPath() fills with the current brush and
        // the hole would vanish in a solid tag.
        p.setBrush(color);
        p.drawEllipse(QPointF(7, 8), 1.3, 1.3);
        break;
    }
    case CustomerIcon::Block:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // The ends lie about 8.8 units from the centre, just inside the radius of 9, so the bar
        // runs into the ring without sticking out.
        p.drawLine(QPointF(5.8, 5.8), QPointF(18.2, 18.2));
        break;
    case CustomerIcon::Timer:
        drawClockFace(p, QPointF(12, 13.5), 7.5);
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(18, 6), QPointF(19.5, 4.5));
        break;
    case CustomerIcon::MoreTime:
        // The face sits left of and below the grid's centre to make room for the plus. The plus's
        // left cap ends only about 0.1 unit from the ring's stroke, so moving or enlarging either
        // makes them touch.
        drawClockFace(p, QPointF(10.5, 13), 7.5);
        p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 8.5));
        p.drawLine(QPointF(16.5, 5.5), QPointF(22.5, 5.5));
        break;
    case CustomerIcon::History:
        p.drawPolyline(QPolygonF({QPointF(5, 21), QPointF(5, 3), QPointF(19, 3), QPointF(19, 21),
                                  QPointF(16.5, 19.5), QPointF(14, 21), QPointF(12, 19.5),
                                  QPointF(10, 21), QPointF(7.5, 19.5), QPointF(5, 21)}));
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
        break;
    case CustomerIcon::Pdf: {
        // One stroke goes round the sheet, returns to (14, 3) and then adds the folded corner.
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(5, 3), QPointF(5, 21), QPointF(19, 21),
                                  QPointF(19, 8), QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        QFont font;
        // A pixel size counts in the painter's own units and so scales with the grid, whereas a
        // point size would also depend on the device's resolution.
        font.setPixelSize(6);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(5, 11, 14, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case CustomerIcon::Store:
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(5, 4), QPointF(19, 4), QPointF(21, 9)}));
        p.drawPolyline(
            QPolygonF({QPointF(5, 11), QPointF(5, 20), QPointF(19, 20), QPointF(19, 11)}));
        p.drawRect(QRectF(9.5, 14, 5, 6));
        break;
    case CustomerIcon::Announcement: {
        QPainterPath horn;
        horn.moveTo(4, 9.5);
        horn.lineTo(9, 9.5);
        horn.lineTo(17, 5);
        horn.lineTo(17, 19);
        horn.lineTo(9, 14.5);
        horn.lineTo(4, 14.5);
        horn.closeSubpath();
        p.setBrush(color);
        p.drawPath(horn);
        p.drawLine(QPointF(7, 15), QPointF(8.5, 20));
        p.drawLine(QPointF(19.5, 12), QPointF(21.5, 12));
        break;
    }
    case CustomerIcon::FastFood:
        // The upper half of an ellipse centred on y 10, so its ends meet the line drawn at that
        // height.
        p.drawArc(QRectF(4, 4, 16, 12), 0, 180 * 16);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(4, 14), QPointF(20, 14));
        p.drawRoundedRect(QRectF(4, 16.5, 16, 3.5), 1.5, 1.5);
        break;
    case CustomerIcon::Exit:
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(5, 4), QPointF(5, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16.5, 8.5), QPointF(20, 12), QPointF(16.5, 15.5)}));
        break;
    default:
        break;
    }
}

} // namespace

QIcon CustomerIcon::icon(Kind kind, const QColor& color) {
    if (const auto kit = kitKind(kind))
        return MaterialIcon::icon(*kit, color);
    // The kind is captured by value, so the callback stays valid after icon() returns. The colour
    // is taken from the callback's argument, not from the one given here.
    return MaterialIcon::painted(
        [kind](QPainter& p, const QRectF& r, const QColor& c) { CustomerIcon::paint(p, r, kind, c); },
        color);
}

void CustomerIcon::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color) {
    if (const auto kit = kitKind(kind)) {
        MaterialIcon::paint(painter, rect, *kit, color);
        return;
    }
    // Captures by reference, so the callback must run before paint() returns.
    MaterialIcon::paintOnGrid(painter, rect, [&](QPainter& p) { draw(p, kind, color); });
}

} // namespace talvorin
