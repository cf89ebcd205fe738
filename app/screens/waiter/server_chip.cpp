/*
 * Paints a choice chip from its label and flags, with a background, an optional icon and the text.
 * The two setters store the state and ask for both a new layout and a repaint, since the icon
 * changes the width as well as the look. sizeHint() and paintEvent() use the same icon condition
 * and spacing, so they have to change together.
 */
#include "screens/waiter/server_chip.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/typography.h"

#include <QPainter>

namespace talvorin::waiter {

namespace P = ui::Palette;

ServerChip::ServerChip(QWidget* parent)
    : QAbstractButton(parent)
    , chosenFill_(P::teal) {
    setCursor(Qt::PointingHandCursor);
    setFont(ui::appFont(14));
}

void ServerChip::set(const QString& label, bool chosen, bool occupied) {
    // Setting unchanged values returns early and costs no layout or repaint.
    if (label == text() && chosen == chosen_ && occupied == occupied_)
        return;
    setText(label);
    chosen_ = chosen;
    occupied_ = occupied;
    updateGeometry();
    update();
}

void ServerChip::setChosenLook(const QColor& fill, bool check) {
    chosenFill_ = fill;
    check_ = check;
    updateGeometry();
    update();
}

QSize ServerChip::sizeHint() const {
    // The label is measured in bold in every state, so choosing a chip does not widen its text.
    // With a 40 pixel label the width is 40 + 28 = 68, or 90 with an icon.
    const QFontMetrics metrics(ui::appFont(14, true));
    const int icon = (chosen_ && check_) || occupied_ ? 22 : 0;
    return {metrics.horizontalAdvance(text()) + 28 + icon, 34};
}

void ServerChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill(P::grey100), outline(P::grey400), ink(P::grey900);
    // Disabled wins over chosen, and chosen over occupied.
    if (!isEnabled()) {
        outline = QColor(P::grey300);
        ink = QColor(P::grey);
    } else if (chosen_) {
        fill = chosenFill_;
        outline = chosenFill_;
        ink = QColor(P::white);
    } else if (occupied_) {
        ink = QColor(P::red700);
        outline = QColor(P::red300);
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    double x = box.left() + 14;
    if ((chosen_ && check_) || occupied_) {
        ui::Icon::paint(p, QRectF(x, box.center().y() - 9, 18, 18),
                        chosen_ ? ui::Icon::Check : ui::Icon::People, ink);
        x += 22;
    }
    p.setFont(ui::appFont(14, chosen_));
    p.setPen(ink);
    p.drawText(QRectF(x, box.top(), box.right() - x - 8, box.height()), Qt::AlignVCenter, text());
}

} // namespace talvorin::waiter
