'use strict';
// Placing orders and adding lines to open ones.

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);

function refuse(ctx, message) {
  ctx.toSender('order_error', { message });
}

function firstLineProblem(store, lines) {
  for (const line of lines) {
    const problem = store.lineProblem(line);
    if (problem) return problem;
  }
  return null;
}

/**
 * The placing terminal gets "order_confirmed"; every other one "order_received".
 * A store with an order log has the order on disk first.
 */
function announce(ctx, order) {
  ctx.peer.recordOrder(order);
  ctx.toSender('order_confirmed', order);
  ctx.toOthers('order_received', order);
}

module.exports = {
  // {"items", "total", "tableId", "customerId", "customerName", "phoneNumber",
  //  "needSeats", "message", "metadata", "platformOrderId", "reservationTime",
  //  "languageCode", "scriptCode"}
  place_order(ctx, payload) {
    const { store } = ctx;
    if (!isObject(payload) || !Array.isArray(payload.items)) return refuse(ctx, 'Invalid order');
    const tableId = typeof payload.tableId === 'string' ? payload.tableId.trim() : '';
    if (!tableId) return refuse(ctx, 'Missing table');
    // Only a reservation may hold seats without dishes.
    if (payload.items.length === 0 && !tableId.startsWith('R')) return refuse(ctx, 'Order has no items');
    const problem = firstLineProblem(store, payload.items);
    if (problem) return refuse(ctx, problem);
    announce(ctx, store.createOrder(payload, ctx.client.operatorName));
  },

  // {"orderId", "items", "total", "message"}
  append_to_order(ctx, payload) {
    const { store } = ctx;
    if (!isObject(payload) || !Array.isArray(payload.items)) return refuse(ctx, 'Invalid order');
    const order = store.findOrder(payload.orderId);
    if (!order) return refuse(ctx, 'Order not found');
    if (payload.items.length === 0) return refuse(ctx, 'Order has no items');
    const problem = firstLineProblem(store, payload.items);
    if (problem) return refuse(ctx, problem);
    announce(ctx, store.appendLines(order, payload.items, payload.message, ctx.client.operatorName));
  },

  // {"orderId", "menuItem", "selectedOptions", "isTakeaway", "operator", "createdAt"}
  add_item(ctx, payload) {
    const { store } = ctx;
    if (!isObject(payload) || !isObject(payload.menuItem)) return refuse(ctx, 'Invalid order line');
    const order = store.findOrder(payload.orderId);
    if (!order) return refuse(ctx, 'Order not found');
    const line = {
      ...payload.menuItem,
      selectedOptions: payload.selectedOptions ?? null,
      isTakeaway: payload.isTakeaway === true,
      operator: typeof payload.operator === 'string' ? payload.operator : undefined,
      createdAt: payload.createdAt,
    };
    const problem = store.lineProblem(line);
    if (problem) return refuse(ctx, problem);
    ctx.toAll('order_received', store.appendLines(order, [line], null, ctx.client.operatorName));
  },
};
