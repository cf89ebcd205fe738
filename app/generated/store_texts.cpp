/*
 * Keeps the configured store texts in one map per key and reads them from the preference store.
 * Values enter through set(), which trims them and drops blank ones, so an entry in a map means a
 * configured value. The lookup in value() and the test in isEmpty() rely on that.
 * isSharedByAllLanguages() steers storing, lookup and preference names alike, which keeps the
 * three in agreement.
 */
#include "generated/store_texts.h"

#include "platform/preference_store.h"

namespace talvorin {

namespace {

// These tags serve both as map keys and, through preferenceKey(), as the source of the preference
// names.
const QString kLanguages[] = {QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ko"),
                              QStringLiteral("zh"), QStringLiteral("zh-Hant")};

bool _isLanguage(const QString& language) {
    for (const QString& l : kLanguages) {
        if (l == language)
            return true;
    }
    return false;
}

QString _preferenceStem(StoreTextKey key) {
    switch (key) {
    case StoreTextKey::storeAddress:
        return QStringLiteral("store_address");
    case StoreTextKey::storePhone:
        return QStringLiteral("store_phone");
    case StoreTextKey::storeEmail:
        return QStringLiteral("store_email");
    case StoreTextKey::storeHours:
        return QStringLiteral("store_hours");
    case StoreTextKey::parkingInfo:
        return QStringLiteral("parking_info");
    case StoreTextKey::paymentInfo:
        return QStringLiteral("payment_info");
    }
    return {};
}

// fromPreferences() walks this list, so a key left out of it would not be loaded.
constexpr StoreTextKey kAllKeys[] = {StoreTextKey::storeAddress, StoreTextKey::storePhone,
                                     StoreTextKey::storeEmail,   StoreTextKey::storeHours,
                                     StoreTextKey::parkingInfo,  StoreTextKey::paymentInfo};

} // namespace

bool StoreTexts::isSharedByAllLanguages(StoreTextKey key) {
    return key == StoreTextKey::storePhone || key == StoreTextKey::storeEmail;
}

// Tags are compared exactly, so "zh_Hant" with an underscore is ignored while "zh-Hant" is stored.
void StoreTexts::set(StoreTextKey key, const QString& language, const QString& value) {
    const bool shared = isSharedByAllLanguages(key);
    if (!shared && !_isLanguage(language))
        return;
    auto& map = values_[static_cast<std::size_t>(key)];
    const QString slot = shared ? QString() : language;
    const QString trimmed = value.trimmed();
    // A blank value removes the entry instead of storing an empty text, which would stop the
    // fallback in value() at that language.
    if (trimmed.isEmpty())
        map.remove(slot);
    else
        map.insert(slot, trimmed);
}

QString StoreTexts::value(StoreTextKey key, const QString& language) const {
    const auto& map = values_[static_cast<std::size_t>(key)];
    if (isSharedByAllLanguages(key))
        return map.value(QString());
    // With only "zh" and "en" configured, "zh-Hant" falls through to the "zh" value and "ja" to
    // the "en" value.
    if (const auto it = map.constFind(language); it != map.cend())
        return *it;
    if (language == QLatin1String("zh-Hant")) {
        if (const auto it = map.constFind(QStringLiteral("zh")); it != map.cend())
            return *it;
    }
    return map.value(QStringLiteral("en"));
}

bool StoreTexts::isEmpty() const {
    for (const auto& map : values_) {
        if (!map.isEmpty())
            return false;
    }
    return true;
}

// "zh-Hant" is lowered to "zh-hant" and then turned into "zh_hant", so the opening hours are read
// from "store_hours_zh_hant".
QString StoreTexts::preferenceKey(StoreTextKey key, const QString& language) {
    if (isSharedByAllLanguages(key))
        return _preferenceStem(key);
    QString suffix = language.toLower();
    suffix.replace(QLatin1Char('-'), QLatin1Char('_'));
    return _preferenceStem(key) + QLatin1Char('_') + suffix;
}

StoreTexts StoreTexts::fromPreferences(const PreferenceStore& preferences) {
    StoreTexts texts;
    for (const StoreTextKey key : kAllKeys) {
        if (isSharedByAllLanguages(key)) {
            // The empty language is enough here: both preferenceKey() and set() disregard it for a
            // shared key.
            if (const auto v = preferences.getString(preferenceKey(key, {})))
                texts.set(key, {}, *v);
            continue;
        }
        for (const QString& language : kLanguages) {
            if (const auto v = preferences.getString(preferenceKey(key, language)))
                texts.set(key, language, *v);
        }
    }
    return texts;
}

} // namespace talvorin
