/*
 * Builds a clickable row out of labels in a layout and paints the background behind them itself.
 * The labels let mouse events through, so that the whole row acts as one button. Hover, press and
 * outline state change only what paintEvent() draws, while the size hints come from the layout
 * with a lower bound on the height.
 */
#include "widgets/list_entry_button.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {
constexpr int kMinHeight = 56;
constexpr double kRadius = 12.0;

QLabel* pictureLabel(const QIcon& icon, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

ListEntryButton::ListEntryButton(const QIcon& icon, const QString& title, const QString& subtitle,
                                 QWidget* parent)
    : QAbstractButton(parent), hoverTint_(0, 0, 0, 10) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // The labels do the drawing; the button's own text still gives it an accessible name.
    setText(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(14);
    if (!icon.isNull())
        row->addWidget(pictureLabel(icon, 26, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("list_entry_title"));
    QFont titleFont = font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setWordWrap(false);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setObjectName(QStringLiteral("list_entry_subtitle"));
    QFont subFont = font();
    subFont.setPixelSize(13);
    subtitle_->setFont(subFont);
    ui::StyleRoles::setTextColor(subtitle_, QColor(Palette::grey600));
    subtitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A hidden label takes no room in the layout, so a row without a subtitle has only the title's
    // height.
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    // The texts take the spare width, which pushes the arrow to the end of the row.
    row->addLayout(texts, 1);
    row->addWidget(
        pictureLabel(ui::Icon::icon(ui::Icon::ChevronRight, QColor(Palette::grey)), 20, this), 0,
        Qt::AlignVCenter);
    setTitleColor(QColor(Palette::grey900));
    // Fixed makes the height from sizeHint() binding, so the row stretches only sideways.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ListEntryButton::setTitleColor(const QColor& color) {
    ui::StyleRoles::setTextColor(title_, color);
}

void ListEntryButton::setOutlined(bool outlined, const QColor& hoverTint) {
    outlined_ = outlined;
    // An invalid colour, the default argument, keeps the tint set before.
    if (hoverTint.isValid())
        hoverTint_ = hoverTint;
    update();
}

QSize ListEntryButton::sizeHint() const {
    const QSize hint = layout()->sizeHint();
    // A layout hint of 40 gives 56, one of 70 stays 70.
    return {hint.width(), std::max(kMinHeight, hint.height())};
}

QSize ListEntryButton::minimumSizeHint() const {
    const QSize hint = layout()->minimumSize();
    return {hint.width(), std::max(kMinHeight, hint.height())};
}

void ListEntryButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ListEntryButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ListEntryButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward puts the one pixel outline on whole pixels, so it stays sharp and inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, kRadius, kRadius);
    if (outlined_)
        p.fillPath(path, QColor(Palette::grey50));
    // Press is tested first, since a pressed row is usually hovered too.
    if (isDown())
        p.fillPath(path, hoverTint_.darker(110));
    else if (hovered_)
        p.fillPath(path, hoverTint_);
    if (outlined_) {
        p.setPen(QPen(QColor(Palette::grey300), 1));
        p.drawPath(path);
    }
}

} // namespace talvorin
