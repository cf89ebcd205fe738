/*
 * Draws an open arc that a timer turns by repainting; showing the widget starts the timer and
 * hiding it stops it, so a hidden ring costs no ticks and resumes at the angle it had.
 */
#include "platform/ui/progress_ring.h"

#include <QPainter>

namespace talvorin::ui {

ProgressRing::ProgressRing(const QColor& color, int diameter, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_.setInterval(50);
    connect(&turn_, &QTimer::timeout, this, [this] {
        // Steps of 30 degrees every 50 ms make a full turn in 12 ticks, about 600 ms; 330 wraps to
        // 0.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void ProgressRing::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize ProgressRing::sizeHint() const {
    return {diameter_, diameter_};
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, diameter_ / 9.0);
    QPen pen(color_, stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // The pen is centred on the arc, so without an inset its outer half would be clipped.
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Three quarters of a circle, turning clockwise.
    p.drawArc(ring, -angle_ * 16, 270 * 16);
}

void ProgressRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_.start();
}

void ProgressRing::hideEvent(QHideEvent* event) {
    turn_.stop();
    QWidget::hideEvent(event);
}

} // namespace talvorin::ui
