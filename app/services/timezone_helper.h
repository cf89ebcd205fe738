#pragma once

#include "platform/date_time.h"

#include <QString>

namespace talvorin {

/// Converts between instants and the store's wall-clock time. The store's
/// zone is an IANA name from the store status ("Asia/Tokyo" by default).
/// Store-local values are device-local DateTime values whose calendar fields
/// show the store's wall clock; only their fields are meaningful.
class TimezoneHelper {
public:
    /// Prepares the time-zone database once; later calls do nothing.
    static void ensureInitialized();
    static bool isInitialized();

    /// The instant's wall-clock time in `zone`, as a device-local value with
    /// the same calendar fields (down to the microsecond). An unknown or
    /// empty zone gives the instant in device-local time.
    static DateTime utcToStoreLocal(const DateTime& instant, const QString& zone);

    /// The calendar fields of `storeLocal`, taken as a wall-clock time in
    /// `zone`, as a UTC instant. Times skipped or repeated by a daylight-saving
    /// change resolve as the database resolves them. An unknown or empty zone
    /// treats the fields as device-local time.
    static DateTime storeLocalToUtc(const DateTime& storeLocal, const QString& zone);

    /// The zone's offset from UTC now, as "+09:00", "-03:30", "+00:00";
    /// "+09:00" for an unknown zone.
    static QString getTimezoneOffsetString(const QString& zone);
};

} // namespace talvorin
