/*
 * Shows one month as a fixed grid of day buttons and lets the user pick a day within a range. The
 * state is the selected date and the first day of the shown month; clicks and arrows change it
 * through setSelectedDate() and showMonth(), which both end in refresh(), where headline, arrows
 * and cells are rewritten from that state. open() wraps the picker in a Dialog and reads the
 * selection back when the dialog reports its result.
 */
#include "platform/ui/date_picker_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/kit_texts.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::ui {

namespace {

// The East Asian titles are assembled from the plain numbers, so May 2024 reads 2024年5月 in
// Japanese. English falls out of the switch to the locale's own month name, as in "May 2024".
QString _monthTitle(const QDate& month, const QLocale& locale) {
    switch (KitTexts::languageOf(locale)) {
    case KitTexts::Language::Japanese:
    case KitTexts::Language::SimplifiedChinese:
    case KitTexts::Language::TraditionalChinese:
        return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
    case KitTexts::Language::Korean:
        return QStringLiteral("%1년 %2월").arg(month.year()).arg(month.month());
    case KitTexts::Language::English:
        break;
    }
    return locale.toString(month, QStringLiteral("MMMM yyyy"));
}

QString _headline(const QDate& date, const QLocale& locale) {
    switch (KitTexts::languageOf(locale)) {
    case KitTexts::Language::Japanese:
        return locale.toString(date, QStringLiteral("M月d日(ddd)"));
    case KitTexts::Language::SimplifiedChinese:
    case KitTexts::Language::TraditionalChinese:
        return locale.toString(date, QStringLiteral("M月d日 ddd"));
    case KitTexts::Language::Korean:
        return locale.toString(date, QStringLiteral("M월 d일 (ddd)"));
    case KitTexts::Language::English:
        break;
    }
    return locale.toString(date, QStringLiteral("ddd, MMM d"));
}

} // namespace

// The picker is created without a parent because Dialog::open() takes it over, or deletes it at
// once when there is no window to open in. In that case the callback still runs, with nothing
// picked.
Dialog* DatePickerDialog::open(QWidget* anyWidgetInWindow, const QDate& initial, const QDate& first,
                               const QDate& last, DateCallback onResult, const QLocale& locale) {
    auto* picker = new DatePickerDialog(initial, first, last, locale);
    // The result callback can run after the picker is gone, namely when no dialog could be opened,
    // so it holds a guarded pointer that turns null instead of the raw one.
    QPointer<DatePickerDialog> guard(picker);

    DialogAction cancel;
    cancel.text = KitTexts::text(KitTexts::Cancel, locale);
    cancel.objectName = QStringLiteral("date_picker_cancel");
    DialogAction ok;
    ok.text = KitTexts::text(KitTexts::Ok, locale);
    ok.result = true;
    ok.objectName = QStringLiteral("date_picker_ok");
    DialogOptions options;
    options.objectName = QStringLiteral("date_picker_dialog");
    options.maxWidth = 400;
    // The title stays empty since the picker draws its own caption. OK comes last in the list,
    // which puts it at the right end of the action row, or on top when the buttons stack.
    return Dialog::open(
        anyWidgetInWindow, QString(), picker, {cancel, ok},
        [guard, onResult = std::move(onResult)](const QVariant& result) {
            if (!onResult)
                return;
            // The picker is deleted after the callback, never before.
            if (result.toBool() && guard)
                onResult(guard->selectedDate());
            else
                onResult(std::nullopt);
        },
        options);
}

DatePickerDialog::DatePickerDialog(const QDate& initial, const QDate& first, const QDate& last,
                                   const QLocale& locale, QWidget* parent)
    : QWidget(parent)
    , locale_(locale)
    , first_(first)
    , last_(last) {
    setObjectName(QStringLiteral("date_picker"));
    // The range is made valid before anything is clamped to it: a missing end gets a wide default,
    // and an end before the start collapses the range to the single day first_. std::clamp needs
    // first_ <= last_.
    if (!first_.isValid())
        first_ = QDate(1900, 1, 1);
    if (!last_.isValid())
        last_ = QDate(2200, 12, 31);
    if (last_ < first_)
        last_ = first_;

    const ColorScheme& colors = Theme::current().colors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QLabel(KitTexts::text(KitTexts::SelectDate, locale_), this);
    caption->setObjectName(QStringLiteral("ui_picker_caption"));
    column->addWidget(caption);
    headline_ = new QLabel(this);
    headline_->setObjectName(QStringLiteral("ui_picker_headline"));
    column->addWidget(headline_);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(cssColor(colors.outlineVariant)));
    column->addSpacing(8);
    column->addWidget(divider);
    column->addSpacing(4);

    auto* nav = new QHBoxLayout;
    nav->setContentsMargins(8, 0, 0, 0);
    monthLabel_ = new QLabel(this);
    monthLabel_->setObjectName(QStringLiteral("ui_picker_month"));
    nav->addWidget(monthLabel_, 1);
    previous_ = new QToolButton(this);
    previous_->setObjectName(QStringLiteral("date_picker_prev_month"));
    previous_->setIcon(Icon::icon(Icon::ChevronLeft, colors.onSurfaceVariant));
    previous_->setIconSize(QSize(24, 24));
    next_ = new QToolButton(this);
    next_->setObjectName(QStringLiteral("date_picker_next_month"));
    next_->setIcon(Icon::icon(Icon::ChevronRight, colors.onSurfaceVariant));
    next_->setIconSize(QSize(24, 24));
    nav->addWidget(previous_);
    nav->addWidget(next_);
    column->addLayout(nav);
    connect(previous_, &QToolButton::clicked, this, &DatePickerDialog::showPreviousMonth);
    connect(next_, &QToolButton::clicked, this, &DatePickerDialog::showNextMonth);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const int firstWeekday = int(locale_.firstDayOfWeek());
    for (int c = 0; c < 7; ++c) {
        // Qt numbers weekdays 1 for Monday to 7 for Sunday. With Sunday first, column 0 gives (7 -
        // 1 + 0) % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1, Monday.
        const int weekday = (firstWeekday - 1 + c) % 7 + 1;
        auto* label = new QLabel(locale_.dayName(weekday, QLocale::NarrowFormat), this);
        label->setProperty("pickerWeekday", true);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(32);
        grid->addWidget(label, 0, c);
        weekdayLabels_.append(label);
    }
    // Six rows are needed: a month of 31 days that starts in the last column fills 6 + 31 = 37
    // cells, more than five rows hold. The buttons are created once and reused for each month.
    for (int i = 0; i < 42; ++i) {
        auto* day = new QToolButton(this);
        day->setProperty("pickerDay", true);
        day->setCheckable(true);
        day->setFocusPolicy(Qt::TabFocus);
        day->setCursor(Qt::PointingHandCursor);
        grid->addWidget(day, 1 + i / 7, i % 7, Qt::AlignCenter);
        // The date is read from the button at click time, because refresh() gives the same button
        // another date when the month changes. A checkable button has already toggled itself by
        // now, so both branches lead to refresh(), which sets the check mark from selected_ again.
        connect(day, &QToolButton::clicked, this, [this, day] {
            const QDate date = day->property("date").toDate();
            if (date.isValid())
                setSelectedDate(date);
            else
                refresh();
        });
        days_.append(day);
    }
    column->addLayout(grid);

    // The members are set directly instead of through setSelectedDate(), so no change signal is
    // sent for the initial date. The grid must exist by now, as refresh() fills it.
    selected_ = clamp(initial.isValid() ? initial : QDate::currentDate());
    month_ = QDate(selected_.year(), selected_.month(), 1);
    refresh();
}

QDate DatePickerDialog::clamp(const QDate& date) const {
    if (!date.isValid())
        return first_;
    return std::clamp(date, first_, last_);
}

// selected_ is set before showMonth(), whose refresh() reads it, and the signal comes last, so a
// receiver finds the picker up to date. The refresh also runs for an unchanged date, to restore
// the check mark on a day clicked twice.
void DatePickerDialog::setSelectedDate(const QDate& date) {
    const QDate clamped = clamp(date);
    const bool changed = clamped != selected_;
    selected_ = clamped;
    showMonth(selected_);
    if (changed)
        Q_EMIT selectedDateChanged(selected_);
}

// Clamps whole months, not days: with a range starting on the 15th, that month's 1st is still a
// valid month_ although the day itself cannot be picked. This also holds the arrow slots inside
// the range.
void DatePickerDialog::showMonth(const QDate& anyDayOfMonth) {
    QDate month(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const QDate firstMonth(first_.year(), first_.month(), 1);
    const QDate lastMonth(last_.year(), last_.month(), 1);
    month_ = std::clamp(month, firstMonth, lastMonth);
    refresh();
}

void DatePickerDialog::showPreviousMonth() {
    showMonth(month_.addMonths(-1));
}

void DatePickerDialog::showNextMonth() {
    showMonth(month_.addMonths(1));
}

void DatePickerDialog::refresh() {
    headline_->setText(_headline(selected_, locale_));
    monthLabel_->setText(_monthTitle(month_, locale_));
    previous_->setEnabled(month_ > QDate(first_.year(), first_.month(), 1));
    next_->setEnabled(month_ < QDate(last_.year(), last_.month(), 1));

    const QDate today = QDate::currentDate();
    const int firstWeekday = int(locale_.firstDayOfWeek());
    // Counts the blank cells before the 1st. For a month starting on Wednesday (3) in a week
    // starting on Sunday (7) it is (3 - 7 + 7) % 7 = 3; the + 7 keeps the value from going
    // negative.
    const int lead = (month_.dayOfWeek() - firstWeekday + 7) % 7;
    for (int i = 0; i < days_.size(); ++i) {
        QToolButton* button = days_.at(i);
        // Cells before the lead get days of the previous month and those after the end days of the
        // next one; comparing the month number is enough, as 42 days never reach the same month of
        // another year.
        const QDate date = month_.addDays(i - lead);
        const bool inMonth = date.month() == month_.month();
        // Keep the cell's place when empty, so the grid does not jump.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->setVisible(inMonth);
        // A hidden cell loses its date and its name, so a lookup by name finds only days of the
        // shown month.
        if (!inMonth) {
            button->setProperty("date", QVariant());
            button->setObjectName(QString());
            continue;
        }
        button->setText(QString::number(date.day()));
        button->setProperty("date", date);
        button->setObjectName(QStringLiteral("date_picker_day_%1").arg(date.toString(Qt::ISODate)));
        button->setEnabled(date >= first_ && date <= last_);
        button->setChecked(date == selected_);
        const bool isToday = date == today;
        // Qt does not re-evaluate style sheet selectors by itself when a dynamic property changes.
        // The button is repolished only when the value flips, which spares the other cells the
        // work.
        if (button->property("today").toBool() != isToday) {
            button->setProperty("today", isToday);
            StyleRoles::repolish(button);
        }
    }
}

} // namespace talvorin::ui
