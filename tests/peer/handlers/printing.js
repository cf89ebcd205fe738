'use strict';
// Printer nodes and the relay of print jobs between terminals.

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
const text = (v) => (v === undefined || v === null ? null : String(v));

function publish(ctx) {
  ctx.toAll('online_printers_updated', ctx.peer.onlinePrinters());
}

module.exports = {
  // {"deviceId", "deviceName", "role", "printerName", "isConnected"}
  register_printer_node(ctx, payload) {
    if (!isObject(payload) || !payload.deviceId) return;
    ctx.client.printer = {
      deviceId: String(payload.deviceId),
      deviceName: text(payload.deviceName) ?? '',
      role: text(payload.role),
      printerName: text(payload.printerName),
      isConnected: payload.isConnected === true,
    };
    publish(ctx);
  },

  // {"deviceId"}
  unregister_printer_node(ctx, payload) {
    if (!ctx.client.printer) return;
    if (isObject(payload) && payload.deviceId && String(payload.deviceId) !== ctx.client.printer.deviceId) return;
    ctx.client.printer = null;
    publish(ctx);
  },

  get_online_printers(ctx) {
    ctx.toSender('online_printers_updated', ctx.peer.onlinePrinters());
  },

  // {"orderId", "targetDeviceId"?, "targetRole", "printType", "operatorName",
  //  "overrideLang", "overrideScript", "categoriesFilter"}
  request_remote_print(ctx, payload) {
    if (!isObject(payload)) return;
    const order = ctx.store.findOrder(payload.orderId);
    if (!order) {
      ctx.toSender('remote_print_error', { message: 'Order not found' });
      return;
    }
    const targetRole = text(payload.targetRole) || 'cashier';
    const nodes = [...ctx.peer.clients.values()].filter((c) => {
      if (!c.connected || !c.printer || c === ctx.client) return false;
      return payload.targetDeviceId ? c.printer.deviceId === String(payload.targetDeviceId) : c.printer.role === targetRole;
    });
    if (nodes.length === 0) {
      ctx.toSender('remote_print_error', { message: 'No online printer for this request' });
      return;
    }
    const job = {
      order,
      targetDeviceId: text(payload.targetDeviceId),
      targetRole,
      printType: text(payload.printType) || 'bill',
      operatorName: text(payload.operatorName) || ctx.client.operatorName,
      overrideLang: text(payload.overrideLang),
      overrideScript: text(payload.overrideScript),
      categoriesFilter: Array.isArray(payload.categoriesFilter) ? payload.categoriesFilter : null,
      requestedBySocketId: ctx.client.sid,
      timestamp: ctx.store.nowIso(),
    };
    for (const node of nodes) node.socket.emit('remote_print_request', job);
    ctx.toSender('remote_print_sent', {
      targetDeviceName: nodes.map((n) => n.printer.deviceName).join(', '),
      targetRole,
      orderId: order.id,
    });
  },

  // {"orderId", "success", "error", "requestedBySocketId", "deviceId", "deviceName"}
  remote_print_ack(ctx, payload) {
    if (!isObject(payload) || !payload.requestedBySocketId) return;
    ctx.toSid(String(payload.requestedBySocketId), 'remote_print_feedback', {
      orderId: text(payload.orderId),
      success: payload.success === true,
      error: text(payload.error),
      deviceName: text(payload.deviceName),
    });
  },
};
