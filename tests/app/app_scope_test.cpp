#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/locale_provider.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"
#include "app/recording_services.h"

#include <QCoreApplication>
#include <QTest>

using namespace talvorin;

namespace {

class AppScopeTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        AppScope::Factories f;
        f.socket = [this](AppScope& s) {
            auto p = std::make_unique<test::RecordingSocketService>(s);
            socket = p.get();
            return p;
        };
        f.printing = [this](AppScope& s) {
            auto p = std::make_unique<test::RecordingPrintingService>(s);
            printing = p.get();
            return p;
        };
        scope = std::make_unique<AppScope>(plugins.registry, *prefs, f);
    }

    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    test::RecordingSocketService* socket = nullptr;
    test::RecordingPrintingService* printing = nullptr;
};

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

TEST_F(AppScopeTest, SocketNotificationsNeverCreateThePrintingService) {
    scope->socket();
    for (int i = 0; i < 5; ++i)
        socket->notify();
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
