#!/usr/bin/env node
'use strict';
/*
 * The npm socket.io-client, driven by bench/socket_bench.cpp against a
 * running peer so that our own client can be compared with it.
 *
 *   node bench_client.js --url http://127.0.0.1:PORT
 *
 * Prints {"ready":true} once connected, then takes one command per stdin
 * line and answers each with one JSON line:
 *   rtt N     N acknowledged "echo" round trips, one after the other
 *             -> {"ns": elapsed}
 *   events N  N "bench_event" packets, then "bench_count" with an ack
 *             -> {"ns": elapsed until that ack, "count": events the server saw}
 * End of stdin closes the connection and exits.
 */

const readline = require('readline');
const { io } = require('socket.io-client');

const args = process.argv.slice(2);
const url = args[args.indexOf('--url') + 1];
if (args.indexOf('--url') < 0 || !url) {
  process.stderr.write('bench_client.js: --url is required\n');
  process.exit(2);
}

const write = (obj) => process.stdout.write(`${JSON.stringify(obj)}\n`);
const socket = io(url, { transports: ['websocket'], reconnection: false });
socket.on('connect', () => write({ ready: true }));
socket.on('connect_error', (err) => {
  write({ error: String(err && err.message || err) });
  process.exit(1);
});

// The same payloads as the C++ side sends.
const echoPayload = (i) => ({ i, text: 'benchmark' });
const eventPayload = (i) => ({ i, tableId: '5', text: 'benchmark event' });

async function roundTrips(n) {
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < n; i++) {
    await new Promise((resolve) => socket.emit('echo', echoPayload(i), resolve));
  }
  return { ns: Number(process.hrtime.bigint() - t0) };
}

async function events(n) {
  const t0 = process.hrtime.bigint();
  for (let i = 0; i < n; i++) socket.emit('bench_event', eventPayload(i));
  const count = await new Promise((resolve) => socket.emit('bench_count', resolve));
  return { ns: Number(process.hrtime.bigint() - t0), count };
}

const rl = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
let queue = Promise.resolve();
rl.on('line', (line) => {
  const [cmd, nText] = line.trim().split(/\s+/);
  const n = Number(nText);
  queue = queue.then(async () => {
    if (cmd === 'rtt') write(await roundTrips(n));
    else if (cmd === 'events') write(await events(n));
    else write({ error: `unknown command ${cmd}` });
  });
});
rl.on('close', () => queue.then(() => {
  socket.close();
  process.exit(0);
}));
