// The store information page's hours, next opening, coming changes and
// date labels, worked out in the store's zone from a fixed "now".
#include "generated/app_localizations.h"
#include "screens/admin/store_info_rules.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

const AppLocalizations& en() {
    return AppLocalizations::of(AppLocale::en());
}

/// 10 June 2025, a Tuesday, at noon in Tokyo.
DateTime tokyoNoon() {
    // Tokyo is nine hours ahead of UTC, so 03:00 UTC is 12:00 there, far enough from midnight that
    // both calendars agree on the date.
    return DateTime::utc(2025, 6, 10, 3, 0);
}

Json statusOf(const char* text) {
    return Json::parse(text);
}

TEST(StoreInfoDates, LabelsOfDays) {
    struct Case {
        const char* what;
        const char* date;
        // The day's hours as a JSON list; an "openUTC" in its first range takes precedence over
        // the date text.
        const char* ranges;
        const char* zone;
        // Given per case, because "Today" and "Tomorrow" depend on the store's date at this
        // instant.
        DateTime now;
        const char* expected;
    };
    // Worked examples: 03:00 UTC on 10 June is 23:00 on the 9th in New York, so the 10th is
    // "Tomorrow" there. An opening at 16:00 UTC on 11 June is 01:00 on the 12th in Tokyo, a
    // Thursday, and the date text "x" beside it is not needed. Dates that do not exist or do not
    // follow the year-month-day form with leading zeros come back exactly as given.
    const Case cases[] = {
        {"today", "2025-06-10", "[]", "Asia/Tokyo", tokyoNoon(), "Today (06/10) (Tuesday)"},
        {"tomorrow", "2025-06-11", "[]", "Asia/Tokyo", tokyoNoon(), "Tomorrow (06/11) (Wednesday)"},
        {"later", "2025-06-13", "[]", "Asia/Tokyo", tokyoNoon(), "06/13 (Friday)"},
        {"yesterday has no word", "2025-06-09", "[]", "Asia/Tokyo", tokyoNoon(),
         "06/09 (Monday)"},
        // 23:30 in Tokyo is still the 10th there while UTC says the 10th
        // 14:30; at 00:30 Tokyo time UTC is still on the 10th but the store
        // is on the 11th.
        {"the store's midnight, not UTC's", "2025-06-11", "[]", "Asia/Tokyo",
         DateTime::utc(2025, 6, 10, 15, 30), "Today (06/11) (Wednesday)"},
        {"the store's zone, not the device's", "2025-06-10", "[]", "America/New_York",
         DateTime::utc(2025, 6, 10, 3, 0), "Tomorrow (06/10) (Tuesday)"},
        {"the first range's opening decides the day", "2025-06-20",
         R"([{"open":"17:30","close":"22:30","openUTC":"2025-06-11T08:30:00Z"}])", "Asia/Tokyo",
         tokyoNoon(), "Tomorrow (06/11) (Wednesday)"},
        {"an opening past UTC midnight", "x",
         R"([{"openUTC":"2025-06-11T16:00:00.000Z"}])", "Asia/Tokyo", tokyoNoon(),
         "06/12 (Thursday)"},
        {"across the year", "2026-01-01", "[]", "Asia/Tokyo", DateTime::utc(2025, 12, 31, 3),
         "Tomorrow (01/01) (Thursday)"},
        {"leap day", "2028-02-29", "[]", "Asia/Tokyo", tokyoNoon(), "02/29 (Tuesday)"},
        {"a day that does not exist", "2025-02-30", "[]", "Asia/Tokyo", tokyoNoon(),
         "2025-02-30"},
        {"no 29 February in 2025", "2025-02-29", "[]", "Asia/Tokyo", tokyoNoon(), "2025-02-29"},
        {"month 13", "2025-13-01", "[]", "Asia/Tokyo", tokyoNoon(), "2025-13-01"},
        {"not digits", "2025-ab-01", "[]", "Asia/Tokyo", tokyoNoon(), "2025-ab-01"},
        {"another form", "2025/06/11", "[]", "Asia/Tokyo", tokyoNoon(), "2025/06/11"},
        {"without leading zeros", "2025-6-11", "[]", "Asia/Tokyo", tokyoNoon(), "2025-6-11"},
        {"an unreadable opening", "2025-06-11", R"([{"openUTC":"soon"}])", "Asia/Tokyo",
         tokyoNoon(), "2025-06-11"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLocalDate(QString::fromUtf8(c.date), Json::parse(c.ranges), en(),
                                  QString::fromUtf8(c.zone), c.now),
                  QString::fromUtf8(c.expected))
            << c.what;
    }
}

TEST(StoreInfoDates, WeekdayNames) {
    // The index is the day number, 1 for Monday to 7 for Sunday. The blanks at 0 and 8 pin both
    // edges: a number outside the week gives an empty name, not a wrapped one.
    const char* const english[] = {"",         "Monday", "Tuesday",  "Wednesday", "Thursday",
                                   "Friday",   "Saturday", "Sunday", ""};
    for (int day = 0; day <= 8; ++day)
        EXPECT_EQ(weekdayName(day, en()), QString::fromUtf8(english[day])) << day;
    const AppLocalizations& ja = AppLocalizations::of(AppLocale::ja());
    EXPECT_EQ(weekdayName(1, ja), ja.monday());
    EXPECT_EQ(weekdayName(7, ja), ja.sunday());
    // Guards the two checks above: if both languages had the same word, they would pass even with
    // the wrong one in use.
    EXPECT_NE(ja.monday(), en().monday());
}

TEST(StoreInfoDates, DatesThatDoNotReadAreLogged) {
    // Has to exist before the calls below, since it is what their log lines are looked up in.
    test::LogCapture log;
    EXPECT_EQ(formatLocalDate(QStringLiteral("2025-02-30"), Json::array(), en(),
                              QStringLiteral("Asia/Tokyo"), tokyoNoon()),
              QStringLiteral("2025-02-30"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error parsing date string: ")));
    // The date itself is readable and would give "Tomorrow (06/11) (Wednesday)", but the first
    // range's broken instant decides: the raw date comes back and the log names openUTC instead of
    // the date.
    EXPECT_EQ(formatLocalDate(QStringLiteral("2025-06-11"), Json::parse(R"([{"openUTC":"x"}])"),
                              en(), QStringLiteral("Asia/Tokyo"), tokyoNoon()),
              QStringLiteral("2025-06-11"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error parsing openUTC: ")));
}

TEST(StoreInfoTimes, RangesInTheStoreZone) {
    struct Case {
        const char* what;
        const char* ranges;
        const char* zone;
        const char* expected;
    };
    // With both instants readable the raw texts are ignored, so "x" and "y" do not show: 08:30 and
    // 13:30 UTC become 17:30 and 22:30 in Tokyo, or 09:30 and 14:30 in London, which is one hour
    // ahead in June. If either instant is missing or unreadable, both ends fall back to the raw
    // texts, so a range never mixes the two sources. Anything but a list gives an empty text.
    const Case cases[] = {
        {"both instants", R"([{"open":"x","close":"y","openUTC":"2025-06-10T08:30:00Z",
           "closeUTC":"2025-06-10T13:30:00Z"}])",
         "Asia/Tokyo", "17:30 - 22:30"},
        {"across midnight", R"([{"open":"22:00","close":"02:00",
           "openUTC":"2025-06-10T13:00:00Z","closeUTC":"2025-06-10T17:00:00Z"}])",
         "Asia/Tokyo", "22:00 - 02:00"},
        {"another zone", R"([{"openUTC":"2025-06-10T08:30:00Z","closeUTC":"2025-06-10T13:30:00Z"}])",
         "Europe/London", "09:30 - 14:30"},
        {"no closing instant: raw texts", R"([{"open":"17:30","close":"22:30",
           "openUTC":"2025-06-10T08:30:00Z"}])",
         "Asia/Tokyo", "17:30 - 22:30"},
        {"unreadable instant: raw texts", R"([{"open":"9","close":"5",
           "openUTC":"later","closeUTC":"2025-06-10T13:30:00Z"}])",
         "Asia/Tokyo", "9 - 5"},
        {"two ranges", R"([{"open":"11:00","close":"14:00"},{"open":"17:30","close":"22:30"}])",
         "Asia/Tokyo", "11:00 - 14:00, 17:30 - 22:30"},
        {"empty list", "[]", "Asia/Tokyo", ""},
        {"not a list", R"({"open":"11:00"})", "Asia/Tokyo", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatLocalTimeRange(Json::parse(c.ranges), QString::fromUtf8(c.zone)),
                  QString::fromUtf8(c.expected))
            << c.what;
}

TEST(StoreInfoHours, BeforeAnyStatusOnlyTheConfiguredHours) {
    // No status at all differs from a status with nothing in it: hasStatus is false, the
    // configured hours stand in, and the week stays empty instead of showing seven closed days.
    const HoursCard card = hoursCard(std::nullopt, en(), QStringLiteral("en"), tokyoNoon());
    EXPECT_FALSE(card.hasStatus);
    EXPECT_EQ(card.fallbackText, en().storeHours());
    EXPECT_TRUE(card.week.isEmpty());
    // Without a status the zone line falls back to Tokyo.
    EXPECT_EQ(timezoneLine(std::nullopt), QStringLiteral("Asia/Tokyo (UTC+09:00)"));
    EXPECT_TRUE(upcomingRows(std::nullopt, en(), QStringLiteral("en"), tokyoNoon()).isEmpty());
}

TEST(StoreInfoHours, NextOpening) {
    struct Case {
        const char* what;
        const char* status;
        DateTime now;
        bool isOpen;
        // The expected next opening line, empty when there is none to show.
        const char* line;
        const char* note;
    };
    // A readable "utc" turns the date into a label in the store's zone; without one the raw date
    // and time are used as they stand. In the midnight case now is 14:00 UTC, 23:00 in Tokyo on
    // the 10th, and the opening at 15:30 UTC is 00:30 on the 11th, so it reads "Tomorrow" although
    // both share a UTC date.
    const Case cases[] = {
        {"open stores show no next opening",
         R"({"isOpen":true,"nextOpening":{"date":"2025-06-11","time":"17:30"}})", tokyoNoon(),
         true, "", ""},
        {"isOpen absent counts as closed", R"({"nextOpening":{"date":"2025-06-11","time":"17:30"}})",
         tokyoNoon(), false, "Opens at 17:30 on 2025-06-11", ""},
        {"isOpen not a truth value counts as closed", R"({"isOpen":"yes"})", tokyoNoon(), false,
         "", ""},
        {"later today", R"({"isOpen":false,"nextOpening":{"date":"2025-06-10","time":"17:30",
           "utc":"2025-06-10T08:30:00Z"}})",
         tokyoNoon(), false, "Opens at 17:30 on Today (06/10) (Tuesday)", ""},
        {"tomorrow", R"({"isOpen":false,"nextOpening":{"date":"2025-06-11","time":"17:30",
           "utc":"2025-06-11T08:30:00Z"}})",
         tokyoNoon(), false, "Opens at 17:30 on Tomorrow (06/11) (Wednesday)", ""},
        {"after midnight in the store zone", R"({"isOpen":false,"nextOpening":{"date":"2025-06-11",
           "time":"00:30","utc":"2025-06-10T15:30:00Z"}})",
         DateTime::utc(2025, 6, 10, 14, 0), false,
         "Opens at 00:30 on Tomorrow (06/11) (Wednesday)", ""},
        {"an override day next week", R"({"isOpen":false,"nextOpening":{"date":"2025-06-16",
           "time":"11:00","utc":"2025-06-16T02:00:00Z","note":{"en":"Special lunch"}}})",
         tokyoNoon(), false, "Opens at 11:00 on 06/16 (Monday)", "Special lunch"},
        {"an unreadable instant: raw texts", R"({"nextOpening":{"date":"2025-06-11","time":"17:30",
           "utc":"soon"}})",
         tokyoNoon(), false, "Opens at 17:30 on 2025-06-11", ""},
        {"the store's note wins over the opening's", R"({"note":{"en":"Staff training"},
           "nextOpening":{"date":"d","time":"t","note":{"en":"Other"}}})",
         tokyoNoon(), false, "Opens at t on d", "Staff training"},
        {"a malformed next opening", R"({"nextOpening":[1,2]})", tokyoNoon(), false, "", ""},
    };
    for (const Case& c : cases) {
        const HoursCard card = hoursCard(statusOf(c.status), en(), QStringLiteral("en"), c.now);
        // Holds for the malformed cases too: a status that arrived counts as one, even if its next
        // opening cannot be used.
        EXPECT_TRUE(card.hasStatus) << c.what;
        EXPECT_EQ(card.isOpen, c.isOpen) << c.what;
        EXPECT_EQ(card.nextOpening, QString::fromUtf8(c.line)) << c.what;
        EXPECT_EQ(card.note, QString::fromUtf8(c.note)) << c.what;
    }
}

TEST(StoreInfoHours, WeeklyTableStartsOnMondayAndMarksToday) {
    // Four ways to be closed are mixed in: Monday has an empty list, Thursday and Sunday are
    // absent, and Saturday is not a list. Friday carries instants, the other open days raw texts,
    // and both must print alike.
    const Json status = statusOf(R"({"isOpen":false,
        "note":{"en":"Closed for a private party","zh":"包场"},
        "allWorkHours":{"monday":[],"tuesday":[{"open":"17:30","close":"22:30"}],
          "wednesday":[{"open":"11:00","close":"14:00"},{"open":"17:30","close":"22:30"}],
          "friday":[{"open":"17:30","close":"22:30","openUTC":"2025-06-13T08:30:00Z",
                     "closeUTC":"2025-06-13T13:30:00Z"}],
          "saturday":"not a list"}})");
    // Every day of one week, Monday to Sunday: the table's order never moves.
    for (int offset = 0; offset < 7; ++offset) {
        // 9 June 2025 is a Monday and 03:00 UTC is noon in Tokyo, so the offset is also the row
        // expected to be today: offset 0 marks Monday, offset 6 Sunday. The status names no zone,
        // so the default one applies.
        const DateTime now = DateTime::utc(2025, 6, 9, 3).add(Duration::days(offset));
        const HoursCard card = hoursCard(status, en(), QStringLiteral("en"), now);
        ASSERT_EQ(card.week.size(), 7);
        EXPECT_EQ(card.week.front().day, QStringLiteral("Monday: "));
        EXPECT_EQ(card.week.back().day, QStringLiteral("Sunday: "));
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(card.week[i].isToday, i == offset) << offset << " " << i;
            // The note belongs to today's row and must be empty on the other six.
            EXPECT_EQ(card.week[i].todayNote.isEmpty(), i != offset) << offset << " " << i;
        }
    }
    const HoursCard card = hoursCard(status, en(), QStringLiteral("en"), tokyoNoon());
    const QStringList hours = {QStringLiteral("Closed"),
                               QStringLiteral("17:30 - 22:30"),
                               QStringLiteral("11:00 - 14:00, 17:30 - 22:30"),
                               QStringLiteral("Closed"),
                               QStringLiteral("17:30 - 22:30"),
                               QStringLiteral("Closed"),
                               QStringLiteral("Closed")};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(card.week[i].hours, hours[i]) << i;
    // Tuesday is row 1. The text starts with a space because it is made to follow other text on
    // the row, and it carries the store's note in the page's language.
    EXPECT_EQ(card.week[1].todayNote, QStringLiteral(" (Today: Closed for a private party)"));
}

TEST(StoreInfoHours, NotesAreReadByTheBareLanguage) {
    // Both keys are present, so asking for "zh" must pick the exact key and not the longer
    // "zh-Hant".
    const Json status = statusOf(R"({"note":{"zh":"简体","zh-Hant":"繁體"},
        "allWorkHours":{"tuesday":[]}})");
    EXPECT_EQ(hoursCard(status, en(), QStringLiteral("zh"), tokyoNoon()).note,
              QStringLiteral("简体"));
    // With the longer key alone the note stays empty: a regional variant does not stand in for the
    // bare language.
    const Json onlyHant = statusOf(R"({"note":{"zh-Hant":"繁體"}})");
    EXPECT_EQ(hoursCard(onlyHant, en(), QStringLiteral("zh"), tokyoNoon()).note, QString());
    EXPECT_EQ(hoursCard(status, en(), QStringLiteral("ja"), tokyoNoon()).note, QString())
        << "no other language stands in";
}

TEST(StoreInfoUpcoming, RowsInListOrder) {
    // Five entries give four rows: the plain string is skipped, while an entry with an unreadable
    // date or no hours is kept.
    const Json status = statusOf(R"({"timezone":"Asia/Tokyo","upcomingOverrides":[
        {"date":"2025-06-11","hours":[]},
        {"date":"2025-06-14","hours":[{"open":"11:00","close":"15:00",
          "openUTC":"2025-06-14T02:00:00Z","closeUTC":"2025-06-14T06:00:00Z"}],
          "note":{"en":"Lunch only","ja":"ランチのみ"}},
        "not an object",
        {"date":"Golden Week","hours":[{"open":"12:00","close":"20:00"}]},
        {"date":"2025-02-30"}]})");
    const QList<UpcomingRow> rows = upcomingRows(status, en(), QStringLiteral("en"), tokyoNoon());
    // The last value marks a closed day; an empty "hours" list and a missing one both set it. A
    // note follows the hours in brackets, and "Golden Week", which is no date, stays as its own
    // label. The instants 02:00 and 06:00 UTC are 11:00 and 15:00 in Tokyo.
    const QList<UpcomingRow> expected = {
        {QStringLiteral("Tomorrow (06/11) (Wednesday): "), QStringLiteral("Closed"), true},
        {QStringLiteral("06/14 (Saturday): "), QStringLiteral("11:00 - 15:00 (Lunch only)"), false},
        {QStringLiteral("Golden Week: "), QStringLiteral("12:00 - 20:00"), false},
        {QStringLiteral("2025-02-30: "), QStringLiteral("Closed"), true},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(upcomingRows(statusOf(R"({"upcomingOverrides":[]})"), en(), QStringLiteral("en"),
                             tokyoNoon())
                    .isEmpty());
}

TEST(StoreInfoLinks, ZoneLineAndDialling) {
    // The offset can include half an hour. The function takes no "now", and neither Kolkata nor
    // Tokyo changes its clocks over the year, so the expected texts hold on whatever day the test
    // runs.
    EXPECT_EQ(timezoneLine(statusOf(R"({"timezone":"Asia/Kolkata"})")),
              QStringLiteral("Asia/Kolkata (UTC+05:30)"));
    EXPECT_EQ(timezoneLine(statusOf(R"({"timezone":""})")),
              QStringLiteral("Asia/Tokyo (UTC+09:00)"));
    // Hyphens and spaces are dropped from the number, while a leading plus is kept because it
    // marks the country code: "+81 3-1234-5678" becomes "+81312345678".
    EXPECT_EQ(telLink(QStringLiteral("03-1234-5678")), QStringLiteral("tel:0312345678"));
    EXPECT_EQ(telLink(QStringLiteral("+81 3-1234-5678")), QStringLiteral("tel:+81312345678"));
}

} // namespace
} // namespace talvorin::admin
