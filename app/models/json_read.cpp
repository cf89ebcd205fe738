#include "models/json_read.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
// GCC 12 reports a false "may be used uninitialized" inside std::regex's
// std::function members when built with the sanitizers; the platform's
// date parser shares it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

namespace talvorin::jsonread {
namespace {

// Dart's DateTime span: ±8.64e15 ms around the epoch.
constexpr std::int64_t kMaxEpochMs = 8640000000000000LL;
// Years beyond this overflow the parser's microseconds (the span of
// instants itself ends in the years -271821 and 275760).
constexpr long long kGuardYear = 280000;

bool nestsDeeperThan(const Json& value, int depth) {
    if (!value.is_structured())
        return false;
    if (depth <= 0)
        return true;
    for (const auto& child : value) {
        if (nestsDeeperThan(child, depth - 1))
            return true;
    }
    return false;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text without surrounding white space, when it is not empty, at most
// maxLength long and plain ASCII.
std::optional<std::string> trimmedAscii(QStringView text, qsizetype maxLength) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > maxLength)
        return std::nullopt;
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(trimmed.size()));
    for (QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return ascii;
}

// The year of an ISO text as DateTime::tryParse would read it, when it may
// lie beyond the safe range; nothing when it cannot (four-digit years) or
// the text is no date anyway.
std::optional<long long> riskyYear(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i + digits < text.size() && isAsciiDigit(text[i + digits]))
        ++digits;
    if (digits < 6)
        return std::nullopt; // at most five year digits: always in range
    // Six or more leading digits: let the same pattern as the parser decide
    // how many of them form the year.
    static const std::regex re(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, re))
        return std::nullopt;
    return std::stoll(m[1].str());
}

} // namespace

QString repeatedText(std::string_view utf8) {
    // Long texts seldom recur; and the pool is dropped whole when full, so
    // that a stream of distinct texts cannot grow it without bound.
    constexpr std::size_t kLongest = 64;
    constexpr std::size_t kMostTexts = 4096;
    if (utf8.size() > kLongest)
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    thread_local std::unordered_map<std::string, QString, Hash, std::equal_to<>> pool;
    if (auto it = pool.find(utf8); it != pool.end())
        return it->second;
    if (pool.size() >= kMostTexts)
        pool.clear();
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    pool.emplace(std::string(utf8), text);
    return text;
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> textOf(const Json* value) {
    if (!hasValue(value))
        return std::nullopt;
    if (value->is_string())
        return fromUtf8(value->get_ref<const std::string&>());
    if (auto text = dumpBounded(*value))
        return fromUtf8(*text);
    return std::nullopt;
}

bool truthOf(const Json* value) {
    if (!value)
        return false;
    switch (value->type()) {
    case Json::value_t::boolean:
        return value->get<bool>();
    case Json::value_t::number_integer:
        return value->get<std::int64_t>() == 1;
    case Json::value_t::number_unsigned:
        return value->get<std::uint64_t>() == 1;
    case Json::value_t::number_float:
        return value->get<double>() == 1.0;
    case Json::value_t::string: {
        const auto& s = value->get_ref<const std::string&>();
        return s == "true" || s == "1";
    }
    default:
        return false;
    }
}

std::optional<DateTime> dateOf(const Json* value) {
    if (!hasValue(value))
        return std::nullopt;
    if (value->is_string())
        return parseDate(value->get_ref<const std::string&>());
    // A number or truth value has a text form, which is never a date here
    // (a bare year is not accepted by the parser); structures neither.
    if (auto text = textOf(value))
        return parseDate(toUtf8(*text));
    return std::nullopt;
}

OrderStatus statusOf(const Json* value) {
    if (!value || !value->is_string())
        return OrderStatus::pending;
    // The names are plain ASCII, so a Latin-1 view of the UTF-8 bytes matches
    // exactly the texts that equal a name (and spares a copy per line).
    const std::string& text = value->get_ref<const std::string&>();
    const QLatin1StringView view(text.data(), static_cast<qsizetype>(text.size()));
    for (OrderStatus s : kAllOrderStatuses) {
        if (orderStatusName(s) == view)
            return s;
    }
    return OrderStatus::pending;
}

std::optional<double> numberOf(const Json* value) {
    if (!hasValue(value))
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (auto text = textOf(value))
        return parseDecimal(*text);
    return std::nullopt;
}

std::optional<int> wholeNumberOf(const Json* value) {
    auto text = textOf(value);
    if (!text)
        return std::nullopt;
    auto n = parseWholeNumber(*text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> parseDecimal(QStringView text) {
    const auto ascii = trimmedAscii(text, 400);
    if (!ascii)
        return std::nullopt;
    const char* p = ascii->data();
    const char* const end = p + ascii->size();
    const bool plus = *p == '+';
    if (plus)
        ++p; // from_chars takes no plus sign
    const char* const numberStart = p;
    if (!plus && p < end && *p == '-')
        ++p;
    std::size_t intDigits = 0, fracDigits = 0;
    for (; p < end && isAsciiDigit(*p); ++p)
        ++intDigits;
    if (p < end && *p == '.') {
        for (++p; p < end && isAsciiDigit(*p); ++p)
            ++fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        std::size_t expDigits = 0;
        for (; p < end && isAsciiDigit(*p); ++p)
            ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(numberStart, end, result);
    if (ec != std::errc() || ptr != end || !std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<std::int64_t> parseWholeNumber(QStringView text) {
    const auto ascii = trimmedAscii(text, 40);
    if (!ascii)
        return std::nullopt;
    const char* p = ascii->data();
    const char* const end = p + ascii->size();
    const bool plus = *p == '+';
    if (plus)
        ++p; // from_chars takes no plus sign
    const char* const numberStart = p;
    if (!plus && p < end && *p == '-')
        ++p;
    if (p == end)
        return std::nullopt;
    for (const char* q = p; q < end; ++q) {
        if (!isAsciiDigit(*q))
            return std::nullopt;
    }
    std::int64_t result = 0;
    const auto [ptr, ec] = std::from_chars(numberStart, end, result);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return result;
}

std::optional<DateTime> parseDate(std::string_view text) {
    if (text.size() > 64)
        return std::nullopt;
    // Keep the parser's arithmetic inside 64 bits, then keep the instant
    // inside the span that every reader accepts again once written.
    if (auto year = riskyYear(text); year && (*year < -kGuardYear || *year > kGuardYear))
        return std::nullopt;
    auto parsed = DateTime::tryParse(text);
    if (!parsed)
        return std::nullopt;
    const std::int64_t us = parsed->microsecondsSinceEpoch();
    if (us < -kMaxEpochMs * 1000 || us > kMaxEpochMs * 1000)
        return std::nullopt;
    return parsed->toLocal();
}

std::optional<DateTime> stampFromLineId(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('-'));
    if (parts.size() < 2)
        return std::nullopt;
    const auto ms = parseWholeNumber(parts.last());
    if (!ms || *ms <= 1600000000000LL || *ms > kMaxEpochMs)
        return std::nullopt;
    return DateTime::fromMillisecondsSinceEpoch(*ms);
}

Json writeDate(const std::optional<DateTime>& date) {
    if (!date)
        return nullptr;
    return date->toLocal().toIso8601String();
}

Json writeText(const std::optional<QString>& text) {
    if (!text)
        return nullptr;
    return toUtf8(*text);
}

std::optional<std::string> dumpBounded(const Json& value, int maxDepth) {
    if (nestsDeeperThan(value, maxDepth))
        return std::nullopt;
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString kindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("a truth value");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("a whole number");
    case Json::value_t::number_float:
        return QStringLiteral("a real number");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("a map");
    default:
        return QStringLiteral("an unexpected value");
    }
}

} // namespace talvorin::jsonread
