'use strict';
// Reads an ESC/POS byte stream the way a 384-dot thermal printer parses it:
// command by command, a raster picture ("GS v 0") taking its parameters and
// then exactly its rows, whatever those bytes are. A cut ("GS V") ends a
// ticket. Only the commands the terminal sends are known; any other byte is
// reported as a problem and skipped, as a printer would print noise.
//
// The stream may arrive in pieces of any size: feed() keeps what it cannot
// read yet.

const { encodePng } = require('./png');

const DOTS = 384;
const ROW_BYTES = DOTS / 8;

// Fixed lengths of the commands without a picture, by their first two bytes.
const FIXED = new Map([
  [0x1b40, 2], // ESC @  initialise
  [0x1b64, 3], // ESC d n  print and feed n lines
  [0x1c2e, 2], // FS .  cancel Kanji mode
  [0x1d57, 4], // GS W nL nH  print area width
  [0x1d56, 3], // GS V m  cut
]);

class EscposReader {
  /** onTicket({ rows: Buffer, height, problems: [text] }) after every cut. */
  constructor(onTicket) {
    this.onTicket = onTicket;
    this.pending = Buffer.alloc(0);
    this.rows = [];
    this.problems = [];
    this.offset = 0; // bytes read so far, for the problem texts
  }

  feed(chunk) {
    this.pending = this.pending.length ? Buffer.concat([this.pending, chunk]) : chunk;
    let i = 0;
    const s = this.pending;
    while (i < s.length) {
      const used = this.step(s, i);
      if (used === 0) break; // the command is not complete yet
      i += used;
    }
    this.offset += i;
    this.pending = s.subarray(i);
  }

  // Reads the command at s[i]; the bytes it took, 0 when more are needed.
  step(s, i) {
    const b = s[i];
    if (b === 0x0a || b === 0x18) return 1; // line feed, CAN
    if (i + 1 >= s.length) return 0;
    const key = (b << 8) | s[i + 1];
    if (key === 0x1d76) {
      if (i + 8 > s.length) return 0;
      if (s[i + 2] !== 0x30) return this.unknown(b, i);
      const perRow = s[i + 4] | (s[i + 5] << 8);
      const height = s[i + 6] | (s[i + 7] << 8);
      const size = perRow * height;
      if (i + 8 + size > s.length) return 0;
      if (perRow !== ROW_BYTES) {
        this.problems.push(`raster rows of ${perRow} bytes at byte ${this.offset + i}`);
      } else {
        this.rows.push(Buffer.from(s.subarray(i + 8, i + 8 + size)));
      }
      return 8 + size;
    }
    const length = FIXED.get(key);
    if (length === undefined) return this.unknown(b, i);
    if (i + length > s.length) return 0;
    if (key === 0x1d57 && (s[i + 2] | (s[i + 3] << 8)) !== DOTS) {
      this.problems.push(`print width is not ${DOTS} dots at byte ${this.offset + i}`);
    }
    if (key === 0x1d56) this.cut();
    return length;
  }

  unknown(b, i) {
    this.problems.push(`unknown byte 0x${b.toString(16).padStart(2, '0')} at byte ${this.offset + i}`);
    return 1;
  }

  cut() {
    const rows = Buffer.concat(this.rows);
    const ticket = { rows, height: rows.length / ROW_BYTES, problems: this.problems };
    this.rows = [];
    this.problems = [];
    this.onTicket(ticket);
  }
}

/** A PNG of raster rows: black dots on white, one pixel per dot. */
function ticketPng(rows) {
  const height = Math.max(1, rows.length / ROW_BYTES);
  const rgba = Buffer.alloc(DOTS * height * 4, 0xff);
  for (let y = 0; y < rows.length / ROW_BYTES; y++) {
    for (let x = 0; x < DOTS; x++) {
      if (rows[y * ROW_BYTES + (x >> 3)] & (0x80 >> (x & 7))) {
        const p = (y * DOTS + x) * 4;
        rgba[p] = rgba[p + 1] = rgba[p + 2] = 0;
      }
    }
  }
  return encodePng(DOTS, height, rgba);
}

module.exports = { EscposReader, ticketPng, DOTS, ROW_BYTES };
