#pragma once

#include <QWidget>

namespace talvorin {

/// A small red circle with a white bold number (the history badge and the
/// card's in-cart count).
class CountBadge : public QWidget {
public:
    explicit CountBadge(QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return count_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_ = 0;
};

} // namespace talvorin
