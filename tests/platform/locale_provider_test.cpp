/*
 * Checks how the interface language is chosen: the lang key in the base address comes first, then
 * the platform's language, then English. Two callbacks stand in for the platform and supply the
 * locale list and the address. Later tests change the language through setLocale and
 * didChangeLocales and count the changed signals.
 */
#include "services/locale_provider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using talvorin::AppLocale;
using talvorin::LocaleProvider;

namespace {

// The callbacks capture by value, since they are called after the local variables here are gone.
LocaleProvider::Platform platform(const char* locale, const char* address = "") {
    const QLocale l(QString::fromLatin1(locale));
    const QUrl url(QString::fromLatin1(address));
    return {[l] { return QList<QLocale>{l}; }, [url] { return url; }};
}

// For Chinese the region picks the script, but a script named outright wins: zh_SG gives zh,
// zh_Hant_SG gives zhHant. Languages without a translation give English.
TEST(LocaleProviderTest, DetectsThePlatformLanguage) {
    struct Case {
        const char* platform;
        AppLocale expected;
    } cases[] = {
        {"zh_TW", AppLocale::zhHant()},  {"zh_HK", AppLocale::zhHant()},
        {"zh_MO", AppLocale::zhHant()},  {"zh_CN", AppLocale::zh()},
        {"zh_SG", AppLocale::zh()},      {"zh_Hant_SG", AppLocale::zhHant()},
        {"en_GB", AppLocale::en()},      {"en_US", AppLocale::en()},
        {"ja_JP", AppLocale::ja()},      {"ko_KR", AppLocale::ko()},
        {"fr_FR", AppLocale::en()},      {"de_DE", AppLocale::en()},
        {"C", AppLocale::en()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        LocaleProvider p(platform(c.platform));
        EXPECT_EQ(p.locale(), c.expected);
        EXPECT_TRUE(p.locale().countryCode.isEmpty()) << "the region is dropped";
    }
}

// The key matches in either case, and its values look like region codes (KR, tw, jp). The platform
// is French, which alone gives English, so another result must come from the address.
TEST(LocaleProviderTest, QueryKeyOfTheBaseAddressComesFirst) {
    struct Case {
        const char* address;
        AppLocale expected;
    } cases[] = {
        {"https://kiosk.example/?lang=KR", AppLocale::ko()},
        {"https://kiosk.example/?LANG=tw", AppLocale::zhHant()},
        {"https://kiosk.example/?x=1&lang=jp", AppLocale::ja()},
        {"https://kiosk.example/?lang=cn", AppLocale::zh()},
        {"https://kiosk.example/?lang=de", AppLocale::en()}, // follows the platform (fr)
        {"https://kiosk.example/", AppLocale::en()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        LocaleProvider p(platform("fr_FR", c.address));
        EXPECT_EQ(p.locale(), c.expected);
    }
    // In the table an unknown lang value and the French platform both end in English. A Japanese
    // platform tells the two apart: the unknown value is skipped, not turned into English.
    LocaleProvider withPlatform(platform("ja_JP", "https://kiosk.example/?lang=de"));
    EXPECT_EQ(withPlatform.locale(), AppLocale::ja());
}

TEST(LocaleProviderTest, UnsupportedPlatformLanguageDoesNotNotify) {
    LocaleProvider p(platform("fr_FR"));
    QSignalSpy spy(&p, &LocaleProvider::changed);
    p.didChangeLocales({QLocale(QStringLiteral("fr_FR"))});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(p.locale(), AppLocale::en());
}

TEST(LocaleProviderTest, MenuChoiceLastsUntilThePlatformNamesASupportedLanguage) {
    LocaleProvider p(platform("en_US"));
    QSignalSpy spy(&p, &LocaleProvider::changed);
    p.setLocale(AppLocale::ja());
    EXPECT_EQ(p.locale(), AppLocale::ja());
    // German is not supported, so it neither replaces the choice nor emits a signal.
    p.didChangeLocales({QLocale(QStringLiteral("de_DE"))});
    EXPECT_EQ(p.locale(), AppLocale::ja());
    p.didChangeLocales({QLocale(QStringLiteral("ko_KR"))});
    EXPECT_EQ(p.locale(), AppLocale::ko());
    EXPECT_EQ(spy.count(), 2); // the menu choice and the switch to Korean
}

// Setting a locale emits on each call without comparing: Japanese is already current, yet two
// calls give two signals.
TEST(LocaleProviderTest, SettingTheSameLocaleStillNotifies) {
    LocaleProvider p(platform("ja_JP"));
    QSignalSpy spy(&p, &LocaleProvider::changed);
    p.setLocale(AppLocale::ja());
    p.setLocale(AppLocale::ja());
    EXPECT_EQ(spy.count(), 2);
}

TEST(LocaleProviderTest, SupportedLocalesInOrder) {
    const QList<AppLocale> expected{AppLocale::en(), AppLocale::zh(), AppLocale::zhHant(),
                                    AppLocale::ja(), AppLocale::ko()};
    // List equality also compares positions, so reordering the languages fails here.
    EXPECT_EQ(LocaleProvider::supportedLocales(), expected);
}

} // namespace
