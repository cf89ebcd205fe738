/*
 * Paints a two-state button by hand from the current theme's colours. The fixed size policy holds
 * the widget at its size hint, and the checked, enabled and focus states are read afresh on each
 * paint, so nothing about the look is stored here.
 */
#include "platform/ui/switch_button.h"

#include "platform/ui/theme.h"

#include <QPainter>

namespace talvorin::ui {

SwitchButton::SwitchButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchButton::sizeHint() const {
    return {52, 32};
}

void SwitchButton::paintEvent(QPaintEvent*) {
    const ColorScheme& colors = Theme::current().colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    QColor fill = on ? colors.primary : colors.surfaceVariant;
    QColor thumb = on ? colors.onPrimary : colors.outline;
    if (!isEnabled()) {
        fill.setAlphaF(0.38f);
        thumb.setAlphaF(0.38f);
    }
    p.setPen(on ? Qt::NoPen : QPen(colors.outline, 2));
    p.setBrush(fill);
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    // At the 52x32 size hint the track is 50x30 and radius is 15: the thumb has radius 10 around x
    // = 36 while on, 6 around x = 16 while off.
    const qreal thumbRadius = on ? radius - 5 : radius - 9;
    const QPointF centre(on ? track.right() - radius : track.left() + radius, track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(thumb);
    p.drawEllipse(centre, thumbRadius, thumbRadius);
    if (hasFocus()) {
        QColor ring = colors.primary;
        ring.setAlphaF(0.3f);
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track, radius, radius);
    }
}

} // namespace talvorin::ui
