#pragma once

// The rules of the quick-append station as values: which dishes it lists and
// in what order, its chips, tags and counters, the table targets of the
// append sheet and what its two actions send. Every rule that depends on the
// time takes "now"; nothing here reads a clock or the connection service.

#include "models/menu_item.h"
#include "models/order.h"
#include "models/text_map.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"
#include "services/socket_service.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace talvorin {

class AppLocalizations;

namespace quickappend {

/// A dish counts as recently ordered when its time is strictly after
/// now - kRecentWindow.
inline constexpr Duration kRecentWindow = Duration::days(10);
/// The append sheet's portion count stays within 1..kMaxPortions.
inline constexpr int kMaxPortions = 99;

/// Lines that still wait in the kitchen or at the bar: pending and
/// preparing. Ready and completed lines are served; cancelled and expired
/// ones never will be, so they neither wait nor count.
bool isWaiting(OrderStatus status);

// ---- the dish list ---------------------------------------------------------

/// When the line at `index` of `order` was ordered: its own time (createdAt,
/// else the millisecond stamp of its id); else, for a line that is not among
/// the order's newItems in an order of two or more lines updated after it
/// was created, a time spread evenly over the order's life in line order
/// (+ index ms); else the order's update time (or its creation time, or the
/// epoch) + index ms.
DateTime lineOrderTime(const Order& order, qsizetype index);

/// Menu item id to the number of waiting lines of the orders that are not
/// cancelled, expired or completed and not reserved beyond the horizon;
/// paid orders take part. Dishes without such lines have no entry.
QHash<QString, int> unfinishedCounts(const QList<Order>& orders, const DateTime& now);

/// Every dish once: the recent ones first, then the menu's drinks, then the
/// rest of the menu, each part in its order.
struct DishList {
    QList<MenuItem> dishes;
    /// Ids whose latest order time falls within the recent window.
    QSet<QString> recentIds;
    /// The latest order time of each recent dish.
    QHash<QString, DateTime> latestTimes;
};

/// The full dish list. Recent dishes come from the store's latest order
/// times within the window and from the lines of the orders that are not
/// cancelled, expired or reserved beyond the horizon whose order time is
/// within the window (a dish not on the menu shows its line's copy). They
/// are sorted: waiting portions first, then the later time first, then by
/// id (idLess).
DishList fullDishList(const QList<Order>& orders, const QList<MenuItem>& menu,
                      const QHash<QString, DateTime>& storeLatestTimes,
                      const QHash<QString, int>& unfinished, const DateTime& now);

/// A category chip: its key and its text.
struct CategoryEntry {
    QString key;
    QString label;
    bool operator==(const CategoryEntry&) const = default;
};

/// The menu category as the chips read it: trimmed, "Main" as "Dishes" and
/// "Snack" as "Appetizer".
QString normalizedCategory(const QString& category);
/// The chip text of a key (the catalogue's words for the fixed and the
/// standard categories, any other key itself).
QString categoryLabel(const QString& key, const AppLocalizations& l10n);
/// The chips: "recent", "all", the standard categories of the menu in their
/// fixed order, then its other categories as first met. A menu category that
/// reads "recent" or "all" gives no second chip of that key.
QList<CategoryEntry> categoryEntries(const QList<MenuItem>& menu, const AppLocalizations& l10n);
/// "NonAlcoholicBeverages", "AlcoholicBeverages", "BottledAlcohol", "drinks".
bool isDrinkKey(const QString& key);

/// The dishes of the chip `key`, in the list's order. "recent": the recent
/// ones and every dish with waiting portions; "all"/"All": all; "drinks":
/// isDrink; any other key: the dishes whose category, read as the chips
/// read it, is the key.
QList<MenuItem> dishesOf(const DishList& list, const QHash<QString, int>& unfinished,
                         const QString& key);
/// The dishes that `query` (trimmed, any case) finds in their id, their
/// "zh", "en", "ja" and "ko" names or their display name in `locale`. An
/// empty query finds all.
QList<MenuItem> search(const QList<MenuItem>& dishes, const QString& query,
                       const AppLocale& locale);

/// The tables eating now: the tables of the live dine-in orders and the
/// child tables linked to them, each once.
int diningTableCount(const QList<Order>& orders, const SocketService::TableLinks& links,
                     const DateTime& now);

// ---- dish tiles --------------------------------------------------------------

/// 1 column below 700 px, 2 below 1050, 3 below 1400, 4 from 1400.
int gridColumns(double width);
inline constexpr int kGridMargin = 8;
inline constexpr int kGridSpacing = 8;
inline constexpr int kTileHeight = 135;
/// (width - 2 margins - the gaps) / columns.
double tileWidth(double width, int columns);
/// The tile width less 110, held within 120..240.
double pictureWidth(double tileWidth);

/// The price a tile and the sheet show (the discount price when set), and
/// the struck-through price beside it when the discount is lower.
struct ShownPrice {
    double price = 0;
    std::optional<double> struck;
};
ShownPrice shownPrice(const MenuItem& item);

/// "后厨未完成 3", "Bar Pending 3", ...: the station by the bar rule
/// (MenuItem::isBarItem), the words in the UI language (Chinese for both
/// scripts).
QString unfinishedTagText(const MenuItem& item, int count, const AppLocale& locale);
/// "刚刚点过", "12分钟前", "14:05" (today, within 24 h) or "3/7 09:30".
QString recentOrderTimeText(const DateTime& time, const DateTime& now);
/// The recent-order tag is shown: the time is within the recent window.
bool showsRecentTag(const std::optional<DateTime>& latest, const DateTime& now);

// ---- the append sheet ---------------------------------------------------------

/// The sheet's price line: "¥1950" and, for more than one portion,
/// "(¥650/份)".
struct SheetPrice {
    QString total;
    QString unit; // empty for one portion
};
SheetPrice sheetPrice(const MenuItem& item, int portions);

/// One table tile of the sheet.
struct TableTarget {
    QString tableId;
    bool isTakeaway = false;
    /// The live order shown on the tile: the table's own, or for a child
    /// table its master's.
    std::optional<Order> order;
    /// Waiting lines of the dish on that order.
    int pendingSameDishCount = 0;
    bool isChildTable = false;
    std::optional<QString> masterTableId; // child tables only
    QStringList linkedChildTables;

    bool hasActiveOrder() const { return order.has_value(); }
};

/// The live orders in the service's order.
QList<Order> liveOrders(const QList<Order>& orders, const DateTime& now);

/// The tiles: tables 1..8, takeaway1..4 and every table of a live order, each
/// once, sorted: live orders first; among them more waiting portions of the
/// dish first; dine-in before takeaway; then by id (idLess).
std::vector<TableTarget> tableTargets(const QList<Order>& orders,
                                      const SocketService::TableLinks& links,
                                      const QString& dishId, const DateTime& now);

/// "外带 3" for a takeaway table (its first run of digits), else "5 号桌".
QString tableName(const QString& tableId);
/// The table name and, for a child table, " (并入1号)".
QString targetLabel(const TableTarget& target);
/// The tile's dining time since `since`: "就餐 5分钟" (the catalogue's
/// minutes text, at least 1), "2h 5m" from one hour on; empty without a time.
QString diningDuration(const std::optional<DateTime>& since, const DateTime& now,
                       const AppLocalizations& l10n);
/// The status tag: "空闲", "就餐中" or "待出餐 3".
QString targetStatusText(const TableTarget& target);
/// "🔗并:1号" for a child table, "连:3,4" for a master, else empty.
QString targetLinkBadge(const TableTarget& target);

// ---- the two actions -------------------------------------------------------------

/// Where a new order for the target goes and for whom.
struct NewOrder {
    QString tableId;
    QString customerName;
    int needSeats = 0;
};
NewOrder newOrderFor(const TableTarget& target);

/// `portions` lines of the dish for the target, each with its own copy of
/// the options (a child table adds "座位/桌号" = "<id>桌"; none left means no
/// options), the target's takeaway flag and `now` as the creation time;
/// `served` lines are ready with `now` as their finish time.
QList<CartLine> linesFor(const MenuItem& dish, const TextMap& options, const TableTarget& target,
                         int portions, bool served, const DateTime& now);

/// What "交付" does with the target's order: the first n = min(portions,
/// waiting lines of the dish) waiting lines are marked ready (in line
/// order), the other portions are appended as served lines.
struct DeliverPlan {
    QStringList markReady;
    int append = 0;
};
DeliverPlan deliverPlan(const TableTarget& target, const QString& dishId, int portions);

/// "已成功交付 2份「#101 Ramen」至 5 号桌"; the order action's text comes
/// from the catalogue (appendSuccess) with targetLabel.
QString deliverSuccessText(int portions, const QString& dishName, const QString& label);
/// "已添加「服务费」(+¥300) 至 5 号桌".
QString adjustmentAddedText(const QString& name, double amount, const QString& tableId);
/// The warning when the store has not confirmed an order of this station in
/// time: it is kept and settled when the connection is back.
QString orderNotConfirmedText(const QString& label);
/// The store refused an order of this station.
QString orderRefusedText(const QString& label, const QString& reason);

} // namespace quickappend

} // namespace talvorin
