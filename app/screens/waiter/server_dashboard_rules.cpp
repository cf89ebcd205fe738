/*
 * Computes what the waiter's dashboard tiles, reservation banner, transfer dialog and linking
 * dialog show. Nothing is kept between calls: each result follows from the arguments, and the
 * functions that depend on time take it as `now`. The two dialogs walk the same list of dine-in
 * tables, so neither offers a takeaway table. The linking dialog works in two steps:
 * linkCandidates says which tables can be picked, and planLinkSave turns the picks into the links
 * to make and remove.
 */
#include "screens/waiter/server_dashboard_rules.h"

#include "models/money.h"
#include "models/order_display.h"
#include "screens/waiter/server_rules.h"
#include "screens/waiter/server_texts.h"

#include <algorithm>

namespace talvorin::waiter {

namespace {

/// The dine-in tables, in dashboard order.
QStringList dineInTables() {
    QStringList ids;
    for (const QString& id : tableIds()) {
        if (!isTakeawayTable(id))
            ids.append(id);
    }
    return ids;
}

TileFamily familyOf(bool takeaway, bool occupied) {
    if (occupied)
        return takeaway ? TileFamily::takeawayOccupied : TileFamily::dineInOccupied;
    return takeaway ? TileFamily::takeawayVacant : TileFamily::dineInVacant;
}

} // namespace

// ---- tiles -----------------------------------------------------------------------------

ServingProgress servingProgress(const Order& order) {
    ServingProgress p;
    p.total = int(order.items.size());
    // Progress counts order lines, not portions: a line for several portions is one step.
    p.ready = int(std::count_if(order.items.begin(), order.items.end(),
                                [](const OrderItem& line) { return isServed(line.status); }));
    // An order without lines has 0 of 0 ready, and the `total >= 1` test keeps it from counting as
    // all served.
    p.allServed = p.total >= 1 && p.ready == p.total;
    return p;
}

TileView tileView(const QString& tableId, const TableLinkState& links, const Order* order,
                  bool serviceCall, const DateTime& now, const AppLocale& locale) {
    TileView v;
    v.tableId = tableId;
    v.badge = tableBadgeLabel(tableId);
    v.name = tableDisplayName(tableId, locale);
    v.takeaway = isTakeawayTable(tableId);
    v.occupied = order != nullptr;
    v.linkedChild = links.linkedChild;
    v.master = links.master;
    // The badge can differ from the tile: a linked dine-in table gets the linked family for both,
    // while a linked takeaway table keeps its own badge. An occupied linked takeaway table, for
    // instance, has family linked and badgeFamily takeawayOccupied.
    v.badgeFamily = familyOf(v.takeaway, v.occupied);
    v.family = v.linkedChild ? TileFamily::linked : v.badgeFamily;
    if (v.linkedChild && !v.takeaway)
        v.badgeFamily = TileFamily::linked;
    v.serviceCall = serviceCall;
    if (serviceCall)
        v.callText = text(Text::callServiceTag, locale);

    // A table that is itself linked shows its master, even if `links` also lists children.
    if (v.linkedChild)
        v.linkTag = text(Text::linkedTo, locale, "table", links.master);
    else if (!links.children.isEmpty())
        v.linkTag = text(Text::linkedTablesTag, locale, "tables", links.children.join(','));

    // A null order means a vacant table. The corner, progress, elapsed time and total then keep
    // their defaults, while the badge, link tag and service call above are already filled in.
    if (!order) {
        v.vacantText = text(Text::vacant, locale);
        return v;
    }
    if (v.takeaway) {
        // A platform order id takes precedence over the payment state, so an unpaid order that has
        // one shows the id.
        if (const auto platformId = orderdisplay::platformOrderId(*order)) {
            v.corner = TileCorner::platformId;
            v.cornerText = QLatin1Char('#') + *platformId;
        } else if (!order->isPaid) {
            v.corner = TileCorner::unpaid;
            v.cornerText = text(Text::unpaid, locale);
        } else {
            v.corner = TileCorner::paidOnline;
            v.cornerText = text(Text::paidOnline, locale);
        }
    } else {
        v.corner = TileCorner::guests;
        v.cornerText = QString::number(order->needSeats.value_or(2));
    }
    const ServingProgress progress = servingProgress(*order);
    v.allServed = progress.allServed;
    if (progress.allServed) {
        v.progress = text(Text::allServed, locale);
    } else {
        // With three lines of which two are served, {ready} becomes 2 and {total} becomes 3.
        v.progress = text(Text::servingProgress, locale)
                         .replace(QStringLiteral("{ready}"), QString::number(progress.ready))
                         .replace(QStringLiteral("{total}"), QString::number(progress.total));
    }
    v.elapsed = formatDuration(occupiedSince(*order), now);
    v.total = money::yen(order->total);
    return v;
}

// ---- the reservation banner --------------------------------------------------------------

QList<ReservationEntry> reservationEntries(const QList<Order>& orders, const DateTime& now,
                                           const AppLocale& locale) {
    QList<ReservationEntry> entries;
    const QString guestsWord = text(Text::guests, locale);
    for (const Order& order : orders) {
        // Only active reservations become entries, in the order of the given list.
        if (!isReservationOrder(order) || !isOrderActive(order, now))
            continue;
        ReservationEntry e;
        e.orderId = order.id;
        e.name =
            order.customerName && !order.customerName->isEmpty() ? *order.customerName : guestsWord;
        e.seats = QString::number(order.needSeats.value_or(2)) + QLatin1Char(' ') + guestsWord;
        // Without a reservation time the clock stays empty. The time is converted to local time
        // first and both parts are padded to two digits, so five past nine reads 09:05.
        if (order.reservationTime) {
            const DateTime at = order.reservationTime->toLocal();
            e.clock = QStringLiteral("⏰ %1:%2")
                          .arg(at.hour(), 2, 10, QLatin1Char('0'))
                          .arg(at.minute(), 2, 10, QLatin1Char('0'));
        }
        e.tableOnly = order.items.isEmpty();
        e.detail = e.tableOnly ? text(Text::tableOnlyBooking, locale)
                               : QString::number(order.items.size()) + QStringLiteral(" items • ") +
                                     money::yen(order.total);
        if (order.phoneNumber && !order.phoneNumber->isEmpty())
            e.detail += QStringLiteral(" • ") + *order.phoneNumber;
        entries.append(e);
    }
    return entries;
}

// ---- the transfer dialog ----------------------------------------------------------------

TransferSetup transferSetup(const Order& order, const QList<Order>& orders,
                            const QHash<QString, int>& tableGuestCounts,
                            const std::function<bool(const QString&)>& isLinkedChild,
                            const DateTime& now, const AppLocale& locale) {
    TransferSetup s;
    s.reservation = isReservationOrder(order);
    const QList<Order> active = activeOrders(orders, now);
    QString firstFree;
    for (const QString& id : dineInTables()) {
        // A linked table's orders go to its master's bill: an order moved
        // there would stand apart from the bill its guests pay.
        if (isLinkedChild && isLinkedChild(id))
            continue;
        TransferDestination d;
        d.tableId = id;
        // Two different questions are asked of each table. `anyOrder` counts the order being moved
        // as well, while `d.occupied` counts only other orders. The order's present table is
        // therefore listed without the occupied mark, yet is not preselected as free. With the
        // order on the first table, another order on the second and none on the third, only the
        // second is marked and the third is preselected.
        bool anyOrder = false;
        for (const Order& o : active) {
            if (o.tableId != id)
                continue;
            anyOrder = true;
            d.occupied = d.occupied || o.id != order.id;
        }
        d.label = tableDisplayName(id, locale);
        if (d.occupied)
            d.label += QStringLiteral(" (") + text(Text::occupied, locale) + QLatin1Char(')');
        if (!anyOrder && firstFree.isEmpty())
            firstFree = id;
        s.destinations.append(d);
    }
    // When no table is free the first one listed is preselected, and with no destinations at all
    // the field keeps its default.
    if (!firstFree.isEmpty())
        s.destination = firstFree;
    else if (!s.destinations.isEmpty())
        s.destination = s.destinations.first().tableId;
    // The order's own seat count comes first, then the count kept for its table, then 2. Anything
    // below 1 also becomes 2, so a seat count of 0 gives 2 without looking at the table's count.
    int guests = 2;
    if (order.needSeats)
        guests = *order.needSeats;
    else if (const auto it = tableGuestCounts.constFind(order.tableId);
             it != tableGuestCounts.constEnd())
        guests = *it;
    s.guests = guests < 1 ? 2 : guests;
    return s;
}

const Order* otherBillOn(const QString& tableId, const Order& order, const QList<Order>& orders,
                         const DateTime& now) {
    // The result points into `orders`, so it is valid only while that list lives unchanged. With
    // several matching bills the first in list order is returned.
    for (const Order& o : orders) {
        if (o.tableId == tableId && o.id != order.id && isOrderActive(o, now))
            return &o;
    }
    return nullptr;
}

QString moveOntoBillQuestion(const Order& order, const Order& other, const QString& tableId,
                             const AppLocale& locale) {
    return text(Text::moveOntoBillText, locale)
        .replace(QStringLiteral("{table}"), tableDisplayName(tableId, locale))
        .replace(QStringLiteral("{other}"), other.id)
        .replace(QStringLiteral("{order}"), order.id);
}

// ---- the linking dialog -------------------------------------------------------------------

QList<LinkCandidate> linkCandidates(const QString& master, const QStringList& childrenAtOpening,
                                    const QStringList& chosen, const LinkLookup& lookup,
                                    const AppLocale& locale) {
    QList<LinkCandidate> candidates;
    for (const QString& id : dineInTables()) {
        if (id == master)
            continue;
        LinkCandidate c;
        c.tableId = id;
        c.label = tableDisplayName(id, locale);
        // Tables that were linked to this master when the dialog opened skip every check, so they
        // stay selectable and can be kept or unlinked.
        if (!childrenAtOpening.contains(id)) {
            // A table that is its own master counts as not linked, which is why a missing lookup
            // falls back to `id`. The checks below run in order and the first that applies gives
            // the one reason shown: a table linked elsewhere that also has a bill is reported as
            // linked elsewhere.
            const QString otherMaster = lookup.masterOf ? lookup.masterOf(id) : id;
            QString reason;
            if (otherMaster != id && otherMaster != master) {
                c.block = LinkBlock::linkedElsewhere;
                reason = text(Text::linkedTo, locale, "table", otherMaster);
            } else if (lookup.hasOwnBill && lookup.hasOwnBill(id)) {
                c.block = LinkBlock::ownBill;
                reason = text(Text::linkHasOwnBill, locale);
            } else if (lookup.childrenOf && !lookup.childrenOf(id).isEmpty()) {
                c.block = LinkBlock::ownChildren;
                reason = text(Text::linkHasOwnLinks, locale);
            }
            if (c.block != LinkBlock::none)
                c.label += QStringLiteral(" (") + reason + QLatin1Char(')');
        }
        // A blocked table is shown as not chosen even when `chosen` contains it.
        c.chosen = c.block == LinkBlock::none && chosen.contains(id);
        candidates.append(c);
    }
    return candidates;
}

LinkSave planLinkSave(const QStringList& childrenAtOpening, const QStringList& chosen) {
    // Opening with tables A and B linked and saving with B and C chosen gives unlink = A and link
    // = B and C. B is listed again although it was linked already, because `link` is the whole
    // selection and not just the additions. The blocks found by linkCandidates are not checked
    // here.
    LinkSave plan;
    for (const QString& id : childrenAtOpening) {
        if (!chosen.contains(id))
            plan.unlink.append(id);
    }
    plan.link = chosen;
    // The outcome is linked whenever a table remains chosen, even if others are unlinked in the
    // same save. Unlinked means the selection was emptied, and with both lists empty the outcome
    // keeps its initial value.
    if (!plan.link.isEmpty())
        plan.outcome = LinkSave::Outcome::linked;
    else if (!plan.unlink.isEmpty())
        plan.outcome = LinkSave::Outcome::unlinked;
    return plan;
}

} // namespace talvorin::waiter
