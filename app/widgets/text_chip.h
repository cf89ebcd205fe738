#pragma once

#include "platform/ui/icon.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

class QPainter;

namespace talvorin {

/// One line of text in a rounded box, optionally led by an icon; painted.
/// Used for chips and tags. Scales its text down to fit a narrower width.
class TextChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        QColor background;
        QColor foreground;
        std::optional<ui::Icon::Kind> icon;
        /// A coloured dot in place of an icon (the open-now chip).
        QColor dot;
        int pixelSize = 13;
        bool bold = true;
        int height = 28;
        int radius = 14;
        bool operator==(const Style&) const = default;
    };

    explicit TextChip(QWidget* parent = nullptr);
    void set(const QString& text, const Style& style);
    const Style& chipStyle() const { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int naturalWidth() const;
    Style style_;
};

/// Paints `text` as a rounded tag at `topLeft`; returns the tag's rectangle.
QRectF paintTag(QPainter& painter, const QPointF& topLeft, const QString& text,
                const QColor& background, const QColor& foreground,
                std::optional<ui::Icon::Kind> icon, int pixelSize = 10, double height = 18);

} // namespace talvorin
