/*
 * Lays items out left to right and starts a new row when the next one does not fit. heightForWidth
 * and setGeometry both run place, the first without moving anything, so the height asked for
 * matches the rows made.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace talvorin {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return place(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

QSize FlowLayout::sizeHint() const {
    if (!oneRow_)
        return minimumSize();
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
    }
    return {width + spacing_ * std::max(0, int(items_.size()) - 1), height};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    return size;
}

int FlowLayout::place(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        // QRect::right() is x + width - 1, hence the + 1. With width 100, spacing 8 and items 40
        // wide, the second ends at 88 and the third would end at 136, so it wraps. The rowHeight
        // test keeps a row's first item from wrapping.
        if (x + hint.width() > rect.right() + 1 && rowHeight > 0) {
            x = rect.x();
            y += rowHeight + spacing_;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing_;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // No spacing follows the last row: two rows of 30 with spacing 8 give 68.
    return y + rowHeight - rect.y();
}

} // namespace talvorin
