/*
 * Shows the stored notifications as a column of editable cards and sends the whole list back on
 * save. The gate hands the stored list to load(), which builds one card per draft; a card keeps
 * that draft and lays its fields over it when asked for the current state. Edits, additions and
 * removals are reported to the gate with markEdited(). save() collects the drafts from the cards,
 * passes them to the socket and then calls markSaved(), so unsaved text lives in the cards alone.
 */
#include "screens/admin/edit_notifications_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/palette.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/admin_controls.h"
#include "screens/admin/admin_texts.h"
#include "screens/admin/record_controls.h"
#include "screens/admin/store_data_gate.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace talvorin {

namespace {

// Gives a fresh random identifier of 36 characters, hyphens included. load() passes the function
// itself to readNotifications(), while addNotification() passes one finished value.
QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

namespace admin {

/// One notification's card; it owns its fields.
class NotificationCard : public QFrame {
public:
    NotificationCard(const NotificationDraft& draft, const AppLocalizations& l10n,
                     std::function<void()> edited, QWidget* parent)
        : QFrame(parent)
        , draft_(draft)
        , edited_(std::move(edited)) {
        ui::StyleRoles::setCard(this, ui::CardVariant::Elevated);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(10);
        delete_ = addCardHeader(column, l10n.messages(), this);
        message_ = new LanguageFields(QStringLiteral("notification_message"), this);
        // The message and both times are filled in before their edited signals are connected, so
        // showing stored text does not count as an edit.
        message_->setTexts(draft.message);
        connect(message_, &LanguageFields::edited, this, [this] { edited_(); });
        column->addWidget(message_);
        column->addWidget(cardDivider(this));
        auto* times = new QHBoxLayout;
        times->setSpacing(12);
        start_ = new TextField(l10n.start() + QStringLiteral(" (ISO8601)"), QString(), 1, this);
        start_->setText(draft.startTime);
        end_ = new TextField(l10n.end() + QStringLiteral(" (ISO8601)"), QString(), 1, this);
        end_->setText(draft.endTime);
        for (TextField* field : {start_, end_}) {
            connect(field, &TextField::edited, this, [this] { edited_(); });
            times->addWidget(field, 1);
        }
        column->addLayout(times);
    }

    QToolButton* deleteButton() const { return delete_; }

    // The names carry the card's position, so they must be set again when it moves: once card 0 is
    // removed, notification_1 has to become notification_0.
    void setIndex(int index) {
        const QString i = QString::number(index);
        setObjectName(QStringLiteral("notification_") + i);
        delete_->setObjectName(QStringLiteral("notification_delete_") + i);
        message_->setPrefix(QStringLiteral("notification_message_") + i);
        start_->editor()->setObjectName(QStringLiteral("notification_start_") + i);
        end_->editor()->setObjectName(QStringLiteral("notification_end_") + i);
    }

    // Starts from a copy of the loaded draft, so whatever has no field on the card, such as the
    // identifier, is carried along. The times are taken as typed; their format is not checked
    // here.
    NotificationDraft draft() const {
        NotificationDraft out = draft_;
        out.message = message_->texts(draft_.message);
        out.startTime = start_->text();
        out.endTime = end_->text();
        return out;
    }

private:
    NotificationDraft draft_;
    // Called without a test on each field edit, so it must not be empty: an empty std::function
    // throws when called.
    std::function<void()> edited_;
    QToolButton* delete_ = nullptr;
    LanguageFields* message_ = nullptr;
    TextField* start_ = nullptr;
    TextField* end_ = nullptr;
};

} // namespace admin

EditNotificationsScreen::EditNotificationsScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("edit_notifications_screen"));
    const AppLocalizations& l10n = scope_.l10n();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new ui::AppBar(l10n.manageNotifications(), this);
    saveAction_ = bar->addAction(ui::Icon::Save, l10n.save(), QStringLiteral("notifications_save"),
                                 [this] { save(); });
    column->addWidget(bar);

    auto* body = new QWidget;
    cards_ =
        std::make_unique<admin::CardColumn<admin::NotificationCard>>(admin::cardListIn(body));
    addButton_ = admin::floatingAddButton(body, QStringLiteral("notifications_add"));
    connect(addButton_, &QAbstractButton::clicked, this, [this] { addNotification(); });

    gate_ = new admin::StoreDataGate(
        scope_, body,
        admin::StoreDataGate::statusRecord(scope_.socket(), "notifications",
                                           nlohmann::ordered_json::array()),
        [this](const nlohmann::ordered_json& stored) { load(stored); }, this);
    gate_->guard(saveAction_);
    gate_->guard(addButton_);
    column->addWidget(gate_, 1);
    // Started last because the callback runs load(), which needs cards_ in place, and the cards
    // report their edits to gate_.
    gate_->start();
}

// Defined here, where CardColumn is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
EditNotificationsScreen::~EditNotificationsScreen() = default;

admin::NotificationCard*
EditNotificationsScreen::makeCard(const admin::NotificationDraft& draft) {
    auto* card = new admin::NotificationCard(draft, scope_.l10n(),
                                             [this] { gate_->markEdited(); },
                                             cards_->parentWidget());
    // The card is found by pointer rather than by index, so the button still removes the right one
    // after other cards have gone.
    connect(card->deleteButton(), &QToolButton::clicked, this, [this, card] {
        if (cards_->remove(card))
            gate_->markEdited();
    });
    return card;
}

// Replaces every card, along with anything typed in it, and does not mark the page as edited.
void EditNotificationsScreen::load(const nlohmann::ordered_json& list) {
    cards_->clear();
    for (const admin::NotificationDraft& draft : admin::readNotifications(list, newId))
        cards_->append(makeCard(draft));
}

void EditNotificationsScreen::addNotification() {
    cards_->append(makeCard(admin::newNotification(Clock::now(), newId())));
    gate_->markEdited();
}

// An index outside the list is ignored and leaves the edited state alone: with three cards, 0 to 2
// work, while -1 and 3 do nothing.
void EditNotificationsScreen::removeNotification(int index) {
    if (index >= 0 && index < cards_->cards().size() && cards_->remove(cards_->cards()[index]))
        gate_->markEdited();
}

QList<admin::NotificationDraft> EditNotificationsScreen::drafts() const {
    return cards_->drafts();
}

bool EditNotificationsScreen::save() {
    // Before loading there are no stored entries in the cards, and saving would send an empty list
    // in place of the real one.
    if (!gate_->isLoaded())
        return false;
    const admin::AdminTexts texts = admin::AdminTexts::of(scope_.locale().locale());
    if (!admin::requireConnection(scope_.socket(), this, texts.notConnected))
        return false;
    scope_.socket().updateNotifications(admin::writeNotifications(drafts()));
    // Reached only after the list was handed to the socket, so a refused save leaves the page
    // marked as edited. The true returned below means handed over; no reply is looked at here.
    gate_->markSaved();
    if (ui::SnackBarHost* snack = ui::SnackBarHost::of(this))
        snack->show(texts.saved, ui::SnackKind::Success);
    return true;
}

} // namespace talvorin
