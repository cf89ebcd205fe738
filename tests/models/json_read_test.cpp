// The shared lenient readers of orders and partial order updates.
#include "models/json_read.h"

#include "test_json.h"

using namespace talvorin;
using namespace talvorin::jsonread;
using talvorin::test::parse;

namespace {

// The value is kept as JSON text and parsed inside the loop, so one table can hold rows of any
// JSON kind, null, lists and maps included. Mind the inner quotes when adding a row: without them
// 1 is a number, with them it is a text, and the two take different paths in the reader.
struct TruthCase {
    const char* json; // the value, as JSON text
    bool expected;
    const char* guards;
};

// The accepted forms are the truth value, a number equal to 1 and the exact texts true and 1. The
// rest reads as false and raises no error, so a caller cannot tell a refused value from a plain
// false.
TEST(TruthOf, OneRuleForOrdersLinesAndPartialUpdates) {
    const TruthCase cases[] = {
        {"true", true, "the truth value"},
        {"1", true, "the number 1"},
        {"1.0", true, "the real 1.0 is the number 1"},
        {"\"true\"", true, "the text true"},
        {"\"1\"", true, "the text 1 (also in partial updates, mended)"},
        {"false", false, "false"},
        {"0", false, "0"},
        {"2", false, "other numbers"},
        {"\"TRUE\"", false, "capitals are not accepted"},
        {"\"True\"", false, "capitals are not accepted"},
        {"\"yes\"", false, "yes is no truth value"},
        {"\" 1\"", false, "no trimming"},
        {"\"\"", false, "the empty text"},
        {"null", false, "null"},
        {"[1]", false, "a list"},
        {"{}", false, "a map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " — " + c.guards);
        // truthOf takes a pointer, so the parsed value needs a name that lives until the call is
        // over. The null pointer after the loop stands for a key that is not there, which no JSON
        // text in the table could express.
        const auto v = parse(c.json);
        EXPECT_EQ(truthOf(&v), c.expected);
    }
    EXPECT_FALSE(truthOf(nullptr)) << "a missing key";
}

struct DecimalCase {
    const char* text;
    // An empty optional means "not a number" and stays distinct from a real 0. The expected values
    // can be compared exactly because each of them, such as 12.5 or -3.25, has an exact binary
    // form; a row with 0.1 would lean on rounding.
    std::optional<double> expected;
    const char* guards;
};

// Once outer white space is dropped, the whole text has to be a number: "12abc" is refused and not
// read as 12. What is accepted here is finite, since NaN, Infinity and the overflowing 1e400 all
// give an empty result.
TEST(ParseDecimal, AcceptsPlainDecimalsOnly) {
    const DecimalCase cases[] = {
        {"980", 980.0, "whole"},
        {" 12.5 ", 12.5, "surrounding white space"},
        {"\t-3.25\n", -3.25, "sign and other white space"},
        {"+4", 4.0, "plus sign"},
        {".5", 0.5, "no whole digits"},
        {"5.", 5.0, "no fraction digits"},
        {"1e3", 1000.0, "exponent"},
        {"1,200", std::nullopt, "a group separator is no number (reads as 0 for totals)"},
        {"12,5", std::nullopt, "a decimal comma is no number"},
        {"", std::nullopt, "empty"},
        {"   ", std::nullopt, "blank"},
        {"abc", std::nullopt, "word"},
        {"12abc", std::nullopt, "trailing junk"},
        {"NaN", std::nullopt, "NaN must not poison totals"},
        {"Infinity", std::nullopt, "Infinity must not poison totals"},
        {"1e400", std::nullopt, "beyond the range of a real"},
        {"+-5", std::nullopt, "two signs"},
        {"-", std::nullopt, "a sign alone"},
        {".", std::nullopt, "a point alone"},
        {"１２", std::nullopt, "full-width digits"},
        {"0x10", std::nullopt, "hexadecimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" — " + c.guards);
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.expected);
    }
}

struct WholeCase {
    const char* text;
    std::optional<std::int64_t> expected;
    const char* guards;
};

// Stricter than parseDecimal: a point or an exponent refuses the text even when its value is
// whole, as in 4.0 or 1e3. Both ends of the 64-bit range are accepted, and one past the largest is
// refused instead of wrapping round to a negative number.
TEST(ParseWholeNumber, AcceptsDigitsWithSignAndBlanks) {
    const WholeCase cases[] = {
        {"3", 3, "digits"},
        {" 4 ", 4, "surrounding white space"},
        {"-2", -2, "negative"},
        {"+7", 7, "plus sign"},
        {"4.0", std::nullopt, "a fraction is no whole number"},
        {"4.5", std::nullopt, "a fraction"},
        {"x", std::nullopt, "a word"},
        {"", std::nullopt, "empty"},
        {"1e3", std::nullopt, "exponent"},
        {"9223372036854775807", INT64_MAX, "the largest value"},
        {"-9223372036854775808", INT64_MIN, "the smallest value"},
        {"9223372036854775808", std::nullopt, "beyond 64 bits"},
        {"0x10", std::nullopt, "hexadecimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" — " + c.guards);
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.expected);
    }
}

// A text comes back without its JSON quotes, while a number keeps the kind it was written in, so 4
// and 4.0 give different texts. Maps and lists come back as compact JSON. Null and a missing key
// both give nothing, which is not the same as an empty text.
TEST(TextOf, GivesTextFormsAndNothingForNull) {
    struct Case {
        const char* json;
        std::optional<QString> expected;
    } cases[] = {
        {"\"abc\"", QString("abc")},
        {"4", QString("4")},
        {"4.0", QString("4.0")},
        {"-0.5", QString("-0.5")},
        {"true", QString("true")},
        {"null", std::nullopt},
        {"{\"a\":1,\"b\":[true]}", QString("{\"a\":1,\"b\":[true]}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto v = parse(c.json);
        EXPECT_EQ(textOf(&v), c.expected);
    }
    EXPECT_EQ(textOf(nullptr), std::nullopt);

    // A structure nested too deep for the recursive writer gives no text.
    Json deep = Json::array();
    // Each pass puts the previous value into a new list of one element, so the loop ends with 101
    // lists inside one another.
    for (int i = 0; i < 100; ++i)
        deep = Json::array({deep});
    EXPECT_EQ(textOf(&deep), std::nullopt);
}

// The value is first turned into its text form and then read as a whole number, which is why the
// number 3 and the text "3" agree.
TEST(WholeNumberOf, ReadsTheTextOfTheValue) {
    const Json number3 = parse("3");
    EXPECT_EQ(wholeNumberOf(&number3), 3);
    const Json text3 = parse("\"3\"");
    EXPECT_EQ(wholeNumberOf(&text3), 3);
    const Json real4 = parse("4.0");
    EXPECT_EQ(wholeNumberOf(&real4), std::nullopt) << "4.0 is written \"4.0\", a fraction";
    // This is 2 to the power of 32, whose low 32 bits are all zero. A plain narrowing to int would
    // give 0 and pass for a real number, so the range has to be checked before the cast.
    const Json huge = parse("4294967296");
    EXPECT_EQ(wholeNumberOf(&huge), std::nullopt) << "beyond an int";
}

TEST(DateOf, ReadsDeviceLocalAndConvertsZonedTexts) {
    // Without zone: device-local calendar fields as written.
    const Json local = parse("\"2025-03-01T18:30:05.123\"");
    auto d = dateOf(&local);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isUtc());
    EXPECT_EQ(d->hour(), 18);
    EXPECT_EQ(d->millisecond(), 123);
    EXPECT_EQ(d->toIso8601String(), "2025-03-01T18:30:05.123");

    // With zone: the same instant, held as device-local time.
    const Json zoned = parse("\"2025-03-01T09:30:05+09:00\"");
    d = dateOf(&zoned);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isUtc());
    // 09:30:05 at +09:00 less nine hours is 00:30:05 UTC. The two sides differ in their UTC flag
    // and still compare equal, so equality goes by the instant. The text below is built through
    // toLocal() to hold in whatever zone the test runs.
    EXPECT_EQ(*d, DateTime::utc(2025, 3, 1, 0, 30, 5));
    EXPECT_EQ(d->toIso8601String(),
              DateTime::utc(2025, 3, 1, 0, 30, 5).toLocal().toIso8601String());

    // Values that are no text are refused outright, even a number that could be a stamp. 30
    // February is refused too and does not roll over into March.
    const char* unreadable[] = {"\"yesterday\"",
                                "\"2025-02-30\"",
                                "\"\"",
                                "5",
                                "true",
                                "null",
                                "{}",
                                "\"999999-01-01\"",
                                "\"-999999-01-01T00:00:00Z\""};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        const Json v = parse(text);
        EXPECT_EQ(dateOf(&v), std::nullopt);
    }
    EXPECT_EQ(dateOf(nullptr), std::nullopt);
}

// The span is 100,000,000 days of 86,400,000 ms on either side of 1970. Each limit belongs to the
// span and one millisecond beyond it does not, so the range check must include both ends.
TEST(ParseDate, KeepsInstantsInsideTheirSpan) {
    EXPECT_TRUE(parseDate("+275760-09-13T00:00:00Z")) << "the last instant (8.64e15 ms)";
    EXPECT_FALSE(parseDate("+275760-09-13T00:00:00.001Z"));
    EXPECT_TRUE(parseDate("-271821-04-20T00:00:00Z")) << "the first instant";
    EXPECT_FALSE(parseDate("-271821-04-19T23:59:59.999Z"));
    EXPECT_FALSE(parseDate("999999-01-01")) << "a year that overflows the parser";
    EXPECT_FALSE(parseDate("-999999-01-01T00:00:00Z"));
    // The first instant, written in a zone west of UTC, shows the year
    // -271822 and still reads back.
    const auto first = parseDate("-271821-04-20T00:00:00Z");
    ASSERT_TRUE(first);
    EXPECT_EQ(parseDate(first->toIso8601String()), first);
    // A compact date whose first six digits look like a large year is still
    // read the way the parser reads it (year 9999).
    auto compact = parseDate("99991231T235959Z");
    ASSERT_TRUE(compact);
    // The year is taken in UTC because a clock east of UTC already shows 1 January 10000 at this
    // instant.
    EXPECT_EQ(compact->toUtc().year(), 9999);
}

// A stamp needs a dash before it and a value above 1600000000000, that limit excluded. At the
// upper end, 9000000000000000 is a valid 64-bit number but lies past the 8.64e15 ms that a date
// can hold, so it must be refused before a date is made of it.
TEST(StampFromLineId, ReadsTheMillisecondStampAfterTheLastDash) {
    const std::int64_t ms2023 = 1700000000000LL; // 2023-11-14T22:13:20Z
    struct Case {
        QString id;
        bool has;
        const char* guards;
    } cases[] = {
        {"item-1700000000000", true, "word, dash, stamp"},
        {"a-b-1700000000000", true, "the last part counts"},
        {"1700000000000", false, "a bare stamp without dash"},
        {"item-1500000000000", false, "a stamp from 2017 is below the threshold"},
        {"item-1600000000000", false, "the threshold itself is not above it"},
        {"item-1700000000000-", false, "an empty last part"},
        {"item-17000000000x0", false, "not a number"},
        {"item-9000000000000000", false, "beyond the span of instants"},
        {"", false, "empty id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " — " + c.guards);
        const auto stamp = stampFromLineId(c.id);
        EXPECT_EQ(stamp.has_value(), c.has);
        // EXPECT_EQ does not stop the test, so the stamp is checked again before it is used. The
        // suffix test limits the comparison with ms2023 to ids that carry that very stamp.
        if (stamp && c.id.endsWith("1700000000000")) {
            EXPECT_EQ(stamp->millisecondsSinceEpoch(), ms2023);
            EXPECT_FALSE(stamp->isUtc()) << "device-local";
        }
    }
}

// statusOf turns a wrong case, a number or a missing key into pending, whereas
// orderStatusByExactName returns nothing. Code that must notice an unknown name needs the second
// one.
TEST(StatusOf, ExactNamesOnly) {
    const Json ready = parse("\"ready\"");
    const Json capital = parse("\"Ready\"");
    const Json number = parse("2");
    EXPECT_EQ(statusOf(&ready), OrderStatus::ready);
    EXPECT_EQ(statusOf(&capital), OrderStatus::pending);
    EXPECT_EQ(statusOf(&number), OrderStatus::pending);
    EXPECT_EQ(statusOf(nullptr), OrderStatus::pending);
    EXPECT_EQ(orderStatusByExactName("Ready"), std::nullopt);
    EXPECT_EQ(orderStatusLogText(OrderStatus::cancelled), "OrderStatus.cancelled");
    // Positions 0 to 5 in declared order.
    for (std::size_t i = 0; i < kAllOrderStatuses.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kAllOrderStatuses[i]), i);
}

} // namespace
