// Runs talvorin.exe the way the tests need it: from a fresh copy of the
// staged program folder, with the engine test double steered through the
// environment, and reads back the double's log.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace talvorin::wine_tests {

// The folder of this driver, with a trailing backslash.
std::wstring driverFolder();
// The staged program folder (talvorin.exe, the test doubles, data\).
std::wstring stageFolder();
std::string utf8(const std::wstring& text);

// A DWORD value of the current user, set for the life of the object and
// put back as it was afterwards; nothing deletes the value.
class ScopedUserDword {
public:
    ScopedUserDword(std::wstring subKey, std::wstring valueName, std::optional<DWORD> value);
    ~ScopedUserDword();
    ScopedUserDword(const ScopedUserDword&) = delete;
    ScopedUserDword& operator=(const ScopedUserDword&) = delete;

    static void set(const std::wstring& subKey, const std::wstring& valueName,
                    std::optional<DWORD> value);
    static std::optional<DWORD> read(const std::wstring& subKey, const std::wstring& valueName);

private:
    std::wstring subKey_;
    std::wstring valueName_;
    std::optional<DWORD> previous_;
};

struct HostOptions {
    std::vector<std::wstring> arguments; // after the program name, quoted as needed
    std::wstring fail;                   // TALVORIN_ENGINE_TEST_DOUBLE_FAIL
    bool manualFrames = true;            // frames only when renderFrame() asks
    std::wstring omit;                   // a path of the stage left out of the copy
};

class HostProcess {
public:
    explicit HostProcess(HostOptions options);
    ~HostProcess(); // ends a program still running, removes the copy
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // Waits until the program's window holds the engine's view and its
    // message loop runs, or until it has ended.
    void waitUntilRunning();
    // The program's window of the host's class, or null.
    HWND window() const;
    // The engine's view inside it, or null.
    HWND view() const;
    // Renders one frame of the engine test double (synchronously).
    void renderFrame();
    // Waits for the program to end; its exit code, or nothing when it did
    // not end within a minute.
    std::optional<DWORD> waitForExit();
    std::vector<std::string> log() const;
    const std::wstring& folder() const { return folder_; }

private:
    std::wstring folder_;
    std::wstring logPath_;
    PROCESS_INFORMATION process_{};
};

// The lines of `log` that start with one of the prefixes, in order.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& log,
                                           const std::vector<std::string>& prefixes);

} // namespace talvorin::wine_tests
