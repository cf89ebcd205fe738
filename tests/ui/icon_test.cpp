// The icon registry: every kind draws something inside its square and
// nothing outside it, leaves the painter as it found it, keeps the target
// under its cut-out marks, and fades when disabled.
#include "platform/ui/icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace talvorin::ui {
namespace {

constexpr QRgb kGround = 0xFFFFFF00; // an opaque yellow no icon is drawn in
constexpr QRgb kInk = 0xFF1565C0;

/// `kind` painted into `rect` of a `size` image filled with kGround.
QImage painted(Icon::Kind kind, const QRectF& rect, QSize size = {40, 40}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGround);
    QPainter p(&image);
    Icon::paint(p, rect, kind, QColor(kInk));
    return image;
}

int changedPixels(const QImage& image, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += image.pixel(x, y) != kGround;
    return changed;
}

TEST(Icon, EveryKindDrawsInsideTheCentredSquareOfItsRectangleOnly) {
    // A wide rectangle: the drawing keeps its aspect ratio, centred.
    const QRectF wide(4, 8, 32, 24);
    const QRect square(8, 8, 24, 24);
    for (int k = 0; k <= Icon::lastKind; ++k) {
        const auto kind = Icon::Kind(k);
        const QImage image = painted(kind, wide);
        EXPECT_GT(changedPixels(image, square), 20) << "kind " << k << " draws next to nothing";
        const int all = changedPixels(image, image.rect());
        EXPECT_EQ(all, changedPixels(image, square)) << "kind " << k << " draws outside";
    }
}

TEST(Icon, TheSameDrawingAtEverySizeAndPositionWithThePainterLeftAsItWas) {
    const struct {
        const char* what;
        QRectF rect;
    } cases[] = {
        {"small", QRectF(10, 10, 14, 14)},
        {"large", QRectF(2, 2, 36, 36)},
        {"between pixels", QRectF(6.4, 7.6, 21.3, 21.3)},
    };
    for (const auto& c : cases) {
        for (Icon::Kind kind : {Icon::Add, Icon::Warning, Icon::Pdf, Icon::VolumeOff}) {
            QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(kGround);
            QPainter p(&image);
            p.setPen(QPen(Qt::red, 3));
            p.setBrush(Qt::green);
            p.setOpacity(0.5);
            const QTransform before = p.transform();
            Icon::paint(p, c.rect, kind, QColor(kInk));
            EXPECT_EQ(p.transform(), before) << c.what;
            EXPECT_EQ(p.pen(), QPen(Qt::red, 3)) << c.what;
            EXPECT_EQ(p.brush(), QBrush(Qt::green)) << c.what;
            EXPECT_EQ(p.opacity(), 0.5) << c.what;
            p.end();
            EXPECT_GT(changedPixels(image, c.rect.toAlignedRect()), 10) << c.what << " " << kind;
        }
    }
}

TEST(Icon, CutOutMarksShowTheGroundNotAHole) {
    // The inner marks of these filled icons are cut out of the shape: the
    // ground shows through them, it is not cleared to transparent.
    const struct {
        Icon::Kind kind;
        QPoint mark; // a point of the inner mark on the 24 x 24 grid
    } cases[] = {
        {Icon::Info, {12, 14}},
        {Icon::Error, {12, 10}},
        {Icon::Warning, {12, 12}},
        {Icon::CheckCircle, {10, 15}},
    };
    for (const auto& c : cases) {
        const QImage image = painted(c.kind, QRectF(0, 0, 24, 24), {24, 24});
        EXPECT_EQ(image.pixel(c.mark), kGround) << "kind " << c.kind;
        EXPECT_EQ(QColor(image.pixel(12, 5)).alpha(), 255) << "kind " << c.kind;
        EXPECT_EQ(changedPixels(image, QRect(20, 0, 4, 2)), 0) << "the corner is left alone";
    }
}

TEST(Icon, DisabledIconsAreDrawnFaint) {
    // One stroke: where strokes of a faint icon overlap, they add up.
    const QIcon icon = Icon::icon(Icon::Remove, QColor(kInk));
    auto strongest = [](const QImage& image) {
        int alpha = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
        return alpha;
    };
    const QImage normal = icon.pixmap(32, 32).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    EXPECT_EQ(normal.size(), QSize(32, 32));
    EXPECT_EQ(strongest(normal), 255);
    EXPECT_NEAR(strongest(disabled), 0.38 * 255, 2);
}

} // namespace
} // namespace talvorin::ui
