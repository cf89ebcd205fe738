// The few Windows types and constants that the host's own code uses, in a
// form that also compiles on Linux, so that the host's rules run in native
// unit tests. system_windows_calls.cpp checks every value against
// <windows.h> at compile time.
#pragma once

#include <cstdint>

namespace talvorin::winhost {

using WindowHandle = void*;      // HWND
using MonitorHandle = void*;     // HMONITOR
using MessageId = std::uint32_t; // UINT
using WParam = std::uintptr_t;   // WPARAM
using LParam = std::intptr_t;    // LPARAM
using LResult = std::intptr_t;   // LRESULT

// Same layout as POINT and RECT.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};
struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

namespace message {
inline constexpr MessageId Destroy = 0x0002;                     // WM_DESTROY
inline constexpr MessageId Size = 0x0005;                        // WM_SIZE
inline constexpr MessageId Activate = 0x0006;                    // WM_ACTIVATE
inline constexpr MessageId Close = 0x0010;                       // WM_CLOSE
inline constexpr MessageId FontChange = 0x001D;                  // WM_FONTCHANGE
inline constexpr MessageId NonClientCreate = 0x0081;             // WM_NCCREATE
inline constexpr MessageId DpiChanged = 0x02E0;                  // WM_DPICHANGED
inline constexpr MessageId DwmColorizationColorChanged = 0x0320; // WM_DWMCOLORIZATIONCOLORCHANGED
} // namespace message

// Flags of SetWindowPos.
namespace window_pos {
inline constexpr std::uint32_t NoZOrder = 0x0004;   // SWP_NOZORDER
inline constexpr std::uint32_t NoActivate = 0x0010; // SWP_NOACTIVATE
} // namespace window_pos

} // namespace talvorin::winhost
