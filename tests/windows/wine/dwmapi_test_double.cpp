// A test double of dwmapi.dll that the program loads from its own folder:
// every window attribute it is asked to set is recorded in the engine test
// double's log ("dwm attribute <id> = <value>"), so the tests see the title
// bar's dark mode switch.
#include "engine_test_double.h"

#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    char line[128];
    if (value && size == sizeof(BOOL)) {
        std::snprintf(line, sizeof(line), "dwm attribute %lu = %d", attribute,
                      *static_cast<const BOOL*>(value));
    } else {
        std::snprintf(line, sizeof(line), "dwm attribute %lu of %lu bytes", attribute, size);
    }
    engine_test_double_record(line);
    return IsWindow(window) ? S_OK : E_HANDLE;
}
