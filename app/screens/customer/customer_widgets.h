#pragma once

#include "platform/ui/icon.h"
#include "platform/ui/typography.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace talvorin {

/// Takes a press and hold: longPressed() after the platform's hold interval
/// while the pointer stays down inside; a shorter press does nothing. Draws
/// nothing, so it can lie over a title and take presses where nothing is
/// drawn.
class LongPressArea : public QWidget {
    Q_OBJECT
public:
    explicit LongPressArea(QWidget* parent = nullptr);

Q_SIGNALS:
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QTimer hold_;
};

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

/// A text cut to at most `maxLines` lines, the last one elided; painted.
class ElidedText : public QWidget {
public:
    explicit ElidedText(QWidget* parent = nullptr);
    void set(const QString& text, const QFont& font, const QColor& color, int maxLines);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor color_;
    int maxLines_ = 1;
};

/// A painted push button: a filled rounded box with an icon and a label (the
/// card's editing buttons, the cart bar's button, the floating call button).
class FilledButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FilledButton(QWidget* parent = nullptr);
    void set(const QString& text, ui::Icon::Kind icon, const QColor& background,
             const QColor& foreground, int pixelSize = 13, bool bold = false);
    /// A circle with the icon only.
    void setRound(bool round);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Icon::Kind icon_ = ui::Icon::Add;
    QColor background_;
    QColor foreground_;
    int pixelSize_ = 13;
    bool bold_ = false;
    bool round_ = false;
};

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

/// Breaks `text` into at most `maxLines` lines of `width` (at word
/// boundaries where there are any), the last one elided.
QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines);

/// Paints `text` as a rounded tag at `topLeft`; returns the tag's rectangle.
QRectF paintTag(QPainter& painter, const QPointF& topLeft, const QString& text,
                const QColor& background, const QColor& foreground,
                std::optional<ui::Icon::Kind> icon, int pixelSize = 10, double height = 18);

} // namespace talvorin
