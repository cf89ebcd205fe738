/*
 * Turns a chosen file into bytes for the upload and an image for the preview, or into the reason
 * why it cannot be used. loadPicture reads the file and hands its bytes to preparePicture, which
 * decodes, scales and encodes them again. Each exit fills just one half of the result: failures go
 * through refused() and set `problem`, success sets `picture`.
 */
#include "screens/admin/menu_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace talvorin::admin {

namespace {

PictureResult refused(PictureProblem::Kind kind, QString detail = {}) {
    PictureResult result;
    result.problem = PictureProblem{kind, std::move(detail)};
    return result;
}

/// The last segment of a path (either slash), without its extension;
/// "image" when nothing is left.
QString baseName(const QString& path) {
    QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Only the last extension goes, and a dot at position 0 does not start one: "a/b.c.png" gives
    // "b.c", while ".png" stays whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    name = name.trimmed();
    // A name of dots alone ("..") names no file.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        return QStringLiteral("image");
    return name;
}

bool canWriteJpeg() {
    static const bool supported = QImageWriter::supportedImageFormats().contains("jpeg");
    return supported;
}

} // namespace

PictureResult preparePicture(const QByteArray& bytes, const QString& path, qsizetype cap) {
    if (bytes.size() > cap)
        return refused(PictureProblem::Kind::TooLarge);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // phone photos carry their orientation
    QImage image = reader.read();
    if (image.isNull())
        return refused(PictureProblem::Kind::NotAPicture, reader.errorString());
    // A 4000 x 3000 photo becomes 1024 x 768; a picture within the limit on both sides is not
    // enlarged.
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) {
        image = image.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }

    // This asks about the pixel format, not the pixels: a fully opaque picture in a format with
    // alpha is written as PNG too.
    const bool png = image.hasAlphaChannel() || !canWriteJpeg();
    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, png ? "png" : "jpeg");
    if (!png)
        writer.setQuality(kPictureQuality);
    const QImage written =
        png ? image : image.convertToFormat(QImage::Format_RGB32); // no alpha in JPEG
    if (!writer.write(written))
        return refused(PictureProblem::Kind::NotAPicture, writer.errorString());
    // Encoding can yield more bytes than came in, such as a compact photo written as PNG, so the
    // cap is tested again.
    if (encoded.size() > cap)
        return refused(PictureProblem::Kind::TooLarge);

    PictureResult result;
    result.picture = PreparedPicture{
        encoded, baseName(path) + (png ? QStringLiteral(".png") : QStringLiteral(".jpg")), image};
    return result;
}

PictureResult loadPicture(const QString& path, qsizetype cap) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(PictureProblem::Kind::Unreadable, file.errorString());
    if (file.size() > cap)
        return refused(PictureProblem::Kind::TooLarge);
    // The extra byte lets preparePicture notice a file that grew past the cap after the size
    // check, instead of decoding a cut copy.
    const QByteArray bytes = file.read(cap + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(PictureProblem::Kind::Unreadable, file.errorString());
    return preparePicture(bytes, path, cap);
}

} // namespace talvorin::admin
