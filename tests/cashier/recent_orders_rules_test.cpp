// The recent orders tab's rules over a fixed clock: the business day and the
// range starts (also across a daylight-saving change when the device runs in
// America/New_York), what a load keeps and how it sorts, the four figures,
// the folding of lines into rows and what a row's delete buttons remove.
#include "cashier_fixtures.h"
#include "screens/cashier/recent_orders_rules.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using namespace cashier;

// Gives the device's wall clock reading without an offset, so the same expected texts hold in
// whatever zone the tests run.
QString localText(const DateTime& t) {
    return QString::fromStdString(t.toLocal().toIso8601String());
}

// The business day is found first and the range start is taken from it. At 02:00 on 1 July the
// business day is 30 June, so the month starts on 1 June; at 02:00 on 1 January 2025 it is 31
// December, so the year starts on 1 January 2024.
TEST(RecentRange, TheBusinessDayStartsAtFourAndGoesBackOneCalendarDay) {
    struct Case {
        const char* what;
        DateTime now;
        RecentRange range;
        const char* start; // device-local
    };
    const QList<Case> cases = {
        {"03:59 still belongs to yesterday", DateTime::local(2024, 6, 2, 3, 59), RecentRange::today,
         "2024-06-01T04:00:00.000"},
        {"04:00 opens the new day", DateTime::local(2024, 6, 2, 4, 0), RecentRange::today,
         "2024-06-02T04:00:00.000"},
        {"before four on the first: the month before", DateTime::local(2024, 7, 1, 2, 0),
         RecentRange::month, "2024-06-01T04:00:00.000"},
        {"before four on New Year's Day: the year before", DateTime::local(2025, 1, 1, 2, 0),
         RecentRange::year, "2024-01-01T04:00:00.000"},
        {"later in the month", DateTime::local(2024, 6, 20, 15, 0), RecentRange::month,
         "2024-06-01T04:00:00.000"},
        // In zones with daylight saving these days have 23 and 25 hours; a
        // day of 86,400 seconds back would land on the wrong date or hour.
        {"half past midnight after the 23-hour day", DateTime::local(2026, 3, 9, 0, 30),
         RecentRange::today, "2026-03-08T04:00:00.000"},
        {"the morning after clocks went forward", DateTime::local(2026, 3, 9, 3, 30),
         RecentRange::today, "2026-03-08T04:00:00.000"},
        {"the day clocks go forward, before four", DateTime::local(2026, 3, 8, 3, 30),
         RecentRange::today, "2026-03-07T04:00:00.000"},
        {"the morning after clocks went back", DateTime::local(2026, 11, 2, 1, 30),
         RecentRange::today, "2026-11-01T04:00:00.000"},
        {"the day clocks go back, after four", DateTime::local(2026, 11, 1, 4, 0),
         RecentRange::today, "2026-11-01T04:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(localText(rangeStart(c.range, c.now)), c.start);
    }
    // The same limit seen directly: one minute before four still gives the 8th, and four o'clock
    // sharp gives the 9th.
    EXPECT_EQ(businessDay(DateTime::local(2026, 3, 9, 3, 59)), QDate(2026, 3, 8));
    EXPECT_EQ(businessDay(DateTime::local(2026, 3, 9, 4, 0)), QDate(2026, 3, 9));
}

TEST(RecentRange, TheStartIsSentInUtcAndTheParametersLeaveOutWhatIsEmpty) {
    const DateTime start = rangeStart(RecentRange::today, DateTime::local(2024, 6, 1, 12, 0));
    // The expected text is worked out from the start itself, because the UTC hour of a local four
    // o'clock depends on the device's zone.
    const std::string expected = start.toUtc().toIso8601String();
    EXPECT_EQ(startDateText(start).toStdString(), expected);
    EXPECT_TRUE(startDateText(start).endsWith(QLatin1Char('Z')));
    // This instant is given in UTC, so the text can be written out in full. It pins the three
    // millisecond digits and the final Z in every zone.
    EXPECT_EQ(startDateText(DateTime::utc(2024, 5, 31, 19, 0)), "2024-05-31T19:00:00.000Z");

    // An absent value means that the parameter is left out of the request. Blank text counts as no
    // search, and outer spaces are trimmed before sending.
    EXPECT_EQ(searchParameter("   "), std::nullopt);
    EXPECT_EQ(searchParameter("  A12 "), QString("A12"));
    EXPECT_EQ(statusParameter("all"), std::nullopt);
    // Running over the real filter list means a filter added later is checked too. Each one is
    // sent under its own key, except "all", which sends no status.
    for (const QString& filter : statusFilters()) {
        if (filter != QLatin1String("all")) {
            EXPECT_EQ(statusParameter(filter), filter);
        }
    }
    EXPECT_EQ(rangeKey(RecentRange::month), "month");
}

TEST(RecentKeep, OldAndFarFutureOpenOrdersGoAndTheRestSortsLatestFirst) {
    const DateTime now = DateTime::local(2026, 3, 8, 10, 0);
    const DateTime start = rangeStart(RecentRange::today, now); // 8 March 04:00
    // Created before the day's start at 04:00, but kept because its reservation falls today, eight
    // hours after now.
    Order lateTonight = orderOf("tonight", "R", {}, DateTime::local(2026, 3, 7, 23, 0));
    lateTonight.reservationTime = DateTime::local(2026, 3, 8, 18, 0);
    // Created within the range, yet dropped: it is open and its reservation lies 20 hours ahead,
    // past the 12-hour limit.
    Order farOpen = orderOf("far", "R", {}, now.subtract(Duration::hours(1)));
    farOpen.reservationTime = now.add(Duration::hours(20));
    Order soonOpen = orderOf("soon", "R", {}, now.subtract(Duration::hours(2)));
    soonOpen.reservationTime = now.add(Duration::hours(3));
    // The limit on far reservations applies to open orders. This one is cancelled, so it stays
    // although it lies a week ahead, and that late time puts it first.
    Order cancelledNextWeek = orderOf("cancelled", "R", {}, now.subtract(Duration::hours(1)));
    cancelledNextWeek.reservationTime = now.add(Duration::days(7));
    cancelledNextWeek.status = OrderStatus::cancelled;
    // The next two orders sit on either side of the start. 03:59 is dropped and 04:00 is kept, so
    // the start itself belongs to the range.
    Order yesterday = orderOf("yesterday", "3", {}, DateTime::local(2026, 3, 8, 3, 59));
    Order morning = orderOf("morning", "3", {}, DateTime::local(2026, 3, 8, 4, 0));
    Order timeless = orderOf("timeless", "4", {}, std::nullopt);

    const QList<Order> answer = {timeless, yesterday, morning, farOpen,
                                 soonOpen, lateTonight, cancelledNextWeek};
    // By the time that counts for each: the cancelled one on the 15th, then 18:00, 13:00 and 04:00
    // on the 8th. The order without a time cannot be judged against the start and is kept at the
    // end.
    EXPECT_EQ(idsOf(keepRecentOrders(answer, start, now)),
              QStringList({"cancelled", "tonight", "soon", "morning", "timeless"}))
        << "reservations sort by their time, orders without any time last";

    // At 05:00 the same reservation for 18:00 lies more than 12 hours ahead.
    const DateTime early = DateTime::local(2026, 3, 8, 5, 0);
    // From 05:00 to 18:00 is 13 hours. Seen from 10:00 it was 8, which is why the same order was
    // kept above.
    EXPECT_EQ(idsOf(keepRecentOrders({lateTonight}, rangeStart(RecentRange::today, early), early)),
              QStringList());
}

TEST(RecentFigures, PaidUnpaidAndTotalCountWhatTheyShould) {
    Order paid = orderOf("p", "1", {lineOf("p1", dish("1", 1000))});
    paid.isPaid = true;
    Order open = orderOf("o", "2", {lineOf("o1", dish("2", 500))});
    Order cancelled = orderOf("c", "3", {lineOf("c1", dish("3", 300))});
    cancelled.status = OrderStatus::cancelled;
    Order paidCancelled = orderOf("pc", "4", {lineOf("pc1", dish("4", 200))});
    paidCancelled.status = OrderStatus::cancelled;
    paidCancelled.isPaid = true;

    // The cancelled 300 is in the count of 3 and in the sum of 1800, but not in the unpaid
    // figures, which hold just the open 500.
    const RecentFigures f = recentFigures({paid, open, cancelled}, {});
    EXPECT_EQ(f, (RecentFigures{3, 1000, 1, 500, 1, 1800}))
        << "the total also counts an unpaid cancelled order";
    EXPECT_EQ(sumWithCount(f.paidSum, f.paidCount), "¥1000 (1)");
    // Being paid is looked at before the status, so a paid order that was cancelled still counts
    // as money taken.
    EXPECT_EQ(recentFigures({paidCancelled}, {}).paidCount, 1) << "paid whatever the status";
    EXPECT_EQ(recentFigures({}, {}), RecentFigures{});
}

TEST(RecentFigures, ABuffetOrderCountsWithItsFreeDishesAtNothing) {
    Order buffet = orderOf("b", "5", {lineOf("b1", dish("800", 3000)), lineOf("b2", dish("12", 800))});
    buffet.total = 3800; // as the store sent it
    // Dish 12 is in the set of free dishes, so its 800 drops out of 3800 and 3000 is left. With an
    // empty set nothing is free and the full amount stands.
    EXPECT_DOUBLE_EQ(effectiveTotal(buffet, {"12"}), 3000);
    EXPECT_DOUBLE_EQ(effectiveTotal(buffet, {}), 3800);
    Order plain = orderOf("p", "5", {lineOf("p1", dish("12", 800))});
    // 777 deliberately differs from the 800 of the line. Adding up the lines again would give 800,
    // and treating dish 12 as free would give 0, so either mistake shows.
    plain.total = 777;
    EXPECT_DOUBLE_EQ(effectiveTotal(plain, {"12"}), 777) << "a plain order keeps its total";
}

// A dish with two options whose choices cover the three price cases: "S" has no surcharge, "L"
// adds 150 and "none" takes 100 off.
MenuItem sized(const QString& id, double price) {
    MenuItem m = dish(id, price);
    MenuOption size;
    size.id = "size";
    size.names = LanguageMap{{"en", "Size"}};
    size.choices = {OptionChoice{"S", LanguageMap{{"en", "Small"}}, std::nullopt},
                    OptionChoice{"L", LanguageMap{{"en", "Large"}}, 150}};
    MenuOption ice;
    ice.id = "ice";
    ice.names = LanguageMap{{"en", "Ice"}};
    ice.choices = {OptionChoice{"none", LanguageMap{{"en", "None"}}, -100}};
    m.options = QList<MenuOption>{size, ice};
    return m;
}

// The line is taken by value, so the caller's own line keeps its options.
OrderItem withOptions(OrderItem line, const TextMap& options) {
    line.selectedOptions = options;
    return line;
}

TEST(RecentRows, LinesFoldByDishTakeawayPriceAndOptions) {
    const MenuItem ramen = dish("12", 500);
    OrderItem takeaway = lineOf("t", ramen);
    takeaway.isTakeaway = true;
    MenuItem dearer = ramen;
    dearer.price = 600;
    // Lines that belong together are kept apart in the list, so folding must find them by key and
    // not just compare neighbours. Rows then appear in the order of their first line.
    const QList<OrderItem> lines = {
        lineOf("a", ramen),
        withOptions(lineOf("o1", sized("20", 700)), {{"size", "L"}, {"ice", "none"}}),
        lineOf("b", ramen),
        takeaway,
        withOptions(lineOf("o2", sized("20", 700)), {{"ice", "none"}, {"size", "L"}}),
        lineOf("d", dearer),
    };
    const QList<GroupedLine> rows = groupRecentOrderItems(lines, AppLocale::en(), {});
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].lineIds(), QStringList({"a", "b"}));
    EXPECT_DOUBLE_EQ(rows[0].unitPrice, 500);
    EXPECT_EQ(rows[1].lineIds(), QStringList({"o1", "o2"})) << "options in another order fold too";
    // The options are listed with ice before size, whichever was selected first. Only the
    // surcharge of 150 is spelled out; the 100 off for no ice is not shown.
    EXPECT_EQ(rows[1].optionsLabel, "Ice: None, Size: Large (+¥150)");
    EXPECT_EQ(rows[2].lineIds(), QStringList({"t"})) << "takeaway is a row of its own";
    EXPECT_EQ(rows[3].lineIds(), QStringList({"d"})) << "another price is a row of its own";

    // The key joins the dish id, the takeaway flag, the price with two decimals and the options.
    // Two lines share a row only when all four parts match, so a new property that should separate
    // rows has to go in here.
    EXPECT_EQ(recentOrderGroupKey(withOptions(lineOf("k", dish("12", 850)), {{"size", "L"}}), 850),
              "12_false_850.00_size:L");
    EXPECT_EQ(groupOptionLabel(sized("20", 1), "color", "red", AppLocale::en()), "color: red")
        << "an option the dish lacks reads as its ids";
    EXPECT_EQ(groupOptionLabel(dish("1", 1), "size", "L", AppLocale::en()), "")
        << "a dish without an option list names nothing";
}

TEST(RecentRows, OpenRowsComeFirstFinishedOnesByTimeAndAdjustmentsLast) {
    const DateTime t = cashierNow();
    // The lines are listed out of order on purpose. The fee is finished at the same time as
    // "early" and still has to come last, because adjustments are set apart before times are
    // compared.
    const QList<OrderItem> lines = {
        lineOf("fee", adjustment("Late fee", 1000), OrderStatus::ready, t),
        lineOf("late", dish("1", 100), OrderStatus::ready, t.add(Duration::minutes(5))),
        lineOf("open", dish("2", 100)),
        lineOf("early", dish("3", 100), OrderStatus::ready, t),
        lineOf("noTime", dish("4", 100), OrderStatus::completed),
        lineOf("p1", dish("5", 100), OrderStatus::ready, t),
        lineOf("p2", dish("5", 100)),
        lineOf("p3", dish("5", 100)),
    };
    const QList<GroupedLine> rows = groupRecentOrderItems(lines, AppLocale::en(), {});
    QStringList firsts;
    for (const GroupedLine& row : rows)
        firsts << row.item.id;
    // Dish 5 has two portions still to do, so its row counts as open and follows "open", which was
    // listed before it. Among the finished rows t comes before t plus five minutes, and a finished
    // row without a time goes behind those that have one.
    EXPECT_EQ(firsts, QStringList({"open", "p1", "early", "late", "noTime", "fee"}));
    const GroupedLine& portions = rows[1];
    EXPECT_EQ(portions.count, 3);
    EXPECT_EQ(portions.doneCount, 1);
    EXPECT_FALSE(portions.allDone());
}

TEST(RecentRows, DeleteOneTakesTheRowsLastLineAndTheTotalFollows) {
    Order order = orderOf("o", "3",
                          {lineOf("x1", dish("9", 500)), lineOf("x2", dish("9", 500)),
                           lineOf("x3", dish("9", 500)), lineOf("y", dish("7", 200))});
    // value(0) gives an empty row when the list is empty, where indexing would be invalid. The
    // count check on the next line then reports the problem.
    const GroupedLine row = groupRecentOrderItems(order.items, AppLocale::en(), {}).value(0);
    ASSERT_EQ(row.count, 3);
    EXPECT_EQ(linesToDelete(row, false), QStringList({"x3"}));
    EXPECT_EQ(linesToDelete(row, true), QStringList({"x1", "x2", "x3"}));

    // withoutLines() returns a changed copy. The original order still has its four lines, which
    // the removal of everything below relies on.
    const Order fewer = withoutLines(order, linesToDelete(row, false), {});
    EXPECT_EQ(groupRecentOrderItems(fewer.items, AppLocale::en(), {}).value(0).count, 2);
    // Three portions at 500 and one dish at 200 make 1700; without one portion the total is 1200.
    EXPECT_DOUBLE_EQ(fewer.total, 1200);
    EXPECT_EQ(fewer.status, order.status);
    const Order none = withoutLines(order, {"x1", "x2", "x3", "y"}, {});
    EXPECT_EQ(none.status, OrderStatus::cancelled) << "no line left cancels the order";
    EXPECT_DOUBLE_EQ(none.total, 0);

    // Japanese and Chinese have texts of their own, and Korean shares the English ones. The number
    // goes into the second text only.
    const std::tuple<AppLocale, const char*, const char*> texts[] = {
        {AppLocale::ja(), "1品削除", "すべて削除 (3品)"},
        {AppLocale::zh(), "删除 1 份", "全部删除 (3份)"},
        {AppLocale::zhHant(), "删除 1 份", "全部删除 (3份)"},
        {AppLocale::ko(), "Delete 1", "Delete all (3)"},
        {AppLocale::en(), "Delete 1", "Delete all (3)"},
    };
    for (const auto& [locale, one, all] : texts) {
        const DeleteButtonTexts buttons = deleteButtonTexts(locale, 3);
        EXPECT_EQ(buttons.one, QString::fromUtf8(one)) << locale.toString().toStdString();
        EXPECT_EQ(buttons.all, QString::fromUtf8(all)) << locale.toString().toStdString();
    }
}

TEST(RecentCard, ChipsAndTimesReadAsTheyShould) {
    const AppLocalizations& l10n = english();
    Order order = orderOf("a", "3", {lineOf("l", dish("1", 100))});
    struct Case {
        const char* what;
        bool paid;
        OrderStatus status;
        RecentStatusChip::Look look;
        const char* text;
    };
    // The rows follow the order of precedence: paid, then cancelled, then expired. A status that
    // is none of these, such as ready, reads as unpaid.
    const Case cases[] = {
        {"paid wins over cancelled", true, OrderStatus::cancelled, RecentStatusChip::Look::paid,
         "Paid (Paid)"},
        {"cancelled", false, OrderStatus::cancelled, RecentStatusChip::Look::cancelled,
         "Cancel (Cancelled)"},
        {"expired", false, OrderStatus::expired, RecentStatusChip::Look::expired, "Expired"},
        {"open", false, OrderStatus::ready, RecentStatusChip::Look::unpaid, "Unpaid (Unpaid)"},
    };
    for (const Case& c : cases) {
        // One order is reused for each row, so both fields are set every time and nothing carries
        // over from the row before.
        order.isPaid = c.paid;
        order.status = c.status;
        const RecentStatusChip chip = recentStatusChip(order, l10n);
        EXPECT_EQ(chip.look, c.look) << c.what;
        EXPECT_EQ(chip.text, QString::fromUtf8(c.text)) << c.what;
    }
    // A missing creation time gives a placeholder of the same width as a real text, "--/-- --:--"
    // against "03/08 09:05".
    order.createdAt.reset();
    EXPECT_EQ(creationText(order), "--/-- --:--");
    order.createdAt = DateTime::local(2026, 3, 8, 9, 5);
    EXPECT_EQ(creationText(order), "03/08 09:05");
    EXPECT_EQ(lockChipText(AppLocale::ja()), "固定");
    EXPECT_EQ(lockChipText(AppLocale::zhHant()), "已锁定");
    EXPECT_EQ(lockChipText(AppLocale::ko()), "Locked");

    // There are two ways to be a takeaway order: through its lines, even at a numbered table, or
    // through a table id such as "takeaway2", even without lines. An order with no lines at a
    // normal table must not pass as "every line is takeaway".
    Order bagged = orderOf("t", "5", {lineOf("l", dish("1", 100))});
    bagged.items[0].isTakeaway = true;
    EXPECT_TRUE(isTakeawayRecentOrder(bagged));
    EXPECT_TRUE(isTakeawayRecentOrder(orderOf("s", "takeaway2")));
    EXPECT_FALSE(isTakeawayRecentOrder(orderOf("e", "5"))) << "no lines at a table";
}

// Each load keeps the number that start() returned and asks isLatest() before it publishes.
// Starting another load or calling invalidate() outdates the earlier numbers.
TEST(RecentLoads, OnlyTheLatestLoadPublishes) {
    LoadSequence loads;
    const int first = loads.start();
    const int second = loads.start();
    EXPECT_FALSE(loads.isLatest(first));
    EXPECT_TRUE(loads.isLatest(second));
    loads.invalidate();
    EXPECT_FALSE(loads.isLatest(second)) << "leaving the tab drops every load under way";
}

} // namespace
} // namespace talvorin::test
