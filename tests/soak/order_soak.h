#pragma once
// The order soak: several terminals (order_soak_terminal, each the app
// library in a process of its own) hand over orders and appended lines while
// a store that writes every order to disk before it confirms it (the store
// peer with --order-log) is killed, hung and started again. At the end every
// order a terminal handed over must be at the store exactly once, or have
// been refused by it.
//
// The short form runs in the test command (tests/soak/order_soak_test.cpp),
// the long one is bench/order_soak_bench.cpp.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace talvorin::soak {

struct Options {
    int terminals = 3;
    /// How often the store goes down and comes back.
    int restarts = 10;
    /// How long the store runs between two outages (a range, ms).
    std::pair<int, int> upMs{1500, 3000};
    /// How long it stays down (ms).
    std::pair<int, int> downMs{200, 1000};
    /// The share of the outages in which the store first hangs (stops
    /// answering, its connections still open) before it is killed.
    double hangShare = 0.3;
    std::pair<int, int> hangMs{1000, 2000};
    /// Each terminal hands over one order or one set of lines this often.
    int intervalMs = 150;
    /// The terminals reconnect after 200 ms to 1 s instead of 1 to 5 s.
    bool fastReconnect = true;
    /// How many times a terminal is killed and started again meanwhile.
    int terminalRestarts = 1;
    /// How long the terminals get at the end to settle what waits.
    int drainMs = 90000;
    unsigned seed = 1;

    QString terminalProgram; // the order_soak_terminal program
    QString peerDir;         // tests/peer
    QString workDir;         // an empty folder for the logs and data
    /// Called with a line of progress now and then (may be empty).
    std::function<void(const QString&)> progress;
};

struct Result {
    /// Why the run could not be made (no node, a program that would not
    /// start); empty when it ran.
    QString failure;

    int placed = 0;   // "place_order" handed over
    int appended = 0; // "append_to_order" handed over
    int confirmed = 0;
    int refused = 0;
    int reportedUnconfirmed = 0; // reported not confirmed yet at least once
    /// Handed over, not refused, and not at the store.
    int lost = 0;
    /// At the store more than once.
    int doubled = 0;
    /// Refused, and yet at the store.
    int refusedButRecorded = 0;
    /// Still waiting in a terminal's outbox at the end.
    int unsettled = 0;
    int storeRestarts = 0;
    int hangs = 0;
    int terminalRestarts = 0;
    /// Per outage and terminal: from the store listening again to the
    /// terminal's accepted connection (ms).
    std::vector<int> reconnectMs;
    /// A few of the orders that went wrong, for the reader.
    QStringList problems;
};

Result run(const Options& options);

/// A line with the result's figures.
QString summary(const Result& result);

} // namespace talvorin::soak
