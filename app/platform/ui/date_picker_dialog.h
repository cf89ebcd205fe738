#pragma once

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace talvorin::ui {

class Dialog;

/// A month calendar for picking one day between a first and a last allowed
/// date, shown in a dialog by open(). Days outside the range cannot be
/// picked and the month arrows stop at the range's months.
///
/// Element names: "date_picker_prev_month", "date_picker_next_month",
/// "date_picker_day_<yyyy-MM-dd>" (the days of the shown month),
/// "date_picker_ok", "date_picker_cancel".
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    using DateCallback = std::function<void(std::optional<QDate> picked)>;

    /// Opens the picker on `initial` (clamped into the range; today when
    /// invalid). The callback runs once: with the picked date for OK, with
    /// nothing for Cancel and every dismissal.
    static Dialog* open(QWidget* anyWidgetInWindow, const QDate& initial, const QDate& first,
                        const QDate& last, DateCallback onResult,
                        const QLocale& locale = QLocale());

    DatePickerDialog(const QDate& initial, const QDate& first, const QDate& last,
                     const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    QDate selectedDate() const { return selected_; }
    /// Selects `date` (clamped into the range) and shows its month.
    void setSelectedDate(const QDate& date);
    QDate firstDate() const { return first_; }
    QDate lastDate() const { return last_; }
    /// The first day of the month on screen.
    QDate shownMonth() const { return month_; }
    void showPreviousMonth();
    void showNextMonth();

Q_SIGNALS:
    void selectedDateChanged(const QDate& date);

private:
    QDate clamp(const QDate& date) const;
    void showMonth(const QDate& anyDayOfMonth);
    void refresh();

    QLocale locale_;
    QDate first_;
    QDate last_;
    QDate selected_;
    QDate month_;
    QLabel* headline_ = nullptr;
    QLabel* monthLabel_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QList<QLabel*> weekdayLabels_;
    QList<QToolButton*> days_; // 6 weeks x 7 days
};

} // namespace talvorin::ui
