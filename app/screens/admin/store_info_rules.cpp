/*
 * Turns the store status, loosely typed JSON, into the texts of the store information page. The
 * small helpers read single values and give an empty text, null or nullopt for what is absent or
 * of the wrong type, so hoursCard and upcomingRows can build their rows without failing on partial
 * data. Times with a UTC instant are converted to the store's zone; where that is not possible,
 * the texts sent by the store are shown as they are. The current time comes in as `now`, and
 * "today" is the store's day, not the device's.
 */
#include "screens/admin/store_info_rules.h"

#include "generated/app_localizations.h"
#include "services/timezone_helper.h"

#include <QDate>
#include <QDebug>

namespace talvorin::admin {

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hhmm(const DateTime& local) {
    return twoDigits(local.hour()) + QLatin1Char(':') + twoDigits(local.minute());
}

/// A value as text: a text as it stands, a number or truth value as written
/// in JSON, null and absent as the empty text.
QString jsonText(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

QString textOf(const Json& object, const char* key) {
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it == object.end() ? QString() : jsonText(*it);
}

// The pointer leads into `object` and is valid only while that lives unchanged. A key that holds
// JSON null still gives a pointer, so callers test is_null() where it matters.
const Json* entryOf(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// The non-empty text of `language` in the language map under `key`.
QString noteOf(const Json& object, const char* key, const QString& language) {
    const Json* map = entryOf(object, key);
    if (!map || !map->is_object())
        return {};
    const auto it = map->find(language.toStdString());
    return it == map->end() ? QString() : jsonText(*it);
}

std::optional<DateTime> instantOf(const Json& object, const char* key) {
    const Json* text = entryOf(object, key);
    if (!text || !text->is_string())
        return std::nullopt;
    return DateTime::tryParse(text->get_ref<const std::string&>());
}

// Takes the date fields as they stand, so the time must already be converted to the store's zone.
QDate calendarDate(const DateTime& local) {
    return QDate(local.year(), local.month(), local.day());
}

} // namespace

QString defaultStoreZone() {
    return QStringLiteral("Asia/Tokyo");
}

QString storeZoneOf(const std::optional<Json>& status) {
    if (!status)
        return defaultStoreZone();
    // An absent, null or empty zone, or a status that is no object, falls back to the default; any
    // other text is passed on unchecked.
    const QString zone = textOf(*status, "timezone");
    return zone.isEmpty() ? defaultStoreZone() : zone;
}

QString weekdayName(int isoWeekday, const AppLocalizations& l10n) {
    // The same numbering as QDate::dayOfWeek(), Monday being 1 and Sunday 7; other numbers give an
    // empty name.
    switch (isoWeekday) {
    case 1:
        return l10n.monday();
    case 2:
        return l10n.tuesday();
    case 3:
        return l10n.wednesday();
    case 4:
        return l10n.thursday();
    case 5:
        return l10n.friday();
    case 6:
        return l10n.saturday();
    case 7:
        return l10n.sunday();
    default:
        return {};
    }
}

QString formatTimeRange(const Json& range, const QString& zone) {
    // The fallback, built from the store's own texts: "11:00" and "14:00" give "11:00 - 14:00".
    const QString raw = textOf(range, "open") + QStringLiteral(" - ") + textOf(range, "close");
    const Json* open = entryOf(range, "openUTC");
    const Json* close = entryOf(range, "closeUTC");
    // Both ends are converted or neither is, so one range never mixes a converted time with a raw
    // one. In Asia/Tokyo, 02:00 and 05:00 UTC become "11:00 - 14:00".
    if (!open || !close || open->is_null() || close->is_null())
        return raw;
    const std::optional<DateTime> opens = instantOf(range, "openUTC");
    const std::optional<DateTime> closes = instantOf(range, "closeUTC");
    if (!opens || !closes) {
        // Names the end that failed to parse; when both did, the opening one.
        qDebug().noquote() << QStringLiteral("Error formatting local time range: ") +
                                  QStringLiteral("not an ISO-8601 instant: ") +
                                  jsonText(opens ? *close : *open);
        return raw;
    }
    return hhmm(TimezoneHelper::utcToStoreLocal(*opens, zone)) + QStringLiteral(" - ") +
           hhmm(TimezoneHelper::utcToStoreLocal(*closes, zone));
}

QString formatLocalTimeRange(const Json& ranges, const QString& zone) {
    if (!ranges.is_array())
        return {};
    QStringList parts;
    for (const Json& range : ranges)
        parts.append(formatTimeRange(range, zone));
    // Two ranges read "11:00 - 14:00, 17:00 - 22:00"; an empty array gives an empty text.
    return parts.join(QStringLiteral(", "));
}

QString formatLocalDate(const QString& dateText, const Json& ranges, const AppLocalizations& l10n,
                        const QString& zone, const DateTime& now) {
    std::optional<QDate> day;
    // The first range's instant takes precedence over the date text, since the day depends on the
    // zone: 23:00 UTC is already 08:00 of the next day in Tokyo. If "openUTC" is there but does
    // not parse, `dateText` is returned as it is, without trying it as a date.
    if (ranges.is_array() && !ranges.empty() && ranges.front().is_object() &&
        ranges.front().contains("openUTC")) {
        if (const std::optional<DateTime> opens = instantOf(ranges.front(), "openUTC"))
            day = calendarDate(TimezoneHelper::utcToStoreLocal(*opens, zone));
        else
            qDebug().noquote() << QStringLiteral("Error parsing openUTC: not an ISO-8601 instant: ") +
                                      jsonText(ranges.front()["openUTC"]);
    } else if (dateText.size() == 10 && dateText.at(4) == QLatin1Char('-')) {
        // value() gives an empty text for a missing part, whose toInt() then fails. The count is
        // tested as well, because "2025-1-2-3" also has ten characters and a hyphen at index 4.
        const QStringList parts = dateText.split(QLatin1Char('-'));
        bool yearOk = false, monthOk = false, dayOk = false;
        const int year = parts.value(0).toInt(&yearOk);
        const int month = parts.value(1).toInt(&monthOk);
        const int dayOfMonth = parts.value(2).toInt(&dayOk);
        const QDate date(year, month, dayOfMonth);
        // A date that names no day (2025-02-30) is shown as typed rather
        // than rolled over into the next month with another weekday.
        if (parts.size() == 3 && yearOk && monthOk && dayOk && date.isValid())
            day = date;
        else
            qDebug().noquote() << QStringLiteral("Error parsing date string: no such date: ") +
                                      dateText;
    }
    if (!day)
        return dateText;
    // Uses the same zone as an opening instant converted above, so the comparison holds on a
    // device set to another zone.
    const QDate today = calendarDate(TimezoneHelper::utcToStoreLocal(now.toUtc(), zone));
    QString label = twoDigits(day->month()) + QLatin1Char('/') + twoDigits(day->day());
    // "2025-03-08" gives "03/08 (Saturday)" in English; on that day itself the word for today
    // comes first, followed by "(03/08) (Saturday)".
    if (*day == today)
        label = l10n.today() + QStringLiteral(" (") + label + QLatin1Char(')');
    else if (*day == today.addDays(1))
        label = l10n.tomorrow() + QStringLiteral(" (") + label + QLatin1Char(')');
    return label + QStringLiteral(" (") + weekdayName(day->dayOfWeek(), l10n) + QLatin1Char(')');
}

HoursCard hoursCard(const std::optional<Json>& status, const AppLocalizations& l10n,
                    const QString& language, const DateTime& now) {
    HoursCard card;
    // Set before the first return, so a card without a status still has a text to show.
    card.fallbackText = l10n.storeHours();
    if (!status || !status->is_object())
        return card;
    card.hasStatus = true;
    const Json& s = *status;
    const QString zone = storeZoneOf(status);
    const Json* open = entryOf(s, "isOpen");
    // Only a JSON true counts as open; a missing value, a number or the text "true" reads as
    // closed.
    card.isOpen = open && open->is_boolean() && open->get<bool>();
    card.note = noteOf(s, "note", language);

    const Json* next = entryOf(s, "nextOpening");
    // The next opening is worked out only while the store is closed. Its note steps in when the
    // status has none of its own, and this must come before the week below, which repeats
    // `card.note` on today's row.
    if (!card.isOpen && next && next->is_object()) {
        if (card.note.isEmpty())
            card.note = noteOf(*next, "note", language);
        const QString rawTime = textOf(*next, "time");
        const QString rawDate = textOf(*next, "date");
        // Kept when "utc" is absent, null or not a valid instant.
        QString line = l10n.opensAt(rawTime, rawDate);
        if (const Json* utc = entryOf(*next, "utc"); utc && !utc->is_null()) {
            if (const std::optional<DateTime> opens = instantOf(*next, "utc")) {
                // Wraps the instant as a single opening range so that formatLocalDate takes the
                // day from it. Time and date then come from the same instant, even where the raw
                // date is a day off in the store's zone.
                Json range = Json::object();
                range["openUTC"] = *utc;
                const Json ranges = Json::array({range});
                line = l10n.opensAt(hhmm(TimezoneHelper::utcToStoreLocal(*opens, zone)),
                                    formatLocalDate(rawDate, ranges, l10n, zone, now));
            }
        }
        // An empty raw time or date can leave spaces at the ends of the sentence.
        card.nextOpening = line.trimmed();
    }

    const Json* week = entryOf(s, "allWorkHours");
    if (week && week->is_object()) {
        // These are the status's keys, not display texts. Their order must stay Monday to Sunday,
        // because i + 1 serves as the weekday number for both the name and the test for today.
        static const char* const kDays[] = {"monday", "tuesday",  "wednesday", "thursday",
                                            "friday", "saturday", "sunday"};
        const int today = TimezoneHelper::utcToStoreLocal(now.toUtc(), zone).weekday();
        for (int i = 0; i < 7; ++i) {
            WeekRow row;
            row.day = weekdayName(i + 1, l10n) + QStringLiteral(": ");
            const Json* ranges = entryOf(*week, kDays[i]);
            // A day that is missing, not an array or empty counts as closed.
            row.hours = ranges && ranges->is_array() && !ranges->empty()
                            ? formatLocalTimeRange(*ranges, zone)
                            : l10n.closed();
            row.isToday = today == i + 1;
            if (row.isToday && !card.note.isEmpty())
                row.todayNote =
                    QStringLiteral(" (") + l10n.today() + QStringLiteral(": ") + card.note + ')';
            card.week.append(row);
        }
    }
    return card;
}

QList<UpcomingRow> upcomingRows(const std::optional<Json>& status, const AppLocalizations& l10n,
                                const QString& language, const DateTime& now) {
    QList<UpcomingRow> rows;
    if (!status)
        return rows;
    const Json* list = entryOf(*status, "upcomingOverrides");
    if (!list || !list->is_array())
        return rows;
    const QString zone = storeZoneOf(status);
    for (const Json& entry : *list) {
        if (!entry.is_object())
            continue;
        const Json* found = entryOf(entry, "hours");
        // Anything but an array is taken as no hours, so the day shows as closed and its date
        // comes from the "date" text.
        const Json hours = found && found->is_array() ? *found : Json::array();
        UpcomingRow row;
        row.date = formatLocalDate(textOf(entry, "date"), hours, l10n, zone, now) +
                   QStringLiteral(": ");
        row.closed = hours.empty();
        row.hours = row.closed ? l10n.closed() : formatLocalTimeRange(hours, zone);
        const QString note = noteOf(entry, "note", language);
        // The note follows closed days as well as opening times, in the form "11:00 - 14:00
        // (note)".
        if (!note.isEmpty())
            row.hours += QStringLiteral(" (") + note + QLatin1Char(')');
        rows.append(row);
    }
    return rows;
}

QString timezoneLine(const std::optional<Json>& status) {
    const QString zone = storeZoneOf(status);
    // Nothing is put between "UTC" and the offset text, so a sign has to come with the offset.
    return zone + QStringLiteral(" (UTC") + TimezoneHelper::getTimezoneOffsetString(zone) +
           QLatin1Char(')');
}

QString telLink(const QString& phone) {
    QString digits = phone;
    // Only hyphens and spaces are removed: "03-0000 0000" becomes "tel:0300000000", and a leading
    // plus sign stays.
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    return QStringLiteral("tel:") + digits;
}

} // namespace talvorin::admin
