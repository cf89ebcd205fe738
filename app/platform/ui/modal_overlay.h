#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace talvorin::ui {

/// Base of the window's modal overlays (dialogs and bottom sheets): a layer
/// over the whole window frame that dims what lies beneath, holds a surface
/// with the caller's content, and reports one result.
///
/// Contract shared by every overlay:
/// - The result callback runs exactly once: with the value given to
///   finish()/close(), with a null QVariant when the overlay is dismissed
///   (scrim tap, Escape, QWidget::close(), the window frame going away), or
///   when the overlay is destroyed while still open.
/// - When it runs the overlay is already hidden and no longer modal; the
///   overlay (and the content in it) is deleted later with deleteLater(), so
///   the callback may still read the content's widgets.
/// - While open, the overlay is modal for its window: mouse, key and shortcut
///   events aimed at widgets of the same window outside the topmost overlay
///   are dropped, and focus is kept inside it. Snack bars stay usable.
/// - Overlays opened later stack above earlier ones.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const QVariant& result)>;

    ~ModalOverlay() override;

    bool isOpen() const { return state_ == State::Open; }

    /// Whether a tap on the scrim or Escape dismisses the overlay (default
    /// true).
    bool isDismissible() const { return dismissible_; }
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }

    /// Closes with `result`; does nothing when already closed.
    void finish(const QVariant& result);
    /// Closes with a null result.
    void dismiss() { finish(QVariant()); }

    /// The overlay whose surface holds `widget`, or null.
    static ModalOverlay* containing(const QWidget* widget);
    /// The widget that overlays for `anyWidget`'s window are put on: the
    /// window's MainWindowFrame, else the top-level window itself.
    static QWidget* hostFor(QWidget* anyWidget);
    /// Open overlays of the window that holds `anyWidget`, bottom first.
    static QList<ModalOverlay*> openOverlays(const QWidget* anyWidget);
    /// Dismisses every open overlay placed on `host`, topmost first, also
    /// those opened by the callbacks of the dismissed ones.
    static void dismissAll(QWidget* host);

    /// Entrance animations (on by default); tests that grab pictures may
    /// switch them off.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();
    /// True while the entrance animation runs.
    bool isAnimating() const;

    /// Height that `widget` wants at `width`.
    static int preferredHeight(QWidget* widget, int width);

Q_SIGNALS:
    /// Emitted once when the overlay closes, just before the result callback
    /// (not when it is destroyed while open).
    void finished(const QVariant& result);

protected:
    ModalOverlay(QWidget* host, ResultCallback onResult);

    /// Shows the overlay above everything on its host, takes the focus and
    /// starts the entrance animation. Subclasses call it at the end of their
    /// set-up.
    void openOverlay();
    /// Places the surface inside rect(); `reveal` runs from 0 to 1 during the
    /// entrance animation.
    virtual void layoutSurface(double reveal) = 0;
    /// The widget drawn over the scrim; taps outside it dismiss.
    virtual QWidget* surface() const = 0;
    /// Animation length in milliseconds (0: appears at once).
    virtual int entranceDurationMs() const { return 0; }

    /// A frameless scroll area around `content`, transparent, without a
    /// horizontal scroll bar, that re-lays the overlay out whenever the
    /// content's size hint changes.
    QScrollArea* wrapContent(QWidget* content);
    void requestRelayout();
    double reveal() const { return reveal_; }
    double scrimOpacity() const { return 0.32; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ModalGuard;
    void focusInside();

    ResultCallback onResult_;
    QPointer<QWidget> host_;
    QPointer<QWidget> previousFocus_;
    QPointer<QVariantAnimation> animation_;
    QPointer<QWidget> content_;
    enum class State { Created, Open, Closed };
    double reveal_ = 1.0;
    State state_ = State::Created;
    bool dismissible_ = true;
    bool pressOnScrim_ = false;
    bool relayoutQueued_ = false;
};

} // namespace talvorin::ui
