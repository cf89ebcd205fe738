// The order history: which orders are listed and in which order, the lines
// in display order, and the screen's cards, deletion and reservation switch.
#include "customer/customer_screen_fixture.h"
#include "generated/app_localizations.h"
#include "models/order_display.h"
#include "screens/cashier/order_history_rules.h"
#include "screens/cashier/order_history_screen.h"
#include "screens/station_navigator.h"

#include <QLabel>
#include <QPushButton>

namespace talvorin::test {
namespace {

using orderhistory::Filter;

// Builds one line of an order. The defaults give an unfinished dish, so a test names a finish time
// or another category only where the rule under test looks at it.
OrderItem line(const QString& id, OrderStatus status,
               std::optional<DateTime> finishedAt = std::nullopt,
               const QString& category = "Dishes") {
    OrderItem l = orderLine(dish(id, 500, category));
    // The line id differs from the dish id, so code that mixes up the two is noticed.
    l.id = QStringLiteral("line-") + id;
    l.status = status;
    l.finishedAt = finishedAt;
    return l;
}

QStringList ids(const QList<Order>& orders) {
    QStringList out;
    for (const Order& o : orders)
        out.append(o.id);
    return out;
}

// Reports the dish ids, without the "line-" prefix, to keep the expected lists short.
QStringList lineIds(const QList<OrderItem>& items) {
    QStringList out;
    for (const OrderItem& l : items)
        out.append(l.menuItem.id);
    return out;
}

// Tests the rules at two levels: listed() calls them directly on a list of orders, while
// feedOrders() and openHistory() go through the store's event and the real screen. Both work from
// the fixture's `now`, so ages and lead times stay exact.
class OrderHistoryTest : public CustomerScreenTest {
protected:
    // The default age of 30 minutes lies well inside the eight hours an order stays listed, so an
    // order built here is not dropped for its age.
    Order recent(const QString& id, const QString& table, Duration age = Duration::minutes(30)) {
        Order o = order(id, table, {line("101", OrderStatus::pending)});
        o.createdAt = now.subtract(age).toLocal();
        return o;
    }
    // The filter is taken from the socket at the moment of the call. Joining another role or
    // changing table links between two calls changes the result for the same orders.
    QList<Order> listed(const QList<Order>& orders, const std::optional<QString>& table,
                        bool reservationContext = false) {
        return orderhistory::listedOrders(
            orders, Filter::of(*socket, table, reservationContext, now.toLocal()));
    }
    void feedOrders(const QList<Order>& orders) { feed("initial_orders", ordersJson(orders)); }
    /// Pushes a history page for `table` over a plain root.
    OrderHistoryScreen* openHistory(const std::optional<QString>& table,
                                    std::optional<DateTime> context = std::nullopt) {
        // A page is pushed on top of something, so an empty stack first gets a plain root. A root
        // that is already there is kept.
        if (!frame->pageStack()->root())
            frame->pageStack()->replaceRoot(new QWidget);
        return push(new OrderHistoryScreen(*scope, table, context),
                    [this](const QVariant& r) { result = r; });
    }
    QStringList badges(OrderHistoryScreen* history, const QString& id) {
        QStringList out;
        QWidget* card = history->findChild<QWidget*>(QStringLiteral("order_history_card_") + id);
        // A marker instead of an empty list, so a missing card cannot pass for a card without
        // badges.
        if (!card)
            return {QStringLiteral("<no card>")};
        // The header's badges come first, then one per line.
        for (QLabel* b : card->findChildren<QLabel*>(QStringLiteral("order_history_badge")))
            out.append(b->text());
        return out;
    }
    QString cardText(OrderHistoryScreen* history, const QString& id, const QString& part) {
        QWidget* card = history->findChild<QWidget*>(QStringLiteral("order_history_card_") + id);
        auto* label = card ? card->findChild<QLabel*>(part) : nullptr;
        // Covers a missing card and a missing label alike. The marker then appears in the failure
        // message and no null pointer is followed.
        return label ? label->text() : QStringLiteral("<none>");
    }

    // What the page opened by openHistory() hands back through its result callback.
    QVariant result;
};

TEST_F(OrderHistoryTest, LinkedTablesSeeEachOthersOrdersByTrimmedCaseFreeIds) {
    socket->feed("table_links_updated", Json{{"3", "1"}, {"4", "1"}});
    const QList<Order> orders = {recent("o1", "1"), recent("o3", "3"), recent("o4", "4"),
                                 recent("o5", "  T5 "), recent("o9", "9")};
    // Table 3 looks up to its master 1, but 4 is left out although it shares that master. Asked
    // from table 1, both children appear.
    EXPECT_EQ(ids(listed(orders, QStringLiteral("3"))), (QStringList{"o1", "o3"}))
        << "a child sees its master, not its sibling";
    EXPECT_EQ(ids(listed(orders, QStringLiteral("1"))), (QStringList{"o1", "o3", "o4"}));
    // "  T5 " and "t5" are the same table, since blanks and case are ignored when ids are
    // compared.
    EXPECT_EQ(ids(listed(orders, QStringLiteral("t5"))), QStringList{"o5"});
    // The same orders again after a change of role: without a table a cashier gets the whole list.
    socket->joinRole(QStringLiteral("cashier"));
    EXPECT_EQ(listed(orders, std::nullopt).size(), 5) << "staff without a table: every table";
    EXPECT_EQ(listed(orders, QStringLiteral("  ")).size(), 5) << "a blank table is no table";
}

// A guest's history holds this terminal's orders only: on an unbound kiosk
// those it placed (by its customer id), never another guest's reservation,
// and its own reservation however far ahead; staff see every table's.
TEST_F(OrderHistoryTest, AGuestSeesOnlyThisTerminalsOrders) {
    const QString here = QStringLiteral("kiosk-1");
    // Takes the order by value, so the stamp with the placing terminal goes on a copy.
    const auto placed = [&](Order o, const std::optional<QString>& by) {
        o.customerId = by;
        return o;
    };
    const auto reservation = [&](const QString& id, Duration ahead, Duration madeAgo) {
        Order o = order(id, QStringLiteral("R"));
        o.reservationTime = now.add(ahead);
        o.createdAt = now.subtract(madeAgo);
        // The last update equals the creation time. own-far is therefore 30 hours old as well as
        // 72 hours ahead, and breaks both limits that apply to other viewers.
        o.updatedAt = o.createdAt;
        o.phoneNumber = QStringLiteral("080-5555-0123");
        return o;
    };
    // unknown-soon has no customer id at all. It must not be shown to a guest as their own, but
    // staff need to see it.
    const QList<Order> orders = {
        placed(reservation("own-soon", Duration::hours(3), Duration::minutes(5)), here),
        placed(reservation("own-far", Duration::hours(24 * 3), Duration::hours(30)), here),
        placed(reservation("other-soon", Duration::hours(3), Duration::minutes(5)), "kiosk-2"),
        placed(reservation("unknown-soon", Duration::hours(2), Duration::minutes(5)), {}),
        placed(recent("own-takeaway", "takeaway"), here),
        placed(recent("other-table", "4"), "kiosk-2"),
        placed(recent("waiter-table", "4"), "waiter-1"),
    };
    // The reservation context narrows an unbound guest's list to their reservations, which drops
    // own-takeaway. At table 4 the table decides and not the terminal, so an order placed by a
    // waiter is listed. The cashier gets six of the seven; own-far is missing.
    const struct {
        const char* name;
        const char* role;
        std::optional<QString> table;
        bool reservationContext;
        QStringList listed;
    } cases[] = {
        {"unbound guest with a reservation", "customer", {}, true, {"own-soon", "own-far"}},
        {"unbound guest without one",
         "customer",
         {},
         false,
         {"own-takeaway", "own-soon", "own-far"}},
        {"guest at table 4: the table's orders", "customer", QStringLiteral("4"), false,
         {"other-table", "waiter-table"}},
        {"cashier: every order, none beyond 12 h",
         "cashier",
         {},
         true,
         {"own-takeaway", "other-table", "waiter-table", "own-soon", "other-soon",
          "unknown-soon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        socket->joinRole(QString::fromLatin1(c.role));
        Filter filter = Filter::of(*socket, c.table, c.reservationContext, now.toLocal());
        EXPECT_EQ(filter.terminal, socket->customerId()) << "this terminal's id";
        // The real customer id differs from run to run. After the check that the filter carries
        // it, it is replaced by the fixed id the orders were stamped with.
        filter.terminal = here;
        QStringList got = ids(orderhistory::listedOrders(orders, filter));
        QStringList want = c.listed;
        // Both sides are sorted because this test is about membership; the display order has a
        // test of its own.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
}

// Digits before the last four become asterisks while signs and blanks stay, so "+81 90 1234 5678"
// turns into "+** ** **** 5678". A number of four digits has nothing left to hide and is shown
// whole, and staff see the full number.
TEST_F(OrderHistoryTest, AGuestSeesOnlyTheLastFourDigitsOfAPhoneNumber) {
    const struct {
        const char* phone;
        bool staff;
        const char* shown;
    } cases[] = {
        {"080-5555-0123", false, "***-****-0123"},
        {"+81 90 1234 5678", false, "+** ** **** 5678"},
        {"0123", false, "0123"},
        {"", false, ""},
        {"080-5555-0123", true, "080-5555-0123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderhistory::shownPhone(QString::fromUtf8(c.phone), c.staff),
                  QString::fromUtf8(c.shown))
            << c.phone << (c.staff ? " for staff" : " for a guest");
}

TEST_F(OrderHistoryTest, FarReservationsAndOldOrdersAreLeftOut) {
    // The cases sit on both sides of two limits. A reservation more than 12 hours ahead is left
    // out unless it is completed. An order untouched for more than 8 hours, 480 minutes, is left
    // out as well: 479 stays and 481 goes.
    const struct {
        const char* name;
        OrderStatus status;
        std::optional<Duration> reservedIn;
        // The update time takes precedence over the creation time. An order created 30 hours ago
        // but updated 7:59 ago stays, and one updated 8:01 ago goes although its creation time is
        // a minute old. Creation counts when there is no update time, and an order with neither is
        // kept.
        std::optional<Duration> updatedAgo;
        std::optional<Duration> createdAgo;
        bool listed;
    } cases[] = {
        {"pending 13 h ahead",
         OrderStatus::pending,
         Duration::hours(13),
         Duration::minutes(5),
         {},
         false},
        {"pending 11 h ahead",
         OrderStatus::pending,
         Duration::hours(11),
         Duration::minutes(5),
         {},
         true},
        {"completed 13 h ahead",
         OrderStatus::completed,
         Duration::hours(13),
         Duration::minutes(5),
         {},
         true},
        {"updated 7:59 ago",
         OrderStatus::pending,
         {},
         Duration::minutes(479),
         Duration::hours(30),
         true},
        {"updated 8:01 ago", OrderStatus::pending, Duration::hours(1), Duration::minutes(481),
         Duration::minutes(1), false},
        {"created 9 h ago", OrderStatus::pending, {}, {}, Duration::hours(9), false},
        {"no times", OrderStatus::pending, {}, {}, {}, true},
    };
    for (const auto& c : cases) {
        Order o = order(QString::fromUtf8(c.name), QStringLiteral("5"));
        o.status = c.status;
        if (c.reservedIn)
            o.reservationTime = now.add(*c.reservedIn);
        if (c.updatedAgo)
            o.updatedAt = now.subtract(*c.updatedAgo);
        if (c.createdAgo)
            o.createdAt = now.subtract(*c.createdAgo);
        // The list holds a single order, so its size tells directly whether that order passed.
        EXPECT_EQ(listed({o}, QStringLiteral("5")).size(), c.listed ? 1 : 0) << c.name;
    }
}

TEST_F(OrderHistoryTest, UnfinishedOrdersFirstThenNewestFirst) {
    // The newest order here, yet it belongs near the end: it is paid and its one line is ready, so
    // nothing is left to do for it.
    Order paidReady = recent("paid-ready", "5", Duration::minutes(1));
    paidReady.isPaid = true;
    paidReady.items = {line("101", OrderStatus::ready)};
    Order paidPreparing = recent("paid-preparing", "5", Duration::minutes(50));
    paidPreparing.isPaid = true;
    // Paid, but one line is still being prepared, so it ranks among the unfinished orders.
    paidPreparing.items = {line("101", OrderStatus::ready), line("102", OrderStatus::preparing)};
    // Without a creation time it goes behind the unfinished orders that have one, but still ahead
    // of the finished group.
    Order noTime = order("no-time", "5", {line("101", OrderStatus::pending)});
    Order completedEmpty = recent("completed-empty", "5", Duration::minutes(2));
    // With no lines to judge by, the completed status has to mark the order as finished.
    completedEmpty.items.clear();
    completedEmpty.status = OrderStatus::completed;
    const QList<Order> orders = {noTime,         recent("older", "5", Duration::minutes(40)),
                                 paidReady,      paidPreparing,
                                 completedEmpty, recent("newer", "5", Duration::minutes(10))};
    // Unfinished by age: 10, 40 and 50 minutes, then the one without a time. Finished after that:
    // 1 minute, then 2.
    EXPECT_EQ(ids(listed(orders, QStringLiteral("5"))),
              (QStringList{"newer", "older", "paid-preparing", "no-time", "paid-ready",
                           "completed-empty"}));
}

TEST_F(OrderHistoryTest, LinesGoDishesFirstOpenBeforeDoneAndDoneByFinishTime) {
    const DateTime t = now.toLocal();
    const QList<OrderItem> items = {
        line("adj_1", OrderStatus::pending, std::nullopt, "Fee"),
        line("201", OrderStatus::ready, t.subtract(Duration::minutes(5))),
        line("202", OrderStatus::pending),
        line("203", OrderStatus::completed),
        line("204", OrderStatus::ready, t.subtract(Duration::minutes(20))),
        line("205", OrderStatus::preparing),
        line("206", OrderStatus::ready),
        line("207", OrderStatus::ready, t.subtract(Duration::minutes(5))),
    };
    // The fee goes last although it is pending. Of the dishes, 202 and 205 are open and keep their
    // input order. The done ones follow by finish time: 204 at 20 minutes ago, then 201 and 207,
    // which tie and keep their order, then 203 and 206, which have no time.
    EXPECT_EQ(lineIds(orderdisplay::sortedOrderItems(items)),
              (QStringList{"202", "205", "204", "201", "207", "203", "206", "adj_1"}));
}

TEST_F(OrderHistoryTest, ShortTimesAndStatusWords) {
    // Month, day and hour are written without a leading zero; the minutes keep theirs, so 9:05
    // does not become 9:5.
    EXPECT_EQ(orderdisplay::shortDateTime(DateTime::local(2026, 3, 8, 9, 5)), "3/8 9:05");
    EXPECT_EQ(orderdisplay::shortDateTime(DateTime::local(2026, 12, 24, 21, 30)), "12/24 21:30");
    const AppLocalizations& en = scope->l10n();
    EXPECT_EQ(orderhistory::statusBadgeText(OrderStatus::pending, en), "PENDING");
    EXPECT_EQ(orderhistory::statusBadgeText(OrderStatus::completed, en), "COMPLETED");
    EXPECT_EQ(orderhistory::statusBadgeText(OrderStatus::expired, en), "EXPIRED");
    EXPECT_EQ(orderhistory::statusBadgeText(OrderStatus::cancelled, en), "CANCELLED");
}

TEST_F(OrderHistoryTest, CardsShowBadgesCountsAndTheSwitchForUnpaidReservations) {
    // Three cards for three states: A1 is paid and ready, A2 is paid with work left, and A3 is an
    // unpaid reservation. A2 and A3 share their lines, so differences between their cards come
    // from the order itself.
    Order finished = recent("A1", "5");
    finished.isPaid = true;
    finished.items = {line("101", OrderStatus::ready)};
    Order paidOpen = recent("A2", "5");
    paidOpen.isPaid = true;
    paidOpen.status = OrderStatus::preparing;
    paidOpen.items = {line("101", OrderStatus::ready), line("102", OrderStatus::ready),
                      line("103", OrderStatus::preparing), line("104", OrderStatus::pending),
                      line("105", OrderStatus::pending)};
    Order pending = recent("A3", "5");
    pending.items = paidOpen.items;
    pending.total = 3200;
    pending.reservationTime = now.add(Duration::hours(3));
    pending.phoneNumber = QStringLiteral("090-1234");
    pending.needSeats = 4;
    pending.message = QStringLiteral("No onions");
    feedOrders({finished, paidOpen, pending});
    OrderHistoryScreen* history = openHistory(QStringLiteral("5"));
    shoot(QStringLiteral("order_history"));

    EXPECT_EQ(badges(history, "A1"), (QStringList{"FINISHED", "READY"}));
    // Limited to the two header badges; those of the five lines follow them in the same list.
    EXPECT_EQ(badges(history, "A2").mid(0, 2), (QStringList{"PREPARING", "PAID"}));
    // A paid order in progress counts ready dishes, here 101 and 102 out of five. The unpaid A3
    // shows the number of items and the amount in the same place.
    EXPECT_EQ(cardText(history, "A2", "order_history_count"), "2 of 5 dishes ready");
    EXPECT_EQ(cardText(history, "A3", "order_history_count"), "5 items - ¥3200.00");
    EXPECT_EQ(cardText(history, "A3", "order_history_total"), "¥3200");
    EXPECT_EQ(cardText(history, "A3", "order_history_number"), "Order #A3");
    EXPECT_EQ(cardText(history, "A3", "order_history_table"), "Table: 5");
    EXPECT_EQ(cardText(history, "A3", "order_history_contact"), "Contact: ***-1234")
        << "a guest sees only the end of a number";
    EXPECT_EQ(cardText(history, "A3", "order_history_seats"), "Need Seats: 4");
    EXPECT_NE(history->findChild<QWidget*>("order_history_message"), nullptr);
    EXPECT_EQ(history->findChild<QPushButton*>("order_history_switch_A2"), nullptr)
        << "no reservation";
    auto* switchButton = history->findChild<QPushButton*>("order_history_switch_A3");
    ASSERT_NE(switchButton, nullptr);
    EXPECT_EQ(switchButton->text(), "SWITCH TO ORDER");

    // This alters the test's own copy. The screen learns of it through the second feed, and
    // refreshNow() redraws before the check.
    pending.isPaid = true;
    feedOrders({finished, paidOpen, pending});
    history->refreshNow();
    EXPECT_EQ(history->findChild<QPushButton*>("order_history_switch_A3"), nullptr)
        << "a paid reservation offers no switch";
}

TEST_F(OrderHistoryTest, OnlyStaffDeleteAndNeverALockedOrder) {
    Order open = recent("B1", "5");
    Order locked = recent("B2", "5");
    locked.status = OrderStatus::completed;
    // The recent update keeps the order inside the eight-hour window. Otherwise it would vanish
    // from the list, and the missing delete button would prove nothing.
    locked.updatedAt = now.subtract(Duration::hours(1));
    // The lock comes from the line's finish time, 80 hours back. The assertion below makes sure
    // the order really is locked before the screen is tested.
    locked.items = {line("101", OrderStatus::ready, now.subtract(Duration::hours(80)))};
    ASSERT_TRUE(locked.isLockedAfterCompletion(now));
    feedOrders({open, locked});

    OrderHistoryScreen* history = openHistory(QStringLiteral("5"));
    EXPECT_EQ(history->shownOrderIds(), (QStringList{"B1", "B2"}));
    EXPECT_EQ(history->findChild<QPushButton*>("order_history_delete_B1"), nullptr)
        << "a customer never sees delete buttons";
    // The role changes while the page is open, so the buttons have to follow the current role and
    // not the one at opening.
    socket->joinRole(QStringLiteral("cashier"));
    settle();
    history->refreshNow();
    EXPECT_EQ(history->findChild<QPushButton*>("order_history_delete_B2"), nullptr);
    auto* remove = history->findChild<QPushButton*>("order_history_delete_B1");
    ASSERT_NE(remove, nullptr);

    click(remove);
    ASSERT_NE(dialog("order_history_delete_dialog"), nullptr);
    click("dialog_cancel_button");
    EXPECT_EQ(history->shownOrderIds(), (QStringList{"B1", "B2"})) << "Cancel deletes nothing";
    // Looked up again and not reused, since a redraw in between may have replaced the card and its
    // button.
    click(history->findChild<QPushButton*>("order_history_delete_B1"));
    click("dialog_ok_button");
    history->refreshNow();
    // The locked order is still there, so the deletion hit just the chosen one.
    EXPECT_EQ(history->shownOrderIds(), QStringList{"B2"});
    EXPECT_EQ(snackText(), "Order #B1 Delete");
}

TEST_F(OrderHistoryTest, NoOrdersShowsTheEmptyState) {
    OrderHistoryScreen* history = openHistory(QStringLiteral("5"));
    EXPECT_TRUE(history->shownOrderIds().isEmpty());
    // isVisible() is checked besides existence, because a hidden placeholder would also be found
    // by name.
    EXPECT_TRUE(history->findChild<QWidget*>("order_history_empty")->isVisible());
}

TEST_F(OrderHistoryTest, TheSwitchHandsTheReservationTimeToTheCustomerScreen) {
    bindTable("5");
    start();
    Order reserved = recent("C1", "5");
    // Five hours ahead is within the 12-hour limit, so the order is listed and offers the switch.
    reserved.reservationTime = now.add(Duration::hours(5));
    feedOrders({reserved});
    click("orderHistoryButton");
    auto* history = find<OrderHistoryScreen>("order_history_screen");
    ASSERT_NE(history, nullptr);
    history->refreshNow();
    EXPECT_EQ(history->shownOrderIds(), QStringList{"C1"});
    click(history->findChild<QPushButton*>("order_history_switch_C1"));
    settle();
    // The history has closed itself and the customer screen is on top again, now carrying the
    // reservation's time for the guest's next order.
    EXPECT_EQ(frame->pageStack()->top(), screen);
    EXPECT_EQ(screen->state().reservationTime, reserved.reservationTime);
}

TEST_F(OrderHistoryTest, TheNavigatorOpensTheHistoryAndReportsTheChosenTimeOrNone) {
    Order reserved = recent("C1", "5");
    reserved.reservationTime = now.add(Duration::hours(5));
    feedOrders({reserved});
    auto* root = new QWidget;
    frame->pageStack()->replaceRoot(root);

    // A widget outside the frame has no page stack among its parents, so the call must report
    // failure and not open anything.
    QWidget loose;
    EXPECT_FALSE(openOrderHistory(&loose, *scope, QStringLiteral("5"), std::nullopt))
        << "nothing to push onto without a page stack";

    const struct {
        const char* name;
        const char* button;
        bool chosen;
    } cases[] = {
        {"back navigation", "app_bar_back_button", false},
        {"switch to order", "order_history_switch_C1", true},
    };
    // Both ways out start from the same root and must return to it, so the second round begins
    // where the first did.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the calls because leaving by the back button must report as well: once, with no
        // time. A caller waiting for the result would otherwise hear nothing.
        int calls = 0;
        std::optional<DateTime> chosen;
        ASSERT_TRUE(openOrderHistory(root, *scope, QStringLiteral("5"), std::nullopt,
                                     [&](const std::optional<DateTime>& at) {
                                         ++calls;
                                         chosen = at;
                                     }));
        // Fails the test at once if the page on top is of another type, before its buttons are
        // searched.
        auto* history = dynamic_cast<OrderHistoryScreen*>(frame->pageStack()->top());
        ASSERT_NE(history, nullptr);
        history->refreshNow();
        click(history->findChild<QWidget*>(QString::fromLatin1(c.button)));
        settle();
        EXPECT_EQ(frame->pageStack()->top(), root);
        EXPECT_EQ(calls, 1);
        // Back gives an empty value and the switch gives the reservation's own time, five hours
        // ahead.
        EXPECT_EQ(chosen, c.chosen ? reserved.reservationTime : std::nullopt);
    }
}

} // namespace
} // namespace talvorin::test
