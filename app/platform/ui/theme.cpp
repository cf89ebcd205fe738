/*
 * Turns one seed colour into a full colour scheme, and that scheme into a palette, a font and CSS
 * colour texts for the application. Two function-local statics hold the shared state: the theme
 * last applied and the CJK region of the interface font. Setting the region only stores it; the
 * font is picked when a theme is applied, so the region has to be set first. Widgets that paint
 * themselves read their colours through the current theme.
 */
#include "platform/ui/theme.h"

#include "platform/ui/palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <optional>

namespace talvorin::ui {

namespace {

// A tone of the seed's hue: the saturation and lightness are those of the
// role, the hue is the seed's. A grey seed (no hue) gives neutral tones.
QColor _tone(const QColor& seed, double saturation, double lightness) {
    const float hue = seed.hslHueF();
    return QColor::fromHslF(hue < 0 ? 0.0f : hue, float(saturation), float(lightness));
}

// Undoes the sRGB transfer curve, turning a stored channel of 0..1 into linear light. The curve is
// a straight line near black and a power above it, hence the two cases.
double _channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance, 0 (black) to 1 (white).
double _luminance(const QColor& color) {
    return 0.2126 * _channel(color.redF()) + 0.7152 * _channel(color.greenF()) +
           0.0722 * _channel(color.blueF());
}

// A local static is built on first use, so it does not depend on the initialisation order of other
// globals. It stays empty until a theme is applied or asked for.
std::optional<Theme>& _currentTheme() {
    static std::optional<Theme> theme;
    return theme;
}

} // namespace

// The seed's alpha survives only where the seed itself is used, in primary and appBar; the tones
// are opaque. Example for onPrimary: a seed of #2196F3 has a luminance of about 0.29, below 0.45,
// so its text is white.
ColorScheme ColorScheme::fromSeed(const QColor& seedColor) {
    const QColor seed = seedColor.toRgb();
    const QColor white(Palette::white);
    const QColor ink = _tone(seed, 0.08, 0.11);

    ColorScheme c;
    c.primary = seed;
    // Text on the seed: white unless the seed itself is light (yellow, lime).
    c.onPrimary = _luminance(seed) < 0.45 ? white : ink;
    c.primaryContainer = _tone(seed, 0.90, 0.90);
    c.onPrimaryContainer = _tone(seed, 0.90, 0.10);
    c.inversePrimary = _tone(seed, 0.90, 0.80);

    c.secondary = _tone(seed, 0.14, 0.38);
    c.onSecondary = white;
    c.secondaryContainer = _tone(seed, 0.45, 0.90);
    c.onSecondaryContainer = _tone(seed, 0.35, 0.12);

    c.surface = _tone(seed, 0.60, 0.985);
    c.onSurface = ink;
    c.surfaceVariant = _tone(seed, 0.22, 0.90);
    c.onSurfaceVariant = _tone(seed, 0.08, 0.29);
    c.surfaceContainerLow = _tone(seed, 0.35, 0.965);
    c.surfaceContainer = _tone(seed, 0.30, 0.945);
    c.surfaceContainerHigh = _tone(seed, 0.25, 0.925);
    c.inverseSurface = _tone(seed, 0.05, 0.19);
    c.onInverseSurface = _tone(seed, 0.20, 0.95);

    c.outline = _tone(seed, 0.06, 0.47);
    c.outlineVariant = _tone(seed, 0.12, 0.79);

    c.error = QColor(Palette::errorRed);
    c.onError = white;
    c.errorContainer = QColor(Palette::errorContainerPink);
    c.onErrorContainer = QColor(Palette::onErrorContainerRed);
    c.success = QColor(Palette::green);
    c.onSuccess = white;

    c.scrim = QColor(Palette::black);

    c.appBar = seed;
    c.onAppBar = white;

    c.snackError = QColor(Palette::red);
    c.snackSuccess = QColor(Palette::green);
    c.snackInfo = QColor(Palette::teal);
    c.snackWarning = QColor(Palette::orange);
    c.snackNeutral = QColor(Palette::snackBarGrey);
    c.onSnack = white;
    return c;
}

Theme::Theme(const QColor& seed)
    : seed_(seed.toRgb())
    , colors_(ColorScheme::fromSeed(seed)) {}

namespace {
QString& interfaceRegionValue() {
    static QString region = QStringLiteral("SC");
    return region;
}
} // namespace

QString Theme::interfaceRegion() {
    return interfaceRegionValue();
}

// An empty region falls back to SC, so the stored value is never empty.
void Theme::setInterfaceRegion(const QString& region) {
    interfaceRegionValue() = region.isEmpty() ? QStringLiteral("SC") : region;
}

QStringList Theme::preferredFontFamilies(const QString& region) {
    // The region's Noto face, then the other regions' (each draws every CJK
    // text, in its own shapes); on Windows, where the Noto faces may be
    // missing, the system's own CJK UI faces.
    QStringList families;
    for (const QString& r : {region, QStringLiteral("SC"), QStringLiteral("JP"),
                             QStringLiteral("TC"), QStringLiteral("KR")}) {
        const QString face = QStringLiteral("Noto Sans CJK ") + r;
        // Skips an empty region and the second mention of the requested one: JP gives JP, SC, TC,
        // KR.
        if (!r.isEmpty() && !families.contains(face))
            families.append(face);
    }
    families += {QStringLiteral("Source Han Sans SC"), QStringLiteral("Microsoft YaHei UI"),
                 QStringLiteral("Yu Gothic UI"), QStringLiteral("Malgun Gothic")};
    return families;
}

QString Theme::installedPreferredFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : preferredFontFamilies(interfaceRegion())) {
        // The outer loop follows the preference order, so the order of the installed list does not
        // matter. The name returned is spelt as in the preference list.
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

QFont Theme::font() const {
    QFont f = QApplication::font();
    const QString family = installedPreferredFamily();
    // With no preferred family installed, the application font's own family is kept.
    if (!family.isEmpty())
        f.setFamilies({family});
    f.setPixelSize(14);
    return f;
}

QPalette Theme::palette() const {
    const ColorScheme& c = colors_;
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.onSurface);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceContainerLow);
    p.setColor(QPalette::Text, c.onSurface);
    p.setColor(QPalette::Button, c.surfaceContainerLow);
    p.setColor(QPalette::ButtonText, c.primary);
    p.setColor(QPalette::BrightText, c.error);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::ToolTipBase, c.inverseSurface);
    p.setColor(QPalette::ToolTipText, c.onInverseSurface);
    p.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::Light, c.surface);
    p.setColor(QPalette::Midlight, c.surfaceContainerHigh);
    p.setColor(QPalette::Mid, c.outlineVariant);
    p.setColor(QPalette::Dark, c.outline);
    p.setColor(QPalette::Shadow, translucent(Palette::black, 90));
    QColor disabledText = c.onSurface;
    disabledText.setAlphaF(0.38f);
    // The calls above without a group set the role for every group, so the disabled colours must
    // come after them or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

void Theme::apply(QApplication& app) const {
    // Stored first, so that a widget repainting during the calls below already finds the new
    // colours.
    _currentTheme() = *this;
    // The application takes ownership of the style. If the factory returns null, the style in use
    // stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(palette());
    QApplication::setFont(font());
    app.setStyleSheet(styleSheet());
}

// Creates the default theme on demand without applying it. A later apply() assigns into the same
// object, so a reference kept from here then shows the new colours.
const Theme& Theme::current() {
    auto& theme = _currentTheme();
    if (!theme)
        theme.emplace();
    return *theme;
}

QString cssColor(const QColor& color, double opacity) {
    const QColor c = color.toRgb();
    // The colour's own alpha is multiplied by the opacity: an opaque colour at 0.12 ends in 12.0%.
    const double alpha = std::clamp(c.alphaF() * opacity, 0.0, 1.0);
    // Qt's style sheets read the alpha of rgba() as 0..255 or as a percentage.
    return QStringLiteral("rgba(%1, %2, %3, %4%)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(alpha * 100.0, 'f', 1));
}

} // namespace talvorin::ui
