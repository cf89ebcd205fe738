// The menu export as staff use it, against the store peer: the dialogs, the
// progress dialog of a run, the hand-over to the print-or-save dialog and
// the failure report.

#include "services/menu_pdf_documents.h"
#include "support/pdf_tools.h"
#include "support/screen_test.h"
#include "widgets/menu_pdf_dialogs.h"
#include "widgets/menu_pdf_service.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace talvorin {
namespace {

using namespace test;

QString shotFolder() { return tempShotFolder(QStringLiteral("pdf")); }

// Starts each test with the store's menu and buffet settings already received, so the dialogs open
// on the peer's data. `page` is the widget the exports are started from.
class MenuPdfExportTest : public PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal failure inside the base SetUp() only leaves that function, so it is checked here
        // before the scope and the frame are used.
        if (HasFatalFailure())
            return;
        ui::ModalOverlay::setAnimationsEnabled(false);
        startScope();
        showFrame({1280, 800});
        setShotFolder(shotFolder());
        page = open(new QWidget);
        // A cashier asks for the menu, as the stations do.
        socket().joinRole(QStringLiteral("cashier"));
        socket().requestMenu();
        // Both are awaited: the export dialog is given the menu, and the buffet test reads the
        // settings. If either stays away, the failed ASSERT keeps googletest from running the test
        // body.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !socket().menu().isEmpty() && socket().buffetConfig().has_value(); },
            kWaitMs));
    }

    void showExport() {
        MenuPdfService::showPdfOptionsDialog(page, *scope, QStringLiteral("en"), socket().menu(),
                                             MenuPdfService::storeNameOf(socket()));
        settle();
    }
    /// Waits for the run to hand its document over.
    const FakePrintingDialog::Job* handedOver(std::size_t count = 1) {
        // Jobs add up over a test, so a second export waits for a count of 2 and reads index 1.
        // The result is null after a minute without the document; callers assert on it before use.
        if (!QTest::qWaitFor([&] { return plugins.printing->jobs.size() >= count; }, 60000))
            return nullptr;
        settle();
        return &plugins.printing->jobs[count - 1];
    }
    // ASSERT_NE needs a function returning void, and it ends only choose(): the calling test
    // carries on with the failure recorded.
    void choose(const QString& combo, int index) {
        auto* box = find<QComboBox>(combo);
        ASSERT_NE(box, nullptr) << combo.toStdString();
        box->setCurrentIndex(index);
        settle();
    }

    QWidget* page = nullptr;
};

TEST_F(MenuPdfExportTest, TheCatalogueInTheChosenModeGoesToThePrintOrSaveDialog) {
    showExport();
    ASSERT_TRUE(dialog("menu_pdf_dialog"));
    EXPECT_EQ(find<QComboBox>("pdf_lang_mode")->currentIndex(), 0);
    shoot("export_dialog");
    // Index 1 has to mean zhEnDual, since the names looked for in the document below are built
    // with that mode.
    choose("pdf_lang_mode", 1);
    click("pdf_export_catalogue");
    EXPECT_FALSE(dialog("menu_pdf_dialog"));
    ui::Dialog* progress = dialog("menu_pdf_progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isDismissible());
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_TRUE(dialog("menu_pdf_progress")) << "Escape does not close it";
    // How far the run has come by now depends on timing. The catalogue's progress texts all begin
    // with these characters, so only they are compared.
    EXPECT_TRUE(find<QLabel>("menu_pdf_progress_text")->text().startsWith(QStringLiteral("正在")));
    shoot("export_progress");

    const FakePrintingDialog::Job* job = handedOver();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->name, QStringLiteral("MultiLang_Menu_Catalog_A4.pdf"));
    EXPECT_FALSE(dialog("menu_pdf_progress"));
    EXPECT_TRUE(snackText().isEmpty());
    const QString text = pdfText(job->pdf);
    for (const MenuItem& item : socket().menu()) {
        // Shows that the names reach the page; which language is picked is checked in the tests of
        // MenuPdfTexts. The primary name falls back to the id, so the search is not for an empty
        // text, which would match anywhere.
        const TextTriple names = MenuPdfTexts::dishNames(item, "en", PdfLangMode::zhEnDual);
        EXPECT_TRUE(text.contains(names.primary)) << names.primary.toStdString();
    }
    EXPECT_TRUE(text.contains(MenuPdfService::storeNameOf(socket())));
    // The pictures came from the store: the cards show no "NO IMAGE".
    EXPECT_FALSE(text.contains(QStringLiteral("NO IMAGE")));

    showExport();
    EXPECT_EQ(find<QComboBox>("pdf_lang_mode")->currentIndex(), 0) << "a new export starts afresh";
    click("pdf_cancel");
    EXPECT_FALSE(dialog("menu_pdf_dialog"));
}

// Starts the checklist once directly and once through the options dialog. Both runs add to one
// list of jobs, hence handedOver(2) for the second.
TEST_F(MenuPdfExportTest, TheChecklistShowsItsFixedProgressText) {
    // The progress dialog opens with the run, before the loop turns.
    MenuPdfService::generateChecklistMenuPdf(page, *scope, PdfLangMode::jaEnZh, "en",
                                             socket().menu(), {});
    ASSERT_TRUE(dialog("menu_pdf_progress"));
    EXPECT_EQ(find<QLabel>("menu_pdf_progress_text")->text(),
              QStringLiteral("Generating Multi-Lang Checklist PDF..."));
    const FakePrintingDialog::Job* job = handedOver();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(pdfText(job->pdf).contains(QStringLiteral("TALVORIN"))) << "no store name given";

    showExport();
    click("pdf_export_checklist");
    job = handedOver(2);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->name, QStringLiteral("MultiLang_Menu_Checklist_A4.pdf"));
    EXPECT_TRUE(pdfText(job->pdf).contains(QStringLiteral("Page 1 of ")));
}

// The options dialog only leads to a second dialog here, and the run starts from that one. Its
// language index 2 must come out as ZH-HANT in the file name.
TEST_F(MenuPdfExportTest, TheBuffetMenuInTraditionalChineseAndThreeColumns) {
    const QStringList ids = MenuPdfDocuments::buffetItemIds(socket().buffetConfig());
    // With no chosen ids the preview would speak of the whole menu instead of a count, so the text
    // expected below needs at least one.
    ASSERT_FALSE(ids.isEmpty());
    showExport();
    click("pdf_export_buffet");
    ASSERT_TRUE(dialog("buffet_pdf_dialog"));
    EXPECT_EQ(find<QComboBox>("buffet_pdf_language")->currentIndex(), 0);
    EXPECT_EQ(find<QComboBox>("buffet_pdf_columns")->currentIndex(), 0);
    EXPECT_EQ(find<QLabel>("buffet_pdf_preview")->text(),
              QStringLiteral("已选定 %1 个限定自助餐菜品").arg(ids.size()));
    choose("buffet_pdf_language", 2);
    choose("buffet_pdf_columns", 1);
    shoot("buffet_dialog");
    click("buffet_pdf_generate");
    const FakePrintingDialog::Job* job = handedOver();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->name, QStringLiteral("Buffet_Menu_ZH-HANT_A4.pdf"));
    const QString text = pdfText(job->pdf);
    // Checked both ways: a chosen dish must be printed and another must not. The line break or
    // space after the id keeps #10 from being found inside #101.
    for (const MenuItem& item : socket().menu())
        EXPECT_EQ(text.contains(QLatin1Char('#') + item.id + QLatin1Char('\n')) ||
                      text.contains(QLatin1Char('#') + item.id + QLatin1Char(' ')),
                  ids.contains(item.id))
            << item.id.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("¥")));
}

TEST(MenuPdfPreview, TheBuffetDialogCountsTheChosenIdsElseTheMenu) {
    EXPECT_EQ(MenuPdfDialogs::buffetPreview(3, 27), QStringLiteral("已选定 3 个限定自助餐菜品"));
    EXPECT_EQ(MenuPdfDialogs::buffetPreview(0, 27), QStringLiteral("包含全部 27 个菜品"));
}

// These runs get dishes made in the test, so SetUp() requests no menu and waits for none.
class MenuPdfFailureTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        ui::ModalOverlay::setAnimationsEnabled(false);
        startFedScope();
        showFrame({1024, 700});
        setShotFolder(shotFolder());
        page = open(new QWidget);
    }
    QWidget* page = nullptr;
};

TEST_F(MenuPdfFailureTest, AFailedRunClosesItsProgressAndSaysWhyInRed) {
    MenuItem giant;
    giant.id = QStringLiteral("1");
    // Each of the 6000 characters becomes "word ", which makes a name of 30,000 characters: too
    // tall for a page, so the layout fails.
    giant.names = {{"en", QString(6000, QLatin1Char('x')).replace(QLatin1Char('x'), "word ")}};
    // `handed` starts out true so that the check below passes only if the callback really reports
    // false.
    bool ended = false, handed = true;
    MenuPdfService::generateChecklistMenuPdf(page, *scope, PdfLangMode::jaEnZh, "en", {giant}, {},
                                             [&](bool h) {
                                                 ended = true;
                                                 handed = h;
                                             });
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    settle();
    EXPECT_FALSE(handed);
    EXPECT_FALSE(dialog("menu_pdf_progress"));
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Failed to generate checklist PDF: ")))
        << snackText().toStdString();
    EXPECT_TRUE(snackText().contains(QStringLiteral("taller than a page")));
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_TRUE(plugins.printing->jobs.empty());
}

// Uses the same failing dish as the test above, so an error would be due if the screen were still
// open; the silence comes from the closed screen alone.
TEST_F(MenuPdfFailureTest, ARunWhoseScreenClosedMeanwhileReportsNothing) {
    MenuItem giant;
    giant.id = QStringLiteral("1");
    giant.names = {{"en", QString(6000, QLatin1Char('x')).replace(QLatin1Char('x'), "word ")}};
    auto* other = push(new QWidget);
    bool ended = false;
    MenuPdfService::generateChecklistMenuPdf(other, *scope, PdfLangMode::jaEnZh, "en", {giant}, {},
                                             [&](bool) { ended = true; });
    // Closed before the event loop turns again, so the run ends after its screen is gone. The
    // callback must still come.
    ui::PageStack::popFrom(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    settle();
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_FALSE(dialog("menu_pdf_progress"));
}

TEST_F(MenuPdfFailureTest, WithoutAPrintOrSaveDialogTheRunFailsVisibly) {
    // The dish fits a page, so the failure comes from the missing dialog at the hand-over and not
    // from the layout.
    plugins.registry.printingDialog.reset();
    MenuItem dish;
    dish.id = QStringLiteral("101");
    dish.names = {{"en", "Gyoza"}};
    bool ended = false;
    MenuPdfService::generateChecklistMenuPdf(page, *scope, PdfLangMode::jaEnZh, "en", {dish}, {},
                                             [&](bool) { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral("Failed to generate checklist PDF: ")));
}

} // namespace
} // namespace talvorin
