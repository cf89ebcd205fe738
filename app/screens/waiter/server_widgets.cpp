#include "screens/waiter/server_widgets.h"

#include "platform/ui/typography.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace talvorin::waiter {

namespace {
constexpr int kPillPixelSize = 12;
constexpr int kPillHeight = 22;
} // namespace

// ---- TintedCard ------------------------------------------------------------------

TintedCard::TintedCard(QWidget* parent)
    : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void TintedCard::setTint(const QColor& fill, const QColor& border, int borderWidth) {
    if (fill == fill_ && border == border_ && borderWidth == borderWidth_)
        return;
    fill_ = fill;
    border_ = border;
    borderWidth_ = borderWidth;
    update();
}

void TintedCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth_ > 0 ? borderWidth_ / 2.0 : 0.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (borderWidth_ > 0 && border_.isValid())
        p.setPen(QPen(border_, borderWidth_));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill_);
    p.drawRoundedRect(r, 12, 12);
}

// ---- Pill --------------------------------------------------------------------------

Pill::Pill(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::set(const QString& text, const QColor& ink, const QColor& fill, const QColor& border,
               bool italic) {
    if (text == text_ && ink == ink_ && fill == fill_ && border == border_ && italic == italic_)
        return;
    text_ = text;
    ink_ = ink;
    fill_ = fill;
    border_ = border;
    italic_ = italic;
    updateGeometry();
    update();
}

QSize Pill::sizeHint() const {
    QFont font = ui::appFont(kPillPixelSize, true);
    font.setItalic(italic_);
    return {QFontMetrics(font).horizontalAdvance(text_) + 16, kPillHeight};
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    p.setBrush(fill_.isValid() ? fill_ : QColor(Qt::transparent));
    p.drawRoundedRect(r, 6, 6);
    QFont font = ui::appFont(kPillPixelSize, true);
    font.setItalic(italic_);
    p.setFont(font);
    p.setPen(ink_);
    p.drawText(r, Qt::AlignCenter, text_);
}

// ---- labels ---------------------------------------------------------------------------

QLabel* makeLabel(QWidget* parent, int pixelSize, bool bold, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(ui::appFont(pixelSize, bold));
    if (color.isValid())
        setTextColor(label, color);
    return label;
}

void setTextColor(QWidget* label, const QColor& color) {
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// ---- HoldButton --------------------------------------------------------------------

HoldButton::HoldButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    hold_.setSingleShot(true);
    connect(&hold_, &QTimer::timeout, this, [this] {
        held_ = true;
        Q_EMIT longPressed();
    });
}

void HoldButton::mousePressEvent(QMouseEvent* event) {
    held_ = false;
    if (event->button() == Qt::LeftButton)
        hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    QPushButton::mousePressEvent(event);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event) {
    hold_.stop();
    if (!held_) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // The hold was the action: the release ends the press without a click.
    held_ = false;
    const bool wasBlocked = blockSignals(true);
    QPushButton::mouseReleaseEvent(event);
    blockSignals(wasBlocked);
}

} // namespace talvorin::waiter
