// The terminal program: one window, the native plugins, the app library
// loaded from the folder data beside the program, and the event loop.

#include "native_plugins_qt.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QWidget>

#include <cstdio>

// The app library's file name comes from the build (host/CMakeLists.txt).
#ifndef TALVORIN_APP_LIBRARY
#error "TALVORIN_APP_LIBRARY is not defined"
#endif

namespace {
using AppMain = int (*)(QWidget*, talvorin::NativePluginRegistry*);
}

int main(int argc, char** argv) {
    // Asked to check the media backend (by this program, for its sounds).
    if (qEnvironmentVariableIsSet(talvorin::host::kAudioProbeVariable))
        return talvorin::host::runAudioProbe(argc, argv);

    QApplication app(argc, argv);
    // The app's preference folder is named after these.
    QApplication::setOrganizationName(QStringLiteral("Talvorin"));
    QApplication::setApplicationName(QStringLiteral("talvorin"));

    // Declared before the window: the app's root, a child of the window,
    // uses the plugins until the window is gone.
    talvorin::host::QtPluginSettings pluginSettings;
    pluginSettings.checkAfterFirstFrame = true;
    talvorin::NativePluginRegistry plugins = talvorin::host::createQtPlugins(pluginSettings);

    QWidget window;
    window.setWindowTitle(QStringLiteral("talvorin"));
    window.resize(1280, 720);
    window.move(10, 10);

    const QString libraryPath =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("data/") + QStringLiteral(TALVORIN_APP_LIBRARY));
    QLibrary library(libraryPath);
    auto appMain = reinterpret_cast<AppMain>(library.resolve("talvorin_app_main"));
    if (!appMain) {
        std::fprintf(stderr, "talvorin: cannot load %s: %s\n", qPrintable(libraryPath),
                     qPrintable(library.errorString()));
        return 1;
    }
    if (appMain(&window, &plugins) != 0) {
        std::fprintf(stderr, "talvorin: the app did not start\n");
        return 1;
    }
    window.show();
    return app.exec();
}
