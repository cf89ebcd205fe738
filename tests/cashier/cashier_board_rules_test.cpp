// Which orders the live and future boards show, in which order and colour,
// against a fixed "now".
#include "cashier_fixtures.h"
#include "screens/cashier/cashier_board_rules.h"

using namespace talvorin;
using namespace talvorin::cashier;
using namespace talvorin::test;

namespace {

// Taken from cashierNow(), so it is 12:00 on 8 March 2026; orders built by orderOf without a
// creation time count as placed at 11:30.
const DateTime kNow = cashierNow();

// Builds a paid order with one ready line that finished the given time before kNow. The order's
// own status is left as the type sets it, and the creation time stays 11:30, even where hours(5)
// puts the finish at 07:00.
Order paidReadyAt(const QString& id, const QString& table, Duration ago) {
    Order o = orderOf(id, table, {lineOf(id + "-a", dish("101", 800), OrderStatus::ready,
                                         kNow.subtract(ago))});
    o.isPaid = true;
    return o;
}

TEST(CashierBoards, FinishedMeansPaidAndDoneOrForTakeawayArchived) {
    Order paidCooking = paidReadyAt("1", "3", Duration::minutes(1));
    // One ready and one preparing line: payment alone must not finish the order while a line is
    // still cooking.
    paidCooking.items.append(lineOf("x", dish("102", 500), OrderStatus::preparing));
    Order takeawayReady = paidReadyAt("2", "takeaway1", Duration::hours(3));
    // A copy that differs only in its status, so this pair of cases shows that for takeaway the
    // status decides, not the finish time.
    Order takeawayArchived = takeawayReady;
    takeawayArchived.status = OrderStatus::completed;
    // Has no lines and is not paid, which leaves the completed status as the one reason to call it
    // finished.
    Order completedEmpty = orderOf("3", "4");
    completedEmpty.status = OrderStatus::completed;
    struct Case {
        Order order;
        bool finished;
        const char* guards;
    } cases[] = {
        {paidReadyAt("0", "3", Duration::minutes(1)), true, "paid, every line ready"},
        {paidCooking, false, "paid with a line still cooking"},
        {takeawayReady, false, "a takeaway order waits for its pick-up however long ago it was paid"},
        {takeawayArchived, true, "a completed takeaway order"},
        {completedEmpty, true, "completed without lines"},
        {orderOf("4", "5", {lineOf("y", dish("101", 800), OrderStatus::ready, kNow)}), false,
         "all ready but unpaid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(isOrderFinished(c.order), c.finished);
    }
}

TEST(CashierBoards, LiveBoardKeepsOpenOrdersAndJustFinishedOnesUnfinishedFirst) {
    // Created at 10:00 but reserved for 14:00. The expected place after late (11:55) shows that
    // the reservation time is the sort key when there is one; by creation time it would come
    // before early (11:00).
    Order reserved = orderOf("reserved", "R1", {}, kNow.subtract(Duration::hours(2)));
    reserved.reservationTime = kNow.add(Duration::hours(2));
    // These two orders pin the border between the boards: exactly kReservationHorizon ahead is
    // still live, one second more belongs to the future board.
    Order atHorizon = orderOf("at-horizon", "R2");
    atHorizon.reservationTime = kNow.add(kReservationHorizon);
    Order beyond = orderOf("beyond", "R3");
    beyond.reservationTime = kNow.add(kReservationHorizon).add(Duration::seconds(1));
    Order cancelled = orderOf("cancelled", "6");
    cancelled.status = OrderStatus::cancelled;
    Order expired = orderOf("expired", "7");
    expired.status = OrderStatus::expired;
    // Finished 59.9 s ago stays (59 whole seconds); 60 s ago is gone.
    Order justFinished = paidReadyAt("just-finished", "3", Duration::milliseconds(59900));
    Order finishedMinuteAgo = paidReadyAt("minute-ago", "4", Duration::seconds(60));
    // Finished without any finish, update or creation time: stays for good.
    Order timeless = paidReadyAt("timeless", "5", Duration::hours(5));
    timeless.items[0].finishedAt.reset();
    timeless.createdAt.reset();
    // Without line finish times the update time counts.
    Order updated = paidReadyAt("updated", "8", Duration::hours(5));
    updated.items[0].finishedAt.reset();
    updated.updatedAt = kNow.subtract(Duration::seconds(10));
    Order early = orderOf("early", "2", {}, kNow.subtract(Duration::hours(1)));
    Order late = orderOf("late", "9", {}, kNow.subtract(Duration::minutes(5)));
    // Has neither a reservation nor a creation time, and an order without a time sorts before the
    // timed ones of its group.
    Order noTime = orderOf("no-time", "10", {}, std::nullopt);

    // Deliberately unsorted input to both boards. just-finished and updated share the creation
    // time 11:30 and are expected in the order they have here, so equal times must keep their
    // input order.
    const QList<Order> orders = {late,      justFinished, reserved, cancelled, beyond,
                                 updated,   atHorizon,    expired,  early,     finishedMinuteAgo,
                                 timeless,  noTime};
    EXPECT_EQ(idsOf(liveBoardOrders(orders, kNow)),
              (QStringList{"no-time", "early", "late", "reserved", "at-horizon", "timeless",
                           "just-finished", "updated"}))
        << "unfinished first, then finished, each by reservation or creation time";
    EXPECT_EQ(idsOf(futureBoardOrders(orders, kNow)), QStringList{"beyond"});
}

TEST(CashierBoards, FutureBoardHoldsOpenReservationsBeyondTwelveHoursInTimeOrder) {
    Order later = orderOf("later", "R1");
    later.reservationTime = kNow.add(Duration::days(3));
    Order sooner = orderOf("sooner", "R2");
    sooner.reservationTime = kNow.add(Duration::hours(13));
    Order completed = orderOf("completed", "R3");
    completed.reservationTime = kNow.add(Duration::days(1));
    completed.status = OrderStatus::completed;
    // Copied from completed to keep the same reservation a day ahead; it needs its own id, or the
    // id lists could not tell the two apart.
    Order cancelled = completed;
    cancelled.id = "cancelled";
    cancelled.status = OrderStatus::cancelled;
    // later stands before sooner here, so an unsorted result would fail.
    const QList<Order> orders = {later, completed, sooner, cancelled};
    EXPECT_EQ(idsOf(futureBoardOrders(orders, kNow)), (QStringList{"sooner", "later"}));
    EXPECT_TRUE(liveBoardOrders(orders, kNow).isEmpty())
        << "a completed reservation beyond the horizon is on neither board";
}

TEST(CashierBoards, CardColoursMarkFutureOverdueAndLaterTodayReservations) {
    auto reservedAt = [](const DateTime& at) {
        Order o = orderOf("1", "R1");
        o.reservationTime = at;
        return o;
    };
    // Its reservation passed an hour ago, which would make an open order overdue; the completed
    // status has to win.
    Order finishedOverdue = reservedAt(kNow.subtract(Duration::hours(1)));
    finishedOverdue.status = OrderStatus::completed;
    struct Case {
        Order order;
        // Handed to cardTone and not worked out from the reservation. The row for 9 March 00:30 is
        // more than twelve hours ahead but passes false: it expects plain because the calendar day
        // differs, while 15:00 on the same day is dueToday.
        bool futureBoard;
        CardTone tone;
        const char* guards;
    } cases[] = {
        {reservedAt(kNow.subtract(Duration::minutes(1))), false, CardTone::overdue, "past its time"},
        {reservedAt(kNow.add(Duration::hours(3))), false, CardTone::dueToday, "later today"},
        {reservedAt(DateTime::local(2026, 3, 9, 0, 30)), false, CardTone::plain, "tomorrow"},
        {reservedAt(kNow.add(Duration::days(2))), true, CardTone::future, "the future board"},
        {finishedOverdue, false, CardTone::plain, "a finished order is never overdue"},
        {orderOf("2", "3"), false, CardTone::plain, "no reservation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(cardTone(c.order, c.futureBoard, kNow), c.tone);
    }
}

TEST(CashierBoards, WidthsChooseListOrGridAndTheActionBarsRows) {
    EXPECT_FALSE(isGridWidth(900)) << "exactly 900 is a list";
    EXPECT_TRUE(isGridWidth(901));
    EXPECT_EQ(gridColumns(901), 2);
    // The step from two to three columns lies somewhere above 1232 and at or below 1280.
    EXPECT_EQ(gridColumns(1232), 2) << "two columns of at most 600 fit";
    EXPECT_EQ(gridColumns(1280), 3);
    // Even a width far below one column's maximum must give one column, never zero.
    EXPECT_EQ(gridColumns(100), 1);
    // 460 is the first width at which a bar that is not compact fits in one row.
    EXPECT_FALSE(actionBarInOneRow(459, false));
    EXPECT_TRUE(actionBarInOneRow(460, false));
    EXPECT_FALSE(actionBarInOneRow(1000, true)) << "compact bars always take two rows";
}

} // namespace
