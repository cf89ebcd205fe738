#pragma once
// Another terminal of the store in a peer test: its own preferences (the
// peer's address, a terminal id and name), its own scope and its own printer
// device folder, so that two terminals can talk through the store peer and
// one can be the other's printer node.

#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/printing_handler.h"
#include "services/printing_service.h"
#include "support/fake_plugins.h"

#include <QDir>
#include <QString>

#include <memory>

namespace talvorin::test {

struct PeerTerminal {
    PeerTerminal(const QString& folder, const QString& serverUrl, const QString& deviceId,
                 const QString& deviceName) {
        QDir().mkpath(folder);
        prefs = std::make_unique<PreferenceStore>(folder + QStringLiteral("/prefs.json"));
        prefs->setString(QStringLiteral("custom_server_url"), serverUrl);
        prefs->setString(QStringLiteral("terminal_device_id"), deviceId);
        prefs->setString(QStringLiteral("terminal_device_name"), deviceName);
        deviceRoot = folder + QStringLiteral("/dev");
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = deviceRoot;
            return std::make_unique<PrintingService>(s, settings);
        };
        scope = std::make_unique<AppScope>(plugins.registry, *prefs, f);
    }
    ~PeerTerminal() { scope.reset(); }

    FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    /// Printers of this terminal are "<deviceRoot>/usb/lp*".
    QString deviceRoot;
    std::unique_ptr<AppScope> scope;
};

} // namespace talvorin::test
