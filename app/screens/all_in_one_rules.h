#pragma once

#include "models/order.h"
#include "platform/date_time.h"

#include <QList>
#include <QString>

class QWidget;

namespace talvorin {

class AppLocalizations;

// The all-in-one workbench's rules as pure functions, "now" passed in: the
// tabs, their badge counts and the layout choice.

namespace allinone {

/// The tabs in their fixed order; the order is also the tab index.
enum class Tab { cashier = 0, kitchen = 1, server = 2, bar = 3, quickAppend = 4 };
inline constexpr int kTabCount = 5;

/// "cashier", "kitchen", "server", "bar", "quick_append".
QString tabKey(Tab tab);
/// The title of a tab key in the catalogue's language; a key of no tab is
/// its own title.
QString tabTitle(const QString& key, const AppLocalizations& l10n);

/// How far ahead a reservation starts to count.
inline constexpr std::int64_t kReservationLeadSeconds = 43200;

/// A reservation time exists and lies after now plus 12 hours.
bool isFutureReservation(const Order& order, const DateTime& now);
/// The order is live for the cashier and waiter badges: neither cancelled
/// nor expired, no reservation beyond 12 hours, not completed, and either at
/// a takeaway slot or not paid.
bool isOrderActive(const Order& order, const DateTime& now);
/// A line still to be made: not ready, not completed, and neither
/// cancelled nor expired (a cancelled portion is nobody's work).
bool isUnfinishedLine(const OrderItem& line);

/// The badge count of a tab:
/// - cashier: the active orders;
/// - kitchen / bar: the unfinished kitchen / bar lines over the orders that
///   are neither cancelled nor expired nor reservations beyond 12 hours
///   (paid and completed orders take part);
/// - server: the distinct tables of the active orders;
/// - quick append: always 0.
int badgeCount(Tab tab, const QList<Order>& orders, const DateTime& now);
/// What a badge shows: the count, "99+" above 99; empty for 0 (no badge).
QString badgeText(int count);

/// The wide layout (tab chips in the app bar) from 720 pixels on; below it
/// the bottom navigation bar.
inline constexpr int kWideMinWidth = 720;
inline bool isWide(int width) {
    return width >= kWideMinWidth;
}

} // namespace allinone
} // namespace talvorin
