#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

namespace talvorin {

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

/// Breaks `text` into at most `maxLines` lines of `width` (at word
/// boundaries where there are any), the last one elided.
QStringList elidedLines(const QString& text, const QFont& font, int width, int maxLines);

} // namespace talvorin
