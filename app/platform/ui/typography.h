#pragma once

#include <QFont>
#include <QString>

namespace talvorin::ui {

/// The application's font (the theme's family for the UI language, see
/// Theme::font()) at `pixelSize`, bold or regular. Every station sizes its
/// texts with this. The family is left to the application font, so a widget
/// given this font follows the language when it changes.
QFont appFont(int pixelSize, bool bold = false);
/// The application's font at `pixelSize` and `weight` (QFont::DemiBold for
/// the semi-bold captions and card titles).
QFont appFont(int pixelSize, QFont::Weight weight);

/// `base` (a widget's own font) at `pixelSize`, bold or regular; keeps the
/// family and everything else of `base`.
QFont resizedFont(const QFont& base, int pixelSize, bool bold = false);

/// The region of the Noto CJK faces that draws a language in its own glyph
/// shapes: "JP" for Japanese, "KR" for Korean, "TC" for Chinese in the
/// Traditional script ("Hant"), else "SC" (Simplified Chinese; also English,
/// whose few CJK texts are the names of the languages).
QString cjkRegion(const QString& languageCode, const QString& scriptCode = {});

/// Makes the interface font follow the UI language: the application font
/// takes the language's face (Theme::font()) and every open widget is drawn
/// with it at once, sizes and weights kept. Nothing happens while the face is
/// already the language's.
void setInterfaceLanguage(const QString& languageCode, const QString& scriptCode = {});

} // namespace talvorin::ui
