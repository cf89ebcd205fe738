/*
 * Works out what the quick-append screen shows and sends, as plain functions of the orders, the
 * menu, the table links and a given time. For the grid, unfinishedCounts() feeds fullDishList(),
 * whose result dishesOf() narrows to a category and search() to a query. For appending a dish,
 * tableTargets() ranks the tables, and the chosen target goes into newOrderFor(), linesFor() and
 * deliverPlan(). Nothing here changes an order or sends a command; the results are values for the
 * caller. The time is passed in, so one refresh should use the same one throughout.
 */
#include "screens/kitchen/quick_append_rules.h"

#include "generated/app_localizations.h"
#include "models/id_order.h"
#include "models/line_time.h"
#include "models/money.h"
#include "models/order_display.h"
#include "models/order_status.h"
#include "widgets/menu_grid_rules.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace talvorin::quickappend {

namespace {

// These keys share one namespace with the menu's category names, which is why isFixedKey() keeps
// the first two out of the categories found in a menu.
const QString kRecentKey = QStringLiteral("recent");
const QString kAllKey = QStringLiteral("all");
const QString kDrinksKey = QStringLiteral("drinks");

using orderdisplay::isReservedBeyondHorizon;

// Tells whether the line belongs to the order's latest addition. An order without that list has no
// such lines.
bool inNewItems(const Order& order, const QString& lineId) {
    if (!order.newItems)
        return false;
    return std::any_of(order.newItems->cbegin(), order.newItems->cend(),
                       [&](const OrderItem& l) { return l.id == lineId; });
}

// The order of this list is the order of the category entries, whatever order the menu uses.
const QStringList& standardCategories() {
    static const QStringList list = {
        QStringLiteral("Dishes"),         QStringLiteral("Appetizer"),
        QStringLiteral("Desserts"),       QStringLiteral("NonAlcoholicBeverages"),
        QStringLiteral("AlcoholicBeverages"), QStringLiteral("BottledAlcohol"),
        QStringLiteral("Others")};
    return list;
}

// The capitalised spelling counts as well, so a menu category called "All" does not produce a
// second entry for everything.
bool isFixedKey(const QString& key) {
    return key == kRecentKey || key == kAllKey || key == QLatin1String("All");
}

} // namespace

// The one definition of a waiting portion here: the dish counts, the table counts and the delivery
// plan all use it and so agree with each other.
bool isWaiting(OrderStatus status) {
    return status == OrderStatus::pending || status == OrderStatus::preparing;
}

// ---- the dish list -------------------------------------------------------------

DateTime lineOrderTime(const Order& order, qsizetype index) {
    // Gives a line a time even when it carries none. The index must be valid for the order's
    // items. The line's own time wins; otherwise the time is estimated from the order's creation
    // and last update.
    const OrderItem& line = order.items[index];
    if (const auto own = lineOrderedAt(line))
        return *own;
    const DateTime start = order.createdAt.value_or(DateTime::fromMillisecondsSinceEpoch(0));
    const qsizetype n = order.items.size();
    // Lines not in the latest addition are spread evenly from creation to update. With three
    // lines, created 12:00 and updated 12:10, the middle one gets 12:05 plus 1 ms. Requiring two
    // lines keeps the divisor n - 1 above zero.
    if (order.updatedAt && order.updatedAt->isAfter(start) && n >= 2 &&
        !inNewItems(order, line.id)) {
        const long double span = static_cast<long double>(order.updatedAt->difference(start).us);
        const auto offset =
            static_cast<std::int64_t>(std::llround(span * index / static_cast<long double>(n - 1)));
        // The added milliseconds, one per position, keep the lines in their order even when the
        // span is tiny.
        return start.add(Duration::microseconds(offset)).add(Duration::milliseconds(index));
    }
    // Latest additions, single lines and orders without a usable span count from the update time,
    // or from the creation time if there was no update.
    return order.updatedAt.value_or(start).add(Duration::milliseconds(index));
}

// Counts waiting lines per dish, each line being one portion. Dishes with none have no entry, so
// readers use value(), which then gives 0.
QHash<QString, int> unfinishedCounts(const QList<Order>& orders, const DateTime& now) {
    QHash<QString, int> counts;
    for (const Order& order : orders) {
        if (isCancelledOrExpired(order.status) || order.status == OrderStatus::completed ||
            isReservedBeyondHorizon(order, now))
            continue;
        for (const OrderItem& line : order.items) {
            if (isWaiting(line.status))
                ++counts[line.menuItem.id];
        }
    }
    return counts;
}

// Builds the display order: recently ordered dishes first, then the rest of the menu. Recent
// dishes come from the store's times and from the order lines, and the two are merged by dish id
// so that each dish appears once.
DishList fullDishList(const QList<Order>& orders, const QList<MenuItem>& menu,
                      const QHash<QString, DateTime>& storeLatestTimes,
                      const QHash<QString, int>& unfinished, const DateTime& now) {
    const DateTime windowStart = now.subtract(kRecentWindow);
    DishList list;
    for (auto it = storeLatestTimes.cbegin(); it != storeLatestTimes.cend(); ++it) {
        // The window is open at its start: a time exactly at windowStart is already too old, here
        // as for the order lines below.
        if (it->isAfter(windowStart)) {
            list.latestTimes.insert(it.key(), *it);
            list.recentIds.insert(it.key());
        }
    }

    // The first menu entry of each id (a menu may list an id twice).
    QHash<QString, qsizetype> firstInMenu;
    firstInMenu.reserve(menu.size());
    for (qsizetype i = 0; i < menu.size(); ++i) {
        // The first entry wins, in line with the final pass over the menu, which also takes the
        // first entry it meets for an id.
        if (!firstInMenu.contains(menu[i].id))
            firstInMenu.insert(menu[i].id, i);
    }

    QHash<QString, MenuItem> recent;
    for (const Order& order : orders) {
        // Completed orders are kept here, unlike in unfinishedCounts(): a dish that has been
        // served was still ordered recently.
        if (isCancelledOrExpired(order.status) || isReservedBeyondHorizon(order, now))
            continue;
        for (qsizetype i = 0; i < order.items.size(); ++i) {
            const DateTime at = lineOrderTime(order, i);
            if (!at.isAfter(windowStart))
                continue;
            const MenuItem& copy = order.items[i].menuItem;
            list.recentIds.insert(copy.id);
            if (!recent.contains(copy.id)) {
                const auto found = firstInMenu.constFind(copy.id);
                // The menu's entry is preferred for its current price and names. The copy in the
                // order is used when the menu has no such id, which keeps a removed dish in the
                // list.
                recent.insert(copy.id, found == firstInMenu.cend() ? copy : menu[*found]);
            }
            // Keeps the later of the store's time and the line times, so the order in which the
            // orders are read does not matter.
            auto latest = list.latestTimes.find(copy.id);
            if (latest == list.latestTimes.end())
                list.latestTimes.insert(copy.id, at);
            else if (at.isAfter(*latest))
                *latest = at;
        }
    }
    // Adds dishes known only from the store's times. An id found neither in the menu nor in an
    // order line has nothing to show: it stays in recentIds but gets no entry in the dish list.
    for (const MenuItem& item : menu) {
        if (list.latestTimes.contains(item.id) && !recent.contains(item.id))
            recent.insert(item.id, item);
    }

    // Waiting portions first, then the later time, then the id: a total key.
    using Key = std::tuple<bool, std::int64_t, IdSortKey>;
    std::vector<std::pair<Key, MenuItem>> sorted;
    sorted.reserve(std::size_t(recent.size()));
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        const auto latest = list.latestTimes.constFind(it.key());
        const std::int64_t us =
            latest == list.latestTimes.cend() ? 0 : latest->microsecondsSinceEpoch();
        // False sorts before true, so dishes with waiting portions lead, and the negated time puts
        // later orders first. A dish ordered at 12:01 with one portion waiting comes before one
        // ordered at 12:05 with none.
        sorted.emplace_back(Key{unfinished.value(it.key()) < 1, -us, IdSortKey(it.key())}, *it);
    }
    // Compares the keys alone, as dishes have no order of their own. The id in the key matters
    // because a QHash has no fixed iteration order, and ties would otherwise swap places between
    // refreshes.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    QSet<QString> listed;
    list.dishes.reserve(qsizetype(sorted.size()) + menu.size());
    for (auto& entry : sorted) {
        // The id is read before the entry is moved away.
        listed.insert(entry.second.id);
        list.dishes.append(std::move(entry.second));
    }
    // The remaining menu goes in two passes, drinks and then all else, each in menu order. A dish
    // whose waiting portions are older than the window is placed here too; dishesOf() still finds
    // it under the recent key.
    for (const bool drinks : {true, false}) {
        for (const MenuItem& item : menu) {
            if (isDrink(item) != drinks || listed.contains(item.id))
                continue;
            listed.insert(item.id);
            list.dishes.append(item);
        }
    }
    return list;
}

// Folds two older names into the present ones, so "Main" and "Dishes" share one entry. A blank
// category becomes empty and gets no entry.
QString normalizedCategory(const QString& category) {
    const QString trimmed = category.trimmed();
    if (trimmed == QLatin1String("Main"))
        return QStringLiteral("Dishes");
    if (trimmed == QLatin1String("Snack"))
        return QStringLiteral("Appetizer");
    return trimmed;
}

// Does not know the recent key, whose label categoryEntries() makes itself.
QString categoryLabel(const QString& key, const AppLocalizations& l10n) {
    if (key == kAllKey || key == QLatin1String("All"))
        return l10n.all();
    // Older menus name two categories differently.
    if (key == QLatin1String("Main"))
        return l10n.dishes();
    if (key == QLatin1String("Snack"))
        return l10n.appetizer();
    return localizedCategory(key, l10n);
}

// Lists the recent and all entries, then the standard categories present in the menu, then the
// others as first met. A menu with Desserts, Grill and Main gives recent, all, Dishes, Desserts,
// Grill.
QList<CategoryEntry> categoryEntries(const QList<MenuItem>& menu, const AppLocalizations& l10n) {
    QString recentLabel = l10n.recentOrderedItems();
    // Shortens the label by dropping the word for dishes: a text like "Recent Items" would become
    // "Recent". If nothing is left, the full text is used again.
    for (const char* word : {"菜品", "料理", "요리", "Items"})
        recentLabel.remove(QString::fromUtf8(word));
    recentLabel = recentLabel.trimmed();
    if (recentLabel.isEmpty())
        recentLabel = l10n.recentOrderedItems();

    QList<CategoryEntry> entries = {{kRecentKey, recentLabel}, {kAllKey, l10n.all()}};
    QStringList found;
    for (const MenuItem& item : menu) {
        const QString category = normalizedCategory(item.category);
        if (!category.isEmpty() && !isFixedKey(category) && !found.contains(category))
            found.append(category);
    }
    for (const QString& standard : standardCategories()) {
        if (found.contains(standard))
            entries.append({standard, categoryLabel(standard, l10n)});
    }
    for (const QString& other : found) {
        if (!standardCategories().contains(other))
            entries.append({other, categoryLabel(other, l10n)});
    }
    return entries;
}

// Matches the exact spelling of the three drink categories and the combined drinks key; pass a
// normalized key.
bool isDrinkKey(const QString& key) {
    return key == QLatin1String("NonAlcoholicBeverages") ||
           key == QLatin1String("AlcoholicBeverages") || key == QLatin1String("BottledAlcohol") ||
           key == kDrinksKey;
}

// Filters without sorting, so the order made by fullDishList() carries over. A category key must
// be in its normalized form: "Main" would match nothing, since such dishes compare as "Dishes".
QList<MenuItem> dishesOf(const DishList& list, const QHash<QString, int>& unfinished,
                         const QString& key) {
    if (key == kAllKey || key == QLatin1String("All"))
        return list.dishes;
    QList<MenuItem> chosen;
    for (const MenuItem& item : list.dishes) {
        bool keep = false;
        // A portion still waiting keeps its dish here after its order time has left the window.
        if (key == kRecentKey)
            keep = list.recentIds.contains(item.id) || unfinished.value(item.id) >= 1;
        else if (key == kDrinksKey)
            keep = isDrink(item);
        else
            keep = normalizedCategory(item.category) == key;
        if (keep)
            chosen.append(item);
    }
    return chosen;
}

// Finds the query as a part of the id or of a name, ignoring case and outer blanks. A blank query
// returns the whole list. Names in four languages are tried besides the shown one, so a dish can
// be found in a language other than that of the screen.
QList<MenuItem> search(const QList<MenuItem>& dishes, const QString& query,
                       const AppLocale& locale) {
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return dishes;
    QList<MenuItem> found;
    for (const MenuItem& item : dishes) {
        bool hit = item.id.toLower().contains(q) || item.getName(locale).toLower().contains(q);
        for (const char* language : {"zh", "en", "ja", "ko"}) {
            if (hit)
                break;
            hit = item.names.valueOr(QString::fromLatin1(language)).toLower().contains(q);
        }
        if (hit)
            found.append(item);
    }
    return found;
}

// Counts occupied tables, not orders: the set merges several orders at one table and adds the
// tables joined to it. One order at table 5 with tables 6 and 7 linked to it counts as 3.
int diningTableCount(const QList<Order>& orders, const SocketService::TableLinks& links,
                     const DateTime& now) {
    QSet<QString> tables;
    for (const Order& order : orders) {
        if (!orderdisplay::isActiveOrder(order, now) ||
            orderdisplay::isTakeawayTable(order.tableId))
            continue;
        tables.insert(order.tableId);
        for (const SocketService::TableLink& link : links) {
            if (link.masterTableId == order.tableId)
                tables.insert(link.childTableId);
        }
    }
    return int(tables.size());
}

// ---- dish tiles ------------------------------------------------------------------

int gridColumns(double width) {
    // Each limit belongs to the wider layout: 699 gives one column and 700 gives two. The result
    // is at least 1, which tileWidth() and the grid's row arithmetic rely on as divisor.
    if (width < 700)
        return 1;
    if (width < 1050)
        return 2;
    if (width < 1400)
        return 3;
    return 4;
}

// Shares out what the two margins and the gaps between columns leave. The result may have a
// fraction, which the caller rounds when placing a tile.
double tileWidth(double width, int columns) {
    return (width - 2 * kGridMargin - (columns - 1) * kGridSpacing) / columns;
}

double pictureWidth(double tile) {
    // Reserves 110 px for the text as long as the limits allow: a tile of 300 gives 190, one of
    // 200 is held at 120, and one of 400 stops at 240.
    return std::clamp(tile - 110, 120.0, 240.0);
}

// A discount is charged whenever it is set, but the old price is struck only if it was higher. At
// a price of 1000, a discount of 800 shows 800 with 1000 struck, while a discount of 1000 strikes
// nothing.
ShownPrice shownPrice(const MenuItem& item) {
    ShownPrice shown;
    shown.price = item.discountPrice.value_or(item.price);
    if (item.discountPrice && *item.discountPrice < item.price)
        shown.struck = item.price;
    return shown;
}

// The station word follows isBarItem(), not the drink test behind the tile's colours. Languages
// other than the three listed get the English text.
QString unfinishedTagText(const MenuItem& item, int count, const AppLocale& locale) {
    const bool bar = item.isBarItem();
    const QString n = QString::number(count);
    const QString& language = locale.languageCode;
    if (language == QLatin1String("zh"))
        return (bar ? QStringLiteral("吧台") : QStringLiteral("后厨")) + QStringLiteral("未完成 ") + n;
    if (language == QLatin1String("ja"))
        return (bar ? QStringLiteral("バー") : QStringLiteral("厨房")) + QStringLiteral("未完了 ") + n;
    if (language == QLatin1String("ko"))
        return (bar ? QStringLiteral("바") : QStringLiteral("주방")) + QStringLiteral(" 미완료 ") + n;
    return (bar ? QStringLiteral("Bar") : QStringLiteral("Kitchen")) + QStringLiteral(" Pending ") +
           n;
}

QString recentOrderTimeText(const DateTime& time, const DateTime& now) {
    const std::int64_t us = now.difference(time).us;
    // Whole minutes, rounded towards zero. A time slightly in the future gives zero or less and so
    // reads as just ordered.
    const std::int64_t minutes = us / 60000000;
    if (minutes < 1)
        return QStringLiteral("刚刚点过");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("分钟前");
    const QString clock = QStringLiteral("%1:%2")
                              .arg(time.hour(), 2, 10, QLatin1Char('0'))
                              .arg(time.minute(), 2, 10, QLatin1Char('0'));
    // Both tests are needed. The hours alone would pass 23:30 yesterday when seen at 01:00, and
    // the day number alone would pass the same day of another month. Other times get month and day
    // in front.
    if (us / 3600000000LL < 24 && time.day() == now.day())
        return clock;
    return QStringLiteral("%1/%2 ").arg(time.month()).arg(time.day()) + clock;
}

// True implies that a time is present, so a caller may dereference it afterwards. Uses the same
// window as fullDishList().
bool showsRecentTag(const std::optional<DateTime>& latest, const DateTime& now) {
    return latest && latest->isAfter(now.subtract(kRecentWindow));
}

// ---- the append sheet ---------------------------------------------------------------

SheetPrice sheetPrice(const MenuItem& item, int portions) {
    const double unit = item.discountPrice.value_or(item.price);
    SheetPrice price;
    price.total = money::yen(unit * portions);
    if (portions > 1)
        price.unit = QStringLiteral("(") + money::yen(unit) + QStringLiteral("/份)");
    return price;
}

QList<Order> liveOrders(const QList<Order>& orders, const DateTime& now) {
    QList<Order> live;
    for (const Order& order : orders) {
        if (orderdisplay::isActiveOrder(order, now))
            live.append(order);
    }
    return live;
}

// Builds one target per table with its links, its live order and the waiting portions of the dish,
// then ranks them. The store's tables are all included, and tables that appear only in live orders
// are added.
std::vector<TableTarget> tableTargets(const QList<Order>& orders,
                                      const SocketService::TableLinks& links,
                                      const QString& dishId, const DateTime& now) {
    const QList<Order> live = liveOrders(orders, now);
    QStringList ids = orderdisplay::storeTableIds();
    for (const Order& order : live) {
        if (!ids.contains(order.tableId))
            ids.append(order.tableId);
    }
    // Returns the first live order of the table, or null. The pointer leads into the local list,
    // which stays unchanged, and the target takes a copy of the order.
    auto liveAt = [&](const QString& tableId) -> const Order* {
        for (const Order& order : live) {
            if (order.tableId == tableId)
                return &order;
        }
        return nullptr;
    };

    std::vector<TableTarget> targets;
    targets.reserve(std::size_t(ids.size()));
    for (const QString& id : ids) {
        TableTarget target;
        target.tableId = id;
        target.isTakeaway = orderdisplay::isTakeawayTable(id);
        target.isChildTable = SocketService::isChildTableIn(links, id);
        if (target.isChildTable)
            target.masterTableId = SocketService::masterTableIdIn(links, id);
        target.linkedChildTables = SocketService::linkedChildTablesIn(links, id);
        // A table merged into another eats on the master's order, so that one is looked up first;
        // its own order is used if the master has none.
        const Order* order = target.masterTableId ? liveAt(*target.masterTableId) : nullptr;
        if (!order)
            order = liveAt(id);
        if (order) {
            target.order = *order;
            for (const OrderItem& line : order->items) {
                if (line.menuItem.id == dishId && isWaiting(line.status))
                    ++target.pendingSameDishCount;
            }
        }
        targets.push_back(std::move(target));
    }

    // Live orders first, more waiting portions of the dish first, dine-in
    // before takeaway, then the id: a total key.
    using Key = std::tuple<bool, int, bool, IdSortKey>;
    auto keyOf = [](const TableTarget& t) {
        // The count is negated so that more waiting portions sort earlier: a live table with 3
        // gives -3 and precedes one with 1, and both precede a free table, whose first part is
        // true.
        return Key{!t.hasActiveOrder(), t.hasActiveOrder() ? -t.pendingSameDishCount : 0,
                   t.isTakeaway, IdSortKey(t.tableId)};
    };
    // Sorts small keys with indices, so each id key is made once and the targets, which carry
    // whole orders, are moved a single time at the end.
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        keys.emplace_back(keyOf(targets[i]), i);
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TableTarget> sorted;
    sorted.reserve(targets.size());
    // Every index occurs once among the keys, so no target is moved from twice.
    for (const auto& key : keys)
        sorted.push_back(std::move(targets[key.second]));
    return sorted;
}

QString tableName(const QString& tableId) {
    if (!orderdisplay::isTakeawayTable(tableId))
        return tableId + QStringLiteral(" 号桌");
    // Takes the first run of digits: "ab12c3" gives 12. The range test accepts plain 0 to 9 and no
    // digits of other scripts. An id without digits leaves the number blank.
    QString digits;
    for (const QChar c : tableId) {
        const bool digit = c.unicode() >= '0' && c.unicode() <= '9';
        if (digit)
            digits.append(c);
        else if (!digits.isEmpty())
            break;
    }
    return QStringLiteral("外带 ") + digits;
}

QString targetLabel(const TableTarget& target) {
    QString label = tableName(target.tableId);
    // The master's id is optional, so its presence is tested along with the child flag before it
    // is read.
    if (target.isChildTable && target.masterTableId)
        label += QStringLiteral(" (并入") + *target.masterTableId + QStringLiteral("号)");
    return label;
}

// An unknown start gives an empty text. Less than a minute, or a start ahead of now, counts as one
// minute; from an hour on both parts are shown, so 135 minutes become "2h 15m".
QString diningDuration(const std::optional<DateTime>& since, const DateTime& now,
                       const AppLocalizations& l10n) {
    if (!since)
        return {};
    const std::int64_t us = now.difference(*since).us;
    const std::int64_t minutes = us / 60000000;
    if (minutes < 1)
        return l10n.diningDurationMinutes(1);
    const std::int64_t hours = us / 3600000000LL;
    if (hours < 1)
        return l10n.diningDurationMinutes(int(minutes));
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes % 60) +
           QStringLiteral("m");
}

QString targetStatusText(const TableTarget& target) {
    // Tested before the count, because a free table has a count of 0 too and would otherwise read
    // as dining.
    if (!target.hasActiveOrder())
        return QStringLiteral("空闲");
    if (target.pendingSameDishCount == 0)
        return QStringLiteral("就餐中");
    return QStringLiteral("待出餐 ") + QString::number(target.pendingSameDishCount);
}

QString targetLinkBadge(const TableTarget& target) {
    // A table that is itself merged into another shows that link, even if tables are listed as
    // linked to it.
    if (target.isChildTable && target.masterTableId)
        return QStringLiteral("🔗并:") + *target.masterTableId + QStringLiteral("号");
    if (!target.linkedChildTables.isEmpty())
        return QStringLiteral("连:") + target.linkedChildTables.join(QLatin1Char(','));
    return {};
}

// ---- the two actions ------------------------------------------------------------------

NewOrder newOrderFor(const TableTarget& target) {
    NewOrder order;
    // An order for a merged table is opened at its master, where tableTargets() looks first;
    // linesFor() records which table the dish is for.
    order.tableId = target.isChildTable && target.masterTableId ? *target.masterTableId
                                                                : target.tableId;
    order.customerName = target.isTakeaway ? QStringLiteral("外卖/自取") : QStringLiteral("堂食顾客");
    order.needSeats = target.isTakeaway ? 0 : 2;
    return order;
}

// Makes one line per portion, so each can change its status separately. Zero portions give an
// empty list.
QList<CartLine> linesFor(const MenuItem& dish, const TextMap& options, const TableTarget& target,
                         int portions, bool served, const DateTime& now) {
    QList<CartLine> lines;
    lines.reserve(portions);
    for (int i = 0; i < portions; ++i) {
        CartLine line;
        line.item = dish;
        // A fresh copy for each line, since it is extended and then moved into the line.
        TextMap chosen = options;
        // The line goes onto the master's order, so the actual table is kept as an option of the
        // line.
        if (target.isChildTable)
            chosen.insert(QStringLiteral("座位/桌号"), target.tableId + QStringLiteral("桌"));
        if (!chosen.isEmpty())
            line.selectedOptions = std::move(chosen);
        line.isTakeaway = target.isTakeaway;
        // A dish handed over at once starts as ready with its finish time set, and so does not
        // count as waiting.
        if (served) {
            line.status = CartLine::Status(OrderStatus::ready);
            line.finishedAt = CartLine::Time(now);
        }
        line.createdAt = CartLine::Time(now);
        lines.append(std::move(line));
    }
    return lines;
}

// Splits a delivery between lines that already wait and lines still to be added. Delivering 3 with
// 2 waiting marks those 2 ready and appends 1. Waiting lines are taken in the order's own
// sequence, and a target without an order has every portion appended.
DeliverPlan deliverPlan(const TableTarget& target, const QString& dishId, int portions) {
    DeliverPlan plan;
    if (target.order) {
        for (const OrderItem& line : target.order->items) {
            // Stops once enough lines are found, which keeps the number to append from falling
            // below zero.
            if (plan.markReady.size() >= portions)
                break;
            if (line.menuItem.id == dishId && isWaiting(line.status))
                plan.markReady.append(line.id);
        }
    }
    plan.append = portions - int(plan.markReady.size());
    return plan;
}

QString deliverSuccessText(int portions, const QString& dishName, const QString& label) {
    return QStringLiteral("已成功交付 ") + QString::number(portions) + QStringLiteral("份「") +
           dishName + QStringLiteral("」至 ") + label;
}

QString adjustmentAddedText(const QString& name, double amount, const QString& tableId) {
    return QStringLiteral("已添加「") + name + QStringLiteral("」(") + money::signedYen(amount) +
           QStringLiteral(") 至 ") + tableName(tableId);
}

// For an unknown outcome, as opposed to a refusal: it tells the staff that the order is kept and
// will be checked after reconnecting, and that they should not order again.
QString orderNotConfirmedText(const QString& label) {
    return QStringLiteral("⚠️ ") + label +
           QStringLiteral("：门店尚未确认这笔订单。订单已保留，连接恢复后会自动核对，请勿重复下单。");
}

QString orderRefusedText(const QString& label, const QString& reason) {
    return QStringLiteral("❌ ") + label + QStringLiteral(" 下单失败：") +
           (reason.isEmpty() ? QStringLiteral("门店拒绝了这笔订单") : reason);
}

} // namespace talvorin::quickappend
