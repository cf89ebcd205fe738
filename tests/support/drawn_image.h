#pragma once
// Checks for the pictures that tests save for a person to look at: a picture
// that came out blank or at the wrong size fails the test instead of passing
// unseen.

#include <QImage>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace talvorin::test {

/// `image` is `size` (in device-independent pixels) and not one flat colour.
::testing::AssertionResult isDrawn(const QImage& image, QSize size);

/// Grabs `widget`, checks the picture with isDrawn() against the widget's
/// size and saves it as PNG at `path` (its folder is made).
::testing::AssertionResult saveShot(QWidget& widget, const QString& path);

} // namespace talvorin::test
