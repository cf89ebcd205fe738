/*
 * Decides which orders and order lines count towards the badge of each tab, and gives the tabs
 * their keys and titles. badgeCount picks the unit by tab: orders, distinct tables or unfinished
 * lines. The time tests use the caller's `now`, so a count can change without any order changing,
 * once a reservation comes near.
 */
#include "screens/all_in_one_rules.h"

#include "generated/app_localizations.h"
#include "models/order_display.h"

#include <QSet>

namespace talvorin::allinone {

// The texts must match those tabTitle compares with, or a tab would show its raw key as title.
QString tabKey(Tab tab) {
    switch (tab) {
    case Tab::cashier:
        return QStringLiteral("cashier");
    case Tab::kitchen:
        return QStringLiteral("kitchen");
    case Tab::server:
        return QStringLiteral("server");
    case Tab::bar:
        return QStringLiteral("bar");
    case Tab::quickAppend:
        return QStringLiteral("quick_append");
    }
    return {};
}

QString tabTitle(const QString& key, const AppLocalizations& l10n) {
    if (key == QLatin1String("cashier"))
        return l10n.cashierCheckout();
    if (key == QLatin1String("kitchen"))
        return l10n.kitchenDisplay();
    if (key == QLatin1String("server"))
        return l10n.tableOrdering();
    if (key == QLatin1String("bar"))
        return l10n.barCounter();
    if (key == QLatin1String("quick_append"))
        return l10n.quickAppend();
    return key;
}

// The comparison is strict: a reservation exactly the lead time away no longer counts as future.
// An order without a reservation time gives false.
bool isFutureReservation(const Order& order, const DateTime& now) {
    return order.reservationTime &&
           order.reservationTime->isAfter(now.add(Duration::seconds(kReservationLeadSeconds)));
}

namespace {

// Completed is not included, so callers that need it test it themselves.
bool isClosed(OrderStatus status) {
    return status == OrderStatus::cancelled || status == OrderStatus::expired;
}

} // namespace

bool isOrderActive(const Order& order, const DateTime& now) {
    if (isClosed(order.status) || isFutureReservation(order, now))
        return false;
    if (order.status == OrderStatus::completed)
        return false;
    // A takeaway order stays active after payment until it is completed; a table's order leaves as
    // soon as it is paid.
    return orderdisplay::isTakeawayTable(order.tableId) || !order.isPaid;
}

bool isUnfinishedLine(const OrderItem& line) {
    return line.status != OrderStatus::ready && line.status != OrderStatus::completed &&
           !isClosed(line.status);
}

int badgeCount(Tab tab, const QList<Order>& orders, const DateTime& now) {
    switch (tab) {
    case Tab::cashier: {
        int count = 0;
        for (const Order& order : orders)
            count += isOrderActive(order, now) ? 1 : 0;
        return count;
    }
    case Tab::server: {
        // Two active orders at one table count once.
        QSet<QString> tables;
        for (const Order& order : orders) {
            if (isOrderActive(order, now))
                tables.insert(order.tableId);
        }
        return int(tables.size());
    }
    case Tab::kitchen:
    case Tab::bar: {
        const bool bar = tab == Tab::bar;
        int count = 0;
        for (const Order& order : orders) {
            // isOrderActive is not used here because a paid order may still have dishes to make.
            if (isClosed(order.status) || isFutureReservation(order, now))
                continue;
            for (const OrderItem& line : order.items) {
                const bool station = bar ? line.isBarItem() : line.isKitchenItem();
                count += station && isUnfinishedLine(line) ? 1 : 0;
            }
        }
        return count;
    }
    case Tab::quickAppend:
        return 0;
    }
    return 0;
}

QString badgeText(int count) {
    // 99 shows as "99", 100 as "99+", and zero or less as no text.
    if (count <= 0)
        return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

} // namespace talvorin::allinone
