'use strict';
// Menu, discounts and dish order times on request.

module.exports = {
  // {"reservationTime": ISO text or null}: the menu as it stands
  request_menu(ctx) {
    ctx.toSender('menu_data', ctx.store.menu);
  },

  fetch_global_discounts(ctx) {
    ctx.toSender('global_discounts_data', ctx.store.globalDiscounts());
  },

  fetch_dish_latest_order_times(ctx) {
    ctx.toSender('dish_latest_order_times', ctx.store.dishLatestOrderTimes());
  },
};
