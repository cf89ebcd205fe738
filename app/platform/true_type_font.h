#pragma once

#include <QByteArray>
#include <QString>

namespace talvorin {

/// Rewrites of TrueType (glyf-outline) font files for embedding in PDF.
namespace TrueTypeFont {

/// What withOneCodePointPerGlyph made, or why it could not.
struct Rewrite {
    QByteArray font;   ///< the rewritten font; empty on failure
    QString error;     ///< why not, when font is empty
    int copiedGlyphs = 0;
    bool ok() const { return !font.isEmpty(); }
};

/// The font with every code point of its character map on a glyph of its
/// own. Fonts map several code points onto one glyph (a CJK unified ideograph
/// and its Kangxi radical, U+00B7 and U+2022, a blank and the no-break
/// space); a PDF writer that names each embedded glyph's text by looking the
/// glyph up in the character map then names the wrong character, and a
/// reader copies or extracts text that was never written. One code point of
/// such a group keeps the glyph (the character it was drawn for: a unified
/// ideograph before its radical or compatibility form, a plain character
/// before a control, width or no-break variant; else the lowest), every other
/// gets an exact copy (outline and metrics), and U+0009 gets a copy of the
/// blank, so a tab drawn as a blank is not taken for the blank. Nothing else about the font changes: the
/// glyphs that were there keep their numbers, so its layout tables still
/// hold. The glyph names go (post format 3) and so do tables sized by the
/// glyph count that are only hints (hdmx, LTSH, VDMX) and a signature (DSIG).
///
/// Fails (with a reason) for data that is no TrueType font with glyf
/// outlines and a Unicode character map, or when the copies would pass the
/// format's 65,535 glyphs.
Rewrite withOneCodePointPerGlyph(const QByteArray& font);

} // namespace TrueTypeFont

} // namespace talvorin
