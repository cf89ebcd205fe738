#pragma once

// The cashier station in a shown 1280 x 720 window frame, over a connection
// service that the test feeds with store events, the clock fixed at
// cashierNow(), and the real printing service whose printer device folder
// lies in the test's own folder (so prints land in a file the test reads).

#include "cashier_fixtures.h"
#include "platform/escpos_encoder.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/cashier/order_action_bar.h"
#include "screens/cashier/order_board.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"
#include "support/printer_folder.h"
#include "support/screen_test.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace talvorin::test {

/// Where pictures of the station are written for a person to look at.
inline QString cashierShotFolder() {
    return tempShotFolder(QStringLiteral("cashier"));
}

class CashierScreenTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(cashierNow());
        deviceRoot = path(QStringLiteral("dev"));
        AppScope::Factories f;
        f.printing = printingInFolder(deviceRoot, emptyPreviews);
        startFedScope(f);
        showFrame({1280, 720});
        setShotFolder(cashierShotFolder());
    }

    CashierScreen& open(bool embedded = false) {
        screen = FedScreenTest::open(new CashierScreen(*scope, embedded));
        return *screen;
    }
    void setOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    void receive(const Order& order) { feed("order_received", order.toJson()); }
    void updateOrder(const Order& order) { feed("order_status_updated", order.toJson()); }

    /// A printer device file under the test's device folder, connected.
    QString plugInPrinter() {
        const QString device = addPrinterDevice(deviceRoot);
        PrintingService& printing = scope->printing();
        printing.getDevices();
        EXPECT_FALSE(printing.connect(device));
        settle();
        return device;
    }
    /// What the device file holds (written by prints, without the probe).
    QByteArray deviceBytes(const QString& device) const { return fileBytes(device); }
    /// Waits until the device holds at least `size` bytes.
    bool waitForBytes(const QString& device, qsizetype size) {
        return QTest::qWaitFor([&] { return deviceBytes(device).size() >= size; }, 10000);
    }

    cashier::OrderBoard* liveBoard() const { return screen->liveBoard(); }
    cashier::OrderCard* card(const QString& orderId) const {
        return screen->liveBoard()->card(orderId);
    }

    QString deviceRoot;
    /// Previews come out empty, as a render that fails.
    bool emptyPreviews = false;
    CashierScreen* screen = nullptr;
};

} // namespace talvorin::test
