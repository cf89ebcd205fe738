#pragma once

// Qt implementations of the native plugins that the program registers for
// the app: sound through QtMultimedia, file dialogs, the print dialog, the
// desktop URL handler and a permission handler that grants everything.

#include "platform/native_plugins.h"

namespace talvorin::host {

NativePluginRegistry createQtPlugins();

} // namespace talvorin::host
