#pragma once

#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"

#include <memory>
#include <vector>

namespace talvorin::test {

/// A connection service that records what the root and the slots call.
class RecordingSocketService : public SocketService {
public:
    using SocketService::SocketService;
    /// Records the call; no connection is opened (these tests have no server).
    void connect() override { ++connectCalls; }
    void setLocale(const AppLocale& locale) override {
        setLocaleCalls.push_back(locale);
        SocketService::setLocale(locale);
    }
    void notify() { Q_EMIT changed(); }

    int connectCalls = 0;
    std::vector<AppLocale> setLocaleCalls;
};

class RecordingPrintingService : public PrintingService {
public:
    using PrintingService::PrintingService;
    void bindSocketService(SocketService* socket) override {
        ++bindCalls;
        PrintingService::bindSocketService(socket);
    }
    int bindCalls = 0;
};

/// An app scope whose slots hold the recording services and an English
/// locale provider, with its preferences in a fresh folder.
class RecordingScopeTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        AppScope::Factories f;
        f.socket = [this](AppScope& s) {
            auto p = std::make_unique<RecordingSocketService>(s);
            socket = p.get();
            return p;
        };
        f.printing = [this](AppScope& s) {
            auto p = std::make_unique<RecordingPrintingService>(s);
            printing = p.get();
            return p;
        };
        f.locale = [](AppScope&) {
            const QLocale en(QStringLiteral("en_US"));
            return std::make_unique<LocaleProvider>(LocaleProvider::Platform{
                [en] { return QList<QLocale>{en}; }, [] { return QUrl(); }});
        };
        scope = std::make_unique<AppScope>(plugins.registry, *prefs, f);
    }

    FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    RecordingSocketService* socket = nullptr;
    RecordingPrintingService* printing = nullptr;
};

} // namespace talvorin::test
