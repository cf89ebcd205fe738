#pragma once

#include <QHash>
#include <QString>

#include <array>

namespace talvorin {

class PreferenceStore;

/// The catalogue keys whose texts describe one particular restaurant.
enum class StoreTextKey {
    storeAddress, // one value per language
    storePhone,   // one value for every language
    storeEmail,   // one value for every language
    storeHours,   // one value per language
    parkingInfo,  // one value per language
    paymentInfo,  // one value per language
};

/// The store texts configured on this terminal: the values that replace the
/// catalogue's built-in texts of the StoreTextKey keys (the sample contact
/// entries in l10n/ and the default hours, parking and payment lines).
///
/// Languages are the catalogue's tags "en", "ja", "ko", "zh" and "zh-Hant".
/// A value kept per language is looked up like a language map: the
/// language's own value, for "zh-Hant" then the "zh" value, then the "en"
/// value; with none of them configured the catalogue shows its built-in text.
/// The phone number and the e-mail address have one value for every language.
///
/// In the preference store the values live under these text keys (values are
/// trimmed; a blank value counts as not configured):
///   "store_address_<lang>", "store_hours_<lang>", "parking_info_<lang>",
///   "payment_info_<lang>" with <lang> one of en, ja, ko, zh, zh_hant;
///   "store_phone" and "store_email".
/// The app never writes them: the operator sets them in the preference file.
class StoreTexts {
public:
    /// Sets (or, with a blank value, clears) the value of a text for one
    /// language; for the phone number and the e-mail address the language is
    /// ignored. An unknown language is ignored.
    void set(StoreTextKey key, const QString& language, const QString& value);

    /// The configured value for the language by the lookup rule above, or
    /// the empty text when nothing applies.
    QString value(StoreTextKey key, const QString& language) const;

    bool isEmpty() const;

    /// The values found in the preference store under the keys above.
    static StoreTexts fromPreferences(const PreferenceStore& preferences);

    /// The preference key of a text in a language ("store_address_zh_hant",
    /// "store_phone").
    static QString preferenceKey(StoreTextKey key, const QString& language);

    static bool isSharedByAllLanguages(StoreTextKey key);

    bool operator==(const StoreTexts&) const = default;

private:
    static constexpr std::size_t kKeyCount = 6;
    // Per key: language tag -> value; shared keys keep theirs under "".
    std::array<QHash<QString, QString>, kKeyCount> values_;
};

} // namespace talvorin
