#pragma once

#include "platform/ui/palette.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

namespace talvorin::ui {

/// The colour roles of the terminal's Material 3-like scheme. Every role is
/// derived from one seed colour: the primary role is the seed itself, the
/// containers and the neutral surfaces are tones of the seed's hue.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor inversePrimary;

    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;

    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor inverseSurface;
    QColor onInverseSurface;

    QColor outline;
    QColor outlineVariant;

    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    /// Green of confirmations ("paid", "served") and success buttons.
    QColor success;
    QColor onSuccess;

    /// Colour of the dimming layer behind dialogs and bottom sheets (opaque;
    /// the overlays apply their own opacity).
    QColor scrim;

    /// App bars: the seed colour with white titles and icons.
    QColor appBar;
    QColor onAppBar;

    /// Snack-bar backgrounds by kind, and their text colour.
    QColor snackError;   ///< red
    QColor snackSuccess; ///< green
    QColor snackInfo;    ///< teal
    QColor snackWarning; ///< orange
    QColor snackNeutral; ///< dark grey
    QColor onSnack;

    static ColorScheme fromSeed(const QColor& seed);
};

/// The application theme: the colour scheme, the font and the one style sheet
/// built from them. Buttons, cards and chips pick their look from dynamic
/// properties (see style_roles.h), so screens never write colours of their own
/// into style sheets for the standard controls.
class Theme {
public:
    /// #2196F3, the terminal's blue.
    static QColor defaultSeed() { return QColor(Palette::blue); }

    explicit Theme(const QColor& seed = defaultSeed());

    const QColor& seed() const { return seed_; }
    const ColorScheme& colors() const { return colors_; }

    /// The application font: the first installed family of
    /// preferredFontFamilies() for the interface region (so Japanese, Korean
    /// and Chinese each render in their own glyph shapes), else the
    /// platform's default family; 14 px.
    QFont font() const;
    /// A QPalette of the scheme, for the controls the style sheet leaves to
    /// the style (check boxes, radio buttons, selection colours).
    QPalette palette() const;
    /// The one application style sheet.
    QString styleSheet() const;

    /// Sets the Fusion style, the palette, the font and the style sheet on the
    /// application, and makes this theme current(). Call once at start-up,
    /// before the first window is shown.
    void apply(QApplication& app) const;

    /// The theme last applied, else a theme of the default seed.
    static const Theme& current();

    /// Families tried for the UI font of a CJK region (see cjkRegion() in
    /// typography.h), in order: the region's Noto face first.
    static QStringList preferredFontFamilies(const QString& region);
    /// The first of preferredFontFamilies() of the interface region that is
    /// installed, else empty.
    static QString installedPreferredFamily();
    /// The CJK region the interface font is chosen for ("SC" until
    /// setInterfaceLanguage() in typography.h sets another).
    static QString interfaceRegion();
    static void setInterfaceRegion(const QString& region);

private:
    QColor seed_;
    ColorScheme colors_;
};

/// `color` as a CSS rgba() text for style sheets, with an optional opacity
/// multiplier (0..1).
QString cssColor(const QColor& color, double opacity = 1.0);

} // namespace talvorin::ui
