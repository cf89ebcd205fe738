'use strict';
// The test's control channel: one JSON request per stdin line, one JSON
// reply per stdout line (see the top of server.js for the commands).

const readline = require('readline');
const { silence } = require('./heartbeat');

class ControlError extends Error {}

const need = (cond, message) => {
  if (!cond) throw new ControlError(message);
};

/** JSON text of an argument list from {"payload"}, {"args"} or {"rawArgs"}. */
function argsText(request, what) {
  if (typeof request.rawArgs === 'string') return request.rawArgs;
  if (Array.isArray(request.args)) return JSON.stringify(request.args);
  need('payload' in request, `${what}: give "payload", "args" or "rawArgs"`);
  return JSON.stringify([request.payload]);
}

function eventText(request) {
  if (typeof request.raw === 'string') {
    let parsed;
    try {
      parsed = JSON.parse(request.raw);
    } catch {
      parsed = null;
    }
    need(Array.isArray(parsed) && typeof parsed[0] === 'string', 'emit: "raw" must be a JSON array that starts with the event name');
    return { event: parsed[0], raw: request.raw };
  }
  need(typeof request.event === 'string' && request.event, 'emit: "event" is required');
  const args = request.args === undefined ? [] : request.args;
  need(Array.isArray(args), 'emit: "args" must be an array');
  return { event: request.event, raw: JSON.stringify([request.event, ...args]) };
}

function waitUntil(cond, timeoutMs) {
  return new Promise((resolve) => {
    const started = Date.now();
    const tick = () => {
      if (cond()) return resolve(true);
      if (Date.now() - started >= timeoutMs) return resolve(false);
      return setTimeout(tick, 5);
    };
    tick();
  });
}

class Control {
  constructor({ peer, store, loadSample, write, quit }) {
    this.peer = peer;
    this.store = store;
    this.loadSample = loadSample;
    this.write = write;
    this.quit = quit;
  }

  listen(input, onEnd) {
    const rl = readline.createInterface({ input, crlfDelay: Infinity });
    // One request at a time, in order: "stop" then "start" must not overlap.
    let queue = Promise.resolve();
    rl.on('line', (line) => {
      queue = queue.then(() => this.onLine(line));
    });
    rl.on('close', () => queue.then(onEnd));
  }

  async onLine(line) {
    if (!line.trim()) return;
    let request;
    try {
      request = JSON.parse(line);
    } catch (err) {
      this.write({ id: null, ok: false, error: `not JSON: ${err.message}` });
      return;
    }
    const id = request && request.id !== undefined ? request.id : null;
    const command = request && this.commands()[request.cmd];
    if (!command) {
      this.write({ id, ok: false, error: `unknown command: ${request && request.cmd}` });
      return;
    }
    try {
      const result = await command(request);
      this.write({ id, ok: true, ...(result || {}) });
      if (request.cmd === 'quit') this.quit();
    } catch (err) {
      this.write({ id, ok: false, error: err instanceof ControlError ? err.message : String(err && err.stack || err) });
    }
  }

  commands() {
    const { peer, store } = this;
    return {
      ping: () => ({ port: peer.port, listening: peer.listening }),

      handlers: () => ({ events: Object.keys(require('../handlers')) }),

      emit: async (r) => {
        const { event, raw } = eventText(r);
        const targets = peer.select(r.to === undefined ? 'all' : r.to);
        if (!r.expectAck) {
          for (const client of targets) peer.emitRaw(client, raw);
          return { event, delivered: targets.map((c) => c.id) };
        }
        need(targets.length === 1, 'emit: "expectAck" needs exactly one client');
        let answer = null;
        peer.emitRaw(targets[0], raw, (args) => {
          answer = args;
        });
        const answered = await waitUntil(() => answer !== null, r.timeoutMs || 5000);
        need(answered, `emit: no acknowledgement of "${event}" from ${targets[0].id}`);
        return { event, delivered: [targets[0].id], ack: answer };
      },

      events: (r) => {
        const ofClient = (e) => r.client === undefined || r.client === 'all' || e.client === r.client || e.sid === r.client;
        const picked = peer.events.filter((e) => ofClient(e) && (!r.event || e.event === r.event) && e.seq > (r.since || 0));
        if (r.clear) {
          const gone = new Set(picked);
          peer.events = peer.events.filter((e) => !gone.has(e));
        }
        return { events: picked };
      },

      ackPlan: (r) => {
        need(typeof r.event === 'string' && r.event, 'ackPlan: "event" is required');
        const plan = r.noReply ? { noReply: true, run: !!r.run } : { rawArgs: argsText(r, 'ackPlan'), run: !!r.run };
        for (let i = 0; i < (r.times || 1); i++) peer.addPlan(peer.ackPlans, r.event, { ...plan });
        return { pending: peer.ackPlans.get(r.event).length };
      },

      interceptNext: (r) => {
        need(typeof r.event === 'string' && r.event, 'interceptNext: "event" is required');
        const reply = r.reply ? eventText(r.reply) : null;
        peer.addPlan(peer.intercepts, r.event, { reply: reply && { rawArgs: reply.raw }, unanswered: r.unanswered === true });
        return { pending: peer.intercepts.get(r.event).length };
      },

      clearPlans: () => {
        peer.ackPlans.clear();
        peer.intercepts.clear();
      },

      clients: (r) => ({
        clients: [...peer.clients.values()].filter((c) => !r.connectedOnly || c.connected).map((c) => peer.describeClient(c)),
      }),

      drop: async (r) => {
        const targets = peer.select(r.client);
        need(targets.length > 0, `drop: no connected client "${r.client}"`);
        const mode = r.mode || 'disconnect';
        need(mode === 'disconnect' || mode === 'transport', 'drop: "mode" is "disconnect" or "transport"');
        for (const c of targets) {
          if (mode === 'disconnect') c.socket.disconnect(true);
          else c.socket.conn.close();
        }
        await waitUntil(() => targets.every((c) => !c.connected), 5000);
        return { dropped: targets.map((c) => c.id) };
      },

      silence: (r) => {
        const targets = peer.select(r.client);
        need(targets.length > 0, `silence: no connected client "${r.client}"`);
        for (const c of targets) silence(c);
        return { silenced: targets.map((c) => c.id) };
      },

      stop: async () => {
        await peer.stop();
        return { port: peer.port };
      },

      start: async () => ({ port: await peer.start() }),

      setState: (r) => {
        need(r.state && typeof r.state === 'object', 'setState: "state" must be an object');
        let replaced;
        try {
          replaced = store.replace(r.state);
        } catch (err) {
          throw new ControlError(`setState: ${err.message}`);
        }
        if (r.broadcast) this.broadcast(replaced);
        return { replaced };
      },

      getState: () => ({ state: store.snapshot() }),

      reset: (r) => {
        store.replace(this.loadSample(), true);
        if (r.broadcast) this.broadcast(['menu', 'storeStatus', 'orders', 'serviceCalls', 'tableLinks']);
      },

      httpLog: (r) => {
        const requests = peer.httpLog.filter((h) => h.seq > (r.since || 0));
        if (r.clear) peer.httpLog = [];
        return { requests };
      },

      uploads: () => ({ uploads: peer.routes.uploadList() }),

      refuseUploads: (r) => {
        need(Number.isInteger(r.count) && r.count >= 0, 'refuseUploads: "count" must be a whole number of 0 or more');
        peer.routes.refuseUploads(r.count);
        return {};
      },

      quit: () => ({}),
    };
  }

  /** Pushes the replaced parts of the state to every client. */
  broadcast(keys) {
    const { peer, store } = this;
    if (!peer.io) return;
    if (keys.includes('menu')) peer.io.emit('menu_data', store.menu);
    if (keys.includes('storeStatus')) peer.io.emit('store_status', store.storeStatusPayload());
    if (keys.includes('orders')) peer.io.emit('initial_orders', store.orders);
    if (keys.includes('serviceCalls')) peer.io.emit('active_service_calls', store.serviceCalls);
    if (keys.includes('tableLinks')) peer.io.emit('table_links_updated', store.tableLinks);
  }
}

module.exports = { Control };
