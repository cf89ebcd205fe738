// Store-zone conversions. This executable runs under several device time
// zones (see CMakeLists.txt), so every expectation here must hold whatever
// the device's own zone is.
#include "platform/clock.h"
#include "services/timezone_helper.h"

#include <gtest/gtest.h>

using talvorin::Clock;
using talvorin::DateTime;
using talvorin::TimezoneHelper;

namespace {

struct Wall {
    int y, mo, d, h, mi, s, ms, us;
};

// A store time is carried in the fields of a non-UTC DateTime, whose own instant depends on the
// device's zone. That is why the fields are compared here and not the instant.
void expectWall(const DateTime& v, const Wall& w) {
    EXPECT_FALSE(v.isUtc());
    EXPECT_EQ(v.year(), w.y);
    EXPECT_EQ(v.month(), w.mo);
    EXPECT_EQ(v.day(), w.d);
    EXPECT_EQ(v.hour(), w.h);
    EXPECT_EQ(v.minute(), w.mi);
    EXPECT_EQ(v.second(), w.s);
    EXPECT_EQ(v.millisecond(), w.ms);
    EXPECT_EQ(v.microsecond(), w.us);
}

TEST(TimezoneHelperTest, InitialisesOnce) {
    TimezoneHelper::ensureInitialized();
    TimezoneHelper::ensureInitialized();
    EXPECT_TRUE(TimezoneHelper::isInitialized());
}

// Each row goes from instant to store fields and back to the same instant. St. John's covers an
// offset with half an hour and daylight saving: 12:00 UTC is 08:30 in January (-03:30) and 09:30
// in July (-02:30).
TEST(TimezoneHelperTest, NamedZonesBothWays) {
    struct Case {
        const char* zone;
        DateTime instant;
        Wall wall;
    } cases[] = {
        {"Asia/Tokyo", DateTime::utc(2025, 1, 1), {2025, 1, 1, 9, 0, 0, 0, 0}},
        {"Asia/Kolkata", DateTime::utc(2025, 1, 1), {2025, 1, 1, 5, 30, 0, 0, 0}},
        {"America/St_Johns", DateTime::utc(2025, 1, 15, 12), {2025, 1, 15, 8, 30, 0, 0, 0}},
        {"America/St_Johns", DateTime::utc(2025, 7, 15, 12), {2025, 7, 15, 9, 30, 0, 0, 0}},
        {"UTC", DateTime::utc(2025, 1, 1, 23, 59), {2025, 1, 1, 23, 59, 0, 0, 0}},
        // microseconds survive the trip
        {"Asia/Tokyo", DateTime::utc(2025, 3, 1, 9, 30, 5, 123, 456), {2025, 3, 1, 18, 30, 5, 123, 456}},
        // the instant may be given in local time: only the instant counts
        {"Asia/Tokyo", DateTime::utc(2025, 12, 31, 20).toLocal(), {2026, 1, 1, 5, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.instant.toUtc().toIso8601String());
        const DateTime local = TimezoneHelper::utcToStoreLocal(c.instant, QString::fromLatin1(c.zone));
        expectWall(local, c.wall);
        // Reads the fields as store time, whatever the device's zone, and must return to the exact
        // microsecond.
        const DateTime back = TimezoneHelper::storeLocalToUtc(local, QString::fromLatin1(c.zone));
        EXPECT_TRUE(back.isUtc());
        EXPECT_EQ(back.microsecondsSinceEpoch(), c.instant.microsecondsSinceEpoch());
    }
}

// Without a usable zone both directions keep the instant and change only whether the value counts
// as UTC. Blank text is treated like an unknown name.
TEST(TimezoneHelperTest, UnknownOrEmptyZoneUsesDeviceTime) {
    const DateTime instant = DateTime::utc(2025, 6, 1, 3, 4, 5, 6, 7);
    for (const char* zone : {"Mars/Olympus", "", "   ", "not a zone"}) {
        SCOPED_TRACE(zone);
        const DateTime local = TimezoneHelper::utcToStoreLocal(instant, QString::fromLatin1(zone));
        EXPECT_FALSE(local.isUtc());
        EXPECT_EQ(local.microsecondsSinceEpoch(), instant.microsecondsSinceEpoch());
        const DateTime wall = DateTime::local(2025, 6, 1, 12, 0, 0, 0, 9);
        const DateTime utc = TimezoneHelper::storeLocalToUtc(wall, QString::fromLatin1(zone));
        EXPECT_TRUE(utc.isUtc());
        EXPECT_EQ(utc.microsecondsSinceEpoch(), wall.microsecondsSinceEpoch());
    }
}

TEST(TimezoneHelperTest, StoreWallClockSkippedOrRepeatedByDaylightSaving) {
    // 02:30 does not exist in New York on 2025-03-09; 01:30 happens twice on
    // 2025-11-02. Either neighbouring instant is a sound answer, anything
    // else is not.
    const QString ny = QStringLiteral("America/New_York");
    // Read with the winter offset of -5 hours, 02:30 is 07:30 UTC; with the summer offset of -4 it
    // is 06:30. A device whose own zone skips this time cannot hold 02:30 at all, so the result
    // may depend on the device.
    const auto gap = TimezoneHelper::storeLocalToUtc(DateTime::local(2025, 3, 9, 2, 30), ny);
    EXPECT_TRUE(gap == DateTime::utc(2025, 3, 9, 6, 30) || gap == DateTime::utc(2025, 3, 9, 7, 30))
        << gap.toIso8601String();
    // The first 01:30 is still summer time, 05:30 UTC; the second, an hour later, is winter time,
    // 06:30 UTC.
    const auto twice = TimezoneHelper::storeLocalToUtc(DateTime::local(2025, 11, 2, 1, 30), ny);
    EXPECT_TRUE(twice == DateTime::utc(2025, 11, 2, 5, 30) ||
                twice == DateTime::utc(2025, 11, 2, 6, 30))
        << twice.toIso8601String();
}

// The sign covers hours and minutes together: -210 minutes is "-03:30", where rounding the hours
// down would give -04. An unknown or empty zone gives "+09:00" on every device, unlike the
// conversions, which fall back to device time.
TEST(TimezoneHelperTest, OffsetTextAtTheCurrentMoment) {
    struct Case {
        const char* zone;
        DateTime now;
        const char* text;
    } cases[] = {
        {"Asia/Tokyo", DateTime::utc(2025, 1, 15), "+09:00"},
        {"Asia/Kolkata", DateTime::utc(2025, 1, 15), "+05:30"},
        {"America/St_Johns", DateTime::utc(2025, 1, 15), "-03:30"},
        {"America/St_Johns", DateTime::utc(2025, 7, 15), "-02:30"},
        {"UTC", DateTime::utc(2025, 1, 15), "+00:00"},
        {"Pacific/Kiritimati", DateTime::utc(2025, 1, 15), "+14:00"},
        {"America/Los_Angeles", DateTime::utc(2025, 1, 15), "-08:00"},
        {"Nowhere/Special", DateTime::utc(2025, 1, 15), "+09:00"},
        {"", DateTime::utc(2025, 1, 15), "+09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // The function takes no time, so the clock must be fixed before the call; the two St.
        // John's rows differ only in their date.
        Clock::Fixed fixed(c.now);
        EXPECT_EQ(TimezoneHelper::getTimezoneOffsetString(QString::fromLatin1(c.zone)),
                  QString::fromLatin1(c.text));
    }
}

} // namespace
