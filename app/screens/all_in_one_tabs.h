#pragma once

#include "platform/ui/icon.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QVariantAnimation;

namespace talvorin {

/// One tab of the workbench as its chip and bottom item show it.
struct WorkbenchTab {
    QString key;
    ui::Icon::Kind icon;
    QRgb color;
};

/// A tab chip of the workbench's app bar: icon, title and, for a count
/// above 0, a count pill ("99+" above 99). Selected, it is filled with its
/// tab's colour, with a bright border, a soft shadow in its colour, bold
/// text and a white pill with the count in its colour; unselected, it is
/// dark and translucent with a faint border and a red pill. A change of
/// selection fades over 200 milliseconds. Painted, so it needs no style
/// sheet.
class WorkbenchTabChip : public QAbstractButton {
    Q_OBJECT
public:
    WorkbenchTabChip(const WorkbenchTab& tab, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setCount(int count);
    int count() const { return count_; }
    /// The pill's text, empty without a pill.
    QString countText() const;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    /// The fade of a selection change is running.
    bool isAnimating() const;

    static constexpr int kAnimationMs = 200;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkbenchTab tab_;
    QString title_;
    int count_ = 0;
    bool selected_ = false;
    double shown_ = 0; // 0 unselected .. 1 selected, animated
    QVariantAnimation* fade_ = nullptr;
};

/// The bottom navigation bar of the narrow workbench: five fixed items in
/// tab order, each its icon with a red count badge (for a count above 0)
/// over its title; the selected item in its tab's colour, the others grey.
/// Items are "all_in_one_bottom_<key>".
class WorkbenchBottomBar : public QWidget {
    Q_OBJECT
public:
    WorkbenchBottomBar(const QList<WorkbenchTab>& tabs, QWidget* parent = nullptr);

    void setTitles(const QStringList& titles);
    void setCounts(const QList<int>& counts);
    void setSelected(int index);
    QAbstractButton* item(int index) const { return items_.value(index); }

Q_SIGNALS:
    void tabClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QAbstractButton*> items_;
};

} // namespace talvorin
