#!/usr/bin/env node
'use strict';
/*
 * A virtual 384-dot thermal printer: a device entry (a named pipe) that the
 * terminal lists and prints to like a real one, and a reader that turns the
 * ESC/POS raster it receives back into pictures.
 *
 *   node virtual_printer.js --device DIR/usb/lp0 [--out FOLDER]
 *
 * Creates the named pipe when it is missing and keeps it open, so the
 * terminal can connect and print at any time. Every cut ticket becomes
 * "ticket-0001.png", "ticket-0002.png", ... in FOLDER (default: the folder
 * of the device entry), numbered after the pictures already there, and the
 * line `PRINTED <path>` on stdout; a ticket with bytes the printer could not
 * read also gets `PROBLEM <text>` lines. `READY <device>` is printed once the
 * device can be written. Stops on SIGTERM or SIGINT (the pipe stays).
 */

const fs = require('fs');
const net = require('net');
const path = require('path');
const { spawnSync } = require('child_process');
const { EscposReader, ticketPng } = require('./lib/escpos_reader');

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : null;
}

const device = option('--device');
if (!device) {
  process.stderr.write('usage: virtual_printer.js --device DIR/usb/lp0 [--out FOLDER]\n');
  process.exit(2);
}
const out = option('--out') || path.dirname(device);
fs.mkdirSync(path.dirname(device), { recursive: true });
fs.mkdirSync(out, { recursive: true });

let stat = null;
try {
  stat = fs.statSync(device);
} catch (e) {
  if (e.code !== 'ENOENT') throw e;
}
if (stat && !stat.isFIFO()) {
  process.stderr.write(`virtual_printer: ${device} exists and is not a named pipe\n`);
  process.exit(1);
}
if (!stat) {
  const made = spawnSync('mkfifo', ['-m', '600', device], { stdio: 'inherit' });
  if (made.status !== 0) process.exit(1);
}

// The next free number after the pictures already in the folder.
let serial = 0;
for (const name of fs.readdirSync(out)) {
  const m = /^ticket-(\d+)\.png$/.exec(name);
  if (m) serial = Math.max(serial, Number(m[1]));
}

const reader = new EscposReader((ticket) => {
  serial += 1;
  const file = path.join(out, `ticket-${String(serial).padStart(4, '0')}.png`);
  // Written whole under a temporary name, then renamed: a picture that is
  // there is complete.
  const partial = `${file}.part`;
  fs.writeFileSync(partial, ticketPng(ticket.rows));
  fs.renameSync(partial, file);
  for (const problem of ticket.problems) process.stdout.write(`PROBLEM ${problem}\n`);
  process.stdout.write(`PRINTED ${file}\n`);
});

// Read and write: the pipe never reaches end-of-file when a writer closes,
// and a writer that opens it without blocking always finds a reader.
const fd = fs.openSync(device, fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
const pipe = new net.Socket({ fd, readable: true, writable: false });
pipe.on('data', (chunk) => reader.feed(chunk));
pipe.on('error', (e) => {
  process.stderr.write(`virtual_printer: ${e.message}\n`);
  process.exit(1);
});
process.stdout.write(`READY ${device}\n`);

const stop = () => {
  pipe.destroy();
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
