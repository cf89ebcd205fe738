'use strict';
// The peer: one HTTP server carrying Socket.IO and the plain HTTP routes,
// the connected clients, the log of every event they sent, and the plans
// with which tests steer the answers.

const fs = require('fs');
const http = require('http');
const https = require('https');
const { Server } = require('socket.io');
const { RawArgs, wireParser, rawTextOf, toJsonSafe } = require('./wire');
const { HttpRoutes } = require('./http_routes');
const handlers = require('../handlers');

// The benchmark's bulk events (handlers/diagnostics.js) stay out of the event
// log: tests never read them back and logging them would make the peer the
// bottleneck of the throughput figures.
const unrecorded = new Set(['bench_event', 'bench_count']);

// Staff PINs ride on "login" and "join_role"; the human log leaves them out.
const hidePins = (key, value) => (key === 'password' && typeof value === 'string' ? '***' : value);

class Peer {
  /**
   * options: host, port, store, pingInterval, pingTimeout, demo,
   * notify(obj) for notices, log(text) for the human-readable log.
   */
  constructor(options) {
    this.host = options.host || '127.0.0.1';
    this.port = options.port || 0;
    this.store = options.store;
    this.pingInterval = options.pingInterval;
    this.pingTimeout = options.pingTimeout;
    this.tls = options.tls || null; // { cert, key } (PEM texts): https and wss
    this.demo = !!options.demo;
    this.notify = options.notify || (() => {});
    this.log = options.log || (() => {});
    this.http = null;
    this.io = null;
    this.routes = new HttpRoutes(this);
    this.clients = new Map(); // "c1" -> client record, kept after disconnection
    this.clientCount = 0;
    this.events = [];
    this.eventSeq = 0;
    this.httpLog = [];
    this.httpSeq = 0;
    this.ackPlans = new Map(); // event -> [{ rawArgs | noReply, run }]
    // With an order log every placed or extended order is written to that
    // file (and flushed to the disk) before it is confirmed, and the orders
    // in it are the store's when it starts: a store that can be killed at
    // any moment and loses nothing it confirmed.
    this.orderLog = options.orderLog || null;
    if (this.orderLog) this.loadOrderLog();
    this.intercepts = new Map(); // event -> [{ reply: { event, rawArgs } | null }]
  }

  get listening() {
    return !!(this.http && this.http.listening);
  }

  // ---- life cycle ----------------------------------------------------------

  start() {
    if (this.listening) return Promise.resolve(this.port);
    const handle = (req, res) => this.routes.handle(req, res);
    const server = this.tls ? https.createServer(this.tls, handle) : http.createServer(handle);
    const opts = { parser: wireParser, maxHttpBufferSize: 16 * 1024 * 1024, serveClient: false };
    if (this.pingInterval) opts.pingInterval = this.pingInterval;
    if (this.pingTimeout) opts.pingTimeout = this.pingTimeout;
    const io = new Server(server, opts);
    io.on('connection', (socket) => this.onConnection(socket));
    return new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(this.port, this.host, () => {
        server.off('error', reject);
        this.http = server;
        this.io = io;
        this.port = server.address().port;
        resolve(this.port);
      });
    });
  }

  /** Disconnects every client and closes the listener; the port is kept for start(). */
  stop() {
    if (!this.io) return Promise.resolve();
    const io = this.io;
    const server = this.http;
    this.io = null;
    this.http = null;
    return new Promise((resolve) => {
      io.close(() => resolve());
      server.closeAllConnections();
    });
  }

  // ---- clients -------------------------------------------------------------

  onConnection(socket) {
    this.clientCount += 1;
    const client = {
      id: `c${this.clientCount}`, sid: socket.id, socket, connected: true,
      role: null, tableId: null, customerId: null, operatorName: null, printer: null,
      connectedAt: new Date().toISOString(), disconnectReason: null, heartbeats: 0,
    };
    this.clients.set(client.id, client);
    // Each pong the client sends back to the server's ping.
    socket.conn.on('heartbeat', () => { client.heartbeats += 1; });
    this.notify({ notice: 'connect', client: client.id, sid: client.sid });
    this.log(`+ ${client.id} connected (${client.sid})`);
    socket.use((packet, next) => {
      this.onPacket(client, packet);
      next();
    });
    socket.on('disconnect', (reason) => {
      client.connected = false;
      client.disconnectReason = reason;
      this.notify({ notice: 'disconnect', client: client.id, sid: client.sid, reason });
      this.log(`- ${client.id} disconnected: ${reason}`);
      if (client.printer) {
        client.printer = null;
        if (this.io) this.io.emit('online_printers_updated', this.onlinePrinters());
      }
    });
  }

  describeClient(c) {
    return {
      id: c.id, sid: c.sid, connected: c.connected, role: c.role, tableId: c.tableId,
      customerId: c.customerId, operatorName: c.operatorName, printer: c.printer,
      connectedAt: c.connectedAt, disconnectReason: c.disconnectReason,
      heartbeats: c.heartbeats,
    };
  }

  /**
   * Connected clients that a selector names: "all", a client id ("c2"), a
   * Socket.IO id, "role:<role>" or "table:<table id>".
   */
  select(selector) {
    const live = [...this.clients.values()].filter((c) => c.connected);
    if (selector === undefined || selector === null || selector === 'all') return live;
    const s = String(selector);
    if (s.startsWith('role:')) return live.filter((c) => c.role === s.slice(5));
    if (s.startsWith('table:')) return live.filter((c) => c.tableId === s.slice(6));
    return live.filter((c) => c.id === s || c.sid === s);
  }

  onlinePrinters() {
    return [...this.clients.values()].filter((c) => c.connected && c.printer).map((c) => c.printer);
  }

  // ---- incoming events -----------------------------------------------------

  onPacket(client, packet) {
    const [event, ...args] = packet;
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    if (unrecorded.has(event)) {
      this.dispatch(client, event, args, ack);
      return;
    }
    const raw = rawTextOf(packet);
    this.eventSeq += 1;
    const entry = {
      seq: this.eventSeq, client: client.id, sid: client.sid, event, args: toJsonSafe(args),
      hasAck: !!ack, at: new Date().toISOString(),
    };
    if (raw !== undefined) entry.raw = raw;
    this.events.push(entry);
    this.notify({ notice: 'event', seq: entry.seq, client: client.id, sid: client.sid, event, hasAck: entry.hasAck });
    if (this.demo) this.log(`> ${client.id} ${event} ${JSON.stringify(entry.args, hidePins).slice(0, 300)}`);
    try {
      this.dispatch(client, event, args, ack);
    } catch (err) {
      this.notify({ notice: 'handlerError', client: client.id, event, error: String(err && err.stack || err) });
      this.log(`! ${event}: ${err && err.stack || err}`);
    }
  }

  dispatch(client, event, args, ack) {
    const handler = handlers[event];
    const intercept = this.takePlan(this.intercepts, event);
    if (intercept) {
      // "unanswered": the store handles it (and tells the others) but its
      // sender hears nothing back, as when the answer is lost on the way.
      if (intercept.unanswered && handler) handler({ ...this.context(client), toSender: () => false }, args[0], null, args);
      if (intercept.reply) this.emitRaw(client, intercept.reply.rawArgs);
      return;
    }
    const plan = ack ? this.takePlan(this.ackPlans, event) : null;
    const ctx = this.context(client);
    if (plan) {
      if (plan.run && handler) handler(ctx, args[0], null, args);
      if (!plan.noReply) ack(new RawArgs(plan.rawArgs));
      return;
    }
    if (handler) handler(ctx, args[0], ack, args);
  }

  takePlan(plans, event) {
    const queue = plans.get(event);
    if (!queue || queue.length === 0) return null;
    const plan = queue.shift();
    if (queue.length === 0) plans.delete(event);
    return plan;
  }

  addPlan(plans, event, plan) {
    if (!plans.has(event)) plans.set(event, []);
    plans.get(event).push(plan);
  }

  /** What a handler works with: the store, its client and the ways to answer. */
  context(client) {
    const peer = this;
    return {
      peer,
      store: this.store,
      client,
      toSender: (event, payload) => client.connected && client.socket.emit(event, payload),
      toOthers: (event, payload) => client.socket.broadcast.emit(event, payload),
      toAll: (event, payload) => peer.io && peer.io.emit(event, payload),
      toSid: (sid, event, payload) => {
        const target = peer.select(sid)[0];
        if (target) target.socket.emit(event, payload);
        return !!target;
      },
      reply: (ack, payload) => ack && ack(payload),
      log: (text) => peer.log(text),
    };
  }

  // ---- the order log ---------------------------------------------------------

  /** The orders of the log, each in its last written version, become the store's. */
  loadOrderLog() {
    if (!fs.existsSync(this.orderLog)) return;
    const byId = new Map(this.store.orders.map((o) => [o.id, o]));
    for (const line of fs.readFileSync(this.orderLog, 'utf8').split('\n')) {
      if (!line.trim()) continue;
      let record;
      try {
        record = JSON.parse(line);
      } catch {
        continue; // the last line, cut short by a kill
      }
      if (record && record.order && typeof record.order.id === 'string') byId.set(record.order.id, record.order);
    }
    this.store.replace({ orders: [...byId.values()] });
  }

  recordOrder(order) {
    if (!this.orderLog) return;
    const fd = fs.openSync(this.orderLog, 'a');
    try {
      fs.writeSync(fd, `${JSON.stringify({ order })}\n`);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
  }

  // ---- outgoing ------------------------------------------------------------

  /** Sends an event whose argument list (event name first) is JSON text, unchanged. */
  emitRaw(client, rawArgs, onAck) {
    const packet = { type: wireParser.PacketType.EVENT, data: [new RawArgs(rawArgs)] };
    if (onAck) {
      const id = client.socket.nsp._ids++;
      client.socket.acks.set(id, (...answer) => onAck(answer));
      packet.id = id;
    }
    client.socket.packet(packet);
  }

  broadcastMenu() {
    if (this.io) this.io.emit('menu_data', this.store.menu);
  }

  broadcastStoreStatus() {
    if (this.io) this.io.emit('store_status', this.store.storeStatusPayload());
  }

  recordHttp(entry) {
    this.httpSeq += 1;
    const line = { seq: this.httpSeq, ...entry };
    this.httpLog.push(line);
    this.notify({ notice: 'http', seq: line.seq, method: entry.method, path: entry.path, status: entry.status });
    if (this.demo) this.log(`http ${entry.method} ${entry.path} -> ${entry.status}`);
  }
}

module.exports = { Peer };
