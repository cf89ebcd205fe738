#!/usr/bin/env node
'use strict';
/*
 * The npm escpos package encoding a ticket picture as a GS v 0 raster, so
 * that bench/receipt_bench.cpp can put our encoder next to it.
 *
 *   node escpos_raster.js <picture.png> <iterations>
 *
 * Decodes the PNG once (not timed), then times `iterations` encodings of the
 * decoded pixels: escpos.Image (pixels to dots) and Printer.raster (dots to
 * raster bytes). Prints one JSON line: {"ns": mean per encoding, "bytes": job size}.
 * escpos's own threshold differs from ours (a dot is white when every
 * channel is above 200), so the bytes differ; the work per dot is the same.
 */

const getPixels = require('get-pixels');
// The adapters in the package's index need native modules; the printer and
// the image do not.
const Printer = require('escpos/printer');
const Image = require('escpos/image');

const [picture, iterationsArg] = process.argv.slice(2);
const iterations = Number.parseInt(iterationsArg || '20', 10);
if (!picture || !(iterations > 0)) {
  process.stderr.write('usage: escpos_raster.js <picture.png> <iterations>\n');
  process.exit(2);
}

const sink = { write(_data, done) { if (done) done(); } };

function encodeOnce(pixels) {
  const printer = new Printer(sink);
  printer.raster(new Image(pixels), 'normal');
  return printer.buffer.flush();
}

getPixels(picture, 'image/png', (err, pixels) => {
  if (err) {
    process.stderr.write(`escpos_raster.js: ${err.message}\n`);
    process.exit(1);
  }
  for (let i = 0; i < 3; i += 1) encodeOnce(pixels); // warm-up
  let bytes = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < iterations; i += 1) bytes = encodeOnce(pixels).length;
  const ns = Number(process.hrtime.bigint() - start) / iterations;
  process.stdout.write(`${JSON.stringify({ ns, bytes })}\n`);
});
