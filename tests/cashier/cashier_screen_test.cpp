// The cashier station on screen, over a fed connection service: the frame
// and its controls, the boards and their cards, payment and archiving.
#include "cashier_screen_fixture.h"

#include "platform/ui/app_bar.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/cashier_tab_strip.h"
#include "widgets/printer_dialog.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace talvorin::test {
namespace {

using cashier::ActionButton;
using cashier::OrderCard;

// These tests feed orders into the connection service, open the station and then check the
// widgets, the service's own state and the snack messages against each other. Every age and due
// time is counted from this instant, the same value the fixture fixes the clock at, so limits such
// as one minute or three days are hit exactly and do not depend on how fast a test runs. Orders
// fed before open() are there when the screen is built; later changes go through receive() and
// updateOrder(). Widgets are found by object names that end in the order id or line id.
const DateTime kNow = cashierNow();

// Builds an unpaid-by-default test order of three lines whose ids are the order id plus "-1" to
// "-3", which is how a test names a single line's widgets. The order and its lines share one
// creation time, so Duration::minutes(5) puts all of them five minutes before kNow. Only the line
// status is set here: no finishedAt is written, so a test that needs finished lines adds it.
Order kioskOrder(const QString& id, const QString& table, Duration ago,
                 OrderStatus lineStatus = OrderStatus::pending) {
    QList<OrderItem> lines = {lineOf(id + "-1", dish("101", 880), lineStatus),
                              lineOf(id + "-2", dish("205", 1200), lineStatus),
                              lineOf(id + "-3", dish("350", 500), lineStatus)};
    for (OrderItem& l : lines)
        l.createdAt = kNow.subtract(ago);
    return orderOf(id, table, lines, kNow.subtract(ago));
}

// Takes the null that a failed lookup gives: the cast then yields null as well and the result is
// an empty string, so a missing button fails its comparison instead of crashing the test.
QString buttonText(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? b->text() : QString();
}

class CashierFrameTest : public CashierScreenTest {};

TEST_F(CashierFrameTest, ThePageShowsTheOperatorTheTabsAndTheControlsOfTheRole) {
    socket->joinRole("cashier");
    open();
    EXPECT_EQ(screen->appBar()->title(), "Cashier Terminal") << "nobody logged in here";
    EXPECT_EQ(buttonText(find("cashier_tab_live")), "Live Orders");
    EXPECT_EQ(buttonText(find("cashier_tab_recent")), "Recent Orders");
    EXPECT_EQ(buttonText(find("cashier_tab_future")), "Future Orders");
    EXPECT_NE(find("service_call_banner"), nullptr);
    EXPECT_NE(shown("cashier_language_button"), nullptr);

    // Sound: the test button only while sound is on.
    EXPECT_NE(shown("cashier_test_sound_button"), nullptr);
    // The tooltip names what the next click will do, not the present state, so it reads "Disable"
    // while sound is on.
    EXPECT_EQ(find("cashier_sound_button")->toolTip(), "Disable Sound");
    click("cashier_sound_button");
    EXPECT_FALSE(socket->isAudioEnabled());
    EXPECT_EQ(shown("cashier_test_sound_button"), nullptr);
    EXPECT_EQ(find("cashier_sound_button")->toolTip(), "Enable Sound");
    click("cashier_sound_button");
    EXPECT_NE(shown("cashier_test_sound_button"), nullptr) << "back at once";

    // Exports are checked for both kinds of role on one open screen, so the button has to come and
    // go as the role changes, not just be right when the page is built. The order matters for
    // that: the roles that allow it come first, then those that do not.
    const struct {
        const char* role;
        bool exports;
    } roles[] = {{"cashier", true},  {"server", true},     {"manager", true},
                 {"admin", true},    {"kitchen", false},   {"drink", false},
                 {"customer", false}, {"all_in_one", false}};
    for (const auto& r : roles) {
        socket->joinRole(QString::fromUtf8(r.role));
        settle();
        EXPECT_EQ(shown("cashier_pdf_button") != nullptr, r.exports) << r.role;
    }
    shoot("frame_page");
    // The loop ended on a role without the export button, so a role that has it is joined again
    // before the click.
    socket->joinRole("cashier");
    settle();
    click("cashier_pdf_button");
    EXPECT_TRUE(overlayOpen("menu_pdf_dialog")) << "the menu export's dialog";
}

TEST_F(CashierFrameTest, EmbeddedTheStripCarriesFixedChineseTabsAndTheKitchenSwitchOnly) {
    socket->joinRole("cashier");
    open(true);
    EXPECT_EQ(screen->appBar(), nullptr);
    EXPECT_EQ(buttonText(find("cashier_tab_live")), "实时订单");
    EXPECT_EQ(buttonText(find("cashier_tab_recent")), "最近订单");
    EXPECT_EQ(buttonText(find("cashier_tab_future")), "将来订单");
    for (const char* absent : {"service_call_banner", "cashier_language_button",
                               "cashier_printer_button", "cashier_sound_button",
                               "cashier_pdf_button"})
        EXPECT_EQ(find(QString::fromUtf8(absent)), nullptr) << absent;
    // Switching to Japanese after the page is built shows that the strip's words are fixed and do
    // not come from the locale.
    scope->locale().setLocale(AppLocale::ja());
    settle();
    EXPECT_EQ(buttonText(find("cashier_tab_future")), "将来订单") << "whatever the UI language";

    // The switch follows the printing service and sets it.
    auto* toggle = find<cashier::ToggleSwitch>("cashier_auto_print_switch");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    click(toggle);
    EXPECT_TRUE(scope->printing().autoPrintKitchen());
    EXPECT_EQ(prefs->getBool("auto_print_kitchen"), true);
    scope->printing().setAutoPrintKitchen(false);
    settle();
    EXPECT_FALSE(toggle->isChecked());
    shoot("frame_embedded");
}

TEST_F(CashierFrameTest, ThePrinterDialogFillsInPlaceConnectsAndUnlinks) {
    open();
    click("cashier_printer_button");
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    // Looks the label up on each call, so no pointer is held while the dialog changes its
    // contents. A missing label gives an empty string, which matches none of the expected titles.
    auto statusTitle = [&] {
        auto* label = find<QLabel>("printer_dialog_status_title");
        return label ? label->text() : QString();
    };
    EXPECT_EQ(statusTitle(), "No printer connected");
    EXPECT_NE(shown("printer_dialog_no_devices"), nullptr);

    // A printer appears; Refresh lists it without closing the dialog.
    QDir().mkpath(deviceRoot + "/usb");
    const QString device = deviceRoot + "/usb/lp0";
    QFile file(device);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    click("printer_dialog_refresh");
    ASSERT_TRUE(overlayOpen("printer_dialog"));
    ASSERT_NE(shown("printer_dialog_device_0"), nullptr);
    shoot("printer_dialog_found");

    click("printer_dialog_device_0");
    EXPECT_TRUE(scope->printing().isConnected());
    EXPECT_EQ(statusTitle(), device);
    EXPECT_TRUE(overlayOpen("printer_dialog")) << "connecting leaves the dialog open";
    shoot("printer_dialog_connected");

    click("printer_dialog_unlink");
    EXPECT_FALSE(scope->printing().isConnected());
    EXPECT_EQ(statusTitle(), "No printer connected");

    // A printer that went away since the scan: a red message, not silence.
    ASSERT_TRUE(QFile::remove(device));
    click("printer_dialog_device_0");
    EXPECT_FALSE(scope->printing().isConnected());
    EXPECT_EQ(snackKind(), ui::SnackKind::Error);
    EXPECT_TRUE(snackText().contains(device)) << snackText().toStdString();
    click("printer_dialog_close");
    EXPECT_FALSE(overlayOpen("printer_dialog"));
}

class CashierBoardTest : public CashierScreenTest {};

TEST_F(CashierBoardTest, AReceivedOrderAppearsAndPayingTurnsItsCardSettled) {
    setOrders({});
    open();
    EXPECT_TRUE(liveBoard()->isEmpty());
    EXPECT_NE(shown("cashier_live_empty"), nullptr);
    EXPECT_EQ(find<QLabel>("cashier_live_empty_text")->text(), "No orders recorded.");

    receive(kioskOrder("2001", "3", Duration::minutes(5)));
    ASSERT_EQ(liveBoard()->shownOrderIds(), QStringList{"2001"});
    auto* status = find<ActionButton>("cashier_status_2001");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Pending·Pay");
    EXPECT_TRUE(status->isTappable());
    click(status);
    EXPECT_TRUE(socket->orders().front().isPaid) << "paid at once, without a question";
    // The button is fetched again because the payment changes the card, and the earlier pointer
    // may belong to a button that has been replaced.
    status = find<ActionButton>("cashier_status_2001");
    EXPECT_EQ(status->text(), "Pending·Paid");
    EXPECT_FALSE(status->isTappable()) << "the settled label takes no tap";
}

TEST_F(CashierBoardTest, APaidTakeawayOrderIsArchivedByHandAndLeavesTheBoard) {
    // The lines finished five minutes ago and the order is paid, which would take a dine-in order
    // off the board after a minute. A takeaway order stays until it is marked completed, and here
    // the click does that. As five minutes is already past the minute, the card then goes at once.
    Order pickUp = kioskOrder("2002", "takeaway1", Duration::minutes(20), OrderStatus::ready);
    for (OrderItem& l : pickUp.items)
        l.finishedAt = kNow.subtract(Duration::minutes(5));
    pickUp.isPaid = true;
    setOrders({pickUp});
    open();
    ASSERT_EQ(liveBoard()->shownOrderIds(), QStringList{"2002"})
        << "paid long ago, but not picked up yet";
    auto* status = find<ActionButton>("cashier_status_2002");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Complete & Archive");
    click(status);
    EXPECT_EQ(socket->orders().front().status, OrderStatus::completed);
    EXPECT_EQ(snackText(), "Takeaway 1 order completed and archived.");
    EXPECT_TRUE(liveBoard()->isEmpty()) << "its lines finished over a minute ago";
}

// A paid dine-in order with all lines ready leaves 60 seconds after they finished. Here they
// finished 50 seconds ago, so the card is still shown; moving the clock on by 10 seconds reaches
// 50 + 10 = 60 and the next refresh drops it. Order 2004 is unpaid and pending, so it must remain.
TEST_F(CashierBoardTest, FinishedOrdersLeaveOnTheClockWithoutAStoreEvent) {
    Order paid = kioskOrder("2003", "5", Duration::minutes(30), OrderStatus::ready);
    for (OrderItem& l : paid.items)
        l.finishedAt = kNow.subtract(Duration::seconds(50));
    paid.isPaid = true;
    setOrders({paid, kioskOrder("2004", "6", Duration::minutes(2))});
    open();
    EXPECT_EQ(liveBoard()->shownOrderIds(), (QStringList{"2004", "2003"}))
        << "the finished order sorts after the open one";
    ASSERT_TRUE(screen->refreshTimer()->isActive());
    EXPECT_EQ(screen->refreshTimer()->interval(), 10000);
    clock->advance(Duration::seconds(10));
    // The beat, sped up: the board changes with no store event.
    const int before = screen->refreshCount();
    screen->refreshTimer()->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->refreshCount() > before; }, 10000));
    settle();
    EXPECT_EQ(liveBoard()->shownOrderIds(), QStringList{"2004"});
}

// Cards are compared by pointer and by build count: the same pointer shows that the card was kept,
// and the count shows whether its contents were made again. Both are noted before the update,
// because how many builds the opening takes is not what is tested.
TEST_F(CashierBoardTest, AChangeRebuildsOnlyItsOwnCard) {
    setOrders({kioskOrder("3001", "1", Duration::minutes(9)), kioskOrder("3002", "2", Duration::minutes(8)),
               kioskOrder("3003", "3", Duration::minutes(7))});
    open();
    OrderCard* first = card("3001");
    OrderCard* second = card("3002");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int firstBuilds = first->builds();
    const int secondBuilds = second->builds();

    // Made with the same id, table and age as the order already on the board, so the first line's
    // status is the only difference between the two.
    Order cooking = kioskOrder("3002", "2", Duration::minutes(8));
    cooking.items[0].status = OrderStatus::preparing;
    updateOrder(cooking);
    EXPECT_EQ(card("3001"), first) << "cards are kept by order id";
    EXPECT_EQ(card("3002"), second);
    EXPECT_EQ(first->builds(), firstBuilds) << "an unchanged card is not touched";
    EXPECT_EQ(second->builds(), secondBuilds + 1);
    EXPECT_EQ(liveBoard()->lastChanges().rebuilt, 1);
    EXPECT_EQ(liveBoard()->lastChanges().contents, 1) << "the others' contents are not even made";
    EXPECT_EQ(find<ActionButton>("cashier_status_3002")->text(), "Preparing·Pay");

    // A notification that changes nothing rebuilds nothing.
    socket->notify();
    settle();
    EXPECT_EQ(liveBoard()->lastChanges().rebuilt, 0);
    EXPECT_EQ(liveBoard()->lastChanges().built, 0);
    EXPECT_EQ(liveBoard()->lastChanges().contents, 0);

    // The language changes every card's words.
    scope->locale().setLocale(AppLocale::ja());
    settle();
    EXPECT_EQ(liveBoard()->lastChanges().rebuilt, 3);
    EXPECT_EQ(card("3001"), first);
}

// Which tiles are spread is kept by the screen as a set of order ids and not only in the card, so
// a rebuilt card or a change of tab can bring it back. The test puts an update of the spread
// order, an update of its neighbour and a trip to another tab in between before looking again.
TEST_F(CashierBoardTest, GridExpansionSurvivesRefreshesNotificationsAndTabChanges) {
    setOrders({kioskOrder("4001", "1", Duration::minutes(9)), kioskOrder("4002", "2", Duration::minutes(8))});
    open();
    ASSERT_TRUE(liveBoard()->isGrid());
    // A tap anywhere outside the buttons spreads a folded tile, its title too.
    click(card("4001")->findChild<QWidget*>("cashier_card_title"));
    EXPECT_TRUE(screen->expandedOrderIds().contains("4001"));
    EXPECT_TRUE(card("4001")->isExpanded());
    ASSERT_NE(shown("cashier_collapse_4001"), nullptr);

    Order changed = kioskOrder("4001", "1", Duration::minutes(9));
    changed.items[1].status = OrderStatus::ready;
    changed.items[1].finishedAt = kNow;
    updateOrder(changed);
    updateOrder(kioskOrder("4002", "2", Duration::minutes(8)));
    click("cashier_tab_future");
    click("cashier_tab_live");
    EXPECT_TRUE(card("4001")->isExpanded());
    EXPECT_FALSE(card("4002")->isExpanded());
    shoot("board_grid_expanded");

    click("cashier_collapse_4001");
    EXPECT_FALSE(card("4001")->isExpanded());
    EXPECT_FALSE(screen->expandedOrderIds().contains("4001"));
}

TEST_F(CashierBoardTest, NarrowBoardsListCardsThatOpenByTheirHeaderAndStayOpen) {
    // Set before open(), so the board is laid out as a list from the start.
    frame->resize(800, 720);
    setOrders({kioskOrder("5001", "1", Duration::minutes(9)), kioskOrder("5002", "2", Duration::minutes(8))});
    open();
    ASSERT_FALSE(liveBoard()->isGrid());
    EXPECT_EQ(shown("cashier_line_5001-1"), nullptr) << "lines are folded at first";
    click("cashier_card_header_5001");
    EXPECT_NE(shown("cashier_line_5001-1"), nullptr);
    EXPECT_TRUE(screen->expandedOrderIds().isEmpty()) << "list cards keep their own state";
    // This moves all three lines from pending to preparing, so the card's contents really change
    // while it is open. An identical order would not test whether it stays open across a rebuild.
    updateOrder(kioskOrder("5001", "1", Duration::minutes(9), OrderStatus::preparing));
    EXPECT_NE(shown("cashier_line_5001-1"), nullptr) << "open across an update of the order";
    EXPECT_NE(shown("cashier_add_item_5001"), nullptr);
    EXPECT_NE(shown("cashier_adjust_5001"), nullptr);
    shoot("board_list_expanded");
}

TEST_F(CashierBoardTest, TheBoardIsAListUpToNineHundredPixelsAndAGridBeyond) {
    setOrders({kioskOrder("6001", "1", Duration::minutes(9))});
    open();
    // The width the frame has beyond the board, measured once. Adding it to 900 or 901 sets the
    // board itself to that width, and the assertion on 900 catches a margin that changes with the
    // size.
    const int margin = frame->width() - liveBoard()->width();
    frame->resize(900 + margin, 720);
    settle();
    ASSERT_EQ(liveBoard()->width(), 900);
    EXPECT_FALSE(liveBoard()->isGrid());
    EXPECT_EQ(card("6001")->form(), OrderCard::Form::list);
    frame->resize(901 + margin, 720);
    settle();
    EXPECT_TRUE(liveBoard()->isGrid());
    EXPECT_EQ(card("6001")->form(), OrderCard::Form::grid);
}

TEST_F(CashierBoardTest, TheScrollPositionStaysWhenOrdersChange) {
    frame->resize(800, 720);
    QList<Order> many;
    // Gives orders 7000 to 7011 at tables 1 to 12, aged 60 down to 49 minutes; many[5], changed
    // below, is order 7005.
    for (int i = 0; i < 12; ++i)
        many.append(kioskOrder(QString::number(7000 + i), QString::number(i + 1),
                               Duration::minutes(60 - i)));
    setOrders(many);
    open();
    QScrollBar* bar = liveBoard()->scrollArea()->verticalScrollBar();
    // A scroll bar clamps its value to its maximum, so without this room the 300 set next would
    // become a smaller number and the last check would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    Order cooking = many[5];
    cooking.items[0].status = OrderStatus::preparing;
    updateOrder(cooking);
    receive(kioskOrder("7100", "20", Duration::minutes(1)));
    EXPECT_EQ(bar->value(), 300);
}

TEST_F(CashierBoardTest, TheFutureBoardCountsItsReservationsAndShowsTheHoursToGo) {
    // The limit between the boards is 12 hours ahead: 26.5 hours goes to the future board, while 3
    // hours ahead and 15 minutes past stay on the live one. The last two differ in tint, as one is
    // still due and the other overdue.
    Order later = kioskOrder("8001", "R1", Duration::minutes(10));
    later.reservationTime = kNow.add(Duration::hours(26)).add(Duration::minutes(30));
    Order soon = kioskOrder("8002", "R2", Duration::minutes(10));
    soon.reservationTime = kNow.add(Duration::hours(3));
    Order overdue = kioskOrder("8003", "R3", Duration::hours(2));
    overdue.reservationTime = kNow.subtract(Duration::minutes(15));
    setOrders({later, soon, overdue});
    open();
    EXPECT_EQ(liveBoard()->shownOrderIds(), (QStringList{"8003", "8002"}));
    EXPECT_EQ(card("8003")->tint(), cashier::cardToneColor(cashier::CardTone::overdue));
    EXPECT_EQ(card("8002")->tint(), cashier::cardToneColor(cashier::CardTone::dueToday));
    click("cashier_tab_future");
    cashier::OrderBoard* future = screen->futureBoard();
    EXPECT_EQ(future->shownOrderIds(), QStringList{"8001"});
    EXPECT_EQ(find<QLabel>("cashier_future_header")->text(),
              "Future Orders：显示 12 小时以后的预约点单（共 1 笔预定）");
    EXPECT_EQ(future->card("8001")->tint(), cashier::cardToneColor(cashier::CardTone::future));
    // The hours to go are cut to whole hours: 26 hours 30 minutes reads as 26. The 14:30 in the
    // text is the same 26.5 hours counted from 12:00 the day before. The line is searched for, so
    // its place among the others is not fixed by this test.
    const auto& meta = future->card("8001")->content().meta;
    EXPECT_TRUE(std::any_of(meta.begin(), meta.end(), [](const cashier::MetaLine& l) {
        return l.text == "Meal Time: 3/9 14:30 (约 26 小时后)";
    }));
    shoot("board_future");

    // Sends the same reservation again as completed. It is still more than 12 hours away, so only
    // its status can take it off the future board.
    updateOrder([&] {
        Order done = later;
        done.status = OrderStatus::completed;
        return done;
    }());
    EXPECT_TRUE(future->isEmpty());
    EXPECT_EQ(find<QLabel>("cashier_future_empty_text")->text(), "No future reservation orders");
}

TEST_F(CashierBoardTest, LockedAndPaidOrdersOfferNoDeletingOrAdding) {
    frame->resize(800, 720);
    // Paid and ready four days ago but never picked up: still on the board,
    // and locked.
    Order locked = kioskOrder("9001", "takeaway2", Duration::days(4), OrderStatus::ready);
    for (OrderItem& l : locked.items)
        l.finishedAt = kNow.subtract(Duration::days(4));
    locked.isPaid = true;
    // The underscore keeps the variable from hiding the fixture's open(), which is called two
    // lines below.
    Order open_ = kioskOrder("9002", "2", Duration::minutes(3));
    setOrders({locked, open_});
    open();
    EXPECT_NE(shown("cashier_edit_9001"), nullptr);
    EXPECT_EQ(find("cashier_delete_9001"), nullptr) << "locked three days after it finished";
    EXPECT_NE(shown("cashier_delete_9002"), nullptr);
    // The list card is unfolded first, since the add, adjust and line buttons belong to the open
    // part; on a folded card their absence would prove nothing.
    click("cashier_card_header_9001");
    EXPECT_EQ(find("cashier_add_item_9001"), nullptr);
    EXPECT_EQ(find("cashier_adjust_9001"), nullptr);
    EXPECT_EQ(find("cashier_delete_line_9001-1"), nullptr);

    // The locked order's details cannot change any more; the open one's can.
    click("cashier_edit_9001");
    EXPECT_EQ(snackText(), "已完成超过3天的订单不可修改信息");
    EXPECT_FALSE(overlayOpen("edit_info_dialog"));
    click("cashier_edit_9002");
    EXPECT_TRUE(overlayOpen("edit_info_dialog"));
}

// Uses no station at all: the bar is shown alone as its own window and sized by hand. Each resize
// takes the height the bar asks for at that width, and events are processed before positions are
// read so that the layout has been done. At 459 pixels the status element takes the full 459 on a
// row of its own; at 460 it shares the row and must be narrower than 460 / 3, which is 153 in
// whole numbers.
TEST(CashierActionBar, FourControlsShareARowFrom460PixelsOn) {
    cashier::OrderActionBar bar;
    bar.show();
    const Order order = orderOf("1", "3", {lineOf("a", dish("101", 800))});
    bar.set("1", cashier::buildStatusElement(order, english()), english(), false);
    bar.resize(459, bar.heightForWidth(459));
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.inOneRow());
    EXPECT_GT(bar.statusElement()->y(), 0) << "the status element sits alone below";
    EXPECT_EQ(bar.statusElement()->width(), 459);
    bar.resize(460, bar.heightForWidth(460));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.inOneRow());
    EXPECT_EQ(bar.statusElement()->y(), 0);
    EXPECT_LT(bar.statusElement()->width(), 460 / 3);
    bar.set("1", cashier::buildStatusElement(order, english()), english(), true);
    bar.resize(800, bar.heightForWidth(800));
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.inOneRow()) << "compact bars take two rows at any width";
}

} // namespace
} // namespace talvorin::test
