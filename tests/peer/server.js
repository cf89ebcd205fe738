#!/usr/bin/env node
'use strict';
/*
 * Store-server peer for the terminal's integration tests.
 *
 *   node server.js --port N [--host 127.0.0.1] [--demo] [--state FILE] [--order-log FILE]
 *                  [--open-around-the-clock] [--ping-interval MS] [--ping-timeout MS]
 *                  [--tls-cert PEM --tls-key PEM]
 *
 * One HTTP server on loopback (port 0 picks a free one) carries Socket.IO
 * (the real `socket.io` v4 server, default path "/socket.io/") and:
 *
 *   GET  /menu/dish_<id>.png   picture of a menu item, drawn by lib/pictures.js
 *   GET  /menu/default.webp    fallback picture (PNG bytes; decoders sniff the format)
 *   GET  /menu/logo.png        the store's logo
 *   GET  /uploads/<id>         the last picture uploaded for menu item <id>
 *   GET  /api/tts?text=&lang=  200 with the text spoken as MP3 (espeak-ng and
 *                              lame; silence where they are missing); 400
 *                              without text
 *   POST /upload-image/<id>    multipart body with an "image" file part;
 *                              answers {"success":true,"id","imageUrl"}
 *
 * With --tls-cert and --tls-key it serves https and wss instead.
 *
 * With --order-log FILE every order that "place_order" or "append_to_order"
 * makes or changes is appended to FILE as a line {"order": {...}} and flushed
 * to the disk before the store confirms it; at start the last version of
 * each order in FILE joins the store's orders. Such a store may be killed at
 * any moment without losing an order it confirmed (the soak tests do).
 *
 * With --open-around-the-clock the store's weekly hours and override days
 * all run from 00:00 to 24:00 (also after a "reset"), so it is open at any
 * hour; without it the sample hours hold and the store is closed outside
 * them, as the closed-store tests need.
 *
 * When it listens it prints the line `LISTENING <port>` on stdout.
 *
 * The store: --state FILE (default sample_store.json) holds "staff", "menu",
 * "storeStatus", "orders", "pastOrders", "serviceCalls" and "tableLinks".
 * Texts "@now", "@now-25m", "@now+2h", "@now+1d" in it become ISO-8601 UTC
 * instants and "@date", "@date+3" store-local dates at load time. The store
 * status keys "isOpen", "storeDate", "nextOpening" and "upcomingOverrides"
 * are worked out from "allWorkHours", "allOverrides" and "timezone" each
 * time the status is sent, unless the state gives them.
 *
 * Sample staff PINs (sample_store.json "staff"):
 *   1234 admin, 1111 cashier, 2222 kitchen, 3333 server, 4444 drink,
 *   5555 manager, 6666 all_in_one.
 *
 * Events are answered by handlers/*.js as a store would; on "join_role" the
 * client gets "menu_data", "store_status", "initial_orders",
 * "active_service_calls" and "table_links_updated".
 *
 * ---- control channel --------------------------------------------------------
 *
 * stdin takes one JSON request per line: {"id": N, "cmd": "...", ...}.
 * stdout lines that begin with "{" are replies {"id": N, "ok": true, ...}
 * (or {"id": N, "ok": false, "error": "..."}) and notices, which have no
 * "id" but a "notice" key:
 *   {"notice":"connect","client":"c1","sid":"..."}
 *   {"notice":"disconnect","client":"c1","sid":"...","reason":"..."}
 *   {"notice":"event","seq":7,"client":"c1","sid":"...","event":"place_order","hasAck":false}
 *   {"notice":"http","seq":3,"method":"GET","path":"/api/tts","status":200}
 *   {"notice":"handlerError","client":"c1","event":"...","error":"..."}
 *
 * Clients are named "c1", "c2", ... in order of connection. Where a command
 * takes a client, it also takes the client's Socket.IO id, and "all",
 * "role:<role>" and "table:<table id>" where it says "to".
 *
 *   ping                                   -> {"port","listening"}
 *   handlers                               -> {"events":[names the store answers]}
 *   emit {"to","event","args":[...]}       send an event to the clients named;
 *   emit {"to","raw":"[\"ev\",...]"}       or the argument list as JSON text,
 *                                          written to the wire unchanged
 *        [+ "expectAck":true, "timeoutMs"] one client; waits for its answer
 *                                          -> {"delivered":[ids], "ack":[...]}
 *   events {"client"?,"event"?,"since"?,"clear"?}
 *                                          -> {"events":[{"seq","client","sid",
 *                                          "event","args","hasAck","at","raw"?}]}
 *                                          in order; "raw" is the JSON text of
 *                                          [event, ...args] as the client sent it
 *                                          (absent for binary packets, whose
 *                                          buffers appear as {"_binary":base64,
 *                                          "length"} in "args"); "clear" removes
 *                                          the events returned
 *   ackPlan {"event","payload"|"args"|"rawArgs"} the next "event" that carries
 *           {"event","noReply":true}       an ack is answered with that (or
 *           [+ "run":true, "times":N]      never); its handler does not run
 *                                          unless "run" (then only its reply is
 *                                          replaced)
 *   interceptNext {"event","reply"?:{"event","args"|"raw"}} the next "event"
 *                                          is not handled; the sender gets
 *                                          "reply" instead, if given
 *        [+ "unanswered":true]             it is handled, but nothing goes
 *                                          back to its sender
 *   clearPlans                             forget pending ackPlan/interceptNext
 *   clients {"connectedOnly"?}             -> {"clients":[{"id","sid","connected",
 *                                          "role","tableId","customerId",
 *                                          "operatorName","printer",
 *                                          "heartbeats" (pings answered),...}]}
 *   drop {"client","mode"?}                "disconnect" (default): Socket.IO
 *                                          disconnect, the client does not
 *                                          reconnect by itself; "transport":
 *                                          close the connection as a network
 *                                          loss would -> {"dropped":[ids]}
 *   silence {"client"}                     the link to that client goes dead
 *                                          without closing: no more pings,
 *                                          reads or writes (lib/heartbeat.js)
 *   stop                                   close the listener and every
 *                                          connection (control stays)
 *   start                                  listen again on the same port
 *   setState {"state":{...},"broadcast"?}  replace the parts of the store given
 *                                          (tokens resolved); "broadcast" sends
 *                                          them to every client -> {"replaced"}
 *   getState                               -> {"state":{...}}
 *   reset {"broadcast"?}                   reload the state file
 *   httpLog {"since"?,"clear"?}            -> {"requests":[{"seq","method","path",
 *                                          "query","status","bodyLength"}]}
 *   uploads                                -> {"uploads":[{"id","fileName",
 *                                          "contentType","length","via","data"}]}
 *   refuseUploads {"count"}                the next "count" picture uploads (by
 *                                          socket or HTTP) are refused and
 *                                          not stored
 *   quit                                   reply, then exit
 *
 * End of stdin ends the process, so a peer never outlives its test; with
 * --demo it keeps running and logs every event on stderr instead.
 */

const fs = require('fs');
const path = require('path');
const { Store } = require('./lib/store');
const { Peer } = require('./lib/peer');
const { Control } = require('./lib/control');
const { openAroundTheClock } = require('./lib/hours');

function parseArgs(argv) {
  const opts = { port: 0, host: '127.0.0.1', demo: false, state: path.join(__dirname, 'sample_store.json'), orderLog: null, openAroundTheClock: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--port') opts.port = Number(value());
    else if (a === '--host') opts.host = value();
    else if (a === '--demo') opts.demo = true;
    else if (a === '--open-around-the-clock') opts.openAroundTheClock = true;
    else if (a === '--state') opts.state = path.resolve(value());
    else if (a === '--order-log') opts.orderLog = path.resolve(value());
    else if (a === '--ping-interval') opts.pingInterval = Number(value());
    else if (a === '--ping-timeout') opts.pingTimeout = Number(value());
    else if (a === '--tls-cert') opts.tlsCert = path.resolve(value());
    else if (a === '--tls-key') opts.tlsKey = path.resolve(value());
    else throw new Error(`unknown argument ${a}`);
  }
  if (!opts.tlsCert !== !opts.tlsKey) throw new Error('--tls-cert and --tls-key go together');
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) throw new Error('--port must be 0..65535');
  return opts;
}

function writeLine(text) {
  process.stdout.write(`${text}\n`);
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (err) {
    process.stderr.write(`server.js: ${err.message}\n`);
    process.exit(2);
  }
  const loadSample = () => {
    const state = JSON.parse(fs.readFileSync(opts.state, 'utf8'));
    return opts.openAroundTheClock ? openAroundTheClock(state) : state;
  };
  const store = new Store(loadSample());
  const log = (text) => process.stderr.write(`[peer] ${text}\n`);
  const peer = new Peer({
    host: opts.host, port: opts.port, store, demo: opts.demo,
    pingInterval: opts.pingInterval, pingTimeout: opts.pingTimeout, orderLog: opts.orderLog,
    tls: opts.tlsCert ? { cert: fs.readFileSync(opts.tlsCert), key: fs.readFileSync(opts.tlsKey) } : null,
    notify: (obj) => writeLine(JSON.stringify(obj)),
    log: opts.demo ? log : () => {},
  });

  let quitting = false;
  const quit = () => {
    if (quitting) return;
    quitting = true;
    peer.stop().finally(() => process.stdout.write('', () => process.exit(0)));
  };
  const control = new Control({ peer, store, loadSample, write: (obj) => writeLine(JSON.stringify(obj)), quit });
  control.listen(process.stdin, () => {
    if (!opts.demo) quit();
  });
  process.stdout.on('error', () => process.exit(0)); // the test went away

  const port = await peer.start();
  writeLine(`LISTENING ${port}`);
  if (opts.demo) log(`store at http://${opts.host}:${port}/ (staff PINs in ${path.basename(opts.state)})`);
}

main().catch((err) => {
  process.stderr.write(`server.js: ${err && err.stack || err}\n`);
  process.exit(1);
});
