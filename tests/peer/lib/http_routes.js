'use strict';
// Everything the peer serves over plain HTTP beside Socket.IO: menu
// pictures, the logo, spoken announcements and the picture upload.

const { dishPicture, defaultPicture, logoPicture } = require('./pictures');
const { speechMp3 } = require('./audio');
const { parseMultipart } = require('./multipart');

const MAX_UPLOAD_BYTES = 10 * 1024 * 1024;

function sniffImageType(data) {
  if (data.length >= 8 && data.slice(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) return 'image/png';
  if (data.length >= 3 && data[0] === 0xff && data[1] === 0xd8 && data[2] === 0xff) return 'image/jpeg';
  if (data.length >= 12 && data.slice(0, 4).toString() === 'RIFF' && data.slice(8, 12).toString() === 'WEBP') return 'image/webp';
  if (data.length >= 6 && data.slice(0, 3).toString() === 'GIF') return 'image/gif';
  return 'application/octet-stream';
}

function send(res, status, type, body) {
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' });
  res.end(body);
}

function sendJson(res, status, value) {
  send(res, status, 'application/json; charset=utf-8', Buffer.from(JSON.stringify(value)));
}

function decodeSegment(segment) {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

class HttpRoutes {
  constructor(peer) {
    this.peer = peer;
    this.pictureCache = new Map();
    this.uploads = new Map(); // menu item id -> { fileName, contentType, data, via }
    this.refusals = 0; // uploads still to refuse, over either way
  }

  /** The next `count` picture uploads, by socket or HTTP, are refused. */
  refuseUploads(count) {
    this.refusals = count;
  }

  /** Whether this upload is one to refuse (counting it). */
  takeRefusal() {
    if (this.refusals <= 0) return false;
    this.refusals -= 1;
    return true;
  }

  cached(key, make) {
    if (!this.pictureCache.has(key)) this.pictureCache.set(key, make());
    return this.pictureCache.get(key);
  }

  /** The picture of /menu/<name>: dish_<id>.png for the items of the menu. */
  menuPicture(name) {
    if (name === 'logo.png') return this.cached('logo', logoPicture);
    if (name === 'default.webp' || name === 'default.png') return this.cached('default', defaultPicture);
    const m = /^dish_([^/]+)\.png$/.exec(name);
    if (!m) return null;
    const item = this.peer.store.menuItem(m[1]);
    if (!item) return null;
    return this.cached(`dish:${item.id}:${item.category}`, () => dishPicture(item));
  }

  storeUpload(id, upload) {
    this.uploads.set(id, upload);
    const imageUrl = `/uploads/${encodeURIComponent(id)}`;
    const item = this.peer.store.menuItem(id);
    if (item) {
      item.imageUrl = imageUrl;
      this.peer.broadcastMenu();
    }
    return imageUrl;
  }

  uploadList() {
    return [...this.uploads.entries()].map(([id, u]) => ({
      id, fileName: u.fileName, contentType: u.contentType, length: u.data.length, via: u.via,
      data: u.data.toString('base64'),
    }));
  }

  handle(req, res) {
    const url = new URL(req.url, 'http://peer.invalid');
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      if (size <= MAX_UPLOAD_BYTES) chunks.push(c);
    });
    req.on('end', () => {
      const body = Buffer.concat(chunks);
      const record = (status) => this.peer.recordHttp({
        method: req.method, path: url.pathname, query: Object.fromEntries(url.searchParams), status, bodyLength: size,
      });
      const status = size > MAX_UPLOAD_BYTES ? this.tooLarge(res) : this.route(req, url, body, res);
      // A route that waits for its answer gives a promise of the status;
      // the request is logged as it is answered.
      if (status instanceof Promise) status.then(record);
      else record(status);
    });
  }

  tooLarge(res) {
    sendJson(res, 413, { success: false, message: 'Upload too large' });
    return 413;
  }

  route(req, url, body, res) {
    const path = url.pathname;
    if (req.method === 'GET' && path.startsWith('/menu/')) {
      const name = decodeSegment(path.slice('/menu/'.length));
      const png = name && this.menuPicture(name);
      if (!png) return this.notFound(res);
      send(res, 200, 'image/png', png);
      return 200;
    }
    if (req.method === 'GET' && path.startsWith('/uploads/')) {
      const upload = this.uploads.get(decodeSegment(path.slice('/uploads/'.length)));
      if (!upload) return this.notFound(res);
      send(res, 200, sniffImageType(upload.data), upload.data);
      return 200;
    }
    if (req.method === 'GET' && path === '/api/tts') {
      const text = (url.searchParams.get('text') || '').trim();
      if (!text) {
        sendJson(res, 400, { success: false, message: 'text is required' });
        return 400;
      }
      // Spoken while the store goes on answering its terminals.
      return speechMp3(text, url.searchParams.get('lang')).then((audio) => {
        if (res.destroyed) return 499; // the terminal gave up waiting
        send(res, 200, 'audio/mpeg', audio);
        return 200;
      });
    }
    if (req.method === 'POST' && path.startsWith('/upload-image/')) {
      const id = decodeSegment(path.slice('/upload-image/'.length));
      const parts = parseMultipart(req.headers['content-type'], body);
      const image = parts && parts.find((p) => p.name === 'image' && p.fileName !== null);
      if (!id || !image || image.data.length === 0) {
        sendJson(res, 400, { success: false, message: 'Expected a multipart body with an "image" file' });
        return 400;
      }
      if (this.takeRefusal()) {
        sendJson(res, 422, { success: false, message: 'Upload refused' });
        return 422;
      }
      const imageUrl = this.storeUpload(id, {
        fileName: image.fileName, contentType: image.contentType, data: image.data, via: 'http',
      });
      sendJson(res, 200, { success: true, id, imageUrl });
      return 200;
    }
    return this.notFound(res);
  }

  notFound(res) {
    sendJson(res, 404, { success: false, message: 'Not found' });
    return 404;
  }
}

module.exports = { HttpRoutes };
