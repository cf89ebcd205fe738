#pragma once

#include <QRgb>
#include <QWidget>

class QPainter;
class QRectF;

namespace talvorin {

/// What stands in a dish picture's place: while it loads, a light grey box
/// with a small ring; when there is no picture, a pale box (light blue for a
/// drink, light grey otherwise) with a 36-pixel cup (blue) or fork and knife
/// (grey). Takes no input. The customer screen's cards and the quick-append
/// tiles use it.
class DishPicturePlaceholder : public QWidget {
public:
    DishPicturePlaceholder(bool drink, bool loading, QWidget* parent = nullptr);

    /// Paints the look into `box`; `grey` gives it in grey (greyOf), as a
    /// sold-out dish shows it.
    static void paint(QPainter& p, const QRectF& box, bool drink, bool loading, bool grey = false);
    /// The grey of a colour (luminance weights 0.2126, 0.7152, 0.0722), its
    /// alpha kept: the pictures of sold-out dishes are shown in grey.
    static QRgb greyOf(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drink_;
    bool loading_;
};

} // namespace talvorin
