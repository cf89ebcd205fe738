/*
 * Decides which order takes a surcharge or discount and which amounts pass; the open-bill test
 * builds on the looser rule for a chosen order and adds the reservation horizon.
 */
#include "models/adjustment_rules.h"

#include "models/order_display.h"

#include <cmath>

namespace talvorin::adjustment {

namespace {

bool isClosed(OrderStatus status) {
    return status == OrderStatus::completed || status == OrderStatus::cancelled ||
           status == OrderStatus::expired;
}

} // namespace

bool acceptsChosenAdjustment(const Order& order) {
    return !order.isPaid && !isClosed(order.status);
}

bool isOpenBill(const Order& order, const DateTime& now) {
    if (!acceptsChosenAdjustment(order))
        return false;
    return !orderdisplay::isReservedBeyondHorizon(order, now);
}

const Order* tableBill(const QList<Order>& orders, const QString& tableId,
                       const QString& masterTableId, const DateTime& now) {
    // List order decides between several open bills, so a bill on the master table wins if it
    // comes first.
    for (const Order& order : orders) {
        if ((order.tableId == tableId || order.tableId == masterTableId) && isOpenBill(order, now))
            return &order;
    }
    return nullptr;
}

// The finite test rejects NaN, which would pass the comparison with zero.
bool isAcceptedAmount(double signedAmount) {
    return std::isfinite(signedAmount) && signedAmount != 0 &&
           std::fabs(signedAmount) <= kMaxAmount;
}

} // namespace talvorin::adjustment
