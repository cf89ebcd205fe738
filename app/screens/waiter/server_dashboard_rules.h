#pragma once

// The table dashboard, the reservation banner and the table transfer and
// linking dialogs as pure functions of their inputs, "now" passed in: what a
// tile shows, which reservations wait, where an order may move with how
// many guests, and which tables may be linked and what saving sends.

#include "models/order.h"
#include "platform/app_locale.h"
#include "platform/date_time.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace talvorin::waiter {

// ---- tiles -------------------------------------------------------------------------

/// How a table stands in the store's table links.
struct TableLinkState {
    /// The table's orders go to another table's bill.
    bool linkedChild = false;
    /// The table whose bill it shares (the table itself when not linked).
    QString master;
    /// The tables linked into its bill, in link order.
    QStringList children;
};

/// The colour family of a tile, first rule that applies.
enum class TileFamily {
    linked,           ///< indigo: a linked child
    takeawayOccupied, ///< orange
    dineInOccupied,   ///< red
    takeawayVacant,   ///< blue
    dineInVacant,     ///< green
};

/// What the top right corner of an occupied tile shows.
enum class TileCorner {
    none,
    platformId, ///< orange tag "#<id>" (takeaway)
    unpaid,     ///< "Unpaid" in deep orange (takeaway)
    paidOnline, ///< "Paid Online" in green (takeaway)
    guests,     ///< people icon and the seat count, in red (dine-in)
};

/// Everything a tile shows; equal views look the same.
struct TileView {
    QString tableId;
    QString badge;
    QString name;
    TileFamily family = TileFamily::dineInVacant;
    /// The badge's own family: takeaway slots stay orange or blue, also
    /// when linked; other tables take the tile's family.
    TileFamily badgeFamily = TileFamily::dineInVacant;
    bool takeaway = false;
    bool occupied = false;
    bool linkedChild = false;
    QString master;
    bool serviceCall = false;
    QString callText;
    TileCorner corner = TileCorner::none;
    QString cornerText;
    /// "Linked to Table 1" (a child) or "Linked: 2,5" (a master), else empty.
    QString linkTag;
    bool allServed = false;
    /// "All Served" or "Served 1/3"; empty when vacant.
    QString progress;
    /// The time the guests have been there ("1h 5m"), when occupied.
    QString elapsed;
    /// "¥2400", when occupied.
    QString total;
    /// "Vacant", when vacant.
    QString vacantText;

    bool operator==(const TileView&) const = default;
};

/// The tile of `tableId`, whose bill is `order` (the first active order on
/// the table, or on its master for a linked child; null when vacant).
/// `serviceCall`: a call of the table's own id is open.
TileView tileView(const QString& tableId, const TableLinkState& links, const Order* order,
                  bool serviceCall, const DateTime& now, const AppLocale& locale);

/// The serving progress tag: all served once every line of a non-empty
/// order is ready or completed; else "Served <ready>/<total>" (adjustment
/// lines counted).
struct ServingProgress {
    bool allServed = false;
    int ready = 0;
    int total = 0;
};
ServingProgress servingProgress(const Order& order);

// ---- the reservation banner ------------------------------------------------------------

/// One waiting reservation.
struct ReservationEntry {
    QString orderId;
    /// The party's name, else "Guests".
    QString name;
    /// "4 Guests" (2 without a seat count).
    QString seats;
    /// "⏰ 19:30" (device-local), empty without a reservation time.
    QString clock;
    /// "3 items • ¥4500", or the table-only text; then " • " and the phone
    /// number when there is one.
    QString detail;
    /// The order has no lines.
    bool tableOnly = false;

    bool operator==(const ReservationEntry&) const = default;
};

/// The reservations the banner lists: the active reservation orders at
/// `now`, in list order.
QList<ReservationEntry> reservationEntries(const QList<Order>& orders, const DateTime& now,
                                           const AppLocale& locale);

// ---- the transfer dialog --------------------------------------------------------------

/// One destination chip.
struct TransferDestination {
    QString tableId;
    /// "Table 3", with " (Occupied)" when another active order stands there.
    QString label;
    /// Another active order (a different id) stands on the table.
    bool occupied = false;
    bool operator==(const TransferDestination&) const = default;
};

/// What the dialog starts with when it opens for `order`.
struct TransferSetup {
    /// The order's table is a reservation table: "Seat Guest".
    bool reservation = false;
    /// The dine-in tables "1" to "8" that are no linked child, in order.
    QList<TransferDestination> destinations;
    /// The first destination on which no active order stands (this order
    /// included), else the first destination ("1" unless it is linked).
    QString destination;
    /// The order's seat count, else the station's guest count of its table,
    /// else 2; below 1 it is 2.
    int guests = 2;
};

/// `isLinkedChild` tells which tables are linked into another table's bill.
TransferSetup transferSetup(const Order& order, const QList<Order>& orders,
                            const QHash<QString, int>& tableGuestCounts,
                            const std::function<bool(const QString&)>& isLinkedChild,
                            const DateTime& now, const AppLocale& locale);

/// Another active order that stands on `tableId` (not `order` itself), the
/// first in list order: moving onto it asks first. Null when there is none.
const Order* otherBillOn(const QString& tableId, const Order& order, const QList<Order>& orders,
                         const DateTime& now);

/// The question asked before moving `order` onto a table with `other`.
QString moveOntoBillQuestion(const Order& order, const Order& other, const QString& tableId,
                             const AppLocale& locale);

// ---- the linking dialog -----------------------------------------------------------------

/// Why a candidate table cannot be chosen.
enum class LinkBlock {
    none,
    linkedElsewhere, ///< a child of another master
    ownBill,         ///< it has its own active order
    ownChildren,     ///< it is the master of other tables
};

/// One candidate chip.
struct LinkCandidate {
    QString tableId;
    /// "Table 3", or with the reason in brackets when it cannot be chosen.
    QString label;
    bool chosen = false;
    LinkBlock block = LinkBlock::none;
    bool operator==(const LinkCandidate&) const = default;
};

/// What the dialog reads from the store for each candidate.
struct LinkLookup {
    /// The master of a linked table, else the table itself.
    std::function<QString(const QString&)> masterOf;
    /// The tables linked into a table's bill.
    std::function<QStringList(const QString&)> childrenOf;
    /// A table has an active order under its own id.
    std::function<bool(const QString&)> hasOwnBill;
};

/// The chips of the dialog of master `master`: the dine-in tables "1" to
/// "8" without the master. A table already linked to this master can
/// always be kept or removed. Any other table cannot be chosen while it is
/// linked to another master, has its own active order, or has its own
/// linked tables: links stay one level deep and no bill is hidden.
QList<LinkCandidate> linkCandidates(const QString& master, const QStringList& childrenAtOpening,
                                    const QStringList& chosen, const LinkLookup& lookup,
                                    const AppLocale& locale);

/// What saving the dialog sends, in this order.
struct LinkSave {
    /// The children at opening that are no longer chosen, in their order:
    /// sent first, when not empty.
    QStringList unlink;
    /// Every chosen child, in order: sent second, when not empty.
    QStringList link;
    /// What the waiter is told afterwards.
    enum class Outcome {
        nothing,  ///< nothing to send: no message
        linked,   ///< some links stand afterwards
        unlinked, ///< every link was removed
    };
    Outcome outcome = Outcome::nothing;
    bool operator==(const LinkSave&) const = default;
};
LinkSave planLinkSave(const QStringList& childrenAtOpening, const QStringList& chosen);

} // namespace talvorin::waiter
