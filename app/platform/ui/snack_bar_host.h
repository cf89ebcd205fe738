#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QFrame;

namespace talvorin::ui {

/// The look of a snack bar by what it reports.
enum class SnackKind {
    Neutral, ///< dark grey
    Error,   ///< red
    Success, ///< green
    Info,    ///< teal
    Warning, ///< orange
};

/// One snack-bar message.
struct SnackBar {
    static constexpr int defaultDurationMs = 4000;

    QString text;
    SnackKind kind = SnackKind::Neutral;
    /// Overrides the kind's colour when valid.
    QColor background;
    /// How long it stays; 0 or less keeps it until it is hidden or replaced.
    int durationMs = defaultDurationMs;
    /// A leading icon (for example a check mark) and bold text.
    QIcon icon;
    bool bold = false;
    /// Floating bars keep a margin from the window edges and have rounded
    /// corners; fixed ones span the bottom edge.
    bool floating = false;
    /// An optional action button; tapping it hides the bar and runs the
    /// callback once.
    QString actionLabel;
    std::function<void()> onAction;
};

/// The window's snack-bar overlay: one bar at a time along the bottom edge,
/// above the pages and above dialogs and sheets. It belongs to the window
/// frame, not to a page, so a bar outlives the page that showed it.
///
/// - show() replaces the bar on screen at once (no queue); the replaced bar's
///   time no longer counts.
/// - A bar hides itself when its duration has passed; a tap on it hides it
///   early.
/// - The action callback runs at most once, after the bar was hidden.
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    explicit SnackBarHost(QWidget* parent);
    ~SnackBarHost() override;

    /// The host of the window that holds `anyWidget`: the window frame's host,
    /// else a host on the top-level window (created on first use). Null only
    /// for a null widget.
    static SnackBarHost* of(QWidget* anyWidget);

    void show(const QString& text, SnackKind kind = SnackKind::Neutral,
              int durationMs = SnackBar::defaultDurationMs, const QString& actionLabel = {},
              std::function<void()> onAction = {});
    void show(const QString& text, const QColor& background,
              int durationMs = SnackBar::defaultDurationMs, const QString& actionLabel = {},
              std::function<void()> onAction = {});
    void show(const SnackBar& message);
    /// Hides the bar on screen, if any.
    void hideCurrent();

    /// Room kept free along the bottom edge, in pixels (0 by default): a
    /// page whose own action bar runs along the bottom sets it to that bar's
    /// height so a message never covers the bar's buttons, and sets it back
    /// to 0 when it leaves.
    void setBottomInset(int pixels);
    int bottomInset() const { return bottomInset_; }

    bool isShowing() const { return showing_; }
    /// The message on screen (meaningful while isShowing()).
    const SnackBar& current() const { return current_; }
    QColor currentBackground() const;

    static QColor colorFor(SnackKind kind);

Q_SIGNALS:
    void shown(const QString& text);
    /// The bar left the screen (expired, tapped, action, hideCurrent()); not
    /// emitted when a bar is replaced by the next one.
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
    void triggerAction();

    QFrame* bar_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* action_ = nullptr;
    QTimer expiry_;
    SnackBar current_;
    bool showing_ = false;
    int bottomInset_ = 0;
};

} // namespace talvorin::ui
