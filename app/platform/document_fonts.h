#pragma once

#include <QByteArray>
#include <QString>

namespace talvorin::pdf {

/// A TrueType face made ready for documents, or why it is not.
struct RegisteredFace {
    QString family; ///< the family to set text in; empty on failure
    QString error;
    bool ok() const { return !family.isEmpty(); }
};

/// Registers a TrueType face with the application's fonts for use in PDF
/// documents: the face is first rewritten so that every character has a
/// glyph of its own (TrueTypeFont::withOneCodePointPerGlyph), so that text
/// copied from or extracted out of a document is the text that was drawn.
/// The same bytes registered again give the same family without a second
/// copy in memory. Fails for bytes that are no usable TrueType face.
RegisteredFace registerDocumentFace(const QByteArray& trueTypeFont);

/// Reads `path` and registers it as above.
RegisteredFace registerDocumentFaceFile(const QString& path);

} // namespace talvorin::pdf
