'use strict';
// Line status from the kitchen and bar displays, acknowledged with
// {"success": true} once the store has taken it.

const { STATUSES } = require('../lib/store');

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);

function setLines(ctx, payload, ids, ack) {
  const order = ctx.store.findOrder(payload.orderId);
  if (!order) return ctx.reply(ack, { success: false, message: 'Order not found' });
  if (!STATUSES.includes(payload.status)) return ctx.reply(ack, { success: false, message: 'Unknown status' });
  const lines = order.items.filter((line) => ids.includes(String(line.id)));
  if (lines.length === 0) return ctx.reply(ack, { success: false, message: 'Item not found' });
  const now = ctx.store.nowIso();
  const operator = typeof payload.operator === 'string' ? payload.operator : ctx.client.operatorName;
  for (const line of lines) {
    line.status = payload.status;
    line.operator = operator;
    line.finishedAt = payload.status === 'ready' || payload.status === 'completed' ? now : null;
  }
  ctx.store.touch(order);
  ctx.toAll('order_status_updated', order);
  return ctx.reply(ack, { success: true });
}

module.exports = {
  // {"orderId", "itemId", "status", "operator"}
  update_item_status(ctx, payload, ack) {
    if (!isObject(payload)) return ctx.reply(ack, { success: false, message: 'Invalid request' });
    return setLines(ctx, payload, [String(payload.itemId)], ack);
  },

  // {"orderId", "itemIds", "status", "operator"}
  batch_update_items_status(ctx, payload, ack) {
    if (!isObject(payload) || !Array.isArray(payload.itemIds)) {
      return ctx.reply(ack, { success: false, message: 'Invalid request' });
    }
    return setLines(ctx, payload, payload.itemIds.map(String), ack);
  },
};
