// What an order card of the cashier station says: table names, titles,
// the metadata block, price lines, line rows and the status element.
#include "cashier_fixtures.h"
#include "screens/cashier/cashier_card_rules.h"

#include <QStringList>

using namespace talvorin;
using namespace talvorin::cashier;
using namespace talvorin::test;

namespace {

// The context keeps a pointer to the object english() refers to, so copies share those texts.
// Linked tables and buffet ids are not set here; a test that needs them fills in its own copy.
CardContext englishContext() {
    CardContext c;
    c.now = cashierNow();
    c.locale = AppLocale::en();
    c.l10n = &english();
    return c;
}

// The rules are tried in order and the first match wins: "Takeaway2" misses the exact slot names
// but still counts as takeaway, while " takeaway1" misses both rules and falls through to the
// plain table name, blank included.
TEST(CashierTableNames, FirstFittingRuleNamesTheTable) {
    struct Case {
        const char* id;
        QStringList children;
        const char* name;
        const char* guards;
    } cases[] = {
        {"takeaway", {}, "Takeaway 1", "the bare slot is the first slot"},
        {"takeaway1", {}, "Takeaway 1", "slot 1"},
        {"takeaway3", {}, "Takeaway 3", "slot 3"},
        {"Takeaway2", {}, "Takeaway", "slot names compare exactly; capitals are another slot"},
        {"外带5", {}, "Takeaway", "a Chinese takeaway id"},
        {" takeaway1", {}, "Table  takeaway1", "a leading blank is no takeaway slot"},
        {"R", {}, "Reservation", "R alone is the reservation"},
        {"R1", {}, "Table R1", "R1 is a table"},
        {"3", {"4", "5"}, "Table 3 (🔗并: 4, 5号)", "a master lists its children"},
        {"7", {}, "Table 7", "a plain table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " — " + c.guards);
        // The table holds UTF-8 literals with Chinese characters and an emoji, so the id and the
        // expected name are both decoded with fromUtf8 before they are compared.
        EXPECT_EQ(getTableDisplayName(QString::fromUtf8(c.id), c.children, english()),
                  QString::fromUtf8(c.name));
    }
}

TEST(CashierTitles, TakeawayTitlesCarryThePlatformNumberAndEveryTitleTheShownTotal) {
    CardContext context = englishContext();
    // Links table 4 to table 3, which is what puts the child list into the dine-in title.
    context.linkedChildren.insert("3", {"4"});
    Order dineIn = orderOf("1024", "3", {lineOf("a", dish("101", 800))});
    dineIn.message = "Platform Order ID: UB-7"; // not shown for a dine-in table
    EXPECT_EQ(getOrderCardTitle(dineIn, context), "Order #1024 - Table 3 (🔗并: 4号) - ¥800");

    Order takeaway = orderOf("1025", "takeaway2", {lineOf("a", dish("101", 1200.5))});
    // The platform number comes from the platformOrderId key of the metadata JSON; the metadata
    // test below finds it in the message text instead.
    takeaway.metadata = R"({"needCutlery":false,"platformOrderId":"UE-88"})";
    EXPECT_EQ(getOrderCardTitle(takeaway, context), "Order #1025 - Takeaway 2 #UE-88 - ¥1201")
        << "whole yen, halves away from zero";

    // A buffet order shows its lines priced again, not the store's total.
    Order buffet = orderOf("1026", "5", {lineOf("p", dish("800", 2980)), lineOf("a", dish("101", 800))});
    // The same sum orderOf has already set, 2980 + 800. The title must show 2980, because dish 101
    // is on the buffet list and counts as zero when the lines are priced again.
    buffet.total = 3780;
    context.buffetItemIds = {"101"};
    EXPECT_EQ(getOrderCardTitle(buffet, context), "Order #1026 - Table 5 - ¥2980");
}

// For "zh" the script picks the name: Hant gives the traditional one, no script the simplified
// one. A code without a known name is shown as it is, and a missing code reads "Unknown".
TEST(CashierTexts, LanguageNamesAndReservationDistance) {
    EXPECT_EQ(getLanguageName(QString("zh"), QString("Hant")), "繁體中文");
    EXPECT_EQ(getLanguageName(QString("zh"), std::nullopt), "简体中文");
    EXPECT_EQ(getLanguageName(QString("ko"), std::nullopt), "한국어");
    EXPECT_EQ(getLanguageName(QString("fr"), std::nullopt), "fr");
    EXPECT_EQ(getLanguageName(std::nullopt, std::nullopt), "Unknown");

    const DateTime at = DateTime::local(2026, 3, 8, 19, 0);
    // 26 * 60 + 30 is 1590 minutes. The distance is given in whole hours with the rest dropped, so
    // 26.5 must not be rounded up to 27.
    const DateTime seen = at.subtract(Duration::minutes(26 * 60 + 30));
    EXPECT_EQ(formatReservationTimeWithDistance(at, english(), true, seen),
              "Meal Time: 3/8 19:00 (约 26 小时后)")
        << "26.5 hours ahead is cut to 26";
    EXPECT_EQ(formatReservationTimeWithDistance(at, english(), false, seen), "Meal Time: 3/8 19:00");
}

// Reduces the lines to their kinds in the same order, so one comparison checks which lines exist,
// how often and in which sequence.
QList<MetaLine::Kind> kindsOf(const QList<MetaLine>& lines) {
    QList<MetaLine::Kind> kinds;
    for (const MetaLine& l : lines)
        kinds << l.kind;
    return kinds;
}

TEST(CashierMetadata, EveryLineAppearsOnlyWhenItHasSomethingToSay) {
    using K = MetaLine::Kind;
    const CardContext context = englishContext();
    const DateTime now = cashierNow();

    // An explicit nullopt takes away the creation time of 11:30 that orderOf would fill in.
    Order bare = orderOf("1", "3", {}, std::nullopt);
    const QList<MetaLine> bareLines = buildOrderMetadata(bare, context, false);
    ASSERT_EQ(bareLines.size(), 1) << "no lines and no creation time: only the count line";
    EXPECT_EQ(bareLines[0], (MetaLine{K::summary, "0 items - ¥0"}));

    OrderItem first = lineOf("a", dish("101", 800), OrderStatus::ready,
                             now.subtract(Duration::minutes(10)));
    // 11:20 is earlier than the order's own creation time of 11:30, so the expected "Ordered at"
    // can come only from this line.
    first.createdAt = now.subtract(Duration::minutes(40));
    OrderItem later = lineOf("b", dish("102", 1200), OrderStatus::ready,
                             now.subtract(Duration::minutes(2)));
    // Finished at 12:00, later than the 11:58 of the line before it. If completed lines counted,
    // "Last dish ready" would show 12:00.
    OrderItem served = lineOf("c", dish("103", 1200), OrderStatus::completed, now);
    // The fourth line is still pending, yet the last ready time is shown: it does not wait for the
    // whole order to be done.
    Order full = orderOf("2", "takeaway1", {first, later, served, lineOf("d", dish("104", 800))});
    full.customerName = "Sato";
    full.phoneNumber = "090-1111-2222";
    full.languageCode = "zh";
    full.scriptCode = "Hant";
    full.operatorName = "Yui";
    full.reservationTime = DateTime::local(2026, 3, 8, 18, 30);
    // This text feeds two lines: the platform number is read out of it, and it also appears whole
    // as the order message.
    full.message = "Platform ID: UB-7";
    full.metadata = R"({"needCutlery":true})";
    // Equals the sum of the four lines, 800 + 1200 + 1200 + 800.
    full.total = 4000;
    const QList<MetaLine> lines = buildOrderMetadata(full, context, false);
    EXPECT_EQ(kindsOf(lines), (QList<K>{K::orderedAt, K::lastDishReady, K::platformId, K::summary,
                                        K::contact, K::language, K::operatorName, K::reservation,
                                        K::message, K::metadata}));
    EXPECT_EQ(lines[0].text, "Ordered at: 3/8 11:20") << "the earliest line's time";
    EXPECT_EQ(lines[1].text, "Last dish ready: 3/8 11:58")
        << "the latest ready line; completed lines do not count";
    EXPECT_EQ(lines[2].text, "Platform / Order #: #UB-7");
    EXPECT_EQ(lines[3].text, "Sato | 4 items - ¥4000");
    EXPECT_EQ(lines[4].text, "Contact: 090-1111-2222");
    EXPECT_EQ(lines[5].text, "Language: 繁體中文");
    EXPECT_EQ(lines[6].text, "Operator: Yui");
    EXPECT_EQ(lines[7].text, "Meal Time: 3/8 18:30");
    EXPECT_EQ(lines[8].text, "Order Message: Platform ID: UB-7");
    EXPECT_EQ(lines[9].text, R"({"needCutlery":true})");

    // A dine-in table shows no platform number; blank texts count as none.
    Order dineIn = full;
    dineIn.tableId = "3";
    // Two blanks count as no name, so the summary loses its "Sato | " prefix; the empty operator
    // name below drops its line altogether.
    dineIn.customerName = "  ";
    dineIn.operatorName = "";
    const QList<MetaLine> dineInLines = buildOrderMetadata(dineIn, context, true);
    EXPECT_FALSE(kindsOf(dineInLines).contains(K::platformId));
    EXPECT_FALSE(kindsOf(dineInLines).contains(K::operatorName));
    // The summary is searched by kind and not by index, because it moves up when the platform line
    // above it is missing.
    EXPECT_TRUE(std::any_of(dineInLines.begin(), dineInLines.end(), [](const MetaLine& l) {
        return l.kind == K::summary && l.text == "4 items - ¥4000";
    }));
}

// Works on a copy and returns it, so the dish passed in stays as it was. Each call appends a new
// option group with a single choice; a second call with the same option id would add a second
// group, not a second choice.
MenuItem withChoice(MenuItem m, const QString& option, const QString& optionName,
                    const QString& choice, const QString& choiceName, double adj) {
    OptionChoice c{choice, LanguageMap{{"en", choiceName}}, adj};
    if (!m.options)
        m.options = QList<MenuOption>{};
    m.options->append(MenuOption{option, LanguageMap{{"en", optionName}}, {c}});
    return m;
}

TEST(CashierPrices, TheFirstFittingCaseWritesTheLine) {
    using K = PriceLine::Kind;
    MenuItem sized = withChoice(dish("101", 800), "size", "Size", "L", "Large", 150);
    MenuItem discounted = sized;
    // With the 150 for size L, the charged price is 700 + 150 = 850 and the struck one 800 + 150 =
    // 950.
    discounted.discountPrice = 700;
    OrderItem discountedLine = lineOf("d", discounted);
    discountedLine.selectedOptions = TextMap{{"size", "L"}};

    struct Case {
        OrderItem line;
        bool buffetOrder;
        // Holds the kind, the text to show and the struck price; only the discounted row fills the
        // last one.
        PriceLine price;
        const char* guards;
    } cases[] = {
        {lineOf("a", dish("101", 800)), false, {K::plain, "¥800", {}}, "a plain dish"},
        {lineOf("f", dish("101", 800)), true, {K::buffetFree, "Buffet (¥0)", {}},
         "an included dish of a buffet order"},
        {lineOf("n", dish("101", 800)), false, {K::plain, "¥800", {}},
         "an included dish outside a buffet is charged"},
        {lineOf("m", adjustment("discount", -500)), false, {K::adjustmentMinus, "-¥500", {}},
         "a discount"},
        {lineOf("z", adjustment("zero", 0)), false, {K::adjustmentPlus, "+¥0", {}},
         "a zero adjustment is a plus"},
        {lineOf("p", adjustment("fee", 300)), false, {K::adjustmentPlus, "+¥300", {}}, "a fee"},
        {discountedLine, false, {K::discounted, "¥850", "¥950"},
         "the struck price and the charged one both include the options"},
    };
    // Being on this list is not enough for a free dish. The rows "f" and "n" hold the same dish,
    // and only the one in a buffet order is free.
    const QStringList buffetIds = {"101"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        Order order = orderOf("1", "3", {c.line});
        // Dish 800 stands for the buffet plan, and its line is what turns the order into a buffet
        // order. It goes in front; the price is still asked for c.line.
        if (c.buffetOrder)
            order.items.prepend(lineOf("plan", dish("800", 2980)));
        EXPECT_EQ(buildOrderItemPrice(c.line, order, buffetIds, AppLocale::en()), c.price);
    }
    Order buffet = orderOf("1", "3", {lineOf("plan", dish("800", 2980)), lineOf("f", dish("101", 0))});
    EXPECT_EQ(buildOrderItemPrice(buffet.items[1], buffet, buffetIds, AppLocale::ja()).text,
              "食べ放題対象 (¥0)");
    EXPECT_EQ(buildOrderItemPrice(buffet.items[1], buffet, buffetIds, AppLocale::zhHant()).text,
              "自助免费 (¥0)");
}

TEST(CashierPrices, OptionsFollowTheSelectionAndShowOnlyPositiveSurcharges) {
    MenuItem m = withChoice(dish("101", 800), "size", "Size", "L", "Large", 150);
    // This second group has a negative adjustment of 20. It must show neither a minus nor a
    // "(+¥…)" suffix, only the choice's name.
    m = withChoice(m, "ice", "Ice", "none", "No ice", -20);
    OrderItem l = lineOf("a", m);
    // The dish lists size before ice, while the expected text starts with ice: the order of the
    // selection decides. "ghost" and "size2" are unknown to the dish and come out as raw ids.
    l.selectedOptions = TextMap{{"ice", "none"}, {"size", "L"}, {"ghost", "x"}, {"size2", "y"}};
    // An option the dish lacks, and a choice the option lacks, show their ids.
    OrderItem unknownChoice = lineOf("b", m);
    // The option is known and the choice is not, so the text mixes the option's name with the
    // choice's id and adds no surcharge.
    unknownChoice.selectedOptions = TextMap{{"size", "XL"}};
    EXPECT_EQ(buildOrderItemOptions(l, AppLocale::en()),
              "Ice: No ice, Size: Large (+¥150), ghost: x, size2: y");
    EXPECT_EQ(buildOrderItemOptions(unknownChoice, AppLocale::en()), "Size: XL");
    EXPECT_EQ(buildOrderItemOptions(lineOf("c", m), AppLocale::en()), "");
}

TEST(CashierLineRows, RowsFollowTheDisplayOrderWithStatusAndDeleteButtons) {
    const DateTime now = cashierNow();
    // Finished at 11:57, the time the row has to show. It is put first in the order, but its row
    // is expected after the pending one.
    OrderItem ready = lineOf("r", dish("102", 800), OrderStatus::ready, now.subtract(Duration::minutes(3)));
    ready.operatorName = "Kenji";
    OrderItem pending = lineOf("p", dish("101", 800));
    pending.isTakeaway = true;
    // Completed without a finish time, so the row falls back to the status text and finishedText
    // stays false.
    OrderItem completed = lineOf("c", dish("103", 800), OrderStatus::completed);
    // The fee line is pending like "p" but is expected as the last row, so an adjustment does not
    // sort with the open dishes.
    Order order = orderOf("1", "3", {ready, pending, completed, lineOf("f", adjustment("fee", 300))});

    const QList<LineRow> rows = buildLineRows(order, englishContext());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].lineId, "p");
    EXPECT_EQ(rows[0].name, "#101 Dish 101");
    EXPECT_TRUE(rows[0].takeaway);
    EXPECT_EQ(rows[0].status, "Status: Pending");
    EXPECT_FALSE(rows[0].done);
    EXPECT_EQ(rows[1].lineId, "r");
    EXPECT_EQ(rows[1].status, "Finished at: 3/8 11:57 by Kenji");
    EXPECT_TRUE(rows[1].finishedText);
    EXPECT_EQ(rows[2].status, "Status: Completed") << "done without a finish time";
    EXPECT_TRUE(rows[2].done);
    EXPECT_FALSE(rows[2].finishedText);
    EXPECT_EQ(rows[3].name, "fee") << "adjustments carry no dish number";
    for (const LineRow& row : rows)
        EXPECT_TRUE(row.deletable);

    // Deleting is refused when the order is paid or completed, either one being enough; an unpaid
    // order may lose lines even when all is ready.
    struct Case {
        bool paid;
        OrderStatus status;
        bool deletable;
    } cases[] = {
        {true, OrderStatus::pending, false},
        {false, OrderStatus::completed, false},
        {false, OrderStatus::ready, true},
    };
    for (const auto& c : cases) {
        // Works on a copy of the four-line order, so each case starts from the same lines and the
        // flag is checked on every row.
        Order o = order;
        o.isPaid = c.paid;
        o.status = c.status;
        for (const LineRow& row : buildLineRows(o, englishContext()))
            EXPECT_EQ(row.deletable, c.deletable) << "paid " << c.paid;
    }
}

// Payment comes first: an unpaid order gets the pay button, takeaway or not. Once paid, a takeaway
// order that is not completed offers the archive, and the remaining paid orders show a label that
// cannot be paid again.
TEST(CashierStatusElement, SettledTakeawayOrdersOfferTheArchiveAndOthersShowTheirState) {
    using K = StatusElement::Kind;
    using L = StatusElement::Look;
    const DateTime now = cashierNow();
    // Takes the order by value, so the const samples below can be reused with different payment
    // and status.
    auto with = [](Order o, bool paid, OrderStatus status) {
        o.isPaid = paid;
        o.status = status;
        return o;
    };
    // The order's status stays pending in the cases while its line is preparing; the line's state
    // must show through as "Preparing".
    const Order cooking = orderOf("1", "3", {lineOf("a", dish("101", 800), OrderStatus::preparing)});
    const Order allReady = orderOf("2", "3", {lineOf("a", dish("101", 800), OrderStatus::ready, now)});
    const Order waiting = orderOf("3", "3", {lineOf("a", dish("101", 800))});
    const Order takeawayReady =
        orderOf("4", "takeaway1", {lineOf("a", dish("101", 800), OrderStatus::ready, now)});
    struct Case {
        Order order;
        StatusElement element;
        const char* guards;
    } cases[] = {
        {with(waiting, false, OrderStatus::pending), {K::payButton, L::teal, "Pending·Pay"},
         "unpaid and waiting"},
        {with(cooking, false, OrderStatus::pending), {K::payButton, L::blue, "Preparing·Pay"},
         "a pending order with a line cooking is preparing"},
        {with(allReady, false, OrderStatus::ready), {K::payButton, L::orange, "Ready·Pay"},
         "ready and unpaid rings the bell"},
        {with(cooking, true, OrderStatus::pending), {K::settledLabel, L::blue, "Preparing·Paid"},
         "paid while cooking"},
        {with(allReady, true, OrderStatus::ready), {K::settledLabel, L::green, "Ready·Paid"},
         "paid dine-in, all ready: completed shows the ready text"},
        {with(takeawayReady, false, OrderStatus::ready), {K::payButton, L::orange, "Ready·Pay"},
         "an unpaid takeaway order is paid first"},
        {with(takeawayReady, true, OrderStatus::ready),
         {K::completeArchive, L::green, "Complete & Archive"},
         "paid takeaway, not completed"},
        {with(takeawayReady, true, OrderStatus::completed), {K::settledLabel, L::green, "Ready·Paid"},
         "archived takeaway"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        EXPECT_EQ(buildStatusElement(c.order, english()), c.element);
    }
}

} // namespace
