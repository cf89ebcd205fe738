/*
 * Builds the store information page once, as fixed cards with empty labels, and then fills those
 * same widgets again on each refresh. A change signal from the socket service or the locale
 * provider asks for a coalesced refresh, which ends in refreshNow; that reads the store status,
 * role, catalogue and preferences anew through the scope and keeps no copy of them. The rules
 * functions turn the status into plain row and card values, so the code here only moves values
 * into labels and decides what is shown. Taps take separate paths: links go through launchUrl, and
 * the app bar's buttons check the role and push a new editor on the page stack. The widgets must
 * all exist before the first refresh, because the refresh methods use them without null checks.
 */
#include "screens/admin/store_info_screen.h"

#include "app_scope.h"
#include "generated/app_localizations.h"
#include "platform/clock.h"
#include "platform/coalesced_call.h"
#include "platform/native_plugins.h"
#include "platform/preference_store.h"
#include "platform/ui/app_bar.h"
#include "platform/ui/icon.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/palette.h"
#include "platform/ui/style_roles.h"
#include "platform/ui/typography.h"
#include "screens/admin/edit_buffet_screen.h"
#include "screens/admin/edit_category_notes_screen.h"
#include "screens/admin/edit_delivery_platforms_screen.h"
#include "screens/admin/edit_global_discounts_screen.h"
#include "screens/admin/edit_notifications_screen.h"
#include "screens/admin/edit_overrides_screen.h"
#include "screens/admin/store_info_rules.h"
#include "services/locale_provider.h"
#include "services/socket_service.h"
#include "widgets/version_info.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace talvorin {

// These are full objects with static lifetime, so buildPage can keep pointers to two of them in
// its table of social buttons.
const QString StoreInfoScreen::kMapUrlKey = QStringLiteral("store_map_url");
const QString StoreInfoScreen::kSocialUrlKey = QStringLiteral("store_social_url");
const QString StoreInfoScreen::kMessagingUrlKey = QStringLiteral("store_messaging_url");

namespace admin {

/// One information card: an icon at the left, a bold title with its
/// content under it, an optional widget at the right end of the title row,
/// and an optional element under the header lined up with the title.
class InfoCard : public QFrame {
public:
    // Nested layouts give the card its shape: the icon stands beside a column, the column starts
    // with a header row, and the header row holds the title and content stacked at its left. The
    // three inner layouts are kept as slots, so later widgets land at the right end of the header
    // or under it, still lined up with the title. The content label takes the card's name plus
    // "_text", for example "store_info_email_text".
    InfoCard(ui::Icon::Kind icon, const QString& objectName, QWidget* parent)
        : QFrame(parent) {
        setObjectName(objectName);
        ui::StyleRoles::setCard(this, ui::CardVariant::Elevated);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(16);
        icon_ = new QLabel(this);
        icon_->setPixmap(ui::Icon::icon(icon, QColor(ui::Palette::blue)).pixmap(28, 28));
        icon_->setAlignment(Qt::AlignTop);
        row->addWidget(icon_, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        title_ = new QLabel(this);
        title_->setFont(ui::appFont(16, true));
        texts->addWidget(title_);
        content_ = new QLabel(this);
        content_->setObjectName(objectName + QStringLiteral("_text"));
        content_->setWordWrap(true);
        content_->setFont(ui::appFont(14));
        content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        content_->hide(); // until it has a text
        texts->addWidget(content_);
        contentSlot_ = texts;
        // The stretch of 1 gives the texts all spare width, which pushes a widget added later by
        // setTrailing to the right edge.
        header->addLayout(texts, 1);
        trailingSlot_ = header;
        column->addLayout(header);
        bottomSlot_ = column;
        row->addLayout(column, 1);
    }

    // Setting a text only when it differs spares needless repaints, since a refresh sends every
    // title again even when nothing changed.
    void setTitle(const QString& title) {
        if (title_->text() != title)
            title_->setText(title);
    }
    /// The content text; an empty one takes no room.
    void setContent(const QString& text) {
        if (content_->text() != text)
            content_->setText(text);
        // A card with a content widget keeps its label hidden here even for a non-empty text. The
        // hours card relies on showing the label itself afterwards, when it has only the fallback
        // text.
        content_->setVisible(!text.isEmpty() && !contentWidget_);
    }
    // Exposed so that the hours card can show or hide the label against the rule in setContent.
    QLabel* contentLabel() const { return content_; }
    /// A widget shown in place of the content text.
    void setContentWidget(QWidget* widget) {
        // The widget joins the same slot, below the hidden label, so either of the two can take
        // the place under the title. Remembering it here is what makes later setContent calls
        // leave the label hidden.
        contentWidget_ = widget;
        contentSlot_->addWidget(widget);
        content_->hide();
    }
    void setTrailing(QWidget* widget) { trailingSlot_->addWidget(widget, 0, Qt::AlignTop); }
    void addBottom(QWidget* widget) { bottomSlot_->addWidget(widget); }

private:
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* content_ = nullptr;
    // Null for the cards that show plain text; setContent tests it to decide whether the label may
    // appear.
    QWidget* contentWidget_ = nullptr;
    QVBoxLayout* contentSlot_ = nullptr;
    QHBoxLayout* trailingSlot_ = nullptr;
    QVBoxLayout* bottomSlot_ = nullptr;
};

} // namespace admin

namespace {

// The button comes back without a tooltip or a click handler: buildPage connects it, and
// refreshTexts sets the tooltip because that depends on the UI language.
QToolButton* linkButton(ui::Icon::Kind icon, const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(ui::Icon::icon(icon, QColor(ui::Palette::blue)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* textLabel(QWidget* parent, const QString& objectName, int size = 14, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(ui::appFont(size, bold));
    label->setWordWrap(true);
    return label;
}

// Asks whether the widget would be visible if its parent were, not whether it is on screen now.
// With isVisible, every widget of a page that is not shown would count as hidden, and a request to
// hide one would be skipped, so it would appear together with the page.
void setShown(QWidget* widget, bool shown) {
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// The order matters: the coalesced call must exist before the signals that use it are connected,
// and the widgets before the first refresh. That first refresh runs directly, so the page has its
// texts when the constructor returns instead of waiting for a signal.
StoreInfoScreen::StoreInfoScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent)
    , scope_(scope) {
    setObjectName(QStringLiteral("store_info_screen"));
    refresh_ = new CoalescedCall([this] { refreshNow(); }, this);
    buildPage();
    connect(&scope_.socket(), &SocketService::changed, this, [this] { requestRefresh(); });
    connect(&scope_.locale(), &LocaleProvider::changed, this, [this] { requestRefresh(); });
    refreshNow();
}

// Signal handlers come through here rather than calling refreshNow, so a burst of changes costs
// one refresh instead of one for each signal.
void StoreInfoScreen::requestRefresh() {
    refresh_->request();
}

// A missing key and a value of only blanks both come back as an empty text, which the callers
// treat as "no link": refreshTexts disables the button and launchUrl refuses to open it.
QString StoreInfoScreen::configuredLink(const QString& key) const {
    return scope_.preferences().getString(key).value_or(QString()).trimmed();
}

QString StoreInfoScreen::uiLanguage() const {
    // Notes are read by the bare language: Traditional Chinese reads "zh".
    return scope_.locale().locale().languageCode;
}

void StoreInfoScreen::buildPage() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title stays empty until refreshTexts sets it. The bar must be created before
    // buildAdminBar, which adds its actions to it.
    bar_ = new ui::AppBar(QString(), this);
    column->addWidget(bar_);
    buildAdminBar();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because the scroll area takes ownership in setWidget below.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("store_info_list"));
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(12);

    location_ = new admin::InfoCard(ui::Icon::Place, QStringLiteral("store_info_location"), list);
    mapButton_ = linkButton(ui::Icon::Place, QStringLiteral("store_info_map"), location_);
    location_->setTrailing(mapButton_);
    // The link is read at the tap and not captured here, so a value changed since the last refresh
    // is the one opened.
    connect(mapButton_, &QToolButton::clicked, this,
            [this] { launchUrl(configuredLink(kMapUrlKey)); });
    cards->addWidget(location_);

    contact_ = new admin::InfoCard(ui::Icon::Phone, QStringLiteral("store_info_contact"), list);
    callButton_ = linkButton(ui::Icon::Phone, QStringLiteral("store_info_call"), contact_);
    contact_->setTrailing(callButton_);
    // The number comes from the catalogue at the tap, so it follows the current language. A number
    // shown as "555-01 23" is dialled as "tel:5550123".
    connect(callButton_, &QToolButton::clicked, this,
            [this] { launchUrl(admin::telLink(scope_.l10n().storePhone())); });
    cards->addWidget(contact_);

    email_ = new admin::InfoCard(ui::Icon::Mail, QStringLiteral("store_info_email"), list);
    mailButton_ = linkButton(ui::Icon::Mail, QStringLiteral("store_info_mail"), email_);
    email_->setTrailing(mailButton_);
    connect(mailButton_, &QToolButton::clicked, this, [this] {
        launchUrl(QStringLiteral("mailto:") + scope_.l10n().storeEmail().trimmed());
    });
    cards->addWidget(email_);

    timezone_ =
        new admin::InfoCard(ui::Icon::Language, QStringLiteral("store_info_timezone"), list);
    cards->addWidget(timezone_);

    hours_ = new admin::InfoCard(ui::Icon::Clock, QStringLiteral("store_info_hours"), list);
    badge_ = new QLabel(hours_);
    badge_->setObjectName(QStringLiteral("store_info_status_badge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setContentsMargins(8, 3, 8, 3);
    hours_->setTrailing(badge_);
    week_ = new QWidget(hours_);
    week_->setObjectName(QStringLiteral("store_info_week"));
    auto* weekGrid = new QGridLayout(week_);
    weekGrid->setContentsMargins(0, 4, 0, 0);
    weekGrid->setHorizontalSpacing(8);
    weekGrid->setVerticalSpacing(4);
    // The seven rows are built once and then reused. Index 0 is Monday, matching the order of
    // HoursCard::week, and the three label lists share this index.
    for (int i = 0; i < 7; ++i) {
        QLabel* day = textLabel(week_, QStringLiteral("store_info_week_day_%1").arg(i));
        // Day names stay on one line; otherwise the wrapping column could be squeezed by the other
        // two.
        day->setWordWrap(false);
        QLabel* hours = textLabel(week_, QStringLiteral("store_info_week_hours_%1").arg(i));
        QLabel* note = textLabel(week_, QStringLiteral("store_info_week_note_%1").arg(i));
        ui::StyleRoles::setTextLook(note, QColor(ui::Palette::red), ui::appFont(14, true));
        note->hide();
        weekGrid->addWidget(day, i, 0, Qt::AlignTop);
        weekGrid->addWidget(hours, i, 1, Qt::AlignTop);
        weekGrid->addWidget(note, i, 2, Qt::AlignTop);
        weekDays_.append(day);
        weekHours_.append(hours);
        weekNotes_.append(note);
    }
    // The note column takes the spare width, so days and hours stay close together at the left
    // even while no note is shown.
    weekGrid->setColumnStretch(2, 1);
    // From here on the card counts as having a content widget, so setContent no longer shows its
    // label.
    hours_->setContentWidget(week_);
    nextOpening_ = textLabel(hours_, QStringLiteral("store_info_next_opening"));
    QFont italic = ui::appFont(14);
    italic.setItalic(true);
    ui::StyleRoles::setTextLook(nextOpening_, QColor(ui::Palette::grey700), italic);
    hours_->addBottom(nextOpening_);
    cards->addWidget(hours_);

    upcoming_ =
        new admin::InfoCard(ui::Icon::EventNote, QStringLiteral("store_info_upcoming"), list);
    upcomingTable_ = new QWidget(upcoming_);
    upcomingGrid_ = new QGridLayout(upcomingTable_);
    upcomingGrid_->setContentsMargins(0, 4, 0, 0);
    upcomingGrid_->setHorizontalSpacing(8);
    upcomingGrid_->setVerticalSpacing(4);
    upcomingGrid_->setColumnStretch(1, 1);
    upcoming_->addBottom(upcomingTable_);
    cards->addWidget(upcoming_);

    parking_ = new admin::InfoCard(ui::Icon::Parking, QStringLiteral("store_info_parking"), list);
    cards->addWidget(parking_);
    payment_ = new admin::InfoCard(ui::Icon::Payment, QStringLiteral("store_info_payment"), list);
    cards->addWidget(payment_);

    socialHeading_ = textLabel(list, QStringLiteral("store_info_social_heading"), 16, true);
    socialHeading_->setAlignment(Qt::AlignCenter);
    cards->addSpacing(8);
    cards->addWidget(socialHeading_);
    auto* social = new QHBoxLayout;
    social->setSpacing(20);
    social->addStretch(1);
    // The table's order is a contract: refreshTexts enables the buttons by their index in
    // socialButtons_, with 1 for the profile and 2 for the messaging contact. Inserting or moving
    // an entry means changing those indexes too.
    struct Social {
        ui::Icon::Kind icon;
        QRgb color;
        ui::Look look;
        const char* name;
        const QString* key; // none: reacts to a tap, opens nothing
    };
    const Social socials[] = {
        {ui::Icon::Chat, ui::Palette::green, ui::Look::RoundIconGreen, "store_info_social_chat",
         nullptr},
        {ui::Icon::AtSign, ui::Palette::black, ui::Look::RoundIconGrey,
         "store_info_social_profile", &kSocialUrlKey},
        {ui::Icon::Chat, ui::Palette::green700, ui::Look::RoundIconGreen,
         "store_info_social_messaging", &kMessagingUrlKey},
    };
    for (const Social& entry : socials) {
        auto* button = new QToolButton(list);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setIcon(ui::Icon::icon(entry.icon, QColor(entry.color)));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(44, 44);
        button->setCursor(Qt::PointingHandCursor);
        ui::StyleRoles::setLook(button, entry.look);
        if (entry.key) {
            // The handler outlives this local table, so it captures its own copy of the key and
            // not the entry.
            const QString key = *entry.key;
            connect(button, &QToolButton::clicked, this,
                    [this, key] { launchUrl(configuredLink(key)); });
        }
        social->addWidget(button);
        socialButtons_.append(button);
    }
    social->addStretch(1);
    cards->addLayout(social);
    cards->addStretch(1);
    // Called only after the list has its layout, as QScrollArea requires; a layout added later
    // would leave the content invisible.
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // Placed in the outer column and not in the list, so the version stays in view while the cards
    // scroll.
    auto* version = new VersionInfo(QColor(ui::Palette::grey), 12, this);
    version->setObjectName(QStringLiteral("store_info_version"));
    column->addWidget(version);
    column->addSpacing(16);
}

// Adds one app bar button for each editor. The entries hold factories rather than widgets, so an
// editor is built only when its button is tapped, and anew at each tap. An empty "before" means
// that nothing has to run first. The names double as the keys by which refreshAdminBar finds the
// tooltips, so a renamed entry must be renamed there as well.
void StoreInfoScreen::buildAdminBar() {
    struct Entry {
        ui::Icon::Kind icon;
        const char* name;
        std::function<QWidget*()> make;
        std::function<void()> before; // runs before the editor opens
    };
    const QList<Entry> entries = {
        // The discounts are asked for again first: the editor waits for the
        // store's data and takes the newest it has.
        {ui::Icon::Discount, "admin_global_discounts",
         [this] { return new EditGlobalDiscountsScreen(scope_); },
         [this] { scope_.socket().fetchGlobalDiscounts(); }},
        {ui::Icon::Bell, "admin_notifications",
         [this] { return new EditNotificationsScreen(scope_); }, {}},
        {ui::Icon::Description, "admin_category_notes",
         [this] { return new EditCategoryNotesScreen(scope_); }, {}},
        {ui::Icon::Restaurant, "admin_buffet", [this] { return new EditBuffetScreen(scope_); },
         {}},
        {ui::Icon::Delivery, "admin_delivery_platforms",
         [this] { return new EditDeliveryPlatformsScreen(scope_); }, {}},
        {ui::Icon::EditCalendar, "admin_overrides",
         [this] { return new EditOverridesScreen(scope_); }, {}},
    };
    for (const Entry& entry : entries) {
        // Copied because the handler runs long after the local list of entries is gone.
        auto make = entry.make;
        auto before = entry.before;
        QToolButton* button =
            bar_->addAction(entry.icon, QString(), QString::fromLatin1(entry.name), [this, make,
                                                                                     before] {
                // The role is checked again at the tap: a refresh may still
                // be on its way after the role changed.
                if (scope_.socket().confirmedRole() != QStringLiteral("admin"))
                    return;
                // Looked up at the tap, since the page need not be in a stack while it is being
                // built. Without a stack the handler ends before "before" runs, so no request is
                // sent for an editor that cannot open.
                ui::PageStack* stack = ui::PageStack::of(this);
                if (!stack)
                    return;
                if (before)
                    before();
                // The editor is constructed only after "before" has run, so the request for
                // discounts is already made when that editor starts.
                stack->push(make());
            });
        // Hidden from the start, so no editor button can appear before refreshAdminBar has looked
        // at the confirmed role.
        button->hide();
        adminButtons_.append(button);
    }
}

// Can be repeated at will: each part reads its sources anew and overwrites what the previous run
// left, and none needs the result of another.
void StoreInfoScreen::refreshNow() {
    refreshTexts();
    refreshHours();
    refreshUpcoming();
    refreshAdminBar();
}

void StoreInfoScreen::refreshTexts() {
    const AppLocalizations& l10n = scope_.l10n();
    bar_->setTitle(l10n.storeInfo());
    location_->setTitle(l10n.location());
    location_->setContent(l10n.storeAddress());
    mapButton_->setToolTip(l10n.openInMaps());
    // The state is that of the last refresh; a preference change alone does not trigger one, as
    // only the socket and the locale are connected.
    mapButton_->setEnabled(!configuredLink(kMapUrlKey).isEmpty());
    contact_->setTitle(l10n.contact());
    contact_->setContent(l10n.storePhone());
    callButton_->setToolTip(l10n.call());
    email_->setTitle(l10n.email());
    email_->setContent(l10n.storeEmail());
    mailButton_->setToolTip(l10n.email());
    timezone_->setTitle(l10n.storeTimezone());
    timezone_->setContent(admin::timezoneLine(scope_.socket().storeStatus()));
    parking_->setTitle(l10n.parking());
    parking_->setContent(l10n.parkingInfo());
    payment_->setTitle(l10n.paymentMethods());
    payment_->setContent(l10n.paymentInfo());
    setTextIfChanged(socialHeading_, l10n.socialMedia());
    // The indexes follow the table in buildPage. Button 0 has no key and therefore stays enabled.
    socialButtons_[1]->setEnabled(!configuredLink(kSocialUrlKey).isEmpty());
    socialButtons_[2]->setEnabled(!configuredLink(kMessagingUrlKey).isEmpty());
}

// Switches the card between two forms: only the fallback text while no status has arrived, or the
// badge, next opening and weekly table once there is one. Each branch sets the visibility of all
// four parts, so moving from one form to the other leaves nothing behind.
void StoreInfoScreen::refreshHours() {
    const AppLocalizations& l10n = scope_.l10n();
    // The current time is handed in here, so "today" and "tomorrow" in the card are those of the
    // moment of this refresh.
    const admin::HoursCard card =
        admin::hoursCard(scope_.socket().storeStatus(), l10n, uiLanguage(), Clock::now());
    hours_->setTitle(l10n.openingHours());
    if (!card.hasStatus) {
        // This hides the label, because the card has a content widget; the next line must
        // therefore come after it to bring the fallback text into view.
        hours_->setContent(card.fallbackText);
        setShown(hours_->contentLabel(), true);
        setShown(badge_, false);
        setShown(week_, false);
        setShown(nextOpening_, false);
        return;
    }
    setShown(badge_, true);
    setTextIfChanged(badge_, card.isOpen ? l10n.openNow() : l10n.closedNow());
    const ui::Look look = card.isOpen ? ui::Look::StatusOpen : ui::Look::StatusClosed;
    // The name of the look in force is kept as a property on the badge. Comparing it first avoids
    // styling the badge again on refreshes where the store merely stays open or closed.
    if (badge_->property(ui::StyleRoles::lookProperty).toString() !=
        ui::StyleRoles::lookName(look)) {
        ui::StyleRoles::setLook(badge_, look);
        // A new look can change the size the badge needs, so the layout is told to ask for it
        // again.
        badge_->updateGeometry();
    }
    setTextIfChanged(nextOpening_, card.nextOpening);
    setShown(nextOpening_, !card.nextOpening.isEmpty());
    // Without a weekly table the card has no content (nor today's note).
    setShown(hours_->contentLabel(), false);
    // A status without "allWorkHours" gives an empty week: the table is hidden, the loop below
    // does nothing, and the badge and next opening still show.
    setShown(week_, !card.week.isEmpty());
    // Both bounds are checked, so a list of another length than the seven built rows cannot index
    // past the labels.
    for (int i = 0; i < card.week.size() && i < weekDays_.size(); ++i) {
        const admin::WeekRow& row = card.week.at(i);
        setTextIfChanged(weekDays_[i], row.day);
        setTextIfChanged(weekHours_[i], row.hours);
        // The note arrives with a leading blank, as in " (Today: note)", meant for joining to the
        // hours. It has its own grid column here, so the blank is trimmed.
        setTextIfChanged(weekNotes_[i], row.todayNote.trimmed());
        setShown(weekNotes_[i], !row.todayNote.isEmpty());
        // Today's row is bold. Day and hours always change font together, so comparing the day
        // label alone is enough, and the bold moves off yesterday's row at the first refresh of a
        // new day.
        QFont font = ui::appFont(14, row.isToday);
        if (weekDays_[i]->font() != font) {
            weekDays_[i]->setFont(font);
            weekHours_[i]->setFont(font);
        }
    }
}

// Shows the coming changes in a grid that grows to the longest list seen so far and does not
// shrink. Rows beyond the current list are hidden, not deleted.
void StoreInfoScreen::refreshUpcoming() {
    const AppLocalizations& l10n = scope_.l10n();
    const QList<admin::UpcomingRow> rows =
        admin::upcomingRows(scope_.socket().storeStatus(), l10n, uiLanguage(), Clock::now());
    upcoming_->setTitle(l10n.upcomingChanges());
    setShown(upcoming_, !rows.isEmpty());
    // Labels are kept by row index and reused across refreshes.
    while (upcomingDates_.size() < rows.size()) {
        // The next free row equals the number of labels built. With one row built and three
        // needed, the loop adds rows 1 and 2 and then stops.
        const int i = int(upcomingDates_.size());
        QLabel* date =
            textLabel(upcomingTable_, QStringLiteral("store_info_upcoming_date_%1").arg(i), 14,
                      true);
        date->setWordWrap(false);
        QLabel* hours =
            textLabel(upcomingTable_, QStringLiteral("store_info_upcoming_hours_%1").arg(i));
        upcomingGrid_->addWidget(date, i, 0, Qt::AlignTop);
        upcomingGrid_->addWidget(hours, i, 1, Qt::AlignTop);
        upcomingDates_.append(date);
        upcomingHours_.append(hours);
    }
    for (int i = 0; i < upcomingDates_.size(); ++i) {
        // After a list of five changes, a list of two leaves rows 2 to 4 hidden with their old
        // texts; those are overwritten before anyone sees them again, since a row in use gets its
        // text in this same pass.
        const bool used = i < rows.size();
        setShown(upcomingDates_[i], used);
        setShown(upcomingHours_[i], used);
        if (!used)
            continue;
        setTextIfChanged(upcomingDates_[i], rows[i].date);
        setTextIfChanged(upcomingHours_[i], rows[i].hours);
        // Set in both directions, because a reused row may have been red for a closed day in the
        // previous list.
        ui::StyleRoles::setTextColor(upcomingHours_[i], QColor(rows[i].closed ? ui::Palette::red
                                                                             : ui::Palette::black));
    }
}

// Applies the confirmed role to all editor buttons at once and sets their tooltips again, as these
// depend on the UI language. The tooltip is found by object name; a name missing from the table
// gives an empty one.
void StoreInfoScreen::refreshAdminBar() {
    const AppLocalizations& l10n = scope_.l10n();
    const bool admin = scope_.socket().confirmedRole() == QStringLiteral("admin");
    const QHash<QString, QString> tips = {
        {QStringLiteral("admin_global_discounts"), l10n.globalOverrides()},
        {QStringLiteral("admin_notifications"), l10n.manageNotifications()},
        {QStringLiteral("admin_category_notes"), l10n.manageCategoryNotes()},
        {QStringLiteral("admin_buffet"), l10n.manageBuffet()},
        {QStringLiteral("admin_delivery_platforms"),
         QStringLiteral("外卖平台管理 (UberEats / RocketNow)")},
        {QStringLiteral("admin_overrides"), l10n.editSchedule()},
    };
    for (QToolButton* button : adminButtons_) {
        button->setToolTip(tips.value(button->objectName()));
        setShown(button, admin);
    }
}

// The common way out for every link on the page. It reports failure only in the debug log, so
// callers get no result and need no handling of their own.
void StoreInfoScreen::launchUrl(const QString& url) {
    // Strict mode refuses a malformed address instead of repairing it; a blank inside the path is
    // enough to make it invalid.
    const QUrl parsed(url, QUrl::StrictMode);
    // Holding a shared pointer of its own keeps the launcher alive for the whole call.
    const std::shared_ptr<UrlLauncher> launcher = scope_.plugins().urlLauncher;
    // A text without a scheme, such as a bare host name, can parse as a valid relative address, so
    // the scheme is tested separately. A platform without a launcher ends here too.
    if (url.isEmpty() || !parsed.isValid() || parsed.scheme().isEmpty() || !launcher) {
        qDebug().noquote() << QStringLiteral("Could not launch ") + url;
        return;
    }
    try {
        // A launcher can fail in two ways, by returning false or by throwing. Both end in the log,
        // so a standard exception does not escape into Qt's event handling from a click.
        if (!launcher->launch(parsed))
            qDebug().noquote() << QStringLiteral("Could not launch ") + url;
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Error launching ") + url + QStringLiteral(": ") +
                                  QString::fromUtf8(error.what());
    }
}

} // namespace talvorin
