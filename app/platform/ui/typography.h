#pragma once

#include <QFont>

namespace talvorin::ui {

/// The application's font (the theme's family, see Theme::font()) at
/// `pixelSize`, bold or regular. Every station sizes its texts with this, so
/// Japanese, Korean and Chinese texts keep one face everywhere.
QFont appFont(int pixelSize, bool bold = false);
/// The application's font at `pixelSize` and `weight` (QFont::DemiBold for
/// the semi-bold captions and card titles).
QFont appFont(int pixelSize, QFont::Weight weight);

/// `base` (a widget's own font) at `pixelSize`, bold or regular; keeps the
/// family and everything else of `base`.
QFont resizedFont(const QFont& base, int pixelSize, bool bold = false);

} // namespace talvorin::ui
