/*
 * Carries the host's engine and plugin calls over to the C interfaces of the engine library and
 * the plugin libraries. Handles pass through the host without a type and regain their library type
 * just before a call; strings and argument lists are lent as raw pointers for the length of one
 * call. The implementing object keeps no state of its own, so one shared instance serves every
 * caller.
 */
#include "system_engine_calls.h"

#include "talvorin/engine_embedding.h"
#include "talvorin/native_plugin_registration.h"

#include <string>

namespace talvorin::winhost {

namespace {

// Reinterprets the text without copying it, which needs char16_t and wchar_t to have the same
// size. The pointer is good only while the string lives unchanged.
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
// The cast checks nothing, so the handle must be one that createViewController returned.
talvorin_view_controller_ref controllerRef(ViewControllerHandle controller) {
    return static_cast<talvorin_view_controller_ref>(controller);
}
talvorin_engine_ref engineRef(EngineHandle engine) {
    return static_cast<talvorin_engine_ref>(engine);
}

class SystemEngineCalls final : public EngineCalls {
public:
    // Every pointer in the C struct is borrowed from the project or from the local vector. That is
    // enough, because the engine reads them only during the create call. A null result means that
    // the engine could not start.
    ViewControllerHandle createViewController(int width, int height,
                                              const EngineProject& project) override {
        std::vector<const char*> arguments;
        arguments.reserve(project.arguments.size());
        // Iterating by reference matters: the stored pointers must point into the project's own
        // strings, not into a loop copy that dies after each step.
        for (const std::string& argument : project.arguments) {
            arguments.push_back(argument.c_str());
        }
        talvorin_engine_project properties{};
        properties.struct_size = sizeof(properties);
        properties.assets_path = wide(project.assetsPath);
        properties.icu_data_path = wide(project.icuDataPath);
        properties.app_library_path = wide(project.appLibraryPath);
        // With no arguments the count is 0 and data() may be null, so the count decides whether
        // the array is read.
        properties.argument_count = static_cast<int>(arguments.size());
        properties.arguments = arguments.data();
        return talvorin_view_controller_create(width, height, &properties);
    }
    // The controller owns its engine and view, so handles obtained from controllerEngine and
    // controllerView end here too.
    void destroyViewController(ViewControllerHandle controller) override {
        talvorin_view_controller_destroy(controllerRef(controller));
    }
    EngineHandle controllerEngine(ViewControllerHandle controller) override {
        return talvorin_view_controller_engine(controllerRef(controller));
    }
    ViewHandle controllerView(ViewControllerHandle controller) override {
        return talvorin_view_controller_view(controllerRef(controller));
    }
    WindowHandle viewWindow(ViewHandle view) override {
        return talvorin_view_window(static_cast<talvorin_view_ref>(view));
    }
    // An empty optional means that the engine left the message to the host. A handled message with
    // result 0 comes back as an optional holding 0, so callers must test for presence, not for a
    // nonzero value.
    std::optional<LResult> handleTopLevelMessage(ViewControllerHandle controller,
                                                 WindowHandle window, MessageId message,
                                                 WParam wparam, LParam lparam) override {
        LRESULT result = 0;
        if (talvorin_view_controller_handle_top_level_message(controllerRef(controller),
                                                              static_cast<HWND>(window), message,
                                                              wparam, lparam, &result)) {
            return result;
        }
        return std::nullopt;
    }
    void forceRedraw(ViewControllerHandle controller) override {
        talvorin_view_controller_force_redraw(controllerRef(controller));
    }
    void reloadSystemFonts(EngineHandle engine) override {
        talvorin_engine_reload_system_fonts(engineRef(engine));
    }
    // userData is passed on untouched and must stay valid until the callback has run or been
    // replaced.
    void setNextFrameCallback(EngineHandle engine, FrameCallback callback,
                              void* userData) override {
        talvorin_engine_set_next_frame_callback(engineRef(engine), callback, userData);
    }
    RegistrarHandle pluginRegistrar(EngineHandle engine, std::string_view name) override {
        // A string_view need not end in a null character, which the C function expects, so the
        // name is copied first.
        const std::string terminated(name);
        return talvorin_engine_plugin_registrar(engineRef(engine), terminated.c_str());
    }
    // Each enumerator maps to the one function its library exports; a new plugin needs its own
    // case here, or nothing is registered for it.
    void registerPlugin(NativePlugin plugin, RegistrarHandle registrar) override {
        const auto ref = static_cast<talvorin_plugin_registrar_ref>(registrar);
        switch (plugin) {
        case NativePlugin::AudioPlayer:
            talvorin_audio_player_plugin_register(ref);
            break;
        case NativePlugin::FileSelector:
            talvorin_file_selector_plugin_register(ref);
            break;
        case NativePlugin::PermissionHandler:
            talvorin_permission_handler_plugin_register(ref);
            break;
        case NativePlugin::PrintingDialog:
            talvorin_printing_dialog_plugin_register(ref);
            break;
        case NativePlugin::UrlLauncher:
            talvorin_url_launcher_plugin_register(ref);
            break;
        }
    }
    unsigned monitorDpi(MonitorHandle monitor) override {
        return talvorin_monitor_dpi(static_cast<HMONITOR>(monitor));
    }
    void resyncOutputStreams() override { talvorin_resync_output_streams(); }
};

} // namespace

EngineCalls& systemEngineCalls() {
    static SystemEngineCalls calls;
    return calls;
}

} // namespace talvorin::winhost
