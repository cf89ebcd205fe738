/*
 * Judges a picture against a stored PNG, or stores it as the new PNG when the environment asks for
 * that. A null picture is turned away first, in both modes, so an update cannot write one. Update
 * mode then returns before any comparison. Otherwise a missing golden, a different size and too
 * many differing pixels are checked in that order, and each leaves the actual picture in a folder
 * under the working directory and names it in the message.
 */
#include "golden_image.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace talvorin::test {
namespace {

// The source folder is a string literal joined at compile time, so goldens are found from any
// working directory.
QString goldenDir() {
    return QStringLiteral(TALVORIN_SOURCE_DIR "/tests/printing/golden");
}

// Failed comparisons leave the actual picture here for review.
QString actualDir() {
    return QDir::current().filePath(QStringLiteral("golden-actual"));
}

// Only the exact value "1" switches updating on; an unset variable gives a null pointer and reads
// as off.
bool updating() {
    const char* v = std::getenv("TALVORIN_UPDATE_GOLDENS");
    return v && QByteArray(v) == "1";
}

} // namespace

GoldenResult compareWithGolden(const QImage& actualIn, const QString& name, int channelTolerance,
                               double maxDifferentShare) {
    const QString goldenPath = goldenDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (actualIn.isNull())
        return {false, QStringLiteral("no picture to compare")};
    const QImage actual = actualIn.convertToFormat(QImage::Format_RGB32);
    if (updating()) {
        QDir().mkpath(goldenDir());
        if (!actual.save(goldenPath, "PNG"))
            return {false, QStringLiteral("cannot write ") + goldenPath};
        return {true, {}};
    }
    // A file that cannot be loaded gives a null image, and converting it keeps it null for the
    // check below.
    const QImage golden = QImage(goldenPath).convertToFormat(QImage::Format_RGB32);
    auto fail = [&](const QString& why) {
        QDir().mkpath(actualDir());
        const QString out = actualDir() + QLatin1Char('/') + name + QStringLiteral(".png");
        actual.save(out, "PNG");
        return GoldenResult{false,
                            why + QStringLiteral("; actual picture: ") + out +
                                QStringLiteral("; regenerate with TALVORIN_UPDATE_GOLDENS=1")};
    };
    if (golden.isNull())
        return fail(QStringLiteral("no golden ") + goldenPath);
    if (golden.size() != actual.size())
        return fail(QStringLiteral("size %1x%2, golden %3x%4")
                        .arg(actual.width())
                        .arg(actual.height())
                        .arg(golden.width())
                        .arg(golden.height()));
    qint64 different = 0;
    // Both pictures are RGB32 and equally large by now, so their rows can be read as QRgb with
    // shared indices.
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* g = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(a[x]) - qRed(g[x])), std::abs(qGreen(a[x]) - qGreen(g[x])),
                          std::abs(qBlue(a[x]) - qBlue(g[x]))});
            if (d > channelTolerance)
                ++different;
        }
    }
    // The share is cut to whole pixels: 384 x 100 at 0.001 is 38.4, so 38 may differ. At that
    // share a picture under 1000 pixels allows none.
    const qint64 allowed = qint64(maxDifferentShare * actual.width() * actual.height());
    if (different > allowed)
        return fail(
            QStringLiteral("%1 pixels differ (at most %2 allowed)").arg(different).arg(allowed));
    return {true, {}};
}

} // namespace talvorin::test
