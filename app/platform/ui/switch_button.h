#pragma once

#include <QAbstractButton>

namespace talvorin::ui {

/// An on/off switch: a rounded track with a round thumb, the primary colour
/// while on. Checkable; toggled() reports changes, a click or Space flips
/// it.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace talvorin::ui
