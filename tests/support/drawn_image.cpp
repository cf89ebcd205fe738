/*
 * Judges a picture by its size and by whether at least two of its pixels differ, and saves a
 * widget's grab only after it has passed that check. A picture that fails is not written, and its
 * failure text carries the path it was meant for.
 */
#include "support/drawn_image.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace talvorin::test {

::testing::AssertionResult isDrawn(const QImage& image, QSize size) {
    if (image.isNull())
        return ::testing::AssertionFailure() << "no picture";
    // At a device pixel ratio of 2, an 800 x 600 widget grabs as 1600 x 1200 pixels; dividing by
    // the ratio makes the picture comparable with the widget's size.
    const QSize got = image.deviceIndependentSize().toSize();
    if (got != size) {
        return ::testing::AssertionFailure() << "the picture is " << got.width() << " x "
                                             << got.height() << ", not " << size.width()
                                             << " x " << size.height();
    }
    // A fixed 32-bit format lets each scan line be read as an array of QRgb, whatever format the
    // picture came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != first)
                return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure()
           << "the picture is blank: every pixel is #" << QString::number(first, 16).toStdString();
}

::testing::AssertionResult saveShot(QWidget& widget, const QString& path) {
    const QImage image = widget.grab().toImage();
    ::testing::AssertionResult drawn = isDrawn(image, widget.size());
    if (!drawn)
        return drawn << " (" << path.toStdString() << ")";
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace talvorin::test
