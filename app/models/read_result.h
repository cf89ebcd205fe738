#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace talvorin {

/// The outcome of reading a record from JSON: the record, or the reason it
/// could not be read.
///
/// This is how every record reader of app/models reports failure: readers
/// never throw. A reader that fails returns a message naming the value that
/// was refused by its path, for example
/// `items[2].menuItem.price: must be a number (found text)`; the per-event
/// handlers log it ("Error parsing <event>: " + error()) and keep their state.
template <typename T> class [[nodiscard]] ReadResult {
public:
    static ReadResult success(T value) {
        ReadResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static ReadResult failure(QString message) {
        ReadResult r;
        r.error_ = std::move(message);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    /// The record; only when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }

    /// The record as an optional (empty on failure).
    std::optional<T> toOptional() && { return std::move(value_); }

    /// Why reading failed; empty when ok().
    const QString& error() const { return error_; }

private:
    ReadResult() = default;
    std::optional<T> value_;
    QString error_;
};

/// A step that takes something in without handing a record back (an event
/// handler folding a payload into its state): done, or the reason it was
/// refused. Like every ReadResult it is a value: nothing is thrown.
template <> class [[nodiscard]] ReadResult<void> {
public:
    static ReadResult success() { return ReadResult(); }
    static ReadResult failure(QString message) {
        ReadResult r;
        r.ok_ = false;
        r.error_ = std::move(message);
        return r;
    }
    /// The failure of another read, passed on with its message.
    template <typename T> static ReadResult failureOf(const ReadResult<T>& failed) {
        return failure(failed.error());
    }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok(); }

    /// Why the step failed; empty when ok().
    const QString& error() const { return error_; }

private:
    ReadResult() = default;
    bool ok_ = true;
    QString error_;
};

} // namespace talvorin
