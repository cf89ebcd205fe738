// The host program's run, from the console to the end of the message loop.
#pragma once

namespace talvorin::winhost {

class EngineCalls;
class WindowsCalls;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWindowNotCreated = 1;

// Opens the console, starts COM, creates the engine's window on the folder
// "data" with the command line's arguments and runs the message loop until
// the window is closed. Returns the program's exit code: 0 after the window
// was closed, 1 when it could not be created (nothing is shown then).
int runHost(WindowsCalls& windows, EngineCalls& engine);

} // namespace talvorin::winhost
