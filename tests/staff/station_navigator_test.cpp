// Which station each role opens, and that a station leaves the page stack
// with its close button and reports that once.
#include "screens/cashier/cashier_screen.h"
#include "screens/kitchen/kitchen_screen.h"
#include "screens/all_in_one_screen.h"
#include "screens/kitchen/quick_append_screen.h"
#include "screens/station_navigator.h"
#include "screens/waiter/server_screen.h"
#include "support/screen_test.h"

#include <QLabel>
#include <QPushButton>

namespace talvorin::test {
namespace {

// Role names are matched exactly, case included: "Kitchen" opens nothing although "kitchen" does.
// The empty role and "customer" have no station either.
TEST(StationForRole, EachRoleHasItsStation) {
    const struct {
        const char* role;
        Station station;
    } cases[] = {
        {"kitchen", Station::Kitchen},
        {"drink", Station::Kitchen},
        {"cashier", Station::Cashier},
        {"server", Station::Waiter},
        {"all_in_one", Station::AllInOne},
        {"manager", Station::AllInOne},
        {"admin", Station::AllInOne},
        {"customer", Station::None},
        {"", Station::None},
        {"Kitchen", Station::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stationForRole(QString::fromUtf8(c.role)), c.station) << c.role;
}

// Puts a bare widget at the bottom of the page stack, so a test can tell an opened station from
// the page below it.
class StationNavigatorTest : public FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        startFedScope();
        showFrame({1280, 720});
        root = new QWidget;
        frame->pageStack()->replaceRoot(root);
    }
    QWidget* root = nullptr;
};

// The cases run one after the other on the same frame and socket, so each station must be gone
// before the next opens; the check for root at the end of the loop makes sure of that.
TEST_F(StationNavigatorTest, AStationOpensOnTopAndReportsItsClosingOnce) {
    const struct {
        const char* role;
        const char* page;
    } cases[] = {
        {"kitchen", "kitchen_screen"},       {"drink", "kitchen_screen"},
        {"cashier", "cashier_screen"},       {"server", "server_screen"},
        {"all_in_one", "all_in_one_screen"}, {"admin", "all_in_one_screen"},
    };
    for (const auto& c : cases) {
        const QString role = QString::fromUtf8(c.role);
        // The role is joined first, as a station serves the role the connection already has. The
        // kitchen page opens for two roles and must report the one that was joined.
        socket->joinRole(role, QStringLiteral("12345678"));
        // A counter instead of a flag, because a station that reported its closing twice would
        // pass with a flag.
        int closed = 0;
        ASSERT_TRUE(openStation(root, *scope, role, [&] { ++closed; })) << c.role;
        QWidget* top = frame->pageStack()->top();
        ASSERT_NE(top, root);
        EXPECT_EQ(top->objectName(), QString::fromUtf8(c.page));
        // The type of the page decides which button closes it. The station may be destroyed by
        // that click, so no branch uses its pointer afterwards.
        if (auto* kitchen = qobject_cast<KitchenScreen*>(top)) {
            EXPECT_EQ(kitchen->stationRole(), role) << "the display serves the joined role";
            // Opening alone must not report anything; each branch checks this just before its
            // click.
            EXPECT_EQ(closed, 0);
            click(top->findChild<QWidget*>(QStringLiteral("app_bar_back_button")));
        } else if (auto* cashier = qobject_cast<CashierScreen*>(top)) {
            EXPECT_FALSE(cashier->embedded()) << "opened as a page of its own";
            EXPECT_EQ(closed, 0);
            click(top->findChild<QWidget*>(QStringLiteral("app_bar_back_button")));
        } else if (qobject_cast<ServerScreen*>(top)) {
            EXPECT_EQ(closed, 0);
            click(top->findChild<QWidget*>(QStringLiteral("server_exit_button")));
            EXPECT_EQ(socket->role(), "customer") << "the waiter station leaves its role";
        } else {
            ASSERT_NE(qobject_cast<AllInOneScreen*>(top), nullptr);
            // The search goes by type through all descendants, so it finds the screen wherever the
            // workbench has placed it.
            auto* quick = top->findChild<QuickAppendScreen*>();
            ASSERT_NE(quick, nullptr) << "the workbench hosts the quick-append screen";
            EXPECT_TRUE(quick->isEmbedded());
            EXPECT_EQ(closed, 0);
            click(top->findChild<QWidget*>(QStringLiteral("all_in_one_exit_button")));
            // The exit must put the connection back to "customer" as well as remove the page.
            EXPECT_EQ(socket->role(), "customer") << "the workbench leaves its role";
        }
        EXPECT_EQ(frame->pageStack()->top(), root);
        EXPECT_EQ(closed, 1) << c.role;
    }
}

// A refusal has to leave no trace: the call returns false, the stack keeps its single page and the
// closing callback is not run, since nothing was opened that could close.
TEST_F(StationNavigatorTest, ARoleWithoutAStationOpensNothing) {
    bool closed = false;
    EXPECT_FALSE(openStation(root, *scope, QStringLiteral("customer"), [&] { closed = true; }));
    EXPECT_FALSE(openStation(root, *scope, QStringLiteral("guest"), [&] { closed = true; }));
    EXPECT_EQ(frame->pageStack()->depth(), 1);
    EXPECT_FALSE(closed);
}

} // namespace
} // namespace talvorin::test
