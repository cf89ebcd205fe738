'use strict';
// Past and recent orders.

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);

function matchesSearch(order, search) {
  const needle = search.toLowerCase();
  return ['id', 'tableId', 'customerName', 'phoneNumber']
    .some((key) => typeof order[key] === 'string' && order[key].toLowerCase().includes(needle));
}

module.exports = {
  // {"range"?, "startDate"?, "search"?, "status"?} -> {"success": true, "orders": [...]}, newest first
  fetch_recent_orders(ctx, payload, ack) {
    const p = isObject(payload) ? payload : {};
    const since = typeof p.startDate === 'string' ? Date.parse(p.startDate) : NaN;
    const orders = [...ctx.store.pastOrders, ...ctx.store.orders]
      .filter((o) => Number.isNaN(since) || Date.parse(o.createdAt) >= since)
      .filter((o) => typeof p.search !== 'string' || !p.search || matchesSearch(o, p.search))
      .filter((o) => typeof p.status !== 'string' || !p.status || o.status === p.status)
      .sort((a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt));
    ctx.reply(ack, { success: true, orders });
  },

  // The history screens show the live order list; send it afresh.
  fetch_order_history(ctx) {
    ctx.toSender('initial_orders', ctx.store.orders);
  },
};
