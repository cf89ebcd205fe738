#pragma once

// Shared readers and writers of the wire JSON of the records (orders, menu
// items, partial order updates). Two families:
//
// - Lenient readers (orders, order lines, partial order updates): a value of
//   an unexpected kind is absorbed (no text, false, absent date, pending).
// - Helpers shared with the strict menu readers: the date reader with its
//   range guard and the text forms.
//
// All readers take a pointer to the value (nullptr: the key is missing) so
// that "missing" and "null" can be told apart where a rule needs it.

#include "models/order_status.h"
#include "platform/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvorin::jsonread {

using Json = nlohmann::ordered_json;

/// The value under key, or nullptr when json is not an object or lacks the key.
const Json* member(const Json& object, std::string_view key);

/// Present and not null.
inline bool hasValue(const Json* value) {
    return value && !value->is_null();
}

/// UTF-8 text to QString and back.
inline QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

/// UTF-8 text to QString for texts that recur across many records (language
/// codes, option and choice ids and names, categories, chosen options): one
/// shared copy per distinct short text instead of one per record. Same text
/// as fromUtf8.
QString repeatedText(std::string_view utf8);
inline std::string toUtf8(const QString& s) {
    return s.toStdString();
}

/// Text of a value: a text unchanged; a number or truth value as
/// its text form (4 gives "4", 4.0 gives "4.0", true gives "true"); an object
/// or a list as its compact JSON text (nesting deeper than 64 levels gives no
/// text); a missing key or null gives no text.
std::optional<QString> textOf(const Json* value);

/// The one truth rule of orders and order lines, also for the partial order
/// status update: true exactly for the truth value true, the number 1,
/// the text "true" and the text "1"; everything else (missing, null, false,
/// 0, "TRUE", "yes", ...) is false.
bool truthOf(const Json* value);

/// Date of a value (lenient): present and not null, its text parsed by
/// parseDate; anything that does not parse gives no date.
std::optional<DateTime> dateOf(const Json* value);

/// Status of a value: the status whose name equals the text exactly; any
/// other value, a number or no value gives pending.
OrderStatus statusOf(const Json* value);

/// A number of the wire taken unchanged; any other value's text parsed by
/// parseDecimal; nothing when neither gives a number (also for a missing key
/// or null).
std::optional<double> numberOf(const Json* value);

/// The total of an order: numberOf, else 0.
inline double totalOf(const Json* value) {
    return numberOf(value).value_or(0.0);
}

/// The text of the value read as a whole number by parseWholeNumber; nothing
/// for a missing key, null, a fraction ("4.0", 4.5) or a word.
std::optional<int> wholeNumberOf(const Json* value);

/// A decimal number: surrounding white space allowed, an optional sign,
/// digits with an optional fraction (".5" and "5." included) and an optional
/// exponent. Group separators ("1,200"), words, "NaN", "Infinity" and values
/// beyond the range of a real give nothing.
std::optional<double> parseDecimal(QStringView text);

/// A whole number: surrounding white space allowed, an optional sign, decimal
/// digits only; nothing beyond the 64-bit range.
std::optional<std::int64_t> parseWholeNumber(QStringView text);

/// An ISO-8601 date or date-time (DateTime::tryParse), as device-local time:
/// a text with a zone designator or offset is converted, one without is taken
/// as device-local. Instants beyond ±8.64e15 ms around 1970 (the years
/// -271821 to 275760) give nothing, so that no time arithmetic overflows and
/// every date read is read again once written.
std::optional<DateTime> parseDate(std::string_view text);

/// The creation time carried by a line id: the id split
/// at every "-"; with at least two parts and a last part that is a whole
/// number greater than 1,600,000,000,000, that many milliseconds after the
/// epoch, device-local. A stamp beyond 8.64e15 ms gives nothing.
std::optional<DateTime> stampFromLineId(const QString& id);

/// A date as the records write it: ISO-8601 text of the device-local time
/// without zone ("2025-03-01T18:30:05.000"), or null.
Json writeDate(const std::optional<DateTime>& date);
/// A text or null.
Json writeText(const std::optional<QString>& text);

/// Compact JSON text of a value, with invalid UTF-8 replaced; nothing when it
/// nests deeper than maxDepth (guards the recursive writer).
std::optional<std::string> dumpBounded(const Json& value, int maxDepth = 64);

/// The kind of a JSON value in words, for error messages ("text", "a number").
QString kindOf(const Json& value);

} // namespace talvorin::jsonread
