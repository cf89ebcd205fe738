#pragma once

#include <QWidget>

namespace talvorin {

/// What stands in a dish picture's place: while it loads, a light grey box
/// with a small ring; when there is no picture, a pale box (light blue for a
/// drink, light grey otherwise) with a 36-pixel cup (blue) or fork and knife
/// (grey). Takes no input. The customer screen's cards and the quick-append
/// tiles use it.
class DishPicturePlaceholder : public QWidget {
public:
    DishPicturePlaceholder(bool drink, bool loading, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drink_;
    bool loading_;
};

} // namespace talvorin
