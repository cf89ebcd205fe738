// The real engine and plugin library calls behind EngineCalls (Windows only).
#pragma once

#include "engine_calls.h"

namespace talvorin::winhost {

EngineCalls& systemEngineCalls();

} // namespace talvorin::winhost
