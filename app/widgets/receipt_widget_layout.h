#pragma once

#include "widgets/receipt_widget_content.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace talvorin::receipt {

/// Ticket geometry in printer dots (one logical pixel each).
inline constexpr int kTicketWidth = 384;

/// The font families of a ticket language: the monospace CJK face of the
/// language's script first, its proportional sibling as fallback. Named
/// explicitly so that every terminal lays a ticket out the same way.
QStringList fontFamilies(const QString& languageCode, const QString& scriptCode);

/// The laid-out ticket: positioned text blocks and shapes, ready to paint.
/// Built once from the content; painting does no layout.
class Layout {
public:
    explicit Layout(const Content& content);
    ~Layout();
    Layout(Layout&&) noexcept;
    Layout& operator=(Layout&&) noexcept;

    /// 384 wide and as tall as the ticket; empty for an empty ticket.
    QSize size() const { return size_; }
    /// Paints the ticket with its top left corner at the painter's origin,
    /// white ground included.
    void paint(QPainter& painter) const;

    /// Where the texts went, for tests that check placement without pixels.
    /// Texts as printed: without the joiners that keep phrases together,
    /// blanks as blanks.
    struct PlacedText {
        QString text;
        QRectF bounds;     // of the laid-out lines
        QStringList lines; // the text of each line, top to bottom
    };
    std::vector<PlacedText> placedTexts() const;

private:
    friend class Builder;
    struct Text {
        std::shared_ptr<QTextLayout> layout;
        QPointF position;
    };
    struct Shape {
        enum Kind { fill, frame } kind = fill;
        QRectF rect;
        QColor color;
        qreal lineWidth = 0;
        qreal radius = 0;
    };
    std::vector<Shape> shapes_;
    std::vector<Text> texts_;
    QSize size_{0, 0};
};

} // namespace talvorin::receipt
