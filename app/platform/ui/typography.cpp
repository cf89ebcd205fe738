#include "platform/ui/typography.h"

#include <QApplication>

namespace talvorin::ui {

QFont appFont(int pixelSize, bool bold) {
    return resizedFont(QApplication::font(), pixelSize, bold);
}

QFont appFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont resizedFont(const QFont& base, int pixelSize, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace talvorin::ui
