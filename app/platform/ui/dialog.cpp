/*
 * Builds centred modal dialogs from a title row, a content widget and a row of action buttons.
 * open() creates and starts the overlay, while confirm() and alert() prepare a message label and
 * buttons and translate the result for their callbacks. A button click runs the action's optional
 * check and then finish(), which delivers the result. Sizes flow from the parts to the surface:
 * layoutSurface() first fixes the width, then adds up the heights at that width, and the custom
 * action layout decides from its width whether the buttons sit side by side or stack.
 */
#include "platform/ui/dialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvorin::ui {

namespace {
constexpr int kPadding = 24;
constexpr int kSpacing = 16;
constexpr int kInset = 24;
// Gives way in a narrow window: layoutSurface() lowers it to the width that is left.
constexpr int kMinWidth = 280;
constexpr int kTitleIconSize = 24;
constexpr int kActionSpacing = 8;
/// Height of a stacked action: a comfortable touch target.
constexpr int kStackedActionHeight = 44;

/// The dialog's action row: the buttons side by side at the right end while
/// they fit the width at their natural sizes, else stacked across the full
/// width, the last (confirming) action on top. Hidden buttons take no room.
/// Its height follows its width, so the dialog grows when labels change
/// (another language, a button that reads longer once a field is filled).
class ActionRowLayout : public QLayout {
public:
    explicit ActionRowLayout(QWidget* parent)
        : QLayout(parent) {
        // place() works on the full rectangle and does not subtract margins, so they have to stay
        // zero.
        setContentsMargins(0, 0, 0, 0);
        setSpacing(kActionSpacing);
    }
    // A layout owns its items, so they are deleted here. The buttons themselves are children of
    // the row widget and are deleted with it.
    ~ActionRowLayout() override {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    // value() returns null for an index out of range, which is how Qt's loops over a layout find
    // its end.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    /// One row at the natural widths.
    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        int shown = 0;
        for (QLayoutItem* item : visible()) {
            const QSize hint = item->sizeHint();
            width += hint.width();
            height = std::max(height, hint.height());
            ++shown;
        }
        // Spacing counts only between shown buttons: widths 80 and 100 give 80 + 100 + 8 = 188, a
        // single button gets none, and with none shown the width is 0.
        return {width + spacing() * std::max(0, shown - 1), height};
    }
    /// Stacked: as wide as the widest button.
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : visible())
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same code as setGeometry() without moving anything, so the height announced and the
    // height used cannot differ.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

    /// Whether `width` makes the buttons stack.
    bool stacksAt(int width) const { return sizeHint().width() > width; }

private:
    /// The buttons' fixed vertical size policy would hold them at their
    /// hinted height inside a layout item; stacked ones are taller.
    static void put(QLayoutItem* item, const QRect& rect) {
        if (QWidget* w = item->widget())
            w->setGeometry(rect);
        else
            item->setGeometry(rect);
    }

    // A layout item for a hidden widget reports itself empty, so hidden buttons are left out of
    // both the measuring and the placing.
    QList<QLayoutItem*> visible() const {
        QList<QLayoutItem*> out;
        for (QLayoutItem* item : items_) {
            if (!item->isEmpty())
                out.append(item);
        }
        return out;
    }

    // Measures, and with apply also positions, the shown buttons; returns the height they take.
    // Both modes have to walk the same steps, so a change to one arrangement belongs inside this
    // method.
    int place(const QRect& rect, bool apply) const {
        const QList<QLayoutItem*> shown = visible();
        if (shown.isEmpty())
            return 0;
        if (!stacksAt(rect.width())) {
            const QSize row = sizeHint();
            // QRect::right() is the last column inside, hence the + 1. In a width of 300 with
            // buttons of 80 and 100, x starts at 300 - 188 = 112, the second button begins at 200
            // and ends at the right edge.
            int x = rect.right() + 1 - row.width();
            for (QLayoutItem* item : shown) {
                const QSize hint = item->sizeHint();
                if (apply)
                    put(item, QRect(x, rect.y() + (row.height() - hint.height()) / 2,
                                    hint.width(), hint.height()));
                x += hint.width() + spacing();
            }
            return row.height();
        }
        int y = rect.y();
        // Walks backwards so that the last action, at the right end of a single row, comes out on
        // top. Two buttons with a hint of 36 are raised to 44 each, and the loop ends at 44 + 8 +
        // 44 + 8 = 104.
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
            const int height = std::max((*it)->sizeHint().height(), kStackedActionHeight);
            if (apply)
                put(*it, QRect(rect.x(), y, rect.width(), height));
            y += height + spacing();
        }
        // Takes off the spacing added after the bottom button: 104 becomes 96.
        return y - spacing() - rect.y();
    }

    QList<QLayoutItem*> items_;
};
} // namespace

Dialog* Dialog::open(QWidget* anyWidgetInWindow, const QString& title, QWidget* content,
                     const QList<DialogAction>& actions, ResultCallback onResult,
                     const DialogOptions& options) {
    QWidget* host = ModalOverlay::hostFor(anyWidgetInWindow);
    // No dialog will own the content, so it is deleted here, and the callback gets a null result
    // at once. Callers therefore have to expect the callback to run before open() returns.
    if (!host) {
        delete content;
        if (onResult)
            onResult(QVariant());
        return nullptr;
    }
    auto* dialog = new Dialog(host, title, content, actions, std::move(onResult), options);
    // Started only after construction, when surface() and layoutSurface() resolve to this class
    // and the surface exists.
    dialog->openOverlay();
    return dialog;
}

Dialog* Dialog::confirm(QWidget* anyWidgetInWindow, const QString& title, const QString& message,
                        const QString& okText, const QString& cancelText,
                        std::function<void(bool)> onResult, ConfirmStyle style) {
    auto* label = new QLabel(message);
    label->setObjectName(QStringLiteral("ui_dialog_message"));
    label->setWordWrap(true);
    // A label guesses the format by default and could render a message holding tags as rich text;
    // plain text shows it literally.
    label->setTextFormat(Qt::PlainText);

    DialogAction cancel;
    cancel.text = cancelText;
    cancel.result = false;
    cancel.objectName = QStringLiteral("dialog_cancel_button");
    DialogAction ok;
    ok.text = okText;
    ok.result = true;
    ok.objectName = QStringLiteral("dialog_ok_button");
    if (style == ConfirmStyle::Destructive) {
        ok.variant = ButtonVariant::Filled;
        ok.tone = ButtonTone::Error;
    }
    // A dismissal delivers a null result, and toBool() on that is false, so the callback cannot
    // tell it from Cancel.
    return open(anyWidgetInWindow, title, label, {cancel, ok},
                [onResult = std::move(onResult)](const QVariant& result) {
                    if (onResult)
                        onResult(result.toBool());
                });
}

Dialog* Dialog::alert(QWidget* anyWidgetInWindow, const QString& title, const QString& message,
                      const QString& okText, std::function<void()> onClosed) {
    auto* label = new QLabel(message);
    label->setObjectName(QStringLiteral("ui_dialog_message"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    DialogAction ok;
    ok.text = okText;
    ok.result = true;
    ok.objectName = QStringLiteral("dialog_ok_button");
    // The result is ignored: onClosed runs for the button and for a dismissal alike.
    return open(anyWidgetInWindow, title, label, {ok},
                [onClosed = std::move(onClosed)](const QVariant&) {
                    if (onClosed)
                        onClosed();
                });
}

Dialog* Dialog::of(const QWidget* widget) {
    return qobject_cast<Dialog*>(ModalOverlay::containing(widget));
}

// Only the parts that are needed get created, and titleRow_ and actionRow_ stay null otherwise,
// which layoutSurface() and actionsStacked() check for. The column holds them in the order title,
// content, actions, with the stretch on the content, so spare height goes there.
Dialog::Dialog(QWidget* host, const QString& title, QWidget* content,
               const QList<DialogAction>& actions, ResultCallback onResult,
               const DialogOptions& options)
    : ModalOverlay(host, std::move(onResult))
    , options_(options)
    , content_(content) {
    setObjectName(options.objectName.isEmpty() ? QStringLiteral("dialog") : options.objectName);
    setDismissible(options.dismissible);

    surface_ = new QFrame(this);
    surface_->setObjectName(QStringLiteral("ui_dialog_surface"));
    auto* column = new QVBoxLayout(surface_);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    // An icon alone is enough for a title row; the title label then exists with empty text.
    if (!title.isEmpty() || !options.titleIcon.isNull()) {
        titleRow_ = new QWidget(surface_);
        auto* row = new QHBoxLayout(titleRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        if (!options.titleIcon.isNull()) {
            auto* icon = new QLabel(titleRow_);
            icon->setObjectName(QStringLiteral("ui_dialog_icon"));
            // The size is in logical pixels; passing the device pixel ratio gets a pixmap with
            // enough real pixels for a high-density screen.
            icon->setPixmap(options.titleIcon.pixmap(QSize(kTitleIconSize, kTitleIconSize),
                                                     devicePixelRatioF()));
            icon->setFixedSize(kTitleIconSize, kTitleIconSize);
            row->addWidget(icon, 0, Qt::AlignVCenter);
        }
        title_ = new QLabel(title, titleRow_);
        title_->setObjectName(QStringLiteral("ui_dialog_title"));
        title_->setWordWrap(true);
        title_->setTextFormat(Qt::PlainText);
        row->addWidget(title_, 1);
        column->addWidget(titleRow_);
    }

    // Scrolling content goes through wrapContent(). Other content is placed directly in the
    // surface, and the dialog filters its events itself.
    if (content && options.scrollContent) {
        column->addWidget(wrapContent(content), 1);
    } else if (content) {
        content->setParent(surface_);
        content->installEventFilter(this);
        column->addWidget(content, 1);
    }

    if (!actions.isEmpty()) {
        actionRow_ = new QWidget(surface_);
        actionRow_->setObjectName(QStringLiteral("ui_dialog_actions"));
        auto* row = new ActionRowLayout(actionRow_);
        for (int i = 0; i < actions.size(); ++i) {
            const DialogAction& action = actions.at(i);
            QPushButton* button =
                StyleRoles::makeButton(action.text, action.variant, action.tone, actionRow_);
            // Unnamed actions are numbered by their position in the list, so the first becomes
            // "dialog_action_0".
            button->setObjectName(action.objectName.isEmpty()
                                      ? QStringLiteral("dialog_action_%1").arg(i)
                                      : action.objectName);
            // The result and the check are copied into the lambda, as the caller's action list
            // need not outlive the constructor. A check that returns false keeps the dialog open
            // and delivers no result.
            connect(button, &QPushButton::clicked, this,
                    [this, result = action.result, check = action.onTriggered] {
                        if (check && !check())
                            return;
                        finish(result);
                    });
            row->addWidget(button);
            buttons_.append(button);
        }
        column->addWidget(actionRow_);
        // A label that changes while the dialog is open lays it out again.
        actionRow_->installEventFilter(this);
    }
    if (titleRow_)
        titleRow_->installEventFilter(this);
}

bool Dialog::actionsStacked() const {
    // The static cast relies on the constructor giving actionRow_ this layout and no other. The
    // answer depends on the row's current width, so it means something only once the dialog has
    // been laid out.
    auto* row = actionRow_ ? static_cast<ActionRowLayout*>(actionRow_->layout()) : nullptr;
    return row && row->stacksAt(actionRow_->width());
}

QWidget* Dialog::surface() const {
    return surface_;
}

// The reveal fraction is ignored, so the surface takes its final rectangle from the start.
void Dialog::layoutSurface(double) {
    const QRect area = rect().adjusted(kInset, kInset, -kInset, -kInset);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const int maxWidth = std::min(options_.maxWidth, area.width());
    // Keeps the minimum at or below the maximum, as std::clamp needs. A window 300 wide leaves 252
    // after the insets, so with a larger maxWidth option both bounds become 252.
    const int minWidth = std::min(kMinWidth, maxWidth);
    int wanted = 0;
    if (content_)
        wanted = std::max(wanted, content_->sizeHint().width());
    // The row's size hint is its width with the buttons side by side, so the dialog widens to fit
    // them and they stack only once maxWidth stops it.
    if (actionRow_)
        wanted = std::max(wanted, actionRow_->sizeHint().width());
    // The title wraps, so a long one may ask for at most 360 instead of stretching the dialog to
    // its full width.
    if (titleRow_)
        wanted = std::max(wanted, std::min(titleRow_->sizeHint().width(), 360));
    const int width = std::clamp(wanted + 2 * kPadding, minWidth, maxWidth);
    const int inner = width - 2 * kPadding;

    int height = 2 * kPadding;
    int parts = 0;
    // Each part is measured at the inner width, since wrapped text and stacked buttons grow taller
    // as it shrinks. Parts of 32, 100 and 36 give 48 of padding + 168 + 2 * 16 of spacing = 248.
    for (QWidget* part : {titleRow_, content_, actionRow_}) {
        if (!part)
            continue;
        height += ModalOverlay::preferredHeight(part, inner);
        ++parts;
    }
    height += kSpacing * std::max(0, parts - 1);
    // A maxHeight of 0 or less sets no limit of its own; the inset window area still caps the
    // height afterwards.
    if (options_.maxHeight > 0)
        height = std::min(height, options_.maxHeight);
    height = std::min(height, area.height());
    surface_->setGeometry(area.x() + (area.width() - width) / 2,
                          area.y() + (area.height() - height) / 2, width, height);
}

} // namespace talvorin::ui
