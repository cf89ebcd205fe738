#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvorin {

/// A span of time in whole microseconds.
struct Duration {
    std::int64_t us = 0;

    static constexpr Duration microseconds(std::int64_t v) { return {v}; }
    static constexpr Duration milliseconds(std::int64_t v) { return {v * 1000}; }
    static constexpr Duration seconds(std::int64_t v) { return {v * 1000000}; }
    static constexpr Duration minutes(std::int64_t v) { return {v * 60000000}; }
    static constexpr Duration hours(std::int64_t v) { return {v * 3600000000LL}; }
    static constexpr Duration days(std::int64_t v) { return {v * 86400000000LL}; }

    constexpr std::int64_t inMicroseconds() const { return us; }
    constexpr std::int64_t inMilliseconds() const { return us / 1000; }
    constexpr std::int64_t inSeconds() const { return us / 1000000; }
    constexpr std::int64_t inMinutes() const { return us / 60000000; }
    constexpr std::int64_t inHours() const { return us / 3600000000LL; }

    constexpr Duration operator+(Duration o) const { return {us + o.us}; }
    constexpr Duration operator-(Duration o) const { return {us - o.us}; }
    constexpr Duration operator-() const { return {-us}; }
    constexpr auto operator<=>(const Duration&) const = default;
};

/// An instant with microsecond precision, expressed either in UTC or in the
/// device's local time zone (the process's TZ).  Comparison and equality are
/// by instant only; the UTC flag only changes which calendar fields are shown.
class DateTime {
public:
    DateTime() = default;

    static DateTime fromMicrosecondsSinceEpoch(std::int64_t us, bool isUtc = false);
    static DateTime fromMillisecondsSinceEpoch(std::int64_t ms, bool isUtc = false);

    /// Builds a device-local value from calendar fields. Fields out of their
    /// usual range roll over (month 13 is January of the next year). A local
    /// time skipped or repeated by a daylight-saving change resolves the way
    /// the C library's mktime resolves it.
    static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                          int second = 0, int millisecond = 0, int microsecond = 0);
    /// Builds a UTC value from calendar fields (same roll-over rules).
    static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                        int second = 0, int millisecond = 0, int microsecond = 0);

    /// Reads an ISO-8601 date or date-time ("2025-01-01", "2025-01-01T09:00",
    /// "2025-01-01 09:00:00.123456Z", "20250101T090000+0900", ...). A text with
    /// "Z" or an offset gives a UTC value; one without is device-local time.
    /// Anything else, including fields out of range, gives nothing.
    static std::optional<DateTime> tryParse(std::string_view text);

    std::int64_t microsecondsSinceEpoch() const { return us_; }
    std::int64_t millisecondsSinceEpoch() const;
    bool isUtc() const { return utc_; }

    DateTime toUtc() const { return {us_, true}; }
    DateTime toLocal() const { return {us_, false}; }

    int year() const { return fields().year; }
    int month() const { return fields().month; }
    int day() const { return fields().day; }
    int hour() const { return fields().hour; }
    int minute() const { return fields().minute; }
    int second() const { return fields().second; }
    int millisecond() const { return fields().millisecond; }
    int microsecond() const { return fields().microsecond; }
    /// 1 = Monday ... 7 = Sunday.
    int weekday() const { return fields().weekday; }
    /// Offset of the shown calendar fields from UTC (zero for UTC values).
    Duration timeZoneOffset() const;

    /// "2025-03-01T18:30:05.000" (".000123" when microseconds are set), with a
    /// trailing "Z" for UTC values.
    std::string toIso8601String() const;

    DateTime add(Duration d) const { return {us_ + d.us, utc_}; }
    DateTime subtract(Duration d) const { return {us_ - d.us, utc_}; }
    Duration difference(const DateTime& other) const { return {us_ - other.us_}; }
    bool isBefore(const DateTime& o) const { return us_ < o.us_; }
    bool isAfter(const DateTime& o) const { return us_ > o.us_; }
    bool isAtSameMomentAs(const DateTime& o) const { return us_ == o.us_; }

    bool operator==(const DateTime& o) const { return us_ == o.us_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return us_ <=> o.us_; }

    struct Fields {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        int millisecond = 0, microsecond = 0, weekday = 4;
    };
    Fields fields() const;

private:
    DateTime(std::int64_t us, bool utc) : us_(us), utc_(utc) {}
    std::int64_t us_ = 0;
    bool utc_ = false;
};

/// Counts the changes of the device's zone seen so far (a new TZ, or without
/// TZ a new zone file). Local texts read under the same count give the same
/// instants, so a reader may keep what it read for as long as it holds.
std::uint64_t deviceZoneChanges();

/// Days since 1970-01-01 of a proleptic Gregorian date (month may roll over).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

} // namespace talvorin
