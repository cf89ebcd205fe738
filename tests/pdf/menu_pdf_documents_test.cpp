/*
 * Renders the catalogue, checklist and buffet menu to real PDF bytes and reads them back as text,
 * page counts and fonts, so the checks see what a reader of the document would see. Content is
 * built from a demo store or a made-up menu, turned into a document description by
 * MenuPdfDocuments, and rendered with one set of fonts shared by the fixture's tests. Expected
 * names come from MenuPdfTexts, so these tests check that the chosen texts are printed, not how
 * they are chosen. The last test needs no rendering and checks how the buffet configuration
 * selects dishes.
 */
#include "menu_pdf_fixture.h"
#include "services/menu_pdf_documents.h"
#include "services/menu_pdf_texts.h"
#include "support/pdf_tools.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::DemoStore;

/// Text without white space and hyphens, so a name broken over two lines
/// still reads (the reader joins "All-You-" and "Can-Eat" without the hyphen).
QString squeezed(QString s) {
    // Must be applied to both the page text and the expected text. "All-You-Can-Eat" becomes
    // "AllYouCanEat" on either side, wherever the line was broken.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\-]+"));
    return s.remove(blanks);
}

/// Pictures of the documents' first pages for people to look at.
void keepFirstPage(const QByteArray& pdf, const QString& name) {
    const QString folder = QDir::temp().filePath(QStringLiteral("talvorin-pdf-shots"));
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(folder);
    const QImage page = test::pdfPage(pdf, 1, 60);
    // A fatal check in a helper leaves only the helper, so the calling test is marked as failed
    // but goes on with its next document.
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The name is used in failure traces and in the picture file names, so two modes must not share
// one.
const struct ModeCase {
    PdfLangMode mode;
    const char* name;
} kModes[] = {
    {PdfLangMode::jaEnZh, "jaEnZh"},
    {PdfLangMode::zhEnDual, "zhEnDual"},
    {PdfLangMode::jaZhDual, "jaZhDual"},
    {PdfLangMode::currentLocale, "currentLocale"},
};

// The fonts are loaded once for the suite and the demo store is built anew for each test, because
// GoogleTest creates a new fixture object per test. A test may therefore change its content freely
// but must leave the shared fonts as they are.
class MenuPdfDocumentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = new pdf::DocumentFonts(test::bundledFonts()); }
    static void TearDownTestSuite() { delete fonts_; }

    // Returns a fresh copy with every field the tests rely on filled in; they then overwrite what
    // they vary. The date is fixed so that the printed header is the same on any day, and the
    // Korean interface language is none of those in the names of the fixed modes.
    MenuPdfContent demoContent(PdfLangMode mode) const {
        MenuPdfContent c;
        c.items = demo_.menu;
        c.storeName = demo_.name;
        c.mode = mode;
        c.uiLanguage = QStringLiteral("ko");
        c.categoryNotes = demo_.categoryNotes;
        c.pictures = test::picturesFor(demo_.menu);
        c.dateText = QStringLiteral("2026-03-05");
        c.buffetConfig = demo_.buffet;
        return c;
    }

    static pdf::DocumentFonts* fonts_;
    DemoStore demo_ = test::demoStore();
};
// A static data member that is not inline needs this one definition outside the class, or the
// program does not link.
pdf::DocumentFonts* MenuPdfDocumentsTest::fonts_ = nullptr;

TEST_F(MenuPdfDocumentsTest, CatalogueAndChecklistReadBackEveryNameAndPriceInEachMode) {
    // Checked before rendering, because fonts from another source could change the glyphs and line
    // breaks that the later checks depend on.
    ASSERT_EQ(fonts_->source, QStringLiteral("assets"));
    // Guards against a demo store that shrank or failed to load: with an empty menu the loop over
    // the dishes would pass without checking anything.
    ASSERT_GE(demo_.menu.size(), 20);
    for (const ModeCase& m : kModes) {
        for (const bool checklist : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (checklist ? " checklist" : " catalogue"));
            const MenuPdfContent content = demoContent(m.mode);
            const pdf::RenderedDocument doc =
                pdf::render(checklist ? MenuPdfDocuments::checklist(content)
                                      : MenuPdfDocuments::catalogue(content),
                            *fonts_);
            ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
            const int pages = doc.pagination.pageCount;
            const QString text = test::pdfText(doc.pdf);
            // Names are looked up in the squeezed text because they may wrap. Prices and page
            // numbers are looked up in the text as read.
            const QString flat = squeezed(text);
            for (const MenuItem& item : content.items) {
                const TextTriple names = MenuPdfTexts::dishNames(item, content.uiLanguage, m.mode);
                EXPECT_TRUE(flat.contains(squeezed(names.primary)))
                    << item.id.toStdString() << " " << names.primary.toStdString();
                if (!names.secondary.isEmpty()) {
                    EXPECT_TRUE(flat.contains(squeezed(names.secondary)))
                        << names.secondary.toStdString();
                }
                EXPECT_TRUE(flat.contains(QLatin1Char('#') + item.id));
                // The cast drops the decimals, so a price of 980.0 is expected as "¥980".
                EXPECT_TRUE(text.contains(QStringLiteral("¥%1").arg(qlonglong(item.price))))
                    << item.price;
            }
            EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
            // arg replaces every occurrence of the lowest marker, so a single call fills both
            // places: five pages give "Page 5 of 5". Reading just the last page shows that the
            // number advances and is not the first page's footer repeated.
            EXPECT_TRUE(test::pdfText(doc.pdf, pages, pages)
                            .contains(QStringLiteral("Page %1 of %1").arg(pages)));
            EXPECT_EQ(test::pdfInfo(doc.pdf, QStringLiteral("Pages")), QString::number(pages));
            EXPECT_TRUE(
                test::pdfInfo(doc.pdf, QStringLiteral("Page size")).contains(QStringLiteral("A4")));
            for (const QString& font : test::pdfFonts(doc.pdf))
                EXPECT_TRUE(font.contains(QStringLiteral(" yes yes ")) ||
                            font.contains(QStringLiteral(" yes no ")))
                    << font.toStdString();
            keepFirstPage(doc.pdf, QStringLiteral("%1_%2").arg(
                                       checklist ? QStringLiteral("checklist")
                                                 : QStringLiteral("catalogue"),
                                       QString::fromLatin1(m.name)));
        }
    }
}

TEST_F(MenuPdfDocumentsTest, BuffetMenuPrintsOnlyTheBuffetDishesInOneLanguageWithoutPrices) {
    const QStringList ids = MenuPdfDocuments::buffetItemIds(demo_.buffet);
    // An empty id list would mean every dish, and the comparison of printed and left-out dishes
    // below would lose its point.
    ASSERT_FALSE(ids.isEmpty());
    for (const char* language : {"ja", "en", "zh-Hant", "zh", "ko"}) {
        for (const int columns : {2, 3}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(columns));
            MenuPdfContent content = demoContent(PdfLangMode::jaEnZh);
            content.language = QString::fromLatin1(language);
            content.columns = columns;
            // Rendering takes the items as given, so the menu is narrowed to the buffet dishes
            // here. The loop below still runs over the whole demo menu to cover the dishes left
            // out as well.
            content.items = MenuPdfDocuments::buffetDishes(demo_.menu, demo_.buffet);
            const pdf::RenderedDocument doc =
                pdf::render(MenuPdfDocuments::buffet(content), *fonts_);
            ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
            const QString flat = squeezed(test::pdfText(doc.pdf));
            for (const MenuItem& item : demo_.menu) {
                const QString name =
                    squeezed(MenuPdfTexts::singleLanguageName(item, content.language));
                // Works in both directions: a buffet dish must show its "#id" and any other dish
                // must not. Names are checked just for the printed dishes, since a short name
                // could also occur inside another dish's text.
                EXPECT_EQ(flat.contains(QLatin1Char('#') + item.id), ids.contains(item.id))
                    << item.id.toStdString();
                if (ids.contains(item.id)) {
                    EXPECT_TRUE(flat.contains(name)) << name.toStdString();
                }
            }
            EXPECT_FALSE(flat.contains(QStringLiteral("¥")));
            EXPECT_TRUE(flat.contains(squeezed(
                MenuPdfTexts::buffetRules(demo_.buffet, content.language))));
            // The squeezed text has lost its blanks, hence "Page1/" with no space before the
            // number.
            EXPECT_TRUE(flat.contains(QStringLiteral("Page1/%1").arg(doc.pagination.pageCount)));
            keepFirstPage(doc.pdf, QStringLiteral("buffet_%1_%2col")
                                       .arg(QString::fromLatin1(language))
                                       .arg(columns));
        }
    }
}

/// The page (1-based) on which each "#id" is read, one page per id.
QHash<QString, int> pagesOfIds(const QByteArray& pdf, int pages, const QList<MenuItem>& items) {
    // Reads the document one page at a time and records where each id was found. It also checks
    // for itself that no id is read twice and that as many ids are found as there are dishes, so
    // it is worth calling for those checks alone.
    QHash<QString, int> found;
    for (int p = 1; p <= pages; ++p) {
        const QString text = test::pdfText(pdf, p, p);
        // The digits are matched greedily, so "#101" is read as 101 and never as 10.
        static const QRegularExpression id(QStringLiteral("#(\\d+)"));
        for (auto it = id.globalMatch(text); it.hasNext();) {
            const QString match = it.next().captured(1);
            EXPECT_FALSE(found.contains(match)) << match.toStdString() << " on two pages";
            found.insert(match, p);
        }
    }
    EXPECT_EQ(found.size(), items.size());
    return found;
}

// The page counts are pinned to the present layout: 30 dishes take 5 catalogue pages but 2
// checklist pages. A change to row heights, margins or fonts can move a page break and shift these
// numbers.
TEST_F(MenuPdfDocumentsTest, CataloguePagesFor1And30And200DishesKeepEveryRowWhole) {
    const struct {
        int dishes;
        int cataloguePages;
        int checklistPages;
    } cases[] = {{1, 1, 1}, {30, 5, 2}, {200, 23, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dishes);
        MenuPdfContent content = demoContent(PdfLangMode::jaEnZh);
        content.items = test::madeUpMenu(c.dishes);
        content.pictures = test::picturesFor(content.items);
        const pdf::RenderedDocument catalogue =
            pdf::render(MenuPdfDocuments::catalogue(content), *fonts_);
        ASSERT_TRUE(catalogue.ok()) << catalogue.error.toStdString();
        EXPECT_EQ(catalogue.pagination.pageCount, c.cataloguePages);
        EXPECT_EQ(test::pdfInfo(catalogue.pdf, QStringLiteral("Pages")),
                  QString::number(c.cataloguePages));
        // The loop below steps through each category in pairs, as cards sit two to a row: five
        // dishes give the pairs 0-1 and 2-3, and the last card stands alone. A missing id would
        // read as page 0, which is why the count check inside pagesOfIds matters.
        const QHash<QString, int> page = pagesOfIds(catalogue.pdf, c.cataloguePages, content.items);
        // Both cards of a row on one page.
        for (const CategoryGroup& g : MenuPdfTexts::categoryGroups(content.items))
            for (qsizetype i = 0; i + 1 < g.items.size(); i += 2)
                EXPECT_EQ(page.value(g.items[i].id), page.value(g.items[i + 1].id))
                    << g.items[i].id.toStdString();
        const pdf::RenderedDocument checklist =
            pdf::render(MenuPdfDocuments::checklist(content), *fonts_);
        ASSERT_TRUE(checklist.ok());
        EXPECT_EQ(checklist.pagination.pageCount, c.checklistPages);
        // The result is not used; the call is made for the duplicate and count checks within it.
        pagesOfIds(checklist.pdf, c.checklistPages, content.items);
        for (int p = 1; p <= c.checklistPages; ++p)
            EXPECT_TRUE(test::pdfText(checklist.pdf, p, p)
                            .contains(QStringLiteral("日付 / Date: 2026-03-05")))
                << "the header with the date on page " << p;
    }
}

TEST_F(MenuPdfDocumentsTest, AnEmptyStoreNameAndMenuStillMakeADocument) {
    // Default content has neither a store name nor items, so what is printed comes from the
    // documents' own fallback texts, and there must still be exactly one page.
    MenuPdfContent content;
    for (const bool checklist : {false, true}) {
        const pdf::RenderedDocument doc = pdf::render(
            checklist ? MenuPdfDocuments::checklist(content) : MenuPdfDocuments::catalogue(content),
            *fonts_);
        ASSERT_TRUE(doc.ok());
        const QString text = test::pdfText(doc.pdf);
        EXPECT_EQ(doc.pagination.pageCount, 1);
        EXPECT_TRUE(text.contains(checklist ? QStringLiteral("TALVORIN")
                                            : QStringLiteral("TALVORIN RESTAURANT • ALL RIGHTS "
                                                             "RESERVED")));
        // For the catalogue the left side is false and nothing more is asked. For the checklist
        // this rules out the longer name, which the check above would accept because it contains
        // "TALVORIN" too.
        EXPECT_FALSE(checklist && text.contains(QStringLiteral("TALVORIN RESTAURANT")));
    }
}

TEST(MenuPdfBuffetDishes, ItemIdsChooseTheDishesInMenuOrder) {
    QList<MenuItem> menu;
    // The ids are deliberately out of numeric order, so a result sorted by id could be told apart
    // from one in menu order.
    for (const char* id : {"301", "101", "102", "160"}) {
        MenuItem item;
        item.id = QString::fromLatin1(id);
        menu << item;
    }
    using Json = nlohmann::ordered_json;
    const auto ids = [&](const std::optional<Json>& config) {
        QStringList out;
        for (const MenuItem& i : MenuPdfDocuments::buffetDishes(menu, config))
            out << i.id;
        return out;
    };
    // The number 101 matches the id "101", and "999" names no dish and is dropped. The
    // configuration lists 160 first, but the result follows the menu, where 101 comes earlier.
    EXPECT_EQ(ids(Json{{"itemIds", {"160", "999", 101}}}), (QStringList{"101", "160"}));
    EXPECT_EQ(ids(Json{{"itemIds", Json::array()}}).size(), 4) << "an empty list: every dish";
    EXPECT_EQ(ids(Json{{"itemIds", "101"}}).size(), 4) << "not a list: every dish";
    EXPECT_EQ(ids(std::nullopt).size(), 4);
    EXPECT_EQ(MenuPdfDocuments::buffetItemIds(Json{{"itemIds", {"160", "999"}}}).size(), 2)
        << "ids naming no dish still count in the preview";
    // The language code is put into the file name in capitals with its hyphen kept, so zh-Hant
    // becomes ZH-HANT.
    EXPECT_EQ(MenuPdfDocuments::buffetFileName("zh-Hant"), QStringLiteral("Buffet_Menu_ZH-HANT_A4.pdf"));
    EXPECT_EQ(MenuPdfDocuments::buffetFileName("ko"), QStringLiteral("Buffet_Menu_KO_A4.pdf"));
}

} // namespace
} // namespace talvorin
