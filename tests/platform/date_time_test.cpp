/*
 * Checks date-time parsing, ISO text output, calendar arithmetic, comparison and a clock that can
 * be pinned to a chosen time. Text goes through tryParse to an optional value, which is then
 * compared by its fields, its microseconds since the epoch or its ISO text. Expected strings are
 * fixed only where the instant does not depend on the device zone, or where a local value is
 * written back as the same wall clock.
 */
#include "platform/clock.h"
#include "platform/date_time.h"

#include <gtest/gtest.h>

using talvorin::Clock;
using talvorin::DateTime;
using talvorin::Duration;

namespace {

// When ok is false the remaining columns are not read. A null isoOfUtc skips the instant check:
// text without a zone names a different instant on each device zone, so no fixed UTC string could
// match everywhere.
struct ParseCase {
    const char* text;
    bool ok;
    bool utc;
    const char* isoOfUtc; // the instant, written in UTC (for texts with a zone)
};

TEST(DateTimeParse, AcceptsIsoFormsAndRejectsTheRest) {
    const ParseCase cases[] = {
        {"2025-01-01T00:00:00Z", true, true, "2025-01-01T00:00:00.000Z"},
        {"2025-01-01T09:00:00+09:00", true, true, "2025-01-01T00:00:00.000Z"},
        {"2025-01-01T09:00:00+0900", true, true, "2025-01-01T00:00:00.000Z"},
        {"2024-12-31T19:30:00-04:30", true, true, "2025-01-01T00:00:00.000Z"},
        {"2025-03-01 18:30:05.123456z", true, true, "2025-03-01T18:30:05.123456Z"},
        // more than six fractional digits: the rest is dropped, not rounded
        {"2025-03-01T18:30:05.1234569Z", true, true, "2025-03-01T18:30:05.123456Z"},
        {"20250301T183005Z", true, true, "2025-03-01T18:30:05.000Z"},
        {"2025-03-01", true, false, nullptr},
        {"2025-03-01T18:30", true, false, nullptr},
        {"2024-02-29T00:00:00", true, false, nullptr},
        // not dates
        {"", false, false, nullptr},
        {"yesterday", false, false, nullptr},
        {"2025-13-01", false, false, nullptr},
        {"2025-02-29", false, false, nullptr},
        {"2025-04-31T10:00:00", false, false, nullptr},
        {"2025-01-01T24:00:00", false, false, nullptr},
        {"2025-01-01T10:60:00", false, false, nullptr},
        {"2025-01-01T10:00:00+25:00", false, false, nullptr},
        {"2025-01-01T10:00:00 junk", false, false, nullptr},
        {" 2025-01-01", false, false, nullptr},
        // six-digit years beyond the representable range
        {"999999-01-01", false, false, nullptr},
        {"-999999-01-01T00:00:00Z", false, false, nullptr},
        {"+275000-01-01T00:00:00Z", true, true, "+275000-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = DateTime::tryParse(c.text);
        // This has to be the fatal ASSERT form, because the lines below dereference d. A mismatch
        // leaves the whole test, so later rows are not run; the trace names the row that stopped
        // it.
        ASSERT_EQ(d.has_value(), c.ok);
        if (!c.ok)
            continue;
        // Rows with an offset also expect a UTC value, since the offset is folded into the
        // instant: 19:30 at -04:30 becomes 24:00, which is 00:00 on the next day.
        EXPECT_EQ(d->isUtc(), c.utc);
        if (c.isoOfUtc) {
            EXPECT_EQ(d->toUtc().toIso8601String(), c.isoOfUtc);
        }
    }
}

TEST(DateTimeParse, TextWithoutZoneIsDeviceLocalWallClock) {
    auto d = DateTime::tryParse("2025-03-01T18:30:05.000007");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isUtc());
    EXPECT_EQ(d->year(), 2025);
    EXPECT_EQ(d->month(), 3);
    EXPECT_EQ(d->day(), 1);
    EXPECT_EQ(d->hour(), 18);
    EXPECT_EQ(d->minute(), 30);
    EXPECT_EQ(d->second(), 5);
    EXPECT_EQ(d->millisecond(), 0);
    // The six fraction digits split into two fields, 000 for milliseconds and 007 for
    // microseconds, so this is 7 and not a total within the second.
    EXPECT_EQ(d->microsecond(), 7);
    EXPECT_EQ(d->toIso8601String(), "2025-03-01T18:30:05.000007");
}

TEST(DateTimeWrite, LocalRoundTripKeepsEveryField) {
    const DateTime values[] = {
        DateTime::local(2025, 3, 1, 18, 30, 5),
        DateTime::local(2025, 3, 1, 18, 30, 5, 250),
        DateTime::local(1999, 12, 31, 23, 59, 59, 999, 999),
        DateTime::local(2030, 7, 4, 0, 0, 0, 0, 1),
    };
    for (const auto& v : values) {
        // Local values are written without a zone suffix, so the text is read back as local time
        // and gives the same instant only under the same device zone.
        const std::string text = v.toIso8601String();
        SCOPED_TRACE(text);
        auto back = DateTime::tryParse(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->microsecondsSinceEpoch(), v.microsecondsSinceEpoch());
        EXPECT_EQ(back->toIso8601String(), text);
    }
    // With zero microseconds the fraction has three digits, even when the milliseconds are zero
    // too; otherwise it has six.
    EXPECT_EQ(DateTime::local(2025, 3, 1, 18, 30, 5).toIso8601String(), "2025-03-01T18:30:05.000");
}

TEST(DateTimeFields, UtcCalendarArithmetic) {
    const auto epoch = DateTime::fromMicrosecondsSinceEpoch(0, true);
    EXPECT_EQ(epoch.toIso8601String(), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(epoch.weekday(), 4); // Thursday
    // Before the epoch: fields must floor, not truncate toward zero.
    const auto before = DateTime::fromMicrosecondsSinceEpoch(-1, true);
    // Flooring gives second 59 with fraction 999999, while truncation would leave second 0 with a
    // negative fraction.
    EXPECT_EQ(before.toIso8601String(), "1969-12-31T23:59:59.999999Z");
    EXPECT_EQ(DateTime::utc(2024, 2, 29).weekday(), 4);
    EXPECT_EQ(DateTime::utc(2025, 1, 5).weekday(), 7); // Sunday
    // Month roll-over, as the calendar constructors promise.
    EXPECT_EQ(DateTime::utc(2024, 13, 1), DateTime::utc(2025, 1, 1));
    // Day 0 is the day before the 1st, hence the last day of February, the 28th in 2025.
    EXPECT_EQ(DateTime::utc(2025, 3, 0), DateTime::utc(2025, 2, 28));
    // Years past 9999 are written with a sign and padded to six digits.
    EXPECT_EQ(DateTime::utc(12345, 1, 1).toIso8601String(), "+012345-01-01T00:00:00.000Z");
    EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(1700000000000, true).toIso8601String(),
              "2023-11-14T22:13:20.000Z");
}

TEST(DateTimeCompare, EqualityIsByInstantNotByZone) {
    const auto u = DateTime::utc(2025, 1, 1);
    // toLocal changes how the fields read, not the instant, so this holds in every device zone.
    EXPECT_EQ(u, u.toLocal());
    EXPECT_TRUE(u.add(Duration::milliseconds(1)).isAfter(u));
    EXPECT_EQ(u.add(Duration::hours(2)).difference(u), Duration::hours(2));
}

TEST(ClockTest, FixedClockIsWhatRulesSeeAndIsRestored) {
    const auto at = DateTime::utc(2025, 6, 1, 12);
    {
        // The inner braces bound the lifetime of fixed, and the checks on the pinned time must
        // stay inside them.
        Clock::Fixed fixed(at);
        EXPECT_EQ(Clock::now(), at);
        // The clock was pinned with a UTC value yet now() reports local time; the equality above
        // still holds because it compares instants.
        EXPECT_FALSE(Clock::now().isUtc());
        fixed.advance(Duration::seconds(61));
        EXPECT_EQ(Clock::now(), at.add(Duration::seconds(61)));
    }
    EXPECT_GT(Clock::now().year(), 2024);
}

} // namespace
