/*
 * Checks how pictures, the logo and the fonts are obtained, and how a whole run uses them, against
 * a small local HTTP server. fetch() turns the callback of fetchPicture() into a plain result by
 * running the event loop until the callback comes. Failures show as a missing value, and
 * LogCapture tells the quiet ones from those that leave a line. The last test drives MenuPdfRun
 * through the three documents and compares progress texts, file names and the number of picture
 * requests.
 */
#include "services/menu_pdf_resources.h"
#include "services/menu_pdf_run.h"
#include "support/log_capture.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"
#include "support/tiny_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

// The buffer writes straight into `bytes`, so the complete file is there once save() returns.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF3366AA);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The checksum PNG keeps for each chunk, worked out bit by bit: it starts from all ones, shifts
// right with the reflected polynomial and is inverted at the end.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        // `0u - (crc & 1u)` is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A well-formed PNG whose header claims `width` by `height` pixels.
QByteArray claimedPng(quint32 width, quint32 height) {
    QByteArray bytes = png(4, 4);
    // Offsets count from the chunk's name: 4 bytes of name, width at 4, height at 8, five bytes of
    // other settings, then the checksum at 17.
    const qsizetype ihdr = bytes.indexOf("IHDR");
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first: i = 0 shifts by 24, i = 3 by 0. A width
        // of 30000 (0x7530) becomes 00 00 75 30.
        bytes[ihdr + 4 + i] = char(width >> (24 - 8 * i));
        bytes[ihdr + 8 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the name and the 13 data bytes, 17 in all. Without a new one, a decoder
    // could turn the picture down for its checksum and the claimed size would go untested.
    const quint32 crc = crc32(bytes.mid(ihdr, 17));
    for (int i = 0; i < 4; ++i)
        bytes[ihdr + 17 + i] = char(crc >> (24 - 8 * i));
    return bytes;
}

// `called` tells a callback that brought no picture from a callback that never came; `png` is
// empty in both cases.
struct Fetched {
    bool called = false;
    std::optional<QByteArray> png;
};

// The callback writes into the local `result`, so the function waits for it before returning. Ten
// seconds leave room for the four after which a silent server is given up.
Fetched fetch(QNetworkAccessManager& http, const QString& address, QObject& context) {
    Fetched result;
    MenuPdfResources::fetchPicture(&http, address, &context, [&](std::optional<QByteArray> p) {
        result.called = true;
        result.png = std::move(p);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.called; }, 10000)) << address.toStdString();
    return result;
}

// Members are destroyed in reverse order: the context goes first, then the client, and the server
// last, so no callback is delivered while the other two are being taken down.
class PictureFetchTest : public ::testing::Test {
protected:
    test::TinyHttpServer server;
    QNetworkAccessManager http;
    QObject context;
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }
};

TEST_F(PictureFetchTest, PicturesComeBackAsPngs450PixelsWideOrNotAtAll) {
    // The height follows the width: 900 x 600 becomes 450 x 300, and 90 x 45 becomes 450 x 225.
    server.answer("/ok.png", {200, png(900, 600), "image/png"});
    server.answer("/small.png", {200, png(90, 45), "image/png"});
    server.answer("/missing.png", {404, "no", "text/plain"});
    server.answer("/broken.png", {200, "these bytes are no picture", "image/png"});
    server.answer("/empty.png", {200, {}, "image/png"});
    // Cheap to decode as it stands, so this row needs a limit on the size after scaling; a limit
    // on the source size alone would let it through.
    server.answer("/thin.png", {200, png(1, 4000), "image/png"});
    // The body is tiny and only its header claims 900 million pixels, about 3.6 GB at four bytes
    // each. The size has to be judged from the header, before decoding.
    server.answer("/huge.png", {200, claimedPng(30000, 30000), "image/png"});
    const struct {
        const char* what;
        const char* path;
        QSize size; // empty: no picture
    } cases[] = {
        {"a large picture is scaled down", "/ok.png", {450, 300}},
        {"a small one is scaled up", "/small.png", {450, 225}},
        {"a status other than 200", "/missing.png", {}},
        {"a body that is no picture", "/broken.png", {}},
        {"an empty body", "/empty.png", {}},
        {"1 x 4000 would become 450 x 1,800,000", "/thin.png", {}},
        {"30000 x 30000 is never decoded", "/huge.png", {}},
    };
    test::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Fetched f = fetch(http, url(c.path), context);
        // A default QSize is -1 x -1, which counts as empty, so the rows with {} expect no
        // picture.
        if (c.size.isEmpty()) {
            EXPECT_FALSE(f.png.has_value());
            continue;
        }
        ASSERT_TRUE(f.png.has_value());
        const QImage image = QImage::fromData(*f.png, "PNG");
        EXPECT_EQ(image.size(), c.size);
    }
    EXPECT_EQ(log.count(QStringLiteral("Error processing image")), 0) << "quiet failures";
}

TEST_F(PictureFetchTest, OnlyWebAddressesAreFetched) {
    QTemporaryDir dir;
    // A real PNG, as is the one in the data address below: if such an address were followed, a
    // picture would come back and the test would fail. The refusal therefore rests on the kind of
    // address, not on bad content.
    QFile local(dir.filePath("secret.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(10, 10));
    local.close();
    for (const QString& address :
         {QString(), QUrl::fromLocalFile(local.fileName()).toString(), local.fileName(),
          QStringLiteral("qrc:/assets/logo.png"), QStringLiteral("/menu/dish_1.png"),
          QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(4, 4).toBase64()),
          QStringLiteral("ftp://127.0.0.1/x.png")}) {
        // The data address carries a whole picture, so the trace is cut to 60 characters.
        SCOPED_TRACE(address.left(60).toStdString());
        EXPECT_FALSE(fetch(http, address, context).png.has_value());
    }
}

TEST_F(PictureFetchTest, ASilentServerIsGivenUpAfterFourSecondsWithALogLine) {
    server.answer("/slow.png", {200, {}, "image/png", true});
    test::LogCapture log;
    const QString address = url("/slow.png");
    EXPECT_FALSE(fetch(http, address, context).png.has_value());
    // Unlike the refusals in the table above, giving up on a server leaves exactly one line, and
    // it names the address.
    EXPECT_EQ(log.count(QStringLiteral("Error processing image (") + address +
                        QStringLiteral(") for PDF: ")),
              1);
}

TEST_F(PictureFetchTest, NothingIsReportedToAContextThatIsGone) {
    server.answer("/ok.png", {200, png(20, 20), "image/png"});
    auto* gone = new QObject;
    bool called = false;
    // The client reports a reply finished after the reply's own handlers ran.
    QSignalSpy finished(&http, &QNetworkAccessManager::finished);
    MenuPdfResources::fetchPicture(&http, url("/ok.png"), gone,
                                   [&](std::optional<QByteArray>) { called = true; });
    // Deleted before the event loop turns, so the reply can only finish after its context is gone.
    // That is why the object is made with new instead of using the fixture's `context`.
    delete gone;
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
    EXPECT_FALSE(called);
}

TEST_F(PictureFetchTest, TheLogoComesFromTheStoreElseFromTheAssets) {
    QTemporaryDir assets;
    // Not 450 pixels wide on purpose: the asset must come back byte for byte, while the store's
    // logo is scaled like any picture, 900 x 300 to 450 x 150.
    const QByteArray assetLogo = png(256, 256);
    QFile file(assets.filePath("logo.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(assetLogo);
    file.close();
    QTemporaryDir empty;

    const auto logo = [&](const QString& base, const QString& folder) {
        Fetched result;
        MenuPdfResources::loadLogo(&http, base, folder, &context, [&](std::optional<QByteArray> b) {
            result.called = true;
            result.png = std::move(b);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.called; }, 10000));
        return result.png;
    };
    // The store serves none: the asset, as it is.
    EXPECT_EQ(logo(server.baseUrl(), assets.path()), assetLogo);
    EXPECT_EQ(logo(QString(), assets.path()), assetLogo);
    EXPECT_FALSE(logo(server.baseUrl(), empty.path()).has_value());
    // Registered only now, because the cases above need a store without a logo. The base address
    // gets a trailing slash in the next call and must still lead to /menu/logo.png.
    server.answer("/menu/logo.png", {200, png(900, 300), "image/png"});
    const std::optional<QByteArray> served = logo(server.baseUrl() + "/", assets.path());
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(QImage::fromData(*served).size(), QSize(450, 150));
}

TEST(DocumentFontTheme, FallsBackToTheSystemsFoldersThenToHelveticaSayingWhy) {
    QTemporaryDir noAssets, system;
    // The fonts lie two folders below the one handed in, so the search has to reach into
    // subfolders. Only the SC files are copied, which is why the system round expects one family
    // and the assets round two.
    QDir(system.path()).mkpath("truetype/noto");
    for (const char* name : {"NotoSansSC-Regular.ttf", "NotoSansSC-Bold.ttf"})
        ASSERT_TRUE(QFile::copy(test::documentFontPath(name),
                                system.filePath(QStringLiteral("truetype/noto/") + name)));
    {
        test::LogCapture log;
        const pdf::DocumentFonts fonts =
            MenuPdfResources::loadFontTheme(QStringLiteral(TALVORIN_DATA_DIR "/assets"));
        EXPECT_EQ(fonts.source, QStringLiteral("assets"));
        EXPECT_EQ(fonts.families,
                  (QStringList{QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Sans KR")}));
        EXPECT_EQ(log.count(QStringLiteral("[MenuPdfService]")), 0);
    }
    {
        test::LogCapture log;
        const pdf::DocumentFonts fonts =
            MenuPdfResources::loadFontTheme(noAssets.path(), {system.path()});
        EXPECT_EQ(fonts.source, QStringLiteral("system"));
        EXPECT_EQ(fonts.families, QStringList{QStringLiteral("Noto Sans SC")});
        EXPECT_EQ(log.count(QStringLiteral("trying the system's font folders next")), 1);
    }
    {
        test::LogCapture log;
        const pdf::DocumentFonts fonts =
            MenuPdfResources::loadFontTheme(noAssets.path(), {noAssets.path()});
        EXPECT_EQ(fonts.families, QStringList{QStringLiteral("Helvetica")});
        // Both lines are expected here: one when the assets yield nothing, the next when the
        // system's folders yield nothing either.
        EXPECT_EQ(log.count(QStringLiteral("trying the system's font folders next")), 1);
        EXPECT_EQ(log.count(QStringLiteral("using Helvetica")), 1);
    }
}

} // namespace
} // namespace talvorin

namespace talvorin {
namespace {

TEST(MenuPdfRunTest, ProgressNamesEveryItemInTurnAndOnlyPicturesAreFetched) {
    test::TinyHttpServer server;
    server.answer("/menu/dish_", {200, png(300, 200), "image/png"});
    QList<MenuItem> items;
    for (int i = 1; i <= 3; ++i) {
        MenuItem item;
        item.id = QString::number(i);
        item.names = {{"en", QStringLiteral("Dish %1").arg(i)}};
        // Dish 2 gets no address but still takes its turn in the progress texts as (2/3).
        if (i != 2)
            item.imageUrl = server.baseUrl() + QStringLiteral("/menu/dish_%1.png").arg(i);
        items << item;
    }
    const struct {
        MenuPdfRun::Document document;
        QStringList progress;
        QString file;
    } cases[] = {
        {MenuPdfRun::Document::catalogue,
         {"正在准备多语言菜品数据...", "正在处理菜品图片及多语言 (1/3)...",
          "正在处理菜品图片及多语言 (2/3)...", "正在处理菜品图片及多语言 (3/3)...",
          "正在排版多语言 A4 菜谱画册..."},
         "MultiLang_Menu_Catalog_A4.pdf"},
        {MenuPdfRun::Document::buffet,
         {"正在准备自助餐菜品数据...", "正在处理自助餐图片 (1/3)...", "正在处理自助餐图片 (2/3)...",
          "正在处理自助餐图片 (3/3)..."},
         "Buffet_Menu_KO_A4.pdf"},
        {MenuPdfRun::Document::checklist, {"Generating Multi-Lang Checklist PDF..."},
         "MultiLang_Menu_Checklist_A4.pdf"},
    };
    // The server counts over all three runs, so the expected number adds up: 2 after the
    // catalogue, 4 after the buffet, and still 4 after the checklist, which fetches no pictures.
    int fetched = 0;
    for (const auto& c : cases) {
        MenuPdfRun::Request request;
        request.document = c.document;
        request.items = items;
        request.buffetLanguage = QStringLiteral("ko");
        request.assetFolder = QStringLiteral(TALVORIN_DATA_DIR "/assets");
        QStringList progress;
        std::optional<MenuPdfRun::Outcome> outcome;
        // Declared after `progress` and `outcome`, which its callbacks write to, so it is
        // destroyed before them. It has to stay alive until the outcome arrives.
        MenuPdfRun run(
            request, [&](const QString& t) { progress << t; },
            [&](const MenuPdfRun::Outcome& o) { outcome = o; });
        run.start();
        EXPECT_FALSE(outcome.has_value()) << "never inside start()";
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30000));
        EXPECT_TRUE(outcome->ok()) << outcome->error.toStdString();
        EXPECT_EQ(outcome->fileName, c.file);
        EXPECT_EQ(progress, c.progress);
        if (c.document != MenuPdfRun::Document::checklist)
            fetched += 2;
        EXPECT_EQ(server.requests("/menu/dish_"), fetched) << "dish 2 has no picture address";
        const QString text = test::pdfText(outcome->pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Dish 3")));
        // The placeholder has two wordings, and either one counts. The checklist has no places for
        // pictures, so it must show neither, even for dish 2.
        EXPECT_EQ(text.contains(QStringLiteral("NO IMAGE")) || text.contains(QStringLiteral("NO\nIMG")),
                  c.document != MenuPdfRun::Document::checklist)
            << "only dish 2 goes without a picture";
    }
}

} // namespace
} // namespace talvorin
