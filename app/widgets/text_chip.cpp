/*
 * Draws rounded text labels with an optional icon, as a button widget or, through paintTag(), on a
 * caller's painter. The widget takes its size hint from naturalWidth() and shrinks the whole
 * drawing when it gets less room. naturalWidth() and paintEvent() must use the same paddings, or
 * the text no longer fits its shape.
 */
#include "widgets/text_chip.h"

#include "platform/ui/typography.h"

#include <QPainter>

#include <algorithm>

namespace talvorin {

TextChip::TextChip(QWidget* parent)
    : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextChip::set(const QString& text, const Style& style) {
    if (text == this->text() && style == style_)
        return;
    style_ = style;
    // setText() does nothing when the text is equal, so a change of style alone relies on the
    // explicit update calls below.
    setText(text);
    setFixedHeight(style.height);
    updateGeometry();
    update();
}

int TextChip::naturalWidth() const {
    const QFontMetrics metrics(ui::appFont(style_.pixelSize, style_.bold));
    // A text 58 wide with radius 12, pixel size 12 and a dot gives 58 + 24 + 18 = 100.
    int width = metrics.horizontalAdvance(text()) + 2 * (style_.radius > 10 ? 12 : 8);
    if (style_.icon || style_.dot.isValid())
        width += style_.pixelSize + 6;
    return width;
}

QSize TextChip::sizeHint() const {
    return {naturalWidth(), style_.height};
}

QSize TextChip::minimumSizeHint() const {
    return {std::min(naturalWidth(), 40), style_.height};
}

void TextChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int natural = naturalWidth();
    // Scaled down to fit, never stretched.
    const double scale = natural > width() ? double(width()) / natural : 1.0;
    // With 50 pixels for a natural width of 100 the scale is 0.5, so a chip 24 high is drawn 12
    // high, with 6 free above and below.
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
    // A valid dot wins over an icon; both use the same slot.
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

QRectF paintTag(QPainter& p, const QPointF& topLeft, const QString& text, const QColor& background,
                const QColor& foreground, std::optional<ui::Icon::Kind> icon, int pixelSize,
                double height) {
    const QFont font = ui::appFont(pixelSize, true);
    const QFontMetricsF metrics(font);
    const double iconSize = icon ? pixelSize + 1 : 0;
    // The 12 is 6 of padding on each side. At pixel size 11 a text 30 wide gives 42, or 42 + 12 +
    // 3 = 57 with an icon.
    const double width = metrics.horizontalAdvance(text) + 12 + (icon ? iconSize + 3 : 0);
    const QRectF box(topLeft, QSizeF(width, height));
    // The matching restore() gives the caller's painter its pen, brush, font and render hints
    // back.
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
    return box;
}

} // namespace talvorin
