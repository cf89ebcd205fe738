/*
 * Checks when the scope creates its services, when the connection opens and when printing is bound
 * to it. Asking for a service creates it, while the has... calls only look, and the fixture's
 * socket and printing pointers are null until then. The recording services count calls, so the
 * tests compare counts before and after turns of the event loop, and notify() stands in for news
 * from a server.
 */
#include "app/recording_services.h"

#include <QCoreApplication>
#include <QTest>

using namespace talvorin;

namespace {

class AppScopeTest : public test::RecordingScopeTest {};

TEST_F(AppScopeTest, SlotsAreLazyAndTheSocketConnectsWhenCreated) {
    EXPECT_FALSE(scope->hasSocket());
    EXPECT_FALSE(scope->hasPrinting());
    EXPECT_FALSE(scope->hasLocale());
    SocketService& s = scope->socket();
    EXPECT_EQ(socket->connectCalls, 1);
    EXPECT_EQ(&scope->socket(), &s) << "one instance for the process";
    EXPECT_EQ(socket->connectCalls, 1);
    EXPECT_FALSE(scope->hasPrinting());
}

// The program holds the connection until its first frame is on screen.
TEST_F(AppScopeTest, AHeldConnectionOpensOnceWhenReleased) {
    scope->holdConnection();
    scope->socket();
    EXPECT_EQ(socket->connectCalls, 0) << "no connection while held";
    scope->releaseConnection();
    EXPECT_EQ(socket->connectCalls, 1) << "the service made while held connects on release";
    // Neither a second release nor a new hold after the service has connected may add a call, so
    // the count stays at 1 to the end.
    scope->releaseConnection();
    scope->holdConnection();
    scope->socket();
    scope->releaseConnection();
    EXPECT_EQ(socket->connectCalls, 1) << "a service that was told to connect is not told again";
}

TEST_F(AppScopeTest, SocketNotificationsNeverCreateThePrintingService) {
    scope->socket();
    for (int i = 0; i < 5; ++i)
        socket->notify();
    // Reactions to a notification wait for the event loop, so without these turns the check would
    // pass too early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(scope->hasPrinting());
}

TEST_F(AppScopeTest, PrintingIsBoundAtOnceAndReboundOncePerBurstOfNotifications) {
    PrintingService& p = scope->printing();
    EXPECT_EQ(printing->bindCalls, 1);
    EXPECT_EQ(p.boundSocketService(), &scope->socket());

    for (int i = 0; i < 10; ++i)
        socket->notify();
    EXPECT_EQ(printing->bindCalls, 1) << "rebinding waits for the next event-loop turn";
    EXPECT_TRUE(QTest::qWaitFor([this] { return printing->bindCalls == 2; }, 1000));
    // A further turn would run a second bind, had the burst queued one.
    QCoreApplication::processEvents();
    EXPECT_EQ(printing->bindCalls, 2) << "one bind for the whole burst";
    EXPECT_EQ(p.boundSocketService(), &scope->socket());

    socket->notify();
    EXPECT_TRUE(QTest::qWaitFor([this] { return printing->bindCalls == 3; }, 1000));
}

TEST_F(AppScopeTest, PrintingServiceBindsTheSameSocketOnlyOnce) {
    PrintingService p(*scope);
    SocketService& s = scope->socket();
    p.bindSocketService(&s);
    p.bindSocketService(&s);
    EXPECT_EQ(p.boundSocketService(), &s);
}

} // namespace
