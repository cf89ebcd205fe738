/*
 * Follows the theme from a seed colour to painted pixels: the scheme derived from the seed, the
 * style sheet built from it, and what apply() sets on the application. The first four tests work
 * on local objects and apply nothing. The last two call apply() on qApp, whose palette, font and
 * style sheet then stay in place for tests that run later in the same process.
 */
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"

#include "support/log_capture.h"
#include "ui_fixture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>

namespace talvorin::ui::test {
namespace {

TEST(Theme, TheSchemeGrowsFromTheSeed) {
    const Theme theme;
    const ColorScheme& c = theme.colors();
    EXPECT_EQ(theme.seed(), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(c.primary, QColor(0x21, 0x96, 0xF3)) << "the primary role is the seed itself";
    EXPECT_EQ(c.appBar, QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(c.onAppBar, QColor(Qt::white));
    EXPECT_EQ(c.onPrimary, QColor(Qt::white));

    // Tones of the seed's hue: light containers, dark text on them, a near-white
    // surface, a mid-grey outline.
    const int hue = c.primary.hslHue();
    // Two degrees of tolerance: in very light and very dark tones the channels lie close together,
    // so rounding one of them already turns the hue a little.
    for (const QColor& tone : {c.primaryContainer, c.onPrimaryContainer, c.secondaryContainer,
                               c.surfaceVariant, c.inversePrimary})
        EXPECT_NEAR(tone.hslHue(), hue, 2);
    // The seed's own lightness is (33 + 243) / 2 / 255, about 0.54, so neither this bound nor the
    // next is met by passing the seed through unchanged.
    EXPECT_GT(c.primaryContainer.lightnessF(), 0.85);
    EXPECT_LT(c.onPrimaryContainer.lightnessF(), 0.2);
    EXPECT_GT(c.surface.lightnessF(), 0.97);
    EXPECT_LT(c.onSurface.lightnessF(), 0.2);
    EXPECT_GT(c.outline.lightnessF(), 0.35);
    EXPECT_LT(c.outline.lightnessF(), 0.6);
    EXPECT_LT(c.secondary.hslSaturationF(), c.primary.hslSaturationF());
}

TEST(Theme, TextOnThePrimaryColourStaysReadable) {
    struct Case {
        const char* name;
        QColor seed;
        bool whiteText;
    };
    const Case cases[] = {
        {"terminal blue", QColor(0x21, 0x96, 0xF3), true},
        {"navy", QColor(0x1A, 0x23, 0x7E), true},
        {"yellow", QColor(0xFF, 0xEB, 0x3B), false},
        {"lime", QColor(0xCD, 0xDC, 0x39), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorScheme scheme = ColorScheme::fromSeed(c.seed);
        EXPECT_EQ(scheme.primary, c.seed);
        // For the light seeds this asks only that the text is not white; which dark tone it gets
        // is left open.
        EXPECT_EQ(scheme.onPrimary == QColor(Qt::white), c.whiteText);
    }
}

TEST(Theme, SnackBarColoursAreTheNamedOnes) {
    const ColorScheme& c = Theme().colors();
    EXPECT_EQ(c.snackError, QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(c.snackSuccess, QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(c.snackInfo, QColor(0x00, 0x96, 0x88));
    EXPECT_EQ(c.snackWarning, QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(c.snackNeutral, QColor(0x32, 0x32, 0x32));
}

TEST(Theme, TheStyleSheetNamesOnlyKnownColourRoles) {
    // Has to exist before styleSheet() is called, since the messages of interest are logged while
    // the sheet is being built.
    talvorin::test::LogCapture log;
    const QString sheet = Theme().styleSheet();
    EXPECT_FALSE(log.contains(QStringLiteral("unknown colour role")));
    EXPECT_FALSE(sheet.contains(QLatin1Char('@')));
}

TEST(Theme, ApplyingSetsPaletteFontAndStyleSheet) {
    const Theme theme;
    theme.apply(*qApp);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), theme.colors().primary);
    EXPECT_EQ(qApp->styleSheet(), theme.styleSheet());
    EXPECT_EQ(Theme::current().seed(), theme.seed());

    const QString family = Theme::installedPreferredFamily();
    // The palette and style sheet have been checked by this point, so a machine without such a
    // font skips only the font part.
    if (family.isEmpty())
        GTEST_SKIP() << "no CJK font installed";
    EXPECT_EQ(QApplication::font().family(), family);
    // One face for all UI languages: Japanese, Korean and Chinese glyphs.
    const QFontMetrics metrics(QApplication::font());
    for (char32_t glyph : {U'日', U'の', U'한', U'汉', U'漢', U'A'})
        EXPECT_TRUE(metrics.inFontUcs4(glyph)) << "missing U+" << std::hex << unsigned(glyph);
}

// The look of a button comes from dynamic properties; a wrong property name
// or selector would leave every variant looking the same.
TEST(Theme, ButtonVariantsPaintTheirColours) {
    const Theme theme;
    // The variants are painted by the application's style sheet, so it must be in place before a
    // button is grabbed.
    theme.apply(*qApp);
    const ColorScheme& c = theme.colors();
    struct Case {
        const char* name;
        ButtonVariant variant;
        ButtonTone tone;
        QColor background;
    };
    const Case cases[] = {
        {"filled", ButtonVariant::Filled, ButtonTone::Primary, c.primary},
        {"filled error", ButtonVariant::Filled, ButtonTone::Error, c.error},
        {"filled success", ButtonVariant::Filled, ButtonTone::Success, c.success},
        {"tonal", ButtonVariant::Tonal, ButtonTone::Primary, c.secondaryContainer},
        {"elevated", ButtonVariant::Elevated, ButtonTone::Primary, c.surfaceContainerLow},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The button has no parent, so the unique_ptr is its only owner. Its text is a blank,
        // which keeps glyphs away from the pixel read below.
        std::unique_ptr<QPushButton> button(
            StyleRoles::makeButton(QStringLiteral(" "), k.variant, k.tone));
        button->resize(120, 40);
        const QImage image = button->grab().toImage();
        // With the size fixed at 120 x 40, this point is half-way across and above the middle,
        // well inside the border and rounded corners. Only rgb is compared, which leaves the
        // element's other properties out.
        EXPECT_EQ(QColor(image.pixel(60, 12)).rgb(), k.background.rgb());
    }
}

} // namespace
} // namespace talvorin::ui::test
