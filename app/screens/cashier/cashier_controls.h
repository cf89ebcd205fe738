#pragma once

#include "platform/ui/icon.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <optional>

namespace talvorin::cashier {

/// The look of an ActionButton.
struct ActionLook {
    /// Filled buttons: the fill; outlined ones: transparent.
    QColor fill;
    QColor foreground;
    /// The frame of outlined buttons and labels; invalid: none.
    QColor border;
    bool operator==(const ActionLook&) const = default;
};

/// A painted button of the order cards: an optional icon and a one-line
/// label that shrinks to fit the button's width instead of wrapping or
/// being cut. Not tappable, it is a framed label: it takes no clicks and
/// shows no hover.
class ActionButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ActionButton(QWidget* parent = nullptr);

    void set(const QString& text, std::optional<ui::Icon::Kind> icon, const ActionLook& look);
    void setTappable(bool tappable);
    bool isTappable() const { return tappable_; }
    const ActionLook& look() const { return look_; }
    /// The height the button asks for.
    void setPreferredHeight(int height);
    /// The label's pixel size before shrinking.
    void setPixelSize(int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<ui::Icon::Kind> icon_;
    ActionLook look_;
    bool tappable_ = true;
    bool hovered_ = false;
    int height_ = 36;
    int pixelSize_ = 13;
};

/// An on/off switch, painted: a rounded track with a round thumb.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A rounded card painted in one colour with a light outline, holding the
/// card's contents; the colour changes without a style sheet.
class TintedCard : public QFrame {
public:
    explicit TintedCard(QWidget* parent = nullptr);
    void setTint(const QColor& fill);
    const QColor& tint() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

/// One line of text cut with an ellipsis when it does not fit; painted.
class ElidedLabel : public QWidget {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void set(const QString& text, const QFont& font, const QColor& color);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
};

/// Takes taps where nothing else does (a card header): tapped() on a left
/// press and release inside.
class TapArea : public QWidget {
    Q_OBJECT
public:
    explicit TapArea(QWidget* parent = nullptr);
    /// Off: taps pass on to the widget below (the area only groups).
    void setTapsEnabled(bool enabled);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    bool enabled_ = true;
};

/// A plain-text label in the application's font at `pixelSize`, coloured
/// through its palette.
QLabel* makeText(const QString& text, int pixelSize, const QColor& color, QWidget* parent,
                 bool bold = false, bool italic = false);
/// Recolours a label made by makeText().
void setTextColor(QLabel* label, const QColor& color);

/// A small icon in a label of its own.
QLabel* makeIconLabel(ui::Icon::Kind icon, const QColor& color, int size, QWidget* parent);

/// A thin horizontal line.
QFrame* makeDivider(QWidget* parent);

} // namespace talvorin::cashier
