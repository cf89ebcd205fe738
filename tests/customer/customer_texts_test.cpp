// The frame's derived values: title precedence, the closed-store banner,
// the history badge, the guest-facing texts and the notes lookup.
#include "customer_fixtures.h"
#include "generated/app_localizations.h"
#include "screens/customer/customer_screen_texts.h"
#include "services/timezone_helper.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::Json;

// The expected strings in the rows below are English wording, so cases that take their texts from
// here hold only for that locale.
const AppLocalizations& en() {
    return AppLocalizations::of(AppLocale::en());
}

// Starts from inputs where nearly every source of a title is filled in, then lets each row take
// away or change just what outranks the title it expects. A row therefore proves a rank and not
// merely a format: "Sakura" wins although a table, a guest and a phone are known too.
TEST(AppBarTitleRule, PrecedenceFromManagerToMenuTitle) {
    AppBarTitleInputs all;
    all.role = QStringLiteral("manager");
    all.operatorName = QStringLiteral("Sakura");
    all.kioskTableId = QStringLiteral("5");
    all.customerName = QStringLiteral("Tanaka");
    all.serviceCustomerPhone = QStringLiteral("090");

    using Kind = AppBarTitle::Kind;
    // One step of the ranking. The change edits a private copy of the full inputs, and the why
    // text is printed when the titles differ.
    struct Case {
        const char* why;
        std::function<void(AppBarTitleInputs&)> change;
        AppBarTitle title;
    } cases[] = {
        {"a manager's name first", [](AppBarTitleInputs&) {}, {Kind::Text, "Sakura", false}},
        {"other staff roles show the table",
         [](AppBarTitleInputs& in) { in.role = QStringLiteral("admin"); },
         {Kind::TableChip, "Table 5", false}},
        {"a manager without a name shows the table",
         [](AppBarTitleInputs& in) { in.operatorName.reset(); },
         {Kind::TableChip, "Table 5", false}},
        {"a linked child table names its master",
         [](AppBarTitleInputs& in) {
             // The role has to leave "manager" first, or the operator's name "Sakura" would still
             // win and the table chip would never be reached.
             in.role = QStringLiteral("customer");
             in.isChildTable = true;
             // The master's id is put into the text after the guest's own table, giving "Table 5
             // (🔗 3)". This is also the one row whose title carries true as its last value.
             in.masterTableId = QStringLiteral("3");
         },
         {Kind::TableChip, "Table 5 (🔗 3)", true}},
        {"no table: the guest's name",
         [](AppBarTitleInputs& in) {
             // Both the role and the table outrank the guest's name, so both must go before
             // "Tanaka" can show.
             in.role.reset();
             in.kioskTableId.reset();
         },
         {Kind::Text, "Tanaka", false}},
        {"the service's name when the screen has none",
         [](AppBarTitleInputs& in) {
             in.role.reset();
             in.kioskTableId.reset();
             in.customerName.reset();
             // The full inputs leave this field unset, so it is filled here to have something to
             // fall back to once the screen's own name is gone.
             in.serviceCustomerName = QStringLiteral("Sato");
         },
         {Kind::Text, "Sato", false}},
        {"an empty name gives way to the phone",
         [](AppBarTitleInputs& in) {
             in.role.reset();
             in.kioskTableId.reset();
             // An empty QString is still a value, unlike reset(). The screen's name counts as
             // given, so "Sato" from the service is not consulted, and because the chosen name is
             // empty the title moves on to the phone "090". Treating empty and absent alike would
             // show "Sato" here.
             in.customerName = QString();
             in.serviceCustomerName = QStringLiteral("Sato");
         },
         {Kind::Text, "090", false}},
        {"nothing known: the menu title",
         [](AppBarTitleInputs& in) { in = {}; },
         {Kind::Text, "Customer Menu", false}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's resets from leaking into the next.
        AppBarTitleInputs in = all;
        c.change(in);
        EXPECT_EQ(appBarTitle(in, en()), c.title) << c.why;
    }
}

// Pins the clock so that the day words in the banner can be compared as plain text. The helper
// takes the texts and the language code from one locale, so the wording and the choice of note
// cannot drift apart.
class ClosedBanner : public ::testing::Test {
protected:
    // 2026-03-06 14:00 in Tokyo.
    const DateTime now = DateTime::utc(2026, 3, 6, 5, 0);
    std::optional<QString> text(const Json& status, bool reservation = false,
                                const AppLocale& locale = AppLocale::en()) const {
        // Only the language code goes in, not the script. That is why a Traditional Chinese banner
        // can pick up a note stored under "zh".
        return closedStoreBannerText(status, reservation, AppLocalizations::of(locale),
                                     locale.languageCode, now);
    }
};

TEST_F(ClosedBanner, ShowsOnlyForAClosedStoreWithoutAReservation) {
    // Without a store status there is no banner, whereas a status that lacks "isOpen" does produce
    // one. Not yet knowing the store is kept apart from a store that does not say it is open.
    EXPECT_FALSE(closedStoreBannerText(std::nullopt, false, en(), "en", now));
    EXPECT_FALSE(text(Json{{"isOpen", true}}));
    EXPECT_EQ(text(Json{{"isOpen", false}}), "Closed Now");
    EXPECT_EQ(text(Json::object()), "Closed Now") << "isOpen missing is not true";
    EXPECT_FALSE(text(Json{{"isOpen", false}}, true)) << "a reservation time is chosen";
}

// With no "utc" value the store's own date and time strings are used. The date is compared with
// "storeDate" and not with the clock, so the store decides what counts as today.
TEST_F(ClosedBanner, NextOpeningWithoutUtcUsesTheStoreTexts) {
    const Json other{{"isOpen", false},
                     {"storeDate", "2026-03-06"},
                     {"nextOpening", {{"date", "2026-12-24"}, {"time", "17:30"}}}};
    // 2026-12-24 differs from the store date 2026-03-06, so it is cut down to month and day,
    // 12/24.
    EXPECT_EQ(text(other), "Closed Now (Opens at 17:30 on 12/24)");
    Json today = other;
    // Now equal to "storeDate", which replaces the date with the word Today and shows no digits
    // beside it.
    today["nextOpening"]["date"] = "2026-03-06";
    EXPECT_EQ(text(today), "Closed Now (Opens at 17:30 on Today)");
    Json odd = other;
    // A date that is not in year-month-day form is passed through as written instead of hiding the
    // opening time.
    odd["nextOpening"]["date"] = "Dec 24";
    EXPECT_EQ(text(odd), "Closed Now (Opens at 17:30 on Dec 24)");
}

// A "utc" value takes over from the date and time strings, which hold "ignored" so that any use of
// them would show up in the banner. There is no "storeDate" here either, so today and tomorrow
// must come from the clock and the store's zone.
TEST_F(ClosedBanner, NextOpeningWithUtcIsShownInTheStoreZone) {
    // 08:30 UTC on the 7th is 17:30 on the 7th in Tokyo: tomorrow there.
    Json status{{"isOpen", false},
                {"timezone", "Asia/Tokyo"},
                {"nextOpening",
                 {{"date", "ignored"}, {"time", "ignored"}, {"utc", "2026-03-07T08:30:00Z"}}}};
    EXPECT_EQ(text(status), "Closed Now (Opens at 17:30 on Tomorrow (03/07))");
    // 08:30 UTC on the 6th is 17:30 in Tokyo, three and a half hours after the fixed 14:00 of the
    // same day, hence Today. Unlike the form without UTC, the day word keeps its date in brackets.
    status["nextOpening"]["utc"] = "2026-03-06T08:30:00Z";
    EXPECT_EQ(text(status), "Closed Now (Opens at 17:30 on Today (03/06))");
    // 02:00 UTC plus nine hours is 11:00 on the 10th, four days ahead, so no day word applies and
    // the bare date is shown.
    status["nextOpening"]["utc"] = "2026-03-10T02:00:00Z";
    EXPECT_EQ(text(status), "Closed Now (Opens at 11:00 on 03/10)");
    // Without a zone the store is in Tokyo.
    status.erase("timezone");
    EXPECT_EQ(text(status), "Closed Now (Opens at 11:00 on 03/10)");
}

TEST_F(ClosedBanner, NotesInTheUiLanguageAreAppended) {
    Json status{{"isOpen", false},
                {"storeDate", "2026-03-06"},
                {"nextOpening",
                 {{"date", "2026-03-07"},
                  {"time", "11:00"},
                  {"note", {{"en", "Training day"}, {"zh", "培训"}}}}}};
    // The opening is one day after "storeDate", yet it reads 03/07 and not Tomorrow: in the form
    // without UTC, Today is the one day word these cases show.
    EXPECT_EQ(text(status), "Closed Now (Opens at 11:00 on 03/07) (Training day)");
    EXPECT_EQ(text(status, false, AppLocale::zhHant()),
              QString::fromUtf8("目前休息中 (將於 03/07 11:00 開始營業) (培训)"))
        << "Traditional Chinese reads the zh note";
    // Added next to the opening's note, which stays in the status. The following check shows that
    // the store's note replaces the other one and that the two are not joined.
    status["note"] = Json{{"en", "Store note"}};
    EXPECT_EQ(text(status), "Closed Now (Opens at 11:00 on 03/07) (Store note)")
        << "the store's own note comes first";
    // Calling value() also demands that a banner exists, since it throws on an empty optional. The
    // status still holds both notes here, so the opening's "Training day" must stay out of the
    // Japanese text as well.
    EXPECT_EQ(text(status, false, AppLocale::ja()).value().contains("Training"), false);
}

// Builds one order for each reason to count or to skip, then counts the same list for a child
// table, a master table, a chosen reservation and an unbound kiosk.
TEST(HistoryBadge, CountsActiveRecentOrdersOfTheTableGroup) {
    const DateTime now = DateTime::utc(2026, 3, 6, 12, 0);
    // Each order starts as one that counts, created an hour before the fixed time. The orders
    // below then change a single thing, so that change alone explains why they drop out.
    auto at = [&](const QString& id, const QString& table) {
        Order o = test::order(id, table);
        o.createdAt = now.subtract(Duration::hours(1));
        return o;
    };
    Order cancelled = at("c", "5");
    cancelled.status = OrderStatus::cancelled;
    Order old = at("old", "5");
    // The creation time is still only an hour ago. The order is left out because its last update
    // lies 8 hours and 1 minute back, so the update time decides when there is one.
    old.updatedAt = now.subtract(Duration::hours(8) + Duration::minutes(1));
    Order farAhead = at("far", "R");
    // A reservation 13 hours ahead is not counted, while the one 2 hours ahead below is, so the
    // look-ahead limit lies somewhere between them.
    farAhead.reservationTime = now.add(Duration::hours(13));
    Order soon = at("soon", "R1");
    soon.reservationTime = now.add(Duration::hours(2));
    // The spaces around " 5 " are deliberate: the order must still match table 5 after trimming.
    const QList<Order> orders = {at("own", " 5 "), at("master", "3"),
                                 at("child", "6"), at("other", "7"),
                                 cancelled,        old,
                                 farAhead,         soon};

    // A child table sees its own orders and its master's, but not those of table 6, which hangs on
    // the same master.
    const HistoryTableGroup child{QStringLiteral("5"), QStringLiteral("3"), {}};
    EXPECT_EQ(historyBadgeCount(orders, child, false, now), 2) << "own and master";
    // The master's group lists its children, so the orders of tables 3, 5 and 6 are added up to 3.
    const HistoryTableGroup master{QStringLiteral("3"), QStringLiteral("3"), {"5", "6"}};
    EXPECT_EQ(historyBadgeCount(orders, master, false, now), 3) << "master and both children";
    // With a reservation chosen the ordinary table orders fall away and just "soon" is left.
    EXPECT_EQ(historyBadgeCount(orders, std::nullopt, true, now), 1) << "reservations only";
    // The five are own, master, child, other and soon. The cancelled, the old and the far-ahead
    // order stay out even when no table narrows the list.
    EXPECT_EQ(historyBadgeCount(orders, std::nullopt, false, now), 5)
        << "an unbound kiosk counts every active order";
    // A table id made of blanks is treated like no table at all, so the count is again 5 and not
    // 0.
    EXPECT_EQ(historyBadgeCount(orders, HistoryTableGroup{"  ", "", {}}, false, now), 5);
}

// Passes the kiosk's own id as the last argument, which narrows an unbound count to orders placed
// under that id.
TEST(HistoryBadge, AGuestsUnboundKioskCountsOnlyItsOwnOrders) {
    const DateTime now = DateTime::utc(2026, 3, 6, 12, 0);
    const QString here = QStringLiteral("kiosk-1");
    auto placed = [&](const QString& id, const QString& table, const std::optional<QString>& by) {
        Order o = test::order(id, table);
        o.createdAt = now.subtract(Duration::hours(1));
        o.customerId = by;
        return o;
    };
    Order visit = placed("visit", "R", here);
    // Thirty hours old and, with the next line, reserved 72 hours ahead: an order like this is
    // beyond what the table counts above accept. It is still counted here, because a guest must be
    // able to find their own future visit.
    visit.createdAt = now.subtract(Duration::hours(30));
    visit.reservationTime = now.add(Duration::hours(72));
    Order othersVisit = placed("others-visit", "R", QStringLiteral("kiosk-2"));
    // Only 2 hours ahead, so the time limits would let it through. The other kiosk's id is what
    // keeps it out.
    othersVisit.reservationTime = now.add(Duration::hours(2));
    // The last order has no customer id. A missing id must not match this kiosk, which leaves
    // "own" and "visit" as the count of 2.
    const QList<Order> orders = {placed("own", "takeaway", here), visit, othersVisit,
                                 placed("table", "5", QStringLiteral("waiter")),
                                 placed("nobody", "7", std::nullopt)};
    // The last row shows that the id is no filter at a bound table: the order placed by "waiter"
    // at table 5 counts for everyone sitting there.
    const struct {
        const char* name;
        std::optional<HistoryTableGroup> table;
        bool reservation;
        int count;
    } cases[] = {
        {"unbound", std::nullopt, false, 2},
        {"unbound with a reservation chosen", std::nullopt, true, 1},
        {"bound to 5: the table's orders", HistoryTableGroup{"5", "5", {}}, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyBadgeCount(orders, c.table, c.reservation, now, here), c.count) << c.name;
}

TEST(HistoryBadge, TableFallsBackFromScreenToService) {
    EXPECT_EQ(historyTable(QString("5"), QString("6"), QString("7")), "5");
    // An empty string is skipped here just like a missing value. This differs from the guest's
    // name in the title rule, where an empty string blocks the service's value.
    EXPECT_EQ(historyTable(QString(), QString("6"), QString("7")), "6");
    EXPECT_EQ(historyTable(std::nullopt, std::nullopt, QString("7")), "7");
    EXPECT_FALSE(historyTable(std::nullopt, std::nullopt, std::nullopt));
}

// French stands for a language without guest texts of its own and gets the English ones. The two
// Chinese locales share a label but not a banner, so the script has to be told apart and not just
// the language.
TEST(GuestTexts, CallLabelAndLinkedBannerByLanguage) {
    struct Case {
        AppLocale locale;
        const char* label;
        const char* banner;
    } cases[] = {
        {AppLocale::en(), "Call Staff", "🔗 Table 5 is linked to Table 3 group order"},
        {AppLocale::zh(), "呼叫服务", "🔗 当前桌位（5号桌）已并入【3号桌】团体订单，点餐将合并结算"},
        {AppLocale::zhHant(), "呼叫服务",
         "🔗 當前桌位（5號桌）已並入【3號桌】團體訂單，點餐將合併結算"},
        {AppLocale::ja(), "店員呼出",
         "🔗 現在のお席（5番席）は【3番席】のグループ注文に連結されています"},
        {AppLocale::ko(), "직원 호출", "🔗 현재 테이블(5번)이【3번】단체 주문에 연결되었습니다"},
        {AppLocale(QStringLiteral("fr")), "Call Staff",
         "🔗 Table 5 is linked to Table 3 group order"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callServiceLabel(c.locale), QString::fromUtf8(c.label))
            << c.locale.toString().toStdString();
        // The guest's own table comes first and the master second. Swapped, the banner would tell
        // the guest the reverse of the link.
        EXPECT_EQ(linkedTableBannerText(c.locale, "5", "3"), QString::fromUtf8(c.banner));
    }
}

TEST(GuestTexts, StaffRolesOfTheFrame) {
    for (const char* role : {"manager", "admin", "cashier", "server", "all_in_one"})
        EXPECT_TRUE(isStaffToolsRole(QString(role))) << role;
    // An empty role is a refusal like the named ones, and the missing role below is treated the
    // same way, so the staff tools stay hidden until a known role is set.
    for (const char* role : {"kitchen", "drink", "customer", ""})
        EXPECT_FALSE(isStaffToolsRole(QString(role))) << role;
    EXPECT_FALSE(isStaffToolsRole(std::nullopt));
    EXPECT_TRUE(isMenuEditingRole(QString("admin")));
    // The cashier passes the staff tools check above but fails this one: editing the menu is the
    // narrower right.
    EXPECT_FALSE(isMenuEditingRole(QString("cashier")));
    // The category's key is not its label. "Desserts" is displayed as "Dim Sum", while a key
    // without a translation, like "Seasonal", is shown as it stands.
    EXPECT_EQ(localizedCategory("Desserts", en()), "Dim Sum");
    EXPECT_EQ(localizedCategory("Seasonal", en()), "Seasonal");
}

TEST(Notes, LookupAndCard) {
    // The notes hold awkward values on purpose: padded text, a note of nothing but blanks, and a
    // number where text belongs. Simplified Chinese on "Others" skips the "zh-Hant" entry, falls
    // back to English and shows the number 5 as "5".
    const Json notes{{"global", {{"en", "Prices include tax."}, {"zh", "含税"}}},
                     {"categories",
                      {{"Dishes", {{"zh", "  告诉我们过敏  "}, {"en", "Allergies?"}}},
                       {"Desserts", {{"en", "   "}}},
                       {"Others", {{"zh-Hant", "繁體"}, {"en", 5}}}}}};
    struct Case {
        const char* why;
        const char* category;
        AppLocale locale;
        const char* categoryNote;
        const char* globalNote;
    } cases[] = {
        {"Traditional falls back to zh, trimmed", "Dishes", AppLocale::zhHant(), "告诉我们过敏",
         "含税"},
        {"Simplified never reads zh-Hant", "Others", AppLocale::zh(), "5", "含税"},
        {"Traditional reads zh-Hant", "Others", AppLocale::zhHant(), "繁體", "含税"},
        {"English", "Dishes", AppLocale::en(), "Allergies?", "Prices include tax."},
        {"a blank note is empty", "Desserts", AppLocale::en(), "", "Prices include tax."},
        {"no note for the category", "Appetizer", AppLocale::ja(), "", "Prices include tax."},
    };
    for (const Case& c : cases) {
        // The two notes are looked up independently. A category with a blank note, or with none,
        // still gets the global one, and Japanese, which has no entry, reads the English text.
        const CategoryNotesTexts t = categoryNotesFor(notes, c.category, c.locale);
        EXPECT_EQ(t.category, QString::fromUtf8(c.categoryNote)) << c.why;
        EXPECT_EQ(t.global, QString::fromUtf8(c.globalNote)) << c.why;
    }
    EXPECT_TRUE(categoryNotesFor(std::nullopt, "Dishes", AppLocale::en()).isEmpty());
    // A note has to be a map from language to text. A bare string has no language to look up and
    // gives an empty result.
    EXPECT_EQ(localizedNote(Json("text"), AppLocale::en()), "");
}

} // namespace
} // namespace talvorin
