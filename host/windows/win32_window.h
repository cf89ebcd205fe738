// A top-level window of the host: created hidden at a DPI-scaled frame,
// with a title bar that follows the user's light or dark app theme, and one
// child content window that fills its client area.
//
// Lifetime: the window class is registered by the first create() of the
// process and unregistered when the last Win32Window object is destroyed.
// The object must outlive its window (the destructor destroys it); the
// window procedure reaches the object through the window's user data.
#pragma once

#include "host_types.h"

#include <string>

namespace talvorin::winhost {

class EngineCalls;
class WindowsCalls;

class Win32Window {
public:
    // The engine calls are used for the monitor's DPI only.
    Win32Window(WindowsCalls& windows, EngineCalls& engine);
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden, with origin and size in logical pixels
    // scaled for the monitor nearest to the origin. Destroys any window the
    // object already had. False when no window results or the creation hook
    // fails (the window then exists until destroy() or destruction).
    bool create(const std::u16string& title, Point origin, Size size);
    // Shows the window in its normal state.
    void show();
    // Runs the destruction hook and destroys the window if it still exists.
    void destroy();
    // Makes `content` the child window that fills the client area and has
    // the keyboard focus.
    void setChildContent(WindowHandle content);
    // When set, the destruction of the window ends the message loop.
    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }

    WindowHandle handle() const { return window_; }
    Rect clientArea() const;

    // The window procedure of the class; the procedure that the class is
    // registered with forwards every message here.
    static LResult windowProcedure(WindowsCalls& windows, WindowHandle window, MessageId message,
                                   WParam wparam, LParam lparam);

    static constexpr const char16_t* kClassName = u"TalvorinHostWindow";
    static constexpr const char16_t* kThemeKey =
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    static constexpr const char16_t* kThemeValue = u"AppsUseLightTheme";

    // The process-wide state of the class, for tests.
    static int liveWindowCount() { return liveWindowCount_; }
    static bool classRegistered() { return classRegistered_; }

protected:
    // Messages that the window handles return 0; others go to the default
    // window procedure.
    virtual LResult messageHandler(WindowHandle window, MessageId message, WParam wparam,
                                   LParam lparam);
    // Runs once the window exists; false fails create().
    virtual bool onCreate() { return true; }
    // Runs before the window is destroyed.
    virtual void onDestroy() {}

    WindowsCalls& windowsCalls_;
    EngineCalls& engineCalls_;

private:
    void applyTitleBarTheme();

    bool quitOnClose_ = false;
    WindowHandle window_ = nullptr;
    WindowHandle child_ = nullptr;

    static int liveWindowCount_;
    static bool classRegistered_;
};

} // namespace talvorin::winhost
