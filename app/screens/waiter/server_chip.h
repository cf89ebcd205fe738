#pragma once

#include <QAbstractButton>
#include <QColor>

namespace talvorin::waiter {

/// A painted choice chip: plain (light grey, dark label), chosen (filled in
/// its chosen colour with a white bold label, and a check when asked),
/// occupied (a people icon and a red label) or, disabled, grey. It looks
/// the same under any style sheet.
class ServerChip : public QAbstractButton {
public:
    explicit ServerChip(QWidget* parent = nullptr);
    void set(const QString& label, bool chosen, bool occupied = false);
    /// The fill of a chosen chip (teal unless set) and whether it shows a
    /// check mark (it does unless set).
    void setChosenLook(const QColor& fill, bool check);
    bool chosen() const { return chosen_; }
    bool occupied() const { return occupied_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool chosen_ = false;
    bool occupied_ = false;
    bool check_ = true;
    QColor chosenFill_;
};

} // namespace talvorin::waiter
