'use strict';
// The spoken-announcement stand-in: a valid MPEG-1 Layer III stream of
// silent frames whose length follows the sentence, so equal requests get
// equal bytes.

// 128 kbit/s, 44.1 kHz, mono, no CRC: 417 bytes per frame, 1152 samples.
const FRAME_HEADER = Buffer.from([0xff, 0xfb, 0x90, 0xc0]);
const FRAME_BYTES = 417;

function silentMp3(text) {
  const frames = Math.min(200, 10 + [...String(text)].length * 2);
  const frame = Buffer.alloc(FRAME_BYTES);
  FRAME_HEADER.copy(frame);
  return Buffer.concat(Array.from({ length: frames }, () => frame));
}

module.exports = { silentMp3 };
