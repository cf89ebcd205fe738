// The host's window with the engine's view as its content. The engine is
// started when the window is created and shut down when it is destroyed;
// the window becomes visible with the engine's first rendered frame.
#pragma once

#include "engine_calls.h"
#include "win32_window.h"

namespace talvorin::winhost {

class EngineWindow : public Win32Window {
public:
    EngineWindow(WindowsCalls& windows, EngineCalls& engine, EngineProject project);
    ~EngineWindow() override;

    const EngineProject& project() const { return project_; }

protected:
    // The engine sees every message first; a font change also reloads the
    // engine's fonts.
    LResult messageHandler(WindowHandle window, MessageId message, WParam wparam,
                           LParam lparam) override;
    // Starts the engine at the client area's size, registers the native
    // plugins and puts the view into the window. False when the engine has
    // no engine or no view.
    bool onCreate() override;
    void onDestroy() override;

private:
    static void showAtFirstFrame(void* self);
    void destroyViewController();

    EngineProject project_;
    ViewControllerHandle controller_ = nullptr;
};

} // namespace talvorin::winhost
