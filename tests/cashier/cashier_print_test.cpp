// Printing from the cashier station: the receipt preview shows exactly what
// reaches the printer, in the language chosen for it; the kitchen preview
// splits kitchen and bar tickets; the quick Japanese receipt; and the ways
// out when no printer is there.
#include "cashier_screen_fixture.h"

#include "platform/ui/palette.h"
#include "screens/cashier/receipt_preview_dialog.h"
#include "services/locale_provider.h"
#include "widgets/receipt_widget.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>

namespace talvorin::test {
namespace {

using cashier::ReceiptPrintPreviewDialog;

// Builds a bill with one gyoza and one beer, which the kitchen preview puts on separate tickets.
// Both dishes carry names in five languages, so a change of language shows up in the printed
// picture. Between the two Chinese scripts only the gyoza's name differs (饺子 against 餃子); the beer
// is 生啤酒 in both, so the script checks need the gyoza line. Passing std::nullopt for both codes
// makes an order without a language.
Order billOf(const QString& id, std::optional<QString> lang, std::optional<QString> script) {
    MenuItem gyoza = dish("101", 680);
    gyoza.names = LanguageMap{{"en", "Gyoza"}, {"ja", "餃子"}, {"zh", "饺子"}, {"zh-Hant", "餃子"},
                              {"ko", "교자"}};
    MenuItem beer = dish("350", 600);
    beer.names = LanguageMap{{"en", "Draft beer"}, {"ja", "生ビール"}, {"zh", "生啤酒"},
                             {"zh-Hant", "生啤酒"}, {"ko", "생맥주"}};
    Order o = orderOf(id, "3", {lineOf(id + "-1", gyoza), lineOf(id + "-2", beer)});
    o.languageCode = std::move(lang);
    o.scriptCode = std::move(script);
    return o;
}

class CashierPrintTest : public CashierScreenTest {
protected:
    // Looks the dialog up by object name on each call instead of keeping a pointer, since the
    // preview can close in the middle of a test. Callers check the result for null.
    ReceiptPrintPreviewDialog* preview() const {
        return find<ReceiptPrintPreviewDialog>("receipt_preview_content");
    }
    /// Opens the preview from the card's button and waits for its pictures.
    ReceiptPrintPreviewDialog* openPreview(const QString& button) {
        click(button);
        ReceiptPrintPreviewDialog* dialog = preview();
        // EXPECT rather than ASSERT, because a googletest ASSERT can't be used in a function that
        // returns a value. A missing dialog is recorded here and returned as null, so each test
        // asserts on the result before using it.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            // Loading ends on failure as well as success, so this wait also serves the failed
            // render test, where no picture arrives.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isLoading(); }, 10000));
        }
        settle(); // the dialog takes the pictures' height
        return dialog;
    }
    /// The picture the printer receives for a request, rendered afresh.
    static QByteArray ticketBytes(const ReceiptRequest& request) {
        // Goes straight from request to encoded job without touching the dialog, which gives the
        // tests an expectation independent of what the preview holds.
        return escpos::encodeJob(ReceiptWidget::capture(request));
    }
};

TEST_F(CashierPrintTest, TheReceiptPreviewOpensInTheOrdersLanguageAndPrintsWhatItShows) {
    const QString device = plugInPrinter();
    const Order order = billOf("1024", QString("zh"), QString("Hant"));
    setOrders({order});
    open();
    ReceiptPrintPreviewDialog* dialog = openPreview("cashier_print_receipt_1024");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().language(), (cashier::PrintLanguage{"zh", QString("Hant")}));
    auto* language = find<QComboBox>("receipt_preview_language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->currentText(), "Order Language (繁體中文)");
    ASSERT_EQ(dialog->state().images().size(), 1);
    EXPECT_NE(shown("receipt_preview_image_0"), nullptr);
    shoot("preview_bill");

    // Copied before the click, because printing closes the preview and its state may go with it.
    const QByteArray previewed = dialog->state().images()[0];
    click("receipt_preview_print");
    EXPECT_FALSE(overlayOpen("receipt_preview_dialog"));
    const QByteArray expected = printedBytesOf(previewed);
    // The wait goes by the number of bytes; the comparison after it checks their content. Without
    // the wait the device could be read before the job has been written.
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected) << "byte for byte the previewed picture";
}

TEST_F(CashierPrintTest, SimplifiedChineseChosenPrintsSimplifiedUnderATraditionalScreenAndOrder) {
    // Screen and order both ask for Traditional, so Simplified output can only come from the
    // choice made in the dialog.
    scope->locale().setLocale(AppLocale::zhHant());
    const QString device = plugInPrinter();
    const Order order = billOf("1025", QString("zh"), QString("Hant"));
    setOrders({order});
    open();
    ReceiptPrintPreviewDialog* dialog = openPreview("cashier_print_receipt_1025");
    ASSERT_NE(dialog, nullptr);
    // value(0) gives an empty array when there is no picture, where [0] would be out of range. If
    // both renders came back empty, the inequality below would fail.
    const QByteArray traditional = dialog->state().images().value(0);
    dialog->onLanguageSelected("zh_Hans");
    // qWaitFor tests its condition first, so this relies on the selection having set the loading
    // state before it returns. Otherwise the old picture would be read as the new one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isLoading(); }, 10000));
    const QByteArray simplified = dialog->state().images().value(0);
    EXPECT_NE(simplified, traditional) << "the picture changed script";
    click("receipt_preview_print");

    // The dialog's single choice "zh_Hans" corresponds to two separate fields here, language "zh"
    // and script "Hans".
    ReceiptRequest request{order, std::nullopt, false, QString("zh"), QString("Hans"), {}, {}};
    const QByteArray expected = ticketBytes(request);
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected);
    EXPECT_EQ(deviceBytes(device), printedBytesOf(simplified));
    // Changes nothing but the script, which proves that the two scripts give different bytes and
    // that the match above means something.
    request.overrideScript = QString("Hant");
    EXPECT_NE(deviceBytes(device), ticketBytes(request)) << "never Traditional";
}

TEST_F(CashierPrintTest, TheKitchenPreviewSplitsKitchenAndBarAndPrintsBoth) {
    const QString device = plugInPrinter();
    const Order order = billOf("1026", std::nullopt, std::nullopt);
    setOrders({order});
    open();
    ReceiptPrintPreviewDialog* dialog = openPreview("cashier_print_kitchen_1026");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state().language(), (cashier::PrintLanguage{"ja", std::nullopt}))
        << "an order without a language previews in Japanese";
    // Must stop the test on a mismatch, as both pictures are indexed below.
    ASSERT_EQ(dialog->state().images().size(), 2) << "a kitchen ticket and a bar ticket";
    shoot("preview_kitchen_split");
    // Joining the two jobs in order checks sequence and content together: swapped tickets or extra
    // bytes between them would break the equality, and the wait covers the length of both.
    const QByteArray expected = printedBytesOf(dialog->state().images()[0]) +
                                printedBytesOf(dialog->state().images()[1]);
    click("receipt_preview_print");
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected) << "kitchen first, bar second";
}

TEST_F(CashierPrintTest, WithoutAnyPrinterPrintClosesThePreviewAndOpensThePrinterDialog) {
    setOrders({billOf("1027", QString("en"), std::nullopt)});
    open();
    ASSERT_NE(openPreview("cashier_print_receipt_1027"), nullptr);
    click("receipt_preview_print");
    EXPECT_FALSE(overlayOpen("receipt_preview_dialog"));
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "opened on the station, after the preview closed";
}

TEST_F(CashierPrintTest, ATapWhileRenderingDoesNothingAndAHoldOffersTheSelectionPerTicket) {
    setOrders({billOf("1028", QString("ja"), std::nullopt)});
    open();
    // Pressed without letting the event loop run: the renders wait for it.
    QWidget* kitchen = find("cashier_print_kitchen_1028");
    ASSERT_NE(kitchen, nullptr);
    QTest::mouseClick(kitchen, Qt::LeftButton, {}, kitchen->rect().center());
    auto* print = find<QPushButton>("receipt_preview_print");
    ASSERT_NE(print, nullptr);
    // Makes sure the next click really lands during loading; otherwise the preview staying open
    // would prove nothing.
    ASSERT_TRUE(preview()->state().isLoading());
    QTest::mouseClick(print, Qt::LeftButton); // before the first render has run
    EXPECT_TRUE(overlayOpen("receipt_preview_dialog"));

    // The hold closes the preview while the button is still pressed, which may destroy the button.
    // QPointer turns null in that case, so the release below never touches a deleted widget.
    QPointer<QPushButton> held(print);
    // Pressed without a release, so the wait that follows lets the event loop run until the press
    // counts as a hold.
    QTest::mousePress(print, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("receipt_preview_dialog"); }, 10000))
        << "a hold closes the preview";
    if (held) // the closed dialog may be gone already
        QTest::mouseRelease(held, Qt::LeftButton);
    settle();
    int sheets = 0;
    for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get()))
        sheets += overlay->objectName() == "printer_selection_sheet";
    EXPECT_EQ(sheets, 2) << "the split comes from the order, not from what was rendered";
}

TEST_F(CashierPrintTest, AFailedRenderSaysSoInRedAndPrintStillUsesTheChosenLanguage) {
    // Set before the preview opens, so that its very first render fails.
    emptyPreviews = true;
    const QString device = plugInPrinter();
    const Order order = billOf("1029", QString("ja"), std::nullopt);
    setOrders({order});
    open();
    ReceiptPrintPreviewDialog* dialog = openPreview("cashier_print_receipt_1029");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->state().errorText());
    auto* error = find<QLabel>("receipt_preview_error");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith("Error generating preview: ")) << error->text().toStdString();
    EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(ui::Palette::red700));
    shoot("preview_failed");

    // Korean differs from the order's Japanese, so the printed bytes show which of the two was
    // used. With no previewed picture to compare against, the expectation is rendered from a
    // request.
    dialog->onLanguageSelected("ko");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->state().isLoading(); }, 10000));
    click("receipt_preview_print");
    const QByteArray expected =
        ticketBytes({order, std::nullopt, false, QString("ko"), std::nullopt, {}, {}});
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected);
}

TEST_F(CashierPrintTest, TheQuickJapaneseReceiptPrintsAtOnceOrOpensThePrinterDialog) {
    // An English order, so Japanese output can't have come from the order's own language.
    const Order order = billOf("1030", QString("en"), std::nullopt);
    setOrders({order});
    open();
    click("cashier_quick_ja_1030");
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "no printer anywhere: connect one";
    click("printer_dialog_close");

    // Plugged in only now, so the same button is tried first without a printer and then with one.
    const QString device = plugInPrinter();
    click("cashier_quick_ja_1030");
    EXPECT_EQ(snackText(), "🖨️ Order #1030: Japanese receipt print job sent");
    const QByteArray expected =
        ticketBytes({order, std::nullopt, false, QString("ja"), std::nullopt, {}, {}});
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected) << "in Japanese, whatever the order's language";

    // The printer goes away: the failure that follows is told in red.
    ASSERT_TRUE(QFile::remove(device));
    click("cashier_quick_ja_1030");
    // The failure arrives after the click returns, and the earlier success message may still be
    // showing, so the test waits for the error kind before reading the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackKind() == ui::SnackKind::Error; }, 10000));
    EXPECT_TRUE(snackText().startsWith("❌")) << snackText().toStdString();
}

} // namespace
} // namespace talvorin::test
