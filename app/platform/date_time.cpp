#include "platform/date_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <sys/stat.h>

namespace talvorin {
namespace {

constexpr std::int64_t kUsPerSecond = 1000000;
constexpr std::int64_t kUsPerDay = 86400LL * kUsPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Inverse of daysFromCivil (H. Hinnant's algorithm).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t yy = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

DateTime::Fields utcFields(std::int64_t us) {
    DateTime::Fields f;
    const std::int64_t days = floorDiv(us, kUsPerDay);
    std::int64_t rest = us - days * kUsPerDay;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / (3600 * kUsPerSecond));
    rest %= 3600 * kUsPerSecond;
    f.minute = static_cast<int>(rest / (60 * kUsPerSecond));
    rest %= 60 * kUsPerSecond;
    f.second = static_cast<int>(rest / kUsPerSecond);
    rest %= kUsPerSecond;
    f.millisecond = static_cast<int>(rest / 1000);
    f.microsecond = static_cast<int>(rest % 1000);
    // 1970-01-01 was a Thursday (4).
    f.weekday = static_cast<int>(floorMod(days + 3, 7)) + 1;
    return f;
}

// The device zone as the C library holds it. Without TZ, tzset() makes the
// library look at the zone file on disk on every call, and mktime() calls it
// each time, which made every local date read touch the disk. Here the zone
// is taken in again only when TZ differs from what was last seen (a change
// of the variable shows at once) or at most once a second, so that the
// device's zone set anew (a new /etc/localtime) is still noticed.
// localtime_r() does not reread the zone once it has been set up.
std::uint64_t zoneChanges = 0;

// What tells one zone file from another without reading it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity systemZoneFile() {
    struct stat st {};
    if (::stat("/etc/localtime", &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void syncDeviceZone() {
    using Steady = std::chrono::steady_clock;
    static bool known = false;
    static bool hadTz = false;
    static std::string lastTz;
    static FileIdentity lastFile;
    static Steady::time_point lastCheck;

    const char* tz = std::getenv("TZ");
    const bool sameTz = known && (tz != nullptr) == hadTz && (!tz || lastTz == tz);
    const Steady::time_point now = Steady::now();
    if (sameTz && now - lastCheck < std::chrono::seconds(1))
        return;
    // The C library rereads the system's zone file only without TZ.
    const FileIdentity file = tz ? FileIdentity{} : systemZoneFile();
    if (!sameTz || file != lastFile)
        ++zoneChanges;
    ::tzset();
    known = true;
    hadTz = tz != nullptr;
    lastTz = tz ? tz : "";
    lastFile = file;
    lastCheck = now;
}

// Offset of local time from UTC, in seconds, at the given instant (the zone
// already synchronised by the caller).
std::int64_t offsetAt(std::int64_t epochSeconds, bool* ok = nullptr) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    const bool converted = ::localtime_r(&t, &tm) != nullptr;
    if (ok)
        *ok = converted;
    return converted ? tm.tm_gmtoff : 0;
}

std::int64_t localOffsetSeconds(std::int64_t epochSeconds) {
    syncDeviceZone();
    return offsetAt(epochSeconds);
}

std::int64_t fieldsToUtcMicros(std::int64_t year, std::int64_t month, std::int64_t day,
                               std::int64_t hour, std::int64_t minute, std::int64_t second,
                               std::int64_t ms, std::int64_t us) {
    // Normalise the month first so that daysFromCivil sees 1..12.
    const std::int64_t m0 = month - 1;
    year += floorDiv(m0, 12);
    month = floorMod(m0, 12) + 1;
    const std::int64_t days = daysFromCivil(year, month, 1) + (day - 1);
    return days * kUsPerDay + hour * 3600 * kUsPerSecond + minute * 60 * kUsPerSecond +
           second * kUsPerSecond + ms * 1000 + us;
}

std::string pad(long long v, int width) {
    char buf[32];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%0*lld", width, -v);
    else
        std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

std::string yearText(int y) {
    if (y >= 0 && y <= 9999)
        return pad(y, 4);
    return (y < 0 ? "-" : "+") + pad(y < 0 ? -static_cast<long long>(y) : y, 6);
}

} // namespace

std::uint64_t deviceZoneChanges() {
    syncDeviceZone();
    return zoneChanges;
}

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t us, bool isUtc) { return {us, isUtc}; }

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t ms, bool isUtc) {
    return {ms * 1000, isUtc};
}

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(us_, 1000); }

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                       int millisecond, int microsecond) {
    return {fieldsToUtcMicros(year, month, day, hour, minute, second, millisecond, microsecond),
            true};
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int millisecond, int microsecond) {
    // Normalise everything below the second into whole seconds plus a
    // sub-second remainder, so that the zone only ever sees whole seconds.
    const std::int64_t sub = static_cast<std::int64_t>(millisecond) * 1000 + microsecond;
    const std::int64_t carrySeconds = floorDiv(sub, kUsPerSecond);
    const std::int64_t subRest = floorMod(sub, kUsPerSecond);
    syncDeviceZone();
    // The wall clock read as if it were UTC; the instant is that less the
    // offset in force at the instant. With the same offset a day before and
    // a day after, and that offset in force at the instant found, the wall
    // clock time exists exactly once and this is it.
    const std::int64_t wall =
        fieldsToUtcMicros(year, month, day, hour, minute, second + carrySeconds, 0, 0) /
        kUsPerSecond;
    bool okBefore = false, okAfter = false, okAt = false;
    const std::int64_t before = offsetAt(wall - 86400, &okBefore);
    const std::int64_t after = offsetAt(wall + 86400, &okAfter);
    if (okBefore && okAfter && before == after) {
        const std::int64_t seconds = wall - before;
        if (offsetAt(seconds, &okAt) == before && okAt)
            return {seconds * kUsPerSecond + subRest, false};
    }
    // Near a change of offset the wall clock time may be skipped or repeated:
    // resolve it the way the C library's mktime does.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = static_cast<int>(second + carrySeconds);
    tm.tm_isdst = -1;
    const std::time_t t = ::mktime(&tm);
    std::int64_t seconds;
    if (t == static_cast<std::time_t>(-1)) {
        // mktime cannot represent it (or it is exactly one second before the
        // epoch); fall back to the offset at the corresponding UTC instant.
        seconds = wall - offsetAt(wall);
    } else {
        seconds = static_cast<std::int64_t>(t);
    }
    return {seconds * kUsPerSecond + subRest, false};
}

DateTime::Fields DateTime::fields() const {
    if (utc_)
        return utcFields(us_);
    const std::int64_t offset = localOffsetSeconds(floorDiv(us_, kUsPerSecond));
    return utcFields(us_ + offset * kUsPerSecond);
}

Duration DateTime::timeZoneOffset() const {
    if (utc_)
        return {};
    return Duration::seconds(localOffsetSeconds(floorDiv(us_, kUsPerSecond)));
}

std::string DateTime::toIso8601String() const {
    const Fields f = fields();
    std::string s = yearText(f.year) + "-" + pad(f.month, 2) + "-" + pad(f.day, 2) + "T" +
                    pad(f.hour, 2) + ":" + pad(f.minute, 2) + ":" + pad(f.second, 2) + "." +
                    pad(f.millisecond, 3);
    if (f.microsecond != 0)
        s += pad(f.microsecond, 3);
    if (utc_)
        s += "Z";
    return s;
}

namespace {

// The pieces of an ISO-8601 text, as the grammar below reads them:
//   [+-]YYYY[YY] [-]MM [-]DD [ (T| ) hh [[:]mm [[:]ss [(.|,)fraction]]] [zone] ]
//   zone: [ ]Z | [ ](+|-)hh[[:]mm]
struct IsoParts {
    long long year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    long long fraction = 0; // microseconds
    bool hasZone = false;
    bool offsetNegative = false;
    long long offsetHours = 0, offsetMinutes = 0;
    bool hasOffset = false;
};

class IsoScanner {
public:
    explicit IsoScanner(std::string_view t) : t_(t) {}
    bool atEnd() const { return i_ == t_.size(); }
    bool peek(char c) const { return i_ < t_.size() && t_[i_] == c; }
    bool take(char c) {
        if (!peek(c))
            return false;
        ++i_;
        return true;
    }
    bool digitAhead() const { return i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9'; }
    // Exactly `n` digits.
    bool digits(int n, long long& out) {
        long long v = 0;
        for (int k = 0; k < n; ++k) {
            if (!digitAhead())
                return false;
            v = v * 10 + (t_[i_++] - '0');
        }
        out = v;
        return true;
    }
    // A run of digits, keeping the first `keep` of them (padded with zeros).
    bool fractionDigits(int keep, long long& out) {
        if (!digitAhead())
            return false;
        long long v = 0;
        int n = 0;
        while (digitAhead()) {
            if (n < keep)
                v = v * 10 + (t_[i_] - '0');
            ++n;
            ++i_;
        }
        for (; n < keep; ++n)
            v *= 10;
        out = v;
        return true;
    }
    size_t pos() const { return i_; }

private:
    std::string_view t_;
    size_t i_ = 0;
};

bool scanIso(std::string_view text, IsoParts& p) {
    IsoScanner s(text);
    bool negativeYear = false;
    if (s.take('-'))
        negativeYear = true;
    else
        s.take('+');
    // Four to six year digits: all of the leading run when a dash follows
    // it ("2025-03-01"), else the run less the month and day ("20250301").
    size_t run = 0;
    while (run < text.size() - s.pos() && text[s.pos() + run] >= '0' && text[s.pos() + run] <= '9')
        ++run;
    const bool dashed = s.pos() + run < text.size() && text[s.pos() + run] == '-';
    const long long yearDigits = dashed ? static_cast<long long>(run) : static_cast<long long>(run) - 4;
    if (yearDigits < 4 || yearDigits > 6)
        return false;
    long long year = 0;
    if (!s.digits(static_cast<int>(yearDigits), year))
        return false;
    p.year = negativeYear ? -year : year;
    s.take('-');
    if (!s.digits(2, p.month))
        return false;
    s.take('-');
    if (!s.digits(2, p.day))
        return false;
    if (s.atEnd())
        return true;
    if (!s.take('T') && !s.take(' '))
        return false;
    if (!s.digits(2, p.hour))
        return false;
    auto zone = [&]() -> bool {
        // [ ]Z | [ ](+|-)hh[[:]mm]
        s.take(' ');
        if (s.take('Z') || s.take('z')) {
            p.hasZone = true;
            return s.atEnd();
        }
        if (s.peek('+') || s.peek('-')) {
            p.offsetNegative = s.peek('-');
            s.take('+') || s.take('-');
            if (!s.digits(2, p.offsetHours))
                return false;
            if (!s.atEnd()) {
                s.take(':');
                if (!s.digits(2, p.offsetMinutes))
                    return false;
            }
            p.hasZone = p.hasOffset = true;
            return s.atEnd();
        }
        return false;
    };
    if (s.atEnd())
        return true;
    if (!s.peek(' ') && !s.peek('Z') && !s.peek('z') && !s.peek('+') && !s.peek('-')) {
        s.take(':');
        if (!s.digits(2, p.minute))
            return false;
        if (s.atEnd())
            return true;
        if (!s.peek(' ') && !s.peek('Z') && !s.peek('z') && !s.peek('+') && !s.peek('-')) {
            s.take(':');
            if (!s.digits(2, p.second))
                return false;
            if (s.take('.') || s.take(',')) {
                if (!s.fractionDigits(6, p.fraction))
                    return false;
            }
            if (s.atEnd())
                return true;
        }
    }
    return zone();
}

} // namespace

std::optional<DateTime> DateTime::tryParse(std::string_view text) {
    if (text.size() > 64)
        return std::nullopt;
    IsoParts parts;
    if (!scanIso(text, parts))
        return std::nullopt;
    const long long year = parts.year, month = parts.month, day = parts.day;
    const long long hour = parts.hour, minute = parts.minute, second = parts.second;
    const long long ms = parts.fraction / 1000, us = parts.fraction % 1000;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Beyond these years the instant no longer fits the microsecond counter.
    if (year < -271821 || year > 275760)
        return std::nullopt;
    // Days beyond the month's length are not a date.
    int y2, m2, d2;
    civilFromDays(daysFromCivil(year, month, day), y2, m2, d2);
    if (m2 != month || d2 != day)
        return std::nullopt;

    if (!parts.hasZone)
        return local(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                     static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second),
                     static_cast<int>(ms), static_cast<int>(us));

    std::int64_t micros = fieldsToUtcMicros(year, month, day, hour, minute, second, ms, us);
    if (parts.hasOffset) {
        const long long oh = parts.offsetHours, om = parts.offsetMinutes;
        if (oh > 23 || om > 59)
            return std::nullopt;
        const std::int64_t offset = (oh * 60 + om) * 60 * kUsPerSecond;
        micros += parts.offsetNegative ? offset : -offset;
    }
    return DateTime(micros, true);
}

} // namespace talvorin
