/*
 * Supplies the small widgets and checks that editor pages are built from. TextField wraps a
 * one-line or multi-line editor, and PickerRow displays a value that is chosen elsewhere. Both
 * report what the user does through signals and take new content through setters, so the code that
 * owns them decides what changes. The free functions style labels or tell a page whether it may go
 * on, and leave it to the caller to stop.
 */
#include "screens/admin/admin_controls.h"

#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"
#include "platform/ui/typography.h"
#include "services/socket_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::admin {

QLabel* sectionTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::appFont(16, true));
    setTextColor(label, QColor(ui::Palette::blue));
    label->setWordWrap(true);
    return label;
}

void setTextColor(QWidget* label, const QColor& color) {
    // Works on a copy of the widget's palette, so its other colours stay. A QLabel draws with
    // WindowText and the text editors with Text; setting both lets one helper serve either kind.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

bool requireConnection(SocketService& socket, QWidget* page, const QString& message) {
    if (socket.isConnected())
        return true;
    // With no snack bar host for the page the message is dropped, but the result is still false.
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(page))
        snack->show(message, ui::SnackKind::Error, 5000);
    return false;
}

bool isOnPageStack(const QWidget* page) {
    const ui::PageStack* stack = ui::PageStack::of(page);
    // A page with no stack at all counts as not being on one; the null test has to come before
    // indexOf().
    return stack && stack->indexOf(page) >= 0;
}

// ---- TextField ----------------------------------------------------------------

TextField::TextField(const QString& label, const QString& objectName, int lines, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    caption_ = new QLabel(label, this);
    ui::StyleRoles::setTextStyle(caption_, QStringLiteral("caption"));
    column->addWidget(caption_);
    // Exactly one editor is created, and a count below 2, including 0, gives the single line. The
    // other pointer stays null, which text(), setText(), setPlaceholder() and editor() rely on
    // when they test line_.
    if (lines <= 1) {
        line_ = new QLineEdit(this);
        line_->setObjectName(objectName);
        column->addWidget(line_);
        connect(line_, &QLineEdit::textChanged, this, [this](const QString& text) {
            // textChanged fires for changes made by the program as well as for typing; the flag
            // raised in setText() filters out the former.
            if (!settingText_)
                Q_EMIT edited(text);
        });
    } else {
        text_ = new QPlainTextEdit(this);
        text_->setObjectName(objectName);
        text_->setTabChangesFocus(true);
        // The height is worked out once, from the font in use at this moment: with a line spacing
        // of 16, three lines give 16 * 3 + 20 = 68 pixels.
        const int lineHeight = text_->fontMetrics().lineSpacing();
        text_->setFixedHeight(lineHeight * lines + 20);
        column->addWidget(text_);
        connect(text_, &QPlainTextEdit::textChanged, this, [this] {
            if (!settingText_)
                Q_EMIT edited(text_->toPlainText());
        });
    }
    error_ = new QLabel(this);
    error_->setObjectName(objectName + QStringLiteral("_error"));
    error_->setWordWrap(true);
    error_->setFont(ui::appFont(12));
    setTextColor(error_, ui::Theme::current().colors().error);
    error_->hide();
    column->addWidget(error_);
}

QString TextField::text() const {
    return line_ ? line_->text() : text_->toPlainText();
}

void TextField::setText(const QString& text) {
    // The flag must be up before the editor changes and down again after, because textChanged is
    // delivered inside the call. An error already on show stays until setError() is called.
    settingText_ = true;
    if (line_)
        line_->setText(text);
    else
        text_->setPlainText(text);
    settingText_ = false;
}

void TextField::setPlaceholder(const QString& text) {
    if (line_)
        line_->setPlaceholderText(text);
    else
        text_->setPlaceholderText(text);
}

QWidget* TextField::editor() const {
    return line_ ? static_cast<QWidget*>(line_) : text_;
}

void TextField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    // Style sheet rules that depend on a dynamic property are not evaluated again when the
    // property changes, so the editor is repolished once the new value is in place.
    editor()->setProperty("error", !message.isEmpty());
    ui::StyleRoles::repolish(editor());
}

QString TextField::error() const {
    // The label is the only record of the error, so an empty text means there is none.
    return error_->text();
}

// ---- PickerRow ----------------------------------------------------------------

PickerRow::PickerRow(const QString& title, Kind kind, const QString& objectName, QWidget* parent)
    : QFrame(parent)
    , kind_(kind) {
    setObjectName(objectName);
    ui::StyleRoles::setCard(this, ui::CardVariant::Outlined);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setFont(ui::appFont(15));
    value_ = new QLabel(this);
    value_->setObjectName(objectName + QStringLiteral("_value"));
    ui::StyleRoles::setTextStyle(value_, QStringLiteral("caption"));
    texts->addWidget(title_);
    texts->addWidget(value_);
    row->addLayout(texts, 1);
    clear_ = new QToolButton(this);
    clear_->setObjectName(objectName + QStringLiteral("_clear"));
    clear_->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(ui::Palette::grey700)));
    clear_->setIconSize({20, 20});
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->hide();
    // Clearing only emits a signal; the row goes on showing the old value until its owner calls
    // setValue().
    connect(clear_, &QToolButton::clicked, this, &PickerRow::cleared);
    row->addWidget(clear_);
    icon_ = new QLabel(this);
    row->addWidget(icon_);
    // Comes last because it draws into icon_, which has to exist by now.
    restyle();
}

void PickerRow::setValue(const QString& value, const QString& notSet) {
    value_->setText(value.isEmpty() ? notSet : value);
    clear_->setVisible(!value.isEmpty());
}

QString PickerRow::valueText() const {
    // Gives what is on display, so for an unset row this is the notSet text and not an empty
    // string.
    return value_->text();
}

void PickerRow::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The position test drops a press that is dragged off the row and released outside it.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT tapped();
}

void PickerRow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Qt also sends this event when a parent is enabled or disabled, so the icon and cursor follow
    // the effective state.
    if (event->type() == QEvent::EnabledChange)
        restyle();
}

void PickerRow::restyle() {
    // The ink is painted into the pixmap, so a change of state needs a newly made icon.
    const QColor ink = isEnabled() ? ui::Theme::current().colors().onSurfaceVariant
                                   : ui::translucent(ui::Palette::grey600, 97);
    icon_->setPixmap(ui::Icon::icon(kind_ == Kind::Date ? ui::Icon::Calendar : ui::Icon::Clock, ink)
                         .pixmap(22, 22));
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace talvorin::admin
