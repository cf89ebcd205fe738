#include "console_setup.h"

#include "engine_calls.h"
#include "windows_calls.h"

namespace talvorin::winhost {

ConsoleOutcome setUpConsole(WindowsCalls& windows, EngineCalls& engine) {
    if (windows.attachParentConsole()) {
        return ConsoleOutcome::AttachedToParent;
    }
    if (!windows.isDebuggerPresent() || !windows.allocateConsole()) {
        return ConsoleOutcome::None;
    }
    // A stream that cannot be reopened on the console keeps writing where
    // standard output goes.
    for (const int descriptor : {1, 2}) {
        if (!windows.reopenStandardStreamOnConsole(descriptor)) {
            windows.duplicateStandardOutputOnto(descriptor);
        }
    }
    windows.syncStandardStreamObjects();
    engine.resyncOutputStreams();
    return ConsoleOutcome::Opened;
}

} // namespace talvorin::winhost
