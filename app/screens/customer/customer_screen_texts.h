#pragma once

#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "widgets/menu_grid_rules.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

class AppLocalizations;

// The customer screen's frame as values: what the app bar, the banners, the
// drawer and the notes show for a given state. Pure functions; the screen
// applies their results to its widgets.

/// The roles that see the staff tools and the staff entries of the drawer:
/// "manager", "admin", "cashier", "server" and "all_in_one".
bool isStaffToolsRole(const std::optional<QString>& role);
/// Menu-editing mode: the role is "manager" or "admin".
bool isMenuEditingRole(const std::optional<QString>& role);

/// The call-staff label by UI language code alone ("zh" in both scripts).
QString callServiceLabel(const AppLocale& locale);
/// The text of the banner of a kiosk whose table is linked into another
/// table's group, by UI language (Traditional Chinese has its own).
QString linkedTableBannerText(const AppLocale& locale, const QString& table, const QString& master);

/// What the app bar's title shows.
struct AppBarTitle {
    enum class Kind { Text, TableChip };
    Kind kind = Kind::Text;
    /// The whole text: the operator, the chip's "Table 5 (🔗 3)", a name, a
    /// phone or the menu title.
    QString text;
    /// A chip of a table linked into another table's group.
    bool linked = false;
    bool operator==(const AppBarTitle&) const = default;
};

struct AppBarTitleInputs {
    std::optional<QString> role;
    std::optional<QString> operatorName;
    /// The screen's bound table.
    std::optional<QString> kioskTableId;
    bool isChildTable = false;
    QString masterTableId;
    /// The screen's reservation contact, then the one the service holds.
    std::optional<QString> customerName;
    std::optional<QString> serviceCustomerName;
    std::optional<QString> customerPhone;
    std::optional<QString> serviceCustomerPhone;
};

/// The title by precedence: a manager's name; the bound table's chip; the
/// guest's name, else phone; else `customerMenu`.
AppBarTitle appBarTitle(const AppBarTitleInputs& inputs, const AppLocalizations& l10n);

/// The closed-store banner's text, or nothing when it does not show (no
/// store status, the store is open, or a reservation time is chosen).
/// `languageCode` alone selects the notes (Traditional Chinese reads "zh").
std::optional<QString> closedStoreBannerText(const std::optional<nlohmann::ordered_json>& status,
                                             bool hasReservationTime, const AppLocalizations& l10n,
                                             const QString& languageCode, const DateTime& now);

/// The table whose orders the history button shows: the screen's table, else
/// the service's kiosk table, else the table of its role join; empty texts
/// are skipped.
std::optional<QString> historyTable(const std::optional<QString>& screenTable,
                                    const std::optional<QString>& serviceKioskTable,
                                    const std::optional<QString>& serviceTable);

/// The tables that share the bound table's bill, lower-cased: its master and
/// its children (a child counts its master's orders, a master its children's).
struct HistoryTableGroup {
    QString table;
    QString master;
    QStringList children;
};

/// The number on the history badge: the active orders of the table (or its
/// group), else of the reservations when a reservation time is chosen, else
/// of the store; none completed, expired or cancelled, touched within 8 hours
/// and not reserved more than 12 hours ahead. With `ownTerminal` (a guest's
/// kiosk) an unbound kiosk counts only the orders that terminal placed, as
/// its history lists them: its own reservations still to come however far
/// ahead.
int historyBadgeCount(const QList<Order>& orders, const std::optional<HistoryTableGroup>& table,
                      bool hasReservationTime, const DateTime& now,
                      const std::optional<QString>& ownTerminal = std::nullopt);

/// A note text of a language map in the UI language: "zh-Hant" then "zh"
/// for Traditional Chinese, else the language's own, then "en"; blank texts
/// count as missing; trimmed; empty when there is none.
QString localizedNote(const nlohmann::ordered_json& value, const AppLocale& locale);

/// The two notes under a category page.
struct CategoryNotesTexts {
    QString category;
    QString global;
    bool isEmpty() const { return category.isEmpty() && global.isEmpty(); }
    bool operator==(const CategoryNotesTexts&) const = default;
};
CategoryNotesTexts categoryNotesFor(const std::optional<nlohmann::ordered_json>& categoryNotes,
                                    const QString& category, const AppLocale& locale);

} // namespace talvorin
