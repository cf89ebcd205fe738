// Fakes of the Windows and engine calls of the Windows host, for native
// tests of its rules. They record every call as a line of text, in order,
// and behave like Windows where the host depends on it: creating a window
// sends WM_NCCREATE to the window procedure, destroying one sends
// WM_DESTROY, a sent message goes through the window procedure.
#pragma once

#include "engine_calls.h"
#include "win32_window.h"
#include "windows_calls.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace talvorin::winhost::testing {

// Handles as the fakes hand them out; the call log names them.
inline WindowHandle fakeWindow(int n) {
    // Window n gets the value 0x1000 + n, so the first one is 0x1001. The values are only compared
    // and named, and point to no memory.
    return reinterpret_cast<WindowHandle>(0x1000 + n);
}
// Lies just above the range that handleName reads as numbered windows, so the view cannot be taken
// for one of them.
inline const WindowHandle kViewWindow = reinterpret_cast<WindowHandle>(0x2000);
inline const MonitorHandle kMonitor = reinterpret_cast<MonitorHandle>(0x3000);

// Turns a handle into the word used in the log. Null and the view come first, then the numbered
// windows, and any other handle is written as hex: 0x1001 becomes "window1" and the monitor
// "0x3000".
inline std::string handleName(const void* handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (!handle) {
        return "null";
    }
    if (handle == kViewWindow) {
        return "view";
    }
    // Both bounds are exclusive, which leaves room for windows 1 to 4095.
    if (value > 0x1000 && value < 0x2000) {
        return "window" + std::to_string(value - 0x1000);
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%#zx", static_cast<std::size_t>(value));
    return text;
}

// Writes position and size instead of the four edges: a frame at the origin with right 1264 and
// bottom 681 reads "0,0 1264x681".
inline std::string frameText(Rect frame) {
    return std::to_string(frame.left) + "," + std::to_string(frame.top) + " " +
           std::to_string(frame.width()) + "x" + std::to_string(frame.height());
}

// Narrows each UTF-16 unit to one char, so the text comes out right only for ASCII such as class
// names and registry keys.
inline std::string ascii(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The recorded lines that start with one of the prefixes.
inline std::vector<std::string> callsStartingWith(const std::vector<std::string>& calls,
                                                  std::initializer_list<std::string> prefixes) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        for (const std::string& prefix : prefixes) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix. "reopenOnConsole" keeps the lines of both descriptors.
            if (call.rfind(prefix, 0) == 0) {
                kept.push_back(call);
                // A line that fits several prefixes is kept once. The result follows the order of
                // the log, not that of the prefixes.
                break;
            }
        }
    }
    return kept;
}

// Answers from its public fields and logs most calls before acting on them, so a failed attempt is
// logged too. Creating and destroying a window call back into Win32Window::windowProcedure before
// they return, so further lines can follow within one call.
class FakeWindowsCalls : public WindowsCalls {
public:
    // How the fake answers.
    bool attachSucceeds = false;
    bool debuggerPresent = false;
    bool allocateSucceeds = true;
    std::set<int> reopenFailsFor;
    bool comSucceeds = true;
    std::vector<std::u16string> commandLine{u"talvorin.exe"};
    bool registerSucceeds = true;
    bool createSucceeds = true;
    // The same answer for every window, whatever frame it was created with.
    Rect client{0, 0, 1264, 681};
    // The answer to every registry read, whatever the key and name. Empty means that no value was
    // found.
    std::optional<std::uint32_t> themeValue;
    // What the user does while the message loop runs.
    std::function<void()> whileLoopRuns;

    std::vector<std::string> calls;
    // Windows created and not yet destroyed. It is empty at the end if the host cleaned up after
    // itself.
    std::set<WindowHandle> liveWindows;

    // Sends a message to a window as SendMessage does.
    LResult send(WindowHandle window, MessageId message, WParam wparam = 0, LParam lparam = 0) {
        // Hands this fake to the procedure, so the calls made while the message is handled land in
        // the same log. The result is that of the procedure.
        return Win32Window::windowProcedure(*this, window, message, wparam, lparam);
    }

    bool attachParentConsole() override {
        calls.push_back("attachParentConsole");
        return attachSucceeds;
    }
    bool isDebuggerPresent() override {
        calls.push_back("isDebuggerPresent");
        return debuggerPresent;
    }
    bool allocateConsole() override {
        calls.push_back("allocateConsole");
        return allocateSucceeds;
    }
    bool reopenStandardStreamOnConsole(int descriptor) override {
        calls.push_back("reopenOnConsole " + std::to_string(descriptor));
        return !reopenFailsFor.count(descriptor);
    }
    void duplicateStandardOutputOnto(int descriptor) override {
        calls.push_back("duplicateStandardOutputOnto " + std::to_string(descriptor));
    }
    void syncStandardStreamObjects() override { calls.push_back("syncStandardStreamObjects"); }
    bool initializeCom() override {
        calls.push_back("initializeCom");
        return comSucceeds;
    }
    void uninitializeCom() override { calls.push_back("uninitializeCom"); }
    std::vector<std::u16string> splitCommandLine() override {
        calls.push_back("splitCommandLine");
        return commandLine;
    }
    bool registerWindowClass(const std::u16string& className) override {
        calls.push_back("registerWindowClass " + ascii(className));
        return registerSucceeds;
    }
    void unregisterWindowClass(const std::u16string& className) override {
        calls.push_back("unregisterWindowClass " + ascii(className));
    }
    MonitorHandle monitorNearest(Point point) override {
        calls.push_back("monitorNearest " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
        return kMonitor;
    }
    WindowHandle createHiddenWindow(const std::u16string& className, const std::u16string& title,
                                    Rect frame, void* creationParameter) override {
        calls.push_back("createHiddenWindow " + ascii(className) + " '" + ascii(title) + "' " +
                        frameText(frame));
        if (!createSucceeds) {
            return nullptr;
        }
        // Counts up before use, so the first window is window1. A number is not used again after
        // its window is destroyed.
        const WindowHandle window = fakeWindow(++windowsMade_);
        liveWindows.insert(window);
        // The window is entered and the parameter stored before the message goes out, because the
        // procedure may ask for both while handling it. The host can link its object to the window
        // only through this parameter.
        creationParameter_ = creationParameter;
        send(window, message::NonClientCreate, 0, kCreateStruct);
        return window;
    }
    void destroyWindow(WindowHandle window) override {
        calls.push_back("destroyWindow " + handleName(window));
        // The handle is taken out before WM_DESTROY is sent. A second destroy of the same window,
        // even from within that message, is logged but sends nothing.
        if (liveWindows.erase(window)) {
            send(window, message::Destroy);
            // Dropped only after the message, since the procedure still has to find its object
            // through it.
            userData_.erase(window);
        }
    }
    LResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam,
                                   LParam) override {
        // Only the window and the message number are logged: a font change to the first window
        // gives "defaultWindowProcedure window1 29".
        calls.push_back("defaultWindowProcedure " + handleName(window) + " " +
                        std::to_string(message));
        return kDefaultResult;
    }
    void* creationParameter(LParam lparam) override {
        // Just the marker sent with the creation message leads to the parameter. Any other value
        // gives null.
        return lparam == kCreateStruct ? creationParameter_ : nullptr;
    }
    void setWindowUserData(WindowHandle window, void* data) override {
        calls.push_back("setWindowUserData " + handleName(window));
        userData_[window] = data;
    }
    void* windowUserData(WindowHandle window) override {
        // This lookup is left out of the log, so tests that compare the whole log see only calls
        // with an effect. A window without data gives null.
        const auto found = userData_.find(window);
        return found == userData_.end() ? nullptr : found->second;
    }
    void enableNonClientDpiScaling(WindowHandle window) override {
        calls.push_back("enableNonClientDpiScaling " + handleName(window));
    }
    void postQuitMessage(int exitCode) override {
        calls.push_back("postQuitMessage " + std::to_string(exitCode));
    }
    Rect clientRect(WindowHandle window) override {
        calls.push_back("clientRect " + handleName(window));
        return client;
    }
    void moveWindow(WindowHandle window, Rect frame, bool repaint) override {
        calls.push_back("moveWindow " + handleName(window) + " " + frameText(frame) +
                        (repaint ? " repaint" : ""));
    }
    void setWindowPos(WindowHandle window, Rect frame, std::uint32_t flags) override {
        calls.push_back("setWindowPos " + handleName(window) + " " + frameText(frame) + " flags " +
                        std::to_string(flags));
    }
    void setFocus(WindowHandle window) override {
        calls.push_back("setFocus " + handleName(window));
    }
    void setParent(WindowHandle child, WindowHandle parent) override {
        calls.push_back("setParent " + handleName(child) + " " + handleName(parent));
    }
    void showWindowNormal(WindowHandle window) override {
        calls.push_back("showWindowNormal " + handleName(window));
    }
    std::optional<std::uint32_t> readUserDword(const std::u16string& subKey,
                                               const std::u16string& valueName) override {
        calls.push_back("readUserDword " + ascii(subKey) + " " + ascii(valueName));
        return themeValue;
    }
    void setImmersiveDarkMode(WindowHandle window, bool on) override {
        calls.push_back("setImmersiveDarkMode " + handleName(window) + (on ? " on" : " off"));
    }
    void runMessageLoop() override {
        calls.push_back("runMessageLoop");
        // Calling an empty std::function would throw, and a test need not set one.
        if (whileLoopRuns) {
            whileLoopRuns();
        }
        // Closes the bracket around the loop: lines between the two entries were caused by
        // whileLoopRuns.
        calls.push_back("messageLoopEnded");
    }

    // Not zero, so a test can tell the default procedure's answer from a plain 0.
    static constexpr LResult kDefaultResult = 0x5A;

private:
    // Differs from 0, the lparam that send() uses by default, so an ordinary message is not taken
    // for a creation.
    static constexpr LParam kCreateStruct = 0xC5;
    int windowsMade_ = 0;
    void* creationParameter_ = nullptr;
    std::map<WindowHandle, void*> userData_;
};

// Plays the engine with fixed handles. The flags let a test break the chain from controller to
// view window at one place, and the counter shows whether each controller made was also destroyed.
class FakeEngineCalls : public EngineCalls {
public:
    // 96 DPI is the Windows scale of 100 percent, at which sizes stay as they are.
    unsigned dpi = 96;
    bool makesController = true;
    bool hasEngine = true;
    bool hasView = true;
    bool viewHasWindow = true;
    // Messages the engine handles, with its result.
    std::map<MessageId, LResult> handledMessages;

    std::vector<std::string> calls;
    std::optional<EngineProject> lastProject;
    FrameCallback frameCallback = nullptr;
    void* frameUserData = nullptr;
    // One more for each controller made and one less for each destroyed. Destroying twice would
    // make it negative, so a test for 0 catches that as well as a leak.
    int liveControllers = 0;

    // The engine renders a frame: the next-frame callback runs once.
    void renderFrame() {
        calls.push_back("frame");
        if (const FrameCallback callback = frameCallback) {
            // Cleared before the call, so a callback that asks for another frame keeps its new
            // entry. Clearing it afterwards would erase that entry.
            frameCallback = nullptr;
            callback(frameUserData);
        }
    }

    ViewControllerHandle createViewController(int width, int height,
                                              const EngineProject& project) override {
        calls.push_back("createViewController " + std::to_string(width) + "x" +
                        std::to_string(height));
        // Stored before the failure check, so the project can be examined even when no controller
        // is made.
        lastProject = project;
        if (!makesController) {
            return nullptr;
        }
        ++liveControllers;
        return kController;
    }
    void destroyViewController(ViewControllerHandle controller) override {
        calls.push_back("destroyViewController");
        // Another handle, such as null, is logged but does not touch the count.
        if (controller == kController) {
            --liveControllers;
        }
    }
    EngineHandle controllerEngine(ViewControllerHandle) override {
        return hasEngine ? kEngine : nullptr;
    }
    ViewHandle controllerView(ViewControllerHandle) override { return hasView ? kView : nullptr; }
    WindowHandle viewWindow(ViewHandle) override { return viewHasWindow ? kViewWindow : nullptr; }
    std::optional<LResult> handleTopLevelMessage(ViewControllerHandle, WindowHandle window,
                                                 MessageId message, WParam, LParam) override {
        const auto found = handledMessages.find(message);
        if (found == handledMessages.end()) {
            return std::nullopt;
        }
        // Logged only when handled, so an unhandled message leaves no trace of the question in the
        // engine's log.
        calls.push_back("handledTopLevelMessage " + handleName(window) + " " +
                        std::to_string(message));
        return found->second;
    }
    void forceRedraw(ViewControllerHandle) override { calls.push_back("forceRedraw"); }
    void reloadSystemFonts(EngineHandle) override { calls.push_back("reloadSystemFonts"); }
    void setNextFrameCallback(EngineHandle, FrameCallback callback, void* userData) override {
        calls.push_back("setNextFrameCallback");
        // There is room for one callback, and a later one replaces it. The pointer set with it
        // must stay valid until the frame is rendered.
        frameCallback = callback;
        frameUserData = userData;
    }
    RegistrarHandle pluginRegistrar(EngineHandle, std::string_view name) override {
        calls.push_back("pluginRegistrar " + std::string(name));
        // The handle is the address of the name kept in the map. Entries of a std::map stay where
        // they are when others are added, so earlier registrars remain valid, and asking again for
        // a name gives the same handle.
        auto& registrar = registrars_[std::string(name)];
        registrar = std::string(name);
        return &registrar;
    }
    void registerPlugin(NativePlugin plugin, RegistrarHandle registrar) override {
        static const std::map<NativePlugin, std::string> names{
            {NativePlugin::AudioPlayer, "AudioPlayer"},
            {NativePlugin::FileSelector, "FileSelector"},
            {NativePlugin::PermissionHandler, "PermissionHandler"},
            {NativePlugin::PrintingDialog, "PrintingDialog"},
            {NativePlugin::UrlLauncher, "UrlLauncher"}};
        // Reads the name back through the handle, so the registrar must come from pluginRegistrar.
        // The line thus shows which plugin got which registrar. A plugin missing from the table
        // makes at() throw.
        calls.push_back("registerPlugin " + names.at(plugin) + " with " +
                        *static_cast<std::string*>(registrar));
    }
    unsigned monitorDpi(MonitorHandle monitor) override {
        calls.push_back("monitorDpi " + handleName(monitor));
        return dpi;
    }
    void resyncOutputStreams() override { calls.push_back("resyncOutputStreams"); }

private:
    // Three different values, so a mixed-up handle can be told apart. They are never dereferenced.
    static inline const ViewControllerHandle kController = reinterpret_cast<void*>(0x5000);
    static inline const EngineHandle kEngine = reinterpret_cast<void*>(0x5001);
    static inline const ViewHandle kView = reinterpret_cast<void*>(0x5002);
    std::map<std::string, std::string> registrars_;
};

} // namespace talvorin::winhost::testing
