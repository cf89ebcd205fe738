// The host's console: attach, open one under a debugger, or none.
#include "console_setup.h"
#include "fake_host_calls.h"

#include <gtest/gtest.h>

namespace talvorin::winhost {
namespace {

using testing::FakeEngineCalls;
using testing::FakeWindowsCalls;

// One row of the table: how the fake Windows answers, then what setUpConsole must return and call.
// The rows are filled by position, so a new field or a changed order has to be carried through
// every row.
struct ConsoleCase {
    // Becomes the end of the test's name, so it must be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    bool attaches;
    bool debugger;
    bool allocates;
    // Descriptors whose reopening fails: 1 is standard output, 2 standard error.
    std::set<int> reopenFails;
    ConsoleOutcome outcome;
    // The complete log in order, so an extra, missing or swapped call fails the row.
    std::vector<std::string> windowsCalls;
    bool engineResynced;
};

class ConsoleSetup : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleSetup, TakesTheBranchOfHowTheProgramWasStarted) {
    const ConsoleCase& c = GetParam();
    FakeWindowsCalls windows;
    FakeEngineCalls engine;
    // The fake reads these answers at the moment of each call, so they are set before setUpConsole
    // runs.
    windows.attachSucceeds = c.attaches;
    windows.debuggerPresent = c.debugger;
    windows.allocateSucceeds = c.allocates;
    windows.reopenFailsFor = c.reopenFails;

    EXPECT_EQ(setUpConsole(windows, engine), c.outcome);
    EXPECT_EQ(windows.calls, c.windowsCalls);
    EXPECT_EQ(engine.calls, c.engineResynced ? std::vector<std::string>{"resyncOutputStreams"}
                                             : std::vector<std::string>{});
}

// The calls made on every path that gets as far as asking for a new console.
const std::vector<std::string> kUpToAllocation{"attachParentConsole", "isDebuggerPresent",
                                               "allocateConsole"};

// Puts the later calls behind the common three: the row debugger_opens_console adds three and so
// expects six lines.
std::vector<std::string> afterAllocation(std::vector<std::string> more) {
    std::vector<std::string> calls = kUpToAllocation;
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// Answers that should not matter are set so that a wrong branch would show. The row attached has a
// debugger and a working allocation, yet expects a single call, so a parent console wins over
// both. The row no_debugger could allocate but must not try. In the rows with failing reopens the
// duplicate follows its own failed reopen at once: for descriptor 1 it comes before descriptor 2
// is tried. Even with both reopens failing the outcome stays Opened, and the engine is still
// resynced.
INSTANTIATE_TEST_SUITE_P(
    Branches, ConsoleSetup,
    ::testing::Values(
        // Started from a console: its output goes there, nothing else.
        ConsoleCase{"attached",
                    true,
                    true,
                    true,
                    {},
                    ConsoleOutcome::AttachedToParent,
                    {"attachParentConsole"},
                    false},
        // Started without a console and no debugger: none at all.
        ConsoleCase{"no_debugger",
                    false,
                    false,
                    true,
                    {},
                    ConsoleOutcome::None,
                    {"attachParentConsole", "isDebuggerPresent"},
                    false},
        // Under a debugger without a console: a new one for both streams.
        ConsoleCase{"debugger_opens_console",
                    false,
                    true,
                    true,
                    {},
                    ConsoleOutcome::Opened,
                    afterAllocation({"reopenOnConsole 1", "reopenOnConsole 2",
                                     "syncStandardStreamObjects"}),
                    true},
        ConsoleCase{"debugger_allocation_fails",
                    false,
                    true,
                    false,
                    {},
                    ConsoleOutcome::None,
                    kUpToAllocation,
                    false},
        // A stream that cannot be reopened follows standard output.
        ConsoleCase{"standard_error_reopen_fails",
                    false,
                    true,
                    true,
                    {2},
                    ConsoleOutcome::Opened,
                    afterAllocation({"reopenOnConsole 1", "reopenOnConsole 2",
                                     "duplicateStandardOutputOnto 2", "syncStandardStreamObjects"}),
                    true},
        ConsoleCase{"standard_output_reopen_fails",
                    false,
                    true,
                    true,
                    {1},
                    ConsoleOutcome::Opened,
                    afterAllocation({"reopenOnConsole 1", "duplicateStandardOutputOnto 1",
                                     "reopenOnConsole 2", "syncStandardStreamObjects"}),
                    true},
        ConsoleCase{"both_reopens_fail",
                    false,
                    true,
                    true,
                    {1, 2},
                    ConsoleOutcome::Opened,
                    afterAllocation({"reopenOnConsole 1", "duplicateStandardOutputOnto 1",
                                     "reopenOnConsole 2", "duplicateStandardOutputOnto 2",
                                     "syncStandardStreamObjects"}),
                    true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace talvorin::winhost
