#include "services/timezone_helper.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>

namespace talvorin {
namespace {

bool g_initialized = false;

// QTimeZone accepts any well-formed id; it is valid only when the database
// knows the zone.
bool findZone(const QString& name, QTimeZone& out) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    QTimeZone tz(trimmed.toUtf8());
    if (!tz.isValid())
        return false;
    out = tz;
    return true;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

void TimezoneHelper::ensureInitialized() {
    if (g_initialized)
        return;
    // Opening one zone loads Qt's time-zone backend (the system's IANA
    // database) so that later conversions do not pay for it.
    (void)QTimeZone(QByteArrayLiteral("Asia/Tokyo")).isValid();
    (void)QTimeZone::systemTimeZoneId();
    g_initialized = true;
}

bool TimezoneHelper::isInitialized() { return g_initialized; }

DateTime TimezoneHelper::utcToStoreLocal(const DateTime& instant, const QString& zone) {
    ensureInitialized();
    QTimeZone tz;
    if (!findZone(zone, tz))
        return instant.toLocal();
    const std::int64_t us = instant.microsecondsSinceEpoch();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(floorDiv(us, 1000), Qt::UTC);
    const std::int64_t offsetUs = static_cast<std::int64_t>(tz.offsetFromUtc(at)) * 1000000;
    const DateTime::Fields f = DateTime::fromMicrosecondsSinceEpoch(us + offsetUs, true).fields();
    return DateTime::local(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond,
                           f.microsecond);
}

DateTime TimezoneHelper::storeLocalToUtc(const DateTime& storeLocal, const QString& zone) {
    ensureInitialized();
    QTimeZone tz;
    if (!findZone(zone, tz))
        return storeLocal.toUtc();
    const DateTime::Fields f = storeLocal.fields();
    // The wall clock read as if it were UTC; the zone's offset is then found
    // by asking the database at the candidate instants.
    const std::int64_t wallUs =
        DateTime::utc(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond,
                      f.microsecond)
            .microsecondsSinceEpoch();
    auto offsetAt = [&tz](std::int64_t us) -> std::int64_t {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(floorDiv(us, 1000), Qt::UTC);
        return static_cast<std::int64_t>(tz.offsetFromUtc(at)) * 1000000;
    };
    const std::int64_t guess = wallUs - offsetAt(wallUs);
    const std::int64_t offset = offsetAt(guess);
    std::int64_t us = wallUs - offset;
    if (offsetAt(us) != offset) {
        // The wall-clock time falls into a gap (clocks moved forward): read it
        // with the offset in force just before the change, which lands the
        // same distance past the change as the wall clock is past it.
        const std::int64_t before = offsetAt(us - Duration::hours(6).us);
        us = wallUs - before;
    }
    return DateTime::fromMicrosecondsSinceEpoch(us, true);
}

QString TimezoneHelper::getTimezoneOffsetString(const QString& zone) {
    ensureInitialized();
    QTimeZone tz;
    if (!findZone(zone, tz))
        return QStringLiteral("+09:00");
    const std::int64_t nowMs = Clock::now().millisecondsSinceEpoch();
    const int offsetSeconds = tz.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC));
    const int magnitudeMinutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitudeMinutes / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitudeMinutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace talvorin
