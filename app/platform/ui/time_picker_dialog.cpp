/*
 * Lets a person pick an hour and minute in a dialog and hands the result to a callback. open()
 * builds the picker widget, passes it to a dialog with Cancel and OK actions and returns that
 * dialog; the answer comes later through the callback. The two spin boxes are the sole store of
 * the selection: the constructor fills them through setSelectedTime(), the arrow buttons step them
 * and selectedTime() reads them back. Text still being typed has to be committed before that
 * reading, which the callback in open() does for OK.
 */
#include "platform/ui/time_picker_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/kit_texts.h"
#include "platform/ui/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::ui {

namespace {

// Shows two digits, as clocks do.
class _TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override {
        // Pads to width 2 in base 10 with zeros, so 7 shows as 07 and 23 stays 23; the stored
        // value remains the plain number.
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QSpinBox* _field(int maximum, const QString& name, QWidget* parent) {
    auto* field = new _TwoDigitSpinBox(parent);
    field->setObjectName(name);
    field->setRange(0, maximum);
    // Stepping past an end goes round: with a maximum of 23, up from 23 gives 0 and down from 0
    // gives 23. Nothing is carried to the other field, so minutes going from 59 to 0 leave the
    // hour as it was.
    field->setWrapping(true);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignCenter);
    field->setProperty("pickerField", true);
    return field;
}

QToolButton* _stepButton(Icon::Kind icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icon::icon(icon, Theme::current().colors().onSurfaceVariant));
    button->setIconSize(QSize(28, 28));
    // While the button is held down, clicked() repeats, so the connected field keeps stepping
    // without further taps.
    button->setAutoRepeat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

Dialog* TimePickerDialog::open(QWidget* anyWidgetInWindow, const QTime& initial,
                               TimeCallback onResult, const QLocale& locale) {
    auto* picker = new TimePickerDialog(initial, locale);
    // The callback below outlives this function, so it holds a guarded pointer, which turns null
    // if the picker is destroyed first.
    QPointer<TimePickerDialog> guard(picker);

    DialogAction cancel;
    cancel.text = KitTexts::text(KitTexts::Cancel, locale);
    cancel.objectName = QStringLiteral("time_picker_cancel");
    DialogAction ok;
    ok.text = KitTexts::text(KitTexts::Ok, locale);
    // Cancel keeps the default result; the callback recognises OK by this true value.
    ok.result = true;
    ok.objectName = QStringLiteral("time_picker_ok");
    DialogOptions options;
    options.objectName = QStringLiteral("time_picker_dialog");
    options.maxWidth = 360;
    return Dialog::open(
        anyWidgetInWindow, QString(), picker, {cancel, ok},
        [guard, onResult = std::move(onResult)](const QVariant& result) {
            // Calling an empty std::function would throw, hence this test ahead of both branches.
            if (!onResult)
                return;
            if (result.toBool() && guard) {
                // A value typed but not yet committed counts too.
                guard->hour_->interpretText();
                guard->minute_->interpretText();
                onResult(guard->selectedTime());
            } else {
                // OK also ends here when the picker no longer exists, since there are no fields
                // left to read.
                onResult(std::nullopt);
            }
        },
        options);
}

TimePickerDialog::TimePickerDialog(const QTime& initial, const QLocale& locale, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("time_picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* caption = new QLabel(KitTexts::text(KitTexts::SelectTime, locale), this);
    caption->setObjectName(QStringLiteral("ui_picker_caption"));
    column->addWidget(caption);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    hour_ = _field(23, QStringLiteral("time_picker_hour"), this);
    minute_ = _field(59, QStringLiteral("time_picker_minute"), this);
    auto* separator = new QLabel(QStringLiteral(":"), this);
    separator->setObjectName(QStringLiteral("ui_picker_separator"));
    separator->setAlignment(Qt::AlignCenter);

    QToolButton* hourUp = _stepButton(Icon::ChevronUp, QStringLiteral("time_picker_hour_up"), this);
    QToolButton* hourDown =
        _stepButton(Icon::ChevronDown, QStringLiteral("time_picker_hour_down"), this);
    QToolButton* minuteUp =
        _stepButton(Icon::ChevronUp, QStringLiteral("time_picker_minute_up"), this);
    QToolButton* minuteDown =
        _stepButton(Icon::ChevronDown, QStringLiteral("time_picker_minute_down"), this);
    connect(hourUp, &QToolButton::clicked, hour_, &QSpinBox::stepUp);
    connect(hourDown, &QToolButton::clicked, hour_, &QSpinBox::stepDown);
    connect(minuteUp, &QToolButton::clicked, minute_, &QSpinBox::stepUp);
    connect(minuteDown, &QToolButton::clicked, minute_, &QSpinBox::stepDown);

    auto* hourCaption = new QLabel(KitTexts::text(KitTexts::Hour, locale), this);
    auto* minuteCaption = new QLabel(KitTexts::text(KitTexts::Minute, locale), this);
    for (QLabel* label : {hourCaption, minuteCaption}) {
        label->setObjectName(QStringLiteral("ui_picker_caption"));
        label->setAlignment(Qt::AlignCenter);
    }

    // Columns are hour, colon and minute; rows are up arrow, field, down arrow and caption.
    grid->addWidget(hourUp, 0, 0, Qt::AlignCenter);
    grid->addWidget(minuteUp, 0, 2, Qt::AlignCenter);
    grid->addWidget(hour_, 1, 0);
    grid->addWidget(separator, 1, 1);
    grid->addWidget(minute_, 1, 2);
    grid->addWidget(hourDown, 2, 0, Qt::AlignCenter);
    grid->addWidget(minuteDown, 2, 2, Qt::AlignCenter);
    grid->addWidget(hourCaption, 3, 0);
    grid->addWidget(minuteCaption, 3, 2);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(grid);
    centred->addStretch(1);
    column->addLayout(centred);

    const QTime start = initial.isValid() ? initial : QTime::currentTime();
    setSelectedTime(start);
}

QTime TimePickerDialog::selectedTime() const {
    // The field ranges, 0 to 23 and 0 to 59, keep this a valid time. Seconds are not stored, so a
    // picker opened on 14:35:50 gives back 14:35:00.
    return QTime(hour_->value(), minute_->value());
}

void TimePickerDialog::setSelectedTime(const QTime& time) {
    // An invalid QTime reports -1 for hour and minute, which the spin boxes would clamp to 0.
    // Returning early keeps the previous selection instead of jumping to 00:00.
    if (!time.isValid())
        return;
    hour_->setValue(time.hour());
    minute_->setValue(time.minute());
}

} // namespace talvorin::ui
