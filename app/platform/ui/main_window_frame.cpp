/*
 * Fills a window with a page stack and a snack-bar host, and ties the open overlays to that
 * window's life. Once shown, the frame filters the events of its top-level window. A close event
 * followed by a hide dismisses the overlays, and so does the frame's destructor.
 */
#include "platform/ui/main_window_frame.h"

#include "platform/ui/modal_overlay.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/snack_bar_host.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace talvorin::ui {

MainWindowFrame::MainWindowFrame(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pageStack_ = new PageStack(this);
    pageStack_->setObjectName(QStringLiteral("page_stack"));
    layout->addWidget(pageStack_);
    // Not in the layout: the host places itself over the bottom edge.
    snackBars_ = new SnackBarHost(this);
}

MainWindowFrame::~MainWindowFrame() {
    // Must happen here: the base class destructor deletes the child widgets, pages included, after
    // this body.
    ModalOverlay::dismissAll(this);
}

MainWindowFrame* MainWindowFrame::fill(QWidget* window) {
    if (!window)
        return nullptr;
    auto* frame = new MainWindowFrame(window);
    // An existing layout keeps its own margins and spacing.
    if (QLayout* existing = window->layout()) {
        existing->addWidget(frame);
        return frame;
    }
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    return frame;
}

void MainWindowFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* w = window();
    // The top-level window is known for sure only when shown, and reparenting can change it, so
    // the filter moves along.
    if (w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
}

bool MainWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        // A close event may still be refused; the window hiding after it
        // tells that the close went through.
        switch (event->type()) {
        case QEvent::Close:
            windowClosing_ = true;
            // The zero timer drops the note when control returns to the event loop, so that after
            // a refused close a later, unrelated hide leaves the overlays open.
            QTimer::singleShot(0, this, [this] { windowClosing_ = false; });
            break;
        case QEvent::Hide:
            if (windowClosing_) {
                windowClosing_ = false;
                ModalOverlay::dismissAll(this);
            }
            break;
        case QEvent::Show:
            windowClosing_ = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

MainWindowFrame* MainWindowFrame::of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<MainWindowFrame*>(w))
            return frame;
    }
    return nullptr;
}

} // namespace talvorin::ui
