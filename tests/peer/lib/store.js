'use strict';
// The store's state (menu, store status, orders, service calls, table links,
// staff) and the rules a store applies when it builds and changes orders.

const { resolveTokens } = require('./time');
const { storeStatusPayload } = require('./hours');

const STATUSES = ['pending', 'preparing', 'ready', 'completed', 'expired', 'cancelled'];
const BUFFET_PLAN_IDS = ['800', '801', '802', '803', '808'];
const MENU_KEYS = [
  'id', 'names', 'descriptions', 'practice', 'imageUrl', 'category', 'price', 'discountPrice',
  'updatedAt', 'createdAt', 'newUntil', 'options', 'availableWeekdays', 'discounts',
  'preReleaseDate', 'servingTimeSlots', 'soldOutIndefinite', 'soldOutUntil', 'canTakeaway',
  'deliveryPlatforms',
];
const LINE_KEYS = ['selectedOptions', 'isTakeaway', 'status', 'finishedAt', 'createdAt', 'operator', 'isDeducted'];
const STATE_KEYS = ['staff', 'menu', 'storeStatus', 'orders', 'pastOrders', 'serviceCalls', 'tableLinks'];

const clone = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));
const isText = (v) => typeof v === 'string';
const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
const textOf = (v) => (v === undefined || v === null ? null : String(v));

/** Two decimals, ties away from zero, as the terminal rounds its totals. */
function roundMoney(x) {
  const sign = x < 0 ? -1 : 1;
  return (sign * Math.round(Math.abs(x) * 100 + 1e-9)) / 100;
}

function isTakeawayTable(tableId) {
  const t = String(tableId ?? '').trim().toLowerCase();
  return t.startsWith('takeaway') || t.includes('外卖') || t.includes('外带');
}

class Store {
  constructor(data, clock = () => new Date()) {
    this.clock = clock;
    this.lineSeq = 0;
    this.callSeq = 0;
    this.replace(data, true);
  }

  now() {
    return this.clock();
  }

  nowIso() {
    return this.now().toISOString();
  }

  zone() {
    const tz = this.storeStatus && this.storeStatus.timezone;
    return isText(tz) && tz ? tz : 'Asia/Tokyo';
  }

  /** Replaces the parts of the state that `data` names (all of them when `whole`). */
  replace(data, whole = false) {
    const src = data && typeof data === 'object' ? data : {};
    const tz = src.storeStatus && isText(src.storeStatus.timezone) ? src.storeStatus.timezone : this.zone();
    const resolved = resolveTokens(clone(src), this.now(), tz);
    const defaults = { staff: [], menu: [], storeStatus: {}, orders: [], pastOrders: [], serviceCalls: [], tableLinks: {} };
    for (const key of STATE_KEYS) {
      if (!(key in resolved)) continue;
      const list = Array.isArray(defaults[key]);
      const value = resolved[key];
      if (list ? !Array.isArray(value) : !value || typeof value !== 'object' || Array.isArray(value)) {
        throw new TypeError(`"${key}" must be ${list ? 'a list' : 'an object'}`);
      }
    }
    for (const key of STATE_KEYS) {
      if (key in resolved) this[key] = resolved[key];
      else if (whole) this[key] = defaults[key];
    }
    const ids = [...this.orders, ...this.pastOrders].map((o) => Number(o && o.id)).filter(Number.isInteger);
    this.orderSeq = Math.max(1000, this.orderSeq || 0, ...ids);
    return STATE_KEYS.filter((k) => k in resolved);
  }

  snapshot() {
    const out = {};
    for (const key of STATE_KEYS) out[key] = clone(this[key]);
    return out;
  }

  // ---- reads ---------------------------------------------------------------

  staffByPin(pin) {
    return (this.staff || []).find((s) => s && String(s.pin) === String(pin)) || null;
  }

  menuItem(id) {
    return this.menu.find((m) => m && String(m.id) === String(id)) || null;
  }

  storeStatusPayload() {
    return storeStatusPayload(this.storeStatus || {}, this.now());
  }

  globalDiscounts() {
    const list = this.storeStatus && this.storeStatus.globalDiscounts;
    return Array.isArray(list) ? list : [];
  }

  buffetItemIds() {
    const b = this.storeStatus && this.storeStatus.buffet;
    return b && Array.isArray(b.itemIds) ? b.itemIds.map(String) : [];
  }

  findOrder(id) {
    return this.orders.find((o) => o && o.id === String(id)) || null;
  }

  dishLatestOrderTimes() {
    const out = {};
    for (const order of [...this.pastOrders, ...this.orders]) {
      for (const line of order.items || []) {
        const id = line.menuItem && line.menuItem.id;
        const at = line.createdAt || order.createdAt;
        if (id === undefined || !at) continue;
        if (!out[id] || Date.parse(at) > Date.parse(out[id])) out[id] = at;
      }
    }
    return out;
  }

  // ---- order rules ---------------------------------------------------------

  nextOrderId() {
    this.orderSeq += 1;
    return String(this.orderSeq);
  }

  /** Line id with its creation stamp after the last dash. */
  nextLineId(ms) {
    this.lineSeq += 1;
    return `item_${this.lineSeq}-${ms}`;
  }

  nextServiceCallId(ms) {
    this.callSeq += 1;
    return `call_${this.callSeq}-${ms}`;
  }

  /** Why a line object of "place_order" / "append_to_order" is refused, or null. */
  lineProblem(line) {
    if (!line || typeof line !== 'object' || Array.isArray(line)) return 'Invalid order line';
    if (!isText(line.id) || !isNumber(line.price)) return 'Invalid order line';
    const known = this.menuItem(line.id);
    if (known && this.isSoldOut(known)) {
      const name = (known.names && (known.names.en || Object.values(known.names).find(Boolean))) || known.id;
      return `${name} is sold out`;
    }
    return null;
  }

  isSoldOut(item) {
    if (item.soldOutIndefinite === true) return true;
    return isText(item.soldOutUntil) && this.now().getTime() < Date.parse(item.soldOutUntil);
  }

  /** An order line (OrderItem JSON) from a line object that holds a menu item's keys. */
  buildLine(line, operator = null) {
    const now = this.now();
    const menuItem = {};
    const catalogue = this.menuItem(line.id);
    for (const key of MENU_KEYS) {
      if (key === 'createdAt') menuItem.createdAt = catalogue ? catalogue.createdAt ?? null : null;
      else menuItem[key] = key in line ? line[key] : null;
    }
    for (const [key, value] of Object.entries(line)) {
      if (!MENU_KEYS.includes(key) && !LINE_KEYS.includes(key)) menuItem[key] = value;
    }
    const status = STATUSES.includes(line.status) ? line.status : 'pending';
    const done = status === 'ready' || status === 'completed';
    return {
      id: this.nextLineId(now.getTime()),
      menuItem,
      selectedOptions: line.selectedOptions && typeof line.selectedOptions === 'object' ? line.selectedOptions : null,
      status,
      finishedAt: done ? (isText(line.finishedAt) ? line.finishedAt : now.toISOString()) : null,
      operator: isText(line.operator) ? line.operator : operator,
      isTakeaway: line.isTakeaway === true,
      isDeducted: false,
      createdAt: isText(line.createdAt) && !Number.isNaN(Date.parse(line.createdAt)) ? line.createdAt : now.toISOString(),
    };
  }

  linePrice(line, buffetOrder, includedIds) {
    const item = line.menuItem || {};
    const id = String(item.id);
    if (buffetOrder && !BUFFET_PLAN_IDS.includes(id) && includedIds.includes(id)) return 0;
    let price = isNumber(item.discountPrice) ? item.discountPrice : isNumber(item.price) ? item.price : 0;
    const chosen = line.selectedOptions && typeof line.selectedOptions === 'object' ? line.selectedOptions : {};
    for (const [optionId, choiceId] of Object.entries(chosen)) {
      const option = (item.options || []).find((o) => o && String(o.id) === String(optionId));
      const choice = option && (option.choices || []).find((c) => c && String(c.id) === String(choiceId));
      if (choice && isNumber(choice.priceAdjustment)) price += choice.priceAdjustment;
    }
    return price;
  }

  isBuffetOrder(order) {
    return (order.items || []).some((l) => l.menuItem && BUFFET_PLAN_IDS.includes(String(l.menuItem.id)));
  }

  recalculate(order) {
    const buffet = this.isBuffetOrder(order);
    const included = this.buffetItemIds();
    order.total = roundMoney((order.items || []).reduce((sum, l) => sum + this.linePrice(l, buffet, included), 0));
    order.status = this.derivedStatus(order);
    return order;
  }

  /**
   * The order status that follows from its lines; finished orders
   * (completed, expired, cancelled) and orders without lines keep theirs.
   */
  derivedStatus(order) {
    const lines = order.items || [];
    if (lines.length === 0 || ['completed', 'expired', 'cancelled'].includes(order.status)) {
      return STATUSES.includes(order.status) ? order.status : 'pending';
    }
    if (lines.every((l) => l.status === 'ready' || l.status === 'completed' || l.status === 'cancelled')) {
      return order.isPaid === true && !isTakeawayTable(order.tableId) ? 'completed' : 'ready';
    }
    if (lines.some((l) => l.status === 'preparing' || l.status === 'ready' || l.status === 'completed')) {
      return 'preparing';
    }
    return 'pending';
  }

  /** A new order from a "place_order" payload (already checked). */
  createOrder(payload, operator) {
    const now = this.nowIso();
    const order = {
      id: this.nextOrderId(),
      tableId: String(payload.tableId).trim(),
      customerName: textOf(payload.customerName),
      phoneNumber: textOf(payload.phoneNumber),
      needSeats: Number.isInteger(payload.needSeats) ? payload.needSeats : null,
      message: textOf(payload.message),
      metadata: textOf(payload.metadata),
      reservationTime: textOf(payload.reservationTime),
      items: payload.items.map((line) => this.buildLine(line, operator)),
      status: 'pending',
      total: 0,
      createdAt: now,
      updatedAt: now,
      languageCode: textOf(payload.languageCode),
      scriptCode: textOf(payload.scriptCode),
      isPaid: false,
      operator: null,
      customerId: textOf(payload.customerId),
      platformOrderId: textOf(payload.platformOrderId),
    };
    this.recalculate(order);
    this.orders.push(order);
    return order;
  }

  /** Adds line objects to an order; the order's note gets the appended message. */
  appendLines(order, lines, message, operator) {
    for (const line of lines) order.items.push(this.buildLine(line, operator));
    if (isText(message) && message.trim()) {
      order.message = order.message ? `${order.message}\n${message}` : message;
    }
    // New dishes reopen a finished order.
    if (lines.length > 0) order.status = 'pending';
    order.updatedAt = this.nowIso();
    return this.recalculate(order);
  }

  touch(order) {
    order.updatedAt = this.nowIso();
    return this.recalculate(order);
  }

  removeOrder(id) {
    const before = this.orders.length;
    this.orders = this.orders.filter((o) => o.id !== String(id));
    return this.orders.length !== before;
  }
}

module.exports = { Store, STATUSES, BUFFET_PLAN_IDS, MENU_KEYS, isTakeawayTable, roundMoney, clone };
