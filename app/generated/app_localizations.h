#pragma once

#include "generated/store_texts.h"
#include "platform/app_locale.h"

#include <QString>

#include <span>

namespace talvorin {

/// The message catalogue: every user-interface text of the app in English,
/// Japanese, Korean, Simplified and Traditional Chinese.
///
/// The texts live in l10n/ (catalogue.json declares the keys, one file per
/// language holds their texts side by side) and are compiled into one class
/// per language at build time: AppLocalizationsEn, AppLocalizationsJa,
/// AppLocalizationsKo, AppLocalizationsZh and AppLocalizationsZhHant, which
/// derives from AppLocalizationsZh and replaces only the texts that read
/// differently in Traditional script.
///
/// Screens read it with of(locale) and keep no copy: of() is a pure function
/// of the locale returning one immutable instance per language that lives
/// until the process ends, so reading it again after a locale change gives
/// the new language's texts.
///
/// Members: one per key. A text takes no argument. A template takes its
/// positional arguments and joins them with its pieces in the order of the
/// language; it formats nothing itself: whole numbers are written as plain
/// digits, amounts, dates and times come already written out, and values of
/// any kind (order ids, names, phone numbers, status words) are passed as
/// their text. Keys that are C++ keywords carry a "Label" suffix:
/// deleteLabel() for "delete", operatorLabel() for "operator".
///
/// The store texts (storeAddress, storePhone, storeEmail, storeHours,
/// parkingInfo, paymentInfo) return the values configured with
/// setStoreTexts(), else their built-in texts; see StoreTexts.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    /// The catalogue of a locale, first match wins:
    ///  1. language "zh" with script exactly "Hant": Traditional Chinese;
    ///  2. "en", 3. "ja", 4. "ko": that language;
    ///  5. "zh" with any other script or none, whatever its region (so zh_TW
    ///     without a script is Simplified Chinese);
    ///  6. any other language: English. Orders carry language codes from
    ///     outside, and receipts and announcements look texts up with them;
    ///     an unsupported language must still print and speak.
    static const AppLocalizations& of(const AppLocale& locale);

    /// True for the languages that have a catalogue of their own: en, ja, ko
    /// and zh (script and region are not looked at).
    static bool isSupported(const AppLocale& locale);

    /// "en", "ja", "ko", "zh" or "zh-Hant".
    virtual QString languageTag() const = 0;

    // Bare labels of the templates that a caller prints apart from their
    // value: the template filled with the empty text, cut before its first
    // ":" (or "#") and given ": " (or "#") again. "Ordered at: ", "Order #".
    QString orderNumberBareLabel() const;
    QString orderedAtBareLabel() const;
    QString operatorBareLabel() const;
    QString totalWithColonBareLabel() const;

    /// Replaces the configured store texts for every catalogue. The
    /// composition root sets them once at start-up, usually from
    /// StoreTexts::fromPreferences(); until then the built-in texts show.
    static void setStoreTexts(StoreTexts texts);
    static const StoreTexts& storeTexts();

    /// Every read-only text by its key, for tools and tests.
    struct TextEntry {
        const char* key;
        QString (AppLocalizations::*text)() const;
    };
    static std::span<const TextEntry> textEntries();
    /// The keys of the templates.
    static std::span<const char* const> templateKeys();

#include "generated/app_localizations_members.inc"

protected:
    AppLocalizations() = default;

    /// The configured value of a store text in this catalogue's language,
    /// else the built-in text.
    QString configuredStoreText(StoreTextKey key, const QString& builtIn) const;

private:
    static QString bareLabel(const QString& filled, QChar separator);
};

} // namespace talvorin
