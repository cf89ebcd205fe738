/*
 * Builds small documents, renders them, and checks the outcome from two sides: the pagination
 * numbers the renderer returns, and the text, fonts and page data that the test helpers read back
 * from the PDF bytes. Most documents are made of blank blocks of known height, so page breaks can
 * be worked out by hand. Nodes are also measured or painted directly against an image, without a
 * PDF in between. The font set comes from the bundled font files, so no test relies on the fonts
 * installed on the machine.
 */
#include "platform/document_fonts.h"
#include "platform/pdf_page_layout.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using namespace pdf;

// Registers the four faces and lists each family once, since regular and bold files can report the
// same family name. A face that fails to load is reported with EXPECT rather than ASSERT, because
// ASSERT macros cannot be used in a function that returns a value.
DocumentFonts documentFonts() {
    DocumentFonts fonts;
    for (const char* file : {"NotoSansSC-Regular.ttf", "NotoSansSC-Bold.ttf",
                             "NotoSansKR-Regular.ttf", "NotoSansKR-Bold.ttf"}) {
        const RegisteredFace face = registerDocumentFaceFile(test::documentFontPath(file));
        EXPECT_TRUE(face.ok()) << file << ": " << face.error.toStdString();
        if (face.ok() && !fonts.families.contains(face.family))
            fonts.families << face.family;
    }
    fonts.source = QStringLiteral("assets");
    return fonts;
}

// The page index counts from zero, so page 0 of 3 prints "Page 1 of 3".
NodePtr footer(int page, int count) {
    return text(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count), {8, false, Ink::Grey600},
                0, Align::End);
}

/// Every dish name or line exactly once in the text a reader extracts.
TEST(PdfDocument, ReadersExtractExactlyTheTextThatWasDrawnInEveryLanguage) {
    const QStringList lines = {
        QStringLiteral("日本語のメニュー 天ぷら 寿司 用 心 文 日"),
        QStringLiteral("繁體中文 精選點心 瓶裝酒 說明 畫冊"),
        QStringLiteral("简体中文 畅吃畅饮 杜绝浪费 餃子"),
        QStringLiteral("한국어 뷔페 메뉴 (무제한 이용)"),
        QStringLiteral("GRAND MENU • 日英中多言語グランドメニュー畫冊"),
        QStringLiteral("¥1200 office fish ffle · 90分（ラストオーダー 70分）"),
    };
    DocumentSpec spec;
    spec.footer = footer;
    for (const QString& line : lines) {
        // Each line goes in once regular and once bold, which is why the count expected below is 2
        // and not 1.
        spec.body.add(text(line, {10, false, Ink::Black}));
        spec.body.add(text(line, {10, true, Ink::Navy}));
    }
    const RenderedDocument doc = render(spec, documentFonts());
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    const QString read = test::pdfText(doc.pdf);
    // The whole line has to be found unbroken. One character read back as a look-alike code point,
    // or a line break inside the line, already makes the count drop.
    for (const QString& line : lines)
        EXPECT_EQ(read.count(line), 2) << line.toStdString() << "\nread:\n" << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Page 1 of 1")));

    const QStringList fonts = test::pdfFonts(doc.pdf);
    // Without this check the loop below would pass on an empty font list.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& row : fonts) {
        EXPECT_TRUE(row.contains(QStringLiteral(" yes "))) << row.toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("Type 3"))) << row.toStdString();
    }
    EXPECT_TRUE(test::pdfInfo(doc.pdf, QStringLiteral("Page size")).contains(QStringLiteral("A4")));
}

// ---- pagination ------------------------------------------------------------------------------

/// A flow of blocks by height; negative numbers are page marks of that room.
struct FlowCase {
    const char* what;
    std::vector<double> flow;
    // Left empty, the per-block check is skipped and only the page count is compared.
    std::vector<int> pages; ///< the page of each block (marks left out)
    int pageCount;
};

// Traces with 791.89 of body: 391.89 + 400 fills it exactly and must still fit, while 401 moves
// on. After 700 there are 91.89 left, less than the 100 the mark asks for, so it breaks; after 600
// there are 191.89 and it does not. After 780 only 11.89 are left for a mark of 160, but no block
// follows, so no second page may appear. Seven rows of 100 fit and an eighth does not, so 30 rows
// need five pages.
TEST(PdfPagination, BlocksAreNeverSplitAndPageMarksBreakOnlyWhenRoomIsShort) {
    // A4 with margins of 20, no header, a footer 10 high: 791.89 of body.
    const FlowCase cases[] = {
        {"one block", {100}, {0}, 1},
        {"blocks that fill the page exactly", {391.89, 400}, {0, 0}, 1},
        {"a block one point too tall for the rest moves whole", {391.89, 401}, {0, 1}, 2},
        {"a page mark with too little room breaks", {700, -100, 10}, {0, 1}, 2},
        {"a page mark with enough room does not", {600, -100, 10}, {0, 0}, 1},
        {"a page mark at the top of the page adds nothing", {-500, 10}, {0}, 1},
        {"a page mark at the end adds no empty page", {780, -160}, {0}, 1},
        {"seven rows of 100 a page: 30 rows on 5 pages", std::vector<double>(30, 100), {}, 5},
    };
    const DocumentFonts fonts = documentFonts();
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentSpec spec;
        // A blank footer of fixed height keeps the body height exact; a text footer would make it
        // depend on font metrics.
        spec.footer = [](int, int) { return space(0, 10); };
        // The sign picks the kind of entry: -100 becomes a mark asking for 100 of room, 100
        // becomes a block of that height.
        for (double h : c.flow) {
            if (h < 0)
                spec.body.breakIfLess(-h);
            else
                spec.body.add(space(10, h));
        }
        const RenderedDocument doc = render(spec, fonts);
        ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
        EXPECT_EQ(doc.pagination.pageCount, c.pageCount);
        std::vector<int> pages;
        // Marks take up an index in pageOfItem just as blocks do, so both lists are walked with
        // the same index and the marks are skipped. For {700, -100, 10} the pages are read at
        // indexes 0 and 2.
        for (std::size_t i = 0; i < c.flow.size(); ++i)
            if (c.flow[i] >= 0)
                pages.push_back(doc.pagination.pageOfItem[i]);
        if (!c.pages.empty()) {
            EXPECT_EQ(pages, c.pages);
        }
        // The page count stored in the PDF has to agree with the one the layout reported.
        EXPECT_EQ(test::pdfInfo(doc.pdf, QStringLiteral("Pages")), QString::number(c.pageCount));
    }
}

// The block of 900 is taller than the 841.89 of a whole A4 sheet, so moving it to a new page
// cannot help. The first block would fit, yet the PDF must be empty: a failed document leaves no
// partial output.
TEST(PdfPagination, ABlockTallerThanAPageFailsTheDocumentWithAReason) {
    DocumentSpec spec;
    spec.body.add(space(10, 50));
    spec.body.add(space(10, 900));
    const RenderedDocument doc = render(spec, documentFonts());
    EXPECT_FALSE(doc.ok());
    EXPECT_TRUE(doc.error.contains(QStringLiteral("taller than a page")));
    EXPECT_TRUE(doc.pdf.isEmpty());
}

TEST(PdfPagination, HeaderAndFooterKnowThePageCountOnEveryPage) {
    DocumentSpec spec;
    // A taller header on the first page only leaves less body there.
    spec.header = [](int page, int) { return space(0, page == 0 ? 200 : 20); };
    spec.footer = footer;
    for (int i = 0; i < 20; ++i)
        spec.body.add(text(QStringLiteral("Row %1").arg(i + 1), {12}));
    // The first page loses 200 to its header, so after twenty rows a block of 600 no longer fits
    // and opens page two. The second such block cannot share that page either, which gives three
    // pages.
    spec.body.add(space(10, 600));
    spec.body.add(space(10, 600));
    const RenderedDocument doc = render(spec, documentFonts());
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    // An assert, so that the loop below does not ask for pages that do not exist.
    ASSERT_EQ(doc.pagination.pageCount, 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(test::pdfText(doc.pdf, p, p).contains(QStringLiteral("Page %1 of 3").arg(p)))
            << p;
    // Index 20 is the first tall block, after the rows at 0 to 19; page index 1 is the second
    // page.
    EXPECT_EQ(doc.pagination.pageOfItem[20], 1);
}

// ---- texts and pictures ----------------------------------------------------------------------

TEST(PdfText, ALineLimitCutsTheTextWithAMarkAndWrapsWithinTheWidth) {
    const QString longName = QStringLiteral("Braised pork belly with star anise and a very long story "
                                            "that goes on and on and on and on and on and on");
    DocumentSpec spec;
    const NodePtr oneLine = text(longName, {10}, 1);
    const NodePtr twoLines = text(longName, {10}, 2);
    const NodePtr free = text(longName, {10});
    // The fixed width of 150 is what forces the cut. The document holds just this one node, so the
    // extracted text must begin with the name and end with the mark.
    spec.body.add(row({RowChild::fixed(oneLine, 150)}));
    const RenderedDocument doc = render(spec, documentFonts());
    ASSERT_TRUE(doc.ok());
    // The image is never painted on; it gives the layout context a device to measure text against.
    QImage image(100, 100, QImage::Format_ARGB32);
    const LayoutContext ctx(&image, documentFonts());
    const double line = oneLine->height(ctx, 150);
    EXPECT_GT(line, 10);
    EXPECT_DOUBLE_EQ(twoLines->height(ctx, 150), 2 * line);
    EXPECT_GT(free->height(ctx, 150), 3 * line);
    // At a width of 2000 the same text fits on one line, so the extra height above comes from
    // wrapping alone.
    EXPECT_DOUBLE_EQ(free->height(ctx, 2000), line);
    const QString read = test::pdfText(doc.pdf).trimmed();
    EXPECT_TRUE(read.startsWith(QStringLiteral("Braised"))) << read.toStdString();
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(read.endsWith(QChar(0x2026))) << read.toStdString();
}

TEST(PdfPicture, CoverCropsTheMiddleAndContainKeepsTheAspect) {
    // Four stripes, left to right: red, green, blue, yellow.
    QImage wide(400, 100, QImage::Format_RGB32);
    // Integer division turns the column into the stripe index: x = 0 to 99 gives 0, x = 399 gives
    // 3.
    const QRgb stripes[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 100; ++y)
            wide.setPixel(x, y, stripes[x / 100]);
    QImage canvas(100, 100, QImage::Format_RGB32);
    // A new QImage has undefined content. White is none of the stripe colours, so an unpainted
    // canvas cannot pass.
    canvas.fill(qRgb(255, 255, 255));
    const LayoutContext ctx(&canvas, documentFonts());
    const NodePtr cover = picture(wide, 100, 100, Fit::Cover, 0);
    {
        // The painter ends with this block, before the canvas is read.
        QPainter p(&canvas);
        cover->paint(ctx, p, QPointF(0, 0), 100, 100);
    }
    // The middle half of the picture: green on the left, blue on the right.
    EXPECT_EQ(canvas.pixel(20, 50), stripes[1]);
    // At scale 1 the crop shows source columns 150 to 249, so canvas x = 20 is column 170 in the
    // green stripe and x = 80 is column 230 in the blue one.
    EXPECT_EQ(canvas.pixel(80, 50), stripes[2]);

    // 400 by 100 inside 240 by 64 takes the smaller scale of 0.6 and 0.64, so the result is 240 by
    // 60.
    const NodePtr logo = picture(wide, 240, 64, Fit::Contain);
    EXPECT_DOUBLE_EQ(logo->naturalWidth(ctx, 1000), 240);
    EXPECT_DOUBLE_EQ(logo->height(ctx, 240), 60);
    // Turned upright the picture is 100 by 400. Now the height limits it: 64 / 400 = 0.16, so the
    // width is 16.
    const NodePtr tall = picture(wide.transformed(QTransform().rotate(90)), 240, 64, Fit::Contain);
    EXPECT_DOUBLE_EQ(tall->naturalWidth(ctx, 1000), 16);
    EXPECT_DOUBLE_EQ(tall->height(ctx, 16), 64);
}

} // namespace
} // namespace talvorin
