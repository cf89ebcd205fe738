/*
 * Edits dated exceptions to the schedule, one card per day with notes in five languages and a list
 * of opening ranges. The gate passes the stored list to load(), which builds the cards. Within a
 * card the notes stay in their text fields until draft() merges them, while the date and ranges
 * are written straight into draft_ by the pickers and then redrawn from it. Changes reach the gate
 * through markEdited(); save() gathers all drafts, hands them to the socket and closes the page.
 */
#include "screens/admin/edit_overrides_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/date_picker_dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/time_picker_dialog.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/record_controls.h"
#include "screens/admin/store_data_gate.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "services/timezone_helper.h"
#include "screens/admin/store_info_rules.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace talvorin {

using Json = nlohmann::ordered_json;

namespace admin {

namespace {

using Json = nlohmann::ordered_json;

/// The note fields in the order shown (stored in another order).
const QList<QPair<QString, QString>>& noteFields() {
    // The first text of each pair is the key in the draft's notes, in notes_ and in the object
    // names; the second is only the label. A note stored under some other key gets no field, but
    // draft() keeps it.
    static const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("zh"), QStringLiteral("简体中文")},
        {QStringLiteral("zh-Hant"), QStringLiteral("繁體中文")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
    };
    return fields;
}

} // namespace

/// Today in the store's zone: the day the store matches overrides against
/// (a terminal's own clock may be set to another zone).
QDate storeToday(const SocketService& socket) {
    // Starts from UTC so that the terminal's zone plays no part. At 23:30 UTC a store eight hours
    // ahead is already at 07:30 on the next day, and that next day is returned.
    const DateTime local =
        TimezoneHelper::utcToStoreLocal(Clock::now().toUtc(), storeZoneOf(socket.storeStatus()));
    return QDate(local.year(), local.month(), local.day());
}

/// One day's card. It owns its fields: adding or removing another day
/// leaves them as typed.
class OverrideCard : public QFrame {
public:
    // The localizations and the socket are kept as references and used long after construction, so
    // both must outlive the card.
    OverrideCard(const OverrideDraft& draft, const AppLocalizations& l10n,
                 const SocketService& socket, std::function<void()> edited, QWidget* parent)
        : QFrame(parent)
        , draft_(draft)
        , l10n_(l10n)
        , socket_(socket)
        , edited_(std::move(edited)) {
        ui::StyleRoles::setCard(this, ui::CardVariant::Elevated);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto* top = new QHBoxLayout;
        date_ = ui::StyleRoles::makeButton(QString(), ui::ButtonVariant::Text,
                                           ui::ButtonTone::Primary, this);
        date_->setIcon(ui::Icon::icon(ui::Icon::Calendar, QColor(ui::Palette::blue)));
        connect(date_, &QPushButton::clicked, this, [this] { pickDate(); });
        top->addWidget(date_);
        top->addStretch(1);
        delete_ = redIconButton(ui::Icon::Delete, this);
        top->addWidget(delete_);
        column->addLayout(top);
        column->addWidget(cardDivider(this));
        auto* noteTitle = new QLabel(l10n.note(), this);
        noteTitle->setFont(ui::appFont(14, true));
        column->addWidget(noteTitle);
        for (const auto& [language, label] : noteFields()) {
            auto* field = new TextField(label, QString(), 1, this);
            // A language missing from the draft shows as an empty field, and draft() later adds it
            // with empty text. Filling the field before connecting its signal keeps this from
            // counting as an edit.
            field->setText(draft_.note.value(language));
            connect(field, &TextField::edited, this, [this] { edited_(); });
            notes_.insert(language, field);
            column->addWidget(field);
        }
        column->addWidget(cardDivider(this));
        auto* hoursRow = new QHBoxLayout;
        auto* hoursTitle = new QLabel(l10n.hours(), this);
        hoursTitle->setFont(ui::appFont(14, true));
        hoursRow->addWidget(hoursTitle);
        hoursRow->addStretch(1);
        addHours_ = ui::StyleRoles::makeButton(l10n.addItem(), ui::ButtonVariant::Text,
                                               ui::ButtonTone::Primary, this);
        addHours_->setIcon(ui::Icon::icon(ui::Icon::Add, QColor(ui::Palette::blue)));
        connect(addHours_, &QPushButton::clicked, this, [this] {
            // The range goes into draft_ first because rebuildHours() draws only what it finds
            // there.
            draft_.hours.append(defaultOverrideRange());
            edited_();
            rebuildHours();
        });
        hoursRow->addWidget(addHours_);
        column->addLayout(hoursRow);
        hoursBox_ = new QVBoxLayout;
        hoursBox_->setSpacing(6);
        column->addLayout(hoursBox_);
        // Has to come after date_ and hoursBox_ are created, as it writes to both. It also gives
        // the date button its first text.
        rebuildHours();
    }

    QToolButton* deleteButton() const { return delete_; }

    /// Names its controls after its place in the list.
    void setIndex(int index) {
        // Kept because the hour rows are made anew after each change of a range and must then be
        // named without another call to setIndex().
        index_ = index;
        const QString i = QString::number(index);
        setObjectName(QStringLiteral("override_") + i);
        date_->setObjectName(QStringLiteral("override_date_") + i);
        delete_->setObjectName(QStringLiteral("override_delete_") + i);
        addHours_->setObjectName(QStringLiteral("override_add_hours_") + i);
        // On card 2 the field for traditional Chinese becomes override_note_2_zh-Hant.
        for (auto it = notes_.begin(); it != notes_.end(); ++it)
            it.value()->editor()->setObjectName(QStringLiteral("override_note_%1_%2")
                                                    .arg(i, it.key()));
        nameHourRows();
    }

    // Only the notes need merging, since the pickers and range buttons have already changed the
    // date and hours in draft_. Starting from a copy also carries along whatever the card does not
    // show.
    OverrideDraft draft() const {
        OverrideDraft out = draft_;
        for (auto it = notes_.begin(); it != notes_.end(); ++it)
            out.note.insert(it.key(), it.value()->text());
        return out;
    }

private:
    void refreshDate() { date_->setText(l10n_.date() + QStringLiteral(": ") + draft_.date); }

    void pickDate() {
        // The limits count from the store's day, not the terminal's: 365 days back and 730 days
        // ahead. The same two limits go to pickerDateOf(), which works out the day the dialog
        // starts on.
        const QDate now = storeToday(socket_);
        const QDate first = now.addDays(-365);
        const QDate last = now.addDays(730);
        // The card can be deleted while the dialog is open, for example when load() replaces all
        // cards, so the callback must test the pointer before touching anything.
        QPointer<OverrideCard> self = this;
        ui::DatePickerDialog::open(this, pickerDateOf(draft_.date, now, first, last), first, last,
                                   [self](std::optional<QDate> picked) {
                                       // A dialog closed without a choice gives no date; the draft
                                       // stays as it is and the page is not marked as edited.
                                       if (!self || !picked)
                                           return;
                                       self->draft_.date = dateText(*picked);
                                       self->edited_();
                                       // Comes after the new date is stored, since the button's
                                       // text is read back from draft_.
                                       self->refreshDate();
                                   });
    }

    // Changes one end of one range: open selects the first time of the pair, otherwise the second
    // is used. The range number is tested now and again when the answer arrives, because the list
    // may have become shorter in between.
    void pickTime(int range, bool open) {
        if (range >= draft_.hours.size())
            return;
        const QString current = open ? draft_.hours[range].first : draft_.hours[range].second;
        QPointer<OverrideCard> self = this;
        ui::TimePickerDialog::open(this, pickerTimeOf(current),
                                   [self, range, open](std::optional<QTime> picked) {
                                       if (!self || !picked || range >= self->draft_.hours.size())
                                           return;
                                       // The reference is taken only now, from the current list;
                                       // one taken before the dialog opened could dangle after
                                       // ranges were added or removed.
                                       QString& field = open ? self->draft_.hours[range].first
                                                             : self->draft_.hours[range].second;
                                       field = timeText(*picked);
                                       self->edited_();
                                       self->rebuildHours();
                                   });
    }

    // Draws the date and all range rows from draft_, so it must run after each change to the
    // hours. Nothing is read back from the old rows.
    void rebuildHours() {
        refreshDate();
        // A few rows at most: they are made again whenever a range changes.
        while (QLayoutItem* item = hoursBox_->takeAt(0)) {
            // A rebuild can start from a click on a button inside one of these rows. Deleting the
            // row at once would destroy the button while its signal is still being handled, so
            // deletion waits for the event loop and hiding removes the row from view straight
            // away.
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            // takeAt() hands over the layout item, which is separate from the widget it holds and
            // has to be deleted here.
            delete item;
        }
        // The old pointers lead to rows about to be deleted, and nameHourRows() below would
        // otherwise still write to them.
        hourRows_.clear();
        if (draft_.hours.isEmpty()) {
            // No range: closed all day, said in words rather than left blank.
            auto* closed = new QLabel(l10n_.closed(), this);
            closed->setObjectName(QStringLiteral("override_closed"));
            ui::StyleRoles::setTextColor(closed, QColor(ui::Palette::red));
            hoursBox_->addWidget(closed);
        }
        for (int j = 0; j < draft_.hours.size(); ++j) {
            auto* row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* open = new PickerRow(l10n_.open(), PickerRow::Kind::Time, QString(), row);
            open->setValue(draft_.hours[j].first, QString());
            // With the clear buttons hidden, a row offers no way to empty one end of a range; the
            // remove button takes away the pair.
            open->clearButton()->hide();
            auto* close = new PickerRow(l10n_.close(), PickerRow::Kind::Time, QString(), row);
            close->setValue(draft_.hours[j].second, QString());
            close->clearButton()->hide();
            QToolButton* remove = redIconButton(ui::Icon::RemoveCircle, row);
            line->addWidget(open, 1);
            line->addWidget(close, 1);
            line->addWidget(remove);
            // Each row remembers its position by value. That holds because a removal rebuilds all
            // rows: after range 1 of 0, 1 and 2 is removed, the former range 2 is drawn again as
            // 1.
            connect(open, &PickerRow::tapped, this, [this, j] { pickTime(j, true); });
            connect(close, &PickerRow::tapped, this, [this, j] { pickTime(j, false); });
            connect(remove, &QToolButton::clicked, this, [this, j] {
                // Removing the last remaining range leaves the list empty, and the rebuild then
                // shows the closed label.
                if (j < draft_.hours.size())
                    draft_.hours.removeAt(j);
                edited_();
                rebuildHours();
            });
            hoursBox_->addWidget(row);
            hourRows_.append({open, close, remove});
        }
        nameHourRows();
    }

    // Runs from both setIndex() and rebuildHours(), as the card's place and the rows can change
    // independently. The third range on card 1 gets override_open_1_2, both numbers counting from
    // 0.
    void nameHourRows() {
        for (int j = 0; j < hourRows_.size(); ++j) {
            const QString suffix = QStringLiteral("%1_%2").arg(index_).arg(j);
            hourRows_[j].open->setObjectName(QStringLiteral("override_open_") + suffix);
            hourRows_[j].close->setObjectName(QStringLiteral("override_close_") + suffix);
            hourRows_[j].remove->setObjectName(QStringLiteral("override_remove_hours_") + suffix);
        }
    }

    // Holds the controls of one range so they can be renamed later. The pointers do not own them;
    // their row widget does, as their Qt parent.
    struct HourRow {
        PickerRow* open;
        PickerRow* close;
        QToolButton* remove;
    };

    // Current for the date and the ranges, but the notes in it stay as loaded; use draft() for the
    // full state.
    OverrideDraft draft_;
    const AppLocalizations& l10n_;
    const SocketService& socket_;
    std::function<void()> edited_;
    // Stays 0 until setIndex() is called, so the rows built in the constructor carry provisional
    // names.
    int index_ = 0;
    QPushButton* date_ = nullptr;
    QToolButton* delete_ = nullptr;
    QPushButton* addHours_ = nullptr;
    // Sorted by language code, which does not affect the order on screen; that comes from
    // noteFields().
    QMap<QString, TextField*> notes_;
    QVBoxLayout* hoursBox_ = nullptr;
    QList<HourRow> hourRows_;
};

} // namespace admin

EditOverridesScreen::EditOverridesScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_overrides_screen"));
    const AppLocalizations& l10n = scope_.l10n();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(l10n.editSchedule(), this);
    saveAction_ = bar->addAction(ui::Icon::Save, QString(), QStringLiteral("overrides_save"),
                                 [this] { save(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    cards_ = std::make_unique<admin::CardColumn<admin::OverrideCard>>(admin::cardListIn(body));
    addButton_ = admin::floatingAddButton(body, QStringLiteral("overrides_add"));
    connect(static_cast<QAbstractButton*>(addButton_), &QAbstractButton::clicked, this,
            [this] { addDay(); });

    gate_ = new admin::StoreDataGate(
        scope_, body,
        admin::StoreDataGate::statusRecord(scope_.socket(), "allOverrides", Json::array()),
        [this](const Json& overrides) { load(overrides); }, this);
    gate_->guard(saveAction_);
    gate_->guard(addButton_);
    column->addWidget(gate_, 1);
    // Everything load() and the cards use must exist by now, so this is the last step.
    gate_->start();
}

EditOverridesScreen::~EditOverridesScreen() = default;

// Builds and connects a card but does not add it to the column; the caller appends it. Both
// callbacks look up gate_ when they run, and deletion goes by pointer because positions shift.
admin::OverrideCard* EditOverridesScreen::makeCard(const admin::OverrideDraft& draft) {
    auto* card = new admin::OverrideCard(draft, scope_.l10n(), scope_.socket(),
                                         [this] { gate_->markEdited(); }, cards_->parentWidget());
    connect(card->deleteButton(), &QToolButton::clicked, this, [this, card] {
        if (cards_->remove(card))
            gate_->markEdited();
    });
    return card;
}

// Throws away the present cards and whatever was typed in them, then builds new ones in the order
// readOverrides() returns. The edited state is left alone.
void EditOverridesScreen::load(const nlohmann::ordered_json& overrides) {
    cards_->clear();
    for (const admin::OverrideDraft& draft : admin::readOverrides(overrides))
        cards_->append(makeCard(draft));
}

void EditOverridesScreen::addDay() {
    // Begins with the store's current day, so a terminal in another zone does not propose the
    // wrong date. The card goes to the end of the column, wherever its date would fall among the
    // others.
    cards_->append(makeCard(admin::newOverride(admin::storeToday(scope_.socket()))));
    gate_->markEdited();
}

// Marks the page as edited only if a card was really removed; a negative index or one past the end
// has no effect.
void EditOverridesScreen::removeDay(int index) {
    if (index >= 0 && index < cards_->cards().size() && cards_->remove(cards_->cards()[index]))
        gate_->markEdited();
}

QList<admin::OverrideDraft> EditOverridesScreen::drafts() const {
    return cards_->drafts();
}

void EditOverridesScreen::save() {
    // Without this test, a save before the stored days arrive would send an empty list over them.
    // This return and the one for a missing connection both leave the page open with its cards as
    // typed.
    if (!gate_->isLoaded())
        return;
    const admin::AdminTexts texts = admin::AdminTexts::of(scope_.locale().locale());
    if (!admin::requireConnection(scope_.socket(), this, texts.notConnected))
        return;
    scope_.socket().updateOverrides(admin::writeOverrides(drafts()));
    // The page is marked as saved before it is popped, so it does not leave the stack still
    // counted as edited. Popping comes last, as nothing here may rely on the screen afterwards.
    gate_->markSaved();
    ui::PageStack::popFrom(this);
}

} // namespace talvorin
