#pragma once

#include <QColor>

namespace talvorin::ui {

/// The one set of named shades every station paints with: the Material 2
/// swatches by tone (500 is the plain name), white and black, and the few
/// colours of the kit that are not swatches. A screen names a shade from here
/// (or a role of the theme's ColorScheme) and writes no colour of its own, so
/// "teal" or "grey 600" is the same colour on every screen.
namespace Palette {

inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;

inline constexpr QRgb red50 = 0xFFFFEBEE;
inline constexpr QRgb red300 = 0xFFE57373;
inline constexpr QRgb red400 = 0xFFEF5350;
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb red600 = 0xFFE53935;
inline constexpr QRgb red700 = 0xFFD32F2F;
inline constexpr QRgb red900 = 0xFFB71C1C;
inline constexpr QRgb redAccent100 = 0xFFFF8A80;

inline constexpr QRgb pink = 0xFFE91E63;
inline constexpr QRgb purple50 = 0xFFF3E5F5;
inline constexpr QRgb purple100 = 0xFFE1BEE7;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb purple800 = 0xFF6A1B9A;
inline constexpr QRgb deepPurple = 0xFF673AB7;
inline constexpr QRgb indigo = 0xFF3F51B5;
inline constexpr QRgb indigo700 = 0xFF303F9F;

inline constexpr QRgb blue50 = 0xFFE3F2FD;
inline constexpr QRgb blue100 = 0xFFBBDEFB;
inline constexpr QRgb blue200 = 0xFF90CAF9;
inline constexpr QRgb blue300 = 0xFF64B5F6;
inline constexpr QRgb blue400 = 0xFF42A5F5;
/// The terminal's blue: the theme's default seed.
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb blue700 = 0xFF1976D2;
inline constexpr QRgb blue800 = 0xFF1565C0;
inline constexpr QRgb blue900 = 0xFF0D47A1;

inline constexpr QRgb lightBlue = 0xFF03A9F4;
inline constexpr QRgb cyan = 0xFF00BCD4;

inline constexpr QRgb teal50 = 0xFFE0F2F1;
inline constexpr QRgb teal300 = 0xFF4DB6AC;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb teal600 = 0xFF00897B;
inline constexpr QRgb teal800 = 0xFF00695C;

inline constexpr QRgb green50 = 0xFFE8F5E9;
inline constexpr QRgb green200 = 0xFFA5D6A7;
inline constexpr QRgb green300 = 0xFF81C784;
inline constexpr QRgb green400 = 0xFF66BB6A;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb green600 = 0xFF43A047;
inline constexpr QRgb green700 = 0xFF388E3C;
inline constexpr QRgb green800 = 0xFF2E7D32;
inline constexpr QRgb green900 = 0xFF1B5E20;

inline constexpr QRgb lightGreen = 0xFF8BC34A;

inline constexpr QRgb amber50 = 0xFFFFF8E1;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb amber700 = 0xFFFFA000;
inline constexpr QRgb amber800 = 0xFFFF8F00;

inline constexpr QRgb orange50 = 0xFFFFF3E0;
inline constexpr QRgb orange100 = 0xFFFFE0B2;
inline constexpr QRgb orange300 = 0xFFFFB74D;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb orange700 = 0xFFF57C00;
inline constexpr QRgb orange800 = 0xFFEF6C00;
inline constexpr QRgb orange900 = 0xFFE65100;

inline constexpr QRgb deepOrange = 0xFFFF5722;
inline constexpr QRgb deepOrange600 = 0xFFF4511E;
inline constexpr QRgb deepOrange700 = 0xFFE64A19;

inline constexpr QRgb brown = 0xFF795548;
inline constexpr QRgb brown700 = 0xFF5D4037;
inline constexpr QRgb brown900 = 0xFF3E2723;

inline constexpr QRgb grey50 = 0xFFFAFAFA;
inline constexpr QRgb grey100 = 0xFFF5F5F5;
inline constexpr QRgb grey200 = 0xFFEEEEEE;
inline constexpr QRgb grey300 = 0xFFE0E0E0;
inline constexpr QRgb grey400 = 0xFFBDBDBD;
inline constexpr QRgb grey = 0xFF9E9E9E;
inline constexpr QRgb grey600 = 0xFF757575;
inline constexpr QRgb grey700 = 0xFF616161;
inline constexpr QRgb grey800 = 0xFF424242;
inline constexpr QRgb grey900 = 0xFF212121;

inline constexpr QRgb blueGrey50 = 0xFFECEFF1;
inline constexpr QRgb blueGrey200 = 0xFFB0BEC5;
inline constexpr QRgb blueGrey300 = 0xFF90A4AE;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb blueGrey600 = 0xFF546E7A;
inline constexpr QRgb blueGrey800 = 0xFF37474F;
inline constexpr QRgb blueGrey900 = 0xFF263238;

/// The near-black of dark sheets and dialogs over the menu.
inline constexpr QRgb nightSurface = 0xFF1C1F21;
/// The default snack-bar background of Material 2.
inline constexpr QRgb snackBarGrey = 0xFF323232;
/// Material 3's neutral outline (text field borders).
inline constexpr QRgb outlineGrey = 0xFF79747E;
/// Material 3's error tones.
inline constexpr QRgb errorRed = 0xFFBA1A1A;
inline constexpr QRgb errorContainerPink = 0xFFFFDAD6;
inline constexpr QRgb onErrorContainerRed = 0xFF410002;

} // namespace Palette

/// `shade` with the opacity `alpha` (0 transparent to 255 opaque).
inline QColor translucent(QRgb shade, int alpha) {
    QColor color(shade);
    color.setAlpha(alpha);
    return color;
}

} // namespace talvorin::ui
