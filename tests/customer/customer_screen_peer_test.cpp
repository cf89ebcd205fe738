// The customer screen against the store peer's sample store: the whole menu
// in its tabs, the kiosk's role handshake with its table, and a manager's
// login turning the title and the cards into menu-editing mode.
#include "customer_screen_fixture.h"

#include <QDateTime>
#include <QLabel>

namespace talvorin {
namespace {

// Runs the screen against a live store peer instead of fed events. SetUp binds the kiosk to table
// 6 and opens the screen; the test then waits for the menu and the join, logs in as a manager on
// that same screen and sells a dish out, so the later stages build on the earlier ones.
class CustomerScreenPeerTest : public test::PeerScreenTest {
protected:
    void SetUp() override {
        PeerScreenTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        setShotFolder(test::customerShotFolder());
        // Stored before the scope and the screen exist, since the join awaited in the test must
        // already name table 6.
        prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("6"));
        startScope();
        showFrame({1280, 720});
        screen = open(new CustomerScreen(*scope));
    }

    CustomerScreen* screen = nullptr;
};

TEST_F(CustomerScreenPeerTest, TheSampleStoreFillsTheTabsAndAManagerEditsTheMenu) {
    SocketService& service = socket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.menu().size() == 27; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The list is tested for empty first, because back() on an empty one is undefined
            // while no client has joined yet.
            const auto clients = peer.clients(true);
            return !clients.empty() && clients.back().role == "customer" &&
                   clients.back().tableId == "6";
        },
        kWaitMs))
        << "the kiosk joins as a customer of its table";
    screen->refreshNow();
    int cards = 0;
    for (const QString& key : CustomerScreenState::categoryTabs())
        cards += int(screen->page(key)->dishIds().size());
    int shown = 0;
    // A dish whose category has no tab adds 0 here and is on none of the pages counted above, so
    // both totals may be below 27.
    for (const MenuItem& item : service.menu())
        shown += CustomerScreenState::categoryTabs().contains(item.category) ? 1 : 0;
    EXPECT_EQ(cards, shown) << "every dish of a tab category has its card";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame->findChild<QWidget*>("linked_table_banner")->isVisible(); }, kWaitMs))
        << "table 6 is linked into table 5's group in the sample store";

    std::optional<bool> accepted;
    // The callback writes through a reference. An empty optional means no answer yet, which tells
    // a refused login from one that timed out.
    service.login(QStringLiteral("55555555"), nullptr, [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.has_value(); }, kWaitMs));
    ASSERT_TRUE(*accepted);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame->findChild<QLabel*>("app_bar_title")->text() == "Sakura"; }, kWaitMs))
        << "a manager's name heads the screen";
    screen->refreshNow();
    auto* first = screen->findChildren<MenuItemCard*>().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->height(), 175);
    EXPECT_TRUE(frame->findChild<QWidget*>("staff_add_menu_item_button")->isVisible());
    shoot("peer_manager");

    // Selling a dish out for 8 hours sends the whole dish to the store.
    const QString id = first->model().id;
    auto* soldOut = frame->findChild<QWidget*>(QStringLiteral("menu_item_sold_out_button_") + id);
    ASSERT_NE(soldOut, nullptr);
    QTest::mouseClick(soldOut, Qt::LeftButton, {}, soldOut->rect().center());
    auto* eight = frame->findChild<QWidget*>(QStringLiteral("sold_out_eight_hours"));
    ASSERT_NE(eight, nullptr);
    // Read before the click, so the until-time should lie about 28,800,000 ms ahead; the bounds
    // below accept 28,799,000 to 28,860,000 ms.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QTest::mouseClick(eight, Qt::LeftButton, {}, eight->rect().center());
    const auto sent = peer.waitForEvent("update_menu_item", test::StorePeer::Duration{kWaitMs});
    ASSERT_TRUE(sent);
    const test::Json dish = sent->args.at(0);
    EXPECT_EQ(dish["id"], id.toStdString());
    EXPECT_EQ(dish["soldOutIndefinite"], false);
    const auto until = DateTime::tryParse(dish["soldOutUntil"].get<std::string>());
    ASSERT_TRUE(until);
    const qint64 ahead = until->millisecondsSinceEpoch() - before;
    EXPECT_GE(ahead, 8 * 3600 * 1000 - 1000);
    EXPECT_LE(ahead, 8 * 3600 * 1000 + 60000);
}

} // namespace
} // namespace talvorin
