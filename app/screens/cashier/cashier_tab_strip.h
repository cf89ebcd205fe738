#pragma once

#include "platform/ui/icon.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace talvorin::cashier {

/// One tab of the strip: an icon and a label, underlined while selected;
/// painted in the strip's foreground colour.
class StripTab : public QAbstractButton {
public:
    StripTab(ui::Icon::Kind icon, QWidget* parent = nullptr);
    void setForeground(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Icon::Kind icon_;
    QColor foreground_;
};

/// The cashier station's three tabs (live, recent, future) on a coloured
/// strip, with room at its right end for other controls. One tab is
/// selected at a time; currentChanged() follows a tap.
///
/// Element names: "cashier_tab_live", "cashier_tab_recent",
/// "cashier_tab_future".
class CashierTabStrip : public QWidget {
    Q_OBJECT
public:
    CashierTabStrip(const QColor& background, QWidget* parent = nullptr);

    void setTexts(const QStringList& texts);
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    StripTab* tab(int index) const { return tabs_.value(index); }
    /// Adds a widget at the right end.
    void addTrailing(QWidget* widget);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QList<StripTab*> tabs_;
    QHBoxLayout* row_ = nullptr;
    int current_ = 0;
};

} // namespace talvorin::cashier
