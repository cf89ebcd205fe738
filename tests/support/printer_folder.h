#pragma once

// Printing into a folder, for screen tests of printing: the real
// device-file printer on a device folder inside the test's own folder, whose
// previews can be made to come out empty (a render that fails), printer
// device files made there, and what a print wrote to one.

#include "app_scope.h"
#include "platform/escpos_encoder.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <memory>

namespace talvorin::test {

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

/// The printing slot of a scope: the device-file printer on `deviceRoot`,
/// its previews empty while `emptyPreviews` is true (read at each preview).
inline std::function<std::unique_ptr<PrintingService>(AppScope&)>
printingInFolder(const QString& deviceRoot, const bool& emptyPreviews) {
    return [deviceRoot, &emptyPreviews](AppScope& s) {
        PrintingHandlerSettings settings;
        settings.deviceRoot = deviceRoot;
        return std::make_unique<PrintingService>(
            s, [&s, settings, &emptyPreviews](PrintingHandler::ChangeCallback changed) {
                return std::make_unique<PreviewSwitchHandler>(
                    getPrintingHandler(std::move(changed), s.preferences(), settings),
                    emptyPreviews);
            });
    };
}

/// Makes the printer device file "<deviceRoot>/usb/<name>" (empty) and
/// returns its path.
inline QString addPrinterDevice(const QString& deviceRoot,
                                const QString& name = QStringLiteral("lp0")) {
    QDir().mkpath(deviceRoot + QStringLiteral("/usb"));
    const QString device = deviceRoot + QStringLiteral("/usb/") + name;
    QFile file(device);
    (void)file.open(QIODevice::WriteOnly);
    return device;
}

/// What a device file holds.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What the printer receives for a picture: reset, raster, feed and cut.
inline QByteArray printedBytesOf(const QByteArray& png) {
    return escpos::encodeJob(QImage::fromData(png));
}

} // namespace talvorin::test
