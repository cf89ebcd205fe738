#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;

namespace talvorin {

/// The row of one-digit boxes in which staff type their PIN. Digits only,
/// shown as "•"; the focus steps to the next box after a digit and back to
/// the previous one on Backspace in an empty box. Typing into the last box
/// hands the digits present to `onCompleted` (also when earlier boxes are
/// empty, and again when that digit is changed).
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

    /// Empties every box and focuses the first (after a wrong PIN).
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onChanged(const QString& value, int index);

    std::vector<QLineEdit*> boxes_;
    QStringList digits_;
    std::function<void(const QString&)> onCompleted_;
    bool focusedOnce_ = false;
};

} // namespace talvorin
