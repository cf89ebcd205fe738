/*
 * Makes the real Win32 calls for the host on one shared object that holds no state. Control also
 * flows back: the window class is registered with a procedure that fetches the same object and
 * hands each message to Win32Window. The compile-time checks at the top guard the casts between
 * the host's own types and the Windows ones, which the rest of the code makes without conversion.
 */
#include "system_windows_calls.h"

#include "win32_window.h"

#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdio>
#include <iostream>

namespace talvorin::winhost {

// The host's own names for Windows types and values must be the real ones.
static_assert(sizeof(WindowHandle) == sizeof(HWND));
static_assert(sizeof(MessageId) == sizeof(UINT));
static_assert(sizeof(WParam) == sizeof(WPARAM));
static_assert(sizeof(LParam) == sizeof(LPARAM));
static_assert(sizeof(LResult) == sizeof(LRESULT));
// Both wide() and splitCommandLine() reinterpret text pointers on the strength of this.
static_assert(sizeof(char16_t) == sizeof(wchar_t));
// Size and field order must both match, because Win32Window reads the RECT behind WM_DPICHANGED
// directly as a Rect.
static_assert(sizeof(Rect) == sizeof(RECT) && offsetof(Rect, left) == offsetof(RECT, left) &&
              offsetof(Rect, top) == offsetof(RECT, top) &&
              offsetof(Rect, right) == offsetof(RECT, right) &&
              offsetof(Rect, bottom) == offsetof(RECT, bottom));
// Win32Window's message switch compares against these constants; a wrong number would send the
// real message to the default procedure unnoticed.
static_assert(message::Destroy == WM_DESTROY);
static_assert(message::Size == WM_SIZE);
static_assert(message::Activate == WM_ACTIVATE);
static_assert(message::Close == WM_CLOSE);
static_assert(message::FontChange == WM_FONTCHANGE);
static_assert(message::NonClientCreate == WM_NCCREATE);
static_assert(message::DpiChanged == WM_DPICHANGED);
static_assert(message::DwmColorizationColorChanged == WM_DWMCOLORIZATIONCOLORCHANGED);
static_assert(window_pos::NoZOrder == SWP_NOZORDER);
static_assert(window_pos::NoActivate == SWP_NOACTIVATE);

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, newer than some SDK headers.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
// Must match the icon's resource number in the executable, or LoadIconW finds no icon for the
// window class.
constexpr WORD kApplicationIconId = 101;

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
HWND hwnd(WindowHandle window) {
    return static_cast<HWND>(window);
}

// Windows calls this with no context but the window handle, so the calls object comes from the
// global accessor. It already runs inside CreateWindowExW, before that call returns.
LRESULT CALLBACK hostWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return Win32Window::windowProcedure(systemWindowsCalls(), window, message, wparam, lparam);
}

class SystemWindowsCalls final : public WindowsCalls {
public:
    bool attachParentConsole() override { return AttachConsole(ATTACH_PARENT_PROCESS) != 0; }
    bool isDebuggerPresent() override { return IsDebuggerPresent() != 0; }
    bool allocateConsole() override { return AllocConsole() != 0; }
    // Descriptor 1 selects stdout and any other value stderr. The stream object itself is
    // redirected, so the pointer that freopen_s fills in is not needed afterwards.
    bool reopenStandardStreamOnConsole(int descriptor) override {
        FILE* reopened = nullptr;
        return freopen_s(&reopened, "CONOUT$", "w", descriptor == 1 ? stdout : stderr) == 0;
    }
    void duplicateStandardOutputOnto(int descriptor) override {
        _dup2(_fileno(stdout), descriptor);
    }
    void syncStandardStreamObjects() override { std::ios::sync_with_stdio(); }

    bool initializeCom() override {
        // SUCCEEDED also accepts S_FALSE, meaning COM was already initialised on this thread; that
        // case needs a matching CoUninitialize as well. A thread already set to another apartment
        // model gives a failure, which must not be balanced.
        return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void uninitializeCom() override { CoUninitialize(); }

    std::vector<std::u16string> splitCommandLine() override {
        int count = 0;
        // The array and its strings are one allocation, so each entry is copied before the single
        // LocalFree.
        LPWSTR* entries = CommandLineToArgvW(GetCommandLineW(), &count);
        std::vector<std::u16string> split;
        if (!entries) {
            return split;
        }
        for (int i = 0; i < count; ++i) {
            split.emplace_back(entries[i] ? reinterpret_cast<const char16_t*>(entries[i]) : u"");
        }
        LocalFree(entries);
        return split;
    }

    // Registering a name a second time fails, so the caller keeps track of whether the class
    // exists.
    bool registerWindowClass(const std::u16string& className) override {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = hostWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kApplicationIconId));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Without a brush Windows does not erase the client area, which is left to the child
        // window that covers it.
        windowClass.hbrBackground = nullptr;
        windowClass.lpszMenuName = nullptr;
        windowClass.lpszClassName = wide(className);
        return RegisterClassW(&windowClass) != 0;
    }
    void unregisterWindowClass(const std::u16string& className) override {
        UnregisterClassW(wide(className), GetModuleHandleW(nullptr));
    }

    MonitorHandle monitorNearest(Point point) override {
        // A point that lies off every screen still yields a monitor, so the caller always has a
        // DPI to ask for.
        return MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
    }

    // The style lacks WS_VISIBLE, which keeps the window hidden. Windows takes a width and height
    // here rather than right and bottom edges.
    WindowHandle createHiddenWindow(const std::u16string& className, const std::u16string& title,
                                    Rect frame, void* creationParameter) override {
        return CreateWindowExW(0, wide(className), wide(title), WS_OVERLAPPEDWINDOW, frame.left,
                               frame.top, frame.width(), frame.height(), nullptr, nullptr,
                               GetModuleHandleW(nullptr), creationParameter);
    }
    void destroyWindow(WindowHandle window) override { DestroyWindow(hwnd(window)); }
    LResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wparam,
                                   LParam lparam) override {
        return DefWindowProcW(hwnd(window), message, wparam, lparam);
    }
    // Valid only for the lparam of WM_NCCREATE; with another message's lparam the cast would read
    // unrelated memory.
    void* creationParameter(LParam nonClientCreateLParam) override {
        return reinterpret_cast<const CREATESTRUCTW*>(nonClientCreateLParam)->lpCreateParams;
    }
    void setWindowUserData(WindowHandle window, void* data) override {
        SetWindowLongPtrW(hwnd(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    }
    // The slot is zero until setWindowUserData fills it, so messages that arrive earlier yield
    // null.
    void* windowUserData(WindowHandle window) override {
        return reinterpret_cast<void*>(GetWindowLongPtrW(hwnd(window), GWLP_USERDATA));
    }
    // Looked up at run time because older Windows lacks the function; importing it directly would
    // stop the program from loading there.
    void enableNonClientDpiScaling(WindowHandle window) override {
        HMODULE user32 = LoadLibraryW(L"User32.dll");
        if (!user32) {
            return;
        }
        using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
        if (auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
                reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))) {
            enable(hwnd(window));
        }
        // Only gives back the reference that LoadLibraryW took; the program's own use of the
        // library keeps it loaded.
        FreeLibrary(user32);
    }
    void postQuitMessage(int exitCode) override { PostQuitMessage(exitCode); }
    Rect clientRect(WindowHandle window) override {
        // Starts zeroed, so a failed call gives an empty rectangle.
        RECT rect{};
        GetClientRect(hwnd(window), &rect);
        return {rect.left, rect.top, rect.right, rect.bottom};
    }
    void moveWindow(WindowHandle window, Rect frame, bool repaint) override {
        MoveWindow(hwnd(window), frame.left, frame.top, frame.width(), frame.height(),
                   repaint ? TRUE : FALSE);
    }
    // The null second argument would mean the top of the Z order; it is ignored only when flags
    // contain NoZOrder.
    void setWindowPos(WindowHandle window, Rect frame, std::uint32_t flags) override {
        SetWindowPos(hwnd(window), nullptr, frame.left, frame.top, frame.width(), frame.height(),
                     flags);
    }
    void setFocus(WindowHandle window) override { SetFocus(hwnd(window)); }
    void setParent(WindowHandle child, WindowHandle parent) override {
        SetParent(hwnd(child), hwnd(parent));
    }
    void showWindowNormal(WindowHandle window) override { ShowWindow(hwnd(window), SW_SHOWNORMAL); }

    // The type filter makes a value of another type fail like a missing one. An empty result thus
    // stays distinct from a stored 0.
    std::optional<std::uint32_t> readUserDword(const std::u16string& subKey,
                                               const std::u16string& valueName) override {
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegGetValueW(HKEY_CURRENT_USER, wide(subKey), wide(valueName), RRF_RT_REG_DWORD,
                         nullptr, &value, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return value;
    }
    void setImmersiveDarkMode(WindowHandle window, bool on) override {
        // The attribute is read as a four-byte BOOL, so the one-byte bool is converted before its
        // address and size are passed.
        const BOOL value = on ? TRUE : FALSE;
        DwmSetWindowAttribute(hwnd(window), kImmersiveDarkModeAttribute, &value, sizeof(value));
    }

    // The null window filter takes in messages for all windows of this thread, child windows
    // included. WM_QUIT, posted through postQuitMessage, makes GetMessageW return 0.
    void runMessageLoop() override {
        MSG message;
        // GetMessage returns -1 on an error: that ends the loop too, instead
        // of spinning on it.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Adds the character messages that belong to key presses; without it text input would
            // not arrive.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
};

} // namespace

// Built on the first call and then shared, so the window procedure and the host work through the
// same object.
WindowsCalls& systemWindowsCalls() {
    static SystemWindowsCalls calls;
    return calls;
}

} // namespace talvorin::winhost
