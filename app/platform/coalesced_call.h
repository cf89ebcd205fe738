#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace talvorin {

/// Runs a function at most once per event-loop turn, however many times it
/// was requested in that turn. Screens use it to refresh once after a burst
/// of change notifications. The call is dropped when the owner is destroyed.
class CoalescedCall : public QObject {
public:
    explicit CoalescedCall(std::function<void()> fn, QObject* owner)
        : QObject(owner), fn_(std::move(fn)) {}

    void request() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fn_();
        });
    }
    bool isPending() const { return pending_; }

private:
    std::function<void()> fn_;
    bool pending_ = false;
};

} // namespace talvorin
