#pragma once

#include "models/order.h"
#include "models/order_display.h"
#include "platform/date_time.h"

#include <QList>

#include <optional>

namespace talvorin::cashier {

// Which orders the live and future boards of the cashier station show, in
// which order and in which colour, worked out afresh on every refresh with
// "now" passed in.

/// Reservations further ahead than the stations' horizon (12 hours) belong
/// to the future board.
using orderdisplay::kReservationHorizon;
/// Finished orders stay on the live board while fewer whole seconds than
/// this have passed since they finished.
inline constexpr std::int64_t kFinishedGraceSeconds = 60;
/// Boards wider than this show a grid of cards, else a list.
inline constexpr int kGridMinWidth = 900;
/// Grid cards: at most this wide, this high, this far apart and from the edges.
inline constexpr int kGridMaxTileWidth = 600;
inline constexpr int kGridTileHeight = 360;
inline constexpr int kGridSpacing = 8;

/// A takeaway slot is finished exactly when it is completed (paid is not
/// enough: the pick-up is archived by hand); any other order when it is
/// paid or completed and every line is ready or completed.
bool isOrderFinished(const Order& order);
/// When a finished order finished: its latest line finish time among ready
/// or completed lines, else its update time, else its creation time.
std::optional<DateTime> lastFinishTime(const Order& order);

/// The live board: neither expired nor cancelled, no reservation more than
/// 12 hours ahead, and not finished or finished fewer than 60 whole seconds
/// ago (an order without any finish time stays). Unfinished before
/// finished, each by reservation time, else creation time, earliest first.
QList<Order> liveBoardOrders(const QList<Order>& orders, const DateTime& now);
/// The future board: reservations more than 12 hours ahead that are
/// neither expired, cancelled nor completed, earliest first.
QList<Order> futureBoardOrders(const QList<Order>& orders, const DateTime& now);

/// The colour of a card.
enum class CardTone {
    plain,    ///< the default card colour
    future,   ///< light purple: every card of the future board
    overdue,  ///< light red: a reservation past its time, not finished
    dueToday, ///< light blue: a reservation later today, not finished
};
CardTone cardTone(const Order& order, bool futureBoard, const DateTime& now);

/// The board lays its cards out as a grid at this width.
inline bool isGridWidth(int width) {
    return width > kGridMinWidth;
}
/// Columns of the grid at this board width (each at most 600 wide).
int gridColumns(int width);

/// The action bar puts its four controls in one row at this width (not
/// when compact).
inline constexpr int kActionBarOneRowWidth = 460;
inline bool actionBarInOneRow(int width, bool compact) {
    return !compact && width >= kActionBarOneRowWidth;
}

} // namespace talvorin::cashier
