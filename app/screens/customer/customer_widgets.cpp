/*
 * Draws the small controls of the customer screen by hand with QPainter and turns a held press
 * into a signal. The painted widgets follow one pattern: a setter compares the new values with the
 * stored ones, returns when nothing changed, and otherwise stores them and asks for a repaint.
 * Size hints and paint code measure with the same font and paddings, so a padding changed in one
 * has to change in the other. Two free functions do work that is not tied to a widget: elidedLines
 * breaks text for ElidedText, and paintTag draws into a painter its caller owns.
 */
#include "screens/customer/customer_widgets.h"

#include "platform/ui/palette.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>

namespace talvorin {

// ---- LongPressArea ---------------------------------------------------------------

LongPressArea::LongPressArea(QWidget* parent)
    : QWidget(parent) {
    // Single shot, so one hold gives one signal however long the pointer stays down.
    hold_.setSingleShot(true);
    hold_.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&hold_, &QTimer::timeout, this, &LongPressArea::longPressed);
}

// Only the left button starts the hold. Accepting the event keeps the press from travelling on to
// the parent widget.
void LongPressArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        hold_.start();
    event->accept();
}

// A release before the timeout cancels the hold; after the timeout the timer has already stopped
// and this changes nothing.
void LongPressArea::mouseReleaseEvent(QMouseEvent* event) {
    hold_.stop();
    event->accept();
}

// Leaving the area cancels the hold for good: coming back inside with the button still down does
// not restart the timer.
void LongPressArea::mouseMoveEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint()))
        hold_.stop();
}

// ---- TextChip ----------------------------------------------------------------------

TextChip::TextChip(QWidget* parent)
    : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A change of style alone leaves the button's text as it was, so the new geometry and the repaint
// are requested here and not left to setText().
void TextChip::set(const QString& text, const Style& style) {
    if (text == this->text() && style == style_)
        return;
    style_ = style;
    setText(text);
    setFixedHeight(style.height);
    updateGeometry();
    update();
}

// The unscaled width that paintEvent lays out against. A pill (radius above 10) has 12 of padding
// on each side, a squarer tag 8; an icon or dot adds its size and a gap of 6. A 60 wide text at
// size 13 in a pill with an icon needs 60 + 24 + 19 = 103.
int TextChip::naturalWidth() const {
    const QFontMetrics metrics(ui::appFont(style_.pixelSize, style_.bold));
    int width = metrics.horizontalAdvance(text()) + 2 * (style_.radius > 10 ? 12 : 8);
    if (style_.icon || style_.dot.isValid())
        width += style_.pixelSize + 6;
    return width;
}

QSize TextChip::sizeHint() const {
    return {naturalWidth(), style_.height};
}

// A layout may squeeze the chip to 40; a chip that is naturally narrower keeps its own width.
QSize TextChip::minimumSizeHint() const {
    return {std::min(naturalWidth(), 40), style_.height};
}

void TextChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn in unscaled coordinates and shrunk by the painter. A chip of
    // natural width 120 in 90 gets scale 0.75, so a height of 28 becomes 21 and the box starts 3.5
    // down to stay centred.
    const int natural = naturalWidth();
    // Scaled down to fit, never stretched.
    const double scale = natural > width() ? double(width()) / natural : 1.0;
    const QRectF box((width() - natural * scale) / 2, (height() - style_.height * scale) / 2,
                     natural * scale, style_.height * scale);
    p.translate(box.topLeft());
    p.scale(scale, scale);
    const QRectF shape(0, 0, natural, style_.height);
    p.setPen(Qt::NoPen);
    p.setBrush(style_.background);
    p.drawRoundedRect(shape, style_.radius, style_.radius);
    double x = style_.radius > 10 ? 12 : 8;
    const double iconSize = style_.pixelSize;
    // A default QColor is invalid and means no dot. When both are set the dot wins over the icon;
    // it fills the same slot, so naturalWidth() counts the slot once.
    if (style_.dot.isValid()) {
        p.setBrush(style_.dot);
        p.drawEllipse(QPointF(x + iconSize / 2, shape.center().y()), 6, 6);
        x += iconSize + 6;
    } else if (style_.icon) {
        ui::Icon::paint(p, QRectF(x, shape.center().y() - iconSize / 2, iconSize, iconSize),
                        *style_.icon, style_.foreground);
        x += iconSize + 6;
    }
    p.setPen(style_.foreground);
    p.setFont(ui::appFont(style_.pixelSize, style_.bold));
    p.drawText(QRectF(x, 0, natural - x, style_.height), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- ElidedText ----------------------------------------------------------------------

ElidedText::ElidedText(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedText::set(const QString& text, const QFont& font, const QColor& color, int maxLines) {
    if (text == text_ && font == font_ && color == color_ && maxLines == maxLines_)
        return;
    // A colour change needs only a repaint; text, font and line limit can alter the height, so
    // only they make the layout ask again.
    const bool resized = text != text_ || font != font_ || maxLines != maxLines_;
    text_ = text;
    font_ = font;
    color_ = color;
    maxLines_ = std::max(1, maxLines);
    if (resized)
        updateGeometry();
    update();
}

// Asks for the whole text on one line; the height for a narrower width comes from
// heightForWidth().
QSize ElidedText::sizeHint() const {
    const QFontMetrics metrics(font_);
    return {metrics.horizontalAdvance(text_), metrics.lineSpacing()};
}

QSize ElidedText::minimumSizeHint() const {
    return {0, QFontMetrics(font_).lineSpacing()};
}

// Height of the wrapped text, capped at maxLines_ lines: with a line spacing of 20 and a limit of
// 2, a text that wraps to 60 gets 40. Empty text takes no height.
int ElidedText::heightForWidth(int width) const {
    if (text_.isEmpty())
        return 0;
    const QFontMetrics metrics(font_);
    const int full = metrics
                         .boundingRect(QRect(0, 0, std::max(1, width), 10000),
                                       Qt::TextWordWrap | Qt::TextWrapAnywhere, text_)
                         .height();
    return std::min(full, maxLines_ * metrics.lineSpacing());
}

void ElidedText::paintEvent(QPaintEvent*) {
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(color_);
    p.setFont(font_);
    const QFontMetrics metrics(font_);
    // drawText with a point places the baseline there, so the first line starts one ascent below
    // the top edge.
    int y = metrics.ascent();
    for (const QString& line : elidedLines(text_, font_, width(), maxLines_)) {
        p.drawText(QPoint(0, y), line);
        y += metrics.lineSpacing();
    }
}

// Lays the text out line by line and stops at the limit. Empty text, a width of zero or less, or a
// limit of zero gives an empty list.
QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int lineNo = 0; lineNo < maxLines; ++lineNo) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textLength() is read, since it decides how much text the
        // line takes.
        line.setLineWidth(width);
        const int start = line.textStart();
        // Text is left over on the last allowed line, so everything from that line's start is
        // elided as one string. Text that needs three lines with a limit of 2 gives its first
        // wrapped line, then the rest cut with an ellipsis.
        if (lineNo == maxLines - 1 && start + line.textLength() < text.size()) {
            lines.append(metrics.elidedText(text.mid(start), Qt::ElideRight, width));
            break;
        }
        // Drops the blank a wrap leaves at the line's end.
        lines.append(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// ---- FilledButton ----------------------------------------------------------------------

FilledButton::FilledButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The button takes focus by the Tab key, not by a click.
    setFocusPolicy(Qt::TabFocus);
}

void FilledButton::set(const QString& text, ui::Icon::Kind icon, const QColor& background,
                       const QColor& foreground, int pixelSize, bool bold) {
    if (text == this->text() && icon == icon_ && background == background_ &&
        foreground == foreground_ && pixelSize == pixelSize_ && bold == bold_)
        return;
    setText(text);
    icon_ = icon;
    background_ = background;
    foreground_ = foreground;
    pixelSize_ = pixelSize;
    bold_ = bold;
    updateGeometry();
    update();
}

void FilledButton::setRound(bool round) {
    round_ = round;
    update();
}

QSize FilledButton::sizeHint() const {
    if (round_)
        return {32, 32};
    const QFontMetrics metrics(ui::appFont(pixelSize_, bold_));
    // The 36 covers the paddings and the gap between icon and label that paintEvent uses, so at
    // this width the icon fits.
    return {metrics.horizontalAdvance(text()) + pixelSize_ + 36, std::max(30, pixelSize_ * 3)};
}

void FilledButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = background_;
    QColor ink = foreground_;
    // Disabled wins over pressed, and replaces both configured colours.
    if (!isEnabled()) {
        fill = QColor(ui::Palette::grey300);
        ink = QColor(ui::Palette::white);
    } else if (isDown()) {
        fill = fill.darker(115);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (round_) {
        const double side = std::min(r.width(), r.height());
        const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        p.drawEllipse(circle);
        // A fifth is taken off each side, so the icon spans 60 % of the circle.
        ui::Icon::paint(p, circle.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2), icon_,
                        ink);
        return;
    }
    const double radius = std::min(8.0, r.height() / 2);
    p.drawRoundedRect(r, radius, radius);
    const QFont font = ui::appFont(pixelSize_, bold_);
    const QFontMetrics metrics(font);
    const double iconSize = pixelSize_ + 3;
    const double textWidth = metrics.horizontalAdvance(text());
    // A narrow button gives up its icon before it cuts its text.
    const bool withIcon = textWidth + iconSize + 6 <= r.width() - 12 || text().isEmpty();
    // What the label may use after 12 of padding and, if kept, the icon with its gap. With r 100
    // wide, size 13 and a 60 wide label, 60 + 16 + 6 = 82 fits into 88 and the icon stays; with r
    // 89 wide only 77 is left, so the icon goes and the label is still whole.
    const double room = r.width() - 12 - (withIcon ? iconSize + 6 : 0);
    const double contentWidth = (withIcon ? iconSize + 6 : 0) + std::min(textWidth, room);
    double x = r.center().x() - contentWidth / 2;
    if (withIcon) {
        ui::Icon::paint(p, QRectF(x, r.center().y() - iconSize / 2, iconSize, iconSize), icon_,
                        ink);
        x += iconSize + 6;
    }
    p.setPen(ink);
    p.setFont(font);
    p.drawText(QRectF(x, r.top(), room + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(text(), Qt::ElideRight, int(room)));
}

// ---- CountBadge ----------------------------------------------------------------------

CountBadge::CountBadge(QWidget* parent)
    : QWidget(parent) {
    // Clicks go through to the widget beneath the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// The count is stored before the resize because sizeHint() reads it. Zero or a negative count
// hides the badge.
void CountBadge::setCount(int count) {
    if (count == count_)
        return;
    count_ = count;
    setVisible(count > 0);
    resize(sizeHint());
    update();
}

QSize CountBadge::sizeHint() const {
    const QFontMetrics metrics(ui::appFont(11, true));
    // The floor of 18 equals the height, which makes short numbers a circle; a 14 wide number
    // gives a 24 wide pill.
    return {std::max(18, metrics.horizontalAdvance(QString::number(count_)) + 10), 18};
}

void CountBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::Palette::red));
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    p.setPen(QColor(ui::Palette::white));
    p.setFont(ui::appFont(11, true));
    p.drawText(rect(), Qt::AlignCenter, QString::number(count_));
}

// ---- tags --------------------------------------------------------------------------------

QRectF paintTag(QPainter& p, const QPointF& topLeft, const QString& text, const QColor& background,
                const QColor& foreground, std::optional<ui::Icon::Kind> icon, int pixelSize,
                double height) {
    // The box grows with its text: 6 of padding on each side, plus the icon and a gap of 3. A 30
    // wide text at size 10 with an icon gives 30 + 12 + 14 = 56.
    const QFont font = ui::appFont(pixelSize, true);
    const QFontMetricsF metrics(font);
    const double iconSize = icon ? pixelSize + 1 : 0;
    const double width = metrics.horizontalAdvance(text) + 12 + (icon ? iconSize + 3 : 0);
    const QRectF box(topLeft, QSizeF(width, height));
    // Pen, brush, font and render hints are put back at the end, so the caller's painter is
    // unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(box, 4, 4);
    double x = box.left() + 6;
    if (icon) {
        ui::Icon::paint(p, QRectF(x, box.center().y() - iconSize / 2, iconSize, iconSize), *icon,
                        foreground);
        x += iconSize + 3;
    }
    p.setPen(foreground);
    p.setFont(font);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignVCenter, text);
    p.restore();
    // Callers place the next tag from this rectangle.
    return box;
}

} // namespace talvorin
