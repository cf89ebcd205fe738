#pragma once
// Reading finished PDF documents back with poppler's command-line tools
// (pdftotext, pdffonts, pdfinfo, pdftoppm), so documents are checked by a
// reader that is not our own code. scripts/setup.sh installs them.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace talvorin::test {

/// The text of pages first..last (1-based; 0 for all) as pdftotext reads it,
/// in reading order without layout. Empty with a failed gtest expectation
/// when the tool cannot run.
QString pdfText(const QByteArray& pdf, int first = 0, int last = 0);

/// The embedded-font table of pdffonts, one row per font (header dropped).
QStringList pdfFonts(const QByteArray& pdf);

/// The value of one field of pdfinfo ("Pages", "Page size", ...), trimmed.
QString pdfInfo(const QByteArray& pdf, const QString& field);

/// Page `page` rendered by pdftoppm at `dpi`.
QImage pdfPage(const QByteArray& pdf, int page, int dpi);

/// The document fonts of the build (data/assets/fonts/).
QString documentFontPath(const QString& fileName);

} // namespace talvorin::test
