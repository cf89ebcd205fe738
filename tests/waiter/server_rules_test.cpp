// The waiter station's rules without widgets: open bills at a fixed "now",
// table names and badges, elapsed times, the cutlery wish, which lines of a
// bill are listed, what a submitted cart becomes, and the quick add.
#include "screens/waiter/server_rules.h"
#include "support/records.h"

#include <gtest/gtest.h>

namespace talvorin::waiter {
namespace {

using test::dish;
using test::entry;
using test::order;
using test::orderLine;

// Checks the waiter's rule functions by calling them directly on orders, lines and cart items
// built with the support helpers. Rules that depend on time get kNow as an argument, so
// reservation limits, elapsed times and the hiding of served lines come out the same on each run.
// Many tests walk a table of cases and put the row's text in a SCOPED_TRACE, which names the row
// that failed. The submitting tests fill a SubmitInputs, hand it to planSubmission and read the
// Submission, whose kind tells whether a new order is placed or lines are appended to a bill.
const DateTime kNow = DateTime::local(2026, 3, 7, 12, 0);

TEST(ServerRules, TakeawaySlotsAreLowerCasedButNotTrimmed) {
    // The Chinese words count wherever they stand in these ids, as A外带 shows, and case makes no
    // difference to the English one.
    for (const char* id : {"Takeaway3", "TAKEAWAY", "外卖A", "takeaway1", "A外带"})
        EXPECT_TRUE(isTakeawayTable(QString::fromUtf8(id))) << id;
    // One leading blank is enough to make takeaway1 an ordinary table, and so is a hyphen inside
    // the word.
    for (const char* id : {" takeaway1", "take-away", "3", "R1", ""})
        EXPECT_FALSE(isTakeawayTable(QString::fromUtf8(id))) << id;
}

// Being paid closes a dine-in order but not a takeaway one, while completed and expired close an
// order even on a slot. For reservations the limit of 12 hours is inclusive and there is no lower
// limit at the two hours past due tried here.
TEST(ServerRules, AnOrderIsAnOpenBillByTheFirstRuleThatApplies) {
    struct Case {
        const char* table;
        OrderStatus status;
        bool paid;
        std::optional<Duration> reservedIn;
        bool active;
        const char* guards;
    } cases[] = {
        {"takeaway2", OrderStatus::ready, true, {}, true, "a paid takeaway order waits for pickup"},
        {"3", OrderStatus::ready, true, {}, false, "a paid dine-in order is settled"},
        {"takeaway1", OrderStatus::completed, false, {}, false, "a completed takeaway order"},
        {"3", OrderStatus::completed, false, {}, false, "a completed dine-in order"},
        {"3", OrderStatus::pending, false, {}, true, "an unpaid pending order"},
        {"3", OrderStatus::cancelled, false, {}, false, "cancelled"},
        {"takeaway1", OrderStatus::expired, false, {}, false, "expired, also on a slot"},
        {"R", OrderStatus::pending, false, Duration::hours(13), false,
         "a reservation 13 hours ahead is not active yet"},
        {"R", OrderStatus::pending, false, Duration::hours(12), true,
         "exactly 12 hours ahead is active"},
        {"R", OrderStatus::pending, false, Duration::hours(11), true, "11 hours ahead"},
        {"R", OrderStatus::pending, false, -Duration::hours(2), true, "a reservation past due"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        Order o = order("1", c.table);
        o.status = c.status;
        o.isPaid = c.paid;
        // Rows without a reservedIn set no reservation time, so they test status, payment and
        // table alone. With noon as kNow, 13 hours ahead is 01:00 the next day and not active yet,
        // 12 hours is midnight and active, and minus two hours is 10:00 the same morning.
        if (c.reservedIn)
            o.reservationTime = kNow.add(*c.reservedIn);
        EXPECT_EQ(isOrderActive(o, kNow), c.active);
    }
}

TEST(ServerRules, TheBillOfATableIsItsOwnOrItsMastersFirstOpenOrder) {
    Order paid = order("a", "3");
    paid.isPaid = true;
    // The paid order "a" stands first for table 3 on purpose: the search has to pass over it as
    // settled and stop at "c", before it reaches "d".
    const QList<Order> orders = {paid, order("b", "5"), order("c", "3"), order("d", "3"),
                                 order("e", "6")};
    EXPECT_EQ(tableOrder(orders, "3", kNow)->id, "c") << "the first open one, in list order";
    EXPECT_EQ(tableOrder(orders, "4", kNow), nullptr);
    EXPECT_EQ(billOrder(orders, "4", "5", kNow)->id, "b") << "a linked table shares its master's";
    // Table 6 has its own open order "e", yet "b" of master table 5 wins because it comes earlier
    // in the list. The table's own order gets no preference.
    EXPECT_EQ(billOrder(orders, "6", "5", kNow)->id, "b")
        << "whichever comes first of the table's and its master's";
    // A table that is not linked is passed as its own master, and the result is then the same as
    // from tableOrder.
    EXPECT_EQ(billOrder(orders, "3", "3", kNow)->id, "c");
}

// Naming is stricter than isTakeawayTable. Takeaway2 with a capital counts as a slot there, but
// here it keeps its raw id as its name and gets the general badge TA. A bare "takeaway" reads as
// slot 1.
TEST(ServerRules, TablesAreNamedAndBadgedByTheirExactIds) {
    struct Case {
        const char* id;
        const char* name;
        const char* badge;
    } cases[] = {
        {"takeaway", "Takeaway 1", "T1"},
        {"takeaway1", "Takeaway 1", "T1"},
        {"takeaway4", "Takeaway 4", "T4"},
        {"Takeaway2", "Takeaway2", "TA"},
        {"外带5", "外带5", "TA"},
        {"7", "Table 7", "#7"},
        {"R", "Table R", "#R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tableDisplayName(QString::fromUtf8(c.id), AppLocale::en()),
                  QString::fromUtf8(c.name));
        EXPECT_EQ(tableBadgeLabel(QString::fromUtf8(c.id)), QString::fromUtf8(c.badge));
    }
    // In other languages only the word is translated; the number is still taken from the id.
    EXPECT_EQ(tableDisplayName("takeaway2", AppLocale::ja()), "テイクアウト 2");
    EXPECT_EQ(tableDisplayName("3", AppLocale::zh()), "桌号 3");
}

// Seconds are cut off, not rounded, so 59 seconds give 0m. Hours never roll over into days: 26
// hours stay 26h 0m. A start that lies in the future gives 0m instead of a negative time, and no
// start at all gives an empty text.
TEST(ServerRules, DurationsAreWholeHoursAndMinutes) {
    struct Case {
        std::optional<Duration> ago;
        const char* text;
    } cases[] = {
        {{}, ""},
        {-Duration::minutes(5), "0m"},
        {Duration::seconds(59), "0m"},
        {Duration::minutes(59), "59m"},
        {Duration::minutes(61), "1h 1m"},
        {Duration::hours(26), "26h 0m"},
    };
    for (const Case& c : cases) {
        // Subtracting the negative five minutes puts the start at 12:05, after kNow.
        const std::optional<DateTime> since =
            c.ago ? std::optional<DateTime>(kNow.subtract(*c.ago)) : std::nullopt;
        EXPECT_EQ(formatDuration(since, kNow), c.text);
    }
}

// Metadata decides as soon as needCutlery holds a value other than null, even one of the wrong
// type: the text "true" counts as no and the message is not asked. A null, unreadable text or a
// list leaves the answer to the message.
TEST(ServerRules, TheCutleryWishComesFromTheMetadataElseTheMessage) {
    struct Case {
        std::optional<const char*> metadata;
        std::optional<const char*> message;
        bool wants;
        const char* guards;
    } cases[] = {
        {R"({"needCutlery":false})", "餐具: 是", false, "the metadata wins over the message"},
        {R"({"needCutlery":true})", {}, true, "a true value"},
        {R"({"needCutlery":"true"})", "餐具: 是", false, "a text is not the truth value"},
        {R"({"needCutlery":null})", "餐具: 是", true, "a null goes on to the message"},
        {"not json", "需要餐具: 是", true, "unreadable metadata goes on to the message"},
        {R"(["needCutlery"])", "餐具: 否", false, "a list, then a message saying no"},
        {{}, {}, false, "nothing at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        Order o = order("1", "takeaway1");
        // A row without metadata or message leaves that field of the order untouched, so the last
        // row tests absent fields and not empty texts.
        if (c.metadata)
            o.metadata = QString::fromUtf8(*c.metadata);
        if (c.message)
            o.message = QString::fromUtf8(*c.message);
        EXPECT_EQ(orderNeedCutlery(o), c.wants);
    }
}

TEST(ServerRules, GuestsShownAreTheChosenCountElseTheBillsElseTwo) {
    Order bill = order("1", "3");
    EXPECT_EQ(shownGuestCount(std::nullopt, nullptr), 2);
    EXPECT_EQ(shownGuestCount(std::nullopt, &bill), 2) << "a bill without a seat count";
    bill.needSeats = 4;
    EXPECT_EQ(shownGuestCount(std::nullopt, &bill), 4);
    // The bill still says 4 here, so the 5 shows that a count chosen at the station goes first.
    EXPECT_EQ(shownGuestCount(5, &bill), 5);
}

// Pricing takes two steps: cartBuffet looks for a plan in the cart and the bill, then cartTotal
// charges the entries under what it found. Dish 800 acts as the plan, and ids lists the dishes the
// plan covers.
TEST(ServerRules, TheCartIsPricedByTheBuffetRuleOfItsBill) {
    MenuItem included = dish("201", 380);
    MenuItem dearer = dish("5", 1000);
    // The discount price is meant to be above the price of 1000, to show that the lower of the two
    // is not picked. With the choice "less" the sum is 1200 - 50 = 1150.
    dearer.discountPrice = 1200;
    dearer.options = QList<MenuOption>{test::option("cut", {test::choice("less", -50)})};
    Order plain = order("o", "3", {orderLine(dish("101", 800))});
    Order buffet = order("b", "3", {orderLine(dish("800", 2980))});
    const QStringList ids = {"201"};
    struct Case {
        QList<CartItem> cart;
        const Order* bill;
        double total;
        const char* guards;
    } cases[] = {
        {{entry(included)}, nullptr, 380, "no bill, no plan: charged"},
        {{entry(included)}, &plain, 380, "a bill without a plan"},
        {{entry(included)}, &buffet, 0, "the bill's plan frees the dish"},
        {{entry(included), entry(dish("800", 2980))}, nullptr, 2980, "a plan in the cart"},
        {{entry(dearer)}, &buffet, 1200, "a discount price above the price counts as it is"},
        {{entry(dearer, TextMap{{"cut", "less"}})}, nullptr, 1150, "a negative choice lowers it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // With 201 and 800 in one cart the plan costs 2980 and the 380 for dish 201 falls away,
        // even without a bill. Dish 5 is not in ids, so it is charged in full under the buffet
        // bill too.
        EXPECT_DOUBLE_EQ(cartTotal(c.cart, cartBuffet(c.cart, ids, c.bill)), c.total);
    }
}

// ---- lines ------------------------------------------------------------------------

OrderItem adjustment(const QString& id, double amount) {
    MenuItem m = dish(id, amount, QStringLiteral("Adjustment"));
    OrderItem l = orderLine(m);
    // Replaces the id that orderLine gives, which has the form "line-A" for dish A, so that tests
    // can name an adjustment by its own id.
    l.id = id;
    return l;
}

// Builds a line that is ready and was finished the given time before kNow. A negative time puts
// the finish in the future, and without one finishedAt is not set here.
OrderItem served(const QString& id, std::optional<Duration> ago) {
    OrderItem l = orderLine(dish(id, 500));
    l.id = id;
    l.status = OrderStatus::ready;
    if (ago)
        l.finishedAt = kNow.subtract(*ago);
    return l;
}

// Reduces lines to their ids, so one comparison checks both which lines are listed and in what
// order.
QStringList ids(const QList<OrderItem>& lines) {
    QStringList out;
    for (const OrderItem& l : lines)
        out << l.id;
    return out;
}

TEST(ServerRules, ServedLinesLeaveAMinuteAfterTheyWereFinished) {
    const Order o =
        order("1", "3",
              {served("59s", Duration::seconds(59)), served("60s", Duration::seconds(60)),
               served("untimed", std::nullopt), served("future", -Duration::seconds(30)),
               orderLine(dish("pending", 700))});
    // The limit is exact: a line finished 59 seconds ago is still listed and one finished 60
    // seconds ago is gone. A line without a finish time, or with one in the future, stays, and a
    // pending line is not touched by the rule.
    EXPECT_EQ(ids(visibleLines(o, false, kNow)),
              (QStringList{"59s", "untimed", "future", "line-pending"}));
    EXPECT_EQ(ids(visibleLines(o, true, kNow)).size(), 5) << "shown while served lines are on";
    EXPECT_EQ(servedCount(o), 4) << "the hidden line still counts as served";
}

TEST(ServerRules, DishesAreListedBeforeAdjustmentsEachInTheirOwnOrder) {
    const Order o = order("1", "3",
                          {adjustment("adj_fee", 500), orderLine(dish("A", 800)),
                           adjustment("adj_off", -300), orderLine(dish("B", 900))});
    // The bill mixes the two sorts as fee, A, discount, B. Listing moves both dishes to the front
    // and keeps A before B and the fee before the discount.
    EXPECT_EQ(ids(visibleLines(o, false, kNow)),
              (QStringList{"line-A", "line-B", "adj_fee", "adj_off"}));
    EXPECT_EQ(lineKind(o.items[0]), LineKind::fee);
    EXPECT_EQ(lineKind(o.items[1]), LineKind::dish);
    EXPECT_EQ(lineKind(o.items[2]), LineKind::discount);
    // The amount keeps its sign, and the sign separates the two kinds of adjustment: -300 is a
    // discount, 500 and 0 are fees.
    EXPECT_EQ(lineAmount(o.items[2]), -300);
    EXPECT_EQ(lineKind(adjustment("adj_zero", 0)), LineKind::fee) << "nothing counts as a fee";
}

TEST(ServerRules, UnfinishedLinesIncludeAdjustmentsStillPending) {
    OrderItem fee = adjustment("adj_fee", 500);
    Order o = order("1", "3", {served("a", Duration::seconds(5)), fee, orderLine(dish("B", 900))});
    // The fee is still pending, so it is returned together with dish B, in the bill's order.
    // Leaving it out would keep an adjustment open after all dishes are served.
    EXPECT_EQ(unfinishedLineIds(o), (QStringList{"adj_fee", "line-B"}));
    // Ready and completed both count as finished, so one line is given each status before the list
    // must come out empty.
    o.items[1].status = OrderStatus::ready;
    o.items[2].status = OrderStatus::completed;
    EXPECT_TRUE(unfinishedLineIds(o).isEmpty());
}

TEST(ServerRules, OptionTextsLeaveOutChoicesTheDishNoLongerHas) {
    const MenuItem m = test::dishWithOptions("12", 900);
    OrderItem line = orderLine(m);
    // "gone" is an option this dish does not have; it has to vanish without leaving a stray comma
    // between L and hot.
    line.selectedOptions = TextMap{{"size", "L"}, {"gone", "x"}, {"spice", "hot"}};
    EXPECT_EQ(lineOptionsText(line, AppLocale::en()), "L, hot") << "in the selection's order";

    const CartItem cart = entry(m, TextMap{{"size", "L"}, {"spice", "mild"}, {"spice2", "x"}});
    // Only the size has a surcharge, so only L shows one. The unknown "spice2" is dropped from
    // cart texts just as from the lines of a bill.
    EXPECT_EQ(cartOptionsText(cart, AppLocale::en(), false), "L (+¥100), mild");
    EXPECT_EQ(cartOptionsText(cart, AppLocale::en(), true), "L, mild")
        << "a dish free under the buffet shows no surcharge";
}

// ---- submitting --------------------------------------------------------------------

SubmitInputs inputs(const QString& table, QList<CartItem> cart) {
    // Starts from the plainest case: no bill, no chosen guest count, and the table as its own
    // master. Tests then change just the fields they are about.
    SubmitInputs in;
    in.tableId = table;
    in.masterTableId = table;
    in.cart = std::move(cart);
    in.locale = AppLocale::en();
    return in;
}

TEST(ServerRules, ADineInTableWithoutABillPlacesAWalkInOrder) {
    SubmitInputs in = inputs("3", {entry(dish("101", 800)), entry(dish("102", 600), {}, true)});
    in.platformOrderId = "UB12"; // typed for a takeaway slot earlier: never goes with table 3
    Submission s = planSubmission(in);
    ASSERT_EQ(s.kind, Submission::Kind::place);
    EXPECT_EQ(s.tableId, "3");
    EXPECT_EQ(s.customerName, "Server Table 3");
    // No guest count was chosen and there is no bill, so the order takes the same 2 that
    // shownGuestCount falls back to.
    EXPECT_EQ(s.needSeats, 2);
    EXPECT_FALSE(s.details.reservationTime) << "a walk-in order is no reservation";
    EXPECT_FALSE(s.details.message);
    EXPECT_FALSE(s.details.metadata);
    EXPECT_FALSE(s.details.platformOrderId);
    EXPECT_FALSE(s.details.phoneNumber);
    EXPECT_EQ(s.details.languageCode, "en");
    EXPECT_FALSE(s.details.scriptCode);
    ASSERT_EQ(s.lines.size(), 2);
    EXPECT_FALSE(s.lines[0].isTakeaway);
    EXPECT_TRUE(s.lines[1].isTakeaway) << "a dine-in portion keeps its own flag";
    EXPECT_EQ(s.lines[0].selectedOptions, TextMap{});
    EXPECT_FALSE(s.lines[0].status) << "lines go to the kitchen as new";

    // The same inputs are planned again, which shows that the chosen 4 replaces the 2 and that a
    // locale with a script is split into two codes.
    in.chosenGuests = 4;
    in.locale = AppLocale::zhHant();
    s = planSubmission(in);
    EXPECT_EQ(s.needSeats, 4);
    EXPECT_EQ(s.details.languageCode, "zh");
    EXPECT_EQ(s.details.scriptCode, "Hant");
}

TEST(ServerRules, ATakeawaySlotPlacesWithItsCutleryAndPlatformId) {
    SubmitInputs in = inputs("takeaway2", {entry(dish("101", 800))});
    in.platformOrderId = "UB12";
    in.needCutlery = false;
    Submission s = planSubmission(in);
    ASSERT_EQ(s.kind, Submission::Kind::place);
    EXPECT_EQ(s.needSeats, 0);
    EXPECT_EQ(s.customerName, "Takeaway 2 #UB12");
    // Metadata is compared as text, so the order of its keys and the lack of blanks are part of
    // what is checked.
    EXPECT_EQ(s.details.metadata, R"({"needCutlery":false,"platformOrderId":"UB12"})");
    EXPECT_EQ(s.details.message, "Platform Order ID: UB12 | Tableware / Cutlery: No Cutlery");
    EXPECT_EQ(s.details.platformOrderId, "UB12");
    EXPECT_TRUE(s.lines[0].isTakeaway) << "every portion of a slot is taken away";

    // An id of blanks counts as none. It must disappear from all four places at once: the customer
    // name, the metadata, the message and the field of its own.
    in.platformOrderId = "  ";
    in.needCutlery = true;
    s = planSubmission(in);
    EXPECT_EQ(s.customerName, "Takeaway 2");
    EXPECT_EQ(s.details.metadata, R"({"needCutlery":true})");
    EXPECT_EQ(s.details.message, "Tableware / Cutlery: Provide Cutlery");
    EXPECT_FALSE(s.details.platformOrderId);
}

// An update goes out only for a count that was chosen and differs from the bill's: 5 against 3
// sends 5, 3 against 3 sends nothing. A chosen 2 is sent to a bill without a count, although 2
// would be shown there anyway.
TEST(ServerRules, AnAdditionCarriesTheGuestCountOnlyWhenItChanged) {
    struct Case {
        std::optional<int> chosen;
        std::optional<int> billSeats;
        std::optional<int> update;
    } cases[] = {
        {5, 3, 5},
        {3, 3, std::nullopt},
        {std::nullopt, 3, std::nullopt},
        {2, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SubmitInputs in = inputs("3", {entry(dish("101", 800))});
        in.bill = order("o1", "3");
        in.bill->needSeats = c.billSeats;
        in.chosenGuests = c.chosen;
        const Submission s = planSubmission(in);
        ASSERT_EQ(s.kind, Submission::Kind::append);
        EXPECT_EQ(s.orderId, "o1");
        EXPECT_FALSE(s.message);
        EXPECT_EQ(s.guestUpdate, c.update);
    }
}

TEST(ServerRules, ATakeawayAdditionCarriesTheMessageButNoMetadata) {
    SubmitInputs in = inputs("takeaway1", {entry(dish("101", 800))});
    in.bill = order("o1", "takeaway1");
    in.platformOrderId = "X9";
    // A count is set on purpose, to show that a slot ignores it even though its bill has no seat
    // count to match.
    in.chosenGuests = 4;
    const Submission s = planSubmission(in);
    ASSERT_EQ(s.kind, Submission::Kind::append);
    EXPECT_EQ(s.message, "Platform Order ID: X9 | Tableware / Cutlery: Provide Cutlery");
    EXPECT_FALSE(s.guestUpdate) << "takeaway slots have no guest count";
    EXPECT_FALSE(s.details.metadata);
}

TEST(ServerRules, ALinkedTablesNewOrderGoesToItsMaster) {
    SubmitInputs in = inputs("6", {entry(dish("101", 800))});
    in.masterTableId = "5";
    const Submission s = planSubmission(in);
    // Both the table id and the customer name come from the master, so nothing in the order's
    // heading points to table 6.
    EXPECT_EQ(s.tableId, "5");
    EXPECT_EQ(s.customerName, "Server Table 5");
}

// ---- quick add ---------------------------------------------------------------------

MenuItem named(const QString& id, const QString& english, const QString& japanese = {}) {
    MenuItem m = dish(id, 500);
    m.names = LanguageMap{{"en", english}};
    // Without a Japanese name the map gets no "ja" entry at all, rather than an empty name.
    if (!japanese.isEmpty())
        m.names.insert("ja", japanese);
    return m;
}

TEST(ServerRules, QuickAddFindsByIdThenWholeNameThenPartOfAName) {
    MenuItem soldOut = named("55", "Sold Out Soup");
    soldOut.soldOutIndefinite = true;
    // The menu order is part of the test: Beef Bowl stands before beef, and 12 Wings before dish
    // 12. A single pass that took the first match of any sort would return the wrong dish for
    // both.
    const QList<MenuItem> menu = {named("7", "Beef Bowl"),       named("8", "beef"),
                                  named("9", "12 Wings"),        named("12", "Twelve"),
                                  named("21", "Miso", "味噌汁"), soldOut};
    struct Case {
        const char* typed;
        std::optional<const char*> found;
        const char* guards;
    } cases[] = {
        {"  #12  ", "12", "blanks and one # dropped; the id pass first"},
        {"BEEF", "8", "a whole name in any case before a name that contains it"},
        {"wings", "9", "part of a name"},
        {"味噌", "21", "a name in another language"},
        {"soup", "55", "a sold-out dish is found too"},
        {"xyz", std::nullopt, "nothing"},
        {"#", std::nullopt, "a lone # is no code"},
        {"   ", std::nullopt, "blanks"},
        {"##12", std::nullopt, "only one # is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // The typed text is first reduced to a code, then searched. An empty code must find
        // nothing, since an empty text is part of every name and would otherwise match the first
        // dish.
        const MenuItem* found = findQuickAddDish(menu, quickAddCode(QString::fromUtf8(c.typed)));
        if (!c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        // Ends the test on a null result, because the next line reads through the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, QString::fromUtf8(*c.found));
    }
    const QList<MenuItem> noTwelve = {named("1", "Rice"), named("9", "12 Wings")};
    EXPECT_EQ(findQuickAddDish(noTwelve, "12")->id, "9") << "the third pass finds 12 Wings";
}

// The cursor moves back by the number of characters dropped before it. In "ub 12" the blank goes,
// so 5 becomes 4; in "a b" the blank lies behind the cursor, which stays at 1.
TEST(ServerRules, ThePlatformIdFieldKeepsOnlyIdCharactersUpperCased) {
    struct Case {
        const char* typed;
        int cursor;
        waiter::FieldText result;
    } cases[] = {
        {"ub 12", 5, {"UB12", 4}}, {"ab-1_#x", 7, {"AB-1_#X", 7}}, {"a b", 1, {"AB", 1}},
        {"a!b", 2, {"AB", 1}},     {"券12", 1, {"12", 0}},         {"", 0, {"", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(filterPlatformOrderId(QString::fromUtf8(c.typed), c.cursor), c.result);
    }
}

} // namespace
} // namespace talvorin::waiter
