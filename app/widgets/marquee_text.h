#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace talvorin {

/// One line of text in a box of fixed width. A text wider than its box
/// scrolls slowly to its end and back, again and again: pause, scroll to the
/// end in `scrollDurationMs` at constant speed, pause, back in one second,
/// slowing down. The overflow is measured once, after the first frame.
class MarqueeText : public QWidget {
    Q_OBJECT
public:
    enum class Phase { Idle, PauseAtStart, ScrollingToEnd, PauseAtEnd, ScrollingBack };

    MarqueeText(const QString& text, const QFont& font, const QColor& color,
                int scrollDurationMs = 6000, int pauseDurationMs = 2000, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Phase phase() const { return phase_; }
    double offset() const { return offset_; }
    /// How far the text overflows its box, measured once (0 until then).
    double maxExtent() const { return extent_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void phaseChanged(Phase phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startScrolling();
    void setPhase(Phase phase);
    void pauseThen(Phase next);
    void animate(double to, int durationMs, bool easeOut, Phase after);

    QString text_;
    QFont font_;
    QColor color_;
    int scrollMs_;
    int pauseMs_;
    bool started_ = false;
    double extent_ = 0;
    double offset_ = 0;
    Phase phase_ = Phase::Idle;
    QTimer* pause_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace talvorin
