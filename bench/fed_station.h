#pragma once
// The world of a station screen in a benchmark: the theme, preferences in a
// temporary folder, a connection service that opens no connection and takes
// store events from the benchmark (test::FedSocketService), English texts
// and a shown window frame. Header-only, so benchmarks need no test library.

#include "app_scope.h"
#include "platform/clock.h"
#include "platform/native_plugins.h"
#include "platform/preference_store.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/theme.h"
#include "services/locale_provider.h"
#include "support/fed_socket_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace talvorin::bench {

struct FedStation {
    /// `now` fixes the clock first, when given; `prepare` fills the
    /// preferences before the services are made.
    explicit FedStation(QSize size, std::optional<DateTime> now = std::nullopt,
                        const std::function<void(PreferenceStore&)>& prepare = {}) {
        if (now)
            clock.emplace(*now);
        ui::Theme().apply(*qApp);
        prefs = std::make_unique<PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
        if (prepare)
            prepare(*prefs);
        AppScope::Factories f;
        f.socket = [this](AppScope& s) {
            auto p = std::make_unique<test::FedSocketService>(s);
            socket = p.get();
            return p;
        };
        f.locale = [](AppScope&) {
            return std::make_unique<LocaleProvider>(LocaleProvider::Platform{
                [] { return QList<QLocale>{QLocale(QStringLiteral("en_US"))}; },
                [] { return QUrl(); }});
        };
        scope = std::make_unique<AppScope>(plugins, *prefs, f);
        scope->socket();
        frame = std::make_unique<ui::MainWindowFrame>();
        frame->resize(size);
        frame->show();
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::optional<Clock::Fixed> clock;
    QTemporaryDir dir;
    NativePluginRegistry plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    test::FedSocketService* socket = nullptr;
    std::unique_ptr<ui::MainWindowFrame> frame;

    virtual ~FedStation() = default;
    FedStation(const FedStation&) = delete;
    FedStation& operator=(const FedStation&) = delete;
};

/// The stations that a program's benchmarks share. runOffscreen frees them
/// while the application still exists: widgets that outlive it crash the
/// program at exit.
inline std::vector<std::unique_ptr<FedStation>>& sharedStations() {
    static std::vector<std::unique_ptr<FedStation>> stations;
    return stations;
}

/// One station of type T, made on first use and kept until the benchmarks
/// end. Each distinct key gives its own station, made with the key when T
/// takes one (e.g. one station per menu size).
template <typename T, int Key = 0> T& sharedStation() {
    static T* station = [] {
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, int>)
            made = std::make_unique<T>(Key);
        else
            made = std::make_unique<T>();
        T* raw = made.get();
        sharedStations().push_back(std::move(made));
        return raw;
    }();
    return *station;
}

/// The main program of a station benchmark: an offscreen application, then
/// every benchmark registered.
inline int runOffscreen(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorin"));
    QApplication::setApplicationName(QStringLiteral("talvorin-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Last made, first freed (each may have fixed the clock over the one before).
    while (!sharedStations().empty())
        sharedStations().pop_back();
    return 0;
}

} // namespace talvorin::bench
