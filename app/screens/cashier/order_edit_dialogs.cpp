/*
 * Opens the dialogs with which the cashier changes an existing order: adding a dish, deleting a
 * line or the whole order, and editing the customer's details. Each entry point returns at once on
 * a null context, and what the cashier confirms goes to the scope's SocketService. Since the
 * answer comes long after the opening function has returned, the callbacks carry copies of ids or
 * of the order and watch the opening widget through a QPointer. Adding, deleting an order and
 * editing then call the caller back through a short delayed follow-up, while deleting a line hands
 * over an outcome that reportDeletion can turn into a message.
 */
#include "screens/cashier/order_edit_dialogs.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "models/buffet.h"
#include "models/money.h"
#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/typography.h"
#include "screens/cashier/cashier_controls.h"
#include "screens/cashier/order_edit_rules.h"
#include "screens/cashier/recent_orders_rules.h"
#include "services/locale_provider.h"
#include "services/timezone_helper.h"
#include "widgets/list_entry_button.h"
#include "widgets/options_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin::cashier {

namespace P = ui::Palette;

namespace {

// Delay before the caller's onAdded, onDeleted or onUpdated runs, counted from the moment the
// request was handed to the socket, not from an answer to it.
constexpr int kFollowUpMs = 300;
// Display time in milliseconds for the locked-order messages and for the deletion outcomes of
// reportDeletion; the other snacks here use the host's default.
constexpr int kLockSnackMs = 4000;

/// Runs `callback` 300 ms from now, unless `context` is gone by then.
void followUp(QWidget* context, std::function<void()> callback) {
    // Calling an empty std::function throws, so callers may leave the callback out. A QPointer
    // whose widget has been destroyed arrives here as null and ends the same way.
    if (!callback || !context)
        return;
    // With the context as receiver, Qt drops the pending call if that widget is destroyed during
    // the wait, so the callback never runs on behalf of a dead screen.
    QTimer::singleShot(kFollowUpMs, context, std::move(callback));
}

// Cancel buttons pass an empty QVariant as result and confirm buttons pass true. The result
// handlers below rely on this: toBool() on an empty variant is false, so cancelling falls into
// their early return.
ui::DialogAction action(const QString& text, const QVariant& result, ui::ButtonVariant variant,
                        ui::ButtonTone tone, const QString& name) {
    return ui::DialogAction(text, result, variant, tone, name);
}

/// The price of a dish row: "¥1200", or the list price struck through and
/// the discount price in bold blue.
QString priceMarkup(const MenuItem& item) {
    // Escaped because the text ends up in a rich text label, where a raw special character would
    // be read as markup.
    const QString list = money::yen(item.price).toHtmlEscaped();
    if (!item.discountPrice)
        return list;
    // With a list price of 1200 and a discount price of 1000, the 1200 comes first, struck
    // through, then two non-breaking spaces that HTML would not collapse, then the 1000 in bold.
    // The colour comes from the palette as a hex name.
    return QStringLiteral("<s>") + list + QStringLiteral("</s>&nbsp;&nbsp;<b><span style=\"color:") +
           QColor(P::blue700).name() + QStringLiteral("\">") +
           money::yen(*item.discountPrice).toHtmlEscaped() + QStringLiteral("</span></b>");
}

} // namespace

// ---- adding a dish ------------------------------------------------------------------

void showAddItemDialog(QWidget* context, AppScope& scope, const QString& orderId,
                       bool isTakeaway, std::function<void()> onAdded) {
    if (!context)
        return;
    const AppLocalizations& l10n = scope.l10n();
    const AppLocale locale = scope.locale().locale();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("add_item_list"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Rows are collected first and connected after the dialog is open, because each click handler
    // needs the dialog to close it. The pair holds a copy of the dish, so a later change of the
    // menu does not reach an open dialog.
    QList<std::pair<ListEntryButton*, MenuItem>> rows;
    for (const MenuItem& item : scope.socket().menu()) {
        auto* row = new ListEntryButton(ui::Icon::icon(ui::Icon::Restaurant, QColor(P::blueGrey)),
                                        item.getName(locale), QStringLiteral("x"), content);
        row->setObjectName(QStringLiteral("add_item_") + item.id);
        // Set explicitly, because a price without a discount has no tags in it and Qt's own
        // detection could take it for plain text and show an escape literally.
        row->subtitleLabel()->setTextFormat(Qt::RichText);
        row->subtitleLabel()->setText(priceMarkup(item));
        row->setMinimumHeight(60);
        column->addWidget(row);
        rows.append({row, item});
    }

    ui::DialogOptions options;
    options.objectName = QStringLiteral("add_item_dialog");
    options.maxWidth = 560;
    // Cancel is the sole button and there is no result handler: the choice is made by clicking a
    // row.
    ui::Dialog* dialog = ui::Dialog::open(
        context, l10n.addItem(), content,
        {action(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                QStringLiteral("add_item_cancel"))},
        {}, options);
    if (!dialog)
        return;

    SocketService* socket = &scope.socket();
    const QStringList buffet = socket->buffetItemIds();
    QPointer<QWidget> opener(context);
    for (const auto& [row, item] : rows) {
        // The dialog is the connection's context, so the handlers end with it. The dish and the
        // ids are captured by value, but l10n by reference, so the localizations must outlive the
        // dialog.
        QObject::connect(row, &QAbstractButton::clicked, dialog,
                         [dialog, socket, opener, orderId, isTakeaway, onAdded, item, buffet,
                          locale, &l10n] {
                             // Closed before anything else, so that the options dialog opens over
                             // the original screen and not on top of the dish list.
                             dialog->close(true);
                             // Shared last step of both paths below. It captures everything by
                             // value because the options dialog may call it long after this click
                             // handler has returned.
                             auto add = [socket, opener, orderId, isTakeaway, onAdded,
                                         item](const std::optional<TextMap>& selection) {
                                 socket->addItem(orderId, item, isTakeaway, selection);
                                 followUp(opener, onAdded);
                             };
                             // A dish counts as having options when its default selection is not
                             // empty. One with an empty default selection is added at once, with
                             // nullopt in place of a selection.
                             const bool hasOptions =
                                 !defaultOptionSelection(item).isEmpty();
                             if (!hasOptions) {
                                 add(std::nullopt);
                                 return;
                             }
                             // The options dialog needs a widget to open on. The direct path above
                             // has no such need: it sends the dish even if the opener is gone, and
                             // then merely skips the follow-up.
                             if (!opener)
                                 return;
                             showOptionsDialog(opener, item, false, locale, l10n,
                                               [add](const std::optional<TextMap>& selection) {
                                                   // No selection means that nothing is added. This
                                                   // differs from the direct path, where nullopt is
                                                   // passed on purpose for a dish without options.
                                                   if (selection)
                                                       add(selection);
                                               });
                         });
    }
}

// ---- deleting -----------------------------------------------------------------------

void reportDeletion(QWidget* context, AppScope& scope, SocketService::DeletionOutcome outcome) {
    using Outcome = SocketService::DeletionOutcome;
    // An accepted deletion needs no message, so this function can be given every outcome as it
    // comes.
    if (!context || outcome == Outcome::accepted)
        return;
    const AppLocale locale = scope.locale().locale();
    ui::SnackBarHost* host = ui::SnackBarHost::of(context);
    // There is no default branch, so a compiler that warns about unhandled enum values points here
    // when an outcome is added.
    switch (outcome) {
    case Outcome::refused:
        host->show(deletionRefusedText(locale), ui::SnackKind::Error, kLockSnackMs);
        return;
    case Outcome::notSent:
        host->show(deletionNotSentText(locale), ui::SnackKind::Error, kLockSnackMs);
        return;
    // A warning and not an error: without an answer it is not known whether the deletion took
    // place.
    case Outcome::unanswered:
        host->show(deletionUnknownText(locale), ui::SnackKind::Warning, kLockSnackMs);
        return;
    case Outcome::accepted:
        return;
    }
}

// Asks first, then requests the deletion of a single line. Nothing is shown here about the result;
// the outcome goes to `done`, which may be empty and is not called when the cashier cancels.
void confirmDeleteItem(QWidget* context, AppScope& scope, const QString& orderId,
                       const QString& lineId,
                       std::function<void(SocketService::DeletionOutcome)> done) {
    if (!context)
        return;
    const AppLocalizations& l10n = scope.l10n();
    ui::DialogOptions options;
    options.objectName = QStringLiteral("delete_line_dialog");
    options.maxWidth = 420;
    auto* text = makeText(l10n.areYouSureDelete(), 15, QColor(P::grey800), nullptr);
    text->setWordWrap(true);
    SocketService* socket = &scope.socket();
    QPointer<QWidget> opener(context);
    ui::Dialog::open(
        context, l10n.deleteLabel(), text,
        {action(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                QStringLiteral("dialog_cancel_button")),
         action(l10n.deleteLabel(), true, ui::ButtonVariant::Text, ui::ButtonTone::Error,
                QStringLiteral("dialog_ok_button"))},
        [socket, opener, orderId, lineId, done](const QVariant& result) {
            if (!result.toBool())
                return;
            // The socket call takes a list of line ids, here with one entry. The order and line
            // ids were copied into the handler, as the caller's references may no longer be valid
            // when the dialog is answered.
            socket->deleteItems(orderId, {lineId}, opener,
                                [done](SocketService::DeletionOutcome outcome) {
                                    if (done)
                                        done(outcome);
                                });
        },
        options);
}

// Unlike the deletion of a line, this checks the completion lock before asking, and its callback
// takes no outcome: `onDeleted` runs a moment after the request has been sent.
void confirmDeleteOrder(QWidget* context, AppScope& scope, const Order& order,
                        std::function<void()> onDeleted) {
    if (!context)
        return;
    // A locked order gets the refusal message in place of the question, so the cashier is never
    // asked to confirm something that would not be carried out.
    if (order.isLockedAfterCompletion(Clock::now())) {
        ui::SnackBarHost::of(context)->show(lockedOrderDeletionText(), ui::SnackKind::Error,
                                            kLockSnackMs);
        return;
    }
    const AppLocalizations& l10n = scope.l10n();
    ui::DialogOptions options;
    options.objectName = QStringLiteral("delete_order_dialog");
    options.maxWidth = 420;
    options.titleIcon = ui::Icon::icon(ui::Icon::Warning, QColor(P::red));
    auto* text = makeText(l10n.areYouSureDelete() + QStringLiteral("\n(") +
                              l10n.orderNumber(order.id) + QLatin1Char(')'),
                          15, QColor(P::grey800), nullptr);
    text->setWordWrap(true);
    SocketService* socket = &scope.socket();
    QPointer<QWidget> opener(context);
    // The id and the finished snack text are taken now, so the handler needs neither the caller's
    // order nor the localizations when the answer comes.
    const QString orderId = order.id;
    const QString snack = l10n.orderNumber(order.id) + QLatin1Char(' ') + l10n.deleteLabel();
    ui::Dialog::open(
        context, l10n.deleteLabel(), text,
        {action(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                QStringLiteral("dialog_cancel_button")),
         action(l10n.deleteLabel(), true, ui::ButtonVariant::Filled, ui::ButtonTone::Error,
                QStringLiteral("dialog_ok_button"))},
        [socket, opener, orderId, snack, onDeleted](const QVariant& result) {
            // The opener is tested before the request, because the snack below is shown on its
            // host. If the opener is gone, the order is not deleted even though the cashier
            // confirmed.
            if (!result.toBool() || !opener)
                return;
            socket->deleteOrder(orderId);
            ui::SnackBarHost::of(opener)->show(snack, ui::SnackKind::Neutral);
            followUp(opener, onDeleted);
        },
        options);
}

// ---- the customer's details ---------------------------------------------------------------

namespace {

/// The details form; it holds the chosen reservation slot while it is open.
class EditInfoForm : public QWidget {
public:
    // Fills the fields from the order and converts its reservation into the store's zone. A
    // missing name or phone gives an empty field, a missing seat count gives "0". The order itself
    // is not kept; the confirm handler has its own copy to compare with.
    EditInfoForm(const Order& order, const QString& zone, const AppLocalizations& l10n,
                 const AppLocale& locale)
        : zone_(zone)
        , l10n_(l10n)
        , locale_(locale)
        , slot_(storeSlotOf(order, zone)) {
        setObjectName(QStringLiteral("edit_info_form"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        name = field(column, l10n.customerName(), order.customerName.value_or(QString()),
                     QStringLiteral("edit_info_name"));
        phone = field(column, l10n.phoneNumber(), order.phoneNumber.value_or(QString()),
                      QStringLiteral("edit_info_phone"));
        // A hint for on-screen keyboards, not a check: other characters can still be typed or
        // pasted. The number is checked in detailsUpdate on confirming. The same goes for the
        // seats field below.
        phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        seats = field(column, l10n.needSeats(), QString::number(order.needSeats.value_or(0)),
                      QStringLiteral("edit_info_seats"));
        seats->setInputMethodHints(Qt::ImhDigitsOnly);

        column->addSpacing(8);
        column->addWidget(makeText(l10n.reservationTime(), 14, QColor(P::grey800), this, true));
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("edit_info_slot_box"));
        ui::StyleRoles::setCard(box, ui::CardVariant::Outlined);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(12, 8, 8, 8);
        boxRow->addWidget(makeIconLabel(ui::Icon::Clock, QColor(P::blueGrey), 20, box));
        slotLabel_ = makeText(QString(), 16, QColor(P::grey600), box, true);
        slotLabel_->setObjectName(QStringLiteral("edit_info_slot"));
        boxRow->addWidget(slotLabel_, 1);
        clear_ = new QToolButton(box);
        clear_->setObjectName(QStringLiteral("edit_info_clear"));
        clear_->setIcon(ui::Icon::icon(ui::Icon::Close, QColor(P::grey600)));
        clear_->setIconSize(QSize(18, 18));
        clear_->setAutoRaise(true);
        clear_->setToolTip(l10n.cancel());
        // Clears date and time together; there is no button to clear one of them alone.
        connect(clear_, &QToolButton::clicked, this, [this] {
            slot_ = {};
            refresh();
        });
        boxRow->addWidget(clear_);
        column->addWidget(box);

        auto* pickers = new QHBoxLayout;
        pickers->setSpacing(8);
        date_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Outlined,
                                           ui::ButtonTone::Primary, this);
        date_->setObjectName(QStringLiteral("edit_info_date"));
        date_->setIcon(ui::Icon::icon(ui::Icon::Calendar, QColor(P::blue700)));
        time_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Outlined,
                                           ui::ButtonTone::Primary, this);
        time_->setObjectName(QStringLiteral("edit_info_time"));
        time_->setIcon(ui::Icon::icon(ui::Icon::Clock, QColor(P::blue700)));
        pickers->addWidget(date_, 1);
        pickers->addWidget(time_, 1);
        column->addLayout(pickers);
        connect(date_, &QPushButton::clicked, this, [this] { pickDate(); });
        connect(time_, &QPushButton::clicked, this, [this] { pickTime(); });
        // Has to come last, since refresh() writes to the label, the clear button and both picker
        // buttons, which are null until created above.
        refresh();
    }

    const StoreSlot& slot() const { return slot_; }

    // Public because the confirm handler reads their text directly. The slot has no editable field
    // of its own and is read through slot().
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* seats = nullptr;

private:
    QLineEdit* field(QVBoxLayout* column, const QString& label, const QString& value,
                     const QString& objectName) {
        column->addWidget(makeText(label, 13, QColor(P::grey700), this));
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(objectName);
        edit->setFont(ui::appFont(15));
        edit->setMinimumHeight(40);
        column->addWidget(edit);
        return edit;
    }

    // Current time in the store's zone, not the device's. For a store nine hours ahead of UTC,
    // 20:00 UTC on the 1st is 05:00 on the 2nd, so the calendar opens on the 2nd.
    DateTime storeNow() const { return TimezoneHelper::utcToStoreLocal(Clock::now().toUtc(), zone_); }

    // Brings all widgets of the reservation in line with slot_. Every change of slot_ after
    // construction must be followed by this call, or the form shows one time and submits another.
    void refresh() {
        const std::optional<QString> text = slotText(slot_);
        slotLabel_->setText(text.value_or(l10n_.notSet()));
        setTextColor(slotLabel_, QColor(text ? P::blue900 : P::grey600));
        // One part is enough: with a date and no time yet, the button is shown so that the
        // half-filled slot can be dropped.
        clear_->setVisible(slot_.date || slot_.time);
        date_->setText(slot_.date ? dateText(*slot_.date) : l10n_.selectDate());
        time_->setText(slot_.time ? timeText(*slot_.time) : l10n_.selectTime());
    }

    void pickDate() {
        // Read once when the picker opens and captured by the handler, so that the preselected day
        // and the later withDate() call work from the same moment, even if midnight passes in
        // between.
        const DateTime now = storeNow();
        const QDate today(now.year(), now.month(), now.day());
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("edit_info_calendar"));
        // Month and day names in the UI language.
        calendar->setLocale(QLocale(locale_.languageCode + (locale_.isTraditionalChinese()
                                                                ? QStringLiteral("_TW")
                                                                : QString())));
        // The range is set before the selected date, as the calendar keeps its selection within
        // the range in force.
        const auto [first, last] = pickerRange(today);
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(slot_.date.value_or(today));
        calendar->setGridVisible(false);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setMinimumSize(320, 260);
        // The picker's handler runs later, when the form or the calendar may already have been
        // destroyed; both are therefore watched and tested before use.
        QPointer<EditInfoForm> self(this);
        ui::DialogOptions options;
        options.objectName = QStringLiteral("edit_info_date_picker");
        options.maxWidth = 400;
        ui::Dialog::open(
            this, l10n_.selectDate(), calendar,
            {action(l10n_.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                    QStringLiteral("picker_cancel")),
             action(l10n_.confirm(), true, ui::ButtonVariant::Filled, ui::ButtonTone::Primary,
                    QStringLiteral("picker_ok"))},
            [self, calendar = QPointer<QCalendarWidget>(calendar), now](const QVariant& result) {
                if (!result.toBool() || !self || !calendar)
                    return;
                // Until this point the choice lives in the calendar alone, so cancelling leaves
                // slot_ as it was.
                self->slot_ = withDate(self->slot_, calendar->selectedDate(), now);
                self->refresh();
            },
            options);
    }

    void pickTime() {
        const DateTime now = storeNow();
        auto* edit = new QTimeEdit;
        edit->setObjectName(QStringLiteral("edit_info_time_field"));
        edit->setDisplayFormat(QStringLiteral("HH:mm"));
        edit->setFont(ui::appFont(22, true));
        edit->setMinimumHeight(48);
        // Starts from the time already chosen, otherwise from the store's current hour and minute,
        // with the seconds left out to match the display format.
        edit->setTime(slot_.time.value_or(QTime(now.hour(), now.minute())));
        QPointer<EditInfoForm> self(this);
        ui::DialogOptions options;
        options.objectName = QStringLiteral("edit_info_time_picker");
        options.maxWidth = 320;
        ui::Dialog::open(
            this, l10n_.selectTime(), edit,
            {action(l10n_.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                    QStringLiteral("picker_cancel")),
             action(l10n_.confirm(), true, ui::ButtonVariant::Filled, ui::ButtonTone::Primary,
                    QStringLiteral("picker_ok"))},
            [self, edit = QPointer<QTimeEdit>(edit), now](const QVariant& result) {
                if (!result.toBool() || !self || !edit)
                    return;
                self->slot_ = withTime(self->slot_, edit->time(), now);
                self->refresh();
            },
            options);
    }

    const QString zone_;
    // A reference, so the localizations must outlive the form; refresh() and both pickers read
    // from it.
    const AppLocalizations& l10n_;
    const AppLocale locale_;
    // The reservation as chosen so far, in store time. Date and time are each optional, so it can
    // be empty or half filled.
    StoreSlot slot_;
    QLabel* slotLabel_ = nullptr;
    QToolButton* clear_ = nullptr;
    QPushButton* date_ = nullptr;
    QPushButton* time_ = nullptr;
};

} // namespace

// Refuses a locked order with a message, otherwise opens the form. Checking and sending happen in
// the confirm button's own handler, which is why the dialog gets no result handler at the end.
void showEditInfoDialog(QWidget* context, AppScope& scope, const Order& order,
                        std::function<void()> onUpdated) {
    if (!context)
        return;
    if (order.isLockedAfterCompletion(Clock::now())) {
        ui::SnackBarHost::of(context)->show(lockedEditText(), ui::SnackKind::Error, kLockSnackMs);
        return;
    }
    const AppLocalizations& l10n = scope.l10n();
    SocketService* socket = &scope.socket();
    // Taken once and used both to fill the form and to evaluate it, so that an untouched slot is
    // read back in the same zone even if the store status changes while the dialog is open.
    const QString zone = storeZone(socket->storeStatus());
    auto* form = new EditInfoForm(order, zone, l10n, scope.locale().locale());
    QPointer<EditInfoForm> formGuard(form);
    QPointer<QWidget> opener(context);

    ui::DialogAction confirm = action(l10n.confirm(), true, ui::ButtonVariant::Filled,
                                      ui::ButtonTone::Primary, QStringLiteral("edit_info_confirm"));
    const AppLocalizations* texts = &l10n;
    // Returns true once the update has been sent, and false if the form is gone or the phone
    // number was rejected. The order is captured by value, so the input is compared with the order
    // as it was when the dialog opened.
    confirm.onTriggered = [formGuard, opener, socket, order, zone, onUpdated, texts]() {
        if (!formGuard)
            return false;
        const DetailsInput input{formGuard->name->text(), formGuard->phone->text(),
                                 formGuard->seats->text(), formGuard->slot()};
        // Works out what to send from the raw texts and the slot. The phone verdict must be looked
        // at before the rest of the result is used.
        const DetailsUpdate update = detailsUpdate(order, input, zone);
        if (update.invalidPhone) {
            // Shown on the form's own host and not the opener's, as the form is what the cashier
            // has to correct.
            ui::SnackBarHost::of(formGuard)->show(texts->invalidPhoneNumber(),
                                                  ui::SnackKind::Error);
            return false;
        }
        // Sent even if the opener has gone; in that case followUp() just leaves out the callback.
        socket->updateOrderInfo(order.id, update.needSeats, update.info);
        followUp(opener, onUpdated);
        return true;
    };
    ui::DialogOptions options;
    options.objectName = QStringLiteral("edit_info_dialog");
    options.maxWidth = 480;
    ui::Dialog::open(context, l10n.orderDetails() + QStringLiteral(" - #") + order.id, form,
                     {action(l10n.cancel(), {}, ui::ButtonVariant::Text, ui::ButtonTone::Primary,
                             QStringLiteral("edit_info_cancel")),
                      confirm},
                     {}, options);
}

} // namespace talvorin::cashier
