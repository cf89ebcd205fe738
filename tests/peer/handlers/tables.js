'use strict';
// Linked tables: child table id -> master table id, sent whole as
// "table_links_updated" after every change.

const isObject = (v) => v && typeof v === 'object' && !Array.isArray(v);
const ids = (list) => (Array.isArray(list) ? list.map(String) : []);

function publish(ctx) {
  ctx.toAll('table_links_updated', ctx.store.tableLinks);
}

module.exports = {
  // {"masterTableId", "childTableIds"}
  link_tables(ctx, payload) {
    if (!isObject(payload) || payload.masterTableId === undefined || payload.masterTableId === null) return;
    const master = String(payload.masterTableId);
    for (const child of ids(payload.childTableIds)) {
      if (child !== master) ctx.store.tableLinks[child] = master;
    }
    publish(ctx);
  },

  // {"childTableIds"}
  unlink_tables(ctx, payload) {
    if (!isObject(payload)) return;
    for (const child of ids(payload.childTableIds)) delete ctx.store.tableLinks[child];
    publish(ctx);
  },

  // {"masterTableId"}
  unlink_master_table(ctx, payload) {
    if (!isObject(payload)) return;
    const master = String(payload.masterTableId);
    for (const [child, m] of Object.entries(ctx.store.tableLinks)) {
      if (m === master) delete ctx.store.tableLinks[child];
    }
    publish(ctx);
  },
};
