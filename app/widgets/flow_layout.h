#pragma once

#include <QLayout>
#include <QList>

namespace talvorin {

/// Lays its items out left to right at their preferred sizes and wraps them
/// into new rows, `spacing` apart both ways (chips of choices, presets,
/// tables).
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    /// The widest item, or with setOneRowHint() every item in one row.
    QSize sizeHint() const override;
    QSize minimumSize() const override;

    /// Asks for the width of every item in one row, so that a dialog sized
    /// from its content's hints grows for the items (up to its maximum) and
    /// the row wraps only where that is too narrow.
    void setOneRowHint(bool oneRow) {
        oneRow_ = oneRow;
        invalidate();
    }

private:
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    bool oneRow_ = false;
};

} // namespace talvorin
