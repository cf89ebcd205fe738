/*
 * Turns a left press that lasts the platform's hold interval into a signal and swallows the
 * release that follows. The timer and the event filter share fired_: the timeout sets it, the next
 * release reads and clears it.
 */
#include "widgets/hold_watcher.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace talvorin {

HoldWatcher::HoldWatcher(QAbstractButton* button)
    : QObject(button)
    , button_(button) {
    hold_.setSingleShot(true);
    hold_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&hold_, &QTimer::timeout, this, [this] {
        fired_ = true;
        // Raised by hand, because the release that would normally do it is swallowed and never
        // reaches the button.
        button_->setDown(false);
        Q_EMIT longPressed();
    });
    button->installEventFilter(this);
}

bool HoldWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            fired_ = false;
            hold_.start();
        }
        break;
    case QEvent::MouseButtonRelease:
        hold_.stop();
        if (fired_) {
            // The hold has acted; this release is not a click.
            fired_ = false;
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Leaving the button cancels the hold, and coming back does not restart it.
        if (!button_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            hold_.stop();
        break;
    case QEvent::Hide:
        hold_.stop();
        break;
    default:
        break;
    }
    return false;
}

} // namespace talvorin
