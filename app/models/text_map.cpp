/*
 * Keeps key and text pairs in a list and picks a language's text from such a map. Reads scan the
 * list through find, while insert and remove scan it themselves and leave the other entries in
 * order. In localizedText an empty text counts as missing.
 */
#include "models/text_map.h"

namespace talvorin {

// Goes through insert, so a repeated key keeps its first place and takes its last value: {a:1,
// b:2, a:3} gives a:3, b:2.
TextMap::TextMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        insert(key, value);
}

// The pointer leads into entries_, so it must not be kept across a change to the map.
const QString* TextMap::find(const QString& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

std::optional<QString> TextMap::value(const QString& key) const {
    if (const QString* v = find(key))
        return *v;
    return std::nullopt;
}

QString TextMap::valueOr(const QString& key, const QString& fallback) const {
    if (const QString* v = find(key))
        return *v;
    return fallback;
}

void TextMap::insert(const QString& key, const QString& value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.append({key, value});
}

bool TextMap::remove(const QString& key) {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            entries_.removeAt(i);
            return true;
        }
    }
    return false;
}

nlohmann::ordered_json TextMap::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_)
        j[key.toStdString()] = value.toStdString();
    return j;
}

QString localizedText(const LanguageMap& map, const QString& languageCode,
                      const QString& scriptCode) {
    QString text;
    if (languageCode == QLatin1String("zh") && scriptCode == QLatin1String("Hant")) {
        text = map.valueOr(QStringLiteral("zh-Hant"));
        if (text.isEmpty())
            text = map.valueOr(QStringLiteral("zh"));
    } else {
        text = map.valueOr(languageCode);
    }
    // With zh-Hant empty and no zh entry, text is still empty here and en decides.
    if (text.isEmpty())
        text = map.valueOr(QStringLiteral("en"));
    return text;
}

QString localizedText(const LanguageMap& map, const AppLocale& locale) {
    return localizedText(map, locale.languageCode, locale.scriptCode);
}

} // namespace talvorin
