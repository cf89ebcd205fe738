// The host program's run over fake Windows and engine calls: from the
// console to the exit code.
#include "fake_host_calls.h"
#include "host_main.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvorin::winhost {
namespace {

using testing::callsStartingWith;
using testing::FakeEngineCalls;
using testing::fakeWindow;
using testing::FakeWindowsCalls;

// Runs runHost over fakes that log the calls it makes, and judges it by its exit code and the
// order of that log. A test sets the fakes' fields first; where the message loop is reached, its
// whileLoopRuns hook destroys window 1 so that the loop can end. The fixture then checks that no
// window, class registration or controller is left. Order is checked by comparing positions, and a
// call that was not logged gets the position past the end, so it fails as the earlier of two calls
// but not as the later.
std::size_t indexOf(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
}

class HostMainTest : public ::testing::Test {
protected:
    // The window count and the class registration are static in Win32Window, so what one test left
    // behind would carry over into the next.
    void TearDown() override {
        EXPECT_EQ(Win32Window::liveWindowCount(), 0);
        EXPECT_FALSE(Win32Window::classRegistered());
        EXPECT_EQ(engine.liveControllers, 0);
        EXPECT_TRUE(windows.liveWindows.empty());
    }

    FakeWindowsCalls windows;
    FakeEngineCalls engine;
};

TEST_F(HostMainTest, RunsUntilTheWindowIsClosedAndEndsWithZero) {
    windows.commandLine = {u"C:\\talvorin\\talvorin.exe", u"--kiosk", u"caf\u00e9"};
    bool shownWhileRunning = false;
    // The frame is rendered first and the log read before the window is destroyed, so the flag
    // proves that the window was shown while the loop still ran.
    windows.whileLoopRuns = [&] {
        engine.renderFrame();
        shownWhileRunning = !callsStartingWith(windows.calls, {"showWindowNormal window1"}).empty();
        windows.destroyWindow(fakeWindow(1)); // the user closes the window
    };

    EXPECT_EQ(runHost(windows, engine), kExitSuccess);
    EXPECT_TRUE(shownWhileRunning);
    ASSERT_TRUE(engine.lastProject);
    EXPECT_EQ(engine.lastProject->assetsPath, u"data\\assets");
    EXPECT_EQ(engine.lastProject->icuDataPath, u"data\\icudtl.dat");
    EXPECT_EQ(engine.lastProject->appLibraryPath, u"data\\app.so");
    // The first entry, the program's path, is dropped, and U+00E9 arrives as the two UTF-8 bytes
    // C3 A9.
    EXPECT_EQ(engine.lastProject->arguments, (std::vector<std::string>{"--kiosk", "caf\xc3\xa9"}));

    const std::vector<std::string>& calls = windows.calls;
    EXPECT_EQ(calls.front(), "attachParentConsole");
    EXPECT_LT(indexOf(calls, "attachParentConsole"), indexOf(calls, "initializeCom"));
    EXPECT_LT(indexOf(calls, "initializeCom"), indexOf(calls, "splitCommandLine"));
    EXPECT_LT(indexOf(calls, "splitCommandLine"),
              indexOf(calls, "createHiddenWindow TalvorinHostWindow 'talvorin' 10,10 1280x720"));
    // Closing the window ends the loop (quit-on-close was set before it ran).
    EXPECT_LT(indexOf(calls, "runMessageLoop"), indexOf(calls, "postQuitMessage 0"));
    EXPECT_LT(indexOf(calls, "postQuitMessage 0"), indexOf(calls, "messageLoopEnded"));
    EXPECT_LT(indexOf(calls, "messageLoopEnded"), indexOf(calls, "uninitializeCom"));
    EXPECT_EQ(calls.back(), "unregisterWindowClass TalvorinHostWindow");
}

// The two ways to fail before the loop: windowCreated feeds createSucceeds, and engineMade feeds
// hasView, so in the second case a window exists when the start is given up.
struct FailureCase {
    const char* name;
    bool windowCreated;
    bool engineMade;
};

class HostMainFailure : public HostMainTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HostMainFailure, EndsWithOneWithoutShowingOrRunningTheLoop) {
    windows.createSucceeds = GetParam().windowCreated;
    engine.hasView = GetParam().engineMade;
    EXPECT_EQ(runHost(windows, engine), kExitWindowNotCreated);
    EXPECT_TRUE(
        callsStartingWith(windows.calls, {"showWindowNormal", "runMessageLoop", "postQuitMessage"})
            .empty());
    // COM goes as it came, after the window.
    EXPECT_EQ(callsStartingWith(windows.calls, {"initializeCom", "uninitializeCom"}),
              (std::vector<std::string>{"initializeCom", "uninitializeCom"}));
    EXPECT_LT(indexOf(windows.calls, "unregisterWindowClass TalvorinHostWindow"),
              indexOf(windows.calls, "uninitializeCom"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostMainFailure,
                         ::testing::Values(FailureCase{"no_window", false, true},
                                           FailureCase{"engine_without_view", true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The run goes on without COM and still ends with zero, but an uninitialize call without a
// successful initialize would unbalance COM's count for the thread.
TEST_F(HostMainTest, DoesNotUninitializeComThatDidNotInitialize) {
    windows.comSucceeds = false;
    windows.whileLoopRuns = [&] { windows.destroyWindow(fakeWindow(1)); };
    EXPECT_EQ(runHost(windows, engine), kExitSuccess);
    EXPECT_TRUE(callsStartingWith(windows.calls, {"uninitializeCom"}).empty());
}

// An empty list has no program name to skip either; the project is still handed to the engine.
TEST_F(HostMainTest, WithoutACommandLineTheEngineGetsNoArguments) {
    windows.commandLine = {}; // splitting failed
    windows.whileLoopRuns = [&] { windows.destroyWindow(fakeWindow(1)); };
    EXPECT_EQ(runHost(windows, engine), kExitSuccess);
    ASSERT_TRUE(engine.lastProject);
    EXPECT_TRUE(engine.lastProject->arguments.empty());
}

// The new console must exist before the resync, and the resync must precede the controller. The
// controller gets the client size, 1264x681, not the window's outer 1280x720.
TEST_F(HostMainTest, UnderADebuggerWithoutAConsoleOpensOneAndResyncsTheEngine) {
    windows.debuggerPresent = true;
    windows.whileLoopRuns = [&] { windows.destroyWindow(fakeWindow(1)); };
    EXPECT_EQ(runHost(windows, engine), kExitSuccess);
    EXPECT_EQ(callsStartingWith(windows.calls, {"allocateConsole"}).size(), 1u);
    // The engine's streams follow before the engine starts.
    EXPECT_LT(indexOf(engine.calls, "resyncOutputStreams"),
              indexOf(engine.calls, "createViewController 1264x681"));
}

} // namespace
} // namespace talvorin::winhost
