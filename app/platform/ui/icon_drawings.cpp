// The drawings of the icon registry, each on a 24 x 24 grid with a 2-unit
// round-capped line in the icon's colour.
#include "platform/ui/icon_drawings.h"

#include "platform/ui/palette.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace talvorin::ui {

namespace {

// Draws a ring and two hands with the painter's current pen and brush, so the caller must have no
// brush set or the face is filled. The hands scale with the radius: at 7.5 the upright one is
// 4.125 units long and the other ends 3.375 right of and 1.5 below the centre. A negative y offset
// points up because y grows downwards.
void drawClockFace(QPainter& p, QPointF centre, double radius) {
    p.drawEllipse(centre, radius, radius);
    p.drawLine(centre, centre + QPointF(0, -radius * 0.55));
    p.drawLine(centre, centre + QPointF(radius * 0.45, radius * 0.2));
}

// Fills and outlines the loudspeaker that VolumeUp and VolumeOff share. The outline adds one unit
// around the path, so the body reaches x = 13 and whatever the caller puts beside it has to start
// to the right of that.
void drawSpeaker(QPainter& p, const QColor& color) {
    QPainterPath body;
    body.moveTo(3, 9);
    body.lineTo(7, 9);
    body.lineTo(12, 4.5);
    body.lineTo(12, 19.5);
    body.lineTo(7, 15);
    body.lineTo(3, 15);
    body.closeSubpath();
    // The fill is set between save and restore, so the caller gets its empty brush back and closed
    // shapes drawn afterwards stay outlines.
    p.save();
    p.setBrush(color);
    p.drawPath(body);
    p.restore();
}

} // namespace

// Tells Icon::paint which drawings erase pixels, so that it draws them into a transparent image
// first. Each kind whose case in drawIcon uses CompositionMode_Clear has to be listed here; if one
// were left out, it would erase the widget's own background along with the cut. The default label
// means the compiler does not warn about a forgotten kind.
bool hasCutOuts(Icon::Kind kind) {
    switch (kind) {
    case Icon::CheckCircle:
    case Icon::Warning:
    case Icon::Info:
    case Icon::Error:
        return true;
    default:
        return false;
    }
}

// Draws one icon in grid units; the caller has already moved and scaled the painter so that 24
// units span the icon. Pen, brush, font and composition mode are changed without being put back,
// which is why Icon::paint wraps the call in save and restore or uses a painter of its own. A kind
// without a case draws nothing.
void drawIcon(QPainter& p, Icon::Kind kind, const QColor& color) {
    // The pen width is in grid units and scales with the icon: 2 units are 4 pixels in a 48 pixel
    // icon. Half of the width lies on each side of the path, so a line at x = 4 covers 3 to 5, and
    // shapes need at least one unit of margin to stay inside the grid.
    QPen line(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    // With no brush, closed shapes are outlines by default. A case that wants a filled part sets
    // the brush just before it, after the parts that must stay hollow.
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Icon::ArrowBack:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    case Icon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Icon::Check:
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(9.5, 17), QPointF(19, 7.5)}));
        break;
    case Icon::CheckCircle: {
        // Without a pen the disc has exactly the radius given, from 2 to 22 on the grid; the line
        // would add another unit all round.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        QPen cut(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Clear makes the covered pixels transparent whatever the pen's colour is, so the white of
        // `cut` never shows. The tick becomes a hole through which the background is seen.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(cut);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
        // Back to normal drawing, since anything painted later with the same painter would
        // otherwise erase instead of draw.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case Icon::ChevronLeft:
        p.drawPolyline(QPolygonF({QPointF(14.5, 6), QPointF(8.5, 12), QPointF(14.5, 18)}));
        break;
    case Icon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
        break;
    case Icon::ChevronUp:
        p.drawPolyline(QPolygonF({QPointF(6, 14.5), QPointF(12, 8.5), QPointF(18, 14.5)}));
        break;
    case Icon::ChevronDown:
        p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(12, 15.5), QPointF(18, 9.5)}));
        break;
    case Icon::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Icon::Remove:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Icon::Menu:
        for (double y : {6.5, 12.0, 17.5})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case Icon::MoreVert:
        // The dots are filled without a pen. With the 2-unit line each would grow from radius 2 to
        // 3, and as their centres are 6 units apart they would touch.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(12, y), 2, 2);
        break;
    case Icon::Calendar:
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 7));
        p.drawLine(QPointF(16, 3.5), QPointF(16, 7));
        // The day mark is drawn last and without a pen, so it stays 3 units square; outlined, it
        // would be 5. The frame and rings above need the pen, so this must follow them.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(7, 13, 3, 3));
        break;
    case Icon::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // Both hands are one polyline, so they meet at the centre in a single rounded join.
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case Icon::Warning: {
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
        // The round caps lengthen the bar by one unit at each end, so it covers y 8.5 to 15. A
        // point drawn with a round-capped pen is a dot as wide as the pen, here from 16.5 to 18.5,
        // which leaves a gap of 1.5 units.
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17.5));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case Icon::Info:
    case Icon::Error: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Both notices share the disc and the cut, and only the order of the mark differs: Info
        // has the dot above the bar, Error has it below. In both the gap between dot and bar is
        // 1.5 units once the round caps are counted.
        if (kind == Icon::Info) {
            p.drawLine(QPointF(12, 11), QPointF(12, 17));
            p.drawPoint(QPointF(12, 7.5));
        } else {
            p.drawLine(QPointF(12, 7), QPointF(12, 13));
            p.drawPoint(QPointF(12, 16.5));
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case Icon::Print:
        p.drawRect(QRectF(7, 3.5, 10, 4.5));
        p.drawRoundedRect(QRectF(3.5, 8, 17, 8.5), 2, 2);
        p.setBrush(color.lighter(100));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case Icon::Delete:
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
        // A polygon closes itself, so the can's top edge runs along the lid line at y = 6.5
        // without a repeated point.
        p.drawPolygon(QPolygonF(
            {QPointF(6.5, 6.5), QPointF(7.5, 20), QPointF(16.5, 20), QPointF(17.5, 6.5)}));
        break;
    case Icon::Edit:
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(4.5, 16), QPointF(15.5, 5),
                                 QPointF(19, 8.5), QPointF(8, 19.5)}));
        // Both ends lie on the long edges of the pencil: x + y is 20.5 along one edge and 27.5
        // along the other. If the polygon is moved, this line has to move with it.
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    case Icon::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The handle starts about 6.4 units from the lens centre, which is inside the stroke of
        // the ring of radius 6, so the two join without a gap.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case Icon::Refresh: {
        QPainterPath arc;
        // Moving to the start of the arc first matters, because arcTo would otherwise join the
        // path's current position to it with a straight line. QPainterPath takes whole degrees,
        // counted anticlockwise from three o'clock: 300 degrees from 60 end at 360, leaving the
        // upper right sixth open for the arrow head.
        arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
        arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({QPointF(15.5, 3.5), QPointF(16.5, 6.5), QPointF(13.5, 8)}));
        break;
    }
    case Icon::Language: {
        // A globe: the outline, two meridians and two parallels.
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        // A circle of radius 9 is about 7.8 units wide to each side at 4.5 units above or below
        // its centre, so lines from 4.5 to 19.5 end at the outline without sticking out.
        p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
        p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
        break;
    }
    case Icon::Table:
        p.drawLine(QPointF(3, 8), QPointF(21, 8));
        p.drawLine(QPointF(5, 8), QPointF(5, 19));
        p.drawLine(QPointF(19, 8), QPointF(19, 19));
        p.drawLine(QPointF(5, 13), QPointF(19, 13));
        p.drawLine(QPointF(12, 5), QPointF(12, 8));
        break;
    case Icon::Link:
        // A corner radius of half the height, 3.5 of 7, rounds the ends fully. The links overlap
        // between x = 11.5 and 12.5, which makes them look joined.
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        break;
    case Icon::Bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(19, 17);
        bell.lineTo(17, 14.5);
        bell.lineTo(17, 10.5);
        bell.cubicTo(17, 7, 15, 5, 12, 5);
        bell.cubicTo(9, 5, 7, 7, 7, 10.5);
        bell.lineTo(7, 14.5);
        bell.closeSubpath();
        // The bell is filled, but the clapper below stays an open curve because drawArc does not
        // use the brush.
        p.setBrush(color);
        p.drawPath(bell);
        p.drawLine(QPointF(12, 3), QPointF(12, 4.5));
        // QPainter::drawArc counts in sixteenths of a degree, hence the factor 16, unlike
        // QPainterPath::arcTo. Angles run anticlockwise from three o'clock, so 180 degrees
        // starting at 180 pass through the bottom and give the lower half.
        p.drawArc(QRectF(10, 17.5, 4, 3.5), 180 * 16, 180 * 16);
        break;
    }
    case Icon::Cart:
        // A polyline is neither closed nor filled, so one stroke can run from the handle down the
        // back of the basket, along its floor and back over its rim.
        p.drawPolyline(QPolygonF({QPointF(2.5, 4), QPointF(5.5, 4), QPointF(8, 15),
                                  QPointF(18.5, 15), QPointF(20.5, 7.5), QPointF(6.5, 7.5)}));
        p.setBrush(color);
        p.drawEllipse(QPointF(9, 19), 1.4, 1.4);
        p.drawEllipse(QPointF(17.5, 19), 1.4, 1.4);
        break;
    case Icon::ServiceBell: {
        QPainterPath dome;
        dome.moveTo(4, 16);
        dome.cubicTo(4, 11, 7.5, 8, 12, 8);
        dome.cubicTo(16.5, 8, 20, 11, 20, 16);
        dome.closeSubpath();
        p.setBrush(color);
        p.drawPath(dome);
        // The dome's outline reaches down to y = 17 and this plate's starts at 18, so one unit
        // stays free and the two do not merge into one shape.
        p.drawLine(QPointF(2.5, 19), QPointF(21.5, 19));
        p.drawLine(QPointF(10, 5), QPointF(14, 5));
        p.drawLine(QPointF(12, 5), QPointF(12, 8));
        break;
    }
    case Icon::Cup: {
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
        // Starting at -90 degrees and turning 180 gives the right half of the ellipse. Its ends
        // are at x = 17, where the cup's outline ends, so the handle touches the cup.
        p.drawArc(QRectF(14, 9, 6, 5.5), -90 * 16, 180 * 16);
        p.drawLine(QPointF(3, 21), QPointF(17, 21));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 5.5));
        p.drawLine(QPointF(12, 3.5), QPointF(12, 5.5));
        break;
    }
    case Icon::Restaurant:
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        p.drawLine(QPointF(4.5, 3), QPointF(4.5, 8));
        p.drawLine(QPointF(9.5, 3), QPointF(9.5, 8));
        // The lower half of this square box starts and ends at y = 7.5, on the outer tines at x =
        // 4.5 and 9.5, and joins them to the stem.
        p.drawArc(QRectF(4.5, 5, 5, 5), 180 * 16, 180 * 16);
        p.drawLine(QPointF(17, 13), QPointF(17, 21));
        p.setBrush(color);
        {
            // The path sits in a block of its own because a later case label may not jump past the
            // construction of a variable in the same scope.
            QPainterPath blade;
            blade.moveTo(17, 13);
            blade.lineTo(19.5, 13);
            blade.lineTo(19.5, 7);
            blade.cubicTo(19.5, 4.5, 18.2, 3, 17, 3);
            blade.closeSubpath();
            p.drawPath(blade);
        }
        break;
    case Icon::Tag: {
        QPainterPath tag;
        tag.moveTo(3, 4);
        tag.lineTo(11, 4);
        tag.lineTo(20.5, 13.5);
        tag.lineTo(13.5, 20.5);
        tag.lineTo(3, 11);
        tag.closeSubpath();
        p.drawPath(tag);
        // The hole of the tag is a filled dot, not a cleared one, so this kind can be drawn
        // straight onto the target and is not named in hasCutOuts.
        p.setBrush(color);
        p.drawEllipse(QPointF(7, 8), 1.3, 1.3);
        break;
    }
    case Icon::Block:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // The bar's ends are about 8.8 units from the centre, within the stroke of the ring of
        // radius 9, so it reaches the ring on both sides without crossing it.
        p.drawLine(QPointF(5.8, 5.8), QPointF(18.2, 18.2));
        break;
    case Icon::Timer:
        // The face sits below the middle of the grid, its circle reaching from y = 6 to 21, to
        // leave room for the button above and the pusher at the upper right.
        drawClockFace(p, QPointF(12, 13.5), 7.5);
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(18, 6), QPointF(19.5, 4.5));
        break;
    case Icon::MoreTime:
        // Here the face is shifted left and down, which frees the corner for a plus centred on
        // (19.5, 5.5).
        drawClockFace(p, QPointF(10.5, 13), 7.5);
        p.drawLine(QPointF(19.5, 2.5), QPointF(19.5, 8.5));
        p.drawLine(QPointF(16.5, 5.5), QPointF(22.5, 5.5));
        break;
    case Icon::History:
        // The slip is one stroke whose lower end zigzags between y = 19.5 and 21 like torn paper.
        // As a polyline does not close itself, the first point is repeated at the end.
        p.drawPolyline(QPolygonF({QPointF(5, 21), QPointF(5, 3), QPointF(19, 3), QPointF(19, 21),
                                  QPointF(16.5, 19.5), QPointF(14, 21), QPointF(12, 19.5),
                                  QPointF(10, 21), QPointF(7.5, 19.5), QPointF(5, 21)}));
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
        break;
    case Icon::Pdf: {
        // One stroke draws the sheet and then, passing (14, 3) again, the folded corner.
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(5, 3), QPointF(5, 21), QPointF(19, 21),
                                  QPointF(19, 8), QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        QFont font;
        // A pixel size is measured in the painter's own units, so the letters grow and shrink with
        // the grid. A point size would also depend on the resolution of the target device. The
        // text takes its colour from the pen.
        font.setPixelSize(6);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(5, 11, 14, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case Icon::Store:
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(5, 4), QPointF(19, 4), QPointF(21, 9)}));
        p.drawPolyline(
            QPolygonF({QPointF(5, 11), QPointF(5, 20), QPointF(19, 20), QPointF(19, 11)}));
        p.drawRect(QRectF(9.5, 14, 5, 6));
        break;
    case Icon::Announcement: {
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
    case Icon::FastFood:
        // The upper half of a box 12 units high from y = 4 ends at y = 10, where the next line
        // closes the bun.
        p.drawArc(QRectF(4, 4, 16, 12), 0, 180 * 16);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(4, 14), QPointF(20, 14));
        p.drawRoundedRect(QRectF(4, 16.5, 16, 3.5), 1.5, 1.5);
        break;
    case Icon::Exit:
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(5, 4), QPointF(5, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16.5, 8.5), QPointF(20, 12), QPointF(16.5, 15.5)}));
        break;
    case Icon::Play: {
        QPainterPath tri;
        tri.moveTo(8, 5);
        tri.lineTo(19, 12);
        tri.lineTo(8, 19);
        tri.closeSubpath();
        p.setBrush(color);
        p.drawPath(tri);
        break;
    }
    case Icon::VolumeUp:
        drawSpeaker(p, color);
        // Each wave spans 60 degrees to either side of three o'clock. Both boxes are centred on y
        // = 12, the middle of the loudspeaker, and reach x = 16 and 20.
        p.drawArc(QRectF(10, 8.5, 6, 7), -60 * 16, 120 * 16);
        p.drawArc(QRectF(9, 5, 11, 14), -60 * 16, 120 * 16);
        break;
    case Icon::VolumeOff:
        drawSpeaker(p, color);
        p.drawLine(QPointF(15, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(15, 15));
        break;
    case Icon::Cocktail: {
        QPainterPath glass;
        glass.moveTo(3.5, 4);
        glass.lineTo(20.5, 4);
        glass.lineTo(12, 13);
        glass.closeSubpath();
        p.setBrush(color);
        p.drawPath(glass);
        // The stem starts at the lower tip of the glass, (12, 13), so the two have to be moved
        // together.
        p.drawLine(QPointF(12, 13), QPointF(12, 19.5));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    }
    case Icon::Pot:
        p.drawLine(QPointF(2, 10), QPointF(22, 10));
        p.drawRoundedRect(QRectF(4, 10, 16, 9.5), 2.5, 2.5);
        p.drawLine(QPointF(2, 12.5), QPointF(4, 12.5));
        p.drawLine(QPointF(20, 12.5), QPointF(22, 12.5));
        p.drawLine(QPointF(10, 7), QPointF(14, 7));
        p.drawArc(QRectF(8, 3, 3, 3), 0, 180 * 16);
        p.drawArc(QRectF(13, 3, 3, 3), 0, 180 * 16);
        break;
    case Icon::PendingActions:
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 17), 2, 2);
        p.drawRect(QRectF(9, 2.5, 6, 3));
        p.setBrush(color);
        for (double x : {8.5, 12.0, 15.5})
            p.drawEllipse(QPointF(x, 14), 1.1, 1.1);
        break;
    case Icon::TakeawayBag:
        p.drawRoundedRect(QRectF(4.5, 8, 15, 13), 1.5, 1.5);
        // The handle is the upper half of an ellipse and ends at y = 7.5, within the stroke of the
        // bag's top edge at 8.
        p.drawArc(QRectF(8.5, 3.5, 7, 8), 0, 180 * 16);
        break;
    case Icon::Layers: {
        QPainterPath top;
        top.moveTo(12, 3);
        top.lineTo(21, 8.5);
        top.lineTo(12, 14);
        top.lineTo(3, 8.5);
        top.closeSubpath();
        p.setBrush(color);
        p.drawPath(top);
        p.setBrush(Qt::NoBrush);
        // Only the front edge of the lower sheet is drawn, as if the filled sheet above hid the
        // rest.
        p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(12, 18.5), QPointF(21, 13)}));
        break;
    }
    case Icon::Flame: {
        QPainterPath flame;
        flame.moveTo(12, 2.5);
        flame.cubicTo(14, 7, 19, 9, 19, 14.5);
        flame.cubicTo(19, 18.5, 16, 21.5, 12, 21.5);
        flame.cubicTo(8, 21.5, 5, 18.5, 5, 14.5);
        flame.cubicTo(5, 11, 7.5, 9.5, 8.5, 7);
        flame.cubicTo(9.5, 9, 10.5, 10, 11, 10.5);
        flame.cubicTo(11.5, 8, 12, 5.5, 12, 2.5);
        // Filled without a pen, the flame keeps its pointed tip; the 2-unit line with round joins
        // would blunt it and widen the shape. The last curve ends at the starting point, so the
        // path needs no closing.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(flame);
        break;
    }
    case Icon::PointOfSale: {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(5, 2, 14, 8), 1.2, 1.2); // screen
        p.drawRect(QRectF(11, 10, 2, 3));                 // stand
        QPainterPath till;
        till.addRoundedRect(QRectF(2, 13, 20, 9), 1.5, 1.5);
        QPainterPath slot;
        slot.addRect(QRectF(6, 16, 12, 1.6));
        // The slot is taken out of the path itself, so the background shows through it without
        // Clear, and the icon needs no intermediate image.
        p.drawPath(till.subtracted(slot));
        // The screen's face.
        p.setBrush(translucent(Palette::white, 200));
        p.drawRect(QRectF(7, 4, 10, 4));
        break;
    }
    case Icon::UnfoldMore:
        p.drawPolyline(QPolygonF({QPointF(7, 9.5), QPointF(12, 4.5), QPointF(17, 9.5)}));
        p.drawPolyline(QPolygonF({QPointF(7, 14.5), QPointF(12, 19.5), QPointF(17, 14.5)}));
        break;
    case Icon::Tune:
        for (double y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(3, y), QPointF(21, y));
        p.setBrush(color);
        // The knobs keep the pen, which takes their radius from 2.2 to 3.2 units. The rows are
        // only 6 units apart, so it is the different x positions that keep neighbouring knobs from
        // touching.
        p.drawEllipse(QPointF(15, 6), 2.2, 2.2);
        p.drawEllipse(QPointF(8, 12), 2.2, 2.2);
        p.drawEllipse(QPointF(17, 18), 2.2, 2.2);
        break;
    case Icon::DoneAll:
        p.drawPolyline(QPolygonF({QPointF(2, 12.5), QPointF(6.5, 17), QPointF(15.5, 8)}));
        // The second tick has almost no short arm, only half a unit, since a full one would run
        // into the first tick.
        p.drawPolyline(QPolygonF({QPointF(11, 16.5), QPointF(11.5, 17), QPointF(21.5, 7)}));
        break;
    case Icon::Bolt: {
        QPainterPath bolt;
        bolt.moveTo(14, 2);
        bolt.lineTo(5, 13.5);
        bolt.lineTo(11.5, 13.5);
        bolt.lineTo(10, 22);
        bolt.lineTo(19, 10);
        bolt.lineTo(12.5, 10);
        bolt.closeSubpath();
        // A thinner line adds only half a unit around the filled bolt, so its points and inner
        // corners stay sharp.
        p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(color);
        p.drawPath(bolt);
        break;
    }
    case Icon::Pending:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // The pen goes off after the ring. The dots are then 3 units wide with one unit between
        // them; with the line they would be 5 wide at a spacing of 4 and run together.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double x : {8.0, 12.0, 16.0})
            p.drawEllipse(QPointF(x, 12), 1.5, 1.5);
        break;
    case Icon::Hourglass: {
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        // Each side of the glass is a stroke of its own, and the two meet at the neck, (12, 12).
        // The sand is added last because it is the one filled part.
        p.drawPolyline(QPolygonF({QPointF(7.5, 3), QPointF(7.5, 7), QPointF(12, 12),
                                  QPointF(7.5, 17), QPointF(7.5, 21)}));
        p.drawPolyline(QPolygonF({QPointF(16.5, 3), QPointF(16.5, 7), QPointF(12, 12),
                                  QPointF(16.5, 17), QPointF(16.5, 21)}));
        QPainterPath sand;
        sand.moveTo(8.5, 20);
        sand.lineTo(12, 16.5);
        sand.lineTo(15.5, 20);
        sand.closeSubpath();
        p.setBrush(color);
        p.drawPath(sand);
        break;
    }
    case Icon::Restore:
        // Three quarters of a clock face, the arrow's head at the open end.
        p.drawArc(QRectF(5, 4, 16, 16), 150 * 16, -300 * 16);
        // The arc above starts at 150 degrees on a circle of radius 8 around (13, 12), which is
        // the point (6.1, 8), the middle of this head. The negative span makes it run clockwise
        // from there, so arc and head have to be changed together.
        p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(6.1, 8), QPointF(8, 5.2)}));
        p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(13, 12), QPointF(16, 14)}));
        break;
    case Icon::LinkOff:
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        // The links are the same two shapes as in Link, so a change to one drawing is needed in
        // both if the pair is to match.
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case Icon::Save:
        p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(16.5, 4), QPointF(20, 7.5), QPointF(20, 20),
                                 QPointF(4, 20)}));
        p.drawRect(QRectF(8, 4, 7, 4.5));
        p.drawEllipse(QPointF(12, 14.5), 2.5, 2.5);
        break;
    case Icon::Settings: {
        // A cog: eight teeth around a ring, a hole in the middle.
        p.drawEllipse(QPointF(12, 12), 6, 6);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        // Flat caps keep each tooth at exactly 3 units, from 6.5 to 9.5 from the centre. Its inner
        // end lies within the ring's stroke, which covers 5 to 7, so no gap shows.
        QPen tooth(color, 3.0, Qt::SolidLine, Qt::FlatCap);
        p.setPen(tooth);
        for (int i = 0; i < 8; ++i) {
            // Each tooth starts again from the unrotated grid. Without save and restore the shifts
            // and angles would add up from tooth to tooth. Moving the origin to (12, 12) first
            // makes the rotation turn around the cog's centre.
            p.save();
            p.translate(12, 12);
            p.rotate(45.0 * i);
            p.drawLine(QPointF(0, -6.5), QPointF(0, -9.5));
            p.restore();
        }
        break;
    }
    case Icon::CloudUpload: {
        // The outline of three bumps on a flat base, an arrow up inside.
        QPainterPath left, top, right, base;
        left.addEllipse(QRectF(2.5, 10, 8, 8));
        top.addEllipse(QRectF(6.5, 4, 11, 11));
        right.addEllipse(QRectF(13.5, 9, 8, 9));
        base.addRect(QRectF(6.5, 12, 11, 6));
        // Uniting the four overlapping shapes leaves just their common outline; drawn one by one,
        // their edges would cross inside the cloud.
        p.drawPath(left.united(top).united(right).united(base));
        p.drawLine(QPointF(12, 16), QPointF(12, 9.5));
        p.drawPolyline(QPolygonF({QPointF(9.5, 12), QPointF(12, 9.5), QPointF(14.5, 12)}));
        break;
    }
    case Icon::Image:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(5.5, 16.5), QPointF(10, 11), QPointF(13.5, 15),
                                  QPointF(15.5, 13), QPointF(18.5, 16.5)}));
        p.drawEllipse(QPointF(16, 9), 1.5, 1.5);
        break;
    case Icon::PhotoLibrary:
        p.drawRoundedRect(QRectF(7, 3, 14, 14), 2, 2);
        // Of the picture behind, only the left and lower edges are drawn, 4 units left of and
        // below the front one, because the front frame is hollow and would not hide the rest.
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 21), QPointF(17, 21)}));
        p.drawPolyline(QPolygonF({QPointF(9.5, 14.5), QPointF(12.5, 10.5), QPointF(15, 13),
                                  QPointF(16.5, 11.5), QPointF(18.5, 14.5)}));
        p.drawEllipse(QPointF(16.5, 7), 1.2, 1.2);
        break;
    case Icon::Delivery:
        // A rider's scooter with a delivery box behind the seat.
        p.drawEllipse(QPointF(6, 17), 2.5, 2.5);
        p.drawEllipse(QPointF(18, 17), 2.5, 2.5);
        p.drawPolyline(QPolygonF({QPointF(8.5, 17), QPointF(14, 17), QPointF(15.5, 9),
                                  QPointF(18.5, 9)}));
        // The fork ends at (18, 14.5), the top of the front wheel, just as the frame above starts
        // at the rear wheel's rim, 2.5 units right of its centre.
        p.drawLine(QPointF(15.5, 11), QPointF(18, 14.5));
        p.drawRect(QRectF(3, 8, 7, 5.5));
        break;
    case Icon::Rocket: {
        QPainterPath body;
        body.moveTo(12, 2.5);
        body.quadTo(17, 6.5, 15.5, 15);
        body.lineTo(8.5, 15);
        // The control points at x = 17 and 7 mirror each other around x = 12, and this curve
        // returns to the tip, so the body is symmetric and closed.
        body.quadTo(7, 6.5, 12, 2.5);
        p.drawPath(body);
        p.drawEllipse(QPointF(12, 8.5), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(8.3, 11), QPointF(5, 15.5), QPointF(8.5, 17)}));
        p.drawPolyline(QPolygonF({QPointF(15.7, 11), QPointF(19, 15.5), QPointF(15.5, 17)}));
        p.drawPolyline(QPolygonF({QPointF(10.5, 17.5), QPointF(12, 21), QPointF(13.5, 17.5)}));
        break;
    }
    case Icon::StaffBadge: {
        p.setPen(Qt::NoPen);
        QPainterPath card;
        card.addRoundedRect(QRectF(4, 4, 16, 17), 2, 2);
        // Taking the inner rectangle out leaves a border 2 units wide, as strong as the line of
        // the other icons. The middle has to stay open, or the head and the name line would vanish
        // in the same colour.
        QPainterPath hole;
        hole.addRoundedRect(QRectF(6, 6, 12, 13), 1, 1);
        p.setBrush(color);
        p.drawPath(card.subtracted(hole));
        p.drawRect(QRectF(9, 2, 6, 4));
        p.drawEllipse(QPointF(12, 11), 2, 2);
        p.drawRoundedRect(QRectF(8, 14.5, 8, 2.5), 1, 1);
        break;
    }
    case Icon::MenuBook:
        // Two pages open from the spine, with a line of text on each.
        p.drawPolygon(QPolygonF({QPointF(12, 6.5), QPointF(7, 5), QPointF(3, 5.5), QPointF(3, 18.5),
                                 QPointF(7, 18), QPointF(12, 19.5)}));
        // The right page mirrors the left around x = 12, so x = 7 becomes 17 and 3 becomes 21.
        // Both share the spine, and a change to one page needs the mirrored change in the other.
        p.drawPolygon(QPolygonF({QPointF(12, 6.5), QPointF(17, 5), QPointF(21, 5.5),
                                 QPointF(21, 18.5), QPointF(17, 18), QPointF(12, 19.5)}));
        p.drawLine(QPointF(5.5, 9.5), QPointF(9.5, 10));
        p.drawLine(QPointF(14.5, 10), QPointF(18.5, 9.5));
        break;
    case Icon::PrintOff:
        p.drawRect(QRectF(7, 3.5, 10, 4.5));
        p.drawRoundedRect(QRectF(3.5, 8, 17, 8.5), 2, 2);
        p.drawRect(QRectF(7, 13, 10, 7));
        // The sheet is left hollow here, so the stroke through the printer stays visible across
        // it.
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case Icon::Premium: {
        p.drawEllipse(QPointF(12, 9.5), 6.5, 6.5);
        p.drawPolyline(QPolygonF({QPointF(8, 14.5), QPointF(7, 21.5), QPointF(12, 19.5),
                                  QPointF(17, 21.5), QPointF(16, 14.5)}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        QPolygonF star;
        // Ten points, 36 degrees apart, alternate between the outer radius 3.6 and the inner 1.6
        // and give five tips. Starting at minus a quarter turn puts the first one on top: i = 0
        // gives (12, 5.9), i = 1 about (12.9, 8.2).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 1.6 : 3.6;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(12 + r * std::cos(a), 9.5 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case Icon::RadioUnchecked:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        break;
    case Icon::CheckBoxBlank:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
        break;
    case Icon::CheckBoxTicked:
        // This is the same box as in CheckBoxBlank, so a box does not move or change size when it
        // is ticked.
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 8.5)}));
        break;
    case Icon::AddCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case Icon::RemoveCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        // Ring and bar match those of AddCircle, so the two buttons look alike side by side.
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case Icon::Undo: {
        QPainterPath arc;
        arc.moveTo(5, 10);
        arc.lineTo(14, 10);
        // The control points lie at x = 22, but the curve itself goes only three quarters of the
        // way there and turns at x = 20, inside the grid.
        arc.cubicTo(QPointF(22, 10), QPointF(22, 20), QPointF(14, 20));
        arc.lineTo(9, 20);
        p.drawPath(arc);
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(5, 10), QPointF(9, 14)}));
        break;
    }
    case Icon::SwapHoriz:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
        p.drawLine(QPointF(5, 16), QPointF(20, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
        break;
    case Icon::Seat:
        p.drawRoundedRect(QRectF(7, 3.5, 10, 9), 2, 2);
        p.drawLine(QPointF(5, 13), QPointF(19, 13));
        p.drawLine(QPointF(7, 13), QPointF(7, 20.5));
        p.drawLine(QPointF(17, 13), QPointF(17, 20.5));
        break;
    case Icon::People:
        p.drawEllipse(QPointF(9, 8), 3, 3);
        // The box is 10 units high, but only its upper half is drawn, so the shoulders end at y =
        // 19.
        p.drawArc(QRectF(3, 14, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(16.5, 8.5), 2.5, 2.5);
        p.drawArc(QRectF(13, 14.5, 9, 8), 0, 180 * 16);
        break;
    case Icon::Devices:
        p.drawRoundedRect(QRectF(2.5, 4.5, 14, 10), 1.5, 1.5);
        p.drawLine(QPointF(6, 18.5), QPointF(12, 18.5));
        p.drawRoundedRect(QRectF(17, 9, 5, 11), 1.5, 1.5);
        break;
    case Icon::Lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
        // The upper half of this box ends at y = 8 on both sides, and the two lines below carry
        // the shackle on to the body at 10.5.
        p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 8), QPointF(16, 10.5));
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 15.5), 1.4, 1.4);
        break;
    case Icon::Inbox:
        p.drawRoundedRect(QRectF(3.5, 4, 17, 16), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3.5, 13.5), QPointF(8.5, 13.5), QPointF(10, 16),
                                  QPointF(14, 16), QPointF(15.5, 13.5), QPointF(20.5, 13.5)}));
        break;
    case Icon::Payments:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 1.5, 1.5);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        p.drawLine(QPointF(5.5, 9), QPointF(5.5, 15));
        p.drawLine(QPointF(18.5, 9), QPointF(18.5, 15));
        break;
    case Icon::Discount:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(15.5, 7.5), QPointF(8.5, 16.5));
        p.drawEllipse(QPointF(9, 9), 1.6, 1.6);
        p.drawEllipse(QPointF(15, 15), 1.6, 1.6);
        break;
    case Icon::HalfDone: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath half;
        half.moveTo(12, 3);
        // The arc begins at the top, (12, 3), where moveTo already stands, and the negative span
        // takes it clockwise down the right side. Closing the path adds the straight edge through
        // the middle.
        half.arcTo(QRectF(3, 3, 18, 18), 90, -180);
        half.closeSubpath();
        p.setBrush(color);
        p.drawPath(half);
        break;
    }
    case Icon::Place: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        pin.cubicTo(QPointF(7, 15.5), QPointF(5, 12.5), QPointF(5, 9.5));
        pin.cubicTo(QPointF(5, 5.5), QPointF(8, 2.5), QPointF(12, 2.5));
        pin.cubicTo(QPointF(16, 2.5), QPointF(19, 5.5), QPointF(19, 9.5));
        // The last curve mirrors the first and ends at the tip again, so the outline is closed
        // without a further call.
        pin.cubicTo(QPointF(19, 12.5), QPointF(17, 15.5), QPointF(12, 21.5));
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case Icon::Phone: {
        QPainterPath handset;
        handset.moveTo(6.5, 3.5);
        handset.lineTo(9.5, 3.5);
        handset.lineTo(10.5, 8);
        handset.lineTo(8.5, 10);
        handset.cubicTo(QPointF(9.5, 12.5), QPointF(11.5, 14.5), QPointF(14, 15.5));
        handset.lineTo(16, 13.5);
        handset.lineTo(20.5, 14.5);
        handset.lineTo(20.5, 17.5);
        handset.cubicTo(QPointF(20.5, 19.5), QPointF(19, 20.5), QPointF(17.5, 20.5));
        handset.cubicTo(QPointF(10, 20), QPointF(4, 14), QPointF(3.5, 6.5));
        handset.cubicTo(QPointF(3.5, 5), QPointF(4.5, 3.5), QPointF(6.5, 3.5));
        p.setBrush(color);
        p.drawPath(handset);
        break;
    }
    case Icon::Mail:
        p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(12, 13), QPointF(20.5, 6.5)}));
        break;
    case Icon::Parking:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
        p.drawLine(QPointF(9.5, 17), QPointF(9.5, 7));
        // The right half of the box makes the bowl of the letter. Its ends are at x = 11, so two
        // short lines are needed to join them to the upright at 9.5.
        p.drawArc(QRectF(7, 7, 8, 6), -90 * 16, 180 * 16);
        p.drawLine(QPointF(9.5, 7), QPointF(11, 7));
        p.drawLine(QPointF(9.5, 13), QPointF(11, 13));
        break;
    case Icon::Payment:
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        p.drawLine(QPointF(2.5, 9.5), QPointF(21.5, 9.5));
        p.drawLine(QPointF(6, 15), QPointF(10, 15));
        break;
    case Icon::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 3.5, 18, 13), 3, 3);
        p.drawPath(bubble);
        // The tail starts and ends on the bubble's lower edge at y = 16.5, and that edge stays
        // visible between them.
        p.drawPolyline(QPolygonF({QPointF(7, 16.5), QPointF(7, 20.5), QPointF(11.5, 16.5)}));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(8, 10), 1.2, 1.2);
        p.drawEllipse(QPointF(12, 10), 1.2, 1.2);
        p.drawEllipse(QPointF(16, 10), 1.2, 1.2);
        break;
    }
    case Icon::AtSign: {
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        QPainterPath ring;
        ring.moveTo(15.5, 9);
        // This stroke runs down the right side of the inner circle, whose edge is at x = 15.5, and
        // then curls outwards and round, stopping at (16, 20.5) so that the ring stays open.
        ring.lineTo(15.5, 13.5);
        ring.cubicTo(QPointF(15.5, 16.5), QPointF(20.5, 16.5), QPointF(20.5, 12));
        ring.cubicTo(QPointF(20.5, 7), QPointF(16.5, 3.5), QPointF(12, 3.5));
        ring.cubicTo(QPointF(7, 3.5), QPointF(3.5, 7.5), QPointF(3.5, 12));
        ring.cubicTo(QPointF(3.5, 16.5), QPointF(7, 20.5), QPointF(12, 20.5));
        ring.lineTo(16, 20.5);
        p.drawPath(ring);
        break;
    }
    case Icon::EventNote:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        p.drawLine(QPointF(7, 13), QPointF(17, 13));
        p.drawLine(QPointF(7, 16.5), QPointF(13, 16.5));
        break;
    case Icon::Description:
        p.drawPolygon(QPolygonF({QPointF(5.5, 2.5), QPointF(14, 2.5), QPointF(18.5, 7),
                                 QPointF(18.5, 21.5), QPointF(5.5, 21.5)}));
        p.drawPolyline(QPolygonF({QPointF(13.5, 2.5), QPointF(13.5, 7.5), QPointF(18.5, 7.5)}));
        p.drawLine(QPointF(8.5, 12.5), QPointF(15.5, 12.5));
        p.drawLine(QPointF(8.5, 16.5), QPointF(15.5, 16.5));
        break;
    case Icon::EditCalendar:
        // The frame is left open at the lower right, between (12, 20.5) and (20.5, 11). The pen is
        // hollow and would not cover an edge running behind it.
        p.drawPolyline(QPolygonF({QPointF(12, 20.5), QPointF(3.5, 20.5), QPointF(3.5, 5),
                                  QPointF(20.5, 5), QPointF(20.5, 11)}));
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        p.drawPolygon(QPolygonF({QPointF(14, 21.5), QPointF(14.5, 18.5), QPointF(19.5, 13.5),
                                 QPointF(22, 16), QPointF(17, 21)}));
        break;
    case Icon::Checklist:
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(5, 9), QPointF(8.5, 5)}));
        // The second row repeats the first 9 units lower, for the tick as well as for its line.
        p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(5, 18), QPointF(8.5, 14)}));
        p.drawLine(QPointF(12, 7), QPointF(21, 7));
        p.drawLine(QPointF(12, 16), QPointF(21, 16));
        break;
    case Icon::QrCode:
        p.drawRect(QRectF(3.5, 3.5, 6, 6));
        p.drawRect(QRectF(14.5, 3.5, 6, 6));
        p.drawRect(QRectF(3.5, 14.5, 6, 6));
        p.setBrush(color);
        // The small blocks are filled without a pen, which keeps the one-unit gap between x = 17
        // and 18; an outline would close it. The three corner squares need the pen and come first.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(14, 14, 3, 3));
        p.drawRect(QRectF(18, 18, 3, 3));
        p.drawRect(QRectF(18, 14, 3, 2));
        p.drawRect(QRectF(14, 18.5, 2.5, 2.5));
        break;
    case Icon::Yen:
        p.drawPolyline(QPolygonF({QPointF(6, 3.5), QPointF(12, 12), QPointF(18, 3.5)}));
        // The upright starts where the two arms meet, at (12, 12). With 2-unit lines the crossbars
        // at 13 and 17 leave two units free between them.
        p.drawLine(QPointF(12, 12), QPointF(12, 21));
        p.drawLine(QPointF(7, 13), QPointF(17, 13));
        p.drawLine(QPointF(7, 17), QPointF(17, 17));
        break;
    }
}

} // namespace talvorin::ui
