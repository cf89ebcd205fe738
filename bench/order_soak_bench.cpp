// The long order soak: three terminals (each the app library in a process of
// its own, with the terminal's own reconnection back-off of 1 to 5 s) hand
// over orders and appended lines while the store is killed and started again
// 100 times, after short and long outages, a third of the times after
// hanging for 3 to 8 s with its connections open; five times a terminal is
// killed as well. It reports how many orders were handed over, lost, doubled
// or refused, and how long the terminals took to come back.
//
//   order_soak_bench [--restarts N] [--terminals N] [--seed N] [--keep DIR]
//
// A figure, not a verdict: the short form in the test command
// (tests/soak/order_soak_test.cpp) is the one that fails.
#include "soak/order_soak.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    talvorin::soak::Options o;
    o.terminals = 3;
    o.restarts = 100;
    o.upMs = {2000, 6000};
    o.downMs = {200, 4000};
    o.hangShare = 0.3;
    o.hangMs = {3000, 8000};
    o.intervalMs = 200;
    o.fastReconnect = false;
    o.terminalRestarts = 5;
    o.drainMs = 120000;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--restarts"))
            o.restarts = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--terminals"))
            o.terminals = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            o.seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args[i + 1];
    }
    QTemporaryDir temp;
    o.workDir = keep.isEmpty() ? temp.path() : keep;
    QDir().mkpath(o.workDir);
    o.terminalProgram = QStringLiteral(TALVORIN_SOAK_TERMINAL);
    o.peerDir = QStringLiteral(TALVORIN_PEER_DIR);
    o.progress = [](const QString& line) { std::cerr << line.toStdString() << std::endl; };

    const talvorin::soak::Result r = talvorin::soak::run(o);
    if (!r.failure.isEmpty()) {
        std::cerr << "order_soak_bench: " << r.failure.toStdString() << std::endl;
        return 1;
    }
    std::cout << talvorin::soak::summary(r).toStdString() << std::endl;
    for (const QString& p : r.problems)
        std::cout << "  " << p.toStdString() << std::endl;
    return 0;
}
