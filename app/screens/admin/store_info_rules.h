#pragma once

#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace talvorin {

class AppLocalizations;

namespace admin {

// What the store information page shows of the store status, as values:
// hours, the next opening, coming schedule changes and the time zone, in
// the store's zone. "now" is passed in; nothing here reads a clock.

using Json = nlohmann::ordered_json;

/// The zone of a status without "timezone" (or before any status).
QString defaultStoreZone();

/// The store status's "timezone", else the default zone.
QString storeZoneOf(const std::optional<Json>& status);

/// ISO weekday 1 (Monday) to 7 to its catalogue name; any other number
/// gives the empty text.
QString weekdayName(int isoWeekday, const AppLocalizations& l10n);

/// One opening range as "HH:mm - HH:mm": its UTC instants in `zone` when it
/// has both, else its raw "open" and "close" texts (also when an instant
/// does not read; the debug log says why).
QString formatTimeRange(const Json& range, const QString& zone);

/// Every range of `ranges` by formatTimeRange, joined with ", "; empty for
/// an empty list or a value that is not a list.
QString formatLocalTimeRange(const Json& ranges, const QString& zone);

/// The label of a day: "MM/DD (weekday)", led by the catalogue's word for
/// today or tomorrow ("Tomorrow (06/11) (Wednesday)"). The day is the first
/// range's "openUTC" in `zone` when there is one, else the date text read
/// as "YYYY-MM-DD". A date text of another form, or one naming a day that
/// does not exist (2025-02-30), is shown as it stands.
QString formatLocalDate(const QString& dateText, const Json& ranges, const AppLocalizations& l10n,
                        const QString& zone, const DateTime& now);

/// One row of the weekly table.
struct WeekRow {
    QString day;   ///< "Monday: "
    QString hours; ///< the ranges, or the catalogue's "Closed"
    bool isToday = false;
    /// For today's row only: " (Today: note)" while there is a note.
    QString todayNote;

    bool operator==(const WeekRow&) const = default;
};

/// The opening-hours card.
struct HoursCard {
    /// A store status has arrived; without one only `fallbackText` shows.
    bool hasStatus = false;
    QString fallbackText;
    bool isOpen = false;
    /// The note of today (the status's, else the next opening's while
    /// closed) in the UI language; empty: none.
    QString note;
    /// "Opens at 17:30 on Tomorrow (06/11) (Wednesday)" while closed with a
    /// next opening; else empty.
    QString nextOpening;
    /// Monday to Sunday; empty without "allWorkHours".
    QList<WeekRow> week;
};

/// `language` is the bare language code of the UI ("zh" also for
/// Traditional Chinese).
HoursCard hoursCard(const std::optional<Json>& status, const AppLocalizations& l10n,
                    const QString& language, const DateTime& now);

/// One row of the coming schedule changes.
struct UpcomingRow {
    QString date;  ///< "Tomorrow (06/11) (Wednesday): "
    QString hours; ///< the ranges or "Closed", and " (note)" when there is one
    bool closed = false;

    bool operator==(const UpcomingRow&) const = default;
};

/// The status's "upcomingOverrides" in list order; entries that are not
/// objects are left out. Empty without a status or changes.
QList<UpcomingRow> upcomingRows(const std::optional<Json>& status, const AppLocalizations& l10n,
                                const QString& language, const DateTime& now);

/// "Asia/Tokyo (UTC+09:00)".
QString timezoneLine(const std::optional<Json>& status);

/// The dialling link of a phone number as shown: "tel:" and the number
/// without its dashes and blanks.
QString telLink(const QString& phone);

} // namespace admin
} // namespace talvorin
