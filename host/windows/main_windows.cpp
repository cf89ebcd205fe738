// The Windows program: everything it does is in runHost, over the real
// Windows, engine and plugin calls.
#include "host_main.h"
#include "system_engine_calls.h"
#include "system_windows_calls.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return talvorin::winhost::runHost(talvorin::winhost::systemWindowsCalls(),
                                      talvorin::winhost::systemEngineCalls());
}
