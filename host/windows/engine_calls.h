// The seam between the host's code and the UI engine's embedding library
// and the native plugin libraries (talvorin/engine_embedding.h,
// talvorin/native_plugin_registration.h). SystemEngineCalls (Windows only)
// calls the libraries; native unit tests put a fake behind it.
#pragma once

#include "host_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvorin::winhost {

// What the engine is started with: paths inside the folder "data" beside
// the executable, relative to the executable's folder, and the entry-point
// arguments as UTF-8 texts.
struct EngineProject {
    std::u16string assetsPath;
    std::u16string icuDataPath;
    std::u16string appLibraryPath;
    std::vector<std::string> arguments;

    // The project of the folder "data": data\assets, data\icudtl.dat and
    // data\app.so, without arguments.
    static EngineProject fromDataFolder();
};

enum class NativePlugin {
    AudioPlayer,
    FileSelector,
    PermissionHandler,
    PrintingDialog,
    UrlLauncher
};

struct NativePluginEntry {
    NativePlugin plugin;
    std::string_view registrarName;
};

// The order in which the host registers the plugins, with the registrar
// name each one is registered under.
inline constexpr std::array<NativePluginEntry, 5> kNativePlugins{{
    {NativePlugin::AudioPlayer, "audio_player"},
    {NativePlugin::FileSelector, "file_selector"},
    {NativePlugin::PermissionHandler, "permission_handler"},
    {NativePlugin::PrintingDialog, "printing_dialog"},
    {NativePlugin::UrlLauncher, "url_launcher"},
}};

using ViewControllerHandle = void*;
using EngineHandle = void*;
using ViewHandle = void*;
using RegistrarHandle = void*;
using FrameCallback = void (*)(void* userData);

class EngineCalls {
public:
    virtual ~EngineCalls() = default;

    virtual ViewControllerHandle createViewController(int width, int height,
                                                      const EngineProject& project) = 0;
    virtual void destroyViewController(ViewControllerHandle controller) = 0;
    virtual EngineHandle controllerEngine(ViewControllerHandle controller) = 0;
    virtual ViewHandle controllerView(ViewControllerHandle controller) = 0;
    virtual WindowHandle viewWindow(ViewHandle view) = 0;
    // The engine's result when it handled the message, else nothing.
    virtual std::optional<LResult> handleTopLevelMessage(ViewControllerHandle controller,
                                                         WindowHandle window, MessageId message,
                                                         WParam wparam, LParam lparam) = 0;
    virtual void forceRedraw(ViewControllerHandle controller) = 0;
    virtual void reloadSystemFonts(EngineHandle engine) = 0;
    virtual void setNextFrameCallback(EngineHandle engine, FrameCallback callback,
                                      void* userData) = 0;
    virtual RegistrarHandle pluginRegistrar(EngineHandle engine, std::string_view name) = 0;
    // Calls the plugin library's registration function.
    virtual void registerPlugin(NativePlugin plugin, RegistrarHandle registrar) = 0;
    virtual unsigned monitorDpi(MonitorHandle monitor) = 0;
    virtual void resyncOutputStreams() = 0;
};

} // namespace talvorin::winhost
