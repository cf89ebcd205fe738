// The customer screen's life cycle and frame with real clicks: the bound
// table, confirmed orders and errors, notices, the title, the banners, the
// staff tools, the drawer and the language menu.
#include "customer_screen_fixture.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/snack_bar_host.h"
#include "screens/customer/customer_app_bar.h"
#include "screens/customer/customer_drawer.h"
#include "support/log_capture.h"
#include "support/store_orders.h"
#include "widgets/count_badge.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace talvorin {
namespace {

using test::dish;
using test::Json;

// Drives one customer screen through fed store events, role changes and real clicks, then reads
// the result from widgets found by object name. What must be there when the screen opens, such as
// the bound table, is set before start(); later changes are followed by settle() so that the
// pending refresh has run before the checks.
class CustomerScreenFrame : public test::CustomerScreenTest {
protected:
    QString title() const { return find<QLabel>("app_bar_title")->text(); }
    // A hidden chip reads as an empty string, so comparing with "Table 12" also proves that the
    // chip is visible.
    QString chip() const {
        auto* chip = find<QAbstractButton>("app_bar_table_chip");
        return chip->isVisible() ? chip->text() : QString();
    }
};

// The binding is stored before start(), which has to read it, trim "  12 " to "12" and join with
// it; no store event is fed here.
TEST_F(CustomerScreenFrame, TheStoredTableIsTrimmedAndJoinedAsCustomer) {
    bindTable("  12 ");
    start();
    EXPECT_EQ(screen->state().kioskTableId, "12");
    EXPECT_EQ(socket->role(), "customer");
    EXPECT_EQ(socket->tableId(), "12");
    EXPECT_EQ(chip(), "Table 12");
    EXPECT_TRUE(find("call_service_button")->isVisible());
}

// A stored value of spaces alone counts as no table, so the state holds no id at all rather than
// an empty one, and both ways to call staff stay hidden.
TEST_F(CustomerScreenFrame, ABlankStoredTableLeavesTheKioskUnboundUntilTheServiceBindsIt) {
    bindTable("   ");
    start();
    EXPECT_FALSE(screen->state().kioskTableId);
    EXPECT_EQ(title(), "Customer Menu");
    EXPECT_FALSE(find("call_service_button")->isVisible());
    EXPECT_FALSE(find("call_service_fab")->isVisible());

    // The id is saved through the service and not through the screen, which picks it up in its
    // refresh; " 7 " must arrive there trimmed to "7".
    socket->saveKioskTableId(QStringLiteral(" 7 "));
    settle();
    EXPECT_EQ(screen->state().kioskTableId, "7") << "adopted from the service";
    EXPECT_EQ(chip(), "Table 7");
    EXPECT_TRUE(find("call_service_fab")->isVisible());
}

// The role is joined before the screen exists. Opening the screen joins as customer in the tests
// above, so this guards the case where that join has to be left out.
TEST_F(CustomerScreenFrame, AStaffRoleIsNotSwitchedBackAtTheFirstFrame) {
    socket->joinRole(QStringLiteral("cashier"));
    start();
    EXPECT_EQ(socket->role(), "cashier");
    EXPECT_TRUE(find("staffTools")->isVisible());
}

// One cart passes through three answers: an error, a confirmation of somebody else's order and the
// confirmation of its own. Only the last may empty it, so the order of the feeds matters.
TEST_F(CustomerScreenFrame, ConfirmedOrdersEmptyTheCartAndErrorsKeepIt) {
    bindTable("3");
    socket->openRefusedSocket(); // what is sent waits for the answers fed here
    start();
    setMenu({dish("101", 880)});
    click(card("101"));
    ASSERT_EQ(screen->state().cart.size(), 1);
    // The cart goes out: only what was sent leaves the cart when it is confirmed.
    click("cart_bar_view_cart");
    click("cart_sheet_confirm");
    // Must stop the test on failure, since pendingOrders()[0] is read further down to build the
    // matching confirmation.
    ASSERT_EQ(socket->pendingOrders().size(), 1u);

    // The capture has to exist before the error is fed, or the first log line looked for below
    // would be missed.
    test::LogCapture log;
    socket->feed("order_error", Json{{"message", "Kitchen closed"}});
    settle();
    EXPECT_EQ(snackText(), "Kitchen closed");
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_EQ(frame->snackBars()->current().durationMs, 5000);
    EXPECT_EQ(screen->state().cart.size(), 1);
    EXPECT_TRUE(log.contains("CUSTOMER_SCREEN: Received orderError: Kitchen closed"));

    // Another guest's order, confirmed to this terminal by mistake, takes
    // nothing out of the cart.
    Order foreign = test::order("o-76", "3", {test::orderLine(dish("101", 880))});
    // This order has the same table 3 and the same dish 101 at 880 as the cart, so a match on
    // table and dishes would wrongly empty it.
    socket->feed("order_confirmed", foreign.toJson());
    settle();
    EXPECT_EQ(screen->state().cart.size(), 1);

    // Built from the payload still waiting in the service, so this answer belongs to the order
    // that was sent and the cart can be cleared.
    socket->feed("order_confirmed", test::storeOrderFor(socket->pendingOrders()[0].payload, "o-77"));
    settle();
    EXPECT_TRUE(screen->state().cart.isEmpty());
    EXPECT_FALSE(find("cart_bar")->isVisible());
    EXPECT_EQ(snackText(), "Order placed successfully!");
    EXPECT_EQ(snackKind(), ui::SnackKind::Success);
    EXPECT_TRUE(log.contains("CUSTOMER_SCREEN: Received orderConfirmed for o-77"));
}

// A reservation without dishes is sent as an order with an empty item list, and its confirmation
// is answered with a dialog instead of the snack bar used for ordinary orders.
TEST_F(CustomerScreenFrame, AConfirmedSeatOnlyReservationOpensItsSuccessDialog) {
    socket->openRefusedSocket();
    start();
    // 03:30 UTC on 7 March is 12:30 in Tokyo, a day and a half hour after the fixture's fixed
    // time, so the reservation lies in the future.
    screen->setReservationDetails(DateTime::utc(2026, 3, 7, 3, 30), 2, QStringLiteral("Aoi"),
                                  QStringLiteral("09012345678"));
    settle();
    click("confirm_table_reservation");
    ASSERT_EQ(socket->pendingOrders().size(), 1u);
    const Json sent = socket->pendingOrders()[0].payload;
    EXPECT_TRUE(sent["items"].empty());

    // The same minute reserved from another terminal is not this one.
    Json foreign = test::storeOrderFor(sent, "r-0");
    // Everything else that is copied from the sent payload stays the same, so the customer id is
    // what must keep this confirmation from opening the dialog.
    foreign["customerId"] = "another kiosk";
    socket->feed("order_confirmed", foreign);
    settle();
    EXPECT_FALSE(dialog("reservation_success_dialog"));

    socket->feed("order_confirmed", test::storeOrderFor(sent, "r-1"));
    settle();
    EXPECT_TRUE(dialog("reservation_success_dialog"));
    EXPECT_FALSE(frame->snackBars()->isShowing());
}

TEST_F(CustomerScreenFrame, NoticesShowInTheUiLanguageAndTheCloseButtonHidesThem) {
    start();
    // The notice is valid from one hour before to one hour after the fixed time. The clock moves
    // on by only five minutes in this test, so a hidden banner is never due to an expired notice.
    const Json notice{{"id", "n1"},
                      {"message", {{"en", "Free Wi-Fi"}, {"ja", "無料Wi-Fi"}}},
                      {"startTime", now.subtract(Duration::hours(1)).toIso8601String()},
                      {"endTime", now.add(Duration::hours(1)).toIso8601String()}};
    setStoreStatus({{"isOpen", true}, {"notifications", Json::array({notice})}});
    EXPECT_TRUE(find("notice_banner")->isVisible());
    EXPECT_EQ(find<QLabel>("notice_banner_text")->text(), "Free Wi-Fi");
    auto* timer = screen->findChild<QTimer*>(QStringLiteral("notice_timer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20000) << "a notice stays up for 20 seconds";
    click("noticeBannerClose");
    EXPECT_FALSE(find("notice_banner")->isVisible());
    // Three minutes later the same notice does not come back.
    clock->advance(Duration::minutes(3));
    socket->notify();
    settle();
    EXPECT_FALSE(find("notice_banner")->isVisible());
    // Together with the three minutes above, five have now passed since the notice was closed:
    // still hidden at 3, back at 5. The clock alone changes nothing on the screen, hence the
    // notification after each step.
    clock->advance(Duration::minutes(2));
    socket->notify();
    settle();
    EXPECT_TRUE(find("notice_banner")->isVisible());
    // When its time is up the notice goes by itself.
    timer->start(0);
    // The timer runs on real time and not on the fixed clock. Restarting it with 0 makes it fire
    // at the next turn of the event loop instead of after 20 seconds, and settle() inside the
    // condition lets the screen follow.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        settle();
        return !find("notice_banner")->isVisible();
    }));
}

// The wording depends on how the next opening day lies to the store's own date, and the banner
// gives way both to a chosen reservation time and to an open store.
TEST_F(CustomerScreenFrame, ClosedStoreBannerTexts) {
    start();
    setStoreStatus(
        {{"isOpen", false},
         {"timezone", "Asia/Tokyo"},
         {"storeDate", "2026-03-06"},
         {"nextOpening",
          {{"date", "2026-03-07"}, {"time", "11:00"}, {"utc", "2026-03-07T02:00:00Z"}}}});
    ASSERT_TRUE(find("closedStoreBanner")->isVisible());
    // The opening on 7 March is one day after the store date of 6 March, so the day reads
    // "Tomorrow" with the date in brackets. 02:00 UTC is the same moment as 11:00 in Tokyo.
    EXPECT_EQ(find<QLabel>("closed_banner_text")->text(),
              "Closed Now (Opens at 11:00 on Tomorrow (03/07))");
    EXPECT_FALSE(find("openNowChip")->isVisible());
    shoot("closed_banner");

    // Neither a time zone nor a UTC moment is sent this time, so the text has to come from the
    // date and time fields; 24 December is not the next day and shows as a bare 12/24.
    setStoreStatus({{"isOpen", false},
                    {"storeDate", "2026-03-06"},
                    {"nextOpening", {{"date", "2026-12-24"}, {"time", "17:30"}}}});
    EXPECT_EQ(find<QLabel>("closed_banner_text")->text(), "Closed Now (Opens at 17:30 on 12/24)");

    click("closed_banner_store_info");
    EXPECT_NE(find("store_info_screen"), nullptr);
    ui::PageStack::popFrom(find("store_info_screen"));
    settle();

    // The store is still closed at this point; the banner must go because of the reservation time
    // alone.
    screen->setReservationDetails(now.add(Duration::days(1)), 2, std::nullopt, std::nullopt);
    settle();
    EXPECT_FALSE(find("closedStoreBanner")->isVisible()) << "a reservation time is chosen";

    setStoreStatus({{"isOpen", true}});
    EXPECT_TRUE(find("openNowChip")->isVisible());
    click("openNowChip");
    EXPECT_NE(find("store_info_screen"), nullptr);
}

TEST_F(CustomerScreenFrame, TitleFollowsTheTableItsLinkAndTheGuest) {
    bindTable("5");
    start();
    EXPECT_EQ(chip(), "Table 5");
    EXPECT_FALSE(find("linked_table_banner")->isVisible());
    // The key is the linked table and the value the table it is linked to: 5 joins the group of 3,
    // and the chip of table 5 gains the 3.
    socket->feed("table_links_updated", Json{{"5", "3"}});
    settle();
    EXPECT_EQ(chip(), "Table 5 (🔗 3)");
    ASSERT_TRUE(find("linked_table_banner")->isVisible());
    EXPECT_EQ(find<QLabel>("linked_table_banner_text")->text(),
              "🔗 Table 5 is linked to Table 3 group order");
    shoot("linked_table");

    // A manager without a known name still sees the table.
    socket->joinRole(QStringLiteral("manager"));
    settle();
    EXPECT_EQ(chip(), "Table 5 (🔗 3)");
}

// Without a table the title falls back step by step: the guest's name, then the phone number, then
// the general menu title.
TEST_F(CustomerScreenFrame, TitleOfAnUnboundKioskNamesTheGuest) {
    start();
    EXPECT_EQ(title(), "Customer Menu");
    screen->setReservationDetails(now.add(Duration::days(1)), 2, QStringLiteral("Tanaka"),
                                  QStringLiteral("090-1111"));
    settle();
    EXPECT_EQ(title(), "Tanaka");
    // An empty name is passed here, not a missing one; it must count as no name, or the title
    // would be blank instead of showing the phone number.
    screen->setReservationDetails(now.add(Duration::days(1)), 2, QString(),
                                  QStringLiteral("090-1111"));
    settle();
    EXPECT_EQ(title(), "090-1111");
    EXPECT_TRUE(find("reserve_only_bar")->isVisible());
    EXPECT_EQ(find<QLabel>("reserve_only_detail")->text(), "2 Guests • 090-1111");
}

// The tools and the add button follow separate rules: cashier and server get the tools without the
// add button, manager and admin get both, and kitchen, drink and customer get neither.
TEST_F(CustomerScreenFrame, StaffToolsAndDrawerEntriesFollowTheRole) {
    start();
    struct Case {
        const char* role;
        bool tools;
        bool add;
    } cases[] = {
        {"kitchen", false, false},  {"drink", false, false}, {"cashier", true, false},
        {"server", true, false},    {"manager", true, true}, {"admin", true, true},
        {"customer", false, false},
    };
    for (const Case& c : cases) {
        socket->joinRole(QString::fromUtf8(c.role));
        settle();
        EXPECT_EQ(find("staffTools")->isVisible(), c.tools) << c.role;
        EXPECT_EQ(find("staff_add_menu_item_button")->isVisible(), c.add) << c.role;
    }
    // The loop ended on the customer role, which has no staff tools, so a staff role is joined
    // again before their button is clicked.
    socket->joinRole(QStringLiteral("cashier"));
    settle();
    click("staff_pdf_button");
    EXPECT_TRUE(dialog("menu_pdf_dialog"));
    click("pdf_cancel");

    click("drawer_menu_button");
    ASSERT_NE(screen->drawer(), nullptr);
    EXPECT_TRUE(find("staffDrawerEntries")->isVisible());
    EXPECT_FALSE(find("drawer_call_service")->isVisible()) << "no table";
    click("drawer_leave_staff_mode");
    // Leaving staff mode has to do three things at once: rejoin as customer, close the drawer and
    // hide the tools. The role is read before settle(), so it must change within the click.
    EXPECT_EQ(socket->role(), "customer");
    EXPECT_EQ(snackText(), "已退出员工管理模式，恢复顾客模式");
    EXPECT_FALSE(overlayOpen("customer_drawer"));
    EXPECT_FALSE(find("staffTools")->isVisible());
}

TEST_F(CustomerScreenFrame, LongPressesOnTheTitleAndTheCartTotalOpenTheStaffEntrance) {
    bindTable("3");
    start();
    auto* area = find("app_bar_title_press_area");
    // Press and release follow each other at once, which gives the negative case before the button
    // is held down below.
    QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
    settle();
    EXPECT_FALSE(dialog("staff_pin_dialog")) << "a tap is not a long press";
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
    // The mouse button stays down while this waits, because the event loop must run for the hold
    // time to pass; a release before the dialog opens would make it a tap.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog("staff_pin_dialog") != nullptr; }));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(4, area->height() / 2));
    // Closed before the second press, since a dialog left open would satisfy the next wait without
    // the cart total having done anything.
    dialog("staff_pin_dialog")->close();
    settle();

    setMenu({dish("101", 880)});
    click(card("101"));
    // The cart bar is needed for this press, so a dish was put in the cart first.
    auto* summary = find("cart_bar_summary");
    QTest::mousePress(summary, Qt::LeftButton, {}, summary->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog("staff_pin_dialog") != nullptr; }));
    QTest::mouseRelease(summary, Qt::LeftButton, {}, summary->rect().center());
}

TEST_F(CustomerScreenFrame, HistoryBadgeCountsTheTablesActiveOrders) {
    bindTable("5");
    start();
    Order own = test::order("1", "5");
    own.createdAt = now.subtract(Duration::minutes(20)).toLocal();
    Order master = test::order("2", "3");
    master.createdAt = own.createdAt;
    // A copy of the table's own order, with the same table and time; only the id and the status
    // differ, so the completed status is what keeps it out of the count.
    Order done = own;
    done.id = "3";
    done.status = OrderStatus::completed;
    socket->feed("initial_orders", test::ordersJson({own, master, done}));
    settle();
    auto* badge = find<CountBadge>("history_badge");
    // Of the three orders only "1" counts: "2" belongs to table 3, which is not linked yet, and
    // "3" is completed.
    EXPECT_EQ(badge->count(), 1);
    EXPECT_TRUE(badge->isVisible());
    socket->feed("table_links_updated", Json{{"5", "3"}});
    settle();
    // With table 5 linked to 3, order "2" joins order "1" and makes 2; the completed order still
    // stays out.
    EXPECT_EQ(badge->count(), 2) << "a child counts its master's orders";

    click("orderHistoryButton");
    EXPECT_NE(find("order_history_screen"), nullptr);
    // Popped without a result, as when the guest just goes back, so no reservation time may be set
    // afterwards.
    ui::PageStack::popFrom(find("order_history_screen"));
    settle();
    EXPECT_EQ(frame->pageStack()->depth(), 1);
    EXPECT_FALSE(screen->state().reservationTime) << "closed without choosing a reservation";
}

TEST_F(CustomerScreenFrame, AReservationChosenInTheHistoryBecomesTheOrderTime) {
    start();
    setMenu({dish("101", 880)});
    // A first time is set before the dish goes into the cart, so the later choice is a change of
    // time with a filled cart, the case in which the cart must be emptied.
    screen->setReservationDetails(now.add(Duration::hours(1)), 2, std::nullopt, std::nullopt);
    settle();
    click(card("101"));
    ASSERT_EQ(screen->state().cart.size(), 1);
    const DateTime chosen = now.add(Duration::days(2));

    click("orderHistoryButton");
    // The page hands its answer back as the result of the pop; the screen must take the DateTime
    // from it as the new reservation time.
    ui::PageStack::popFrom(find("order_history_screen"), QVariant::fromValue(chosen));
    settle();
    EXPECT_EQ(screen->state().reservationTime, chosen);
    EXPECT_TRUE(screen->state().reservationTime->isUtc());
    EXPECT_TRUE(screen->state().cart.isEmpty()) << "the cart is emptied for the new time";

    // The drawer's entry shows the history without taking its answer.
    click("drawer_menu_button");
    click("recentOrdersEntry");
    ASSERT_NE(find("order_history_screen"), nullptr);
    ui::PageStack::popFrom(find("order_history_screen"),
                           QVariant::fromValue(now.add(Duration::days(5))));
    settle();
    // The page was popped with a time five days ahead, but opened from the drawer that result must
    // be ignored and the choice of two days ahead kept.
    EXPECT_EQ(screen->state().reservationTime, chosen);
}

TEST_F(CustomerScreenFrame, TheCallStaffButtonStaysReachableAboveASnackBar) {
    bindTable("3");
    start();
    setMenu({dish("101", 880)});
    QWidget* fab = find("call_service_fab");
    ASSERT_TRUE(fab->isVisible());
    // The widget a tap on the middle of the button reaches.
    const auto reached = [&] {
        const QPoint middle = fab->mapTo(frame.get(), fab->rect().center());
        // childAt() gives the innermost widget at the point, which may be a child of the button,
        // so a hit on a descendant counts as reaching it too.
        QWidget* hit = frame->childAt(middle);
        return hit == fab || fab->isAncestorOf(hit);
    };
    // Measured in the frame's coordinates, like the button's lower edge, because the two are
    // compared though they may have different parents.
    const auto barTop = [&] {
        QWidget* bar = frame->snackBars();
        return bar->mapTo(frame.get(), QPoint(0, 0)).y();
    };

    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        frame->resize(width, 720);
        settle();
        // Taken anew for each width after the resize, as the resting place may differ between 1280
        // and 480; the last check of the round compares with it exactly.
        const int restingBottom = fab->mapTo(frame.get(), QPoint(0, fab->height())).y();
        frame->snackBars()->show(QStringLiteral("Order placed successfully!"),
                                 ui::SnackKind::Success, 0);
        settle();
        EXPECT_LE(fab->mapTo(frame.get(), QPoint(0, fab->height())).y(), barTop() - 8)
            << "the button stands clear of the bar";
        EXPECT_TRUE(reached());
        shoot(QStringLiteral("call_staff_over_snack_bar_%1").arg(width));

        // A longer message makes the bar taller; the button follows it.
        frame->snackBars()->show(QStringLiteral("Kitchen closed. ").repeated(12),
                                 ui::SnackKind::Error, 0);
        settle();
        // The text now has 12 times 16, or 192, characters. The gap of at least 8 pixels must hold
        // against the new top of the bar, not the one measured for the short message.
        EXPECT_LE(fab->mapTo(frame.get(), QPoint(0, fab->height())).y(), barTop() - 8);
        EXPECT_TRUE(reached());

        click(fab);
        EXPECT_TRUE(dialog("call_service_dialog")) << "the tap reached the button";
        EXPECT_TRUE(frame->snackBars()->isShowing()) << "and not the bar";
        dialog("call_service_dialog")->close();
        settle();

        frame->snackBars()->hideCurrent();
        settle();
        EXPECT_EQ(fab->mapTo(frame.get(), QPoint(0, fab->height())).y(), restingBottom)
            << "back in its place once the bar is gone";
    }
}

TEST_F(CustomerScreenFrame, SnackBarsStandAboveTheCartBarAndGiveTheRoomBackWithoutIt) {
    bindTable("3");
    socket->openRefusedSocket(); // what is sent waits for the answers fed here
    start();
    setMenu({dish("101", 880)});
    const auto top = [&](QWidget* w) { return w->mapTo(frame.get(), QPoint(0, 0)).y(); };
    // The edge just past the last pixel row: a widget with its top at 660 and a height of 60 gives
    // 720, the frame's height, when it rests on the lower edge.
    const auto bottom = [&](QWidget* w) { return top(w) + w->height(); };
    QWidget* bars = frame->snackBars();
    click(card("101"));
    QWidget* cartBar = find("cart_bar");
    QWidget* viewCart = find("cart_bar_view_cart");
    ASSERT_TRUE(cartBar->isVisible());

    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        frame->resize(width, 720);
        settle();
        frame->snackBars()->show(QStringLiteral("Kitchen closed. ").repeated(8),
                                 ui::SnackKind::Error, 0);
        settle();
        // Equal is allowed, so the message may touch the cart bar but not cover any of it.
        EXPECT_LE(bottom(bars), top(cartBar)) << "the message lies above the cart bar";
        const QPoint middle = viewCart->mapTo(frame.get(), viewCart->rect().center());
        QWidget* hit = frame->childAt(middle);
        EXPECT_TRUE(hit == viewCart || viewCart->isAncestorOf(hit)) << "View Cart takes the tap";
        shoot(QStringLiteral("snack_bar_over_cart_bar_%1").arg(width));
    }

    // The order goes out and is confirmed: the cart bar goes and the
    // confirmation lies along the bottom edge again.
    frame->snackBars()->hideCurrent();
    click(viewCart);
    click("cart_sheet_confirm");
    ASSERT_EQ(socket->pendingOrders().size(), 1u);
    socket->feed("order_confirmed", test::storeOrderFor(socket->pendingOrders()[0].payload, "o-80"));
    settle();
    ASSERT_FALSE(cartBar->isVisible());
    ASSERT_EQ(snackText(), "Order placed successfully!");
    // With the cart empty its bar is hidden, so the room kept for it must be gone and the message
    // rest exactly on the frame's lower edge.
    EXPECT_EQ(bottom(bars), frame->height());

    // A page without a cart bar shown in its place gets the whole bottom.
    click(card("101"));
    settle();
    ASSERT_GT(frame->snackBars()->bottomInset(), 0);
    screen->hide();
    // Checked straight after hide(), without settle(), so the inset must be given back as part of
    // hiding; otherwise another page would keep a gap for a cart bar it does not have.
    EXPECT_EQ(frame->snackBars()->bottomInset(), 0);
}

TEST_F(CustomerScreenFrame, LanguageMenuSwitchesEveryText) {
    bindTable("3");
    start();
    setStoreStatus({{"isOpen", false}});
    // The closed store, the sold-out dish and the filled cart are there so that the banner, the
    // card label and the cart bar all have text to compare in each language.
    MenuItem gone = dish("104", 1480);
    gone.soldOutIndefinite = true;
    setMenu({dish("101", 880), gone});
    click(card("101"));

    auto* language = find<QToolButton>("language_menu_button");
    ASSERT_NE(language->menu(), nullptr);
    EXPECT_EQ(language->menu()->objectName(), "languageMenu");
    struct Case {
        int entry;
        const char* tab;
        const char* chip;
        const char* closed;
        const char* soldOut;
        const char* cart;
    } cases[] = {
        {3, "料理", "テーブル 3", "ただいま営業時間外", "売り切れ", "カートを見る"},
        {2, "菜品", "桌號 3", "目前休息中", "售罄", "查看購物車"},
        {4, "요리", "테이블 3", "현재 영업 종료", "품절", "장바구니 보기"},
        {1, "菜品", "桌号 3", "当前休息中", "售罄", "查看购物车"},
        {0, "Dishes", "Table 3", "Closed Now", "Sold Out", "View Cart"},
    };
    // The screen starts in English, so the table of cases begins with another language and comes
    // back to entry 0 last; every round is then a real switch.
    for (const Case& c : cases) {
        language->menu()->actions()[c.entry]->trigger();
        settle();
        const AppLocale locale = scope->locale().locale();
        SCOPED_TRACE(locale.toString().toStdString());
        // The menu entries must stand in the same order as supportedLocales(), because the
        // position of the entry is all that names the language here.
        EXPECT_EQ(LocaleProvider::supportedLocales().indexOf(locale), c.entry);
        EXPECT_EQ(screen->tabBar()->tabText(0), QString::fromUtf8(c.tab));
        EXPECT_EQ(chip(), QString::fromUtf8(c.chip));
        EXPECT_EQ(find<QLabel>("closed_banner_text")->text(), QString::fromUtf8(c.closed));
        EXPECT_EQ(card("104")->model().soldOutLabel, QString::fromUtf8(c.soldOut));
        EXPECT_EQ(find<QAbstractButton>("cart_bar_view_cart")->text(), QString::fromUtf8(c.cart));
        EXPECT_EQ(find<QLabel>("cart_bar_count")->text(), "1 items") << "English in every language";
        // The expected name comes from a newly built dish asked for this locale, so a card still
        // showing the previous language fails where the names differ.
        EXPECT_EQ(card("101")->model().name, dish("101", 880).getName(locale));
    }
}

TEST_F(CustomerScreenFrame, DrawerLanguagesSwitchAndTheDrawerStaysOpen) {
    bindTable("3");
    start();
    click("drawer_menu_button");
    ASSERT_TRUE(overlayOpen("customer_drawer"));
    EXPECT_TRUE(find("drawer_call_service")->isVisible());
    EXPECT_FALSE(find("staffDrawerEntries")->isVisible());
    auto* english = find<QRadioButton>("drawer_language_0");
    EXPECT_TRUE(english->isChecked());
    // Entry 3 is Japanese here as in the language menu. The choice must take effect at once, and
    // the drawer stays open with its own mark moved to the new language.
    click("drawer_language_3");
    EXPECT_EQ(scope->locale().locale(), AppLocale::ja());
    shoot("drawer_japanese");
    EXPECT_TRUE(overlayOpen("customer_drawer"));
    EXPECT_TRUE(find<QRadioButton>("drawer_language_3")->isChecked());
}

} // namespace
} // namespace talvorin
