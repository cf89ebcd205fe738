/*
 * Shows one message at a time in a bar laid over the bottom edge of its parent. The convenience
 * overloads of show() build a SnackBar and pass it to the main one, which stores it in current_,
 * styles and fills the child widgets, places the bar and sets the expiry timer. Expiry, a tap and
 * the action button end in hideCurrent(), where showing_ turns a repeated call into a no-op. An
 * event filter on the parent places a visible bar again when the parent is resized.
 */
#include "platform/ui/snack_bar_host.h"

#include "platform/ui/main_window_frame.h"
#include "platform/ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvorin::ui {

namespace {
constexpr int kFloatingMargin = 16;
constexpr int kFloatingMaxWidth = 720;
constexpr int kIconSize = 20;
} // namespace

SnackBarHost::SnackBarHost(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("snack_bar_host"));
    // Stays above dialogs and sheets, and usable while they are modal.
    setProperty("ui_aboveOverlays", true);
    setAttribute(Qt::WA_NoMousePropagation);
    // An explicitly hidden child stays hidden when its parent is shown, so the empty bar does not
    // appear along with the window.
    QWidget::setVisible(false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    bar_ = new QFrame(this);
    bar_->setObjectName(QStringLiteral("snack_bar"));
    outer->addWidget(bar_);

    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    icon_ = new QLabel(bar_);
    icon_->setObjectName(QStringLiteral("snack_bar_icon"));
    icon_->setFixedSize(kIconSize, kIconSize);
    icon_->hide();
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    text_ = new QLabel(bar_);
    text_->setObjectName(QStringLiteral("snack_bar_text"));
    text_->setWordWrap(true);
    // Plain text keeps any markup in a message literal instead of letting the label interpret it.
    text_->setTextFormat(Qt::PlainText);
    // 24 plus the row's top and bottom margins of 12 gives the 48-pixel minimum that place() also
    // keeps.
    text_->setMinimumHeight(24);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    action_ = new QPushButton(bar_);
    action_->setObjectName(QStringLiteral("snack_bar_action"));
    action_->setCursor(Qt::PointingHandCursor);
    action_->hide();
    row->addWidget(action_, 0, Qt::AlignVCenter);
    connect(action_, &QPushButton::clicked, this, &SnackBarHost::triggerAction);

    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);

    if (parent)
        parent->installEventFilter(this);
}

SnackBarHost::~SnackBarHost() = default;

SnackBarHost* SnackBarHost::of(QWidget* anyWidget) {
    if (!anyWidget)
        return nullptr;
    if (MainWindowFrame* frame = MainWindowFrame::of(anyWidget))
        return frame->snackBars();
    QWidget* window = anyWidget->window();
    // Only direct children are searched: a dialog can be a child of this window and carry a host
    // of its own, which must not be taken for this window's host.
    if (auto* existing = window->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new SnackBarHost(window);
}

QColor SnackBarHost::colorFor(SnackKind kind) {
    const ColorScheme& c = Theme::current().colors();
    switch (kind) {
    case SnackKind::Error:
        return c.snackError;
    case SnackKind::Success:
        return c.snackSuccess;
    case SnackKind::Info:
        return c.snackInfo;
    case SnackKind::Warning:
        return c.snackWarning;
    case SnackKind::Neutral:
        // Neutral leaves the switch for the final return, which also catches a value outside the
        // enum.
        break;
    }
    return c.snackNeutral;
}

void SnackBarHost::show(const QString& text, SnackKind kind, int durationMs,
                        const QString& actionLabel, std::function<void()> onAction) {
    SnackBar message;
    message.text = text;
    message.kind = kind;
    message.durationMs = durationMs;
    message.actionLabel = actionLabel;
    message.onAction = std::move(onAction);
    show(message);
}

void SnackBarHost::show(const QString& text, const QColor& background, int durationMs,
                        const QString& actionLabel, std::function<void()> onAction) {
    SnackBar message;
    message.text = text;
    message.background = background;
    message.durationMs = durationMs;
    message.actionLabel = actionLabel;
    message.onAction = std::move(onAction);
    show(message);
}

QColor SnackBarHost::currentBackground() const {
    return current_.background.isValid() ? current_.background : colorFor(current_.kind);
}

void SnackBarHost::show(const SnackBar& message) {
    // Stored before anything else, because currentBackground() and place() read current_ and not
    // the argument.
    current_ = message;
    showing_ = true;

    const ColorScheme& c = Theme::current().colors();
    const QColor background = currentBackground();
    // HSL lightness decides the text colour: amber50 (255, 248, 225) has (255 + 225) / 2 / 255,
    // about 0.94, and gets the dark text, while amber (255, 193, 7) has about 0.51 and gets
    // onSnack.
    const bool lightBackground = background.lightnessF() > 0.75f;
    const QColor foreground = lightBackground ? c.onSurface : c.onSnack;
    // The action stands out in the primary tone on the neutral bar; on a
    // coloured bar it is white like the text.
    const bool neutral = !message.background.isValid() && message.kind == SnackKind::Neutral;
    // A message with its own background counts as coloured even though its kind is still the
    // default Neutral.
    const QColor actionColor = neutral ? c.inversePrimary : foreground;
    bar_->setStyleSheet(
        QStringLiteral("QFrame#snack_bar { background: %1; border: none; border-radius: %2px; }"
                       "QLabel#snack_bar_text { color: %3; font-size: 14px; font-weight: %4; }"
                       "QPushButton#snack_bar_action { color: %5; background: transparent;"
                       " border: none; font-weight: 700; padding: 0px 12px; min-height: 36px;"
                       " border-radius: 18px; }"
                       "QPushButton#snack_bar_action:hover { background: %6; }")
            .arg(cssColor(background), QString::number(message.floating ? 8 : 0),
                 cssColor(foreground), message.bold ? QStringLiteral("700") : QStringLiteral("400"),
                 cssColor(actionColor), cssColor(actionColor, 0.12)));

    text_->setText(message.text);
    if (message.icon.isNull()) {
        icon_->hide();
    } else {
        // The size is in logical pixels; at a device pixel ratio of 2 the icon is asked for 40 x
        // 40 device pixels and stays sharp.
        icon_->setPixmap(message.icon.pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
        icon_->show();
    }
    action_->setText(message.actionLabel);
    action_->setVisible(!message.actionLabel.isEmpty());
    // The action button has 12 pixels of padding of its own, so the right margin shrinks from 16
    // to 8 when it is shown.
    bar_->layout()->setContentsMargins(16, 12, message.actionLabel.isEmpty() ? 16 : 8, 12);

    QWidget::setVisible(true);
    place();
    raise();
    // Starting a running timer restarts it, and the stop matters as much: without it the time left
    // from a replaced bar would hide one meant to stay.
    if (message.durationMs > 0)
        expiry_.start(message.durationMs);
    else
        expiry_.stop();
    Q_EMIT shown(message.text);
}

void SnackBarHost::hideCurrent() {
    if (!showing_)
        return;
    // The state is cleared before hidden() is emitted, so a slot may call show() at once without
    // this method then wiping the new message's callback or timer. The other fields of current_
    // keep their last values.
    showing_ = false;
    expiry_.stop();
    QWidget::setVisible(false);
    current_.onAction = nullptr;
    Q_EMIT hidden();
}

void SnackBarHost::triggerAction() {
    // The callback is moved out first because hideCurrent() drops the stored one. It runs last, so
    // a message it shows is not hidden again by this tap.
    auto callback = std::move(current_.onAction);
    current_.onAction = nullptr;
    hideCurrent();
    if (callback)
        callback();
}

void SnackBarHost::place() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QRect area = parent->rect();
    const bool floating = current_.floating;
    // In a parent 1000 wide a floating bar gets min(968, 720) = 720 and x = 140; a fixed bar gets
    // the full 1000 and x = 0.
    const int width =
        floating ? std::min(area.width() - 2 * kFloatingMargin, kFloatingMaxWidth) : area.width();
    // The text wraps, so the height depends on the width and has to be computed after it.
    const int height = std::max(48, layout()->totalHeightForWidth(std::max(width, 1)));
    const int x = (area.width() - width) / 2;
    // With a parent height of 600, an inset of 56 and a bar height of 48, y is 496 for a fixed bar
    // and 480 for a floating one.
    const int y = area.height() - bottomInset_ - height - (floating ? kFloatingMargin : 0);
    setGeometry(x, y, std::max(width, 1), height);
}

void SnackBarHost::setBottomInset(int pixels) {
    pixels = std::max(pixels, 0);
    if (pixels == bottomInset_)
        return;
    // Kept even while no bar is visible; the next show() applies it through place().
    bottomInset_ = pixels;
    if (showing_)
        place();
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && showing_)
        place();
    // The event is only observed here: the base filter lets it go on to the parent, which still
    // handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Presses on the labels reach this handler because they ignore them; the action button takes its
// own press, so the bar is not hidden before clicked is emitted.
void SnackBarHost::mousePressEvent(QMouseEvent* event) {
    event->accept();
    hideCurrent();
}

} // namespace talvorin::ui
