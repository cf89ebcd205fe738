// The Windows host's pure rules: argument conversion, DPI scaling and the
// title-bar theme.
#include "engine_calls.h"
#include "host_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace talvorin::winhost {
namespace {

// Checks the host's pure functions with tables of inputs and expected values, without any fake
// calls. Text cases cover the edges of the UTF-8 lengths and of the surrogate range, frame cases
// cover the scale factors and the cutting of fractions, and theme cases tell an unreadable value
// from a readable one. The last test pins the relative paths that a fresh engine project starts
// with.
struct Utf16Case {
    const char* name;
    std::u16string text;
    std::string utf8;
};

class Utf8FromUtf16 : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf8FromUtf16, ConvertsValidTextAndRefusesInvalidTextWhole) {
    EXPECT_EQ(utf8FromUtf16(GetParam().text.c_str()), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8FromUtf16,
    ::testing::Values(
        Utf16Case{"empty", u"", ""}, Utf16Case{"ascii", u"--verbose", "--verbose"},
        Utf16Case{"two_bytes", u"caf\u00e9", "caf\xc3\xa9"},
        Utf16Case{"three_bytes", u"\u6ce8\u6587", "\xe6\xb3\xa8\xe6\x96\x87"},
        Utf16Case{"largest_of_two_bytes", u"\u07ff", "\xdf\xbf"},
        Utf16Case{"surrogate_pair", u"\U0001F35C", "\xf0\x9f\x8d\x9c"},
        Utf16Case{"largest_code_point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        Utf16Case{"below_surrogates", u"\ud7ff", "\xed\x9f\xbf"},
        Utf16Case{"above_surrogates", u"\ue000", "\xee\x80\x80"},
        // An invalid entry never arrives cut off or with a replacement.
        Utf16Case{"lone_high_surrogate", std::u16string(u"ab") + char16_t(0xD800) + u"cd", ""},
        Utf16Case{"high_surrogate_at_end", std::u16string(u"ab") + char16_t(0xDBFF), ""},
        Utf16Case{"lone_low_surrogate", std::u16string(u"ab") + char16_t(0xDC00), ""},
        Utf16Case{"pair_in_reverse", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, ""},
        Utf16Case{"two_high_surrogates", std::u16string{char16_t(0xD800), char16_t(0xD800)}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf8FromUtf16, AnAbsentEntryIsTheEmptyText) {
    EXPECT_EQ(utf8FromUtf16(nullptr), "");
}

// A bad entry keeps its place as empty text, so the arguments after it don't move up: five entries
// give four arguments, and "last" stays the fourth.
TEST(EntryPointArguments, SkipTheProgramNameAndKeepOrderWithBadEntriesAsEmptyText) {
    EXPECT_TRUE(entryPointArguments({}).empty());
    EXPECT_TRUE(entryPointArguments({u"talvorin.exe"}).empty());
    const std::u16string bad{char16_t(0xDFFF)};
    EXPECT_EQ(entryPointArguments({u"talvorin.exe", u"caf\u00e9", bad, u"", u"last"}),
              (std::vector<std::string>{"caf\xc3\xa9", "", "", "last"}));
}

struct DpiCase {
    unsigned dpi;
    Rect frame;
};

class WindowFrameForDpi : public ::testing::TestWithParam<DpiCase> {};

TEST_P(WindowFrameForDpi, ScalesTheLogicalFrameAndCutsToWholePixels) {
    const Rect frame =
        physicalFrame(Point{10, 10}, Size{1280, 720}, scaleFactorForDpi(GetParam().dpi));
    EXPECT_EQ(frame, GetParam().frame);
}

// The factor is the DPI over 96, so 144 gives 1.5: origin 10 becomes 15, and 1280x720 becomes
// 1920x1080. Right and bottom are written as edge plus size because a Rect holds edges. DPI 0
// counts as factor 1.
INSTANTIATE_TEST_SUITE_P(
    Monitors, WindowFrameForDpi,
    ::testing::Values(DpiCase{96, {10, 10, 10 + 1280, 10 + 720}},
                      DpiCase{120, {12, 12, 12 + 1600, 12 + 900}}, // 12.5 cut to 12
                      DpiCase{144, {15, 15, 15 + 1920, 15 + 1080}},
                      DpiCase{168, {17, 17, 17 + 2240, 17 + 1260}}, // 17.5 cut to 17
                      DpiCase{192, {20, 20, 20 + 2560, 20 + 1440}},
                      // an unreadable DPI must not make a window of no size
                      DpiCase{0, {10, 10, 10 + 1280, 10 + 720}}),
    [](const auto& test) { return std::to_string(test.param.dpi); });

// Here the two ways differ by a pixel: 5 + 176 is 181, while scaling the sum 3 + 101 would give
// 182.
TEST(WindowFrameForDpi, CutsEachCoordinateOnItsOwn) {
    // 1.75 × 101 = 176.75 and 1.75 × 3 = 5.25: the right edge is the cut
    // left edge plus the cut width, not a cut of the sum.
    EXPECT_EQ(physicalFrame(Point{3, 3}, Size{101, 101}, 1.75), (Rect{5, 5, 5 + 176, 5 + 176}));
}

// Both fields can be absent: no value means that the setting could not be read, and no dark result
// means that the title bar is to be left as it is.
struct ThemeCase {
    const char* name;
    std::optional<std::uint32_t> value;
    std::optional<bool> dark;
};

class TitleBarThemeValue : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(TitleBarThemeValue, IsDarkOnlyForZeroAndUntouchedWhenUnreadable) {
    EXPECT_EQ(darkTitleBarForThemeValue(GetParam().value), GetParam().dark);
}

INSTANTIATE_TEST_SUITE_P(Values, TitleBarThemeValue,
                         ::testing::Values(ThemeCase{"read_failure", std::nullopt, std::nullopt},
                                           ThemeCase{"zero", 0u, true}, ThemeCase{"one", 1u, false},
                                           ThemeCase{"other", 7u, false},
                                           ThemeCase{"largest", 0xFFFFFFFFu, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The arguments start out empty; runHost fills them in from the command line.
TEST(EngineProject, LiesInTheDataFolderBesideTheProgram) {
    const EngineProject project = EngineProject::fromDataFolder();
    EXPECT_EQ(project.assetsPath, u"data\\assets");
    EXPECT_EQ(project.icuDataPath, u"data\\icudtl.dat");
    EXPECT_EQ(project.appLibraryPath, u"data\\app.so");
    EXPECT_TRUE(project.arguments.empty());
}

} // namespace
} // namespace talvorin::winhost
