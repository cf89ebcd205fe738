'use strict';
// Guests calling staff to their table.

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
const text = (v, fallback) => (typeof v === 'string' ? v : v === undefined || v === null ? fallback : String(v));

module.exports = {
  // {"tableId", "customerName", "reason"} -> "service_call" to every terminal
  call_service(ctx, payload) {
    if (!isObject(payload)) return;
    const now = ctx.store.now();
    const call = {
      id: ctx.store.nextServiceCallId(now.getTime()),
      tableId: text(payload.tableId, '?'),
      customerName: text(payload.customerName, ''),
      reason: text(payload.reason, '呼叫服务'),
      time: now.toISOString(),
    };
    ctx.store.serviceCalls.unshift(call);
    ctx.toAll('service_call', call);
  },

  // {"callId"} -> "service_call_dismissed" to every terminal
  dismiss_service_call(ctx, payload) {
    if (!isObject(payload) || payload.callId === undefined || payload.callId === null) return;
    const callId = String(payload.callId);
    ctx.store.serviceCalls = ctx.store.serviceCalls.filter((c) => String(c.id) !== callId);
    ctx.toAll('service_call_dismissed', { callId });
  },
};
