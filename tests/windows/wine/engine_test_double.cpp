// A test double of the UI engine's embedding library: it makes a real child
// window as the view, checks the project's "data" folder, renders a "frame"
// (fires the next-frame callback) once asked to, and records every call to
// the log named by TALVORIN_ENGINE_TEST_DOUBLE_LOG (engine_test_double.h).
#define TALVORIN_ENGINE_IMPLEMENTATION
#include "engine_test_double.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

// Stands in for the engine behind its C interface, with a real child window as the view and a text
// log as its output. Creating a controller checks the project and makes the engine and view it
// owns; the host then registers a frame callback and forces a redraw, which posts a message, so
// the callback runs later from the message loop. Environment variables choose the failures and
// manual frames, and registered window messages let a test ask for a frame, a DPI change or a
// probe reply. The view procedure finds the engine through one global pointer to the latest
// controller.
struct talvorin_plugin_registrar {
    std::string name;
};
// Holds at most one pending callback, cleared when a frame uses it. The registrars sit behind
// unique_ptr and keep their addresses as the map grows, since callers hold raw pointers to them.
struct talvorin_engine {
    talvorin_frame_callback frameCallback = nullptr;
    void* frameUserData = nullptr;
    std::map<std::string, std::unique_ptr<talvorin_plugin_registrar>> registrars;
};
// Doesn't destroy its windows by itself; talvorin_view_controller_destroy does that before it
// deletes the controller.
struct talvorin_view {
    HWND window = nullptr;
    HWND holder = nullptr; // the view's parent until the host adopts it
};
// Either pointer may be null when the failure setting asks for a controller without an engine or
// without a view, so the accessors can return null for a live controller.
struct talvorin_view_controller {
    std::unique_ptr<talvorin_engine> engine;
    std::unique_ptr<talvorin_view> view;
    bool manualFrames = false;
};

namespace {

constexpr wchar_t kViewClass[] = L"TalvorinEngineTestDoubleView";
// Not an owner: it is set when creation succeeds and cleared when that same controller is
// destroyed.
talvorin_view_controller* liveController = nullptr;

std::string environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    // On success the length excludes the terminator; for a value that doesn't fit, it is the size
    // needed, which is at least that of the buffer. So an unset variable and one that is too long
    // both give an empty string.
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

void record(const char* format, ...) {
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    engine_test_double_record(line);
}

// With -1 as the length, the size includes the terminator: "é" gives 3, and the string is made 2
// bytes long. The null check keeps an absent project path printable in the log.
std::string narrow(const wchar_t* text) {
    if (!text) {
        return "(null)";
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Keeps the log plain ASCII on one line whatever an argument holds: "é" becomes c3a9. Reading
// through unsigned char matters, as a negative char would be widened and print as more than two
// digits.
std::string hex(const char* text) {
    std::string out;
    char digits[3];
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        std::snprintf(digits, sizeof(digits), "%02x", *p);
        out += digits;
    }
    return out;
}

// The folder of the program that loaded the double.
std::wstring programFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Relative project paths are found from the program's folder.
bool projectEntryExists(const wchar_t* relative, bool folder) {
    if (!relative || !*relative) {
        return false;
    }
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // before that bit is tested.
    const DWORD attributes = GetFileAttributesW((programFolder() + relative).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// Windows gives the same number for the same string to every program in the session, so a test in
// another process can send this message. The number isn't known when compiling, which is why the
// view procedure compares it with if and not as a case label.
UINT renderMessage() {
    static const UINT message = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_RENDER_MESSAGE);
    return message;
}
UINT dpiMessage() {
    static const UINT message = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_DPI_MESSAGE);
    return message;
}
UINT probeMessage() {
    static const UINT message = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_PROBE_MESSAGE);
    return message;
}

// Logs the visibility of the top-level window on both sides of the callback, so a test can see
// whether the host waited for the first frame to show itself. A second frame without a new
// callback logs "no callback".
void renderFrame(HWND view) {
    talvorin_engine* engine = liveController ? liveController->engine.get() : nullptr;
    if (!engine || !engine->frameCallback) {
        record("frame (no callback)");
        return;
    }
    const HWND topLevel = GetAncestor(view, GA_ROOT);
    record("frame: top-level visible before=%d", IsWindowVisible(topLevel) ? 1 : 0);
    const talvorin_frame_callback callback = engine->frameCallback;
    // Cleared before the call, so a callback that registers the next one doesn't have it wiped
    // afterwards.
    engine->frameCallback = nullptr;
    callback(engine->frameUserData);
    record("frame: top-level visible after=%d", IsWindowVisible(topLevel) ? 1 : 0);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == renderMessage()) {
        renderFrame(window);
        return 1;
    }
    if (message == dpiMessage()) {
        // The LPARAM packs left, top, width and height in 16 bits each, lowest first, which takes
        // a 64-bit LPARAM: 30, 40, 1350 and 900 give the rectangle 30,40 to 1380,940. It is packed
        // because a pointer from another process would mean nothing here.
        const auto field = [lparam](int index) {
            return static_cast<LONG>((static_cast<ULONG_PTR>(lparam) >> (16 * index)) & 0xFFFF);
        };
        RECT suggested{field(0), field(1), field(0) + field(2), field(1) + field(3)};
        const WORD dpi = static_cast<WORD>(wparam);
        // SendMessageW returns after the host has handled the message, so the rectangle on this
        // stack is valid as long as it is read. WM_DPICHANGED carries the DPI twice, for X and for
        // Y.
        return SendMessageW(GetAncestor(window, GA_ROOT), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                            reinterpret_cast<LPARAM>(&suggested));
    }
    switch (message) {
    case WM_SIZE:
        record("view size %dx%d", LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_SETFOCUS:
        record("view focused");
        return 0;
    // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH fill = CreateSolidBrush(RGB(0xE3, 0xF2, 0xFD));
        FillRect(dc, &client, fill);
        DeleteObject(fill);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, L"engine test double", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool registerViewClass() {
    // Remembers success alone: a failed registration is tried again, while a second one after
    // success would be refused because the class exists.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = viewProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kViewClass;
        registered = RegisterClassW(&windowClass) != 0;
    }
    return registered;
}

} // namespace

extern "C" {

void engine_test_double_record(const char* line) {
    const std::string path = environment("TALVORIN_ENGINE_TEST_DOUBLE_LOG");
    if (path.empty()) {
        return;
    }
    // Opened for appending and closed again for each line, so the other test double can write to
    // the same log in turn and earlier lines survive a crash of the host.
    if (FILE* log = std::fopen(path.c_str(), "ab")) {
        std::fprintf(log, "%s\n", line);
        std::fclose(log);
    }
}

const char* engine_test_double_registrar_name(talvorin_plugin_registrar_ref registrar) {
    return registrar ? registrar->name.c_str() : "(null)";
}

talvorin_view_controller_ref
talvorin_view_controller_create(int width, int height, const talvorin_engine_project* project) {
    record("create_view_controller %dx%d", width, height);
    // The size is checked before the other fields are read, since a struct of another layout would
    // put them elsewhere.
    if (!project || project->struct_size != sizeof(talvorin_engine_project)) {
        record("project: bad struct");
        return nullptr;
    }
    record("project assets=%s icu=%s app=%s", narrow(project->assets_path).c_str(),
           narrow(project->icu_data_path).c_str(), narrow(project->app_library_path).c_str());
    record("arguments %d", project->argument_count);
    for (int i = 0; i < project->argument_count; ++i) {
        record("argument %d [%s]", i, hex(project->arguments[i]).c_str());
    }
    // The assets must be a folder and the other two files; the first entry that is missing or of
    // the wrong kind ends the creation with null.
    const struct {
        const wchar_t* path;
        bool folder;
    } entries[] = {{project->assets_path, true},
                   {project->icu_data_path, false},
                   {project->app_library_path, false}};
    for (const auto& entry : entries) {
        if (!projectEntryExists(entry.path, entry.folder)) {
            record("missing %s", narrow(entry.path).c_str());
            return nullptr;
        }
    }

    // Read after the project checks, so a bad project fails in its own way whatever this says.
    // "controller" returns null, while "engine" and "view" return a controller that lacks that
    // part.
    const std::string fail = environment("TALVORIN_ENGINE_TEST_DOUBLE_FAIL");
    if (fail == "controller") {
        return nullptr;
    }
    auto controller = std::make_unique<talvorin_view_controller>();
    controller->manualFrames = environment("TALVORIN_ENGINE_TEST_DOUBLE_FRAMES") == "manual";
    if (fail != "engine") {
        controller->engine = std::make_unique<talvorin_engine>();
    }
    if (fail != "view") {
        if (!registerViewClass()) {
            record("view class not registered");
            return nullptr;
        }
        auto view = std::make_unique<talvorin_view>();
        // A WS_CHILD window can't be created without a parent, and the host's window isn't known
        // here, so an invisible popup holds the view until it is adopted.
        view->holder = CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, width, height, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
        view->window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                       0, 0, width, height, view->holder, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        if (!view->window) {
            record("view window not created");
            // The holder is a bare handle that the unique_ptr doesn't free, so it is destroyed by
            // hand on this path.
            DestroyWindow(view->holder);
            return nullptr;
        }
        controller->view = std::move(view);
    }
    liveController = controller.get();
    // Ownership passes to the caller, who gives it back through talvorin_view_controller_destroy.
    return controller.release();
}

void talvorin_view_controller_destroy(talvorin_view_controller_ref controller) {
    record("destroy_view_controller");
    if (!controller) {
        return;
    }
    if (controller->view) {
        // Once adopted, the view is a child of the host's window and goes with it, so it may
        // already be gone here. The holder is no longer its parent then and needs its own call.
        if (IsWindow(controller->view->window)) {
            DestroyWindow(controller->view->window);
        }
        DestroyWindow(controller->view->holder);
    }
    if (liveController == controller) {
        liveController = nullptr;
    }
    delete controller;
}

talvorin_engine_ref talvorin_view_controller_engine(talvorin_view_controller_ref controller) {
    return controller ? controller->engine.get() : nullptr;
}

talvorin_view_ref talvorin_view_controller_view(talvorin_view_controller_ref controller) {
    return controller ? controller->view.get() : nullptr;
}

// True means that the message is dealt with and *result is the answer; on false, *result is left
// unwritten.
bool talvorin_view_controller_handle_top_level_message(talvorin_view_controller_ref, HWND,
                                                       UINT message, WPARAM, LPARAM,
                                                       LRESULT* result) {
    if (message == probeMessage()) {
        record("handled probe message");
        *result = ENGINE_TEST_DOUBLE_PROBE_RESULT;
        return true;
    }
    return false;
}

void talvorin_view_controller_force_redraw(talvorin_view_controller_ref controller) {
    record("force_redraw");
    // Posted and not called directly, so the callback runs after this function has returned and
    // the loop takes the message. With manual frames nothing is posted, and the test sends the
    // render message itself.
    if (controller && controller->view && !controller->manualFrames) {
        PostMessageW(controller->view->window, renderMessage(), 0, 0);
    }
}

HWND talvorin_view_window(talvorin_view_ref view) {
    return view ? view->window : nullptr;
}

void talvorin_engine_reload_system_fonts(talvorin_engine_ref) {
    record("reload_system_fonts");
}

// Replaces a callback that has not fired yet; the engine must not be null.
void talvorin_engine_set_next_frame_callback(talvorin_engine_ref engine,
                                             talvorin_frame_callback callback, void* user_data) {
    record("set_next_frame_callback");
    engine->frameCallback = callback;
    engine->frameUserData = user_data;
}

talvorin_plugin_registrar_ref talvorin_engine_plugin_registrar(talvorin_engine_ref engine,
                                                               const char* plugin_name) {
    record("plugin_registrar %s", plugin_name);
    // The lookup adds an empty slot for a new name, which is filled below. Asking again for the
    // same name returns the same registrar, which lives as long as the engine.
    auto& registrar = engine->registrars[plugin_name];
    if (!registrar) {
        registrar = std::make_unique<talvorin_plugin_registrar>();
        registrar->name = plugin_name;
    }
    return registrar.get();
}

UINT talvorin_monitor_dpi(HMONITOR monitor) {
    UINT dpiX = 0;
    UINT dpiY = 0;
    // Without a DPI from Windows the answer is 96, which is a scale of 1, and that value is also
    // what gets logged.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) {
        dpiX = 96;
    }
    record("monitor_dpi %u", dpiX);
    return dpiX;
}

void talvorin_resync_output_streams(void) {
    record("resync_output_streams");
}

} // extern "C"
