'use strict';
// Socket.IO wire helpers: a parser that keeps the text each client sent and
// can send pre-encoded argument lists verbatim, and the JSON-safe form of
// arguments that may hold binary attachments.

const parser = require('socket.io-parser');

/** Argument list given as JSON text; written to the wire unchanged. */
class RawArgs {
  constructor(text) {
    this.text = String(text);
  }
}

function isRawData(data) {
  return Array.isArray(data) && data.length === 1 && data[0] instanceof RawArgs;
}

class Encoder extends parser.Encoder {
  encode(obj) {
    if (isRawData(obj.data)) return [this.encodeAsString(obj)];
    return super.encode(obj);
  }

  encodeAsString(obj) {
    if (!isRawData(obj.data)) return super.encodeAsString(obj);
    let str = '' + obj.type;
    if (obj.nsp && obj.nsp !== '/') str += obj.nsp + ',';
    if (obj.id != null) str += obj.id;
    return str + obj.data[0].text;
  }
}

// The decoded argument array of an event carries, invisibly, the packet text
// it came from, so that the recorder can hand tests the exact bytes (number
// kinds and key order included) instead of a re-encoding.
const RAW_TEXT = Symbol('rawText');

class Decoder extends parser.Decoder {
  decodeString(str) {
    const packet = super.decodeString(str);
    if (Array.isArray(packet.data) && packet.type === parser.PacketType.EVENT) {
      const start = str.indexOf('[');
      if (start >= 0) {
        Object.defineProperty(packet.data, RAW_TEXT, { value: str.slice(start) });
      }
    }
    return packet;
  }
}

const wireParser = { Encoder, Decoder, protocol: parser.protocol, PacketType: parser.PacketType };

function rawTextOf(args) {
  return args[RAW_TEXT];
}

/** Buffers become {"_binary": base64, "length": n}; everything else stays JSON. */
function toJsonSafe(value) {
  if (Buffer.isBuffer(value) || value instanceof Uint8Array) {
    const buf = Buffer.from(value.buffer, value.byteOffset, value.byteLength);
    return { _binary: buf.toString('base64'), length: buf.length };
  }
  if (value instanceof ArrayBuffer) return toJsonSafe(Buffer.from(value));
  if (Array.isArray(value)) return value.map(toJsonSafe);
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = toJsonSafe(v);
    return out;
  }
  if (typeof value === 'function' || value === undefined) return null;
  return value;
}

/** The inverse: {"_binary": base64} objects become Buffers (sent as attachments). */
function fromJsonSafe(value) {
  if (Array.isArray(value)) return value.map(fromJsonSafe);
  if (value && typeof value === 'object') {
    if (typeof value._binary === 'string') return Buffer.from(value._binary, 'base64');
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = fromJsonSafe(v);
    return out;
  }
  return value;
}

module.exports = { RawArgs, wireParser, rawTextOf, toJsonSafe, fromJsonSafe };
