'use strict';
// Administration saves. Each replaces one part of the store and reaches
// every terminal with the next "menu_data" or "store_status".

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
const isMenuItem = (v) => isObject(v) && typeof v.id === 'string' && typeof v.price === 'number';

function upsertMenuItem(ctx, item) {
  const menu = ctx.store.menu;
  const at = menu.findIndex((m) => m.id === item.id);
  if (at >= 0) menu[at] = item;
  else menu.push(item);
  ctx.peer.broadcastMenu();
}

function statusSave(key, field, check = isObject) {
  return (ctx, payload) => {
    if (!isObject(payload) || !check(payload[field])) return;
    ctx.store.storeStatus[key] = payload[field];
    ctx.peer.broadcastStoreStatus();
  };
}

module.exports = {
  add_menu_item(ctx, payload) {
    if (isMenuItem(payload)) upsertMenuItem(ctx, payload);
  },

  update_menu_item(ctx, payload) {
    if (isMenuItem(payload)) upsertMenuItem(ctx, payload);
  },

  update_delivery_platforms_config: statusSave('deliveryPlatforms', 'deliveryPlatforms'),
  update_global_discounts: statusSave('globalDiscounts', 'discounts', Array.isArray),
  update_notifications: statusSave('notifications', 'notifications', Array.isArray),
  update_overrides: statusSave('allOverrides', 'overrides', Array.isArray),
  update_buffet_config: statusSave('buffet', 'buffet'),
  update_category_notes: statusSave('categoryNotes', 'categoryNotes'),

  // {} -> the export report
  trigger_menu_export(ctx, payload, ack) {
    const platforms = Object.keys(ctx.store.storeStatus.deliveryPlatforms || {});
    ctx.reply(ack, {
      success: true,
      message: 'Menu exported',
      output: `${ctx.store.menu.length} items exported for ${platforms.length ? platforms.join(', ') : 'no platform'}`,
    });
  },

  // {"id", "imageBytes" (binary attachment), "fileName"}
  upload_image(ctx, payload, ack) {
    if (!isObject(payload) || typeof payload.id !== 'string' || !Buffer.isBuffer(payload.imageBytes) ||
        payload.imageBytes.length === 0) {
      ctx.reply(ack, { success: false, message: 'No image data' });
      return;
    }
    if (ctx.peer.routes.takeRefusal()) {
      ctx.reply(ack, { success: false, message: 'Upload refused' });
      return;
    }
    const imageUrl = ctx.peer.routes.storeUpload(payload.id, {
      fileName: typeof payload.fileName === 'string' ? payload.fileName : '',
      contentType: null,
      data: payload.imageBytes,
      via: 'socket',
    });
    ctx.reply(ack, { success: true, imageUrl });
  },
};
