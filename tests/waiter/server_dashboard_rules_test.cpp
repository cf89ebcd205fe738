// The table dashboard, the reservation banner and the transfer and linking
// dialogs without widgets: tile colours, badges and figures, the banner's
// entries at a fixed clock, the destinations and guest count of a transfer,
// and which tables may be linked and what saving sends, in which order.
#include "screens/waiter/server_dashboard_rules.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace talvorin::waiter {
namespace {

using test::dish;
using test::order;
using test::orderLine;

// The clock handed to every rule that depends on time. Ages and reservation times are set relative
// to it, so the expected texts do not depend on when the tests run.
const DateTime kNow = DateTime::local(2026, 3, 7, 19, 0);

// A bill line for one dish. The dish and the line get different ids ("1" and "l-1"), so that
// mixing them up would show.
OrderItem line(const QString& id, OrderStatus status, double price = 500) {
    OrderItem l = orderLine(dish(id, price));
    l.id = QStringLiteral("l-") + id;
    l.status = status;
    return l;
}

// An order on a table, 65 minutes old at kNow, whose total is the sum of its dish prices. Each
// line is added once, whatever its quantity. Without lines the total gets nothing added, which
// serves the cases about empty orders.
Order bill(const QString& id, const QString& table, QList<OrderItem> lines = {}) {
    Order o = order(id, table, std::move(lines));
    // 65 minutes need both parts of the elapsed text: "1h 5m".
    o.createdAt = kNow.subtract(Duration::minutes(65));
    for (const OrderItem& l : o.items)
        o.total += l.menuItem.price;
    return o;
}

// The link state of a table without links: not a child, its own master, no children. A linked
// child has true and its master's id instead, and a master lists its children in the third place.
TableLinkState alone(const QString& id) {
    return {false, id, {}};
}

TEST(ServerDashboardRules, TileColourCornerAndBadgeFollowTheTableAndItsBill) {
    Order dineIn =
        bill("o1", "3", {line("1", OrderStatus::ready), line("2", OrderStatus::pending)});
    // noSeats below leaves the count out, which is what separates a corner text of "4" from the
    // default "2".
    dineIn.needSeats = 4;
    Order noSeats = bill("o2", "5");
    Order takeawayUnpaid = bill("o3", "takeaway1");
    Order takeawayPaid = bill("o4", "takeaway2");
    takeawayPaid.isPaid = true;
    Order platform = bill("o5", "takeaway3");
    // The corner shows the id found in this JSON text with a # in front. The order is paid as
    // well, so the case proves that the platform id is chosen before the paid state.
    platform.metadata = R"({"needCutlery":true,"platformOrderId":"UB-7"})";
    platform.isPaid = true;
    // The family colours the tile and badgeFamily its badge. They differ only in the last case, a
    // takeaway slot linked to table 3: the tile turns to the linked colour while the badge keeps
    // the slot's. That slot also shows "Unpaid" instead of the 4 seats of the dine-in bill,
    // because the corner follows the kind of the tile and not of the order.
    struct Case {
        QString table;
        TableLinkState links;
        const Order* order;
        TileFamily family;
        TileFamily badgeFamily;
        TileCorner corner;
        QString cornerText;
        QString badge;
        const char* guards;
    } cases[] = {
        {"1", alone("1"), nullptr, TileFamily::dineInVacant, TileFamily::dineInVacant,
         TileCorner::none, "", "#1", "a vacant table is green"},
        {"takeaway4", alone("takeaway4"), nullptr, TileFamily::takeawayVacant,
         TileFamily::takeawayVacant, TileCorner::none, "", "T4", "a vacant slot is blue"},
        {"3", alone("3"), &dineIn, TileFamily::dineInOccupied, TileFamily::dineInOccupied,
         TileCorner::guests, "4", "#3", "an occupied table is red with its seats"},
        {"5", alone("5"), &noSeats, TileFamily::dineInOccupied, TileFamily::dineInOccupied,
         TileCorner::guests, "2", "#5", "2 seats without a count"},
        {"takeaway1", alone("takeaway1"), &takeawayUnpaid, TileFamily::takeawayOccupied,
         TileFamily::takeawayOccupied, TileCorner::unpaid, "Unpaid", "T1", "unpaid slot"},
        {"takeaway2", alone("takeaway2"), &takeawayPaid, TileFamily::takeawayOccupied,
         TileFamily::takeawayOccupied, TileCorner::paidOnline, "Paid Online", "T2",
         "a paid slot stays orange"},
        {"takeaway3", alone("takeaway3"), &platform, TileFamily::takeawayOccupied,
         TileFamily::takeawayOccupied, TileCorner::platformId, "#UB-7", "T3",
         "the platform id before the paid state"},
        {"6",
         {true, "3", {}},
         &dineIn,
         TileFamily::linked,
         TileFamily::linked,
         TileCorner::guests,
         "4",
         "#6",
         "a linked child is indigo with its master's figures"},
        {"takeaway4",
         {true, "3", {}},
         &dineIn,
         TileFamily::linked,
         TileFamily::takeawayOccupied,
         TileCorner::unpaid,
         "Unpaid",
         "T4",
         "a linked slot's badge keeps the slot's colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // For a linked child the order passed in is its master's, so the figures come from the
        // argument and are not looked up through the links.
        const TileView v = tileView(c.table, c.links, c.order, false, kNow, AppLocale::en());
        EXPECT_EQ(v.family, c.family);
        EXPECT_EQ(v.badgeFamily, c.badgeFamily);
        EXPECT_EQ(v.badge, c.badge);
        EXPECT_EQ(v.corner, c.corner);
        EXPECT_EQ(v.cornerText, c.cornerText);
        // Occupied depends on the order alone: a tile with an order counts as occupied, linked or
        // not, and only a tile without one has a vacant text.
        EXPECT_EQ(v.occupied, c.order != nullptr);
        EXPECT_EQ(v.vacantText.isEmpty(), c.order != nullptr);
    }
}

TEST(ServerDashboardRules, TileFiguresLinksAndTheCallMark) {
    // Ready and completed lines both count as served, a line in preparation does not: 2 of 3. The
    // total is 3 x 500 = 1500.
    Order o = bill("o1", "2",
                   {line("1", OrderStatus::ready), line("2", OrderStatus::completed),
                    line("3", OrderStatus::preparing)});
    TileView v = tileView("2", {false, "2", {"5", "7"}}, &o, true, kNow, AppLocale::en());
    EXPECT_EQ(v.progress, "Served 2/3");
    EXPECT_FALSE(v.allServed);
    EXPECT_EQ(v.elapsed, "1h 5m");
    EXPECT_EQ(v.total, "¥1500");
    EXPECT_EQ(v.linkTag, "Linked: 5,7") << "children joined by a comma, no blank";
    EXPECT_TRUE(v.serviceCall);
    EXPECT_EQ(v.callText, "Call");
    EXPECT_EQ(v.name, "Table 2");

    // Changes the order in place; the last open line becomes ready, so 3 of 3 are served and the
    // words "All Served" replace the figures.
    o.items[2].status = OrderStatus::ready;
    v = tileView("4", {true, "2", {}}, &o, false, kNow, AppLocale::en());
    EXPECT_EQ(v.progress, "All Served");
    EXPECT_TRUE(v.allServed);
    EXPECT_EQ(v.linkTag, "Linked to Table 2");
    EXPECT_FALSE(v.serviceCall);

    // With no lines, served and total are both 0. Comparing the two alone would call this order
    // all served, so the empty case needs its own condition.
    const Order empty = bill("o2", "8");
    v = tileView("8", alone("8"), &empty, false, kNow, AppLocale::en());
    EXPECT_EQ(v.progress, "Served 0/0") << "an order without lines is not all served";
    EXPECT_FALSE(v.allServed);

    // Without an order the figures stay empty, while the name is still built from the table id and
    // the language.
    v = tileView("takeaway1", alone("takeaway1"), nullptr, false, kNow, AppLocale::ja());
    EXPECT_EQ(v.name, "テイクアウト 1");
    EXPECT_TRUE(v.progress.isEmpty());
    EXPECT_TRUE(v.total.isEmpty());
}

TEST(ServerDashboardRules, TheBannerListsActiveReservationsWithTheirDetails) {
    // The first order of the banner: three lines at 1500 give "3 items • ¥4500". Its table id "R",
    // like "R2" below, is what makes an order a reservation; walkIn sits on table "3" and is
    // passed over.
    Order named =
        bill("r1", "R",
             {line("1", OrderStatus::pending, 1500), line("2", OrderStatus::pending, 1500),
              line("3", OrderStatus::pending, 1500)});
    named.customerName = "Sato";
    named.needSeats = 4;
    // 19:00 plus 11 hours is 06:00 on the next day, so the look-ahead must not stop at midnight.
    named.reservationTime = kNow.add(Duration::hours(11));
    // Has neither lines nor a reservation time. The missing lines make it "Table Only"; the
    // missing time leaves out the clock but does not drop the entry.
    Order tableOnly = bill("r2", "R2");
    tableOnly.phoneNumber = "090-1234";
    tableOnly.customerName = "";
    Order tooFar = bill("r3", "R");
    // Two hours later than the named one and already too far ahead: the limit lies somewhere
    // between 11 and 13 hours, and its exact place is not tested here.
    tooFar.reservationTime = kNow.add(Duration::hours(13));
    Order paid = bill("r4", "R");
    paid.isPaid = true;
    const Order walkIn = bill("o5", "3");

    // The orders to leave out are mixed in between the others, and the two that remain come back
    // in the order in which they were given.
    const QList<ReservationEntry> entries =
        reservationEntries({named, walkIn, tooFar, tableOnly, paid}, kNow, AppLocale::en());
    ASSERT_EQ(entries.size(), 2) << "13 hours ahead, paid and dine-in orders are left out";
    EXPECT_EQ(entries[0].orderId, "r1");
    EXPECT_EQ(entries[0].name, "Sato");
    EXPECT_EQ(entries[0].seats, "4 Guests");
    EXPECT_EQ(entries[0].clock, "⏰ 06:00");
    EXPECT_EQ(entries[0].detail, "3 items • ¥4500");
    EXPECT_FALSE(entries[0].tableOnly);

    EXPECT_EQ(entries[1].name, "Guests") << "an empty name";
    EXPECT_EQ(entries[1].seats, "2 Guests");
    EXPECT_TRUE(entries[1].clock.isEmpty()) << "no time, no clock";
    EXPECT_EQ(entries[1].detail, "📋 Table Only (Dine-in Order) • 090-1234");
    EXPECT_TRUE(entries[1].tableOnly);

    EXPECT_TRUE(reservationEntries({walkIn}, kNow, AppLocale::en()).isEmpty());
}

TEST(ServerDashboardRules, TransferOffersFreeDineInTablesAndTheGuestCountRule) {
    // Tells whether a table is a linked child; here none is.
    const auto noLinks = [](const QString&) { return false; };
    Order reservation = bill("r1", "R");
    reservation.needSeats = 4;
    QList<Order> orders = {bill("o1", "1"), bill("o2", "2"), reservation};
    // Tables 1 and 2 hold orders, so table 3 is the first free one. The reservation's own place
    // "R" is not among the eight destinations.
    TransferSetup s = transferSetup(reservation, orders, {}, noLinks, kNow, AppLocale::en());
    EXPECT_TRUE(s.reservation);
    EXPECT_EQ(s.destination, "3") << "the first free table";
    EXPECT_EQ(s.guests, 4);
    ASSERT_EQ(s.destinations.size(), 8) << "dine-in tables only";
    EXPECT_EQ(s.destinations[0].label, "Table 1 (Occupied)");
    EXPECT_TRUE(s.destinations[1].occupied);
    EXPECT_EQ(s.destinations[2].label, "Table 3");

    // The order's own table: not marked occupied, never preselected.
    Order own = bill("o1", "1");
    // own is a separate object with the same id and table as the first order in the list, so it
    // cannot be recognised by its address. Table 1 then counts as not occupied but is still passed
    // over, and table 2 is taken: the choice falls on 3.
    s = transferSetup(own, orders, {}, noLinks, kNow, AppLocale::en());
    EXPECT_FALSE(s.destinations[0].occupied);
    EXPECT_EQ(s.destination, "3");
    EXPECT_FALSE(s.reservation);

    // Every table holds an order: table 1.
    QList<Order> full;
    for (int i = 1; i <= 8; ++i)
        full.append(bill(QStringLiteral("f%1").arg(i), QString::number(i)));
    // Moves the order of table 5. That table is the only one not marked occupied, yet it is never
    // preselected, so the choice falls back to table 1 although another order is there.
    s = transferSetup(full[4], full, {}, noLinks, kNow, AppLocale::en());
    EXPECT_EQ(s.destination, "1");
    for (const TransferDestination& d : s.destinations)
        EXPECT_EQ(d.occupied, d.tableId != "5") << d.tableId.toStdString();

    // Linked children are never offered.
    const auto linked = [](const QString& id) { return id == "3" || id == "4"; };
    // Leaving out 3 and 4 makes 8 - 2 = 6 destinations; 1 and 2 are occupied, so the first free
    // table is now 5.
    s = transferSetup(reservation, orders, {}, linked, kNow, AppLocale::en());
    EXPECT_EQ(s.destinations.size(), 6);
    EXPECT_EQ(s.destination, "5");

    // The guest count comes from the order's own seats, then from the pending count under the
    // order's table id, then from the default 2. A count below 1 from either source also ends as
    // 2, so 0 and -1 give 2 while 1 is kept.
    struct Case {
        std::optional<int> needSeats;
        QHash<QString, int> pending;
        int guests;
        const char* guards;
    } guests[] = {
        {4, {{"R", 6}}, 4, "the order's seat count first"},
        {std::nullopt, {{"R", 6}}, 6, "then the station's count for the order's table"},
        {std::nullopt, {{"3", 6}}, 2, "another table's count does not count"},
        {0, {}, 2, "0 becomes 2"},
        {std::nullopt, {{"R", -1}}, 2, "below 1 becomes 2"},
        {1, {}, 1, "1 stays"},
    };
    for (const auto& c : guests) {
        SCOPED_TRACE(c.guards);
        Order o = bill("r9", "R");
        o.needSeats = c.needSeats;
        EXPECT_EQ(transferSetup(o, {o}, c.pending, noLinks, kNow, AppLocale::en()).guests,
                  c.guests);
    }
}

TEST(ServerDashboardRules, MovingOntoAnotherBillIsNamedBeforeItHappens) {
    const Order mine = bill("o7", "takeaway1");
    Order paidThere = bill("o8", "3");
    paidThere.isPaid = true;
    // The paid bill comes first on table 3 on purpose: taking the first order found there would
    // give o8 instead of o9.
    const QList<Order> orders = {mine, paidThere, bill("o9", "3"), bill("o10", "3")};
    const Order* other = otherBillOn("3", mine, orders, kNow);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->id, "o9") << "the first active one; a paid dine-in bill is settled";
    // A null pointer means that nothing is in the way, and no question has to be asked.
    EXPECT_FALSE(otherBillOn("4", mine, orders, kNow));
    EXPECT_FALSE(otherBillOn("takeaway1", mine, orders, kNow)) << "its own table";
    EXPECT_EQ(moveOntoBillQuestion(mine, *other, "3", AppLocale::en()),
              "Table 3 already has bill #o9. Move bill #o7 there too? Both bills stay open on "
              "Table 3.");
}

TEST(ServerDashboardRules, LinkCandidatesRefuseTablesThatWouldHideABillOrNestLinks) {
    // Links: 2 and 3 to master 1; 6 to master 4. Table 5 has its own bill.
    const QHash<QString, QString> masters{{"2", "1"}, {"3", "1"}, {"6", "4"}};
    // Three callbacks answer from the map above, so the rule can be tested without a link store.
    LinkLookup lookup;
    // A table that is not in the map is its own master; this is how an unlinked table is told from
    // a child.
    lookup.masterOf = [&](const QString& id) { return masters.value(id, id); };
    // Walks the whole map, as it is keyed by child. QHash has no fixed order, so the children come
    // in no particular order either.
    lookup.childrenOf = [&](const QString& id) {
        QStringList children;
        for (auto it = masters.begin(); it != masters.end(); ++it)
            if (it.value() == id)
                children.append(it.key());
        return children;
    };
    // Table 2 has a bill too, although it is already linked to table 1: it shows that the refusal
    // for a table's own bill spares the links that exist at opening.
    lookup.hasOwnBill = [](const QString& id) { return id == "5" || id == "2"; };

    // Arguments are the master, its children at opening and the tables chosen now. Table 8 is
    // chosen without having been linked before, so chosen has to come from the third list and not
    // from the second.
    const QList<LinkCandidate> chips =
        linkCandidates("1", {"2", "3"}, {"2", "3", "8"}, lookup, AppLocale::en());
    ASSERT_EQ(chips.size(), 7) << "2 to 8";
    // Tables 4, 5 and 6 each show one reason for refusal: 4 is itself a master, 5 would have its
    // bill hidden, and 6 already belongs to 4. The reason is repeated in the label.
    struct Expect {
        const char* id;
        bool chosen;
        LinkBlock block;
        const char* label;
    } expected[] = {
        {"2", true, LinkBlock::none, "Table 2"},
        {"3", true, LinkBlock::none, "Table 3"},
        {"4", false, LinkBlock::ownChildren, "Table 4 (Has linked tables)"},
        {"5", false, LinkBlock::ownBill, "Table 5 (Own bill)"},
        {"6", false, LinkBlock::linkedElsewhere, "Table 6 (Linked to Table 4)"},
        {"7", false, LinkBlock::none, "Table 7"},
        {"8", true, LinkBlock::none, "Table 8"},
    };
    // The size asserted above is what makes these seven indexes valid.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(chips[i].tableId, expected[i].id);
        EXPECT_EQ(chips[i].chosen, expected[i].chosen);
        EXPECT_EQ(chips[i].block, expected[i].block);
        EXPECT_EQ(chips[i].label, expected[i].label);
    }
    EXPECT_EQ(chips[0].block, LinkBlock::none)
        << "a child at opening stays free to keep, even with a bill of its own";
}

TEST(ServerDashboardRules, SavingUnlinksFirstThenLinksEveryChosenTable) {
    using O = LinkSave::Outcome;
    // A plan holds the tables to unlink, the tables to link and what to report. The first list is
    // what was linked at opening and is no longer chosen; the second is the whole choice,
    // including tables already linked. From {2, 3} to {2, 5} this gives {3} and {2, 5}. The report
    // is linked as soon as a table is chosen, unlinked when there are only removals, and nothing
    // when both lists are empty.
    struct Case {
        QStringList atOpening;
        QStringList chosen;
        LinkSave plan;
        const char* guards;
    } cases[] = {
        {{"2", "3"}, {"2", "5"}, {{"3"}, {"2", "5"}, O::linked}, "3 out, then 2 and 5 linked"},
        {{"2", "3"}, {}, {{"2", "3"}, {}, O::unlinked}, "removing every link says unlinked"},
        {{"2", "3"}, {"2", "3"}, {{}, {"2", "3"}, O::linked}, "no change links them again"},
        {{}, {}, {{}, {}, O::nothing}, "nothing to send, nothing to report"},
        {{}, {"7"}, {{}, {"7"}, O::linked}, "a first link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(planLinkSave(c.atOpening, c.chosen), c.plan);
    }
}

} // namespace
} // namespace talvorin::waiter
