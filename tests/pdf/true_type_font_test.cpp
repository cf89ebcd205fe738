/*
 * Checks the font rewrite that gives code points sharing a glyph a glyph each. The bundled font is
 * read and rewritten once for the whole suite, and the tests then load both versions with QRawFont
 * and compare glyph numbers, outlines and advances. A separate test feeds in damaged or foreign
 * data and expects a refusal with a reason.
 */
#include "platform/true_type_font.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

// A file that cannot be opened gives an empty array, so callers assert that the result is not
// empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns 0 when the font yields no glyph, which is also the number TrueType reserves for the
// missing glyph.
quint32 glyphOf(const QRawFont& font, char32_t code) {
    const QString s = QString::fromUcs4(&code, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(s);
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

class TrueTypeFontTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the large font is parsed and rewritten a
    // single time. The results are shared through static pointers and the tests treat them as
    // read-only.
    static void SetUpTestSuite() {
        original_ = new QByteArray(readFile(test::documentFontPath("NotoSansSC-Regular.ttf")));
        ASSERT_FALSE(original_->isEmpty()) << "the build copies the document fonts";
        rewrite_ = new TrueTypeFont::Rewrite(TrueTypeFont::withOneCodePointPerGlyph(*original_));
    }
    // If set-up stopped at its assert, rewrite_ is still null here, and deleting null does
    // nothing.
    static void TearDownTestSuite() {
        delete original_;
        delete rewrite_;
    }
    static QByteArray* original_;
    static TrueTypeFont::Rewrite* rewrite_;
};
QByteArray* TrueTypeFontTest::original_ = nullptr;
TrueTypeFont::Rewrite* TrueTypeFontTest::rewrite_ = nullptr;

// Pairs that the face draws with one glyph; a reader mapping glyphs back to
// text could only ever name one of them.
struct SharedGlyph {
    const char* what;
    // The order within a pair matters: the first character must keep the old glyph number, the
    // second must move to the copy.
    char32_t first;
    char32_t second;
};
const SharedGlyph kShared[] = {
    {"sun and its Kangxi radical", U'日', U'\u2F47'},
    {"writing and its radical", U'文', U'\u2F42'},
    {"heart and its radical", U'心', U'\u2F3C'},
    {"use and its radical", U'用', U'\u2F64'},
    {"middle dot and bullet", U'\u00B7', U'\u2022'},
    {"blank and no-break space", U' ', U'\u00A0'},
};

TEST_F(TrueTypeFontTest, EveryCharacterOfASharedGlyphGetsAnIdenticalGlyphOfItsOwn) {
    ASSERT_TRUE(rewrite_->ok()) << rewrite_->error.toStdString();
    // The floor catches a rewrite that handles just the few pairs listed above.
    EXPECT_GT(rewrite_->copiedGlyphs, 400);
    const QRawFont before(*original_, 40);
    const QRawFont after(rewrite_->font, 40);
    ASSERT_TRUE(before.isValid() && after.isValid());
    for (const SharedGlyph& c : kShared) {
        SCOPED_TRACE(c.what);
        // Checks the premise: if the original did not share the glyph, a difference afterwards
        // would prove nothing.
        ASSERT_EQ(glyphOf(before, c.first), glyphOf(before, c.second)) << "the face shares it";
        const quint32 kept = glyphOf(after, c.first), copy = glyphOf(after, c.second);
        EXPECT_EQ(kept, glyphOf(before, c.first)) << "the first keeps its glyph number";
        EXPECT_NE(copy, kept);
        // Equal outline and advance mean that drawn text looks and measures the same with either
        // glyph.
        EXPECT_EQ(after.pathForGlyph(copy), after.pathForGlyph(kept));
        EXPECT_EQ(after.advancesForGlyphIndexes({copy}), after.advancesForGlyphIndexes({kept}));
    }
}

TEST_F(TrueTypeFontTest, TabHasAGlyphApartFromTheBlankAndOtherGlyphsStay) {
    ASSERT_TRUE(rewrite_->ok());
    const QRawFont before(*original_, 40);
    const QRawFont after(rewrite_->font, 40);
    EXPECT_NE(glyphOf(after, U'\t'), 0u);
    EXPECT_NE(glyphOf(after, U'\t'), glyphOf(after, U' '));
    // Control characters outside the shared pairs: number and outline must be the same as before.
    for (char32_t c : {U'A', U'z', U'5', U'¥', U'あ', U'ア', U'畫', U'點', U'菜'}) {
        EXPECT_EQ(glyphOf(after, c), glyphOf(before, c)) << quint32(c);
        EXPECT_EQ(after.pathForGlyph(glyphOf(after, c)), before.pathForGlyph(glyphOf(before, c)));
    }
}

TEST(TrueTypeFontRefusal, DataThatIsNoUsableTrueTypeFontIsRefusedWithAReason) {
    const QByteArray font = readFile(test::documentFontPath("NotoSansSC-Regular.ttf"));
    ASSERT_FALSE(font.isEmpty());
    // The copy detaches from the original on the write below, so the other cases still cut from an
    // intact font.
    QByteArray noCmap = font; // the directory entry's tag renamed
    const qsizetype at = noCmap.indexOf("cmap");
    ASSERT_GT(at, 0);
    noCmap[at] = 'x';
    // A TrueType header takes 12 bytes and each directory entry 16, so 40 bytes end inside the
    // second entry. Half the file keeps the directory but loses table data. The collection header
    // contains zero bytes and is therefore built with an explicit length.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"nothing", {}},
        {"text", QByteArray("not a font at all, just words")},
        {"the directory cut short", font.left(40)},
        {"tables cut off", font.left(font.size() / 2)},
        {"a collection of outline fonts", QByteArray("ttcf\0\2\0\0", 8) + QByteArray(64, '\0')},
        {"no character map", noCmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TrueTypeFont::Rewrite r = TrueTypeFont::withOneCodePointPerGlyph(c.data);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
    }
}

} // namespace
} // namespace talvorin
