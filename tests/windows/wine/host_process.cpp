/*
 * Gives each test its own run of the program: the constructor copies the stage to a new temporary
 * folder, sets the environment the child inherits and starts it, and the destructor ends it and
 * deletes the copy. The engine log inside that copy is the channel back to the test. It is read
 * afresh on each request, and the window and view are looked up anew as well. The environment
 * belongs to the whole driver, so each constructor sets or clears its variables again. Registry
 * values that the program reads at its start must be set through ScopedUserDword before the
 * HostProcess is constructed.
 */
#include "host_process.h"

#include "engine_test_double.h"

#include <algorithm>
#include <cstdio>

namespace talvorin::wine_tests {

namespace {

constexpr wchar_t kHostWindowClass[] = L"TalvorinHostWindow";

// Both folders must end in a backslash, since names are appended directly. `relative` carries the
// path from the stage root down through the recursion, so `omit` is compared as a whole path such
// as data\icudtl.dat, ignoring case. An omitted folder is skipped with all it contains, and an
// empty `omit` matches nothing.
void copyFolder(const std::wstring& from, const std::wstring& to, const std::wstring& relative,
                const std::wstring& omit) {
    // CreateDirectoryW() makes one level only, so each folder has to be created before the
    // recursion reaches its subfolders.
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((from + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = relative + name;
        if (_wcsicmp(path.c_str(), omit.c_str()) == 0) {
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            copyFolder(from + name + L"\\", to + name + L"\\", path + L"\\", omit);
        } else {
            CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// Works from the inside out, because RemoveDirectoryW() only removes an empty folder. Failures are
// ignored.
void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeFolder(folder + name + L"\\");
            } else {
                DeleteFileW((folder + name).c_str());
            }
        } while (FindNextFileW(search, &entry));
        // The search has to be closed first: its open handle would keep the folder from being
        // removed.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. Both the process and the class must
// fit, since other programs, or other windows of the same one, may be met on the way.
BOOL CALLBACK findHostWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && wcscmp(className, kHostWindowClass) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Does no escaping; that is enough for a path, which cannot contain a quotation mark on Windows.
std::wstring quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

} // namespace

std::wstring driverFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // Keeps the last separator, so that names can be appended directly.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring stageFolder() {
    return driverFolder() + L"stage\\";
}

std::string utf8(const std::wstring& text) {
    // The first call only measures. As the length is given explicitly, no terminator is counted,
    // and empty text gives a size of 0 and an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// The members are initialised in the order of their declaration, so previous_ is read through the
// members already filled, not the parameters moved from. It also has to be read before set()
// replaces the value.
ScopedUserDword::ScopedUserDword(std::wstring subKey, std::wstring valueName,
                                 std::optional<DWORD> value)
    : subKey_(std::move(subKey))
    , valueName_(std::move(valueName))
    , previous_(read(subKey_, valueName_)) {
    set(subKey_, valueName_, value);
}

ScopedUserDword::~ScopedUserDword() {
    set(subKey_, valueName_, previous_);
}

void ScopedUserDword::set(const std::wstring& subKey, const std::wstring& valueName,
                          std::optional<DWORD> value) {
    // No value means that the entry is to be absent, so restoring an entry that did not exist
    // before deletes it again.
    if (value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), valueName.c_str(), REG_DWORD, &*value,
                        sizeof(DWORD));
    } else {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), valueName.c_str());
    }
}

std::optional<DWORD> ScopedUserDword::read(const std::wstring& subKey,
                                           const std::wstring& valueName) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // An absent value, or one that is not a DWORD, reads as nothing.
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), valueName.c_str(), RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

HostProcess::HostProcess(HostOptions options) {
    static int runs = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process ID keeps drivers running side by side apart, the counter the runs of one driver:
    // process 1234 makes talvorin-host-1234-1, then talvorin-host-1234-2.
    folder_ = std::wstring(temp) + L"talvorin-host-" + std::to_wstring(GetCurrentProcessId()) +
              L"-" + std::to_wstring(++runs) + L"\\";
    copyFolder(stageFolder(), folder_, L"", options.omit);
    logPath_ = folder_ + L"engine.log";

    // Set in the driver itself, because the child is started with a copy of the driver's
    // environment. A null value removes the variable, so a setting of an earlier run does not leak
    // into this one.
    SetEnvironmentVariableW(L"TALVORIN_ENGINE_TEST_DOUBLE_LOG", logPath_.c_str());
    SetEnvironmentVariableW(L"TALVORIN_ENGINE_TEST_DOUBLE_FAIL",
                            options.fail.empty() ? nullptr : options.fail.c_str());
    SetEnvironmentVariableW(L"TALVORIN_ENGINE_TEST_DOUBLE_FRAMES",
                            options.manualFrames ? L"manual" : nullptr);
    // The program's folder holds a test double of dwmapi.dll, which Wine
    // loads only when told to prefer it to its own.
    wchar_t overrides[1024] = {};
    const DWORD overridesLength = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 1024);
    const bool hadOverrides = overridesLength > 0 && overridesLength < 1024;
    const std::wstring previousOverrides = hadOverrides ? overrides : L"";
    // Appends to the overrides already there: "a=b" becomes "a=b;dwmapi=n,b", where n stands for
    // native and b for Wine's builtin.
    SetEnvironmentVariableW(
        L"WINEDLLOVERRIDES",
        (previousOverrides + (hadOverrides ? L";" : L"") + L"dwmapi=n,b").c_str());

    const std::wstring program = folder_ + L"talvorin.exe";
    // The temporary folder may contain spaces, hence the quotes. The arguments follow unchanged,
    // so the caller has to quote them.
    std::wstring commandLine = quoted(program);
    for (const std::wstring& argument : options.arguments) {
        commandLine += L" " + argument;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Started from elsewhere: the program finds "data" beside itself.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        temp, &startup, &process_)) {
        // Null handles make started() false and let the waiting functions and the destructor skip
        // the process.
        process_ = {};
    }
    // The child has its own copy by now, so the driver's setting can go back to what it was.
    SetEnvironmentVariableW(L"WINEDLLOVERRIDES",
                            hadOverrides ? previousOverrides.c_str() : nullptr);
}

HostProcess::~HostProcess() {
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            // TerminateProcess() does not wait for the end, but the program file cannot be deleted
            // while it is still in use, so the wait has to come before removeFolder().
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 10000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    removeFolder(folder_);
}

void HostProcess::waitUntilRunning() {
    if (!process_.hProcess) {
        return;
    }
    // The engine's view is set up once the redraw is asked for; the first
    // start in a new Wine prefix can take a while.
    const ULONGLONG giveUp = GetTickCount64() + 60000;
    while (GetTickCount64() < giveUp) {
        // The wait of 10 ms is both the pause between two looks at the log and the check for a
        // program that has ended. Running out of time is not reported; callers test window()
        // afterwards.
        if (WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) {
            return;
        }
        const std::vector<std::string> lines = log();
        if (window() && std::find(lines.begin(), lines.end(), "force_redraw") != lines.end()) {
            WaitForInputIdle(process_.hProcess, 10000);
            return;
        }
    }
}

// EnumWindows() also visits hidden windows, so the window is found before its first frame shows
// it.
HWND HostProcess::window() const {
    WindowSearch search{process_.dwProcessId, nullptr};
    EnumWindows(findHostWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND HostProcess::view() const {
    const HWND top = window();
    return top ? GetWindow(top, GW_CHILD) : nullptr;
}

void HostProcess::renderFrame() {
    // Registering the same text gives the same message number in the driver and in the program.
    static const UINT render = RegisterWindowMessageW(ENGINE_TEST_DOUBLE_RENDER_MESSAGE);
    if (const HWND content = view()) {
        // SendMessageW() returns only when the view has handled the message, so the log can be
        // read right after.
        SendMessageW(content, render, 0, 0);
    }
}

std::optional<DWORD> HostProcess::waitForExit() {
    if (!process_.hProcess || WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// A last line without its newline is left out, so a line still being written is not seen in part.
// A log that does not exist yet gives no lines.
std::vector<std::string> HostProcess::log() const {
    std::vector<std::string> lines;
    FILE* in = _wfopen(logPath_.c_str(), L"rb");
    if (!in) {
        return lines;
    }
    std::string line;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(in);
    return lines;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& log,
                                           const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                // Keeps a line once even if several prefixes match it.
                break;
            }
        }
    }
    return kept;
}

} // namespace talvorin::wine_tests
