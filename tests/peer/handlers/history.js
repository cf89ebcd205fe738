'use strict';
// Past and recent orders.

const { localDate, localToInstant } = require('../lib/time');

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);

/**
 * Where a period starts: "startDate" when it is a date, else the store-local
 * start of "today", "month" or "year"; NaN (no bound) for anything else.
 */
function periodStart(store, p) {
  const given = typeof p.startDate === 'string' ? Date.parse(p.startDate) : NaN;
  if (!Number.isNaN(given)) return given;
  const today = localDate(store.now(), store.zone());
  const starts = { today, month: `${today.slice(0, 8)}01`, year: `${today.slice(0, 5)}01-01` };
  const day = typeof p.range === 'string' && Object.hasOwn(starts, p.range) ? starts[p.range] : null;
  return day ? localToInstant(day, '00:00', store.zone()).getTime() : NaN;
}

// "paid" and "unpaid" ask for the payment; any other status is the order's.
function matchesStatus(order, status) {
  if (status === 'paid') return order.isPaid === true;
  if (status === 'unpaid') return order.isPaid !== true;
  return order.status === status;
}

function matchesSearch(order, search) {
  const needle = search.toLowerCase();
  return ['id', 'tableId', 'customerName', 'phoneNumber']
    .some((key) => typeof order[key] === 'string' && order[key].toLowerCase().includes(needle));
}

module.exports = {
  // {"range"?, "startDate"?, "search"?, "status"?} -> {"success": true, "orders": [...]}, newest first
  fetch_recent_orders(ctx, payload, ack) {
    const p = isObject(payload) ? payload : {};
    const since = periodStart(ctx.store, p);
    const orders = [...ctx.store.pastOrders, ...ctx.store.orders]
      .filter((o) => Number.isNaN(since) || Date.parse(o.createdAt) >= since)
      .filter((o) => typeof p.search !== 'string' || !p.search || matchesSearch(o, p.search))
      .filter((o) => typeof p.status !== 'string' || !p.status || matchesStatus(o, p.status))
      .sort((a, b) => Date.parse(b.createdAt) - Date.parse(a.createdAt));
    ctx.reply(ack, { success: true, orders });
  },

  // The history screens show the live order list; send it afresh.
  fetch_order_history(ctx) {
    ctx.toSender('initial_orders', ctx.store.orders);
  },
};
