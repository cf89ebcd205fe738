#pragma once

// Small pieces the waiter station's panels are built of: tinted cards,
// bordered status pills, a name with its tag, labels in a colour, and a
// button that also takes a press and hold.

#include <QColor>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace talvorin::waiter {

/// A rounded card filled with one colour, with an optional border.
class TintedCard : public QFrame {
public:
    explicit TintedCard(QWidget* parent = nullptr);
    void setTint(const QColor& fill, const QColor& border = {}, int borderWidth = 0);
    const QColor& fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    int borderWidth_ = 0;
};

/// A small rounded tag: text in `ink`, on `fill`, with an optional border.
class Pill : public QWidget {
public:
    explicit Pill(QWidget* parent = nullptr);
    void set(const QString& text, const QColor& ink, const QColor& fill, const QColor& border = {},
             bool italic = false);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor ink_;
    QColor fill_;
    QColor border_;
    bool italic_ = false;
};

/// Lays out a name (a label, word-wrapped or not, or a block of them) and a
/// tag after it: the tag stands right after the name's text while the name
/// keeps at least `nameRoom` pixels beside it (or its whole text, when
/// shorter), else it goes under the name, so a long tag never makes the row
/// wider than a handheld's screen. A hidden tag takes no room. Add the name
/// first. Aligned right, the tag stands at the right end instead (centred
/// beside the name, or under it), and the name takes the rest of the row.
class NameTagLayout : public QLayout {
public:
    explicit NameTagLayout(int spacing = 6, int nameRoom = 120);
    ~NameTagLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    /// Whether the tag stands beside the name at `width` (true without a tag).
    bool tagBeside(int width) const;
    /// Qt::AlignLeft (after the name's text, at its top) or Qt::AlignRight.
    void setTagAlignment(Qt::Alignment alignment);

private:
    struct Placement {
        QRect name;
        QRect tag;
    };
    Placement place(const QRect& rect) const;
    int nameHeight(int width) const;
    bool hasTag() const;

    QLayoutItem* name_ = nullptr;
    QLayoutItem* tag_ = nullptr;
    int spacing_;
    int nameRoom_;
    bool tagRight_ = false;
};

/// A label in the application's font at `pixelSize`, in `color`.
QLabel* makeLabel(QWidget* parent, int pixelSize, bool bold = false,
                  const QColor& color = QColor());
/// Sets the text colour of a label (its palette; no style sheet).
void setTextColor(QWidget* label, const QColor& color);
/// `text` for a button's label: every "&" doubled, so "Complete & Archive"
/// shows its ampersand instead of turning the next character into a
/// shortcut mark.
QString buttonLabel(QString text);
/// Sets the label's text only when it differs (a label keeps its selection
/// and layout otherwise).
void setTextIfChanged(QLabel* label, const QString& text);

/// A push button that tells a press and hold apart from a tap: a hold emits
/// longPressed() once the platform's hold interval has passed and the
/// release then emits no clicked().
class HoldButton : public QPushButton {
    Q_OBJECT
public:
    explicit HoldButton(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer hold_;
    bool held_ = false;
};

} // namespace talvorin::waiter
