#pragma once

#include <QLocale>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QSpinBox;

namespace talvorin::ui {

class Dialog;

/// Hour and minute fields (24-hour, wrapping, with step buttons for touch)
/// for picking a time of day, shown in a dialog by open().
///
/// Element names: "time_picker_hour", "time_picker_minute",
/// "time_picker_hour_up" / "_down", "time_picker_minute_up" / "_down",
/// "time_picker_ok", "time_picker_cancel".
class TimePickerDialog : public QWidget {
    Q_OBJECT
public:
    using TimeCallback = std::function<void(std::optional<QTime> picked)>;

    /// Opens the picker on `initial` (the current hour and minute when
    /// invalid). The callback runs once: with the picked time (seconds 0) for
    /// OK, with nothing for Cancel and every dismissal.
    static Dialog* open(QWidget* anyWidgetInWindow, const QTime& initial, TimeCallback onResult,
                        const QLocale& locale = QLocale());

    explicit TimePickerDialog(const QTime& initial, const QLocale& locale = QLocale(),
                              QWidget* parent = nullptr);

    QTime selectedTime() const;
    void setSelectedTime(const QTime& time);

    QSpinBox* hourField() const { return hour_; }
    QSpinBox* minuteField() const { return minute_; }

private:
    QSpinBox* hour_ = nullptr;
    QSpinBox* minute_ = nullptr;
};

} // namespace talvorin::ui
