#include "widgets/dish_picture_placeholder.h"

#include "platform/ui/icon.h"
#include "platform/ui/palette.h"

#include <QPainter>

namespace talvorin {

namespace Palette = ui::Palette;

DishPicturePlaceholder::DishPicturePlaceholder(bool drink, bool loading, QWidget* parent)
    : QWidget(parent)
    , drink_(drink)
    , loading_(loading) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DishPicturePlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (loading_) {
        p.fillRect(rect(), QColor(Palette::grey200));
        QPen ring(QColor(Palette::blue), 2.0);
        p.setPen(ring);
        const QRectF box(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
        p.drawArc(box, 90 * 16, -270 * 16);
        return;
    }
    p.fillRect(rect(), QColor(drink_ ? Palette::blue50 : Palette::grey200));
    const QRectF icon(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
    ui::Icon::paint(p, icon, drink_ ? ui::Icon::Cup : ui::Icon::Restaurant,
                    QColor(drink_ ? Palette::blue : Palette::grey));
}

} // namespace talvorin
