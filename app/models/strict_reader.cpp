/*
 * Reads typed values out of a JSON object and throws a StrictReadError at the first one of the
 * wrong kind. The typed readers find their value through get, check its kind and only then convert
 * it, with fail and failKind building messages that begin with the key. The "require" readers
 * refuse a missing or null value, while the others give a fallback, an empty map or nothing for
 * it. The throw must be caught by the caller, as readStrict's users expect.
 */
#include "models/strict_reader.h"

#include <limits>

namespace talvorin::jsonread {
namespace {

// A string_view need not end in a null character, so its size is passed along.
QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// The value must already be known to be a string, since get_ref throws the JSON library's own
// exception for another kind.
QString textFrom(const Json& v, Texts texts) {
    const std::string& s = v.get_ref<const std::string&>();
    return texts == Texts::repeated ? repeatedText(s) : fromUtf8(s);
}

// The language codes of the menu's texts, without a look into the pool of
// repeated texts for the usual ones.
QString languageCode(const std::string& code) {
    static const QString usual[] = {QStringLiteral("en"), QStringLiteral("ja"),
                                    QStringLiteral("zh"), QStringLiteral("ko"),
                                    QStringLiteral("zh-Hant")};
    // Runs parallel to the list above: the same index must hold the same code in both, or a text
    // would be filed under the wrong language.
    static const std::string_view usualUtf8[] = {"en", "ja", "zh", "ko", "zh-Hant"};
    for (std::size_t i = 0; i < std::size(usualUtf8); ++i) {
        if (code == usualUtf8[i])
            return usual[i];
    }
    return repeatedText(code);
}

} // namespace

StrictObject::StrictObject(const Json& json)
    : json_(json) {
    // The message has no key in front, because the value itself is refused rather than one of its
    // entries.
    if (!json.is_object())
        throw StrictReadError{QStringLiteral("must be a map (found ") + kindOf(json) +
                              QLatin1Char(')')};
}

// Starts searching just behind the last hit and wraps round once, so keys asked for in the order
// they are stored are found at the first comparison. The method is const but still moves next_.
const Json* StrictObject::get(std::string_view key) const {
    const auto& entries = json_.get_ref<const Json::object_t&>();
    const std::size_t count = entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        // With 4 entries and next_ at 3, the positions tried are 3, 0, 1, 2. After a hit on the
        // last entry next_ is 4, and the next search starts at 0.
        const std::size_t i = next_ + k < count ? next_ + k : next_ + k - count;
        const auto entry = entries.begin() + static_cast<std::ptrdiff_t>(i);
        if (entry->first == key) {
            next_ = i + 1;
            return &entry->second;
        }
    }
    // A miss has tried every entry and leaves next_ where it was, so an absent optional key does
    // not disturb the sequence.
    return nullptr;
}

void StrictObject::fail(std::string_view key, const QString& reason) {
    throw StrictReadError{keyText(key) + QStringLiteral(": ") + reason};
}

// A null pointer means that the key is missing and is reported as "nothing". The callers rely on
// this never returning, as they use the value right after the check.
void StrictObject::failKind(std::string_view key, const QString& expected, const Json* found) {
    fail(key, QStringLiteral("must be ") + expected + QStringLiteral(" (found ") +
                  (found ? kindOf(*found) : QStringLiteral("nothing")) + QLatin1Char(')'));
}

QString StrictObject::requireText(std::string_view key, Texts texts) const {
    const Json* v = get(key);
    if (!v || !v->is_string())
        failKind(key, QStringLiteral("text"), v);
    return textFrom(*v, texts);
}

QString StrictObject::textOr(std::string_view key, const QString& fallback, Texts texts) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return fallback;
    // Only an absent value takes the fallback; a number or a list here is an error.
    if (!v->is_string())
        failKind(key, QStringLiteral("text"), v);
    return textFrom(*v, texts);
}

std::optional<QString> StrictObject::optionalText(std::string_view key, Texts texts) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_string())
        failKind(key, QStringLiteral("text"), v);
    return textFrom(*v, texts);
}

double StrictObject::requireNumber(std::string_view key) const {
    const Json* v = get(key);
    // Whole numbers pass as well and are widened to double, but a number written as text is
    // refused.
    if (!v || !v->is_number())
        failKind(key, QStringLiteral("a number"), v);
    return v->get<double>();
}

std::optional<double> StrictObject::optionalNumber(std::string_view key) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_number())
        failKind(key, QStringLiteral("a number"), v);
    return v->get<double>();
}

std::optional<bool> StrictObject::optionalBool(std::string_view key) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_boolean())
        failKind(key, QStringLiteral("a truth value"), v);
    return v->get<bool>();
}

std::optional<DateTime> StrictObject::optionalDate(std::string_view key) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_string())
        failKind(key, QStringLiteral("ISO-8601 text"), v);
    auto date = parseDate(v->get_ref<const std::string&>());
    // Text that does not parse is an error, not an absent date.
    if (!date)
        fail(key, QStringLiteral("must be an ISO-8601 date or date-time"));
    return date;
}

LanguageMap StrictObject::languageMap(std::string_view key, Texts texts) const {
    const Json* v = get(key);
    LanguageMap map;
    if (!hasValue(v))
        return map;
    if (!v->is_object())
        failKind(key, QStringLiteral("a map of texts"), v);
    map.reserve(static_cast<qsizetype>(v->size()));
    for (const auto& [lang, text] : v->items()) {
        // One entry that is not text refuses the whole map, and the message names its language
        // code.
        if (!text.is_string())
            fail(key, QStringLiteral("must be a map of texts (\"") + fromUtf8(lang) +
                          QStringLiteral("\" holds ") + kindOf(text) + QLatin1Char(')'));
        map.appendNew(languageCode(lang), textFrom(text, texts));
    }
    return map;
}

std::optional<QList<int>> StrictObject::optionalIntList(std::string_view key) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_array())
        failKind(key, QStringLiteral("a list of whole numbers"), v);
    QList<int> out;
    out.reserve(static_cast<qsizetype>(v->size()));
    for (const Json& e : *v) {
        bool fits = false;
        // The library counts unsigned values as integers too, so they are excluded here and
        // compared in their own 64-bit type below.
        if (e.is_number_integer() && !e.is_number_unsigned()) {
            const auto n = e.get<std::int64_t>();
            fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        } else if (e.is_number_unsigned()) {
            // 3000000000 exceeds the int maximum of 2147483647 and is refused; a cast to int
            // before the check could hide that.
            fits = e.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        } else {
            // Fractional number types end here as well, so 2.0 is refused although its value is
            // whole.
            failKind(key, QStringLiteral("a list of whole numbers"), &e);
        }
        if (!fits)
            fail(key, QStringLiteral("holds a whole number out of range"));
        out.append(e.get<int>());
    }
    return out;
}

std::optional<QStringList> StrictObject::optionalTextList(std::string_view key,
                                                          Texts texts) const {
    const Json* v = get(key);
    if (!hasValue(v))
        return std::nullopt;
    if (!v->is_array())
        failKind(key, QStringLiteral("a list of texts"), v);
    QStringList out;
    out.reserve(static_cast<qsizetype>(v->size()));
    for (const Json& e : *v) {
        // The failure reports the kind of the element, not of the list around it.
        if (!e.is_string())
            failKind(key, QStringLiteral("a list of texts"), &e);
        out.append(textFrom(e, texts));
    }
    return out;
}

} // namespace talvorin::jsonread
