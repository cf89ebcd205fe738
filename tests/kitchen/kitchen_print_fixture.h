#pragma once

// The kitchen display over fed store events, as kitchen_screen_fixture.h,
// with the real printing service on a printer device folder inside the
// test's own folder: what a print writes lands in a file the test reads.

#include "kitchen_screen_fixture.h"
#include "screens/kitchen/kitchen_dialogs.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"
#include "support/printer_folder.h"

#include <QFile>
#include <QImage>

namespace talvorin::test {

class KitchenPrintTest : public KitchenScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(kT0());
        deviceRoot = path(QStringLiteral("dev"));
        AppScope::Factories f;
        f.printing = printingInFolder(deviceRoot, emptyPreviews);
        startFedScope(f);
        showFrame({1280, 800});
        setShotFolder(kitchenShotFolder());
    }

    /// A printer device file under the device folder, listed (not connected).
    QString addDevice(const QString& name = QStringLiteral("lp0")) {
        return addPrinterDevice(deviceRoot, name);
    }
    /// A printer device, connected.
    QString plugInPrinter() {
        const QString device = addDevice();
        scope->printing().getDevices();
        EXPECT_FALSE(scope->printing().connect(device));
        settle();
        return device;
    }
    QByteArray deviceBytes(const QString& device) const { return fileBytes(device); }
    bool waitForBytes(const QString& device, qsizetype size) {
        return QTest::qWaitFor([&] { return deviceBytes(device).size() >= size; }, 10000);
    }

    /// Taps a tool of the card in `row`, as a cook would.
    void tapTool(int row, CardTool tool) {
        KitchenCardView* view = screen->cardView();
        view->scrollTo(view->model()->index(row, 0));
        const QRect r = view->toolRect(row, tool);
        ASSERT_FALSE(r.isEmpty()) << "the card has no such tool";
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }
    /// The open preview, once its pictures are made.
    KitchenTicketPreview* waitForPreview() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlayOpen("kitchen_preview_dialog"); }, 10000));
        settle();
        return shown<KitchenTicketPreview>(QStringLiteral("kitchen_preview_content"));
    }
    /// The loading dialog has gone (the renders ended one way or another).
    bool waitForRenders() {
        return QTest::qWaitFor([&] { return !overlayOpen("kitchen_preview_loading"); }, 10000);
    }
    int openSheets() const {
        int sheets = 0;
        for (ui::ModalOverlay* overlay : ui::ModalOverlay::openOverlays(frame.get()))
            sheets += overlay->objectName() == QStringLiteral("printer_selection_sheet");
        return sheets;
    }

    QString deviceRoot;
    /// Previews come out empty, as a render that fails.
    bool emptyPreviews = false;
};

} // namespace talvorin::test
