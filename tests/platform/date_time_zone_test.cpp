// Local dates under device zones that the test sets itself: the zone is read
// once and kept, so these check that a change of zone is still seen and that
// wall-clock times next to, inside and across daylight-saving changes give
// the instants the C library gives.
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using talvorin::DateTime;
using talvorin::Duration;

namespace {

/// Sets TZ for one test and puts the process's own zone back afterwards.
class DeviceZone : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
    }
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static void useZone(const std::string& tz) { ::setenv("TZ", tz.c_str(), 1); }

    /// What the C library makes of a wall-clock time (seconds since the epoch).
    static std::int64_t libraryInstant(int y, int mo, int d, int h, int mi) {
        ::tzset();
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_isdst = -1;
        return static_cast<std::int64_t>(::mktime(&tm));
    }

private:
    std::optional<std::string> saved_;
};

struct WallCase {
    const char* zone;
    int year, month, day, hour, minute;
    const char* utc; // the instant in UTC
    int offsetMinutes;
};

// Wall-clock times just before and after changes of offset, where an offset
// taken from the wrong side of the change shows as an hour (or half an hour)
// off. Every one of them exists exactly once.
TEST_F(DeviceZone, WallClockNextToAChangeOfOffsetGivesItsOneInstant) {
    const WallCase cases[] = {
        // New York, spring forward 2025-03-09 02:00 EST -> 03:00 EDT.
        {"America/New_York", 2025, 3, 9, 1, 59, "2025-03-09T06:59:00.000Z", -300},
        {"America/New_York", 2025, 3, 9, 3, 0, "2025-03-09T07:00:00.000Z", -240},
        // ... and back 2025-11-02 02:00 EDT -> 01:00 EST.
        {"America/New_York", 2025, 11, 2, 0, 59, "2025-11-02T04:59:00.000Z", -240},
        {"America/New_York", 2025, 11, 2, 2, 0, "2025-11-02T07:00:00.000Z", -300},
        // London, southern-hemisphere Sydney and the half-hour change of Lord Howe.
        {"Europe/London", 2025, 3, 30, 0, 59, "2025-03-30T00:59:00.000Z", 0},
        {"Europe/London", 2025, 3, 30, 2, 0, "2025-03-30T01:00:00.000Z", 60},
        {"Australia/Sydney", 2025, 4, 6, 3, 0, "2025-04-05T17:00:00.000Z", 600},
        {"Australia/Sydney", 2025, 10, 5, 3, 0, "2025-10-04T16:00:00.000Z", 660},
        {"Australia/Lord_Howe", 2025, 10, 5, 1, 59, "2025-10-04T15:29:00.000Z", 630},
        {"Australia/Lord_Howe", 2025, 10, 5, 2, 30, "2025-10-04T15:30:00.000Z", 660},
        // A permanent change of a zone's offset, no daylight saving involved.
        {"Europe/Moscow", 2014, 10, 26, 0, 59, "2014-10-25T20:59:00.000Z", 240},
        {"Europe/Moscow", 2014, 10, 26, 2, 0, "2014-10-25T23:00:00.000Z", 180},
        // No changes at all, and a year far beyond the zone file's table.
        {"Asia/Kolkata", 2025, 6, 1, 12, 0, "2025-06-01T06:30:00.000Z", 330},
        {"America/New_York", 2150, 7, 1, 12, 0, "2150-07-01T16:00:00.000Z", -240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.utc);
        useZone(c.zone);
        const DateTime d = DateTime::local(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(d.toUtc().toIso8601String(), c.utc);
        EXPECT_EQ(d.timeZoneOffset(), Duration::minutes(c.offsetMinutes));
        EXPECT_EQ(d.hour(), c.hour);
        EXPECT_EQ(d.minute(), c.minute);
        EXPECT_EQ(d.day(), c.day);
    }
}

// Every half hour across both changes of a year, the wall-clock times that
// are skipped or repeated included, the instant is the C library's, and the
// fields shown for it are the C library's.
TEST_F(DeviceZone, EveryHalfHourAcrossTheChangesMatchesTheCLibrary) {
    struct Span {
        const char* zone;
        int year, month, day; // first day of a three-day span
    };
    const Span spans[] = {
        {"America/New_York", 2025, 3, 8},  {"America/New_York", 2025, 11, 1},
        {"Europe/Berlin", 2026, 3, 28},    {"Europe/Berlin", 2026, 10, 24},
        {"Australia/Sydney", 2025, 4, 5},  {"Australia/Lord_Howe", 2025, 10, 4},
        {"Europe/Moscow", 2011, 3, 26},    {"Pacific/Apia", 2011, 12, 29},
    };
    for (const auto& span : spans) {
        useZone(span.zone);
        for (int step = 0; step < 3 * 48; ++step) {
            const int day = span.day + step / 48;
            const int hour = (step % 48) / 2;
            const int minute = (step % 2) * 30;
            SCOPED_TRACE(std::string(span.zone) + " day " + std::to_string(day) + " " +
                         std::to_string(hour) + ":" + std::to_string(minute));
            const std::int64_t expected = libraryInstant(span.year, span.month, day, hour, minute);
            const DateTime d = DateTime::local(span.year, span.month, day, hour, minute);
            EXPECT_EQ(d.microsecondsSinceEpoch(), expected * 1000000);

            std::time_t t = static_cast<std::time_t>(expected);
            std::tm shown{};
            ASSERT_TRUE(::localtime_r(&t, &shown));
            EXPECT_EQ(d.year(), shown.tm_year + 1900);
            EXPECT_EQ(d.month(), shown.tm_mon + 1);
            EXPECT_EQ(d.day(), shown.tm_mday);
            EXPECT_EQ(d.hour(), shown.tm_hour);
            EXPECT_EQ(d.minute(), shown.tm_min);
            EXPECT_EQ(d.timeZoneOffset(), Duration::seconds(shown.tm_gmtoff));
        }
    }
}

// The zone is kept between reads; a new TZ must still count from the next read.
TEST_F(DeviceZone, ANewZoneCountsFromTheNextRead) {
    useZone("Asia/Tokyo");
    const DateTime tokyo = DateTime::local(2025, 1, 1, 9);
    EXPECT_EQ(tokyo.toUtc().toIso8601String(), "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(tokyo.toIso8601String(), "2025-01-01T09:00:00.000");

    useZone("America/New_York");
    EXPECT_EQ(DateTime::local(2025, 1, 1, 9).toUtc().toIso8601String(),
              "2025-01-01T14:00:00.000Z");
    EXPECT_EQ(tokyo.toIso8601String(), "2024-12-31T19:00:00.000");
    EXPECT_EQ(DateTime::tryParse("2025-01-01T09:00")->toUtc().toIso8601String(),
              "2025-01-01T14:00:00.000Z");

    ::unsetenv("TZ");
    ::setenv("TZ", "UTC", 1);
    EXPECT_EQ(tokyo.toIso8601String(), "2025-01-01T00:00:00.000");
}

} // namespace
