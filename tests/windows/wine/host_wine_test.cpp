// talvorin.exe under Wine, with the engine test double and the plugin and
// dwmapi test doubles beside it: the window, its DPI scaling and theme, the
// first frame, the arguments, the plugins and the exit codes.
#include "engine_test_double.h"
#include "host_process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvorin::wine_tests {
namespace {

// The two per-user keys whose values steer the DPI and the app theme in these tests.
const std::wstring kDesktopKey = L"Control Panel\\Desktop";
const std::wstring kThemeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Compares whole lines; linesStartingWith() is the one that matches by prefix.
bool contains(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A program started with the given options whose window holds the engine's
// view and whose message loop runs; stops the test when it does not get
// there.
#define START_HOST(host, options)                                                                  \
    HostProcess host(options);                                                                     \
    ASSERT_TRUE(host.started()) << "talvorin.exe did not start";                                   \
    host.waitUntilRunning();                                                                       \
    ASSERT_NE(host.window(), nullptr) << "no window; engine log:\n" << joined(host.log())

// Closing the window as a user would ends the program with 0.
void closeAndExpectSuccess(HostProcess& host) {
    PostMessageW(host.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(host.waitForExit(), std::optional<DWORD>(0)) << joined(host.log());
}

// One DPI setting and the outer window frame expected for it.
struct GeometryCase {
    DWORD dpi;
    RECT frame; // left, top, right, bottom in physical pixels
};

class WindowGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(WindowGeometry, IsCreatedHiddenAtTheScaledFrameAndShownWithTheFirstFrame) {
    const GeometryCase& c = GetParam();
    // Has to be set before the program starts. Being declared before the host, it is also
    // destroyed after it, so the old value returns only once the program has ended.
    ScopedUserDword dpi(kDesktopKey, L"LogPixels", c.dpi);
    START_HOST(host, HostOptions{});
    const HWND window = host.window();

    // Position and size are compared apart, so a failure tells a misplaced window from one scaled
    // wrongly.
    const RECT frame = windowRect(window);
    EXPECT_EQ(frame.left, c.frame.left);
    EXPECT_EQ(frame.top, c.frame.top);
    EXPECT_EQ(frame.right - frame.left, c.frame.right - c.frame.left);
    EXPECT_EQ(frame.bottom - frame.top, c.frame.bottom - c.frame.top);
    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    EXPECT_STREQ(title, L"talvorin");
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // WS_OVERLAPPEDWINDOW is a combination of several bits. Comparing the masked value with the
    // constant demands all of them, where a plain test for nonzero would accept one.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    // This relies on manualFrames being true by default: no frame is rendered until renderFrame()
    // asks for one.
    EXPECT_FALSE(IsWindowVisible(window)) << "shown before the engine's first frame";

    // The engine got the client area, and its view fills it.
    RECT client{};
    // The client area lies inside the borders and title bar, so its size is read from the window
    // instead of being taken from the test case.
    GetClientRect(window, &client);
    std::vector<std::string> log = host.log();
    EXPECT_TRUE(contains(log, "monitor_dpi " + std::to_string(c.dpi))) << joined(log);
    EXPECT_TRUE(contains(log, "create_view_controller " + std::to_string(client.right) + "x" +
                                  std::to_string(client.bottom)))
        << joined(log);
    const HWND view = host.view();
    ASSERT_NE(view, nullptr);
    RECT viewFrame = windowRect(view);
    // windowRect() gives screen coordinates. Mapping both corners into the client area of the host
    // window makes the expected position 0, 0 at any place on the screen.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&viewFrame), 2);
    EXPECT_EQ(viewFrame.left, 0);
    EXPECT_EQ(viewFrame.top, 0);
    EXPECT_EQ(viewFrame.right, client.right);
    EXPECT_EQ(viewFrame.bottom, client.bottom);

    host.renderFrame();
    EXPECT_TRUE(IsWindowVisible(window));
    log = host.log();
    // The exact list proves that the window became visible between the two lines, during the
    // frame, and not before it.
    EXPECT_EQ(linesStartingWith(log, {"frame"}),
              (std::vector<std::string>{"frame: top-level visible before=0",
                                        "frame: top-level visible after=1"}))
        << joined(log);
    // Later frames do not call back again.
    host.renderFrame();
    EXPECT_TRUE(contains(host.log(), "frame (no callback)"));

    closeAndExpectSuccess(host);
    // The log is complete here because the program has ended, so its last line is the last thing
    // the engine was asked to do.
    EXPECT_EQ(host.log().back(), "destroy_view_controller");
}

// Follows from a frame of 1280 x 720 at 10, 10 for 96 DPI. At 120 DPI the factor is 1.25: 10
// becomes 12.5, cut to 12, and the size 1600 x 900, so the right edge is 12 + 1600 = 1612 and the
// bottom 912. At 144 DPI the factor is 1.5, giving 15 + 1920 = 1935 and 15 + 1080 = 1095.
INSTANTIATE_TEST_SUITE_P(Dpi, WindowGeometry,
                         ::testing::Values(GeometryCase{96, {10, 10, 1290, 730}},
                                           GeometryCase{120, {12, 12, 1612, 912}},
                                           GeometryCase{144, {15, 15, 1935, 1095}}),
                         [](const auto& test) { return std::to_string(test.param.dpi); });

TEST(HostUnderWine, RegistersTheFivePluginsInOrderEachWithItsOwnRegistrar) {
    START_HOST(host, HostOptions{});
    const std::vector<std::string> log = host.log();
    // Both prefixes are needed, since a prefix only matches at the start of a line: "register"
    // does not find the "plugin_registrar" lines. The name after "with registrar" shows which
    // registrar each plugin really received.
    EXPECT_EQ(linesStartingWith(log, {"plugin_registrar", "register"}),
              (std::vector<std::string>{
                  "plugin_registrar audio_player",
                  "register audio_player with registrar audio_player",
                  "plugin_registrar file_selector",
                  "register file_selector with registrar file_selector",
                  "plugin_registrar permission_handler",
                  "register permission_handler with registrar permission_handler",
                  "plugin_registrar printing_dialog",
                  "register printing_dialog with registrar printing_dialog",
                  "plugin_registrar url_launcher",
                  "register url_launcher with registrar url_launcher",
              }))
        << joined(log);
    // The plugins come after the view exists and before the frame callback.
    const auto at = [&log](const std::string& prefix) {
        // The index of the first line with this prefix, or the size of the log when there is none.
        // A missing line on the left of a comparison is thus never less than the right side, and
        // the check fails.
        return std::find_if(
                   log.begin(), log.end(),
                   [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
               log.begin();
    };
    EXPECT_LT(at("create_view_controller"), at("plugin_registrar audio_player"));
    EXPECT_LT(at("register url_launcher with registrar url_launcher"),
              at("set_next_frame_callback"));
    EXPECT_LT(at("set_next_frame_callback"), at("force_redraw"));
    closeAndExpectSuccess(host);
}

// `appsUseLightTheme` without a value stands for a registry entry that does not exist, and
// `atCreation` lists what the program is expected to log before any theme change.
struct ThemeCase {
    const char* name;
    std::optional<DWORD> appsUseLightTheme;
    std::vector<std::string> atCreation; // dark mode attribute lines
};

class TitleBarTheme : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(TitleBarTheme, FollowsAppsUseLightThemeAndAColourisationChange) {
    const ThemeCase& c = GetParam();
    // Also restores the user's own value at the end, including after the direct
    // ScopedUserDword::set() below, which remembers nothing itself.
    ScopedUserDword theme(kThemeKey, L"AppsUseLightTheme", c.appsUseLightTheme);
    START_HOST(host, HostOptions{});
    EXPECT_EQ(linesStartingWith(host.log(), {"dwm"}), c.atCreation) << joined(host.log());

    // The user switches the app theme: Windows tells every window.
    const DWORD switched = c.appsUseLightTheme == std::optional<DWORD>(0) ? 1 : 0;
    // Only 0 switches to 1; 1, 2 and a missing value all switch to 0. Each case therefore moves to
    // the opposite theme, and a program that kept its first answer would fail.
    ScopedUserDword::set(kThemeKey, L"AppsUseLightTheme", switched);
    // Sent and not posted, so the theme has been applied when the log is read again.
    EXPECT_EQ(SendMessageW(host.window(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
    std::vector<std::string> expected = c.atCreation;
    // The attribute asks for dark mode, the opposite of the registry value: 0 for the light theme
    // gives attribute 1. In the case without a value this is the only line expected.
    expected.push_back(switched == 0 ? "dwm attribute 20 = 1" : "dwm attribute 20 = 0");
    EXPECT_EQ(linesStartingWith(host.log(), {"dwm"}), expected) << joined(host.log());
    closeAndExpectSuccess(host);
}

// The value 2 shows that a nonzero value other than 1 also counts as light. Without a value the
// attribute is not set at all when the window is created.
INSTANTIATE_TEST_SUITE_P(Values, TitleBarTheme,
                         ::testing::Values(ThemeCase{"dark", 0, {"dwm attribute 20 = 1"}},
                                           ThemeCase{"light", 1, {"dwm attribute 20 = 0"}},
                                           ThemeCase{"other", 2, {"dwm attribute 20 = 0"}},
                                           ThemeCase{"missing", std::nullopt, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HostUnderWine, PassesArgumentsAsUtf8WithAnUnconvertibleOneAsEmptyText) {
    // Half of a surrogate pair stands for no character by itself, so it has no valid UTF-8 form.
    const std::wstring unpairedSurrogate(1, static_cast<wchar_t>(0xD800));
    HostOptions options;
    // The command line takes these as they are. The inner quotes keep "two words" together as one
    // argument, and the last entry is a pair of quotes with nothing between them, an empty
    // argument.
    options.arguments = {L"caf\u00e9", unpairedSurrogate, L"\"two words\"", L"\"\""};
    START_HOST(host, options);
    const std::vector<std::string> log = host.log();
    // The log shows the bytes in hex, which makes the encoding visible: é is the two bytes c3 a9
    // in UTF-8. The argument that cannot be converted still takes its place, so the count stays 4
    // and the later arguments keep their numbers.
    EXPECT_EQ(linesStartingWith(log, {"argument"}),
              (std::vector<std::string>{"arguments 4",
                                        "argument 0 [636166c3a9]", // c a f é
                                        "argument 1 []",
                                        "argument 2 [74776f20776f726473]", // two words
                                        "argument 3 []"}))
        << joined(log);
    EXPECT_TRUE(contains(log, "project assets=data\\assets icu=data\\icudtl.dat app=data\\app.so"))
        << joined(log);
    closeAndExpectSuccess(host);
}

TEST(HostUnderWine, WithoutArgumentsTheEngineGetsNone) {
    START_HOST(host, HostOptions{});
    // The prefix "argument" also matches "arguments", so the single expected line rules out any
    // line for an individual argument as well.
    EXPECT_EQ(linesStartingWith(host.log(), {"argument"}),
              (std::vector<std::string>{"arguments 0"}));
    closeAndExpectSuccess(host);
}

TEST(HostUnderWine, TheEngineSeesMessagesFirstAndReloadsFontsOnAFontChange) {
    START_HOST(host, HostOptions{});
    const UINT probe = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_PROBE_MESSAGE);
    // The result of SendMessageW() is what the window procedure returned, so this value shows that
    // the engine's answer is passed on and not replaced by the host's own.
    EXPECT_EQ(SendMessageW(host.window(), probe, 0, 0), ENGINE_TEST_DOUBLE_PROBE_RESULT);
    EXPECT_TRUE(contains(host.log(), "handled probe message"));

    SendMessageW(host.window(), WM_FONTCHANGE, 0, 0);
    EXPECT_TRUE(contains(host.log(), "reload_system_fonts"));
    closeAndExpectSuccess(host);
}

TEST(HostUnderWine, KeepsTheViewFillingTheWindowAndFollowsTheDpiChangeRectangle) {
    START_HOST(host, HostOptions{});
    host.renderFrame();
    const HWND window = host.window();

    // This sets the outer size; the client area is smaller by the borders, so it is read back
    // before the view is compared with it.
    SetWindowPos(window, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    RECT view{};
    GetClientRect(host.view(), &view);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom);
    EXPECT_TRUE(contains(host.log(), "view size " + std::to_string(client.right) + "x" +
                                         std::to_string(client.bottom)))
        << joined(host.log());

    // Moved to a monitor of 144 DPI: the window takes the suggested frame.
    const UINT dpiChange = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_DPI_MESSAGE);
    // Puts four 16-bit numbers into one 64-bit message parameter, the left edge lowest. The shifts
    // bind tighter than the |, and 30, 40, 1350, 900 give 0x038405460028001E.
    const auto packed = [](ULONG_PTR left, ULONG_PTR top, ULONG_PTR width, ULONG_PTR height) {
        return static_cast<LPARAM>(left | top << 16 | width << 32 | height << 48);
    };
    // Goes to the view, which sends WM_DPICHANGED on to the host window. Both sends are
    // synchronous, so the new frame can be measured directly.
    EXPECT_EQ(SendMessageW(host.view(), dpiChange, 144, packed(30, 40, 1350, 900)), 0);
    const RECT frame = windowRect(window);
    EXPECT_EQ(frame.left, 30);
    EXPECT_EQ(frame.top, 40);
    EXPECT_EQ(frame.right, 30 + 1350);
    EXPECT_EQ(frame.bottom, 40 + 900);
    // The resize caused by the DPI change has to reach the view just as the plain one above did.
    GetClientRect(window, &client);
    GetClientRect(host.view(), &view);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom);

    // Activation hands the keyboard focus to the view.
    const auto focusCount = [&host] {
        // Reads the log anew on each call, so two calls can be compared to count what happened
        // between them.
        const std::vector<std::string> log = host.log();
        return std::count(log.begin(), log.end(), "view focused");
    };
    // Take the focus off the view first: sharing the program's input state
    // lets this thread move its focus.
    const DWORD hostThread = GetWindowThreadProcessId(window, nullptr);
    // GetFocus() also depends on this, as it reports only the focus of the input state the calling
    // thread belongs to.
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), hostThread, TRUE));
    SetFocus(window);
    const HWND focusBefore = GetFocus();
    // Counted after the focus was moved to the host window, so that only a focus change caused by
    // the activation is added.
    const auto before = focusCount();
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    const HWND focusAfter = GetFocus();
    // The focus values were stored beforehand, so the threads can be separated before any
    // expectation is checked.
    AttachThreadInput(GetCurrentThreadId(), hostThread, FALSE);
    EXPECT_EQ(focusBefore, window);
    EXPECT_EQ(focusAfter, host.view());
    EXPECT_EQ(focusCount(), before + 1) << joined(host.log());
    closeAndExpectSuccess(host);
}

// `fail` makes the engine test double refuse something, `omit` leaves a file or folder out of the
// program's copy. `controllerMade` says whether a view controller came into being and so has to be
// destroyed.
struct FailureCase {
    const char* name;
    std::wstring fail;
    std::wstring omit;
    bool controllerMade;
};

class EngineFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EngineFailure, EndsTheProgramWithOneAndShowsNoWindow) {
    const FailureCase& c = GetParam();
    HostOptions options;
    options.fail = c.fail;
    options.omit = c.omit;
    options.manualFrames = false; // a frame would show the window at once
    // START_HOST is not used here, as it demands a window, while these programs are expected to
    // end by themselves.
    HostProcess host(options);
    ASSERT_TRUE(host.started());
    EXPECT_EQ(host.waitForExit(), std::optional<DWORD>(1)) << joined(host.log());
    const std::vector<std::string> log = host.log();
    // An empty list means that the program gave up before registering a plugin or asking for a
    // frame.
    EXPECT_TRUE(linesStartingWith(log, {"frame", "register", "set_next_frame_callback"}).empty())
        << joined(log);
    // Checks both directions: a controller without a view or an engine must still be destroyed,
    // and where none was made there must be no such call.
    EXPECT_EQ(contains(log, "destroy_view_controller"), c.controllerMade) << joined(log);
}

// The first three cases fail inside the engine; the last three lack a part of the data folder and
// expect no controller to be destroyed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineFailure,
    ::testing::Values(FailureCase{"no_view", L"view", L"", true},
                      FailureCase{"no_engine", L"engine", L"", true},
                      FailureCase{"no_controller", L"controller", L"", false},
                      FailureCase{"no_icu_data", L"", L"data\\icudtl.dat", false},
                      FailureCase{"no_app_library", L"", L"data\\app.so", false},
                      FailureCase{"no_assets", L"", L"data\\assets", false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace talvorin::wine_tests
