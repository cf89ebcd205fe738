/*
 * Builds the reservation dialog and turns its fields into a PreOrderChoice. openPreOrderDialog()
 * creates a PreOrderForm, passes it to ui::Dialog as content and then attaches the opened dialog
 * back to the form. From then on an edited field or a picked date or time runs refresh(), which
 * rewrites the picker rows and sets the state of the dialog's buttons. A confirming button reads
 * the fields through choice() into a shared optional, and the dialog's result callback hands that
 * optional, or nothing, to the caller.
 */
#include "screens/customer/pre_order_dialog.h"

#include "generated/app_localizations.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/time_picker_dialog.h"
#include "platform/ui/typography.h"
#include "screens/customer/customer_ordering.h"
#include "screens/customer/reservation_widgets.h"
#include "services/timezone_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace talvorin {

namespace Palette = ui::Palette;

namespace {

// Surrounding spaces are dropped, so " 4 " gives 4. Empty text, "4a" or a number too large for int
// gives nullopt. A sign is accepted ("-2" gives -2), which is why refresh() also tests for more
// than zero.
std::optional<int> seatsOf(const QString& text) {
    bool ok = false;
    const int seats = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(seats) : std::nullopt;
}

// Appends a caption and its line edit to `column` and returns the edit, so the constructor can
// fill it and connect it later. `parent` owns both widgets.
QLineEdit* field(QWidget* parent, const QString& name, const QString& label, QVBoxLayout* column) {
    auto* caption = new QLabel(label, parent);
    ui::StyleRoles::setTextLook(caption, QColor(Palette::grey600), ui::appFont(13));
    column->addWidget(caption);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(ui::appFont(16));
    edit->setMinimumHeight(40);
    column->addWidget(edit);
    return edit;
}

/// A row that opens a picker: icon, text, chevron.
QPushButton* pickerRow(QWidget* parent, const QString& name, ui::Icon::Kind icon) {
    // The row gets no text here: refresh() writes either the picked value or the prompt to select
    // one.
    auto* row = new QPushButton(parent);
    row->setObjectName(name);
    row->setIcon(ui::Icon::icon(icon, QColor(Palette::blue800)));
    row->setIconSize(QSize(22, 22));
    row->setMinimumHeight(46);
    row->setCursor(Qt::PointingHandCursor);
    row->setFont(ui::appFont(16, true));
    ui::StyleRoles::setLook(row, ui::Look::PickerRow);
    return row;
}

/// The dialog's values while it is open; the buttons follow every change.
class PreOrderForm : public QWidget {
public:
    // `input` is copied, but `l10n` is kept by reference and must outlive the form. date_ and
    // time_ start from the input and change with the pickers.
    PreOrderForm(const PreOrderInput& input, const AppLocalizations& l10n, const AppLocale& locale)
        : input_(input)
        , l10n_(l10n)
        , qlocale_(locale.toString())
        , date_(input.date)
        , time_(input.time) {
        setObjectName(QStringLiteral("pre_order_form"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);

        name_ = field(this, QStringLiteral("pre_order_name"), l10n.customerName(), column);
        name_->setText(input.name);
        phone_ = field(this, QStringLiteral("pre_order_phone"), l10n.phoneNumber(), column);
        phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        phone_->setText(input.phone);
        seats_ = field(this, QStringLiteral("pre_order_seats"), l10n.needSeats(), column);
        seats_->setInputMethodHints(Qt::ImhDigitsOnly);
        seats_->setText(input.seats);
        auto* hint = new QLabel(l10n.takeawayHint(), this);
        ui::StyleRoles::setTextLook(hint, QColor(Palette::blue800), ui::appFont(13, true));
        column->addWidget(hint);

        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        ui::StyleRoles::setTextColor(line, QColor(Palette::grey300));
        column->addSpacing(4);
        column->addWidget(line);

        auto* zoneBox = new QFrame(this);
        zoneBox->setObjectName(QStringLiteral("pre_order_zone_box"));
        ui::StyleRoles::setLook(zoneBox, ui::Look::BoxInfo);
        auto* zoneRow = new QHBoxLayout(zoneBox);
        zoneRow->setContentsMargins(10, 8, 10, 8);
        auto* globe = new QLabel(zoneBox);
        globe->setPixmap(
            ui::Icon::icon(ui::Icon::Language, QColor(Palette::blue800)).pixmap(20, 20));
        zoneRow->addWidget(globe);
        // Built once from the zone alone, so this line stays the same whatever date is picked.
        auto* zone = new QLabel(l10n.storeTimezone() + QStringLiteral(": ") + input.storeZone +
                                    QStringLiteral(" (UTC") +
                                    TimezoneHelper::getTimezoneOffsetString(input.storeZone) +
                                    QLatin1Char(')'),
                                zoneBox);
        zone->setObjectName(QStringLiteral("pre_order_zone"));
        zone->setFont(ui::appFont(13));
        zone->setWordWrap(true);
        zoneRow->addWidget(zone, 1);
        column->addWidget(zoneBox);

        dateRow_ = pickerRow(this, QStringLiteral("pre_order_date"), ui::Icon::Calendar);
        column->addWidget(dateRow_);
        timeRow_ = pickerRow(this, QStringLiteral("pre_order_time"), ui::Icon::Clock);
        column->addWidget(timeRow_);
        // The text is fixed; refresh() just shows or hides the label.
        warning_ = new QLabel(l10n.outsideWorkingHours(), this);
        warning_->setObjectName(QStringLiteral("pre_order_warning"));
        warning_->setWordWrap(true);
        ui::StyleRoles::setTextLook(warning_, QColor(Palette::red700), ui::appFont(12));
        column->addWidget(warning_);

        // Connected after the fields were filled, so the starting values do not trigger refresh().
        // The first run comes from attach().
        connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(phone_, &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(seats_, &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(dateRow_, &QPushButton::clicked, this, [this] { pickDate(); });
        connect(timeRow_, &QPushButton::clicked, this, [this] { pickTime(); });
    }

    /// Wide enough for the zone line. The dialog widens for its buttons up to
    /// its maximum and stacks them where the window is narrower.
    QSize sizeHint() const override {
        // 480 is a floor for the width: a layout hint of 350 becomes 480, while 520 stays 520.
        const QSize hint = QWidget::sizeHint();
        return {std::max(hint.width(), 480), hint.height()};
    }

    // Call this once the dialog is open. The refresh() here gives the picker rows their first text
    // and puts the buttons into the state that fits the starting values.
    void attach(ui::Dialog* dialog) {
        dialog_ = dialog;
        refresh();
    }

    // Passes the optionals on even when they are empty, so a true result does not prove that a
    // date and a time are set. refresh() and choice() test those separately.
    bool timeValid() const { return isReservationTimeValid(input_.storeStatus, date_, time_); }

    /// The choice as the fields stand, when the phone number has a valid form.
    std::optional<PreOrderChoice> choice(PreOrderChoice::Kind kind) const {
        // The form of the phone number is checked here, at the press of a button, while refresh()
        // asks merely for some text. Opening hours are not tested again: refresh() keeps the
        // confirming buttons disabled while timeValid() is false.
        const QString phone = phone_->text().trimmed();
        if (!isValidPhoneNumber(phone) || !date_ || !time_)
            return std::nullopt;
        PreOrderChoice c;
        c.kind = kind;
        const QString name = name_->text().trimmed();
        if (!name.isEmpty())
            c.name = name;
        c.phone = phone;
        c.seats = seatsOf(seats_->text());
        // `wall` just carries the picked numbers; storeLocalToUtc() reads them as time in the
        // store's zone, whatever zone the device uses. With Asia/Tokyo, a picked 18:30 becomes
        // 09:30 UTC on the same day.
        const DateTime wall = DateTime::local(date_->year(), date_->month(), date_->day(),
                                              time_->hour(), time_->minute());
        c.reservationTime = TimezoneHelper::storeLocalToUtc(wall, input_.storeZone).toUtc();
        return c;
    }

    // Brings the rows, the warning and the buttons in line with the current values. It may run at
    // any time, since it reads the fields and changes none of them.
    void refresh() {
        // Month and day are not padded: 7 March 2025 reads "2025-3-7". The time below follows the
        // locale instead.
        dateRow_->setText(date_ ? QString::number(date_->year()) + QLatin1Char('-') +
                                      QString::number(date_->month()) + QLatin1Char('-') +
                                      QString::number(date_->day())
                                : l10n_.selectDate());
        timeRow_->setText(time_ ? qlocale_.toString(*time_, QLocale::ShortFormat)
                                : l10n_.selectTime());
        const bool valid = timeValid();
        warning_->setVisible(!valid);
        // Without a dialog, before attach() or after the dialog is destroyed, there are no buttons
        // to update.
        if (!dialog_)
            return;
        const QList<QPushButton*> buttons = dialog_->actionButtons();
        // The indexes follow the action list in openPreOrderDialog(): 0 cancel, 1 reserve only, 2
        // confirm. Changing that order means changing the indexes here.
        if (buttons.size() < 3)
            return;
        const std::optional<int> seats = seatsOf(seats_->text());
        // With no table, "4" offers the reserve-only button and the longer confirm label. "0", an
        // empty field or a guest who has a table leaves plain confirm.
        const bool withSeats = !input_.hasTable && seats && *seats > 0;
        const bool ready = valid && !phone_->text().trimmed().isEmpty() && date_ && time_;
        buttons[1]->setVisible(withSeats);
        buttons[1]->setEnabled(ready);
        // A button reads "&" as the mark of its shortcut letter.
        QString main = withSeats ? l10n_.reserveAndOrder() : l10n_.confirm();
        // "A & B" is stored as "A && B" and drawn as "A & B". The doubling comes before the
        // comparison below because text() returns the stored form.
        main.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (buttons[2]->text() != main)
            buttons[2]->setText(main);
        buttons[2]->setEnabled(ready);
    }

private:
    void pickDate() {
        // The range is counted from the `now` given at opening, in the store's zone, so it does
        // not move while the dialog stays open.
        const ReservationDateRange range = reservationDateRange(input_.now, input_.storeZone);
        // The picker must start inside its range: a missing date, or one that lies in the past,
        // falls back to the first allowed day.
        const QDate initial =
            date_ && *date_ >= range.first && *date_ <= range.last ? *date_ : range.first;
        // The picker answers later, when the form may already be gone; the QPointer is null then
        // and the answer is dropped.
        QPointer<PreOrderForm> self = this;
        ui::DatePickerDialog::open(
            this, initial, range.first, range.last,
            [self](std::optional<QDate> picked) {
                // An empty answer leaves the earlier date in place.
                if (!self || !picked)
                    return;
                self->date_ = picked;
                self->refresh();
            },
            qlocale_);
    }

    void pickTime() {
        QTime initial;
        if (time_) {
            initial = *time_;
        } else {
            // With no time chosen yet the picker starts at the store's current time, to the
            // minute: 03:20 UTC opens at 12:20 for Asia/Tokyo.
            const DateTime local =
                TimezoneHelper::utcToStoreLocal(input_.now.toUtc(), input_.storeZone);
            initial = QTime(local.hour(), local.minute());
        }
        QPointer<PreOrderForm> self = this;
        ui::TimePickerDialog::open(
            this, initial,
            [self](std::optional<QTime> picked) {
                if (!self || !picked)
                    return;
                self->time_ = picked;
                self->refresh();
            },
            qlocale_);
    }

    // The values the dialog opened with. Its date and time are starting values; the current ones
    // are in date_ and time_.
    PreOrderInput input_;
    const AppLocalizations& l10n_;
    QLocale qlocale_;
    std::optional<QDate> date_;
    std::optional<QTime> time_;
    // Turns null by itself when the dialog is destroyed, which refresh() checks.
    QPointer<ui::Dialog> dialog_;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* seats_ = nullptr;
    QPushButton* dateRow_ = nullptr;
    QPushButton* timeRow_ = nullptr;
    QLabel* warning_ = nullptr;
};

} // namespace

ui::Dialog* openPreOrderDialog(QWidget* anyWidgetInWindow, const PreOrderInput& input,
                               const AppLocalizations& l10n, const AppLocale& locale,
                               std::function<void(std::optional<PreOrderChoice>)> done) {
    // Created without a parent and handed to Dialog::open() as its content. The guard tells the
    // later callbacks whether the form still exists.
    auto* form = new PreOrderForm(input, l10n, locale);
    QPointer<PreOrderForm> guard = form;
    // The choice is taken from the fields when a button is pressed, while
    // they still exist.
    auto chosen = std::make_shared<std::optional<PreOrderChoice>>();
    // Copied into a string so that the button handlers need not hold on to `l10n`.
    const QString invalidPhone = l10n.invalidPhoneNumber();
    // Makes the handler for one kind of confirmation. Returning false keeps the dialog open, true
    // lets it close. Each press overwrites `chosen`, so a refused press leaves it empty.
    auto confirmWith = [guard, chosen, invalidPhone](PreOrderChoice::Kind kind) {
        return [guard, chosen, invalidPhone, kind] {
            if (!guard)
                return false;
            *chosen = guard->choice(kind);
            // The buttons are enabled just when a date and a time are set, so an empty choice here
            // points to the phone number.
            if (!*chosen) {
                if (auto* bars = ui::SnackBarHost::of(guard))
                    bars->show(invalidPhone, ui::SnackKind::Error);
                return false;
            }
            return true;
        };
    };

    ui::DialogAction cancel(l10n.cancel(), false, ui::ButtonVariant::Text,
                            ui::ButtonTone::Primary, QStringLiteral("pre_order_cancel"));
    ui::DialogAction reserveOnly(l10n.reserveTableOnly(), true, ui::ButtonVariant::Outlined,
                                 ui::ButtonTone::Success, QStringLiteral("pre_order_reserve_only"));
    reserveOnly.onTriggered = confirmWith(PreOrderChoice::Kind::ReserveOnly);
    ui::DialogAction confirm(l10n.confirm(), true, ui::ButtonVariant::Filled,
                             ui::ButtonTone::Primary, QStringLiteral("pre_order_confirm"));
    confirm.onTriggered = confirmWith(PreOrderChoice::Kind::Confirm);

    ui::DialogOptions options;
    options.objectName = QStringLiteral("pre_order_dialog");
    // Room for the three buttons side by side on a wide screen.
    options.maxWidth = 600;
    // `chosen` is shared because this callback runs after the function has returned. The choice is
    // passed on when the result is true; otherwise the caller gets nothing.
    ui::Dialog* dialog = ui::Dialog::open(
        anyWidgetInWindow, l10n.reservation(), form, {cancel, reserveOnly, confirm},
        [chosen, done](const QVariant& result) {
            if (done)
                done(result.toBool() ? *chosen : std::nullopt);
        },
        options);
    // Icon and attach() need the opened dialog, since its buttons are created from the actions
    // above. value(1) gives nullptr when there is no second button.
    if (dialog && guard) {
        if (QPushButton* bookmark = dialog->actionButtons().value(1))
            bookmark->setIcon(ui::Icon::icon(ui::Icon::Check, QColor(Palette::teal)));
        guard->attach(dialog);
    }
    return dialog;
}

} // namespace talvorin
