// The surcharge and discount dialog's rules: which tables it offers and
// marks as dining, how it names them, which amounts it reads and the order
// in which it checks its fields.
#include "widgets/custom_adjustment_rules.h"

#include <gtest/gtest.h>

#include <cmath>

// GoogleTest finds PrintTo through the namespace of its argument, so the overload must sit where
// QString does. The macros open that namespace when Qt is built with one and otherwise expand to
// nothing. Failed comparisons then show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace talvorin {
namespace {

using namespace adjustmentdialog;

const DateTime kNow = DateTime::local(2026, 3, 8, 12, 0);

// An unpaid order without a reservation, created at 11:40. The cases below change only the
// property they are about, and none needs items, so a bill counts as open without them.
Order order(const QString& id, const QString& table) {
    Order o;
    o.id = id;
    o.tableId = table;
    o.createdAt = kNow.subtract(Duration::minutes(20));
    return o;
}

// Writes the choices as one line, with a star before each dining table: "*3 1 2" means 3 dines and
// comes first. A single comparison then covers membership, order and mark.
QString describe(const QList<TableChoice>& choices) {
    QStringList parts;
    for (const TableChoice& c : choices)
        parts << (c.dining ? QStringLiteral("*") : QString()) + c.tableId;
    return parts.join(QLatin1Char(' '));
}

TEST(AdjustmentTables, TheStoresTablesAndTheTablesOfOpenBillsDiningFirst) {
    Order paidDineIn = order("p", "5");
    paidDineIn.isPaid = true;
    Order paidTakeaway = order("t", "takeaway2");
    paidTakeaway.isPaid = true;
    Order farReservation = order("far", "R7");
    // Twenty hours ahead is 08:00 the next day, past the 12-hour limit, while the other
    // reservation at 15:00 today lies within it.
    farReservation.reservationTime = kNow.add(Duration::hours(20));
    Order nearReservation = order("near", "R1");
    nearReservation.reservationTime = kNow.add(Duration::hours(3));
    Order cancelled = order("c", "9");
    cancelled.status = OrderStatus::cancelled;
    // What is offered when no open bill changes the list. The other rows move tables to the front
    // of this list or add ones it does not have, such as R1, 12 and A1.
    const QString store = "1 2 3 4 5 6 7 8 takeaway1 takeaway2 takeaway3 takeaway4";

    struct Case {
        const char* fault;
        QList<Order> orders;
        // Maps a linked table to its master: {"6", "4"} means table 6 shares the bill of table 4.
        QHash<QString, QString> masterOf;
        QString expected;
    };
    // The sorting row tells numeric from text order, since "12" would come before "3" as text. A1
    // is no number, so it follows both, yet it stays ahead of the tables without a bill.
    const QList<Case> cases = {
        {"no open bill: the store's own tables, no invented \"03\" beside \"3\"", {}, {}, store},
        {"an open bill puts its table first, with its dot",
         {order("o", "3")}, {}, "*3 1 2 4 5 6 7 8 takeaway1 takeaway2 takeaway3 takeaway4"},
        {"paid bills take no adjustment, dine-in or takeaway", {paidDineIn, paidTakeaway}, {},
         store},
        {"a reservation beyond 12 hours is no bill yet; a closer one is, and is offered",
         {farReservation, nearReservation}, {},
         "*R1 1 2 3 4 5 6 7 8 takeaway1 takeaway2 takeaway3 takeaway4"},
        {"a cancelled order's table is not offered", {cancelled}, {}, store},
        {"numbers sort by value, so 12 follows 3 and both come before the rest",
         {order("a", "12"), order("b", "3"), order("c", "A1")}, {},
         "*3 *12 *A1 1 2 4 5 6 7 8 takeaway1 takeaway2 takeaway3 takeaway4"},
        {"a linked table shares its master's bill, so it dines too",
         {order("m", "4")}, {{"6", "4"}},
         "*4 *6 1 2 3 5 7 8 takeaway1 takeaway2 takeaway3 takeaway4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(describe(tableChoices(c.orders, c.masterOf, kNow)), c.expected);
    }
}

TEST(AdjustmentTables, TheDiningHintFollowsTheBillTheCommandWouldJoin) {
    Order paid = order("paid", "3");
    paid.isPaid = true;
    const QList<Order> orders = {paid, order("open", "5")};
    struct Case {
        const char* what;
        QString table;
        // Without an id, an open bill at the table is enough. With one, only that order counts:
        // "gone" joins nothing although table 5 has an open bill, so there is no fall-back to the
        // table.
        std::optional<QString> orderId;
        bool joins;
    };
    const QList<Case> cases = {
        {"a table with an open bill", "5", std::nullopt, true},
        {"a table whose only bill is paid", "3", std::nullopt, false},
        {"a card's open order", "5", QString("open"), true},
        {"a card's order that was paid meanwhile", "3", QString("paid"), false},
        {"a card's order that left the list", "5", QString("gone"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinsBill(orders, {}, c.table, c.orderId, kNow), c.joins) << c.what;
}

TEST(AdjustmentTables, NamesKeepTablesAndTakeawaySlotsApart) {
    // Only purely numeric ids are padded to two digits, so "3" and "03" read alike while "R5"
    // stays as it is. Takeaway ids are matched despite case and outer blanks, and a trailing
    // number is kept as the slot, but the A in 外带A is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "03号桌"},      {"03", "03号桌"},          {"12", "12号桌"},
        {"R", "R桌"},         {"R5", "R5桌"},            {"takeaway", "外卖/自取"},
        {"takeaway2", "外卖/自取 2"}, {" Takeaway3", "外卖/自取 3"}, {"外卖", "外卖/自取"},
        {"外带A", "外卖/自取"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(formatTableName(QString::fromUtf8(id)), QString::fromUtf8(name)) << id;
    EXPECT_EQ(confirmText(QString("5")), "确认添加至 05号桌");
    EXPECT_EQ(confirmText(std::nullopt), "确认添加");
}

TEST(AdjustmentAmount, OnlyPlainPositiveAmountsUpToTheLimitRead) {
    // An empty second value means the text is refused. Full-width digits read like plain ones, so
    // "０１５０" gives 150. The limit of 1000000 is itself allowed, at most two decimals are, and a
    // point needs digits on both sides. Signs and exponents are refused even where the number
    // would be in range, as with "+5" and "1e3".
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1000", 1000.0},   {" 12.5 ", 12.5},   {"０１５０", 150.0}, {"9.99", 9.99},
        {"1000000", 1e6},   {"1000000.01", {}}, {"0", {}},         {"0.00", {}},
        {"-5", {}},         {"+5", {}},         {"abc", {}},       {"", {}},
        {"inf", {}},        {"nan", {}},        {"1e400", {}},     {"1e3", {}},
        {"1.2.3", {}},      {"1.234", {}},      {"5.", {}},        {".5", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseAmount(QString::fromUtf8(text)), expected) << text;
}

TEST(AdjustmentSubmission, TheChecksRunInOrderAndTheAmountIsSignedByType) {
    struct Case {
        const char* name;
        const char* amount;
        bool discount;
        std::optional<QString> table;
        const char* message; // empty: passes
        double amountSent;
    };
    // The first row breaks all three rules and the second two, so their messages prove the order:
    // name, amount, table. In the third row a typed minus is refused even for a discount, because
    // the sign comes from the type alone.
    const QList<Case> cases = {
        {"  ", "abc", false, std::nullopt, "请输入费用或折扣名称", 0},
        {"Fee", "0", false, std::nullopt, "请输入大于 0 的有效金额", 0},
        {"Fee", "-5", true, QString("3"), "请输入大于 0 的有效金额", 0},
        {"Fee", "100", false, std::nullopt, "请选择目标桌位", 0},
        {"Fee", "100", false, QString("  "), "请选择目标桌位", 0},
        {" 包厢服务费 ", "1500", false, QString("3"), "", 1500},
        {"结账抹零", "100", true, QString("takeaway1"), "", -100},
        {"Sorry", "12.5", true, QString("3"), "", -12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = checkSubmission(QString::fromUtf8(c.name),
                                                QString::fromUtf8(c.amount), c.discount, c.table);
        EXPECT_EQ(checked.message, QString::fromUtf8(c.message));
        // A message and a submission exclude each other: an empty message must come with a
        // submission, and any other message without one.
        ASSERT_EQ(checked.submission.has_value(), *c.message == '\0');
        if (checked.submission) {
            // The name is sent without its outer blanks, so " 包厢服务费 " arrives as "包厢服务费".
            EXPECT_EQ(checked.submission->name, QString::fromUtf8(c.name).trimmed());
            // Dereferencing the table is valid because the rows expected to pass all name one.
            EXPECT_EQ(checked.submission->tableId, *c.table);
            EXPECT_DOUBLE_EQ(checked.submission->amount, c.amountSent);
        }
    }
}

TEST(AdjustmentPresets, LabelsMarksAndTheNameSwap) {
    const QList<Preset>& all = presets();
    // An ASSERT, because the checks below index up to all[6].
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(presetChipLabel(all[2]), "包厢服务费 (+¥1500)");
    EXPECT_EQ(presetChipLabel(all[6]), "结账抹零 (-¥100)");
    EXPECT_TRUE(presetMatches(all[6], "结账抹零", "100", true));
    EXPECT_FALSE(presetMatches(all[6], "结账抹零", "100", false)) << "the kind must match too";
    // The amount is compared as text, so "100.0" does not mark the preset although it has the same
    // value as "100".
    EXPECT_FALSE(presetMatches(all[6], "结账抹零", "100.0", true));

    // The second argument is true for a discount. Only the other type's default name is swapped,
    // so a default that already fits the new type stays.
    EXPECT_EQ(nameAfterTypeSwitch("延时费", true), "优惠折扣");
    EXPECT_EQ(nameAfterTypeSwitch("优惠折扣", false), "延时费");
    EXPECT_EQ(nameAfterTypeSwitch("优惠折扣", true), "优惠折扣");
    EXPECT_EQ(nameAfterTypeSwitch("开瓶费", true), "开瓶费") << "a typed name is the user's";
}

} // namespace
} // namespace talvorin
