// The kitchen display's dialogs over fed store events and a printer device
// in the test's folder: the ticket preview from a card's print button and
// what its Print writes, the ways out when nothing can print, the recipe
// button and dialog, and the printer dialogs of the kitchen and of the
// workbench. Pictures of each dialog in Japanese, English and Chinese.
#include "generated/app_localizations.h"
#include "kitchen_print_fixture.h"
#include "widgets/printer_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "platform/ui/switch_button.h"

namespace talvorin::test {
namespace {

using ui::SnackKind;

// Replaces all the names that kitchenDish gave, so titles and pictures change with the screen's
// language.
MenuItem namedDish(const QString& id, const QString& category, const QString& en,
                   const QString& ja, const QString& zh) {
    MenuItem m = kitchenDish(id, category);
    m.names = LanguageMap{{"en", en}, {"ja", ja}, {"zh", zh}};
    return m;
}

/// Table 5: two gyoza and a beer, the gyoza with a recipe in English only.
Order tableFive() {
    MenuItem gyoza = namedDish("101", "Dishes", "Gyoza", "餃子", "饺子");
    // Set before the lines are built, because each line carries its own menuItem. With no Japanese
    // or Chinese text, those screens have to fall back to English.
    gyoza.practice = LanguageMap{{"en", "Pan-fry 6 min.\nSteam 2 min with a lid.\nServe crisp side up."}};
    const MenuItem beer = namedDish("350", "AlcoholicBeverages", "Draft beer", "生ビール", "生啤酒");
    // Two lines share dish 101 and one is a drink, so the kitchen role gets one ticket of two
    // lines and the manager role gets two tickets.
    return korder("o5", "5",
                  {kline("o5-1", gyoza), kline("o5-2", gyoza), kline("o5-3", beer)},
                  QString("Aiko"));
}

class KitchenDialogsTest : public KitchenPrintTest {
protected:
    // The orders are in place before the screen opens, so its first cards already show them and a
    // test can tap a tool right away.
    void openWith(const QList<Order>& orders, std::optional<QString> role) {
        setOrders(orders);
        open(false, std::move(role));
    }
    // Looked up anew on each call, because a row is only a position among the cards now on screen
    // and may shift when orders, menu or language change.
    int gyozaRow() const { return cardRow(*screen, "101", OrderStatus::pending); }
};

TEST_F(KitchenDialogsTest, ThePrintButtonPreviewsTheKitchenTicketAndPrintsWhatItShows) {
    // Plugged in before the screen opens, so that Print finds a device and writes the ticket
    // instead of offering the printer dialog.
    const QString device = plugInPrinter();
    openWith({tableFive()}, QString("kitchen"));
    tapTool(gyozaRow(), CardTool::print);
    KitchenTicketPreview* preview = waitForPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->tickets().size(), 1) << "the kitchen's ticket only";
    EXPECT_EQ(preview->tickets()[0].items.size(), 2);
    EXPECT_EQ(preview->language(), (kitchen::PrintingLanguage{"en", std::nullopt}));
    ASSERT_EQ(preview->images().size(), 1);
    // Renders the same ticket a second time with the preview's own settings and expects an equal
    // image, which ties the preview to the printing service's capture.
    EXPECT_EQ(preview->images()[0],
              scope->printing().getReceiptImage(preview->tickets()[0], true, std::nullopt, "en",
                                                std::nullopt))
        << "the same capture that prints, in the screen's language";
    EXPECT_NE(shown("kitchen_preview_image_0"), nullptr);

    // Worked out before the click: Print closes the preview, so its images must not be read
    // through the pointer afterwards.
    const QByteArray expected = printedBytesOf(preview->images()[0]);
    click("kitchen_preview_print");
    EXPECT_FALSE(overlayOpen("kitchen_preview_dialog"));
    // The bytes may reach the device after the click returns, so wait for the full length first
    // and compare the content only then.
    ASSERT_TRUE(waitForBytes(device, expected.size()));
    EXPECT_EQ(deviceBytes(device), expected) << "byte for byte the previewed ticket";
}

// The role "manager" takes lines of both kinds, so table 5 splits into a ticket with the two gyoza
// and one with the beer. Holding the button instead of clicking it leads to a printer choice for
// each of them.
TEST_F(KitchenDialogsTest, AStationOfEveryLinePreviewsKitchenThenBarAndAHoldOffersAPrinterPerTicket) {
    openWith({tableFive()}, QString("manager"));
    tapTool(gyozaRow(), CardTool::print);
    KitchenTicketPreview* preview = waitForPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->images().size(), 2);
    EXPECT_EQ(preview->tickets()[0].items[0].menuItem.id, "101") << "kitchen first";
    EXPECT_EQ(preview->tickets()[1].items[0].menuItem.id, "350");

    auto* print = find<QPushButton>("kitchen_preview_print");
    ASSERT_NE(print, nullptr);
    // Closing the preview can delete the button while it is still pressed; the QPointer then turns
    // null, where a plain pointer would dangle.
    QPointer<QPushButton> held(print);
    // Pressed without a release, so that the hold can run its course while the wait below keeps
    // the event loop going, for 10 seconds at most.
    QTest::mousePress(print, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlayOpen("kitchen_preview_dialog"); }, 10000))
        << "a hold closes the preview";
    // Ends the press if the button outlived the dialog, so no mouse button stays down for the
    // steps that follow.
    if (held)
        QTest::mouseRelease(held, Qt::LeftButton);
    settle();
    EXPECT_EQ(openSheets(), 2) << "one selection sheet per ticket";
}

// No device is added here. The preview still appears, since rendering needs no printer; the lack
// of one shows only when Print is clicked.
TEST_F(KitchenDialogsTest, WithNoPrinterAnywherePrintSaysSoInRedAndOpensThePrinterDialog) {
    openWith({tableFive()}, QString("kitchen"));
    tapTool(gyozaRow(), CardTool::print);
    ASSERT_NE(waitForPreview(), nullptr);
    click("kitchen_preview_print");
    EXPECT_FALSE(overlayOpen("kitchen_preview_dialog"));
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "a way to connect one";
    EXPECT_EQ(snackKind(), SnackKind::Error);
    EXPECT_EQ(snackText(), "No printer found: nothing was printed");
    EXPECT_NE(find("printer_dialog_auto_print"), nullptr) << "the kitchen's variant";
}

TEST_F(KitchenDialogsTest, ARenderThatFailsClosesTheLoadingDialogAndSaysWhyInRed) {
    // Set before the tap, because the tap is what starts the render.
    emptyPreviews = true;
    openWith({tableFive()}, QString("kitchen"));
    tapTool(gyozaRow(), CardTool::print);
    // Waits for the render itself and not for a preview, as no preview opens in this case.
    ASSERT_TRUE(waitForRenders());
    settle();
    EXPECT_FALSE(overlayOpen("kitchen_preview_dialog"));
    EXPECT_EQ(snackKind(), SnackKind::Error);
    EXPECT_EQ(snackText(), "Error generating preview: There is nothing to print");
}

TEST_F(KitchenDialogsTest, APrintButtonOfAnOrderThatIsGoneDoesNothing) {
    openWith({tableFive()}, QString("kitchen"));
    // Read while the order is still in the store, so the tap below lands on the card that was left
    // behind.
    const int row = gyozaRow();
    // The store drops the order, the card is still on screen until the next
    // refresh.
    socket->feed("initial_orders", ordersJson({}));
    // Makes sure the order is really gone, otherwise the missing dialogs below would prove nothing
    // about a stale card.
    ASSERT_TRUE(socket->orders().isEmpty());
    tapTool(row, CardTool::print);
    // Not even the loading dialog may open: the order has to be found before any rendering begins.
    EXPECT_FALSE(overlayOpen("kitchen_preview_loading"));
    EXPECT_FALSE(overlayOpen("kitchen_preview_dialog"));
}

TEST_F(KitchenDialogsTest, TheRecipeShowsOnlyForADishWithOneAndFallsBackToEnglish) {
    scope->locale().setLocale(AppLocale::ja());
    openWith({tableFive()}, QString("manager"));
    const int beer = cardRow(*screen, "350", OrderStatus::pending);
    ASSERT_GE(beer, 0);
    // An empty rectangle means that the card does not offer the tool. The beer has no recipe but
    // can still be printed.
    EXPECT_TRUE(screen->cardView()->toolRect(beer, CardTool::recipe).isEmpty());
    EXPECT_FALSE(screen->cardView()->toolRect(beer, CardTool::print).isEmpty());

    // The tooltip stays "Recipe" on a Japanese screen, while the dialog's title below uses the
    // label of the language.
    EXPECT_EQ(KitchenCardView::toolTipOf(CardTool::recipe, scope->l10n()), "Recipe");
    EXPECT_EQ(KitchenCardView::toolTipOf(CardTool::print, scope->l10n()),
              scope->l10n().printKitchen());
    tapTool(gyozaRow(), CardTool::recipe);
    ui::Dialog* recipe = dialog("kitchen_recipe_dialog");
    ASSERT_NE(recipe, nullptr);
    // Label and dish name are Japanese although the text under them is English: the fallback
    // applies to the recipe alone.
    EXPECT_EQ(recipe->titleLabel()->text(), "作り方: #101 餃子");
    auto* text = find<QLabel>("kitchen_recipe_text");
    ASSERT_NE(text, nullptr);
    // The recipe's newlines arrive as <br>, since a rich text label would otherwise run the steps
    // together.
    EXPECT_TRUE(text->text().contains("Pan-fry 6 min.<br>Steam 2 min")) << "line breaks kept";
    click("kitchen_recipe_close");
    EXPECT_FALSE(overlayOpen("kitchen_recipe_dialog"));
}

TEST_F(KitchenDialogsTest, TheMenusRecipeReplacesTheLinesCopyAndShowsUpWithTheMenu) {
    Order order = tableFive();
    // Strips the recipe from the lines' copies, so that one seen later can only come from the
    // menu.
    for (OrderItem& l : order.items)
        l.menuItem.practice.reset();
    openWith({order}, QString("kitchen"));
    EXPECT_TRUE(screen->cardView()->toolRect(gyozaRow(), CardTool::recipe).isEmpty());

    // Taken from the stripped line, so the menu entry has the same id, 101, by which the card
    // finds its recipe.
    MenuItem live = order.items[0].menuItem;
    live.practice = LanguageMap{{"en", "Fold twelve pleats."}};
    // The menu arrives while the screen is open, and the recipe tool has to appear without opening
    // the screen again.
    feed("menu_data", menuJson({live}));
    ASSERT_FALSE(screen->cardView()->toolRect(gyozaRow(), CardTool::recipe).isEmpty());
    tapTool(gyozaRow(), CardTool::recipe);
    auto* text = find<QLabel>("kitchen_recipe_text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("Fold twelve pleats."));
}

TEST_F(KitchenDialogsTest, TheKitchenPrinterDialogSwitchesAutoPrintAndConnectsInPlace) {
    open();
    auto* button = find<QToolButton>("kitchen_printer_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Printer");
    // Added after the screen opened and before the dialog does, so only the scan made on opening
    // the dialog can list it.
    const QString device = addDevice();
    click(button);
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    auto* autoPrint = find<ui::SwitchButton>("printer_dialog_auto_print");
    ASSERT_NE(autoPrint, nullptr);
    EXPECT_FALSE(autoPrint->isChecked());
    // One click has to reach the printing service, the switch and the stored preference together;
    // there is no confirming step.
    click(autoPrint);
    EXPECT_TRUE(scope->printing().autoPrintKitchen()) << "at once";
    EXPECT_TRUE(autoPrint->isChecked());
    EXPECT_EQ(prefs->getBool("auto_print_kitchen"), true);
    // The kitchen's variant has neither a heading over the devices nor a refresh button.
    EXPECT_EQ(find("printer_dialog_devices_heading"), nullptr);
    EXPECT_EQ(find<QPushButton>("printer_dialog_refresh"), nullptr);

    ASSERT_NE(shown("printer_dialog_device_0"), nullptr) << "the rescan at opening found it";
    click("printer_dialog_device_0");
    EXPECT_TRUE(scope->printing().isConnected());
    EXPECT_EQ(find<QLabel>("printer_dialog_status_title")->text(), device);
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "the kitchen's dialog stays open";
    click("printer_dialog_close");
    EXPECT_FALSE(overlayOpen("printer_dialog"));
}

TEST_F(KitchenDialogsTest, TheWorkbenchPrinterDialogClosesOnAConnectionAndStaysOnAFailure) {
    open();
    // Opened directly with the Workbench kind, because the kitchen screen's own button leads to
    // the kitchen's variant.
    showPrinterDialog(screen, *scope, PrinterDialogKind::Workbench);
    settle();
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    EXPECT_EQ(find<QLabel>("printer_dialog_status_title")->text(), "No printer connected");
    auto* none = find<QLabel>("printer_dialog_no_devices");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), "No printer connected") << "twice with no device at all";
    EXPECT_EQ(find<QPushButton>("printer_dialog_close")->text(), "Cancel");
    EXPECT_EQ(find("printer_dialog_auto_print"), nullptr);

    // The dialog is already open, so the new device is listed only after a refresh.
    const QString device = addDevice();
    click("printer_dialog_refresh");
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    ASSERT_NE(shown("printer_dialog_device_0"), nullptr);
    // The row from the last scan stays on screen, so the click tries to connect to a device file
    // that no longer exists.
    ASSERT_TRUE(QFile::remove(device)); // gone since the scan
    click("printer_dialog_device_0");
    EXPECT_FALSE(scope->printing().isConnected());
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "a failure keeps it open";
    EXPECT_EQ(find<QLabel>("printer_dialog_status_title")->text(), "No printer connected");
    EXPECT_EQ(snackKind(), SnackKind::Error);

    // A fresh device and another scan, to show that the dialog left open by the failure can still
    // connect. The new one takes row 0, as the removed device is no longer listed.
    addDevice();
    click("printer_dialog_refresh");
    click("printer_dialog_device_0");
    EXPECT_TRUE(scope->printing().isConnected());
    EXPECT_FALSE(overlayOpen("printer_dialog")) << "a connection closes it";
}

TEST_F(KitchenDialogsTest, PicturesOfEveryDialogInJapaneseEnglishAndChinese) {
    // Two devices, because the workbench picture below connects to the second row, device_1.
    addDevice();
    addDevice("lp1");
    scope->printing().getDevices();
    openWith({tableFive()}, QString("manager"));
    const std::pair<AppLocale, const char*> languages[] = {
        {AppLocale::ja(), "ja"}, {AppLocale::en(), "en"}, {AppLocale::zh(), "zh"}};
    for (const auto& [locale, code] : languages) {
        SCOPED_TRACE(code);
        scope->locale().setLocale(locale);
        settle();
        const QString suffix = QString::fromLatin1(code);
        tapTool(gyozaRow(), CardTool::print);
        ASSERT_NE(waitForPreview(), nullptr);
        shoot("dialog_preview_" + suffix);
        // Each dialog is closed before the next one opens, so that a picture shows one dialog
        // only.
        click("kitchen_preview_cancel");

        tapTool(gyozaRow(), CardTool::recipe);
        shoot("dialog_recipe_" + suffix);
        click("kitchen_recipe_close");

        screen->showPrinterDialog();
        settle();
        shoot("dialog_printer_kitchen_" + suffix);
        click("printer_dialog_close");

        showPrinterDialog(screen, *scope, PrinterDialogKind::Workbench);
        settle();
        // Connecting closes the workbench's dialog, so it is opened a second time to picture it
        // with a printer connected.
        click("printer_dialog_device_1");
        showPrinterDialog(screen, *scope, PrinterDialogKind::Workbench);
        settle();
        shoot("dialog_printer_workbench_" + suffix);
        click("printer_dialog_close");
        // Undoes the connection, so the next language starts without a printer and its kitchen
        // dialog looks the same as in the first round.
        scope->printing().disconnect();
    }
    // Taken after the loop, so the cards appear in its last language, Chinese.
    shoot("kitchen_cards_with_tools");
}

} // namespace
} // namespace talvorin::test
