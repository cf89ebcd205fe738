'use strict';
// Commands on open orders from the stations. Each change reaches every
// terminal as "order_status_updated" with the whole order, a deletion as
// "order_deleted".

const { STATUSES } = require('../lib/store');

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
const opOf = (ctx, payload) => (typeof payload.operator === 'string' ? payload.operator : ctx.client.operatorName);

function withOrder(ctx, payload, change) {
  if (!isObject(payload)) return;
  const order = ctx.store.findOrder(payload.orderId);
  if (!order) return;
  change(order);
  ctx.store.touch(order);
  ctx.toAll('order_status_updated', order);
}

module.exports = {
  // {"orderId", "operator"}
  mark_as_paid(ctx, payload) {
    withOrder(ctx, payload, (order) => {
      order.isPaid = true;
      order.operator = opOf(ctx, payload);
    });
  },

  // {"orderId", "status", "operator"}
  update_order_status(ctx, payload) {
    if (!isObject(payload) || !STATUSES.includes(payload.status)) return;
    withOrder(ctx, payload, (order) => {
      order.status = payload.status;
      if (payload.status === 'completed') {
        for (const line of order.items) {
          if (line.status !== 'completed' && line.status !== 'cancelled') {
            line.status = 'completed';
            line.finishedAt = line.finishedAt || ctx.store.nowIso();
          }
        }
      }
    });
  },

  // {"orderId", "customerName"?, "phoneNumber"?, "needSeats", "reservationTime"?}
  update_order_info(ctx, payload) {
    withOrder(ctx, payload, (order) => {
      for (const key of ['customerName', 'phoneNumber']) {
        if (typeof payload[key] === 'string') order[key] = payload[key];
      }
      if (Number.isInteger(payload.needSeats)) order.needSeats = payload.needSeats;
      if ('reservationTime' in payload) {
        order.reservationTime = typeof payload.reservationTime === 'string' ? payload.reservationTime : null;
      }
    });
  },

  // {"orderId", "newTableId", "needSeats"}
  transfer_order_table(ctx, payload) {
    if (!isObject(payload) || typeof payload.newTableId !== 'string' || !payload.newTableId.trim()) return;
    withOrder(ctx, payload, (order) => {
      order.tableId = payload.newTableId.trim();
      if (Number.isInteger(payload.needSeats)) order.needSeats = payload.needSeats;
    });
  },

  // {"orderId", "operator"}
  delete_order(ctx, payload) {
    if (!isObject(payload) || !ctx.store.removeOrder(payload.orderId)) return;
    ctx.toAll('order_deleted', { orderId: String(payload.orderId) });
  },

  // {"orderId", "itemIds", "operator"}, acknowledged with {"success"}
  delete_item(ctx, payload, ack) {
    const order = isObject(payload) ? ctx.store.findOrder(payload.orderId) : null;
    if (!order || !Array.isArray(payload.itemIds)) {
      ctx.reply(ack, { success: false, message: 'Order not found' });
      return;
    }
    const ids = payload.itemIds.map(String);
    order.items = order.items.filter((line) => !ids.includes(String(line.id)));
    if (order.items.length === 0) order.status = 'cancelled';
    ctx.store.touch(order);
    ctx.toAll('order_status_updated', order);
    ctx.reply(ack, { success: true });
  },
};
