#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace talvorin {

/// Runs a function at most once per event-loop turn, however many times it
/// was requested in that turn. Screens use it to refresh once after a burst
/// of change notifications. The call is dropped when the owner is destroyed.
///
/// With deferWhileHidden(widget), a call that comes due while the widget is
/// hidden waits (still pending, so further requests add nothing) and runs
/// when the widget is next shown, before it paints: a screen hidden in a
/// stack costs nothing until it comes up again.
class CoalescedCall : public QObject {
public:
    explicit CoalescedCall(std::function<void()> fn, QObject* owner)
        : QObject(owner), fn_(std::move(fn)) {}

    void request() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] { due(); });
    }
    bool isPending() const { return pending_; }

    void deferWhileHidden(QWidget* widget) {
        if (watched_)
            watched_->removeEventFilter(this);
        watched_ = widget;
        if (widget)
            widget->installEventFilter(this);
    }
    /// A call came due while the widget was hidden and waits for it.
    bool isDeferred() const { return deferred_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (deferred_ && watched == watched_ && event->type() == QEvent::Show)
            run();
        return false;
    }

private:
    void due() {
        if (!pending_ || deferred_)
            return;
        if (watched_ && !watched_->isVisible()) {
            deferred_ = true;
            return;
        }
        run();
    }
    void run() {
        pending_ = false;
        deferred_ = false;
        fn_();
    }

    std::function<void()> fn_;
    bool pending_ = false;
    bool deferred_ = false;
    QPointer<QWidget> watched_;
};

} // namespace talvorin
