#pragma once

#include <QFont>

namespace talvorin::ui {

/// The application's font (the theme's family, see Theme::font()) at
/// `pixelSize`, bold or regular. Every station sizes its texts with this, so
/// Japanese, Korean and Chinese texts keep one face everywhere.
QFont appFont(int pixelSize, bool bold = false);

/// `base` (a widget's own font) at `pixelSize`, bold or regular; keeps the
/// family and everything else of `base`.
QFont resizedFont(const QFont& base, int pixelSize, bool bold = false);

} // namespace talvorin::ui
