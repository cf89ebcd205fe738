// The host's rules as pure functions: argument conversion, DPI scaling and
// the title-bar theme choice. No Windows call happens here.
#pragma once

#include "host_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvorin::winhost {

// UTF-8 of a NUL-terminated UTF-16 text. Invalid UTF-16 (a surrogate
// without its partner) converts to nothing at all, as does a null pointer:
// both give the empty text.
std::string utf8FromUtf16(const char16_t* text);

// The engine's entry-point arguments from the split command line: every
// entry after the program name, in order, each through utf8FromUtf16.
std::vector<std::string> entryPointArguments(const std::vector<std::u16string>& commandLine);

inline constexpr unsigned kBaseDpi = 96;

// How many physical pixels one logical pixel takes on a monitor of this DPI.
// A DPI of 0 (the monitor's DPI could not be read) counts as the base DPI.
double scaleFactorForDpi(unsigned dpi);

// The window's frame in physical pixels for an origin and size in logical
// pixels: each coordinate times the scale factor, cut to a whole number.
Rect physicalFrame(Point origin, Size size, double scaleFactor);

// Whether the title bar is to be dark for a value of "AppsUseLightTheme":
// on for 0, off for any other value, nothing (leave it as the system draws
// it) when the value could not be read.
std::optional<bool> darkTitleBarForThemeValue(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace talvorin::winhost
