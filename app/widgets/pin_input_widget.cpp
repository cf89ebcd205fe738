/*
 * Collects a PIN in a row of line edits and passes the joined digits to a callback once no box is
 * empty. digits_ mirrors the boxes and decides whether the PIN is complete: typing updates it
 * through onChanged, and clear() resets it along with the boxes. eventFilter adds the step back on
 * Backspace, since a key press that changes no text never reaches onChanged.
 */
#include "widgets/pin_input_widget.h"
#include "platform/ui/style_roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace talvorin {

PinInputWidget::PinInputWidget(int length, std::function<void(const QString&)> onCompleted,
                               QWidget* parent)
    : QWidget(parent), onCompleted_(std::move(onCompleted)) {
    setObjectName(QStringLiteral("pin_input"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // At least one box is made even for a length of 0 or less, because showEvent and clear() call
    // boxes_.front().
    for (int i = 0; i < qMax(1, length); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("pin_box_%1").arg(i));
        box->setFixedWidth(35);
        box->setAlignment(Qt::AlignCenter);
        box->setEchoMode(QLineEdit::Password);
        box->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        box->setValidator(validator);
        // One digit at a time; a digit typed into a full box replaces it.
        box->setMaxLength(2);
        ui::StyleRoles::setLook(box, ui::Look::PinBox);
        box->installEventFilter(this);
        // textEdited reports only edits by the user, so the setText in onChanged does not call
        // onChanged again.
        QObject::connect(box, &QLineEdit::textEdited, this,
                         [this, i](const QString& text) { onChanged(text, i); });
        boxes_.push_back(box);
        digits_.append(QString());
        row->addWidget(box);
        row->addStretch(1);
    }
}

void PinInputWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps later shows from pulling the focus back to
    // the first box.
    if (!focusedOnce_) {
        focusedOnce_ = true;
        boxes_.front()->setFocus(Qt::OtherFocusReason);
    }
}

void PinInputWidget::onChanged(const QString& value, int index) {
    QLineEdit* box = boxes_[size_t(index)];
    if (!value.isEmpty()) {
        // A digit typed into a full box joins the old one: keep the new one,
        // the character just before the cursor.
        const int cursor = box->cursorPosition();
        // With "3" in the box, typing 7 behind it gives "37" and cursor 2, so mid(1, 1) is "7";
        // typing it in front gives "73" and cursor 1, so mid(0, 1) is "7" again.
        const QString d = value.size() > 1 && cursor > 0 && cursor <= value.size()
                              ? value.mid(cursor - 1, 1)
                              : value.right(1);
        digits_[index] = d;
        if (box->text() != d)
            box->setText(d);
        const qsizetype firstEmpty = digits_.indexOf(QString());
        if (firstEmpty < 0) {
            // Every box holds a digit: the PIN is complete.
            box->clearFocus();
            if (onCompleted_ && !locked_)
                onCompleted_(digits_.join(QString()));
        } else if (index < length() - 1) {
            boxes_[size_t(index) + 1]->setFocus(Qt::OtherFocusReason);
        } else {
            boxes_[size_t(firstEmpty)]->setFocus(Qt::OtherFocusReason);
        }
    } else {
        // The focus stays here, so the next Backspace finds an empty box and eventFilter moves
        // back.
        digits_[index] = QString();
    }
}

bool PinInputWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is left out so that holding the key down does not run back through the row.
        if (key->key() == Qt::Key_Backspace && !key->isAutoRepeat()) {
            for (int i = 1; i < length(); ++i) {
                if (watched == boxes_[size_t(i)] && boxes_[size_t(i)]->text().isEmpty()) {
                    boxes_[size_t(i) - 1]->setFocus(Qt::OtherFocusReason);
                    // Consumes the key, so the digit in the previous box survives this press and
                    // goes with the next one.
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PinInputWidget::setLocked(bool locked) {
    locked_ = locked;
    for (QLineEdit* box : boxes_)
        box->setReadOnly(locked);
}

// Leaves the lock as it is; a caller that locked the boxes has to unlock them separately.
void PinInputWidget::clear() {
    for (int i = 0; i < length(); ++i) {
        boxes_[size_t(i)]->clear();
        boxes_[size_t(i)]->setCursorPosition(0);
        digits_[i] = QString();
    }
    boxes_.front()->setFocus(Qt::OtherFocusReason);
}

} // namespace talvorin
