#pragma once

// Golden-image comparison for printed tickets.
//
// The goldens are PNG files under tests/printing/golden/, one per case, so a
// reviewer can open them. To regenerate them after a deliberate layout
// change, run the tests with TALVORIN_UPDATE_GOLDENS=1, e.g.
//   TALVORIN_UPDATE_GOLDENS=1 build/printing_tests --gtest_filter='ReceiptGolden*'
// then look at every changed PNG before committing it.

#include <QImage>
#include <QString>

namespace talvorin::test {

struct GoldenResult {
    bool ok = false;
    QString message; // why it failed, and where the actual picture was written
};

/// Compares `actual` with the golden `name`.png. Two pictures match when they
/// have the same size and at most `maxDifferentPixels` pixels differ by more
/// than `channelTolerance` in any colour channel (anti-aliasing noise).
/// With TALVORIN_UPDATE_GOLDENS=1 the golden is (re)written instead.
GoldenResult compareWithGolden(const QImage& actual, const QString& name, int channelTolerance = 64,
                               double maxDifferentShare = 0.001);

} // namespace talvorin::test
