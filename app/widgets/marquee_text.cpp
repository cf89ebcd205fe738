/*
 * Scrolls an overlong line by redrawing it at a changing offset. The first show starts a cycle
 * that then feeds itself: pauseThen() waits on the timer, animate() moves offset_, and the end of
 * the animation calls pauseThen() for the other direction. A text that fits leaves the cycle
 * unstarted and the phase at Idle.
 */
#include "widgets/marquee_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace talvorin {

MarqueeText::MarqueeText(const QString& text, const QFont& font, const QColor& color,
                         int scrollDurationMs, int pauseDurationMs, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color), scrollMs_(scrollDurationMs),
      pauseMs_(pauseDurationMs) {
    setObjectName(QStringLiteral("marquee_text"));
    setFont(font_);
    // Ignored lets the layout give any width, so a long text does not widen its box.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    animation_ = new QVariantAnimation(this);
    QObject::connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        offset_ = v.toDouble();
        update();
    });
}

void MarqueeText::setText(const QString& text) {
    text_ = text;
    update();
}

QSize MarqueeText::sizeHint() const {
    const QFontMetricsF fm(font_);
    return QSize(qCeil(fm.horizontalAdvance(text_)), qCeil(fm.height()));
}

QSize MarqueeText::minimumSizeHint() const { return QSize(0, QFontMetricsF(font_).height()); }

void MarqueeText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // After the first frame, when the box has its final width.
    QTimer::singleShot(0, this, [this] { startScrolling(); });
}

void MarqueeText::startScrolling() {
    extent_ = std::max(0.0, QFontMetricsF(font_).horizontalAdvance(text_) - width());
    // Half a pixel of overflow counts as fitting: a text 200.3 wide stays still in a box of 200.
    if (extent_ <= 0.5) {
        extent_ = 0;
        return;
    }
    pauseThen(Phase::ScrollingToEnd);
}

void MarqueeText::setPhase(Phase phase) {
    phase_ = phase;
    Q_EMIT phaseChanged(phase);
}

void MarqueeText::pauseThen(Phase next) {
    // The pause is named for the end it rests at, so the one before ScrollingToEnd is
    // PauseAtStart.
    setPhase(next == Phase::ScrollingToEnd ? Phase::PauseAtStart : Phase::PauseAtEnd);
    // The timer is reused, so the last pause's handler must go first, or one timeout would run
    // both.
    pause_->disconnect(this);
    QObject::connect(pause_, &QTimer::timeout, this, [this, next] {
        if (next == Phase::ScrollingToEnd)
            animate(extent_, scrollMs_, false, Phase::PauseAtEnd);
        else
            animate(0, 1000, true, Phase::PauseAtStart);
        setPhase(next);
    });
    pause_->start(pauseMs_);
}

void MarqueeText::animate(double to, int durationMs, bool easeOut, Phase after) {
    animation_->stop();
    // Only finished is cut; valueChanged must stay connected to move offset_.
    animation_->disconnect(SIGNAL(finished()));
    animation_->setStartValue(offset_);
    animation_->setEndValue(to);
    animation_->setDuration(std::max(1, durationMs));
    animation_->setEasingCurve(easeOut ? QEasingCurve::OutCubic : QEasingCurve::Linear);
    QObject::connect(animation_, &QVariantAnimation::finished, this, [this, after] {
        pauseThen(after == Phase::PauseAtEnd ? Phase::ScrollingBack : Phase::ScrollingToEnd);
    });
    animation_->start();
}

void MarqueeText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    p.setFont(font_);
    p.setPen(color_);
    const QFontMetricsF fm(font_);
    // Centres the line and goes from its top to the baseline: height 30, font height 20 and ascent
    // 15 give y = 20.
    const double y = (height() - fm.height()) / 2 + fm.ascent();
    p.drawText(QPointF(-offset_, y), text_);
}

} // namespace talvorin
