// A chosen dish picture on its way to the upload: it must decode, is scaled
// to at most 1024 pixels on its longer side and encoded again, is refused
// past the upload cap, and only its file name goes along.
#include "screens/admin/menu_picture.h"

#include "support/temp_dir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

// The cap is counted in bytes: 10 * 1024 * 1024 = 10485760. It is far above any picture drawn
// here, so tests that expect a refusal for size pass a smaller cap of their own.
constexpr qsizetype kCap = 10 * 1024 * 1024;

// QBuffer writes straight into bytes through the pointer, so the array has to be declared before
// the buffer and outlive it.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pixel format decides which way preparePicture goes: RGB32 has no alpha channel and ends up
// as JPEG, ARGB32 keeps one and ends up as PNG. The yellow quarter is opaque in both, so a
// transparent picture still has visible content.
QImage photo(int width, int height, bool transparent = false) {
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::darkGreen);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::yellow);
    return image;
}

QImage decoded(const QByteArray& bytes, QByteArray* format = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is asked for before read() consumes the data, because QImageReader detects it
    // from the content of the device. That makes it a check of the real encoding, independent of
    // the file name.
    if (format)
        *format = reader.format();
    return reader.read();
}

TEST(MenuPicture, ScalesTheLongerSideToAtMost1024AndEncodesAgain) {
    // The longer side becomes 1024 and the other follows in proportion with its fraction dropped:
    // 2000 * 1024 / 3000 = 682.67 gives 682, and 1200 * 1024 / 1600 gives exactly 768.
    const struct {
        QSize given;
        QSize sent;
    } cases[] = {
        {{3000, 2000}, {1024, 682}},
        {{1200, 1600}, {768, 1024}},
        {{800, 450}, {800, 450}}, // never enlarged
        {{1024, 1024}, {1024, 1024}},
    };
    for (const auto& c : cases) {
        const PictureResult result =
            preparePicture(encoded(photo(c.given.width(), c.given.height()), "png"),
                           QStringLiteral("/home/staff/Pictures/gyoza.png"), kCap);
        // This has to be a fatal check, since the lines below read through result.picture, which
        // is unset when the picture was refused.
        ASSERT_TRUE(result.picture) << c.given.width();
        QByteArray format;
        const QImage sent = decoded(result.picture->bytes, &format);
        EXPECT_EQ(sent.size(), c.sent);
        // The image kept beside the bytes must have the scaled size too, not the size of the
        // original.
        EXPECT_EQ(result.picture->image.size(), c.sent);
        EXPECT_EQ(format, "jpeg") << "an opaque photo goes as JPEG";
        EXPECT_EQ(result.picture->fileName, "gyoza.jpg") << "the name only, with the new extension";
    }
}

TEST(MenuPicture, KeepsTransparencyAsPng) {
    const PictureResult result =
        preparePicture(encoded(photo(400, 300, true), "png"), QStringLiteral("logo.PNG"), kCap);
    ASSERT_TRUE(result.picture);
    QByteArray format;
    const QImage sent = decoded(result.picture->bytes, &format);
    EXPECT_EQ(format, "png");
    EXPECT_TRUE(sent.hasAlphaChannel());
    // The extension follows the new encoding and is written in lower case, so "logo.PNG" changes
    // even though the picture stays a PNG.
    EXPECT_EQ(result.picture->fileName, "logo.png");
}

TEST(MenuPicture, SendsOnlyTheFileNameOfAnyPath) {
    const QByteArray bytes = encoded(photo(40, 30), "png");
    // Backslashes separate folders as well as slashes do. A leading dot doesn't start an
    // extension, so ".hidden" stays whole, and a path that leaves no usable name falls back to
    // "image". The source picture is opaque, hence .jpg on each name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/tmp/x/麻婆豆腐.jpeg", "麻婆豆腐.jpg"},
        {"C:\\Users\\staff\\Desktop\\ramen.webp", "ramen.jpg"},
        {"/tmp/no-extension", "no-extension.jpg"},
        {"/tmp/.hidden", ".hidden.jpg"},
        {"/tmp/..", "image.jpg"},
        {"", "image.jpg"},
    };
    for (const auto& c : cases) {
        const PictureResult result = preparePicture(bytes, QString::fromUtf8(c.path), kCap);
        ASSERT_TRUE(result.picture) << c.path;
        EXPECT_EQ(result.picture->fileName, QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(MenuPicture, RefusesWhatIsNoPictureAndWhatIsPastTheCap) {
    // The name claims a PNG but the content is none, so the refusal must rest on the bytes.
    PictureResult result =
        preparePicture(QByteArray("%PDF-1.4 not a picture"), QStringLiteral("menu.png"), kCap);
    ASSERT_TRUE(result.problem);
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.problem->kind, PictureProblem::Kind::NotAPicture);

    // The first third still begins with the PNG signature, so looking at the signature alone would
    // let it through. Only decoding the whole picture finds the damage.
    QByteArray truncated = encoded(photo(200, 200), "png");
    truncated.truncate(truncated.size() / 3);
    result = preparePicture(truncated, QStringLiteral("half.png"), kCap);
    ASSERT_TRUE(result.problem) << "a picture cut short";
    EXPECT_EQ(result.problem->kind, PictureProblem::Kind::NotAPicture);

    const QByteArray bytes = encoded(photo(300, 200), "png");
    // The picture itself is fine. A cap one byte below the size of the given data is enough to
    // have it refused.
    result = preparePicture(bytes, QStringLiteral("big.png"), bytes.size() - 1);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->kind, PictureProblem::Kind::TooLarge);
}

// These cases need a real file, which path() places in the test's temporary folder.
class MenuPictureFile : public test::TempDirTest {};

TEST_F(MenuPictureFile, ReadsTheFileAndRefusesOneOverTheCapBeforeReadingIt) {
    const QString file = path(QStringLiteral("dish.png"));
    const QByteArray bytes = encoded(photo(64, 48), "png");
    {
        // The inner block closes the file when it ends, so the bytes are flushed to disk before
        // loadPicture opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    PictureResult result = loadPicture(file, kCap);
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(decoded(result.picture->bytes).size(), QSize(64, 48));

    // The same file has just been accepted, so only the cap of 10 bytes can be the reason for this
    // refusal.
    result = loadPicture(file, 10);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->kind, PictureProblem::Kind::TooLarge);

    // A file that can't be opened is a problem of its own kind and must carry a detail text,
    // unlike content that fails to decode.
    result = loadPicture(path(QStringLiteral("missing.png")), kCap);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->kind, PictureProblem::Kind::Unreadable);
    EXPECT_FALSE(result.problem->detail.isEmpty());
}

} // namespace
} // namespace talvorin::admin
