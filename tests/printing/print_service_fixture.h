#pragma once

// The printing service over a fake printer, bound to a connection service
// that is fed store events directly and records the relay commands it is
// asked to send (the store here refuses every connection).

#include "app_scope.h"
#include "platform/preference_store.h"
#include "receipt_fixtures.h"
#include "services/locale_provider.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace talvorin::test {

/// A printer handler that records its prints and ends each one later with
/// the outcome set in `nextOutcome`.
class FakePrintingHandler : public PrintingHandler {
public:
    struct Print {
        bool kitchen = false;
        Order order;
        QStringList buffetItemIds;
        std::optional<QStringList> categoriesFilter;
        std::optional<QString> operatorName, language, script;
        QStringList lineIds() const {
            QStringList ids;
            for (const OrderItem& l : order.items)
                ids.append(l.id);
            return ids;
        }
    };

    explicit FakePrintingHandler(ChangeCallback onChanged)
        : onChanged_(std::move(onChanged)) {}

    const QStringList& devices() const override { return devices_; }
    std::optional<QString> connectedDevice() const override { return connected_; }
    bool isConnected() const override { return connected_.has_value(); }
    void init() override { ++initCalls; }
    void getDevices() override { changed(); }
    std::optional<QString> connect(const QString& device) override {
        if (!devices_.contains(device)) {
            connected_.reset();
            changed();
            return QStringLiteral("Device file does not exist");
        }
        connected_ = device;
        changed();
        return std::nullopt;
    }
    void disconnect() override {
        connected_.reset();
        changed();
    }
    void printOrder(const Order& order, const QStringList& buffetItemIds,
                    const std::optional<QString>& operatorName,
                    const std::optional<QString>& languageCode,
                    const std::optional<QString>& scriptCode, PrintDone done) override {
        record({false, order, buffetItemIds, std::nullopt, operatorName, languageCode, scriptCode},
               std::move(done));
    }
    void printKitchenOrder(const Order& order, const QStringList& buffetItemIds,
                           const std::optional<QStringList>& categoriesFilter,
                           const std::optional<QString>& operatorName,
                           const std::optional<QString>& languageCode,
                           const std::optional<QString>& scriptCode, PrintDone done) override {
        record(
            {true, order, buffetItemIds, categoriesFilter, operatorName, languageCode, scriptCode},
            std::move(done));
    }
    QByteArray getReceiptImage(const ReceiptRequest&) override { return QByteArrayLiteral("png"); }

    /// Lists a device and connects it, as a printer found at start would be.
    void plugIn(const QString& device = QStringLiteral("/dev/usb/lp0")) {
        devices_ = {device};
        (void)connect(device);
    }

    std::vector<Print> prints;
    PrintOutcome nextOutcome = PrintOutcome::ok();
    int initCalls = 0;

private:
    void changed() {
        if (onChanged_)
            onChanged_();
    }
    void record(Print print, PrintDone done) {
        prints.push_back(std::move(print));
        const PrintOutcome outcome =
            connected_ ? nextOutcome
                       : PrintOutcome::failure(QStringLiteral("Printer not connected"));
        QTimer::singleShot(0, &context_, [done = std::move(done), outcome] {
            if (done)
                done(outcome);
        });
    }

    ChangeCallback onChanged_;
    QStringList devices_;
    std::optional<QString> connected_;
    QObject context_;
};

/// A connection service fed store events directly; it records the relay
/// commands (which go nowhere: the store refuses the connection).
class RelaySocketService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;

    bool requestRemotePrint(const RemotePrintJob& job) override {
        requests.push_back(job);
        return SocketService::requestRemotePrint(job) || sendsSucceed;
    }
    bool sendRemotePrintAck(const RemotePrintAck& ack) override {
        acks.push_back(ack);
        return SocketService::sendRemotePrintAck(ack);
    }
    void refreshOnlinePrinters() override {
        ++refreshCalls;
        SocketService::refreshOnlinePrinters();
    }
    /// Feeds "online_printers_updated" with these nodes.
    void listNodes(const Json& nodes) { deliverEvent("online_printers_updated", nodes); }
    void feed(const char* event, const Json& payload) { deliverEvent(event, payload); }

    std::vector<RemotePrintJob> requests;
    std::vector<RemotePrintAck> acks;
    int refreshCalls = 0;
    /// Pretend that requests reach the store (the store here is refused).
    bool sendsSucceed = false;
};

/// The app scope with the relay socket service and a printing service over
/// a fake printer, preferences in a fresh folder.
class PrintServiceTest : public TempDirTest {
protected:
    using Json = SocketService::Json;

    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), QStringLiteral("http://127.0.0.1:1"));
        prefs->setString(QStringLiteral("terminal_device_id"), QStringLiteral("dev_self0001"));
        prefs->setString(QStringLiteral("terminal_device_name"), QStringLiteral("收银台一号"));
    }
    void TearDown() override {
        scope.reset();
        prefs.reset();
    }

    /// Builds the scope; the printing service is created on first read.
    void makeScope() {
        AppScope::Factories f;
        f.socket = [this](AppScope& s) {
            auto p = std::make_unique<RelaySocketService>(s);
            socket = p.get();
            return p;
        };
        f.printing = [this](AppScope& s) {
            return std::make_unique<PrintingService>(
                s, PrintingService::HandlerFactory([this](PrintingHandler::ChangeCallback cb) {
                    auto h = std::make_unique<FakePrintingHandler>(std::move(cb));
                    printer = h.get();
                    return h;
                }));
        };
        f.locale = [this](AppScope&) {
            const QLocale locale = uiLocale;
            return std::make_unique<LocaleProvider>(LocaleProvider::Platform{
                [locale] { return QList<QLocale>{locale}; }, [] { return QUrl(); }});
        };
        scope = std::make_unique<AppScope>(plugins.registry, *prefs, f);
    }
    /// The scope and the printing service with a connected printer.
    PrintingService& startWithPrinter() {
        makeScope();
        PrintingService& p = scope->printing();
        printer->plugIn();
        return p;
    }
    /// Lets queued stream elements and print outcomes arrive.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    FakePlugins plugins;
    /// The platform locale the UI language comes from (before makeScope).
    QLocale uiLocale{QStringLiteral("en_US")};
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    RelaySocketService* socket = nullptr;
    FakePrintingHandler* printer = nullptr;
};

/// A printer node object as the store lists it.
inline nlohmann::ordered_json node(const char* id, const char* name, const char* role) {
    return {{"deviceId", id},
            {"deviceName", name},
            {"role", role},
            {"printerName", "热敏小票机"},
            {"isConnected", true}};
}

} // namespace talvorin::test
