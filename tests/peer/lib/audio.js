'use strict';
// Spoken announcements: the sentence read by espeak-ng in the voice of its
// language and encoded as MP3 by lame, the way a store's speech service
// answers. Both run without a shell and get the text on standard input, so
// no sentence can become an option or a command. Where either program is
// missing, a valid MPEG-1 Layer III stream of silent frames whose length
// follows the sentence stands in. Equal requests get equal bytes either way.
//
// The programs run as child processes that the event loop waits on, never
// blocks for: a sentence takes tens of milliseconds to speak, and the store
// keeps answering its terminals' events meanwhile.

const { spawn } = require('child_process');

// 128 kbit/s, 44.1 kHz, mono, no CRC: 417 bytes per frame, 1152 samples.
const FRAME_HEADER = Buffer.from([0xff, 0xfb, 0x90, 0xc0]);
const FRAME_BYTES = 417;
const MAX_CACHED = 200;
const TOOL_TIMEOUT_MS = 10000;
const MAX_OUTPUT_BYTES = 64 * 1024 * 1024;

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

/**
 * Runs `program` (no shell) with `input` on its standard input; resolves
 * with its standard output, rejects when it cannot start, fails, outlives
 * the time-out or writes more than the output allows.
 */
function runTool(program, args, input) {
  return new Promise((resolve, reject) => {
    let child;
    try {
      child = spawn(program, args, { stdio: ['pipe', 'pipe', 'ignore'] });
    } catch (e) {
      reject(e);
      return;
    }
    const chunks = [];
    let size = 0;
    let failed = null;
    const fail = (error) => {
      if (failed) return;
      failed = error;
      child.kill('SIGKILL');
    };
    const timer = setTimeout(() => fail(new Error(`${program} timed out`)), TOOL_TIMEOUT_MS);
    child.stdout.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_OUTPUT_BYTES) fail(new Error(`${program} wrote too much`));
      else chunks.push(chunk);
    });
    child.once('error', (e) => {
      // Not started (or not stopped): no exit may follow.
      clearTimeout(timer);
      fail(e);
      reject(failed);
    });
    // A program that quits before reading all its input closes the pipe;
    // its exit status tells what happened.
    child.stdin.on('error', () => {});
    child.once('close', (code, signal) => {
      clearTimeout(timer);
      if (failed) reject(failed);
      else if (code !== 0) reject(new Error(`${program} ended with ${signal || `status ${code}`}`));
      else resolve(Buffer.concat(chunks));
    });
    child.stdin.end(input);
  });
}

async function synthesise(text, voice) {
  const wav = await runTool('espeak-ng', ['-v', voice, '--stdout'], text);
  return runTool('lame', ['--quiet', '-b', '48', '-', '-'], wav);
}

const cache = new Map(); // voice + text -> MP3 bytes
const inFlight = new Map(); // voice + text -> promise of them
let warned = false;

function remember(key, audio) {
  if (cache.size >= MAX_CACHED) cache.delete(cache.keys().next().value);
  cache.set(key, audio);
}

async function make(key, text, voice) {
  let audio;
  try {
    audio = await synthesise(text, voice);
    if (!audio.length) throw new Error('no audio');
  } catch (e) {
    if (!warned) {
      warned = true;
      process.stderr.write(`peer: speech synthesis unavailable (${e.message}); answering with silence\n`);
    }
    audio = silentMp3(text);
  }
  remember(key, audio);
  return audio;
}

/// A promise of the MP3 bytes of `text` spoken in `lang`; never rejects.
/// Requests for a sentence that is being spoken already share its result.
function speechMp3(text, lang) {
  const voice = voiceFor(lang);
  const key = `${voice}\u0000${text}`;
  const hit = cache.get(key);
  if (hit) return Promise.resolve(hit);
  let pending = inFlight.get(key);
  if (!pending) {
    pending = make(key, text, voice).finally(() => inFlight.delete(key));
    inFlight.set(key, pending);
  }
  return pending;
}

module.exports = { silentMp3, speechMp3, voiceFor };
