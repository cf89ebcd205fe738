// The host's top-level window over fake Windows calls: DPI-scaled hidden
// creation, the class's lifetime, the window procedure, the message table
// and the title-bar theme.
#include "fake_host_calls.h"
#include "win32_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace talvorin::winhost {
namespace {

using testing::callsStartingWith;
using testing::FakeEngineCalls;
using testing::fakeWindow;
using testing::FakeWindowsCalls;
using testing::kViewWindow;

// Drives Win32Window over a fake that logs Windows calls and sends messages back into the window
// procedure, so behaviour is read from the log and state from handle(). ProbeWindow plays the
// derived window, with a creation hook that can be made to fail. The fixture checks the shared
// window count and class registration before and after a test. Tests that start from createdWindow
// begin with an empty log, so their expected lists hold what the tested step did and nothing of
// the creation.
const std::string kThemeRead =
    "readUserDword Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize "
    "AppsUseLightTheme";

// A window whose creation hook can fail and that counts its hooks.
class ProbeWindow : public Win32Window {
public:
    using Win32Window::Win32Window;
    // Destroying here, while the object is still a ProbeWindow, lets onDestroy reach the override
    // below; in the base destructor the virtual call would no longer get to it.
    ~ProbeWindow() override { destroy(); }
    // Read by onCreate, so a test has to change it before it calls create.
    bool createSucceeds = true;
    int creations = 0;
    int destructions = 0;

protected:
    // Counts the call even when it reports failure, so a test can tell a hook that failed from one
    // that was not reached.
    bool onCreate() override {
        ++creations;
        return createSucceeds;
    }
    void onDestroy() override { ++destructions; }
};

class Win32WindowTest : public ::testing::Test {
protected:
    // Asserts rather than expects: with a window or class left over from an earlier test, the call
    // lists below would mean nothing.
    void SetUp() override {
        ASSERT_EQ(Win32Window::liveWindowCount(), 0);
        ASSERT_FALSE(Win32Window::classRegistered());
    }
    void TearDown() override {
        EXPECT_EQ(Win32Window::liveWindowCount(), 0);
        EXPECT_FALSE(Win32Window::classRegistered());
    }

    // The returned window must be gone before TearDown counts live windows; held in a local of the
    // test body, it is. Both logs are cleared after creation.
    std::unique_ptr<ProbeWindow> createdWindow() {
        auto window = std::make_unique<ProbeWindow>(windows, engine);
        EXPECT_TRUE(window->create(u"talvorin", Point{10, 10}, Size{1280, 720}));
        windows.calls.clear();
        engine.calls.clear();
        return window;
    }

    FakeWindowsCalls windows;
    FakeEngineCalls engine;
};

// The frame is the tail of the logged creation call, as "left,top widthxheight" in physical
// pixels.
struct DpiCase {
    unsigned dpi;
    std::string frame;
};

class Win32WindowCreation : public Win32WindowTest,
                            public ::testing::WithParamInterface<DpiCase> {};

// The monitor is looked up at 10,10 for every DPI, since the scale isn't known until the monitor
// is: at 192 the lookup still uses 10,10 although the window is then created at 20,20.
TEST_P(Win32WindowCreation, IsHiddenAndScaledForTheMonitorNearestTheUnscaledOrigin) {
    engine.dpi = GetParam().dpi;
    {
        // The inner block ends the window before the log is read, so the check for a missing show
        // call covers its whole life.
        ProbeWindow window(windows, engine);
        ASSERT_TRUE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
        EXPECT_EQ(window.handle(), fakeWindow(1));
        EXPECT_EQ(window.creations, 1);
    }
    EXPECT_EQ(callsStartingWith(windows.calls, {"monitorNearest", "createHiddenWindow"}),
              (std::vector<std::string>{"monitorNearest 10,10",
                                        "createHiddenWindow TalvorinHostWindow 'talvorin' " +
                                            GetParam().frame}));
    EXPECT_EQ(engine.calls, std::vector<std::string>{"monitorDpi 0x3000"});
    EXPECT_TRUE(callsStartingWith(windows.calls, {"showWindowNormal"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Dpi, Win32WindowCreation,
                         ::testing::Values(DpiCase{96, "10,10 1280x720"},
                                           DpiCase{120, "12,12 1600x900"},
                                           DpiCase{144, "15,15 1920x1080"},
                                           DpiCase{168, "17,17 2240x1260"},
                                           DpiCase{192, "20,20 2560x1440"}),
                         [](const auto& test) { return std::to_string(test.param.dpi); });

// The object must be tied to the handle while Windows is still inside the creation call, or later
// messages could not find it. The range from created + 1 to created + 4 holds the three calls made
// for the first message, 129, which is WM_NCCREATE.
TEST_F(Win32WindowTest, WindowProcedureAdoptsTheWindowWithNonClientCreate) {
    ProbeWindow window(windows, engine);
    ASSERT_TRUE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    const auto created =
        std::find(windows.calls.begin(), windows.calls.end(),
                  "createHiddenWindow TalvorinHostWindow 'talvorin' 10,10 1280x720");
    ASSERT_NE(created, windows.calls.end());
    EXPECT_EQ(
        std::vector<std::string>(created + 1, created + 4),
        (std::vector<std::string>{"setWindowUserData window1", "enableNonClientDpiScaling window1",
                                  "defaultWindowProcedure window1 129"}));
    // Messages now reach the object; a window of nobody's goes to Windows.
    EXPECT_EQ(windows.send(fakeWindow(1), message::Close), FakeWindowsCalls::kDefaultResult);
    // Window 7 has no object tied to it, so the procedure can't dispatch the message and passes it
    // on; 5 is WM_SIZE.
    EXPECT_EQ(windows.send(fakeWindow(7), message::Size), FakeWindowsCalls::kDefaultResult);
    EXPECT_EQ(windows.calls.back(), "defaultWindowProcedure window7 5");
}

// Two windows share one registration. Dropping the first leaves the class in place because the
// second still needs it, and the unregister call comes after the last destroyWindow, as Windows
// refuses to unregister a class that still has windows.
TEST_F(Win32WindowTest, ClassIsRegisteredOnceAndUnregisteredWithTheLastWindowObject) {
    auto first = std::make_unique<ProbeWindow>(windows, engine);
    auto second = std::make_unique<ProbeWindow>(windows, engine);
    ASSERT_TRUE(first->create(u"one", Point{10, 10}, Size{100, 100}));
    ASSERT_TRUE(second->create(u"two", Point{10, 10}, Size{100, 100}));
    EXPECT_EQ(callsStartingWith(windows.calls, {"registerWindowClass"}),
              std::vector<std::string>{"registerWindowClass TalvorinHostWindow"});

    first.reset();
    EXPECT_TRUE(Win32Window::classRegistered());
    EXPECT_TRUE(callsStartingWith(windows.calls, {"unregisterWindowClass"}).empty());

    second.reset();
    EXPECT_FALSE(Win32Window::classRegistered());
    // Unregistered once its last window is gone.
    EXPECT_EQ(windows.calls.back(), "unregisterWindowClass TalvorinHostWindow");
    EXPECT_EQ(callsStartingWith(windows.calls, {"destroyWindow"}),
              (std::vector<std::string>{"destroyWindow window1", "destroyWindow window2"}));
}

// A failure must not be remembered as done: the second create registers again, which makes two
// register calls in the log.
TEST_F(Win32WindowTest, AFailedClassRegistrationIsTriedAgain) {
    windows.registerSucceeds = false;
    windows.createSucceeds = false;
    ProbeWindow window(windows, engine);
    EXPECT_FALSE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    windows.registerSucceeds = true;
    windows.createSucceeds = true;
    EXPECT_TRUE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    EXPECT_EQ(callsStartingWith(windows.calls, {"registerWindowClass"}).size(), 2u);
}

// The theme value 0 would switch the title bar to dark if it were read, so the empty list shows
// that creation stopped before that step.
TEST_F(Win32WindowTest, NoWindowFailsCreationWithoutTheHookOrTheTheme) {
    windows.createSucceeds = false;
    windows.themeValue = 0;
    ProbeWindow window(windows, engine);
    EXPECT_FALSE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    EXPECT_EQ(window.creations, 0);
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_TRUE(
        callsStartingWith(windows.calls, {"readUserDword", "setImmersiveDarkMode"}).empty());
}

// The hook fails after the window was made, so create returns false with the handle still set. The
// window is not destroyed at that point but when the object goes, and a caller must not take a
// failed create to mean that no window exists.
TEST_F(Win32WindowTest, AFailingCreationHookFailsCreationAndTheWindowGoesWithTheObject) {
    {
        ProbeWindow window(windows, engine);
        window.createSucceeds = false;
        EXPECT_FALSE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
        EXPECT_EQ(window.handle(), fakeWindow(1));
        EXPECT_TRUE(callsStartingWith(windows.calls, {"destroyWindow"}).empty());
    }
    EXPECT_EQ(callsStartingWith(windows.calls, {"destroyWindow"}),
              std::vector<std::string>{"destroyWindow window1"});
    EXPECT_TRUE(windows.liveWindows.empty());
}

// The old window goes before the new one is made, so the object never owns two; the fake numbers
// its windows in order, hence handle 2.
TEST_F(Win32WindowTest, CreatingAgainDestroysTheWindowItHad) {
    auto window = createdWindow();
    ASSERT_TRUE(window->create(u"again", Point{10, 10}, Size{1280, 720}));
    EXPECT_EQ(window->handle(), fakeWindow(2));
    EXPECT_EQ(windows.liveWindows, (std::set<WindowHandle>{fakeWindow(2)}));
    EXPECT_EQ(callsStartingWith(windows.calls, {"destroyWindow", "createHiddenWindow"}),
              (std::vector<std::string>{"destroyWindow window1",
                                        "createHiddenWindow TalvorinHostWindow 'again' 10,10 "
                                        "1280x720"}));
}

// The child is adopted before it is sized because its position counts from the parent's client
// area. That area is 1264x681, smaller than the frame of 1280x720 by the border and the title bar.
TEST_F(Win32WindowTest, ChildContentIsAdoptedSizedToTheClientAreaAndFocused) {
    auto window = createdWindow();
    window->setChildContent(kViewWindow);
    EXPECT_EQ(windows.calls,
              (std::vector<std::string>{"setParent view window1", "clientRect window1",
                                        "moveWindow view 0,0 1264x681 repaint", "setFocus view"}));
}

// A row lists the exact calls for one message, so an empty list means that the message must cause
// none, not even the default procedure.
struct MessageCase {
    const char* name;
    MessageId message;
    bool withChild;
    bool quitOnClose;
    std::vector<std::string> calls; // made while handling the message
    LResult result;
};

// WM_DPICHANGED carries a pointer to the suggested frame in its LPARAM, so the rectangle has to
// outlive the send. It differs from the created frame in origin and size, so that keeping the old
// frame would show.
const Rect kSuggestedFrame{30, 40, 30 + 1350, 40 + 900};

class Win32WindowMessages : public Win32WindowTest,
                            public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Win32WindowMessages, AreHandledAsTheTableSays) {
    const MessageCase& c = GetParam();
    // Set before creation and left in place, so the row for the colour change reads 1, which is
    // light, and switches dark mode off.
    windows.themeValue = 1;
    auto window = createdWindow();
    if (c.withChild) {
        window->setChildContent(kViewWindow);
    }
    window->setQuitOnClose(c.quitOnClose);
    // Setting the child logs calls of its own; they are dropped here so that the comparison sees
    // the message alone.
    windows.calls.clear();

    const LParam lparam =
        c.message == message::DpiChanged ? reinterpret_cast<LParam>(&kSuggestedFrame) : 0;
    EXPECT_EQ(windows.send(fakeWindow(1), c.message, 0, lparam), c.result);
    EXPECT_EQ(windows.calls, c.calls);
}

// In the DPI row the child is not moved although there is one: a real SetWindowPos that changes
// the size leads to WM_SIZE, and that message fits the child. Flags 20 is 4 + 16, SWP_NOZORDER and
// SWP_NOACTIVATE. The Destroy rows send the bare message, so the fake's window itself stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Win32WindowMessages,
    ::testing::Values(
        MessageCase{"destroyed_quits", message::Destroy, false, true, {"postQuitMessage 0"}, 0},
        MessageCase{"destroyed_without_quit_on_close", message::Destroy, false, false, {}, 0},
        MessageCase{"size_fills_the_client_area_with_the_child",
                    message::Size,
                    true,
                    false,
                    {"clientRect window1", "moveWindow view 0,0 1264x681 repaint"},
                    0},
        MessageCase{"size_without_child", message::Size, false, false, {}, 0},
        MessageCase{
            "activation_focuses_the_child", message::Activate, true, false, {"setFocus view"}, 0},
        MessageCase{"activation_without_child", message::Activate, false, false, {}, 0},
        MessageCase{"dpi_change_takes_the_suggested_frame",
                    message::DpiChanged,
                    true,
                    false,
                    {"setWindowPos window1 30,40 1350x900 flags 20"}, // no Z order, no activation
                    0},
        MessageCase{"colourisation_change_reapplies_the_theme",
                    message::DwmColorizationColorChanged,
                    false,
                    false,
                    {kThemeRead, "setImmersiveDarkMode window1 off"},
                    0},
        MessageCase{"other_messages_go_to_windows",
                    message::Close,
                    true,
                    true,
                    {"defaultWindowProcedure window1 16"},
                    FakeWindowsCalls::kDefaultResult}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Win32WindowTest, ClosedByTheUserTheObjectForgetsItsWindowAndItsChild) {
    auto window = createdWindow();
    window->setChildContent(kViewWindow);
    window->setQuitOnClose(true);
    // Compared as a difference, so the test doesn't depend on whether create has already run the
    // hook.
    const int destructionsBefore = window->destructions;
    windows.destroyWindow(fakeWindow(1)); // the default procedure's answer to WM_CLOSE
    EXPECT_EQ(window->handle(), nullptr);
    EXPECT_EQ(window->destructions, destructionsBefore + 1);
    EXPECT_EQ(callsStartingWith(windows.calls, {"destroyWindow", "postQuitMessage"}),
              (std::vector<std::string>{"destroyWindow window1", "postQuitMessage 0"}));

    // A new window of the same object never moves the old child's handle.
    ASSERT_TRUE(window->create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    windows.calls.clear();
    windows.send(fakeWindow(2), message::Size);
    windows.send(fakeWindow(2), message::Activate);
    // The text after << is evaluated when the check fails, and then the list has a first entry to
    // print.
    EXPECT_TRUE(windows.calls.empty()) << windows.calls.front();
}

// darkModeCalls spans both moments, creation first and the colour change second; a moment with an
// unreadable value adds no entry.
struct ThemeCase {
    const char* name;
    std::optional<std::uint32_t> atCreation;
    std::optional<std::uint32_t> afterChange;
    std::vector<std::string> darkModeCalls;
};

class Win32WindowTheme : public Win32WindowTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(Win32WindowTheme, FollowsAppsUseLightThemeAtCreationAndOnColourisationChanges) {
    const ThemeCase& c = GetParam();
    windows.themeValue = c.atCreation;
    ProbeWindow window(windows, engine);
    ASSERT_TRUE(window.create(u"talvorin", Point{10, 10}, Size{1280, 720}));
    windows.themeValue = c.afterChange;
    windows.send(fakeWindow(1), message::DwmColorizationColorChanged);
    // The first entry of the filtered log must be the read, so dark mode is never set before the
    // value is known.
    EXPECT_EQ(callsStartingWith(windows.calls, {"readUserDword", "setImmersiveDarkMode"}).front(),
              kThemeRead);
    EXPECT_EQ(callsStartingWith(windows.calls, {"setImmersiveDarkMode"}), c.darkModeCalls);
}

// The unreadable rows have one call instead of two: nothing is set without a value, so a title bar
// that was dark stays dark.
INSTANTIATE_TEST_SUITE_P(
    Values, Win32WindowTheme,
    ::testing::Values(
        ThemeCase{"dark_then_light",
                  0u,
                  1u,
                  {"setImmersiveDarkMode window1 on", "setImmersiveDarkMode window1 off"}},
        ThemeCase{"light_then_dark",
                  1u,
                  0u,
                  {"setImmersiveDarkMode window1 off", "setImmersiveDarkMode window1 on"}},
        ThemeCase{"unreadable_then_dark", std::nullopt, 0u, {"setImmersiveDarkMode window1 on"}},
        ThemeCase{"dark_then_unreadable", 0u, std::nullopt, {"setImmersiveDarkMode window1 on"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Win32WindowTest, ShowShowsTheWindowInItsNormalState) {
    auto window = createdWindow();
    window->show();
    EXPECT_EQ(windows.calls, std::vector<std::string>{"showWindowNormal window1"});
}

} // namespace
} // namespace talvorin::winhost
