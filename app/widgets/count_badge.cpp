/*
 * Paints a count as a pill that sizes itself to its number and is hidden unless the count is above
 * zero.
 */
#include "widgets/count_badge.h"

#include "platform/ui/palette.h"
#include "platform/ui/typography.h"

#include <QPainter>

#include <algorithm>

namespace talvorin {

CountBadge::CountBadge(QWidget* parent)
    : QWidget(parent) {
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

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
    // The width grows with the digits but never drops below the height of 18, so a short number
    // sits in a circle; 24 pixels of text give 34.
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

} // namespace talvorin
