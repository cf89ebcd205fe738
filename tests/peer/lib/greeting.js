'use strict';

/** What a store sends a terminal that has just joined its role. */
function sendGreeting(ctx) {
  const { store } = ctx;
  ctx.toSender('menu_data', store.menu);
  ctx.toSender('store_status', store.storeStatusPayload());
  ctx.toSender('initial_orders', store.orders);
  ctx.toSender('active_service_calls', store.serviceCalls);
  ctx.toSender('table_links_updated', store.tableLinks);
}

module.exports = { sendGreeting };
