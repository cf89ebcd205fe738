#pragma once

#include "screens/admin/store_record_rules.h"

#include <QList>

#include <memory>
#include <QWidget>

class QAbstractButton;
class QToolButton;

namespace talvorin {

class AppScope;

namespace admin {
class NotificationCard;
class StoreDataGate;
template <typename Card> class CardColumn;
} // namespace admin

/// The administrator's timed notifications for the guests: per notification
/// its message in five languages and the start and end of its time window.
///
/// Contracts:
/// - Opens in the loading state until the store status has arrived (save
///   disabled until then); while untouched it follows the store's list.
/// - Every notification keeps its identifier across saves: a stored one is
///   sent back, a new one (or a stored one without) gets one once.
/// - Adding or removing a notification keeps every other card as typed;
///   keys the page does not show go back unchanged.
/// - Without a connection a red snack bar says nothing was sent; a save
///   that went out is confirmed and the page stays open.
///
/// Element names: "edit_notifications_screen", "notifications_save",
/// "notifications_add"; per notification i "notification_<i>" with
/// "notification_delete_<i>", "notification_message_<i>_<lang>",
/// "notification_start_<i>", "notification_end_<i>".
class EditNotificationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EditNotificationsScreen(AppScope& scope, QWidget* parent = nullptr);
    ~EditNotificationsScreen() override;

    admin::StoreDataGate* gate() const { return gate_; }
    QList<admin::NotificationDraft> drafts() const;
    void addNotification();
    void removeNotification(int index);
    bool save();

private:
    void load(const nlohmann::ordered_json& notifications);
    admin::NotificationCard* makeCard(const admin::NotificationDraft& draft);

    AppScope& scope_;
    admin::StoreDataGate* gate_ = nullptr;
    QToolButton* saveAction_ = nullptr;
    QAbstractButton* addButton_ = nullptr;
    std::unique_ptr<admin::CardColumn<admin::NotificationCard>> cards_;
};

} // namespace talvorin
