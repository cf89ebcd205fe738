// The engine's window over fake Windows and engine calls: the engine starts
// with the window, the plugins register in order, the window shows with the
// first frame, the engine sees messages first and goes with the window.
#include "engine_window.h"
#include "fake_host_calls.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvorin::winhost {
namespace {

using testing::callsStartingWith;
using testing::FakeEngineCalls;
using testing::fakeWindow;
using testing::FakeWindowsCalls;

// Holds the fakes and checks after each test that nothing is left over. The windows are locals of
// the test bodies, so they are gone before TearDown counts, and the fakes outlive them.
class EngineWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(Win32Window::liveWindowCount(), 0);
        EXPECT_EQ(engine.liveControllers, 0) << "a view controller was left running";
    }

    std::unique_ptr<EngineWindow> makeWindow() {
        EngineProject project = EngineProject::fromDataFolder();
        // The second argument holds a non-ASCII letter as UTF-8 bytes, to show that the arguments
        // reach the engine byte for byte.
        project.arguments = {"--first", "caf\xc3\xa9"};
        return std::make_unique<EngineWindow>(windows, engine, std::move(project));
    }
    bool create(EngineWindow& window) {
        // This is the outer size. The fake reports a client area of 1264x681, so the tests can
        // tell which of the two sizes was used.
        return window.create(u"talvorin", Point{10, 10}, Size{1280, 720});
    }

    FakeWindowsCalls windows;
    FakeEngineCalls engine;
};

TEST_F(EngineWindowTest, StartsTheEngineAtTheClientSizeAndRegistersThePluginsInOrder) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    // The whole start in order. The view controller gets the client size, 1264x681, not the
    // 1280x720 asked for. Each plugin is registered with the registrar fetched just before it
    // under its own name. The frame callback is set before the redraw is forced, so the frame
    // which that redraw brings finds it in place.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{
                                "monitorDpi 0x3000",
                                "createViewController 1264x681",
                                "pluginRegistrar audio_player",
                                "registerPlugin AudioPlayer with audio_player",
                                "pluginRegistrar file_selector",
                                "registerPlugin FileSelector with file_selector",
                                "pluginRegistrar permission_handler",
                                "registerPlugin PermissionHandler with permission_handler",
                                "pluginRegistrar printing_dialog",
                                "registerPlugin PrintingDialog with printing_dialog",
                                "pluginRegistrar url_launcher",
                                "registerPlugin UrlLauncher with url_launcher",
                                "setNextFrameCallback",
                                "forceRedraw",
                            }));
    // Stops here if no project was handed over, because the next lines dereference it.
    ASSERT_TRUE(engine.lastProject);
    EXPECT_EQ(engine.lastProject->appLibraryPath, u"data\\app.so");
    EXPECT_EQ(engine.lastProject->arguments, (std::vector<std::string>{"--first", "caf\xc3\xa9"}));
    // The view is the window's content.
    EXPECT_EQ(callsStartingWith(windows.calls, {"setParent", "moveWindow", "setFocus"}),
              (std::vector<std::string>{"setParent view window1",
                                        "moveWindow view 0,0 1264x681 repaint", "setFocus view"}));
}

TEST_F(EngineWindowTest, StaysHiddenUntilTheFirstFrameAndIsShownOnce) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    EXPECT_TRUE(callsStartingWith(windows.calls, {"showWindowNormal"}).empty());
    // Runs the callback stored during creation, and this is what shows the window.
    engine.renderFrame();
    EXPECT_EQ(callsStartingWith(windows.calls, {"showWindowNormal"}),
              std::vector<std::string>{"showWindowNormal window1"});
    // The fake drops the callback after one run, so a second frame shows nothing again unless the
    // host has set a new callback.
    engine.renderFrame();
    EXPECT_EQ(callsStartingWith(windows.calls, {"showWindowNormal"}).size(), 1u);
}

// Each flag is one link of the chain that creation needs: controller, its engine, its view and the
// view's window. A row breaks exactly one of them.
struct FailureCase {
    const char* name;
    bool controller;
    bool engine;
    bool view;
    bool viewWindow;
};

// Takes over the fixture's TearDown, so the counts of live windows and controllers are checked
// after each failure too.
class EngineWindowFailure : public EngineWindowTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EngineWindowFailure, FailsCreationWithoutPluginsOrAFrameAndShutsTheEngineDown) {
    const FailureCase& c = GetParam();
    // The answers have to be in place before create(), which is where the engine is asked.
    engine.makesController = c.controller;
    engine.hasEngine = c.engine;
    engine.hasView = c.view;
    engine.viewHasWindow = c.viewWindow;
    auto window = makeWindow();
    EXPECT_FALSE(create(*window));
    EXPECT_TRUE(callsStartingWith(engine.calls, {"pluginRegistrar", "registerPlugin",
                                                 "setNextFrameCallback", "forceRedraw"})
                    .empty());
    EXPECT_TRUE(callsStartingWith(windows.calls, {"setParent", "showWindowNormal"}).empty());
    // The object goes before the count, so it does not matter whether the controller is shut down
    // during the failed creation or by the destructor. It must happen once in total, or not at all
    // if there never was a controller.
    window.reset();
    EXPECT_EQ(callsStartingWith(engine.calls, {"destroyViewController"}).size(),
              c.controller ? 1u : 0u);
    EXPECT_TRUE(windows.liveWindows.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineWindowFailure,
                         ::testing::Values(FailureCase{"no_controller", false, true, true, true},
                                           FailureCase{"no_engine", true, false, true, true},
                                           FailureCase{"no_view", true, true, false, true},
                                           FailureCase{"view_without_window", true, true, true,
                                                       false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineWindowTest, TheEngineHandlesMessagesFirst) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    // Two different results, neither of them the default one, show that the engine's own answer is
    // returned for each message.
    engine.handledMessages[message::Size] = 42;
    engine.handledMessages[message::FontChange] = 7;
    // Creation has already filled the log, and only the calls caused by the messages count here.
    windows.calls.clear();
    EXPECT_EQ(windows.send(fakeWindow(1), message::Size), 42);
    EXPECT_EQ(windows.send(fakeWindow(1), message::FontChange), 7);
    // What the engine handled never reaches the window's own table.
    EXPECT_TRUE(windows.calls.empty()) << windows.calls.front();
    EXPECT_TRUE(callsStartingWith(engine.calls, {"reloadSystemFonts"}).empty());
}

TEST_F(EngineWindowTest, AFontChangeReloadsTheEnginesFontsAndGoesOnToWindows) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    windows.calls.clear();
    // The engine has no entry for this message and leaves it unhandled. The host then reloads the
    // fonts and still passes the message on, as the default result shows.
    EXPECT_EQ(windows.send(fakeWindow(1), message::FontChange), FakeWindowsCalls::kDefaultResult);
    EXPECT_EQ(callsStartingWith(engine.calls, {"reloadSystemFonts"}).size(), 1u);
    // 29 is the number of WM_FONTCHANGE, 0x1D.
    EXPECT_EQ(windows.calls, std::vector<std::string>{"defaultWindowProcedure window1 29"});
}

TEST_F(EngineWindowTest, WithoutAViewControllerMessagesGoStraightToTheWindowsTable) {
    engine.makesController = false;
    auto window = makeWindow();
    ASSERT_FALSE(create(*window));
    engine.calls.clear();
    windows.calls.clear();
    // With a controller the engine would answer 1. The default result below shows that it was not
    // asked.
    engine.handledMessages[message::FontChange] = 1;
    EXPECT_EQ(windows.send(fakeWindow(1), message::FontChange), FakeWindowsCalls::kDefaultResult);
    EXPECT_TRUE(engine.calls.empty()) << engine.calls.front();
    EXPECT_EQ(windows.calls, std::vector<std::string>{"defaultWindowProcedure window1 29"});
}

TEST_F(EngineWindowTest, ClosingTheWindowShutsTheEngineDownOnce) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    window->setQuitOnClose(true);
    // Destroys the window from outside while the object lives on, as when a user closes it.
    // WM_DESTROY alone has to shut the engine down and post the quit message.
    windows.destroyWindow(fakeWindow(1));
    EXPECT_EQ(engine.liveControllers, 0);
    EXPECT_EQ(callsStartingWith(windows.calls, {"postQuitMessage"}),
              std::vector<std::string>{"postQuitMessage 0"});
    window.reset();
    // The log still holds the shutdown from the closing, so a count of one means that the
    // destructor did not repeat it.
    EXPECT_EQ(callsStartingWith(engine.calls, {"destroyViewController"}).size(), 1u);
}

TEST_F(EngineWindowTest, DestroyingTheObjectShutsTheEngineDownBeforeItsWindowGoes) {
    auto window = makeWindow();
    ASSERT_TRUE(create(*window));
    windows.calls.clear();
    engine.calls.clear();
    window.reset();
    // The fake sends WM_DESTROY from inside destroyWindow. The exact comparison shows that this
    // brings no second shutdown.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"destroyViewController"});
    EXPECT_EQ(callsStartingWith(windows.calls, {"destroyWindow"}),
              std::vector<std::string>{"destroyWindow window1"});
}

} // namespace
} // namespace talvorin::winhost
