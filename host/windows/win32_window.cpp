/*
 * Binds each object to its native window and routes that window's messages to it. The object's
 * address travels as the creation parameter, is stored in the window's user data at WM_NCCREATE,
 * and is looked up there for later messages. Teardown may begin in the object or in Windows, and
 * both ways meet in destroy().
 */
#include "win32_window.h"

#include "engine_calls.h"
#include "host_rules.h"
#include "windows_calls.h"

namespace talvorin::winhost {

// Counts objects, not native windows: an object without a window still keeps the class registered.
int Win32Window::liveWindowCount_ = 0;
bool Win32Window::classRegistered_ = false;

Win32Window::Win32Window(WindowsCalls& windows, EngineCalls& engine)
    : windowsCalls_(windows)
    , engineCalls_(engine) {
    ++liveWindowCount_;
}

Win32Window::~Win32Window() {
    // Virtual calls made from here reach only this class's versions, so a derived class that needs
    // its own onDestroy must call destroy() in its own destructor.
    destroy();
    // Unregistered only once its last window is gone: a class that still
    // has a window cannot be unregistered.
    if (--liveWindowCount_ == 0 && classRegistered_) {
        windowsCalls_.unregisterWindowClass(kClassName);
        classRegistered_ = false;
    }
}

bool Win32Window::create(const std::u16string& title, Point origin, Size size) {
    destroy();

    if (!classRegistered_) {
        // A failed registration is tried again by the next create().
        classRegistered_ = windowsCalls_.registerWindowClass(kClassName);
    }

    // The frame must be scaled before a window exists, so the DPI comes from the monitor nearest
    // the origin.
    const MonitorHandle monitor = windowsCalls_.monitorNearest(origin);
    const double scale = scaleFactorForDpi(engineCalls_.monitorDpi(monitor));
    const WindowHandle window = windowsCalls_.createHiddenWindow(
        kClassName, title, physicalFrame(origin, size, scale), this);
    if (!window) {
        return false;
    }
    // The window procedure recorded the handle with WM_NCCREATE.
    window_ = window;
    // Runs while the window is still hidden, so the theme is applied before show().
    applyTitleBarTheme();
    return onCreate();
}

void Win32Window::show() {
    if (window_) {
        windowsCalls_.showWindowNormal(window_);
    }
}

void Win32Window::destroy() {
    // Runs on every call, with or without a window, and again when destroyWindow delivers
    // WM_DESTROY. Overrides must therefore tolerate repeated calls.
    onDestroy();
    if (window_) {
        // DestroyWindow sends WM_DESTROY before it returns, and that handler enters destroy()
        // again. Clearing window_ first keeps the nested call from destroying the window twice.
        const WindowHandle window = window_;
        window_ = nullptr;
        windowsCalls_.destroyWindow(window);
    }
    // The child went with its parent; never touch its stale handle again.
    child_ = nullptr;
}

void Win32Window::setChildContent(WindowHandle content) {
    child_ = content;
    // The parent is set before the move because a child's position is relative to its parent's
    // client area.
    windowsCalls_.setParent(content, window_);
    windowsCalls_.moveWindow(content, clientArea(), true);
    windowsCalls_.setFocus(content);
}

Rect Win32Window::clientArea() const {
    return window_ ? windowsCalls_.clientRect(window_) : Rect{};
}

LResult Win32Window::windowProcedure(WindowsCalls& windows, WindowHandle window, MessageId message,
                                     WParam wparam, LParam lparam) {
    if (message == message::NonClientCreate) {
        if (auto* self = static_cast<Win32Window*>(windows.creationParameter(lparam))) {
            windows.setWindowUserData(window, self);
            windows.enableNonClientDpiScaling(window);
            // Set here already, so that messages sent during creation find a valid handle().
            self->window_ = window;
        }
        // The default procedure must still answer: a result of 0 to WM_NCCREATE would cancel the
        // creation.
        return windows.defaultWindowProcedure(window, message, wparam, lparam);
    }
    if (auto* self = static_cast<Win32Window*>(windows.windowUserData(window))) {
        return self->messageHandler(window, message, wparam, lparam);
    }
    return windows.defaultWindowProcedure(window, message, wparam, lparam);
}

LResult Win32Window::messageHandler(WindowHandle window, MessageId message, WParam wparam,
                                    LParam lparam) {
    switch (message) {
    case message::Destroy:
        // The window is already going away, so the handle is dropped first and destroy() only runs
        // the hook and forgets the child.
        window_ = nullptr;
        destroy();
        if (quitOnClose_) {
            windowsCalls_.postQuitMessage(0);
        }
        return 0;
    case message::Size:
        if (child_) {
            windowsCalls_.moveWindow(child_, windowsCalls_.clientRect(window), true);
        }
        return 0;
    case message::Activate:
        if (child_) {
            windowsCalls_.setFocus(child_);
        }
        return 0;
    case message::DpiChanged:
        // lparam points to the rectangle the system suggests for the new DPI.
        if (const auto* suggested = reinterpret_cast<const Rect*>(lparam)) {
            // The resize brings a Size message in turn, which refits the child.
            windowsCalls_.setWindowPos(window, *suggested,
                                       window_pos::NoZOrder | window_pos::NoActivate);
        }
        return 0;
    case message::DwmColorizationColorChanged:
        applyTitleBarTheme();
        return 0;
    default:
        return windowsCalls_.defaultWindowProcedure(window, message, wparam, lparam);
    }
}

void Win32Window::applyTitleBarTheme() {
    const std::optional<bool> dark =
        darkTitleBarForThemeValue(windowsCalls_.readUserDword(kThemeKey, kThemeValue));
    // An empty result leaves the title bar as it is.
    if (dark && window_) {
        windowsCalls_.setImmersiveDarkMode(window_, *dark);
    }
}

} // namespace talvorin::winhost
