/*
 * Provides the small painted widgets and label helpers of the cashier screens: a button, a switch,
 * a card background, a one-line label and a tap area. Setters store what to show and request a
 * repaint, plus a new layout where the size hint depends on it; the paint handlers then draw from
 * those members and the current size. ActionButton and ElidedLabel accept less width than their
 * text needs and resolve the shortage while painting. TapArea turns a press and release pair into
 * one tapped signal.
 */
#include "screens/cashier/cashier_controls.h"

#include "platform/ui/palette.h"
#include "platform/ui/typography.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>

#include <algorithm>

namespace talvorin::cashier {

namespace {

constexpr int kPaddingX = 8;
constexpr int kIconGap = 4;
constexpr int kRadius = 8;
// Labels are not shrunk below this size; text that is still too wide is elided.
constexpr int kMinPixelSize = 8;

} // namespace

// ---- ActionButton -------------------------------------------------------------

ActionButton::ActionButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reachable with the Tab key, but a click does not take the keyboard focus from another
    // widget.
    setFocusPolicy(Qt::TabFocus);
}

void ActionButton::set(const QString& text, std::optional<ui::Icon::Kind> icon,
                       const ActionLook& look) {
    // Setting the same values again costs neither a layout pass nor a repaint.
    if (text == this->text() && icon == icon_ && look == look_)
        return;
    setText(text);
    icon_ = icon;
    look_ = look;
    // sizeHint depends on the text and icon, so the layout has to ask again.
    updateGeometry();
    update();
}

void ActionButton::setTappable(bool tappable) {
    if (tappable_ == tappable)
        return;
    tappable_ = tappable;
    // The mouse passes through to what lies behind, and the button keeps its colours because it is
    // not disabled. Dropping the focus policy as well keeps Tab from reaching it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !tappable);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void ActionButton::setPreferredHeight(int height) {
    height_ = height;
    // The fixed height binds the layout, while height_ keeps both size hints in step with it.
    setFixedHeight(height);
}

void ActionButton::setPixelSize(int pixelSize) {
    pixelSize_ = pixelSize;
    updateGeometry();
    update();
}

QSize ActionButton::sizeHint() const {
    const QFontMetrics metrics(ui::appFont(pixelSize_, true));
    // Measured at full size, before any shrinking: at pixel size 14, a 60 px text with an icon
    // asks for 60 + 16 + 18 + 4 = 98.
    int width = metrics.horizontalAdvance(text()) + 2 * kPaddingX;
    if (icon_)
        width += pixelSize_ + 4 + kIconGap;
    return {width, height_};
}

QSize ActionButton::minimumSizeHint() const {
    // Independent of the text, so a layout may squeeze the button down to 32 px and leave the
    // fitting to paintEvent.
    return {2 * kPaddingX + 16, height_};
}

void ActionButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ActionButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the border line on whole pixels and keeps it from blurring.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    if (look_.fill.isValid() && look_.fill.alpha() > 0)
        p.fillPath(path, look_.fill);
    // isDown() is tested besides hover because the keyboard can press the button too. A button
    // that is not tappable shows no tint even if hovered_ is still set.
    if (tappable_ && (hovered_ || isDown())) {
        QColor tint = look_.foreground;
        tint.setAlpha(isDown() ? 40 : 20);
        p.fillPath(path, tint);
    }
    if (look_.border.isValid()) {
        p.setPen(QPen(look_.border, 1.2));
        p.drawPath(path);
    }

    // The label keeps one line: its size comes down until it fits; when it
    // cannot fit even so, the icon gives up its room.
    const int padding = std::min(kPaddingX, std::max(2, width() / 12));
    const int iconSize = icon_ ? pixelSize_ + 4 : 0;
    auto fitting = [&](int room) {
        int size = pixelSize_;
        // Stops at the minimum size even if the text is still too wide, so the caller has to
        // measure again.
        while (size > kMinPixelSize &&
               QFontMetrics(ui::appFont(size, true)).horizontalAdvance(text()) > room)
            --size;
        return size;
    };
    bool withIcon = icon_.has_value();
    // At 96 px wide and pixel size 14, an icon leaves 96 - 16 - 22 = 58 for the text, against 80
    // without it.
    int room = std::max(1, width() - 2 * padding - (withIcon ? iconSize + kIconGap : 0));
    int pixelSize = fitting(room);
    if (withIcon && !text().isEmpty() &&
        QFontMetrics(ui::appFont(pixelSize, true)).horizontalAdvance(text()) > room) {
        withIcon = false;
        room = std::max(1, width() - 2 * padding);
        // Starts again from the full size, so the label may grow back into the room the icon gave
        // up.
        pixelSize = fitting(room);
    }
    const QFont font = ui::appFont(pixelSize, true);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, room);
    const int textWidth = metrics.horizontalAdvance(shown);
    // The icon shrinks with the text: at size 14 it keeps its 18 px, at size 10 it drops to 16.
    const int shownIcon = withIcon ? std::min(iconSize, pixelSize + 6) : 0;
    const int total = textWidth + (withIcon ? shownIcon + kIconGap : 0);
    // Icon, gap and text are centred as one group.
    int x = (width() - total) / 2;
    if (withIcon) {
        ui::Icon::paint(p, QRectF(x, (height() - shownIcon) / 2.0, shownIcon, shownIcon), *icon_,
                        look_.foreground);
        x += shownIcon + kIconGap;
    }
    p.setFont(font);
    p.setPen(look_.foreground);
    // Text is clipped to its rectangle, so one spare pixel protects the edge of the last letter.
    p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

// ---- ToggleSwitch -----------------------------------------------------------------

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    // The base class flips the checked state on a click, and paintEvent reads it from there, so no
    // second copy exists.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {46, 28};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At 46 by 28 the track is 40 by 18 and the knob 22 across. The knob starts at x = 1 when off
    // and x = 23 when on, 2 px past the track's end either way, and the side margins hold that
    // overhang.
    const QRectF track = QRectF(rect()).adjusted(3, 5, -3, -5);
    const double radius = track.height() / 2;
    const bool on = isChecked();
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(ui::Palette::green300) : QColor(ui::Palette::grey400));
    p.drawRoundedRect(track, radius, radius);
    const double d = track.height() + 4;
    const double x = on ? track.right() - d + 2 : track.left() - 2;
    p.setBrush(on ? QColor(ui::Palette::green) : QColor(ui::Palette::grey50));
    p.setPen(QPen(ui::translucent(ui::Palette::black, 40), 1));
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
}

// ---- TintedCard ---------------------------------------------------------------------

TintedCard::TintedCard(QWidget* parent)
    : QFrame(parent)
    , fill_(ui::Palette::white) {}

void TintedCard::setTint(const QColor& fill) {
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void TintedCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extra pixel at the bottom makes room for the shadow: at height 100 the card ends at 98
    // and the shadow at 99.5.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    // A soft shadow line under the card, then the card.
    p.setPen(Qt::NoPen);
    p.setBrush(ui::translucent(ui::Palette::black, 28));
    p.drawRoundedRect(box.translated(0, 1.5), 12, 12);
    p.setBrush(fill_);
    p.setPen(QPen(ui::translucent(ui::Palette::black, 22), 1));
    p.drawRoundedRect(box, 12, 12);
}

// ---- ElidedLabel ------------------------------------------------------------------

ElidedLabel::ElidedLabel(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElidedLabel::set(const QString& text, const QFont& font, const QColor& color) {
    text_ = text;
    color_ = color;
    // Kept as the widget's own font, so the size hints and paintEvent measure with the same one.
    setFont(font);
    // The whole text stays readable here when the label is cut short.
    setToolTip(text);
    updateGeometry();
    update();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text_), metrics.height() + 2};
}

QSize ElidedLabel::minimumSizeHint() const {
    // A small fixed width lets the layout narrow the label far below its text.
    return {24, QFontMetrics(font()).height() + 2};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_);
    // Cut to the current width on each paint, so text_ stays whole and reappears when the label
    // widens.
    const QString shown = QFontMetrics(font()).elidedText(text_, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

// ---- TapArea ------------------------------------------------------------------------

TapArea::TapArea(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TapArea::setTapsEnabled(bool enabled) {
    enabled_ = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TapArea::mousePressEvent(QMouseEvent* event) {
    if (!enabled_) {
        // An ignored event goes on to the parent widget, so a disabled area does not swallow
        // clicks.
        event->ignore();
        return;
    }
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!enabled_) {
        event->ignore();
        return;
    }
    // A tap needs a left press that began here and a release inside the area; dragging out before
    // letting go cancels it.
    const bool tap = pressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // Emitted last, so no member is touched after a slot that may have changed or removed this
    // widget.
    if (tap)
        Q_EMIT tapped();
}

// ---- texts ----------------------------------------------------------------------------

QLabel* makeText(const QString& text, int pixelSize, const QColor& color, QWidget* parent,
                 bool bold, bool italic) {
    auto* label = new QLabel(text, parent);
    // Keeps text containing markup characters literal instead of letting the label detect rich
    // text.
    label->setTextFormat(Qt::PlainText);
    QFont font = ui::appFont(pixelSize, bold);
    font.setItalic(italic);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    // Works on a copy of the palette, so the remaining colour roles keep their values.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QLabel* makeIconLabel(ui::Icon::Kind icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The colour is baked into the pixmap, so setTextColor has no effect on this label.
    label->setPixmap(ui::Icon::icon(icon, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain line frame is drawn in the WindowText colour, so this is what makes the divider
    // grey.
    palette.setColor(QPalette::WindowText, ui::Palette::grey300);
    line->setPalette(palette);
    return line;
}

} // namespace talvorin::cashier
