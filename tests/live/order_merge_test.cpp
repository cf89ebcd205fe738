// The merge rules of the live order list, without the service: received
// orders and their new lines, finished lines, partial status updates, dish
// order times, and taking an item status change back.
#include "live_json.h"
#include "models/order_merge.h"
#include "models/service_call.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvorin {
namespace {

using namespace live;
using namespace ordermerge;

// ---- received orders ----------------------------------------------------------------

TEST(OrderMerge, ReceivedOrderReplacesInPlaceAndNamesOnlyItsNewLines) {
    // A line built without a status reads back as pending, and the check on line a further down
    // relies on that.
    QList<Order> orders = {read(order("A", {line("a", "5"), line("b", "6")})),
                           read(order("B", {line("x", "7")}))};
    // A local change on the stored version is not carried over.
    orders[0].items[0].status = OrderStatus::ready;

    // The received version takes the place of the stored one, and the new lines come from
    // comparing the two. Lines a and b are already stored and c is not, so newItems holds just c,
    // and the index stays 0 because order A keeps its place in the list.
    MergeOutcome first =
        mergeReceived(orders, read(order("A", {line("a", "5"), line("b", "6"), line("c", "8")})));
    EXPECT_EQ(first.index, 0);
    EXPECT_FALSE(first.isNew);
    EXPECT_EQ(orderIds(orders), QStringList({"A", "B"}));
    // ASSERT rather than EXPECT, because the next check dereferences the value and must not run
    // when there is none.
    ASSERT_TRUE(orders[0].newItems);
    EXPECT_EQ(lineIds(*orders[0].newItems), QStringList({"c"}));
    // The ready set by hand above is gone: the received line wins even where the stored one was
    // further along.
    EXPECT_EQ(orders[0].items[0].status, OrderStatus::pending);

    // The same version again: nothing is new, which is not "no value".
    mergeReceived(orders, read(order("A", {line("a", "5"), line("b", "6"), line("c", "8")})));
    ASSERT_TRUE(orders[0].newItems);
    EXPECT_TRUE(orders[0].newItems->isEmpty());

    // An id that is not in the list is appended, so the index equals the old size, 2. Its newItems
    // has no value at all, which sets a first sighting apart from a known order that gained
    // nothing.
    MergeOutcome added = mergeReceived(orders, read(order("C", {line("z", "9")})));
    EXPECT_TRUE(added.isNew);
    EXPECT_EQ(added.index, 2);
    EXPECT_EQ(orderIds(orders), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(orders[2].newItems);
}

TEST(OrderMerge, NewOrderCarriesNoNewLinesEvenWhenGivenSome) {
    QList<Order> orders;
    Order incoming = read(order("A", {line("a", "5")}));
    // The field is filled by hand to prove that the merge clears it for an order with no stored
    // version to compare with.
    incoming.newItems = QList<OrderItem>{incoming.items[0]};
    mergeReceived(orders, incoming);
    EXPECT_FALSE(orders[0].newItems);
}

// ---- the finished-lines rule ----------------------------------------------------------

struct StatusCase {
    // Printed when a check fails; it is what tells the rows of the table apart in the output.
    const char* name;
    Json order;
    // Set on the order after reading, so it overrides whatever the JSON says about payment.
    bool paid;
    OrderStatus expected;
};

// The rule acts on a pending order that has lines, all of them ready or completed. It then gives
// completed if the order is paid and is not takeaway, and ready otherwise. Takeaway can come from
// the table or from every line being a takeaway line.
TEST(OrderMerge, FinishedLinesFinishAPendingOrderByTheOrderRules) {
    Json takeawayLines = order("A", {line("a", "5", "ready"), line("b", "6", "completed")});
    // The loop variable is a reference so that the flag lands in the order itself. The table stays
    // the default one, so in this row the lines alone make the order takeaway.
    for (Json& l : takeawayLines["items"])
        l["isTakeaway"] = true;
    // The row without lines guards an edge case: "every line is finished" holds trivially for an
    // empty list, so a plain all-of test would wrongly complete an order with nothing in it.
    const std::vector<StatusCase> cases = {
        {"paid dine-in, all done: completed",
         order("A", {line("a", "5", "ready"), line("b", "6", "completed")}), true,
         OrderStatus::completed},
        {"paid at a takeaway table: ready",
         order("A", {line("a", "5", "ready")}, "pending", "takeaway1"), true, OrderStatus::ready},
        {"paid, every line a takeaway line: ready", takeawayLines, true, OrderStatus::ready},
        {"unpaid dine-in: ready", order("A", {line("a", "5", "ready")}), false, OrderStatus::ready},
        {"no lines: stays pending", order("A", {}), true, OrderStatus::pending},
        {"a line still cooking: stays pending",
         order("A", {line("a", "5", "ready"), line("b", "6", "preparing")}), true,
         OrderStatus::pending},
        {"a cancelled line is not finished",
         order("A", {line("a", "5", "ready"), line("b", "6", "cancelled")}), false,
         OrderStatus::pending},
        {"only pending orders change", order("A", {line("a", "5", "ready")}, "preparing"), true,
         OrderStatus::preparing},
    };
    for (const StatusCase& c : cases) {
        Order o = read(c.order);
        o.isPaid = c.paid;
        applyFinishedLinesRule(o);
        EXPECT_EQ(o.status, c.expected) << c.name;
    }
}

// One order goes through both forms of the update. Two expected values are kept because the forms
// disagree on a mix of pending and completed lines.
struct LineChangeCase {
    const char* name;
    Json order;
    bool paid;
    OrderStatus single; // after a one-line update
    OrderStatus batch;  // after a batch update
};

// A cancelled order is left alone, finished lines give ready or completed as in the rule above,
// and a started line gives preparing; otherwise the status stays. In the first row a is pending
// while b and c are completed: the one-line form sees nothing started and keeps pending, the batch
// form counts the completed lines and gives preparing.
TEST(OrderMerge, OrderStatusFollowsOptimisticLineChanges) {
    const std::vector<LineChangeCase> cases = {
        {"pending and completed lines: only a batch counts completed as started",
         order("A", {line("a", "5", "pending"), line("b", "6", "completed"),
                     line("c", "7", "completed")}),
         false, OrderStatus::pending, OrderStatus::preparing},
        {"a line preparing", order("A", {line("a", "5", "preparing"), line("b", "6")}), false,
         OrderStatus::preparing, OrderStatus::preparing},
        {"paid dine-in, all ready: completed",
         order("A", {line("a", "5", "ready"), line("b", "6", "completed")}), true,
         OrderStatus::completed, OrderStatus::completed},
        {"paid takeaway, all ready: ready, as the order rules say",
         order("A", {line("a", "5", "ready")}, "pending", "takeaway2"), true, OrderStatus::ready,
         OrderStatus::ready},
        {"unpaid, all ready: ready", order("A", {line("a", "5", "ready")}), false,
         OrderStatus::ready, OrderStatus::ready},
        {"a cancelled order stays cancelled", order("A", {line("a", "5", "ready")}, "cancelled"),
         true, OrderStatus::cancelled, OrderStatus::cancelled},
        {"nothing started: the status stays", order("A", {line("a", "5")}, "completed"), false,
         OrderStatus::completed, OrderStatus::completed},
    };
    for (const LineChangeCase& c : cases) {
        Order single = read(c.order);
        single.isPaid = c.paid;
        // Copied before either call, so that the batch form starts from the order as read and not
        // from the result of the one-line form.
        Order batch = single;
        applyLineChangeStatus(single, false);
        applyLineChangeStatus(batch, true);
        EXPECT_EQ(single.status, c.single) << c.name;
        EXPECT_EQ(batch.status, c.batch) << c.name;
    }
}

// The first argument is the current status, the second the target. This is not an "at least as
// far" comparison: completed satisfies ready, yet it does not satisfy preparing, although it lies
// beyond both.
TEST(OrderMerge, CompletedMeetsAReadyTargetButNothingElseStandsIn) {
    EXPECT_TRUE(hasReachedTarget(OrderStatus::ready, OrderStatus::ready));
    EXPECT_TRUE(hasReachedTarget(OrderStatus::completed, OrderStatus::ready));
    EXPECT_FALSE(hasReachedTarget(OrderStatus::ready, OrderStatus::completed));
    EXPECT_FALSE(hasReachedTarget(OrderStatus::completed, OrderStatus::preparing));
    EXPECT_FALSE(hasReachedTarget(OrderStatus::pending, OrderStatus::ready));
}

// ---- status updates -----------------------------------------------------------------------

TEST(OrderMerge, StatusUpdateFormAndId) {
    struct Case {
        const char* name;
        Json payload;
        // Expected as text even where the payload carries a number, as with orderId 7; a payload
        // without a usable id gives the empty string.
        const char* id;
        bool full;
    };
    // An update is full when it has lines together with a status or a table. The presence of the
    // key decides, not its value, so null lines with a null tableId still count as full, while an
    // empty line array on its own is partial.
    const std::vector<Case> cases = {
        {"full with status", Json{{"id", "A"}, {"items", Json::array()}, {"status", "ready"}}, "A",
         true},
        {"full with a table, even null",
         Json{{"id", "A"}, {"items", nullptr}, {"tableId", nullptr}}, "A", true},
        {"lines alone are partial", Json{{"id", "A"}, {"items", Json::array()}}, "A", false},
        {"under \"order\" with \"orderId\"",
         Json{{"order", Json{{"orderId", 7}, {"isPaid", true}}}}, "7", false},
        {"null id falls back to orderId", Json{{"id", nullptr}, {"orderId", "B"}}, "B", false},
        {"not an object", Json::array({1, 2}), "", false},
        {"\"order\" that is no object is ignored", Json{{"order", "A"}, {"id", "C"}}, "C", false},
    };
    for (const Case& c : cases) {
        // The object is picked first, and both the id and the form are then read from it, so an
        // order nested under "order" is judged by its own keys and not by those of the wrapper.
        const Json& object = updatedOrderObject(c.payload);
        EXPECT_EQ(updatedOrderId(object), QString::fromUtf8(c.id)) << c.name;
        EXPECT_EQ(isFullUpdate(object), c.full) << c.name;
    }
}

TEST(OrderMerge, PartialUpdateTakesOnlyTheFieldsItGives) {
    // The stored values differ from those the updates send, so a kept field and an overwritten one
    // can be told apart, such as total 1000 against 1200.5.
    Json stored = order("A", {line("a", "5", "ready"), line("b", "6", "pending")}, "preparing");
    stored["total"] = 1000;
    stored["needSeats"] = 2;
    stored["customerName"] = "Ann";
    stored["reservationTime"] = "2025-03-01T19:00:00.000";
    stored["createdAt"] = "2025-03-01T11:00:00.000";
    stored["updatedAt"] = "2025-03-01T11:30:00.000";
    Order base = read(stored);
    // An empty list still counts as a value here, so the check at the end of the loop shows that
    // the merge removes it.
    base.newItems = QList<OrderItem>{};
    // The same moment as the stored reservationTime, whose text has no zone and is read as local
    // time.
    const DateTime seven = DateTime::local(2025, 3, 1, 19);

    using Check = std::function<void(const Order&)>;
    struct Case {
        const char* name;
        Json update;
        // A std::function and not a plain function pointer, because one row captures the expected
        // reservation time.
        Check check;
    };
    // Null and unreadable values are treated differently from field to field. Null keeps the
    // stored seats, table and updatedAt but clears the reservation. Unreadable text clears seats,
    // reservation and updatedAt but keeps the stored status and total. A change to one field's
    // handling should not be copied to the others without checking these rows.
    const std::vector<Case> cases = {
        {"a status name",
         {{"status", "ready"}},
         [](const Order& o) { EXPECT_EQ(o.status, OrderStatus::ready); }},
        {"a text that names no status",
         {{"status", "served"}},
         [](const Order& o) { EXPECT_EQ(o.status, OrderStatus::preparing); }},
        {"paid as true", {{"isPaid", true}}, [](const Order& o) { EXPECT_TRUE(o.isPaid); }},
        {"paid as the text \"1\" (the one truth rule of orders)",
         {{"isPaid", "1"}},
         [](const Order& o) { EXPECT_TRUE(o.isPaid); }},
        {"paid as \"yes\"", {{"isPaid", "yes"}}, [](const Order& o) { EXPECT_FALSE(o.isPaid); }},
        {"total as text",
         {{"total", "1200.5"}},
         [](const Order& o) { EXPECT_DOUBLE_EQ(o.total, 1200.5); }},
        {"total as no number",
         {{"total", "1,200"}},
         [](const Order& o) { EXPECT_DOUBLE_EQ(o.total, 1000); }},
        {"seats as a word",
         {{"needSeats", "four"}},
         [](const Order& o) { EXPECT_FALSE(o.needSeats); }},
        {"seats as text", {{"needSeats", "4"}}, [](const Order& o) { EXPECT_EQ(o.needSeats, 4); }},
        {"seats null", {{"needSeats", nullptr}}, [](const Order& o) { EXPECT_EQ(o.needSeats, 2); }},
        {"reservation as empty text",
         {{"reservationTime", ""}},
         [](const Order& o) { EXPECT_FALSE(o.reservationTime); }},
        {"reservation null",
         {{"reservationTime", nullptr}},
         [](const Order& o) { EXPECT_FALSE(o.reservationTime); }},
        {"reservation unreadable",
         {{"reservationTime", "soon"}},
         [](const Order& o) { EXPECT_FALSE(o.reservationTime); }},
        {"reservation missing",
         {{"status", "ready"}},
         [&](const Order& o) { EXPECT_EQ(o.reservationTime, seven); }},
        {"table null", {{"tableId", nullptr}}, [](const Order& o) { EXPECT_EQ(o.tableId, "3"); }},
        {"table as a number", {{"tableId", 5}}, [](const Order& o) { EXPECT_EQ(o.tableId, "5"); }},
        {"name",
         {{"customerName", "Bo"}},
         [](const Order& o) { EXPECT_EQ(o.customerName, QString("Bo")); }},
        {"updatedAt unreadable",
         {{"updatedAt", "later"}},
         [](const Order& o) { EXPECT_FALSE(o.updatedAt); }},
        {"updatedAt null",
         {{"updatedAt", nullptr}},
         [](const Order& o) { EXPECT_EQ(o.updatedAt, DateTime::local(2025, 3, 1, 11, 30)); }},
        {"id and createdAt never change",
         {{"id", "Z"}, {"createdAt", "2030-01-01T00:00:00.000"}},
         [](const Order& o) {
             // The update sends id "Z" and a 2030 creation time, and the stored values win over
             // both, so a partial update cannot turn one order into another.
             EXPECT_EQ(o.id, "A");
             EXPECT_EQ(o.createdAt, DateTime::local(2025, 3, 1, 11));
         }},
        {"lines replaced",
         {{"items", Json::array({line("c", "7")})}},
         [](const Order& o) { EXPECT_EQ(lineIds(o.items), QStringList({"c"})); }},
        {"finished lines of a paid dine-in order complete it",
         {{"status", "pending"},
          {"isPaid", true},
          {"items", Json::array({line("a", "5", "ready"), line("b", "6", "completed")})}},
         [](const Order& o) { EXPECT_EQ(o.status, OrderStatus::completed); }},
        {"the finished-lines rule judges takeaway on the updated table",
         {{"status", "pending"},
          {"isPaid", true},
          {"tableId", "takeaway3"},
          {"items", Json::array({line("a", "5", "ready")})}},
         [](const Order& o) { EXPECT_EQ(o.status, OrderStatus::ready); }},
    };
    for (const Case& c : cases) {
        // The rows share one base, so they depend on the merge handing back a separate order and
        // leaving base as it was. The finished-lines rule runs after the fields are merged: with
        // table takeaway3 in the same update, a paid order ends ready and not completed.
        auto merged = applyPartialUpdate(base, c.update);
        // A failure here ends the whole test, since the result is dereferenced next; the remaining
        // rows are then not run.
        ASSERT_TRUE(merged.ok()) << c.name << ": " << merged.error().toStdString();
        c.check(*merged);
        // Holds for each row, also for those that replace the lines: a partial update never
        // reports new lines.
        EXPECT_FALSE(merged->newItems) << c.name;
    }
}

TEST(OrderMerge, PartialUpdateWithUnreadableLinesFails) {
    const Order base = read(order("A", {line("a", "5")}));
    // Three ways to be unreadable: lines that are no array, an array with a bad line object, and
    // an array with a plain number. One bad line fails the update as a whole instead of being
    // dropped, which would silently shorten the order.
    for (const Json& update :
         {Json{{"items", "a, b"}}, Json{{"items", Json::array({unreadableLine("x")})}},
          Json{{"items", Json::array({42})}}}) {
        auto merged = applyPartialUpdate(base, update);
        EXPECT_FALSE(merged.ok()) << update.dump();
        // The message begins with the field at fault, so a caller can log it as it is.
        EXPECT_TRUE(merged.error().startsWith("items")) << merged.error().toStdString();
    }
}

// ---- dish times -------------------------------------------------------------------------

TEST(OrderMerge, DishTimesTakeTheLinePositionAndNeverMoveBack) {
    // Maps a dish id to the latest order time seen for it; the calls below build on each other's
    // entries, so their order matters.
    QHash<QString, DateTime> times;
    const DateTime now = DateTime::local(2025, 3, 1, 15);
    Json noon = order("A", {line("a", "5"), line("b", "5"), line("c", "6")});
    noon["updatedAt"] = "2025-03-01T12:00:00.000";
    recordDishTimes(times, read(noon), now);
    // Each line gets the order's time plus its position. Dish 5 is on line a at position 0 and on
    // line b at position 1, and the later one wins, giving 1; dish 6 at position 2 gives 2.
    EXPECT_EQ(times.value("5"), DateTime::local(2025, 3, 1, 12, 0, 0, 1));
    EXPECT_EQ(times.value("6"), DateTime::local(2025, 3, 1, 12, 0, 0, 2));

    // An earlier order leaves the later entry; a finished line counts by its finish time.
    Json morning = order("B", {line("d", "5"), line("e", "7", "ready")});
    morning["createdAt"] = "2025-03-01T09:00:00.000";
    morning["items"][1]["finishedAt"] = "2025-03-01T13:00:00.000";
    recordDishTimes(times, read(morning), now);
    // Line d counts as 09:00 from createdAt, as there is no updatedAt, and so loses to noon. Were
    // createdAt ignored, d would count as now, 15:00, and move the entry forward.
    EXPECT_EQ(times.value("5"), DateTime::local(2025, 3, 1, 12, 0, 0, 1));
    // Line e is at position 1, yet the time is exactly 13:00: a finish time is taken as it stands,
    // without the position added.
    EXPECT_EQ(times.value("7"), DateTime::local(2025, 3, 1, 13));

    // No time on the order: now.
    recordDishTimes(times, read(order("C", {line("f", "8")})), now);
    // Line f is at position 0, so nothing is added and the entry equals now exactly.
    EXPECT_EQ(times.value("8"), now);
}

// ---- taking a change back ---------------------------------------------------------------

TEST(OrderMerge, RollBackRestoresOnlyWhatTheChangeStillHolds) {
    const Order before = read(order("A", {line("a", "5"), line("b", "6")}));
    // Returns a changed copy of the line and leaves the order alone, so the before half of each
    // pair stays true.
    auto changed = [](const Order& o, qsizetype at) {
        OrderItem l = o.items[at];
        l.status = OrderStatus::ready;
        l.operatorName = QStringLiteral("Kenji");
        return l;
    };
    // Each pair holds a line as it was and as the change left it. The rollback needs both: the
    // second to see whether the change is still in place, the first to restore.
    const QList<LineChange> changes = {{before.items[0], changed(before, 0)},
                                       {before.items[1], changed(before, 1)}};
    // The order as it stands right after the change, with both lines and the order status ready;
    // each row starts from a copy of it.
    Order after = before;
    after.items[0] = changes[0].after;
    after.items[1] = changes[1].after;
    after.status = OrderStatus::ready;

    struct Case {
        const char* name;
        std::function<void(Order&)> since; // what happened after the change
        QList<OrderStatus> lines;          // expected line statuses after the rollback
        OrderStatus status;
        QStringList ids;
    };
    // Lines and order status are judged separately. A line is restored only if it is still as the
    // change left it, so a completed line b stays. The order returns from ready to pending, unless
    // a line is preparing, which makes it preparing. If the order status itself has moved on, as
    // in the row set to preparing, it is kept even though all lines are pending.
    const std::vector<Case> cases = {
        {"nothing else happened",
         [](Order&) {},
         {OrderStatus::pending, OrderStatus::pending},
         OrderStatus::pending,
         {"a", "b"}},
        {"another station served line b",
         [](Order& o) { o.items[1].status = OrderStatus::completed; },
         {OrderStatus::pending, OrderStatus::completed},
         OrderStatus::pending,
         {"a", "b"}},
        {"a line another station started since keeps the order preparing",
         [](Order& o) { o.items.append(read(order("A", {line("c", "7", "preparing")})).items[0]); },
         {OrderStatus::pending, OrderStatus::pending, OrderStatus::preparing},
         OrderStatus::preparing,
         {"a", "b", "c"}},
        {"a line was added and the store set the order preparing",
         [](Order& o) {
             o.items.append(read(order("A", {line("c", "7")})).items[0]);
             o.status = OrderStatus::preparing;
         },
         {OrderStatus::pending, OrderStatus::pending, OrderStatus::pending},
         OrderStatus::preparing,
         {"a", "b", "c"}},
        {"line a was deleted",
         [](Order& o) { o.items.removeAt(0); },
         {OrderStatus::pending},
         OrderStatus::pending,
         {"b"}},
    };
    for (const Case& c : cases) {
        Order current = after;
        c.since(current);
        // The two statuses are the order's own before and after the change. True means that
        // something was taken back, which holds even when one line was deleted or served since.
        EXPECT_TRUE(rollBack(current, changes, OrderStatus::pending, OrderStatus::ready, false))
            << c.name;
        EXPECT_EQ(lineIds(current.items), c.ids) << c.name;
        QList<OrderStatus> statuses;
        for (const OrderItem& l : current.items)
            statuses.append(l.status);
        EXPECT_EQ(statuses, c.lines) << c.name;
        EXPECT_EQ(current.status, c.status) << c.name;
    }

    // Line a is preparing and not the ready of the change, line b is absent, and the order status
    // is not ready either, so there is nothing to restore and the result is false.
    Order replaced = read(order("A", {line("a", "5", "preparing")}, "preparing"));
    EXPECT_FALSE(rollBack(replaced, changes, OrderStatus::pending, OrderStatus::ready, false))
        << "a version from elsewhere holds nothing of the change";
}

// ---- service calls -------------------------------------------------------------------------

TEST(ServiceCallRecord, ReadsLenientlyWithDefaultsAndNowForBadTimes) {
    // Pins the current time, so the fallback for a missing or unreadable time can be compared
    // exactly. It has to exist before the first record is read.
    Clock::Fixed clock(DateTime::local(2025, 3, 1, 18, 30));
    auto empty = ServiceCall::fromJson(Json::object());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->id, "");
    // A missing table gets a visible placeholder, while a missing id or customer name becomes
    // empty text.
    EXPECT_EQ(empty->tableId, "?");
    EXPECT_EQ(empty->customerName, "");
    EXPECT_EQ(empty->reason, "呼叫服务");
    EXPECT_EQ(empty->time, clock.at());

    auto call = ServiceCall::fromJson(
        Json{{"id", 17}, {"tableId", 4}, {"reason", "水"}, {"time", "2025-03-01T09:00:00Z"}});
    ASSERT_TRUE(call.ok());
    EXPECT_EQ(call->id, "17");
    EXPECT_EQ(call->tableId, "4");
    // The instant given in UTC is kept, but the stored value is in local form, as the next check
    // shows.
    EXPECT_EQ(call->time, DateTime::utc(2025, 3, 1, 9));
    EXPECT_FALSE(call->time.isUtc());

    EXPECT_EQ(ServiceCall::fromJson(Json{{"time", "at once"}})->time, clock.at());
    // Leniency covers the fields only; a payload that is not an object is refused.
    EXPECT_FALSE(ServiceCall::fromJson(Json::array()).ok());

    const Json written = call->toJson();
    // Comparing the dumped text also pins the types: the id and table came in as numbers and go
    // out as strings, and the empty customer name is written rather than left out.
    EXPECT_EQ(written.dump(), Json({{"id", "17"},
                                    {"tableId", "4"},
                                    {"customerName", ""},
                                    {"reason", "水"},
                                    {"time", call->time.toIso8601String()}})
                                  .dump());
    // Reading back what was written gives an equal record, so the local time text loses nothing on
    // the way.
    EXPECT_EQ(*ServiceCall::fromJson(written), *call);
}

} // namespace
} // namespace talvorin
