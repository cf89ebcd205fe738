/*
 * Checks texts that a store configures for itself and how they take the place of built-in
 * catalogue wording. A StoreTexts object is filled by hand or from a PreferenceStore, installed
 * for the whole process with AppLocalizations::setStoreTexts, and then read back through the
 * ordinary catalogue getters. Because that setting outlives a test, the fixture clears it before
 * and after each one.
 */
#include "generated/app_localizations.h"
#include "generated/store_texts.h"
#include "platform/preference_store.h"
#include "qstring_printer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using talvorin::AppLocale;
using talvorin::AppLocalizations;
using talvorin::PreferenceStore;
using talvorin::StoreTextKey;
using talvorin::StoreTexts;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class StoreTextsTest : public talvorin::test::TempDirTest {
protected:
    // This override replaces the base class's SetUp, so the base version has to be called by hand.
    // It goes first, before anything in the test asks for a path in the temporary directory.
    void SetUp() override {
        TempDirTest::SetUp();
        AppLocalizations::setStoreTexts({});
    }
    void TearDown() override { AppLocalizations::setStoreTexts({}); }
};

// The order of fallback is the language itself, then Simplified for Traditional, then English,
// then the built-in text. The address has en and ja, so Korean shows the English one. The hours
// have only zh, so Traditional takes that, while English finds nothing and shows its built-in
// hours.
TEST_F(StoreTextsTest, PerLanguageValuesFallBackLikeALanguageMap) {
    StoreTexts texts;
    texts.set(StoreTextKey::storeAddress, QStringLiteral("en"), QStringLiteral("1 Harbour Road"));
    texts.set(StoreTextKey::storeAddress, QStringLiteral("ja"), u("港区港1-1"));
    texts.set(StoreTextKey::storeHours, QStringLiteral("zh"), u("每天 11:00-22:00"));
    texts.set(StoreTextKey::parkingInfo, QStringLiteral("zh-Hant"), u("無停車位"));
    texts.set(StoreTextKey::parkingInfo, QStringLiteral("zh"), u("无停车位"));
    AppLocalizations::setStoreTexts(texts);

    using Text = QString (AppLocalizations::*)() const;
    // what describes the rule a row shows and labels its failures.
    struct Case {
        const char* what;
        AppLocale locale;
        Text text;
        const char* expected;
    } cases[] = {
        {"own language", AppLocale::ja(), &AppLocalizations::storeAddress, "港区港1-1"},
        {"other language takes English", AppLocale::ko(), &AppLocalizations::storeAddress,
         "1 Harbour Road"},
        {"Traditional takes Simplified", AppLocale::zhHant(), &AppLocalizations::storeHours,
         "每天 11:00-22:00"},
        {"Traditional of its own", AppLocale::zhHant(), &AppLocalizations::parkingInfo, "無停車位"},
        {"Simplified of its own", AppLocale::zh(), &AppLocalizations::parkingInfo, "无停车位"},
        {"nothing configured for the key", AppLocale::ja(), &AppLocalizations::paymentInfo, "現金"},
        {"no English to fall back on", AppLocale::en(), &AppLocalizations::storeHours,
         "Mon-Sat: 5:30 PM - 10:30 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((AppLocalizations::of(c.locale).*c.text)(), u(c.expected));
    }
}

// The language passed to set() makes no difference for these two keys: a phone number set under
// "ja" shows in all five languages, and so does an address set with no language at all.
TEST_F(StoreTextsTest, PhoneAndEmailAreOneValueForEveryLanguage) {
    // Read before anything is configured, so this is the built-in number that the last check
    // expects to see again.
    const QString builtInPhone = AppLocalizations::of(AppLocale::en()).storePhone();
    StoreTexts texts;
    texts.set(StoreTextKey::storePhone, QStringLiteral("ja"), QStringLiteral("03-1234-5678"));
    texts.set(StoreTextKey::storeEmail, {}, QStringLiteral("hello@store.example"));
    AppLocalizations::setStoreTexts(texts);
    for (const AppLocale& l : {AppLocale::en(), AppLocale::ja(), AppLocale::ko(), AppLocale::zh(),
                               AppLocale::zhHant()}) {
        SCOPED_TRACE(l.toString().toStdString());
        EXPECT_EQ(AppLocalizations::of(l).storePhone(), QStringLiteral("03-1234-5678"));
        EXPECT_EQ(AppLocalizations::of(l).storeEmail(), QStringLiteral("hello@store.example"));
    }

    // A blank value clears a configured one: the built-in text shows again.
    texts.set(StoreTextKey::storePhone, {}, QStringLiteral("   "));
    // Installed again after the change, before the getter is read.
    AppLocalizations::setStoreTexts(texts);
    EXPECT_EQ(AppLocalizations::of(AppLocale::ko()).storePhone(), builtInPhone);
}

// Language codes must match exactly. "zh_Hant" with an underscore is dropped just like "fr", and
// since neither value is stored the object still counts as empty.
TEST_F(StoreTextsTest, UnknownLanguagesAreIgnored) {
    StoreTexts texts;
    texts.set(StoreTextKey::storeAddress, QStringLiteral("fr"), QStringLiteral("1 rue du Port"));
    texts.set(StoreTextKey::storeAddress, QStringLiteral("zh_Hant"), QStringLiteral("x"));
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(StoreTextsTest, ReadFromThePreferenceStore) {
    PreferenceStore prefs(path(QStringLiteral("prefs.json")));
    // In preference keys the suffix is lower case with an underscore, whereas value() below is
    // asked for "zh-Hant". The spaces around the text are there to show that reading trims them.
    prefs.setString(QStringLiteral("store_address_zh_hant"), u(" 台北市中山區 1 號 "));
    prefs.setString(QStringLiteral("store_address_en"), QStringLiteral("1 Zhongshan Rd, Taipei"));
    prefs.setString(QStringLiteral("store_phone"), QStringLiteral("02-1111-2222"));
    // A blank preference counts as not set, so value() gives an empty text for it below.
    prefs.setString(QStringLiteral("store_email"), QStringLiteral("  "));
    prefs.setString(QStringLiteral("payment_info_ko"), u("현금, 카드"));
    prefs.setBool(QStringLiteral("store_hours_en"), true); // not a text: ignored

    const StoreTexts texts = StoreTexts::fromPreferences(prefs);
    EXPECT_EQ(texts.value(StoreTextKey::storeAddress, QStringLiteral("zh-Hant")),
              u("台北市中山區 1 號"));
    // No Japanese address was stored, so value() itself already falls back to the English one.
    EXPECT_EQ(texts.value(StoreTextKey::storeAddress, QStringLiteral("ja")),
              QStringLiteral("1 Zhongshan Rd, Taipei"));
    // The phone number is stored under a key without a language suffix and is returned for
    // whichever language is asked.
    EXPECT_EQ(texts.value(StoreTextKey::storePhone, QStringLiteral("ko")),
              QStringLiteral("02-1111-2222"));
    EXPECT_EQ(texts.value(StoreTextKey::storeEmail, QStringLiteral("en")), QString());
    EXPECT_EQ(texts.value(StoreTextKey::paymentInfo, QStringLiteral("ko")), u("현금, 카드"));
    EXPECT_EQ(texts.value(StoreTextKey::storeHours, QStringLiteral("en")), QString());

    AppLocalizations::setStoreTexts(texts);
    EXPECT_EQ(AppLocalizations::of(AppLocale::zhHant()).storeAddress(), u("台北市中山區 1 號"));
    EXPECT_EQ(AppLocalizations::of(AppLocale::ko()).paymentInfo(), u("현금, 카드"));
    // Only a Korean text was configured and there is no English one to fall back on, so Japanese
    // keeps its built-in wording.
    EXPECT_EQ(AppLocalizations::of(AppLocale::ja()).paymentInfo(), u("現金"));
}

} // namespace
