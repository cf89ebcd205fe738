'use strict';
// Staff login and the role handshake.

const { sendGreeting } = require('../lib/greeting');

const text = (v) => (typeof v === 'string' ? v : v === undefined || v === null ? null : String(v));

module.exports = {
  // {"password"} -> "login_success" {"name", "role"} or "login_failure" {"message"}
  login(ctx, payload) {
    const pin = payload && typeof payload === 'object' ? payload.password : undefined;
    const staff = typeof pin === 'string' ? ctx.store.staffByPin(pin) : null;
    if (!staff) {
      ctx.toSender('login_failure', { message: 'Invalid PIN' });
      return;
    }
    ctx.client.operatorName = staff.name;
    ctx.toSender('login_success', { name: staff.name, role: staff.role });
  },

  // {"role", "customerId", "password", "tableId"?}
  join_role(ctx, payload) {
    const p = payload && typeof payload === 'object' ? payload : {};
    ctx.client.role = text(p.role) || 'customer';
    ctx.client.customerId = text(p.customerId);
    ctx.client.tableId = 'tableId' in p ? text(p.tableId) : null;
    const staff = typeof p.password === 'string' ? ctx.store.staffByPin(p.password) : null;
    if (staff) ctx.client.operatorName = staff.name;
    sendGreeting(ctx);
  },
};
