#pragma once

#include <QString>

#include <optional>

namespace talvorin::admin {

// How the administration screens write and read the numbers staff edit:
// prices, discount values, price adjustments and platform multipliers.

/// The shortest decimal text that reads back as exactly `value`, with ".0"
/// after a whole number: 1200 → "1200.0", 980.5 → "980.5", 1.15 → "1.15".
/// Values too large or too small for plain digits keep an exponent
/// ("1e+21"); values that are not finite give "NaN", "Infinity", "-Infinity".
QString decimalText(double value);

/// What a typed amount is.
enum class AmountKind {
    Empty,      ///< nothing but blanks
    Amount,     ///< a finite number the field accepts: `value` holds it
    NotANumber, ///< text that does not read as a number ("abc", "12a", "1,200")
    Refused,    ///< reads as a number the field must not take: not finite
                ///< ("nan", "inf", "1e999") or, where refused, negative
};

struct AmountReading {
    AmountKind kind = AmountKind::Empty;
    double value = 0; // only for Amount

    bool isAmount() const { return kind == AmountKind::Amount; }
};

/// Whether a field takes amounts below zero.
enum class Sign { NotNegative, Any };

/// Reads a typed amount. The text is trimmed and normalised first, so
/// full-width digits and points from a Japanese or Chinese keyboard
/// ("１２００．５") read like ASCII ones. A number is an optional sign,
/// digits with an optional decimal point (or a point and digits) and an
/// optional exponent; "nan", "inf" and "infinity" in any case, signed or
/// not, are numbers that are not finite. "-0" reads as 0.
AmountReading readAmount(const QString& text, Sign sign = Sign::NotNegative);

/// For fields where a missing number means a default: the amount typed,
/// `fallback` for an empty or unreadable text, absent for a refused one.
std::optional<double> amountOr(const QString& text, double fallback, Sign sign = Sign::NotNegative);

} // namespace talvorin::admin
