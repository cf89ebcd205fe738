#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;

namespace talvorin {

/// The row of one-digit boxes in which staff type their PIN. Digits only,
/// shown as "•"; the focus steps to the next box after a digit and back to
/// the previous one on Backspace in an empty box. The digit that fills the
/// last empty box hands the PIN to `onCompleted` (again when a digit of the
/// full row is changed); a short PIN is never handed on: a digit typed into
/// the last box while an earlier one is empty moves the focus there.
/// While locked (a login is pending) the boxes take no input.
class PinInputWidget : public QWidget {
    Q_OBJECT
public:
    PinInputWidget(int length, std::function<void(const QString& pin)> onCompleted,
                   QWidget* parent = nullptr);

    int length() const { return int(boxes_.size()); }
    /// The digit of each box, "" for an empty one.
    const QStringList& digits() const { return digits_; }
    /// Box `index`, object name "pin_box_<index>".
    QLineEdit* box(int index) const { return boxes_.at(size_t(index)); }

    /// Replaces the receiver of complete PINs.
    void setOnCompleted(std::function<void(const QString& pin)> onCompleted) {
        onCompleted_ = std::move(onCompleted);
    }

    /// Empties every box and focuses the first (after a wrong PIN).
    void clear();

    /// Locked boxes are read-only, so no new PIN can be typed or completed
    /// while the last one is being checked.
    void setLocked(bool locked);
    bool isLocked() const { return locked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onChanged(const QString& value, int index);

    std::vector<QLineEdit*> boxes_;
    QStringList digits_;
    std::function<void(const QString&)> onCompleted_;
    bool focusedOnce_ = false;
    bool locked_ = false;
};

} // namespace talvorin
