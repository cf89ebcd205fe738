#pragma once

// When an order line was ordered. Every screen and record rule that needs a
// line's time asks here; there are two rules because the two uses really
// differ:
//
//  - lineOrderedAt: the time the line itself carries (its createdAt, else
//    the millisecond stamp at the end of its id). Reading a line and the
//    order's first-dish time (Order::earliestItemTime) use it.
//  - LineCardTimes: the time a station's card shows for a line. The id stamp
//    is the terminal's own record of when the line was sent, so it wins even
//    over createdAt; a line without any time of its own takes the order's
//    first-dish time, then "now", so that every card has a time.

#include "models/order.h"
#include "models/order_item.h"
#include "platform/date_time.h"

#include <optional>

namespace talvorin {

/// The line's own time: its createdAt, else the millisecond stamp at the end
/// of its id (jsonread::stampFromLineId); none when neither gives one.
std::optional<DateTime> lineOrderedAt(const OrderItem& line);

/// The card times of the lines of one order, as the stations show them: the
/// id stamp when the line id carries one, else the line's createdAt, else the
/// order's Order::earliestItemTime() (which ends with the order's createdAt),
/// else `now`. The order's first-dish time is worked out at most once, and
/// only for a line that needs it, so placing every line of a large order
/// stays linear. Holds a reference to `order`: use it while the order lives.
class LineCardTimes {
public:
    LineCardTimes(const Order& order, const DateTime& now)
        : order_(order)
        , now_(now) {}

    /// The card time of `line`, one of the order's lines.
    DateTime of(const OrderItem& line);

private:
    const Order& order_;
    DateTime now_;
    std::optional<std::optional<DateTime>> earliest_; // outer: worked out yet
};

} // namespace talvorin
