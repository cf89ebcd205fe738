// The seam between the host's code and the Windows API: every Windows call
// the host makes goes through here. SystemWindowsCalls (Windows only) makes
// the real calls; native unit tests put a fake behind it. Each function is
// one call or one fixed sequence of calls with no decision of the host's in
// it; the decisions live in the callers.
#pragma once

#include "host_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvorin::winhost {

class WindowsCalls {
public:
    virtual ~WindowsCalls() = default;

    // Console and standard streams.
    virtual bool attachParentConsole() = 0; // AttachConsole(ATTACH_PARENT_PROCESS)
    virtual bool isDebuggerPresent() = 0;
    virtual bool allocateConsole() = 0; // AllocConsole
    // Reopens the C stream of descriptor 1 (stdout) or 2 (stderr) on
    // "CONOUT$" for writing; false when that fails.
    virtual bool reopenStandardStreamOnConsole(int descriptor) = 0;
    // _dup2(_fileno(stdout), descriptor).
    virtual void duplicateStandardOutputOnto(int descriptor) = 0;
    // Makes the C++ stream objects follow the reopened C streams.
    virtual void syncStandardStreamObjects() = 0;

    // COM on this thread, as a single-threaded apartment. initializeCom
    // returns whether it succeeded (and so must be balanced).
    virtual bool initializeCom() = 0;
    virtual void uninitializeCom() = 0;

    // The process's command line split by CommandLineToArgvW, program name
    // first; empty when splitting fails. The split result is freed inside.
    virtual std::vector<std::u16string> splitCommandLine() = 0;

    // The window class: horizontal and vertical redraw, arrow cursor, the
    // executable's icon 101, no background brush, no menu, and the window
    // procedure that forwards to Win32Window::windowProcedure.
    virtual bool registerWindowClass(const std::u16string& className) = 0;
    virtual void unregisterWindowClass(const std::u16string& className) = 0;

    virtual MonitorHandle monitorNearest(Point point) = 0; // MonitorFromPoint, nearest

    // A hidden top-level window of the class with the overlapped-window
    // style; creationParameter reaches the window procedure with
    // WM_NCCREATE. Null when no window results.
    virtual WindowHandle createHiddenWindow(const std::u16string& className,
                                            const std::u16string& title, Rect frame,
                                            void* creationParameter) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual LResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wparam,
                                           LParam lparam) = 0;
    // The lpCreateParams of the CREATESTRUCT that WM_NCCREATE points to.
    virtual void* creationParameter(LParam nonClientCreateLParam) = 0;
    virtual void setWindowUserData(WindowHandle window, void* data) = 0; // GWLP_USERDATA
    virtual void* windowUserData(WindowHandle window) = 0;
    // EnableNonClientDpiScaling from User32.dll when it exports it; the
    // library is released again.
    virtual void enableNonClientDpiScaling(WindowHandle window) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    virtual Rect clientRect(WindowHandle window) = 0;
    virtual void moveWindow(WindowHandle window, Rect frame, bool repaint) = 0;
    virtual void setWindowPos(WindowHandle window, Rect frame, std::uint32_t flags) = 0;
    virtual void setFocus(WindowHandle window) = 0;
    virtual void setParent(WindowHandle child, WindowHandle parent) = 0;
    virtual void showWindowNormal(WindowHandle window) = 0; // SW_SHOWNORMAL

    // A REG_DWORD value under a key of the current user; nothing when the
    // value is missing, of another type or unreadable.
    virtual std::optional<std::uint32_t> readUserDword(const std::u16string& subKey,
                                                       const std::u16string& valueName) = 0;
    // The desktop window manager's immersive dark mode attribute (20).
    virtual void setImmersiveDarkMode(WindowHandle window, bool on) = 0;

    // GetMessage / TranslateMessage / DispatchMessage until WM_QUIT.
    virtual void runMessageLoop() = 0;
};

} // namespace talvorin::winhost
