/*
 * Places a bar's children by hand, without a QLayout: a leading widget or back button on the left,
 * trailing widgets packed against the right edge, and the title between them. Changes to title,
 * children, size or font end in relayout(), which computes all geometry afresh. Whether the back
 * button shows is settled first by updateBackVisibility(), which then lays out. When shown, the
 * bar looks up the page stack it sits in and follows its changes, so the button can appear or
 * vanish with the page's position.
 */
#include "platform/ui/app_bar.h"

#include "platform/ui/page_stack.h"
#include "platform/ui/theme.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace talvorin::ui {

namespace {
constexpr int kEdgePadding = 4;
// Gap beside the title. Without a leading widget the left one is measured from the bar's edge, 4 +
// 16 - 4 = 16; after a 48-pixel button the title may start at 4 + 48 + 16 = 68.
constexpr int kTitleSpacing = 16;
constexpr int kIconButtonSize = 48;
constexpr int kTrailingSpacing = 0;
} // namespace

AppBar::AppBar(const QString& title, QWidget* parent)
    : QWidget(parent) {
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("app_bar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("app_bar_title"));
    // Keeps a title that contains markup characters from being rendered as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignCenter);

    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("app_bar_back_button"));
    back_->setIcon(Icon::icon(Icon::ArrowBack, Theme::current().colors().onAppBar));
    back_->setIconSize(QSize(24, 24));
    back_->setFixedSize(kIconButtonSize, kIconButtonSize);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setAutoRaise(true);
    back_->hide();
    connect(back_, &QToolButton::clicked, this, &AppBar::onBack);

    // Comes last because it runs relayout(), which uses both the label and the back button.
    setTitle(title);
}

void AppBar::setTitle(const QString& title) {
    title_ = title;
    // The label may hold a shortened text, so the tool tip carries the full one.
    titleLabel_->setToolTip(title);
    relayout();
}

void AppBar::setLeading(Leading leading) {
    leading_ = leading;
    updateBackVisibility();
}

void AppBar::setLeadingWidget(QWidget* widget) {
    // The bar owns its leading widget and disposes of the old one when another, or null, takes its
    // place. Deletion is deferred, so this may be called from a signal of the widget being
    // replaced.
    if (leadingWidget_ && leadingWidget_ != widget)
        leadingWidget_->deleteLater();
    leadingWidget_ = widget;
    if (widget) {
        widget->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        widget->show();
    }
    updateBackVisibility();
}

void AppBar::setBackHandler(std::function<void()> handler) {
    backHandler_ = std::move(handler);
}

QToolButton* AppBar::addAction(Icon::Kind icon, const QString& toolTip, const QString& objectName,
                               std::function<void()> onClicked) {
    return addAction(Icon::icon(icon, Theme::current().colors().onAppBar), toolTip, objectName,
                     std::move(onClicked));
}

QToolButton* AppBar::addAction(const QIcon& icon, const QString& toolTip, const QString& objectName,
                               std::function<void()> onClicked) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(toolTip);
    button->setFixedSize(kIconButtonSize, kIconButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // Calling an empty std::function would throw, so without a handler the button stays
    // unconnected.
    if (onClicked)
        connect(button, &QToolButton::clicked, this, [fn = std::move(onClicked)] { fn(); });
    addTrailingWidget(button);
    return button;
}

void AppBar::addTrailingWidget(QWidget* widget) {
    if (!widget)
        return;
    widget->setParent(this);
    widget->show();
    trailing_.append(widget);
    relayout();
}

QList<QWidget*> AppBar::trailingWidgets() const {
    // Drops empty entries, so the size and layout code can use each pointer unchecked.
    QList<QWidget*> result;
    for (const auto& w : trailing_) {
        if (w)
            result.append(w);
    }
    return result;
}

QSize AppBar::sizeHint() const {
    int width =
        2 * kEdgePadding + titleLabel_->fontMetrics().horizontalAdvance(title_) + 2 * kTitleSpacing;
    int side = 0;
    for (QWidget* w : trailingWidgets())
        side += w->sizeHint().width();
    // The wider side counts twice, because a centred title needs equal room left and right.
    // Trailing widgets of 96 pixels and a title of 100 give 8 + 100 + 32 + 192 = 332.
    width += 2 * std::max(side, kIconButtonSize);
    return {width, barHeight};
}

QSize AppBar::minimumSizeHint() const {
    return {kIconButtonSize * 2, barHeight};
}

bool AppBar::event(QEvent* event) {
    // With no QLayout installed, a child's changed size hint arrives here as a LayoutRequest and
    // has to be handled by the bar itself.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        relayout();
    return QWidget::event(event);
}

void AppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AppBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Looked up on every show, because the bar may have been placed in a different stack since the
    // last one.
    PageStack* stack = PageStack::of(this);
    if (stack != watchedStack_) {
        // Without this the former stack would go on triggering updates.
        if (watchedStack_)
            disconnect(watchedStack_, nullptr, this, nullptr);
        watchedStack_ = stack;
        if (stack)
            connect(stack, &PageStack::changed, this, &AppBar::updateBackVisibility);
    }
    updateBackVisibility();
}

void AppBar::updateBackVisibility() {
    bool showBack = false;
    // A leading widget always displaces the back button. Otherwise Back shows it unconditionally,
    // and Automatic only when the bar's page is not the first in its stack.
    if (!leadingWidget_) {
        if (leading_ == Leading::Back) {
            showBack = true;
        } else if (leading_ == Leading::Automatic) {
            PageStack* stack = PageStack::of(this);
            QWidget* page = stack ? stack->pageOf(this) : nullptr;
            showBack = page && stack->indexOf(page) > 0;
        }
    }
    // Must precede relayout(), which reserves space only for a visible button.
    back_->setVisible(showBack);
    relayout();
}

void AppBar::onBack() {
    Q_EMIT backClicked();
    // A handler replaces the default pop, while the signal goes out in either case and before
    // both.
    if (backHandler_) {
        backHandler_();
        return;
    }
    PageStack::popFrom(this);
}

void AppBar::relayout() {
    // Falls back to the nominal height while the bar has none yet.
    const int h = height() > 0 ? height() : barHeight;
    const int w = width();
    int leadingEnd = kEdgePadding;
    // isVisibleTo() ignores whether the bar itself is on screen, so the layout is already right
    // before the first show.
    QWidget* lead =
        leadingWidget_ ? leadingWidget_.data() : (back_->isVisibleTo(this) ? back_ : nullptr);
    if (lead) {
        const QSize hint = lead->sizeHint().expandedTo(lead->minimumSize());
        const int lw = std::max(hint.width(), kIconButtonSize);
        const int lh = std::min(std::max(hint.height(), kIconButtonSize), h);
        lead->setGeometry(kEdgePadding, (h - lh) / 2, lw, lh);
        leadingEnd = kEdgePadding + lw;
    }

    int trailingStart = w - kEdgePadding;
    const QList<QWidget*> trailing = trailingWidgets();
    // Goes backwards from the right edge, so the widget added last ends up rightmost and the order
    // of adding reads left to right.
    for (auto it = trailing.crbegin(); it != trailing.crend(); ++it) {
        QWidget* t = *it;
        if (!t->isVisibleTo(this))
            continue;
        const QSize hint = t->sizeHint().expandedTo(t->minimumSize());
        const int tw = hint.width();
        const int th = std::min(std::max(hint.height(), 1), h);
        trailingStart -= tw;
        t->setGeometry(trailingStart, (h - th) / 2, tw, th);
        trailingStart -= kTrailingSpacing;
    }

    // Centred on the whole bar when it fits, else pushed aside and elided.
    const int left = leadingEnd + (lead ? kTitleSpacing : kTitleSpacing - kEdgePadding);
    const int right = trailingStart - kTitleSpacing;
    const int room = std::max(0, right - left);
    titleLabel_->ensurePolished(); // the title's font comes from the style sheet
    const QFontMetrics metrics = titleLabel_->fontMetrics();
    const int natural = metrics.horizontalAdvance(title_) + 2;
    const int titleWidth = std::min(natural, room);
    int x = (w - titleWidth) / 2;
    // Moves the title off centre only as far as its neighbours demand. With w 400, left 68, right
    // 284 and a title of 200, the centred x of 100 becomes 84. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    x = std::clamp(x, left, std::max(left, right - titleWidth));
    // Shortens from title_, not from the label's text, so the full title returns when the bar
    // widens.
    titleLabel_->setText(metrics.elidedText(title_, Qt::ElideRight, titleWidth));
    titleLabel_->setGeometry(x, 0, titleWidth, h);
}

} // namespace talvorin::ui
