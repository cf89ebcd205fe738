#pragma once

// A result that the connection service owes a caller: completed once, by
// whichever source answers first, and handed to the caller's callback on a
// later turn of the event loop (never from inside the call that asked for
// it). The callback is skipped when the caller's context object is gone by
// then, or when the service is.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace talvorin {

template <typename T> class PendingResult {
public:
    using Callback = std::function<void(const T&)>;

    PendingResult(QObject* context, Callback done)
        : done_(std::move(done))
        , context_(context)
        , hasContext_(context != nullptr) {}

    bool isCompleted() const { return completed_; }

    /// Completes with `value` unless completed already; returns whether this
    /// call completed it. The callback runs later on the loop of `owner`.
    bool complete(QObject* owner, T value) {
        if (completed_)
            return false;
        completed_ = true;
        Callback done = std::move(done_);
        done_ = nullptr;
        if (!done)
            return true;
        QMetaObject::invokeMethod(
            owner,
            [done = std::move(done), context = context_, hasContext = hasContext_,
             value = std::move(value)] {
                if (hasContext && !context)
                    return;
                done(value);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    Callback done_;
    QPointer<QObject> context_;
    bool hasContext_ = false;
    bool completed_ = false;
};

} // namespace talvorin
