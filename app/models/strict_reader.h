#pragma once

// Strict reading of the menu records: a value of the wrong kind
// refuses the whole record. The field readers of StrictObject throw
// StrictReadError; every record's fromJson catches it (readStrict) and
// returns a failed ReadResult, so the exception never leaves app/models.

#include "models/json_read.h"
#include "models/read_result.h"
#include "models/text_map.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace talvorin::jsonread {

/// A refused value: where it sits and why, as one text
/// ("options[0].choices[1].id: must be text (found a whole number)").
struct StrictReadError {
    QString message;
};

/// How the text readers make their QStrings: `distinct` for texts of one
/// record (names of dishes, ids, pictures), `repeated` for texts that recur
/// across records and are shared (repeatedText). The texts read are the same.
enum class Texts { distinct, repeated };

/// Field readers over one JSON object. "Missing" means the key is absent or
/// null unless a reader says otherwise.
class StrictObject {
public:
    /// Throws when json is not an object.
    explicit StrictObject(const Json& json);

    /// The value under key, or nullptr. The readers of a record ask for its
    /// keys in about the order in which the wire carries them, so the search
    /// starts after the key found last.
    const Json* get(std::string_view key) const;

    /// Must be text; missing is refused.
    QString requireText(std::string_view key, Texts texts = Texts::distinct) const;
    /// Missing gives fallback; otherwise must be text.
    QString textOr(std::string_view key, const QString& fallback,
                   Texts texts = Texts::distinct) const;
    /// Missing gives nothing; otherwise must be text.
    std::optional<QString> optionalText(std::string_view key,
                                        Texts texts = Texts::distinct) const;
    /// Must be a number (whole or real); missing or text is refused.
    double requireNumber(std::string_view key) const;
    /// Missing gives nothing; otherwise must be a number.
    std::optional<double> optionalNumber(std::string_view key) const;
    /// Missing gives nothing; otherwise must be a truth value (1, "true" refused).
    std::optional<bool> optionalBool(std::string_view key) const;
    /// Missing gives nothing; otherwise must be ISO-8601 text that parses
    /// (parseDate), read as device-local time.
    std::optional<DateTime> optionalDate(std::string_view key) const;
    /// Missing gives an empty map; otherwise a map whose values must all be
    /// texts. The language codes are always shared; `texts` is for the values.
    LanguageMap languageMap(std::string_view key, Texts texts = Texts::distinct) const;
    /// Missing gives nothing; otherwise a list whose elements must all be
    /// whole numbers that fit an int.
    std::optional<QList<int>> optionalIntList(std::string_view key) const;
    /// Missing gives nothing; otherwise a list whose elements must all be texts.
    std::optional<QStringList> optionalTextList(std::string_view key,
                                                Texts texts = Texts::distinct) const;

    /// Missing gives nothing; otherwise a list whose elements must all be
    /// maps, each read by Record::fromJson (a refusal there refuses this record).
    template <typename Record>
    std::optional<QList<Record>> optionalRecordList(std::string_view key) const {
        return optionalRecordList<Record>(key, &Record::fromJson);
    }
    /// The same with another reader of the elements (one giving what
    /// Record::fromJson gives, in a cheaper way).
    template <typename Record, typename ReadElement>
    std::optional<QList<Record>> optionalRecordList(std::string_view key,
                                                    ReadElement&& readElement) const {
        const Json* v = get(key);
        if (!hasValue(v))
            return std::nullopt;
        return recordList<Record>(key, *v, readElement);
    }
    /// Like optionalRecordList, but missing or null is refused.
    template <typename Record> QList<Record> requireRecordList(std::string_view key) const {
        const Json* v = get(key);
        if (!v)
            fail(key, QStringLiteral("is required (a list)"));
        return recordList<Record>(key, *v, &Record::fromJson);
    }

    [[noreturn]] static void fail(std::string_view key, const QString& reason);
    [[noreturn]] static void failKind(std::string_view key, const QString& expected,
                                      const Json* found);

private:
    template <typename Record, typename ReadElement>
    QList<Record> recordList(std::string_view key, const Json& v, ReadElement&& readElement) const {
        if (!v.is_array())
            failKind(key, QStringLiteral("a list"), &v);
        QList<Record> out;
        out.reserve(static_cast<qsizetype>(v.size()));
        std::size_t index = 0;
        // Where a refused element sits; made only when one is refused.
        const auto where = [&] {
            return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) +
                   QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        };
        for (const Json& element : v) {
            if (!element.is_object())
                throw StrictReadError{where() + QStringLiteral(": must be a map (found ") +
                                      kindOf(element) + QLatin1Char(')')};
            auto read = readElement(element);
            if (!read.ok())
                throw StrictReadError{where() + QLatin1Char('.') + read.error()};
            out.append(std::move(read).value());
            ++index;
        }
        return out;
    }

    const Json& json_;
    mutable std::size_t next_ = 0;
};

/// Runs body (which reads with StrictObject and returns the record) and turns
/// a StrictReadError into a failed result.
template <typename Record, typename Body> ReadResult<Record> readStrict(Body&& body) {
    try {
        return ReadResult<Record>::success(std::forward<Body>(body)());
    } catch (const StrictReadError& e) {
        return ReadResult<Record>::failure(e.message);
    }
}

} // namespace talvorin::jsonread
