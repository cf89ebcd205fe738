#pragma once

#include "platform/app_locale.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <utility>

namespace talvorin {

/// A map from text keys to texts that keeps the order in which keys were
/// first inserted (like the wire JSON it comes from). Used for the language
/// maps of menu records ("en", "ja", "ko", "zh", "zh-Hant") and for the chosen
/// options of a line (option id to choice id), whose order the pricing and the
/// screens follow. Keys are unique: inserting a known key replaces its value
/// in place. Value type; small maps, so lookups are linear.
class TextMap {
public:
    using Entry = std::pair<QString, QString>;
    using const_iterator = QList<Entry>::const_iterator;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries);

    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    bool contains(const QString& key) const { return find(key) != nullptr; }

    /// The value under key, or nothing when the key is missing.
    std::optional<QString> value(const QString& key) const;
    /// The value under key, or the empty text when the key is missing.
    QString valueOr(const QString& key, const QString& fallback = {}) const;

    /// Sets key to value: a known key keeps its position, a new one is appended.
    void insert(const QString& key, const QString& value);
    /// Appends key with value; only for a key known not to be in the map yet
    /// (the keys of one JSON object are unique), so nothing is searched.
    void appendNew(QString key, QString value) {
        entries_.append({std::move(key), std::move(value)});
    }
    /// Removes key; true when it was there.
    bool remove(const QString& key);
    /// Makes room for n entries in all (readers that know the count).
    void reserve(qsizetype n) { entries_.reserve(n); }

    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }
    const QList<Entry>& entries() const { return entries_; }

    /// A JSON object with the entries in order.
    nlohmann::ordered_json toJson() const;

    /// Equal when the same keys map to the same texts in the same order.
    bool operator==(const TextMap&) const = default;

private:
    const QString* find(const QString& key) const;
    QList<Entry> entries_;
};

/// Language maps are text maps keyed by language.
using LanguageMap = TextMap;

/// The one text lookup of the menu records, for names,
/// descriptions, preparation notes and option and choice names:
/// 1. language "zh" with script "Hant": the "zh-Hant" text when present and
///    not empty, else the "zh" text;
/// 2. any other language (also "zh" without "Hant"): the text under the code;
/// 3. when that is missing or empty: the "en" text;
/// 4. else the empty text.
QString localizedText(const LanguageMap& map, const QString& languageCode,
                      const QString& scriptCode = {});
QString localizedText(const LanguageMap& map, const AppLocale& locale);

} // namespace talvorin
