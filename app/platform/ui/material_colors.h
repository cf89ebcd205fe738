#pragma once

#include <QColor>

namespace talvorin::ui {

/// The primary shades (500) of the Material 2 swatches, plus the few other
/// shades the screens use by name. Screens colour role badges, status chips
/// and snack bars with these, so that "teal" means the same colour everywhere.
namespace MaterialColors {
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb pink = 0xFFE91E63;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb deepPurple = 0xFF673AB7;
inline constexpr QRgb indigo = 0xFF3F51B5;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb lightBlue = 0xFF03A9F4;
inline constexpr QRgb cyan = 0xFF00BCD4;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb lightGreen = 0xFF8BC34A;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb deepOrange = 0xFFFF5722;
inline constexpr QRgb brown = 0xFF795548;
inline constexpr QRgb grey = 0xFF9E9E9E;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb grey800 = 0xFF424242;
inline constexpr QRgb grey900 = 0xFF212121;
/// The default snack-bar background of Material 2.
inline constexpr QRgb snackBarGrey = 0xFF323232;
} // namespace MaterialColors

} // namespace talvorin::ui
