#include "models/money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace talvorin::money {
namespace {

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// The exact decimal expansion of |value| to `digits` fraction digits.
// std::to_chars is exact and, unlike printf, ignores the C locale's decimal
// point (Qt sets the C locale from the environment). The precision asked for
// is far beyond the point where a real that is not a tie could print as one.
std::string magnitudeDigits(double magnitude, int digits) {
    // At most 309 whole digits, the point and 80 fraction digits.
    char buffer[420];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::fixed, digits);
    if (result.ec != std::errc())
        return "0." + std::string(static_cast<std::size_t>(digits), '0');
    return std::string(buffer, result.ptr);
}

} // namespace

QString fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 20)
        decimals = 20;
    const bool negative = std::signbit(value);
    // Far more digits than a tie test needs (see magnitudeDigits).
    std::string s = magnitudeDigits(std::fabs(value), decimals + 60);
    const std::size_t point = s.find('.');
    const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
    const bool roundUp = s[cut] >= '5';
    s.resize(decimals == 0 ? point : cut);
    if (roundUp) {
        // Add one unit in the last kept place, carrying leftwards.
        std::ptrdiff_t i = static_cast<std::ptrdiff_t>(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[static_cast<std::size_t>(i)] == '.')
                continue;
            if (s[static_cast<std::size_t>(i)] == '9') {
                s[static_cast<std::size_t>(i)] = '0';
            } else {
                ++s[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
            s.insert(s.begin(), '1');
    }
    const bool isZero = s.find_first_not_of("0.") == std::string::npos;
    if (negative && !isZero)
        s.insert(s.begin(), '-');
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

double roundToDecimals(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    return fixed(value, decimals).toDouble();
}

QString amount(double value) {
    return fixed(value, 0);
}

QString yen(double value) {
    return QStringLiteral("¥") + amount(value);
}

QString signedYen(double value) {
    const QString text = amount(value);
    if (text.startsWith(QLatin1Char('-')))
        return QStringLiteral("-¥") + text.mid(1);
    return QStringLiteral("+¥") + text;
}

QString amountCompact(double value) {
    if (std::isfinite(value) && value == std::trunc(value))
        return fixed(value, 0);
    return fixed(value, 2);
}

QString yenCompact(double value) {
    return QStringLiteral("¥") + amountCompact(value);
}

QString amountTruncated(double value) {
    if (!std::isfinite(value))
        return nonFinite(value);
    return fixed(std::trunc(value), 0);
}

} // namespace talvorin::money
