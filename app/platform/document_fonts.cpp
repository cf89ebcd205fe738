#include "platform/document_fonts.h"

#include "platform/true_type_font.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QHash>

namespace talvorin::pdf {

RegisteredFace registerDocumentFace(const QByteArray& trueTypeFont) {
    // Registered faces stay for the life of the process; the cache keeps a
    // second export from registering the same ten megabytes again.
    static QHash<QByteArray, QString> registered;
    const QByteArray key = QCryptographicHash::hash(trueTypeFont, QCryptographicHash::Sha256);
    if (const auto it = registered.constFind(key); it != registered.constEnd())
        return {*it, {}};
    const TrueTypeFont::Rewrite rewrite = TrueTypeFont::withOneCodePointPerGlyph(trueTypeFont);
    if (!rewrite.ok())
        return {{}, rewrite.error};
    const int id = QFontDatabase::addApplicationFontFromData(rewrite.font);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return {{}, QStringLiteral("the font could not be loaded")};
    registered.insert(key, families.first());
    return {families.first(), {}};
}

RegisteredFace registerDocumentFaceFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    // A document face is a few megabytes; anything far larger is no font of ours.
    constexpr qint64 kLargest = 64 * 1024 * 1024;
    if (file.size() > kLargest)
        return {{}, QStringLiteral("%1 is too large for a font").arg(path)};
    return registerDocumentFace(file.readAll());
}

} // namespace talvorin::pdf
