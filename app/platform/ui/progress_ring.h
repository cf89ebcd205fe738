#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace talvorin::ui {

/// A small spinning ring that stands where an action waits for an answer
/// (a save button while saving, an export button while exporting). It
/// turns only while shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(const QColor& color, int diameter = 20, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    int diameter_;
    int angle_ = 0;
    QTimer turn_;
};

} // namespace talvorin::ui
