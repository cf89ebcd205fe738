// The program's console: a GUI program has none of its own.
#pragma once

namespace talvorin::winhost {

class EngineCalls;
class WindowsCalls;

enum class ConsoleOutcome {
    AttachedToParent, // started from a console: its output goes there
    Opened,           // started by a debugger without a console: a new one
    None,             // no console (or a new one could not be opened)
};

// Attaches to the parent process's console; failing that, and only under a
// debugger, opens a new console and points standard output and error, the
// C++ stream objects and the engine's own streams at it.
ConsoleOutcome setUpConsole(WindowsCalls& windows, EngineCalls& engine);

} // namespace talvorin::winhost
