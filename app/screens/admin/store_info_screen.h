#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace talvorin {

class AppScope;
class CoalescedCall;

namespace ui {
class AppBar;
} // namespace ui

namespace admin {
class InfoCard;
} // namespace admin

/// The page where anyone at a terminal reads how to reach the store,
/// whether it is open, its weekly hours and coming schedule changes in the
/// store's zone, and how to park and pay; for an administrator it is also
/// the entrance to the store's record editors.
///
/// Contracts:
/// - The time zone, hours and coming-changes cards and the editor buttons
///   follow the connection service's store status (one refresh per
///   event-loop turn after changes) and the UI language.
/// - The six editor buttons show only while the terminal holds the role
///   "admin" that the store confirmed at login (SocketService::confirmedRole);
///   a role set only on this terminal shows none.
/// - Links (map, call, mail, social) open through the URL launcher in the
///   system's own program; a refusal is written to the debug log only.
///
/// Element names: "store_info_screen"; cards "store_info_location",
/// "store_info_contact", "store_info_email", "store_info_timezone",
/// "store_info_hours", "store_info_upcoming", "store_info_parking",
/// "store_info_payment"; "store_info_map", "store_info_call",
/// "store_info_mail"; "store_info_status_badge",
/// "store_info_next_opening", "store_info_week_day_<0..6>" and
/// "store_info_week_hours_<0..6>" (and today's note
/// "store_info_week_note_<0..6>"), "store_info_upcoming_date_<i>" and
/// "store_info_upcoming_hours_<i>"; "store_info_social_chat",
/// "store_info_social_profile", "store_info_social_messaging";
/// "store_info_version"; the editor buttons "admin_global_discounts",
/// "admin_notifications", "admin_category_notes", "admin_buffet",
/// "admin_delivery_platforms", "admin_overrides".
class StoreInfoScreen : public QWidget {
    Q_OBJECT
public:
    explicit StoreInfoScreen(AppScope& scope, QWidget* parent = nullptr);

    /// Brings the live cards up to date at once (tests; the page refreshes
    /// itself).
    void refreshNow();

    /// The preference keys of the configured links (not in the catalogue):
    /// the map, the social-network profile and the messaging contact.
    static const QString kMapUrlKey;
    static const QString kSocialUrlKey;
    static const QString kMessagingUrlKey;

    /// Opens `url` in the system's own program through the URL launcher.
    void launchUrl(const QString& url);

private:
    void buildPage();
    void buildAdminBar();
    void requestRefresh();
    void refreshTexts();
    void refreshHours();
    void refreshUpcoming();
    void refreshAdminBar();
    QString configuredLink(const QString& key) const;
    QString uiLanguage() const;

    AppScope& scope_;
    CoalescedCall* refresh_ = nullptr;

    ui::AppBar* bar_ = nullptr;
    QList<QToolButton*> adminButtons_;
    admin::InfoCard* location_ = nullptr;
    admin::InfoCard* contact_ = nullptr;
    admin::InfoCard* email_ = nullptr;
    admin::InfoCard* timezone_ = nullptr;
    admin::InfoCard* hours_ = nullptr;
    admin::InfoCard* upcoming_ = nullptr;
    admin::InfoCard* parking_ = nullptr;
    admin::InfoCard* payment_ = nullptr;
    QToolButton* mapButton_ = nullptr;
    QToolButton* callButton_ = nullptr;
    QToolButton* mailButton_ = nullptr;
    QLabel* socialHeading_ = nullptr;
    QList<QToolButton*> socialButtons_;

    QLabel* badge_ = nullptr;
    QLabel* nextOpening_ = nullptr;
    QWidget* week_ = nullptr;
    QList<QLabel*> weekDays_;
    QList<QLabel*> weekHours_;
    QList<QLabel*> weekNotes_;
    QWidget* upcomingTable_ = nullptr;
    QGridLayout* upcomingGrid_ = nullptr;
    QList<QLabel*> upcomingDates_;
    QList<QLabel*> upcomingHours_;
};

} // namespace talvorin
