#include "platform/native_plugins.h"

extern "C" int talvorin_app_main(QWidget* window, talvorin::NativePluginRegistry* plugins) {
    (void)window;
    (void)plugins;
    return 0;
}
