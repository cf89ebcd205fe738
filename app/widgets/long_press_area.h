#pragma once

#include <QTimer>
#include <QWidget>

namespace talvorin {

/// Takes a press and hold: longPressed() after the platform's hold interval
/// while the pointer stays down inside; a shorter press does nothing. Draws
/// nothing, so it can lie over a title and take presses where nothing is
/// drawn.
class LongPressArea : public QWidget {
    Q_OBJECT
public:
    explicit LongPressArea(QWidget* parent = nullptr);

Q_SIGNALS:
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QTimer hold_;
};

} // namespace talvorin
