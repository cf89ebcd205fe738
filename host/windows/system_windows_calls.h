// The real Windows calls behind WindowsCalls (Windows only).
#pragma once

#include "windows_calls.h"

namespace talvorin::winhost {

// The process's one instance; the window class's procedure uses it too.
WindowsCalls& systemWindowsCalls();

} // namespace talvorin::winhost
