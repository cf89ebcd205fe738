#pragma once

#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvorin {

class AppLocalizations;

/// The recent orders tab as values: the business day and the range it
/// covers, what a load asks the store for and keeps of its answer, the four
/// sales figures, and what a recent order card shows (grouped lines, status
/// and lock chips, the delete buttons' texts, the optimistic removal).
/// All times are device-local.
namespace cashier {

// ---- range and loading ----------------------------------------------------------

enum class RecentRange { today, month, year };
/// "today", "month", "year": the value the store is sent.
QString rangeKey(RecentRange range);

/// The calendar day a business day of `now` belongs to: a business day runs
/// from 04:00 to 04:00, so before 04:00 it is the calendar day before (one
/// calendar day back, whatever the length of that day).
QDate businessDay(const DateTime& now);
/// 04:00 device-local on the business day ("today"), on the first of its
/// month ("month") or on 1 January of its year ("year").
DateTime rangeStart(RecentRange range, const DateTime& now);
/// The instant in UTC as the store reads it: "2024-05-31T19:00:00.000Z".
QString startDateText(const DateTime& start);

/// The search text sent: trimmed, nothing when that leaves nothing.
std::optional<QString> searchParameter(const QString& typed);
/// The status filter values in menu order: "all", "paid", "unpaid",
/// "completed", "cancelled".
const QStringList& statusFilters();
/// The menu text of a status filter value.
QString statusFilterText(const QString& filter, const AppLocalizations& l10n);
/// The status sent: nothing for "all", else the value unchanged.
std::optional<QString> statusParameter(const QString& filter);

/// What the tab keeps of the store's answer, latest first: orders whose
/// reservation time (else creation time) lies before `start` go, as do open
/// orders (not completed, cancelled or expired) reserved more than 12 hours
/// after `now` (the future board's); an order with neither time stays and
/// sorts last. Equal times keep the store's order.
QList<Order> keepRecentOrders(const QList<Order>& answer, const DateTime& start,
                              const DateTime& now);

/// Hands out numbers to loads so that only the latest one publishes: an
/// older load that answers after a newer one started changes nothing.
class LoadSequence {
public:
    /// A new load; its ticket.
    int start() { return ++latest_; }
    bool isLatest(int ticket) const { return ticket == latest_; }
    /// Every load so far is outdated (the tab was left).
    void invalidate() { ++latest_; }

private:
    int latest_ = 0;
};

// ---- the four figures -----------------------------------------------------------------

/// The total an order counts with: priced again over the buffet's free
/// dishes for a buffet order, else its own total.
double effectiveTotal(const Order& order, const QStringList& buffetItemIds);

struct RecentFigures {
    int orderCount = 0;
    double paidSum = 0;
    int paidCount = 0;
    /// Unpaid orders that are neither cancelled nor expired.
    double unpaidSum = 0;
    int unpaidCount = 0;
    /// Every listed order, cancelled and expired ones included.
    double totalSum = 0;
    bool operator==(const RecentFigures&) const = default;
};
RecentFigures recentFigures(const QList<Order>& orders, const QStringList& buffetItemIds);
/// "¥1000 (1)": the sum to the nearest yen and the count.
QString sumWithCount(double sum, int count);

// ---- a recent order card ------------------------------------------------------------

/// Identical lines folded into one row of a card.
struct GroupedLine {
    OrderItem item; ///< the group's first line
    QList<OrderItem> items;
    double unitPrice = 0;
    int count = 1;
    int doneCount = 0;
    QString optionsLabel;
    int firstIndex = 0;
    std::optional<DateTime> latestFinishedAt;
    bool allDone() const { return doneCount == count; }
    QStringList lineIds() const;
};

/// The key that folds lines: "<menu id>_<takeaway true|false>_<unit price,
/// two decimals>_<option id:choice id,... sorted by option id>", for example
/// "12_false_850.00_size:L".
QString recentOrderGroupKey(const OrderItem& line, double unitPrice);
/// One chosen option as a row shows it: "Size: Large (+¥100)", the choice
/// alone when the option has no name; ids the dish lacks read as the ids;
/// empty when the dish has no option list at all.
QString groupOptionLabel(const MenuItem& item, const QString& optionId, const QString& choiceId,
                         const AppLocale& locale);
/// The rows of a card: lines folded by recentOrderGroupKey in order of first
/// appearance, then surcharges and discounts last, rows still in the making
/// before finished ones, finished ones by their latest finish time (earliest
/// first, rows with one before rows without), else by first appearance.
QList<GroupedLine> groupRecentOrderItems(const QList<OrderItem>& lines, const AppLocale& locale,
                                         const QStringList& buffetItemIds);

/// The two buttons of a row of several portions: removing one (the row's
/// last line) and removing all. By UI language ("zh" for both scripts):
/// "1品削除" / "すべて削除 (3品)", "删除 1 份" / "全部删除 (3份)", else
/// "Delete 1" / "Delete all (3)".
struct DeleteButtonTexts {
    QString one;
    QString all;
};
DeleteButtonTexts deleteButtonTexts(const AppLocale& locale, int count);
/// The lines a delete button removes: the row's last line, or all of them.
QStringList linesToDelete(const GroupedLine& row, bool all);

/// The lock chip of an order finished more than three days ago: "固定",
/// "已锁定" ("zh" for both scripts), else "Locked".
QString lockChipText(const AppLocale& locale);
/// The refusals of a locked order.
QString lockedLineDeletionText();  ///< "已完成超过3天的订单不可删除菜品"
QString lockedOrderDeletionText(); ///< "已完成超过3天的订单不可删除"
QString lockedEditText();          ///< "已完成超过3天的订单不可修改信息"

/// The payment chip: paid, cancelled, expired or unpaid, first that fits.
struct RecentStatusChip {
    enum class Look { paid, cancelled, expired, unpaid };
    Look look = Look::unpaid;
    QString text;
    bool operator==(const RecentStatusChip&) const = default;
};
RecentStatusChip recentStatusChip(const Order& order, const AppLocalizations& l10n);

/// "MM/dd HH:mm" of the creation time, "--/-- --:--" without one.
QString creationText(const Order& order);
/// "MM/dd HH:mm".
QString monthDayTime(const DateTime& time);
/// A takeaway slot, or an order whose lines are all takeaway lines.
bool isTakeawayRecentOrder(const Order& order);

/// The order without the lines `removedIds`: its total priced again, and
/// cancelled when no line is left.
Order withoutLines(const Order& order, const QStringList& removedIds,
                   const QStringList& buffetItemIds);

/// The snack bar of a deletion the store refused or left unanswered.
QString deletionRefusedText(const AppLocale& locale);
QString deletionUnknownText(const AppLocale& locale);
/// Without a connection: nothing was deleted.
QString deletionNotSentText(const AppLocale& locale);
/// The error of a failed load: "Could not load the orders: <reason>".
QString loadFailedText(const AppLocale& locale, const QString& reason);

} // namespace cashier
} // namespace talvorin
