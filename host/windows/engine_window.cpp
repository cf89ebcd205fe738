/*
 * Ties the engine's lifetime to that of the native window. Creation builds a view controller,
 * registers the plugins and embeds the view, but showing waits for the engine's frame callback.
 * From then on messages pass through the engine before the base class. The controller handle is
 * the shared state: null means no engine is running, and each teardown path goes through
 * destroyViewController.
 */
#include "engine_window.h"

#include <utility>

namespace talvorin::winhost {

EngineWindow::EngineWindow(WindowsCalls& windows, EngineCalls& engine, EngineProject project)
    : Win32Window(windows, engine)
    , project_(std::move(project)) {}

// A virtual call made from the base destructor would no longer reach this class's onDestroy, so
// the controller is released here.
EngineWindow::~EngineWindow() {
    destroyViewController();
}

bool EngineWindow::onCreate() {
    if (!Win32Window::onCreate()) {
        return false;
    }
    const Rect client = clientArea();
    destroyViewController();
    controller_ = engineCalls_.createViewController(client.width(), client.height(), project_);
    if (!controller_) {
        return false;
    }
    const EngineHandle engine = engineCalls_.controllerEngine(controller_);
    const ViewHandle view = engineCalls_.controllerView(controller_);
    const WindowHandle viewWindow = view ? engineCalls_.viewWindow(view) : nullptr;
    // On this failure controller_ stays set; onDestroy or the destructor releases it.
    if (!engine || !viewWindow) {
        return false;
    }

    for (const NativePluginEntry& entry : kNativePlugins) {
        engineCalls_.registerPlugin(entry.plugin,
                                    engineCalls_.pluginRegistrar(engine, entry.registrarName));
    }
    setChildContent(viewWindow);
    engineCalls_.setNextFrameCallback(engine, &EngineWindow::showAtFirstFrame, this);
    // A frame may already have been rendered before the callback was set:
    // ask for another so that the window is shown.
    engineCalls_.forceRedraw(controller_);
    return true;
}

void EngineWindow::onDestroy() {
    destroyViewController();
}

LResult EngineWindow::messageHandler(WindowHandle window, MessageId message, WParam wparam,
                                     LParam lparam) {
    // Without a controller, before onCreate or after teardown, messages go straight to the base
    // class.
    if (controller_) {
        if (const std::optional<LResult> result =
                engineCalls_.handleTopLevelMessage(controller_, window, message, wparam, lparam)) {
            return *result;
        }
        if (message == message::FontChange) {
            engineCalls_.reloadSystemFonts(engineCalls_.controllerEngine(controller_));
        }
    }
    return Win32Window::messageHandler(window, message, wparam, lparam);
}

void EngineWindow::showAtFirstFrame(void* self) {
    static_cast<EngineWindow*>(self)->show();
}

void EngineWindow::destroyViewController() {
    if (controller_) {
        // The field is cleared before the engine is shut down, so a message handled during the
        // shutdown finds no controller, and a second call does nothing.
        const ViewControllerHandle controller = controller_;
        controller_ = nullptr;
        engineCalls_.destroyViewController(controller);
    }
}

} // namespace talvorin::winhost
