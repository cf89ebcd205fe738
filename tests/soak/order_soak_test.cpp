// The short order soak: three terminals hand over orders and appended lines
// while the store is killed ten times (three of them after hanging with its
// connections open) and one terminal is killed and started again. Every
// order must reach the store exactly once, or be refused by it.
#include "soak/order_soak.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace talvorin {
namespace {

TEST(OrderSoak, EveryOrderReachesTheStoreOnceAcrossKillsHangsAndRestarts) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    soak::Options o;
    o.terminals = 3;
    o.restarts = 10;
    o.hangShare = 0.3;
    o.terminalRestarts = 1;
    o.terminalProgram = QStringLiteral(TALVORIN_SOAK_TERMINAL);
    o.peerDir = QStringLiteral(TALVORIN_PEER_DIR);
    o.workDir = work.path();
    o.progress = [](const QString& line) { std::cout << line.toStdString() << std::endl; };

    const soak::Result r = soak::run(o);
    ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    std::cout << soak::summary(r).toStdString() << std::endl;
    const std::string problems = r.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.lost, 0) << problems;
    EXPECT_EQ(r.doubled, 0) << problems;
    EXPECT_EQ(r.refusedButRecorded, 0) << problems;
    EXPECT_EQ(r.unsettled, 0) << problems;
    // The run did what it is for.
    EXPECT_EQ(r.storeRestarts, 10);
    EXPECT_EQ(r.hangs, 3);
    EXPECT_EQ(r.terminalRestarts, 1);
    EXPECT_GT(r.placed, 100);
    EXPECT_GT(r.appended, 20);
    EXPECT_GT(r.refused, 0) << "the lines for an order the store does not have";
    if (r.lost || r.doubled || r.unsettled)
        work.setAutoRemove(false); // the logs stay for a look
}

} // namespace
} // namespace talvorin
