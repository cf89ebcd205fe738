#pragma once

#include <QObject>
#include <QTimer>

class QAbstractButton;

namespace talvorin {

/// Watches a button for a press held for the platform's hold interval:
/// then longPressed() is emitted and the release that follows is no click.
/// A shorter press is an ordinary click. Owned by the button.
class HoldWatcher : public QObject {
    Q_OBJECT
public:
    explicit HoldWatcher(QAbstractButton* button);

Q_SIGNALS:
    void longPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* button_;
    QTimer hold_;
    bool fired_ = false;
};

} // namespace talvorin
