/*
 * Runs the host from start to exit code on the calling thread. The order is console, COM, window,
 * message loop, and the loop's return begins the shutdown. Having no console does not stop the
 * run, as the outcome of setUpConsole is ignored.
 */
#include "host_main.h"

#include "console_setup.h"
#include "engine_window.h"
#include "host_rules.h"
#include "windows_calls.h"

#include <memory>

namespace talvorin::winhost {

int runHost(WindowsCalls& windows, EngineCalls& engine) {
    setUpConsole(windows, engine);
    // CoUninitialize only balances an initialisation that succeeded.
    const bool comInitialized = windows.initializeCom();

    EngineProject project = EngineProject::fromDataFolder();
    project.arguments = entryPointArguments(windows.splitCommandLine());

    auto window = std::make_unique<EngineWindow>(windows, engine, std::move(project));
    if (!window->create(u"talvorin", Point{10, 10}, Size{1280, 720})) {
        // The window, with any engine it started, goes before COM is closed.
        window.reset();
        if (comInitialized) {
            windows.uninitializeCom();
        }
        return kExitWindowNotCreated;
    }
    window->setQuitOnClose(true);

    windows.runMessageLoop();

    if (comInitialized) {
        windows.uninitializeCom();
    }
    window.reset();
    return kExitSuccess;
}

} // namespace talvorin::winhost
