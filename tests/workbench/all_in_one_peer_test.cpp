// The all-in-one workbench against the store peer: a manager's workbench
// and a guests' kiosk of the same store. An order placed on the kiosk moves
// the workbench's counts, whichever tab shows.
#include "screens/all_in_one_screen.h"
#include "support/peer_terminal.h"
#include "support/screen_test.h"

#include <QTest>

namespace talvorin::test {
namespace {

using allinone::Tab;

// Drives one workbench through a live store connection and places an order from a second terminal
// to see the workbench's badges move. Setup runs in a fixed order: connect, log in, join the role,
// open the screen, then poll until orders and menu have arrived. The test takes its counts before
// the kiosk exists, so its expectations are differences from whatever the store already holds.
class AllInOnePeerTest : public PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal failure in the base setup only returns from that function, so it has to be
        // checked here before its results are used.
        if (HasFatalFailure())
            return;
        setShotFolder(tempShotFolder(QStringLiteral("workbench")));
        // The folder must exist before TMPDIR names it, and both come before the scope starts.
        QDir().mkpath(path(QStringLiteral("tmp")));
        qputenv("TMPDIR", path(QStringLiteral("tmp")).toUtf8()); // the speech cache lands here
        AppScope::Factories f;
        f.printing = [this](AppScope& s) {
            PrintingHandlerSettings settings;
            settings.deviceRoot = path(QStringLiteral("dev"));
            return std::make_unique<PrintingService>(s, settings);
        };
        startScope(f);
        showFrame({1280, 720});
        // Empty means no answer yet and false means refused, so the wait ends on either and the
        // assertion after it tells them apart.
        std::optional<bool> accepted;
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket().isConnected(); }, kWaitMs));
        socket().login(QStringLiteral("66666666"), nullptr, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*accepted);
        socket().joinRole(QStringLiteral("all_in_one"), QStringLiteral("66666666"));
        screen = open(new AllInOneScreen(*scope));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                screen->refreshNow();
                return !socket().orders().isEmpty() && !socket().menu().isEmpty();
            },
            kWaitMs));
    }
    void TearDown() override {
        PeerScreenTest::TearDown();
        kiosk.reset();
        qunsetenv("TMPDIR");
    }
    // Refreshes before reading, so each poll inside a wait sees the store as it is at that moment.
    int count(Tab tab) {
        screen->refreshNow();
        return screen->badgeCount(int(tab));
    }

    AllInOneScreen* screen = nullptr;
    std::unique_ptr<PeerTerminal> kiosk;
};

TEST_F(AllInOnePeerTest, AnOrderPlacedOnAKioskMovesTheWorkbenchsCounts) {
    const int cashier = count(Tab::cashier);
    const int kitchen = count(Tab::kitchen);
    const int bar = count(Tab::bar);

    kiosk = std::make_unique<PeerTerminal>(path("kiosk"), peer.baseUrl(),
                                           QStringLiteral("dev_kiosk001"), QStringLiteral("Kiosk"));
    SocketService& guest = kiosk->scope->socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guest.isConnected(); }, kWaitMs));
    guest.joinRole(QStringLiteral("customer"), std::nullopt, QStringLiteral("12"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guest.menu().isEmpty(); }, kWaitMs));
    // An empty item id marks a line still unfilled, so the first kitchen item and the first bar
    // item of the menu are taken.
    CartLine dish;
    CartLine drink;
    for (const MenuItem& item : guest.menu()) {
        if (item.isKitchenItem() && dish.item.id.isEmpty())
            dish.item = item;
        if (item.isBarItem() && drink.item.id.isEmpty())
            drink.item = item;
    }
    ASSERT_FALSE(dish.item.id.isEmpty());
    ASSERT_FALSE(drink.item.id.isEmpty());
    // The same dish goes in twice and the drink once: one order for the cashier, two lines for the
    // kitchen, one for the bar.
    guest.placeOrder({dish, dish, drink}, QStringLiteral("12"), QStringLiteral("Kiosk guest"), 2);

    ASSERT_TRUE(QTest::qWaitFor([&] { return count(Tab::cashier) == cashier + 1; }, kWaitMs))
        << "the kiosk's order reaches the workbench";
    EXPECT_EQ(count(Tab::kitchen), kitchen + 2);
    EXPECT_EQ(count(Tab::bar), bar + 1);
    // The pill is compared through badgeText because the store's own orders could carry the count
    // past 99.
    EXPECT_EQ(screen->chip(int(Tab::kitchen))->countText(),
              allinone::badgeText(kitchen + 2));
    shoot("workbench_peer_kiosk_order");
}

} // namespace
} // namespace talvorin::test
