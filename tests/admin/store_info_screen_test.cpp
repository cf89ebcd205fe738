// The store information page on screen over a fed connection service:
// before and after the store's status, the live cards, links through the
// URL launcher, and no editor buttons for a role held only on this
// terminal. The confirmed administrator is in the peer tests.
#include "admin_screen_fixture.h"
#include "generated/app_localizations.h"
#include "screens/admin/store_info_screen.h"

#include <QLabel>
#include <QToolButton>

namespace talvorin {
namespace {

using test::Json;

// Object names of the editor buttons that the role test at the end of this file looks up. A button
// may be missing from the page or merely hidden; that test accepts either.
const char* const kAdminButtons[] = {"admin_global_discounts", "admin_notifications",
                                     "admin_category_notes",   "admin_buffet",
                                     "admin_delivery_platforms", "admin_overrides"};

/// A closed Tuesday evening's status: the weekly hours, tomorrow's opening
/// and two coming changes.
Json closedStatus() {
    // The instants agree with the local times at UTC+09:00: 17:30 in Tokyo is 08:30Z, and 11:00 to
    // 15:00 is 02:00Z to 06:00Z. An empty list of hours means a closed day, both in the week
    // (monday) and in an override (2025-06-12). The second override has no note, so rows with and
    // without one are both covered.
    return Json::parse(R"({
        "timezone": "Asia/Tokyo", "isOpen": false,
        "nextOpening": {"date": "2025-06-11", "time": "17:30", "utc": "2025-06-11T08:30:00Z",
                        "note": {"en": "Kitchen opens late", "ja": "厨房は遅めに開きます",
                                 "zh": "厨房稍晚开门"}},
        "allWorkHours": {
            "monday": [], "tuesday": [{"open": "17:30", "close": "22:30"}],
            "wednesday": [{"open": "17:30", "close": "22:30"}],
            "thursday": [{"open": "17:30", "close": "22:30"}],
            "friday": [{"open": "17:30", "close": "23:30"}],
            "saturday": [{"open": "11:30", "close": "14:30"}, {"open": "17:00", "close": "23:30"}],
            "sunday": [{"open": "11:30", "close": "21:00"}]},
        "upcomingOverrides": [
            {"date": "2025-06-12", "hours": [], "note": {"en": "Staff training", "ja": "研修",
                                                         "zh": "员工培训"}},
            {"date": "2025-06-15", "hours": [{"open": "11:00", "close": "15:00",
                "openUTC": "2025-06-15T02:00:00Z", "closeUTC": "2025-06-15T06:00:00Z"}]}]
    })");
}

// A test opens the page itself, after SetUp, so it can first change what the page will read, as
// the link test does with a stored preference.
class StoreInfoScreenTest : public test::FedScreenTest {
protected:
    void SetUp() override {
        FedScreenTest::SetUp();
        // Tuesday 10 June 2025, 23:00 in Tokyo.
        fixClock(DateTime::utc(2025, 6, 10, 14, 0));
        // The clock is fixed before the scope starts. Expected texts such as "Tomorrow (06/11)"
        // and the note in Tuesday's row hold only while today is 10 June in Tokyo.
        startFedScope();
        showFrame({820, 1280});
        setShotFolder(test::adminShotFolder());
    }
    StoreInfoScreen* openPage() {
        screen = open(new StoreInfoScreen(*scope));
        return screen;
    }
    // Gives a label's text even when it is hidden, so visibility needs its own check. A missing
    // label gives a placeholder with its name, and the comparison then fails readably instead of
    // going through a null pointer.
    QString text(const QString& name) {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
    }
    // False for a missing widget as well as for one hidden itself or through a parent, so an
    // EXPECT_FALSE also accepts a page that never built the widget.
    bool visible(const QString& name) {
        QWidget* widget = find(name);
        return widget && widget->isVisible();
    }

    // Null until openPage() is called.
    StoreInfoScreen* screen = nullptr;
};

// No status is fed here: the time zone and the hours text must come from what the terminal itself
// has, while the parts that need a status stay hidden.
TEST_F(StoreInfoScreenTest, BeforeTheStoreStatusTheConfiguredHoursAndTokyo) {
    openPage();
    EXPECT_EQ(text("store_info_timezone_text"), "Asia/Tokyo (UTC+09:00)");
    EXPECT_EQ(text("store_info_hours_text"), scope->l10n().storeHours());
    EXPECT_TRUE(visible("store_info_hours_text"));
    EXPECT_FALSE(visible("store_info_status_badge"));
    EXPECT_FALSE(visible("store_info_week"));
    EXPECT_FALSE(visible("store_info_upcoming"));
    EXPECT_TRUE(visible("store_info_version"));
    QWidget* version = find("store_info_version");
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: on a page 1000 px
    // high a bottom of 983 leaves 1000 - 983 - 1 = 16 px below it.
    EXPECT_EQ(screen->height() - version->geometry().bottom() - 1, 16)
        << "the version line stands 16 px above the foot of the page";
    shoot("store_info_before_status_en");
}

TEST_F(StoreInfoScreenTest, FollowsTheStoreStatus) {
    openPage();
    feed("store_status", closedStatus());
    EXPECT_EQ(text("store_info_status_badge"), "Closed Now");
    EXPECT_EQ(text("store_info_next_opening"),
              "Opens at 17:30 on Tomorrow (06/11) (Wednesday)");
    // Rows count from Monday as 0, so today, Tuesday, is row 1 and Saturday is row 5, whose two
    // ranges are joined with a comma. Monday's empty list reads "Closed".
    EXPECT_EQ(text("store_info_week_day_0"), "Monday: ");
    EXPECT_EQ(text("store_info_week_hours_0"), "Closed");
    EXPECT_EQ(text("store_info_week_hours_5"), "11:30 - 14:30, 17:00 - 23:30");
    // The opening's note stands in today's row while the store has none.
    EXPECT_TRUE(visible("store_info_week_note_1"));
    EXPECT_EQ(text("store_info_week_note_1"), "(Today: Kitchen opens late)");
    EXPECT_FALSE(visible("store_info_week_note_0"));
    EXPECT_EQ(text("store_info_upcoming_date_0"), "06/12 (Thursday): ");
    // The first override has no hours, so it reads "Closed" with its note in brackets; the second
    // has hours and no note, so the range stands alone.
    EXPECT_EQ(text("store_info_upcoming_hours_0"), "Closed (Staff training)");
    EXPECT_EQ(text("store_info_upcoming_hours_1"), "11:00 - 15:00");
    EXPECT_FALSE(visible("store_info_hours_text"));

    // The store opens: the badge turns, the next opening goes.
    Json open = closedStatus();
    // The copy still carries nextOpening, so the line below must disappear because the store is
    // open, not because the data is gone.
    open["isOpen"] = true;
    open["upcomingOverrides"] = Json::array();
    feed("store_status", open);
    EXPECT_EQ(text("store_info_status_badge"), "Open Now");
    EXPECT_FALSE(visible("store_info_next_opening"));
    EXPECT_FALSE(visible("store_info_upcoming"));

    // Without a weekly table the day's note is shown nowhere on the card.
    Json bare = Json::parse(R"({"isOpen": false, "note": {"en": "Private party"}})");
    // This status has no weekly hours, and the table shown a moment ago must go: a new status
    // replaces the earlier one and is not merged into it.
    feed("store_status", bare);
    EXPECT_FALSE(visible("store_info_week"));
    EXPECT_FALSE(visible("store_info_week_note_1"));
    EXPECT_FALSE(visible("store_info_next_opening")) << "no next opening in this status";
}

TEST_F(StoreInfoScreenTest, PicturesInThreeLanguages) {
    openPage();
    feed("store_status", closedStatus());
    for (const auto& [locale, name] : {std::pair{AppLocale::ja(), "ja"},
                                       std::pair{AppLocale::en(), "en"},
                                       std::pair{AppLocale::zh(), "zh"}}) {
        // The page is opened once, before the loop, so each pass also checks that an open page
        // takes up the new language.
        scope->locale().setLocale(locale);
        settle();
        EXPECT_EQ(text("store_info_status_badge"), scope->l10n().closedNow()) << name;
        shoot(QStringLiteral("store_info_%1").arg(QString::fromLatin1(name)));
    }
}

TEST_F(StoreInfoScreenTest, LinksGoToTheSystemsPrograms) {
    // Set before the page opens. The profile button is expected to launch this link, while the map
    // and messaging buttons have none and stay disabled.
    prefs->setString(StoreInfoScreen::kSocialUrlKey, QStringLiteral("https://social.example/s"));
    openPage();
    EXPECT_FALSE(find<QToolButton>("store_info_map")->isEnabled()) << "no map link configured";
    EXPECT_FALSE(find<QToolButton>("store_info_social_messaging")->isEnabled());
    click("store_info_call");
    click("store_info_mail");
    click("store_info_social_profile");
    click("store_info_social_chat");
    // Four clicks give three launches, in click order: the chat button adds none here. Hyphens are
    // taken out of the phone number, so 12-34 would go out as tel:1234.
    const std::vector<QUrl> expected = {
        QUrl(QStringLiteral("tel:") + scope->l10n().storePhone().remove('-')),
        QUrl(QStringLiteral("mailto:") + scope->l10n().storeEmail()),
        QUrl(QStringLiteral("https://social.example/s")),
    };
    EXPECT_EQ(plugins.urls->launched, expected);
    EXPECT_FALSE(plugins.urls->launched.front().toString().contains('-'));
}

TEST_F(StoreInfoScreenTest, ARoleHeldOnlyOnThisTerminalOpensNoEditor) {
    socket->joinRole(QStringLiteral("admin"));
    openPage();
    feed("store_status", closedStatus());
    // Shows that the role was really taken, so the missing buttons below cannot be put down to a
    // join that had no effect.
    EXPECT_EQ(socket->role(), QStringLiteral("admin"));
    for (const char* name : kAdminButtons) {
        QWidget* button = find(QString::fromLatin1(name));
        EXPECT_TRUE(!button || !button->isVisible()) << name;
    }
}

} // namespace
} // namespace talvorin
