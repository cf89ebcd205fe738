'use strict';
// Spoken announcements: the sentence read by espeak-ng in the voice of its
// language and encoded as MP3 by lame, the way a store's speech service
// answers. Both run without a shell and get the text on standard input, so
// no sentence can become an option or a command. Where either program is
// missing, a valid MPEG-1 Layer III stream of silent frames whose length
// follows the sentence stands in. Equal requests get equal bytes either way.

const { execFileSync } = require('child_process');

// 128 kbit/s, 44.1 kHz, mono, no CRC: 417 bytes per frame, 1152 samples.
const FRAME_HEADER = Buffer.from([0xff, 0xfb, 0x90, 0xc0]);
const FRAME_BYTES = 417;
const MAX_CACHED = 200;
const TOOL_TIMEOUT_MS = 10000;

function silentMp3(text) {
  const frames = Math.min(200, 10 + [...String(text)].length * 2);
  const frame = Buffer.alloc(FRAME_BYTES);
  FRAME_HEADER.copy(frame);
  return Buffer.concat(Array.from({ length: frames }, () => frame));
}

/// The espeak-ng voice for a language code of the terminal.
function voiceFor(lang) {
  const code = String(lang || '').toLowerCase();
  if (code.startsWith('zh')) return 'cmn';
  if (code.startsWith('ja')) return 'ja';
  if (code.startsWith('ko')) return 'ko';
  return 'en';
}

const cache = new Map();
let warned = false;

function synthesise(text, voice) {
  const wav = execFileSync('espeak-ng', ['-v', voice, '--stdout'], {
    input: text, timeout: TOOL_TIMEOUT_MS, stdio: ['pipe', 'pipe', 'ignore'], maxBuffer: 64 * 1024 * 1024,
  });
  return execFileSync('lame', ['--quiet', '-b', '48', '-', '-'], {
    input: wav, timeout: TOOL_TIMEOUT_MS, stdio: ['pipe', 'pipe', 'ignore'], maxBuffer: 64 * 1024 * 1024,
  });
}

/// MP3 bytes of `text` spoken in `lang`.
function speechMp3(text, lang) {
  const voice = voiceFor(lang);
  const key = `${voice}\u0000${text}`;
  const hit = cache.get(key);
  if (hit) return hit;
  let audio;
  try {
    audio = synthesise(text, voice);
    if (!audio.length) throw new Error('no audio');
  } catch (e) {
    if (!warned) {
      warned = true;
      process.stderr.write(`peer: speech synthesis unavailable (${e.message}); answering with silence\n`);
    }
    audio = silentMp3(text);
  }
  if (cache.size >= MAX_CACHED) cache.delete(cache.keys().next().value);
  cache.set(key, audio);
  return audio;
}

module.exports = { silentMp3, speechMp3, voiceFor };
