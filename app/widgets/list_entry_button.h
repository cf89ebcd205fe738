#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

class QLabel;

namespace talvorin {

/// One tappable row of a sheet or dialog list: a leading icon, a bold title
/// with an optional subtitle under it, and a forward arrow at the end. The
/// row paints its own background (a light tint on hover and press, and an
/// outline when `outlined`), so it looks the same under any style sheet.
class ListEntryButton : public QAbstractButton {
public:
    ListEntryButton(const QIcon& icon, const QString& title, const QString& subtitle,
                    QWidget* parent = nullptr);

    /// "list_entry_title" and "list_entry_subtitle" (hidden when empty).
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

    void setTitleColor(const QColor& color);
    /// A rounded outline and a light fill, for rows standing apart.
    void setOutlined(bool outlined, const QColor& hoverTint = QColor());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    bool outlined_ = false;
    bool hovered_ = false;
    QColor hoverTint_;
};

} // namespace talvorin
