#pragma once

#include "platform/ui/icon.h"

#include <QAbstractButton>
#include <QColor>

namespace talvorin::ui {
class ProgressRing;
}

namespace talvorin {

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
    /// Busy: a small turning ring stands in for the icon and the label (an
    /// action waiting for its answer). Callers disable the button meanwhile.
    void setBusy(bool busy);
    bool isBusy() const { return ring_ != nullptr; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::Icon::Kind icon_ = ui::Icon::Add;
    QColor background_;
    QColor foreground_;
    int pixelSize_ = 13;
    bool bold_ = false;
    bool round_ = false;
    ui::ProgressRing* ring_ = nullptr;
};

} // namespace talvorin
