/*
 * Shows a text in a limited number of lines and tells the layout how high it will be. set stores
 * the text and its look, heightForWidth measures the wrapped text up to the line limit, and
 * paintEvent draws what elidedLines breaks for the current width, so a resize needs no stored
 * lines.
 */
#include "widgets/elided_text.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace talvorin {

ElidedText::ElidedText(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedText::set(const QString& text, const QFont& font, const QColor& color, int maxLines) {
    if (text == text_ && font == font_ && color == color_ && maxLines == maxLines_)
        return;
    // A new colour alone needs a repaint but no new layout.
    const bool resized = text != text_ || font != font_ || maxLines != maxLines_;
    text_ = text;
    font_ = font;
    color_ = color;
    maxLines_ = std::max(1, maxLines);
    if (resized)
        updateGeometry();
    update();
}

QSize ElidedText::sizeHint() const {
    const QFontMetrics metrics(font_);
    return {metrics.horizontalAdvance(text_), metrics.lineSpacing()};
}

QSize ElidedText::minimumSizeHint() const {
    return {0, QFontMetrics(font_).lineSpacing()};
}

int ElidedText::heightForWidth(int width) const {
    if (text_.isEmpty())
        return 0;
    const QFontMetrics metrics(font_);
    const int full = metrics
                         .boundingRect(QRect(0, 0, std::max(1, width), 10000),
                                       Qt::TextWordWrap | Qt::TextWrapAnywhere, text_)
                         .height();
    // With a line spacing of 18 and two lines allowed, a text that wraps to 54 pixels asks for 36.
    return std::min(full, maxLines_ * metrics.lineSpacing());
}

void ElidedText::paintEvent(QPaintEvent*) {
    if (text_.isEmpty())
        return;
    QPainter p(this);
    p.setPen(color_);
    p.setFont(font_);
    const QFontMetrics metrics(font_);
    // drawText with a point places the baseline there, so the first line starts one ascent down.
    int y = metrics.ascent();
    for (const QString& line : elidedLines(text_, font_, width(), maxLines_)) {
        p.drawText(QPoint(0, y), line);
        y += metrics.lineSpacing();
    }
}

QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int lineNo = 0; lineNo < maxLines; ++lineNo) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int start = line.textStart();
        // The last allowed line takes all the remaining text before eliding. If 25 characters
        // break after every 10 and two lines are allowed, line two starts at 10, ends at 20, and
        // elides characters 10 to 24.
        if (lineNo == maxLines - 1 && start + line.textLength() < text.size()) {
            lines.append(metrics.elidedText(text.mid(start), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace talvorin
