/*
 * Implements a modal layer that covers a host widget, dims it and reports one result. An overlay
 * is built hidden. openOverlay() registers it with an application-wide event filter, shows it and
 * runs the reveal, and finish() undoes this before handing the result to the callback. The
 * filter's list of open overlays, kept bottom first, is the shared state: it decides which overlay
 * gets input, where focus returns and what dismissAll() closes next. Geometry flows one way, from
 * a host resize to the overlay's own resize to layoutSurface(), which the subclass supplies.
 */
#include "platform/ui/modal_overlay.h"

#include "platform/ui/main_window_frame.h"
#include "platform/ui/theme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>

namespace talvorin::ui {

namespace {

bool _animationsEnabled = true;

// Widgets carrying this property (the snack-bar host) stay usable and on top
// while an overlay is open.
constexpr const char* kAboveOverlays = "ui_aboveOverlays";

// The mark is inherited: a button inside a marked host counts too, because the walk climbs from
// the widget through its parents. The window itself is still tested before the walk stops, so a
// mark beyond the widget's own window has no effect.
bool _isAboveOverlays(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kAboveOverlays).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The scroll area around an overlay's content: it asks for the content's own
// size and may shrink to nothing, so the overlay (not the scroll area's
// default minimum) decides how much room the content gets.
class _ContentScroll : public QScrollArea {
public:
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

} // namespace

/// Keeps input inside the topmost open overlay of each window. Installed on
/// the application while at least one overlay is open.
class ModalGuard : public QObject {
public:
    static ModalGuard& instance() {
        // Never destroyed: overlays may outlive the application object at exit.
        static ModalGuard* guard = new ModalGuard;
        return *guard;
    }

    QList<ModalOverlay*> open; // bottom first

    // Adding twice keeps one entry and the old position. The application filter goes in with the
    // first overlay only, so events pay no cost while nothing is open.
    void add(ModalOverlay* overlay) {
        if (open.contains(overlay))
            return;
        if (open.isEmpty() && qApp)
            qApp->installEventFilter(this);
        open.append(overlay);
    }

    // Harmless to call again: finish() removes the overlay and the destructor does so once more.
    // The filter is taken out only by the call that really empties the list.
    void remove(ModalOverlay* overlay) {
        if (open.removeAll(overlay) > 0 && open.isEmpty() && qApp)
            qApp->removeEventFilter(this);
    }

    // Searches from the end because the list is bottom first. With overlays A and B of one window
    // and C of another, opened in the order A, C, B, the first window gets B and the second gets
    // C.
    ModalOverlay* topmostFor(const QWidget* window) const {
        for (auto it = open.crbegin(); it != open.crend(); ++it) {
            if ((*it)->window() == window)
                return *it;
        }
        return nullptr;
    }

protected:
    // Sees every event of the application, so anything but input and focus leaves at once.
    // Returning true drops the event before its target sees it; this happens only for a widget
    // that shares its window with an open overlay, lies outside the topmost one and is not marked
    // to stay above overlays.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        // Shortcut events are delivered to the QShortcut or QAction object, not to a widget, so
        // they are judged by the widgets these belong to. Other non-widget targets, such as the
        // native window object, pass; their events are checked again when Qt hands them on to a
        // widget.
        if (!watched->isWidgetType()) {
            if (event->type() == QEvent::Shortcut)
                return blocksShortcut(watched);
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        ModalOverlay* top = topmostFor(widget->window());
        if (!top || top == widget || top->isAncestorOf(widget) || _isAboveOverlays(widget))
            return false;
        // The focus has already moved when this arrives, so the event is let through and the focus
        // is pulled back from the event loop. The overlay is the timer's context, which cancels
        // the call if it is deleted first, and isOpen() covers one that closed in between.
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, top, [top] {
                if (top->isOpen())
                    top->focusInside();
            });
            return false;
        }
        return true;
    }

private:
    // Collects the widgets a shortcut or action is attached to and blocks it as soon as one of
    // them lies beneath the topmost overlay of its window. With no widget owner found, nothing is
    // blocked.
    bool blocksShortcut(QObject* target) const {
        QList<QWidget*> owners;
        if (auto* shortcut = qobject_cast<QShortcut*>(target)) {
            if (auto* w = qobject_cast<QWidget*>(shortcut->parent()))
                owners.append(w);
        } else if (auto* action = qobject_cast<QAction*>(target)) {
            for (QObject* o : action->associatedObjects()) {
                if (auto* w = qobject_cast<QWidget*>(o))
                    owners.append(w);
            }
        }
        for (QWidget* owner : owners) {
            ModalOverlay* top = topmostFor(owner->window());
            if (top && top != owner && !top->isAncestorOf(owner) && !_isAboveOverlays(owner))
                return true;
        }
        return false;
    }
};

ModalOverlay::ModalOverlay(QWidget* host, ResultCallback onResult)
    : QWidget(host)
    , onResult_(std::move(onResult))
    , host_(host) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    // Staying hidden matters here: Qt holds back the resize event of a hidden widget until it is
    // shown, so the geometry set below does not reach the pure virtual layoutSurface() during
    // construction.
    hide();
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

ModalOverlay::~ModalOverlay() {
    // The animation's handler calls layoutSurface(), whose subclass implementation is already gone
    // at this point, so it must not tick again.
    if (animation_)
        animation_->stop();
    ModalGuard::instance().remove(this);
    state_ = State::Closed;
    // finish() empties onResult_, so a callback still held here means the overlay never finished.
    // It gets a null result, and finished() is not emitted on this path.
    if (onResult_) {
        auto callback = std::move(onResult_);
        onResult_ = nullptr;
        callback(QVariant());
    }
}

// Works once per overlay: after the first call the state is no longer Created, and a closed
// overlay cannot be reopened. The focus widget is recorded before show() and focusInside() move
// the focus, otherwise finish() could not give it back.
void ModalOverlay::openOverlay() {
    if (state_ != State::Created)
        return;
    state_ = State::Open;
    previousFocus_ = QApplication::focusWidget();
    ModalGuard::instance().add(this);
    if (host_)
        setGeometry(host_->rect());
    show();
    raise();
    // Keep the snack bars above every overlay.
    if (host_) {
        for (QObject* child : host_->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w != this && w->property(kAboveOverlays).toBool())
                w->raise();
        }
    }
    const int duration = _animationsEnabled ? entranceDurationMs() : 0;
    if (duration > 0) {
        // Starts from zero so that the layoutSurface() call below places the surface at its
        // starting position; each later tick updates reveal_, the surface and the scrim together.
        reveal_ = 0.0;
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(duration);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            reveal_ = v.toDouble();
            layoutSurface(reveal_);
            update();
        });
        animation_ = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        reveal_ = 1.0;
    }
    layoutSurface(reveal_);
    focusInside();
}

// Both an open overlay and one never opened can be finished; the second skips the focus step. The
// state changes first, so a nested call, for instance from the callback or a close event, returns
// at once and the result is reported only once.
void ModalOverlay::finish(const QVariant& result) {
    if (state_ == State::Closed)
        return;
    const bool wasOpen = state_ == State::Open;
    state_ = State::Closed;
    if (animation_)
        animation_->stop();
    // Must come before the focus step, since topmostFor() would otherwise find this overlay
    // instead of the one beneath it.
    ModalGuard::instance().remove(this);
    hide();
    if (wasOpen) {
        // Back to the overlay beneath, else to where the focus was before.
        if (ModalOverlay* below = ModalGuard::instance().topmostFor(window()))
            below->focusInside();
        else if (previousFocus_ && previousFocus_->isEnabled())
            previousFocus_->setFocus(Qt::OtherFocusReason);
    }
    // Taken out of the member so that the destructor, which runs later through deleteLater(),
    // finds nothing left to call.
    auto callback = std::move(onResult_);
    onResult_ = nullptr;
    deleteLater();
    Q_EMIT finished(result);
    if (callback)
        callback(result);
}

// The animation deletes itself when it stops, which clears the QPointer, so null also means that
// it has ended.
bool ModalOverlay::isAnimating() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

// Read when an overlay opens; an entrance already running is not cut short.
void ModalOverlay::setAnimationsEnabled(bool enabled) {
    _animationsEnabled = enabled;
}

bool ModalOverlay::animationsEnabled() {
    return _animationsEnabled;
}

ModalOverlay* ModalOverlay::containing(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(w))
            return overlay;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QWidget* ModalOverlay::hostFor(QWidget* anyWidget) {
    if (!anyWidget)
        return nullptr;
    if (MainWindowFrame* frame = MainWindowFrame::of(anyWidget))
        return frame;
    return anyWidget->window();
}

QList<ModalOverlay*> ModalOverlay::openOverlays(const QWidget* anyWidget) {
    QList<ModalOverlay*> result;
    if (!anyWidget)
        return result;
    const QWidget* window = anyWidget->window();
    for (ModalOverlay* overlay : ModalGuard::instance().open) {
        if (overlay->window() == window)
            result.append(overlay);
    }
    return result;
}

// Dismissing changes the list, so each round searches it afresh and closes one overlay. The last
// match is the topmost, as the list is bottom first. At most 64 overlays are closed per call.
void ModalOverlay::dismissAll(QWidget* host) {
    // A callback may open another overlay; give up after a generous number of
    // rounds rather than loop for ever.
    for (int round = 0; round < 64; ++round) {
        ModalOverlay* top = nullptr;
        for (ModalOverlay* overlay : ModalGuard::instance().open) {
            if (overlay->host_ == host)
                top = overlay;
        }
        if (!top)
            return;
        top->dismiss();
    }
}

// Prefers height-for-width, falls back to the size hint when that gives a negative value, and
// never goes below the minimum height. A hint of 40 with a minimum of 56 gives 56; a null widget
// gives 0.
int ModalOverlay::preferredHeight(QWidget* widget, int width) {
    if (!widget)
        return 0;
    int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (h < 0)
        h = widget->sizeHint().height();
    return std::max(h, widget->minimumHeight());
}

QScrollArea* ModalOverlay::wrapContent(QWidget* content) {
    auto* scroll = new _ContentScroll;
    scroll->setObjectName(QStringLiteral("ui_overlay_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is why the horizontal bar can be switched
    // off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a stop of its own: focus goes to the content's first field.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    if (content) {
        content->setAutoFillBackground(false);
        scroll->setWidget(content);
        // Changed size hints reach the content or viewport as LayoutRequest events, which
        // eventFilter() turns into requestRelayout().
        content->installEventFilter(this);
        scroll->viewport()->installEventFilter(this);
        content_ = content;
    }
    return scroll;
}

// Merges a burst of requests into one layout pass on the next turn of the event loop. The flag is
// cleared before laying out, so a request made during that pass queues a new one.
void ModalOverlay::requestRelayout() {
    if (relayoutQueued_)
        return;
    relayoutQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutQueued_ = false;
        if (isOpen())
            layoutSurface(reveal_);
    });
}

// Walks the focus chain, which is a ring, from the surface until it returns there or has taken 500
// steps. The first enabled, visible descendant that accepts Tab wins: Qt::StrongFocus includes the
// Tab bit, Qt::ClickFocus does not. Without a candidate the overlay takes the focus itself, so
// Escape still arrives.
void ModalOverlay::focusInside() {
    QWidget* root = surface();
    if (root) {
        QWidget* candidate = root->nextInFocusChain();
        for (int steps = 0; candidate && candidate != root && steps < 500; ++steps) {
            if (root->isAncestorOf(candidate) && candidate->isEnabled() &&
                candidate->isVisibleTo(window()) && (candidate->focusPolicy() & Qt::TabFocus)) {
                candidate->setFocus(Qt::PopupFocusReason);
                return;
            }
            candidate = candidate->nextInFocusChain();
        }
    }
    setFocus(Qt::PopupFocusReason);
}

// Only observes: the events go on to their targets. Matching the host's size triggers
// resizeEvent(), which lays out the surface.
bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        setGeometry(host_->rect());
    } else if (watched != host_ && event->type() == QEvent::LayoutRequest) {
        requestRelayout();
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QColor scrim = Theme::current().colors().scrim;
    // The dimming grows with the reveal: with an opacity of 0.32 and reveal_ at 0.5, the alpha is
    // 0.16.
    scrim.setAlphaF(float(scrimOpacity() * reveal_));
    QPainter painter(this);
    painter.fillRect(rect(), scrim);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    QWidget* s = surface();
    // Remembers where the press began, because a tap dismisses only if press and release both fall
    // on the scrim. A drag that starts in the surface and ends outside leaves the overlay open.
    // Without a visible surface everything counts as scrim.
    pressOnScrim_ = !(s && s->isVisible() && s->geometry().contains(event->position().toPoint()));
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    QWidget* s = surface();
    const bool onScrim =
        !(s && s->isVisible() && s->geometry().contains(event->position().toPoint()));
    event->accept();
    if (pressOnScrim_ && onScrim && dismissible_)
        dismiss();
    // Members may still be touched after dismiss(), since finish() only schedules the deletion.
    pressOnScrim_ = false;
}

// Accepts every key, so that keys the content left unhandled do not travel on to the host.
void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape && dismissible_)
        dismiss();
}

// Makes QWidget::close() report a null result like any other dismissal; during finish() or
// afterwards the overlay is no longer open, so nothing runs twice.
void ModalOverlay::closeEvent(QCloseEvent* event) {
    event->accept();
    if (isOpen())
        dismiss();
}

void ModalOverlay::resizeEvent(QResizeEvent*) {
    // Passes the current reveal_, so a resize in the middle of the entrance keeps its progress.
    layoutSurface(reveal_);
}

} // namespace talvorin::ui
