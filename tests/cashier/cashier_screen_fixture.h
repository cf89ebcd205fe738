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
#include "support/screen_test.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace talvorin::test {

/// Where pictures of the station are written for a person to look at.
inline QString cashierShotFolder() {
    return tempShotFolder(QStringLiteral("cashier"));
}

/// What the printer receives for a picture: reset, raster, feed and cut.
inline QByteArray printedBytesOf(const QByteArray& png) {
    return escpos::encodeJob(QImage::fromData(png));
}

/// The device-file printer, except that previews can be made to come out
/// empty (a render that fails).
class PreviewSwitchHandler : public PrintingHandler {
public:
    PreviewSwitchHandler(std::unique_ptr<PrintingHandler> real, const bool& emptyPreviews)
        : real_(std::move(real))
        , emptyPreviews_(emptyPreviews) {}
    const QStringList& devices() const override { return real_->devices(); }
    std::optional<QString> connectedDevice() const override { return real_->connectedDevice(); }
    bool isConnected() const override { return real_->isConnected(); }
    void init() override { real_->init(); }
    void getDevices() override { real_->getDevices(); }
    std::optional<QString> connect(const QString& device) override {
        return real_->connect(device);
    }
    void disconnect() override { real_->disconnect(); }
    void printOrder(const Order& order, const QStringList& buffetItemIds,
                    const std::optional<QString>& operatorName,
                    const std::optional<QString>& languageCode,
                    const std::optional<QString>& scriptCode, PrintDone done) override {
        real_->printOrder(order, buffetItemIds, operatorName, languageCode, scriptCode,
                          std::move(done));
    }
    void printKitchenOrder(const Order& order, const QStringList& buffetItemIds,
                           const std::optional<QStringList>& categoriesFilter,
                           const std::optional<QString>& operatorName,
                           const std::optional<QString>& languageCode,
                           const std::optional<QString>& scriptCode, PrintDone done) override {
        real_->printKitchenOrder(order, buffetItemIds, categoriesFilter, operatorName,
                                 languageCode, scriptCode, std::move(done));
    }
    QByteArray getReceiptImage(const ReceiptRequest& request) override {
        return emptyPreviews_ ? QByteArray() : real_->getReceiptImage(request);
    }

private:
    std::unique_ptr<PrintingHandler> real_;
    const bool& emptyPreviews_;
};

class CashierScreenTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        fixClock(cashierNow());
        deviceRoot = path(QStringLiteral("dev"));
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = deviceRoot;
            return std::make_unique<PrintingService>(
                s, [this, &s, settings](PrintingHandler::ChangeCallback changed) {
                    return std::make_unique<PreviewSwitchHandler>(
                        getPrintingHandler(std::move(changed), s.preferences(), settings),
                        emptyPreviews);
                });
        };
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
        const QString folder = deviceRoot + QStringLiteral("/usb");
        QDir().mkpath(folder);
        const QString device = folder + QStringLiteral("/lp0");
        QFile file(device);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        PrintingService& printing = scope->printing();
        printing.getDevices();
        EXPECT_FALSE(printing.connect(device));
        settle();
        return device;
    }
    /// What the device file holds (written by prints, without the probe).
    QByteArray deviceBytes(const QString& device) const {
        QFile file(device);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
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
