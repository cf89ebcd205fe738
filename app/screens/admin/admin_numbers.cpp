/*
 * Converts between doubles and the text of amount fields. readAmount() normalises the text, sorts
 * it into a kind and gives a value for accepted numbers; amountOr() builds on it and turns the
 * kind into a value, a default or a refusal. decimalText() goes the other way, independent of the
 * locale.
 */
#include "screens/admin/admin_numbers.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace talvorin::admin {

QString decimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest round-trip form of a double takes at most 24 characters, so the conversion
    // cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // "1200" has neither mark and becomes "1200.0", while "980.5" and "1e+21" stay as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

AmountReading readAmount(const QString& text, Sign sign) {
    const QString typed = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (typed.isEmpty())
        return {AmountKind::Empty};
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    static const QRegularExpression notFinite(QStringLiteral(R"(^[+-]?(nan|inf|infinity)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Tested ahead of the number pattern, which would make these words NotANumber and so let
    // amountOr() swap in the default.
    if (notFinite.match(typed).hasMatch())
        return {AmountKind::Refused};
    // \d also matches digits of other scripts; only ASCII ones are numbers.
    bool ascii = true;
    for (QChar c : typed)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii || !number.match(typed).hasMatch())
        return {AmountKind::NotANumber};
    // QString reads numbers the same in every locale. Past the range of a
    // double it gives infinity; below it, zero.
    double value = typed.toDouble();
    if (!std::isfinite(value))
        return {AmountKind::Refused};
    if (value == 0)
        value = 0; // "-0" is zero, not minus zero
    if (value < 0 && sign == Sign::NotNegative)
        return {AmountKind::Refused};
    return {AmountKind::Amount, value};
}

std::optional<double> amountOr(const QString& text, double fallback, Sign sign) {
    const AmountReading reading = readAmount(text, sign);
    // With a fallback of 10, "" and "12a" both give 10, while "-5" under NotNegative gives no
    // value, so a caller can tell a refusal from a gap.
    switch (reading.kind) {
    case AmountKind::Amount:
        return reading.value;
    case AmountKind::Empty:
    case AmountKind::NotANumber:
        return fallback;
    case AmountKind::Refused:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace talvorin::admin
