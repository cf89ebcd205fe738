'use strict';
// The menu pictures the peer serves, drawn here: a plate on a coloured
// ground with a simple shape per kind of dish. The terminal crops the edges
// when it fits a picture into a card, so nothing meant to be read lies there.

const { encodePng } = require('./png');

const SAMPLES = 3; // 3 x 3 samples per edge pixel for smooth edges

class Canvas {
  constructor(width, height, background = [0, 0, 0, 0]) {
    this.width = width;
    this.height = height;
    this.px = new Float32Array(width * height * 4);
    const bg = background.length === 4 ? background : [...background, 1];
    for (let i = 0; i < width * height * 4; i++) this.px[i] = bg[i % 4];
  }

  /** Paints colour [r, g, b] (0..255) with opacity `alpha` where shape(x, y) holds. */
  fill(shape, colour, alpha = 1) {
    const x0 = Math.max(0, Math.floor(shape.box[0]));
    const y0 = Math.max(0, Math.floor(shape.box[1]));
    const x1 = Math.min(this.width - 1, Math.floor(shape.box[2]));
    const y1 = Math.min(this.height - 1, Math.floor(shape.box[3]));
    if (x1 < x0 || y1 < y0) return;
    // Pixel centres first; only pixels on an edge (a neighbour differs) get
    // the finer samples.
    const w = x1 - x0 + 3;
    const h = y1 - y0 + 3;
    const centre = new Uint8Array(w * h);
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) centre[y * w + x] = shape.inside(x0 - 1 + x + 0.5, y0 - 1 + y + 0.5) ? 1 : 0;
    }
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const k = (y - y0 + 1) * w + (x - x0 + 1);
        const c = centre[k];
        let cover;
        if (c === centre[k - 1] && c === centre[k + 1] && c === centre[k - w] && c === centre[k + w]) {
          if (!c) continue;
          cover = 1;
        } else {
          let hits = 0;
          for (let sy = 0; sy < SAMPLES; sy++) {
            for (let sx = 0; sx < SAMPLES; sx++) {
              if (shape.inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)) hits++;
            }
          }
          if (!hits) continue;
          cover = hits / (SAMPLES * SAMPLES);
        }
        this.blend((y * this.width + x) * 4, colour, alpha * cover);
      }
    }
  }

  blend(i, colour, a) {
    const da = this.px[i + 3];
    const oa = a + da * (1 - a);
    for (let c = 0; c < 3; c++) {
      this.px[i + c] = oa > 0 ? (colour[c] * a + this.px[i + c] * da * (1 - a)) / oa : 0;
    }
    this.px[i + 3] = oa;
  }

  png() {
    const out = Buffer.alloc(this.width * this.height * 4);
    for (let i = 0; i < this.width * this.height; i++) {
      for (let c = 0; c < 3; c++) out[i * 4 + c] = Math.round(Math.min(255, Math.max(0, this.px[i * 4 + c])));
      out[i * 4 + 3] = Math.round(this.px[i * 4 + 3] * 255);
    }
    return encodePng(this.width, this.height, out);
  }
}

// ---- shapes: { box: [x0, y0, x1, y1], inside(x, y) } -------------------------

const ellipse = (cx, cy, rx, ry) => ({
  box: [cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1],
  inside: (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
});
const circle = (cx, cy, r) => ellipse(cx, cy, r, r);
const ring = (cx, cy, r0, r1) => ({
  box: [cx - r1 - 1, cy - r1 - 1, cx + r1 + 1, cy + r1 + 1],
  inside: (x, y) => {
    const d = (x - cx) ** 2 + (y - cy) ** 2;
    return d >= r0 * r0 && d <= r1 * r1;
  },
});
const rect = (x0, y0, x1, y1, r = 0) => ({
  box: [x0 - 1, y0 - 1, x1 + 1, y1 + 1],
  inside: (x, y) => {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const cx = Math.min(Math.max(x, x0 + r), x1 - r);
    const cy = Math.min(Math.max(y, y0 + r), y1 - r);
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
  },
});
const polygon = (points) => {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  return {
    box: [Math.min(...xs) - 1, Math.min(...ys) - 1, Math.max(...xs) + 1, Math.max(...ys) + 1],
    inside: (x, y) => {
      let inside = false;
      for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
        const [xi, yi] = points[i];
        const [xj, yj] = points[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
      }
      return inside;
    },
  };
};
const lowerHalf = (shape, cy) => ({ box: shape.box, inside: (x, y) => y >= cy && shape.inside(x, y) });
const upperHalf = (shape, cy) => ({ box: shape.box, inside: (x, y) => y <= cy && shape.inside(x, y) });
const star = (cx, cy, r0, r1, n = 5) =>
  polygon(Array.from({ length: n * 2 }, (_, i) => {
    const r = i % 2 ? r0 : r1;
    const a = -Math.PI / 2 + (i * Math.PI) / n;
    return [cx + r * Math.cos(a), cy + r * Math.sin(a)];
  }));
const stick = (xa, ya, xb, yb, w) => {
  const len = Math.hypot(xb - xa, yb - ya);
  const nx = (-(yb - ya) / len) * (w / 2);
  const ny = ((xb - xa) / len) * (w / 2);
  return polygon([[xa + nx, ya + ny], [xb + nx, yb + ny], [xb - nx, yb - ny], [xa - nx, ya - ny]]);
};

// ---- colours -----------------------------------------------------------------

function hsl(h, s, l) {
  const k = (n) => (n + h / 30) % 12;
  const a = s * Math.min(l, 1 - l);
  const f = (n) => l - a * Math.max(-1, Math.min(k(n) - 3, Math.min(9 - k(n), 1)));
  return [f(0) * 255, f(8) * 255, f(4) * 255];
}

function hashOf(text) {
  let h = 2166136261;
  for (const ch of String(text)) h = Math.imul(h ^ ch.codePointAt(0), 16777619) >>> 0;
  return h;
}

const WHITE = [255, 255, 255];
const CATEGORY_HUE = {
  Dishes: 28, Appetizer: 95, Desserts: 330, NonAlcoholicBeverages: 195,
  AlcoholicBeverages: 42, BottledAlcohol: 225, Others: 265,
};

// ---- the pictures ------------------------------------------------------------

const W = 320;
const H = 240;

function plate(c, cx, cy, r) {
  c.fill(ellipse(cx + 4, cy + 6, r, r * 0.92), [0, 0, 0], 0.18);
  c.fill(circle(cx, cy, r), [246, 246, 242]);
  c.fill(ring(cx, cy, r * 0.72, r * 0.76), [215, 215, 210]);
}

function drawMain(c, h, variant) {
  plate(c, 160, 122, 96);
  if (variant === 0) {
    // a bowl of noodles or a rice bowl
    c.fill(lowerHalf(ellipse(160, 112, 70, 62), 112), hsl(h + 10, 0.55, 0.32));
    c.fill(ellipse(160, 112, 70, 20), hsl(h + 30, 0.7, 0.72));
    c.fill(ellipse(135, 108, 18, 8), [250, 240, 200]);
    c.fill(circle(182, 110, 10), [250, 200, 60]);
    c.fill(stick(110, 70, 215, 130, 5), [120, 80, 40]);
  } else if (variant === 1) {
    // a heap of fried pieces
    [[130, 120], [160, 105], [188, 122], [148, 140], [176, 143], [160, 125]].forEach(([x, y], i) =>
      c.fill(circle(x, y, 24 - (i % 2) * 3), hsl(h + 8 + i * 3, 0.75, 0.45 + (i % 3) * 0.05)));
    c.fill(polygon([[205, 150], [230, 140], [225, 165]]), [130, 190, 60]);
  } else {
    // a grilled fish
    c.fill(ellipse(150, 122, 62, 26), hsl(h - 5, 0.35, 0.55));
    c.fill(polygon([[205, 122], [238, 100], [238, 144]]), hsl(h - 5, 0.35, 0.48));
    c.fill(circle(108, 116, 4), [40, 40, 40]);
    c.fill(rect(120, 140, 180, 152, 5), [240, 240, 235]);
  }
}

function drawAppetizer(c, h, variant) {
  c.fill(rect(62, 42, 258, 202, 22), [0, 0, 0], 0.15);
  c.fill(rect(56, 36, 252, 196, 22), [250, 248, 240]);
  const colour = variant === 0 ? [110, 170, 60] : variant === 1 ? [235, 200, 140] : hsl(h, 0.5, 0.45);
  for (let i = 0; i < 6; i++) {
    const x = 96 + (i % 3) * 62;
    const y = 90 + Math.floor(i / 3) * 56;
    c.fill(ellipse(x, y, 24, 14), colour);
    c.fill(ellipse(x - 6, y - 4, 8, 4), WHITE, 0.35);
  }
}

function drawDessert(c, h, variant) {
  plate(c, 160, 128, 90);
  if (variant === 1) {
    c.fill(polygon([[110, 165], [215, 165], [160, 70]]), hsl(h, 0.6, 0.75));
    c.fill(polygon([[110, 165], [215, 165], [206, 150], [119, 150]]), hsl(h, 0.6, 0.55));
  } else {
    c.fill(rect(118, 130, 202, 170, 8), [235, 210, 160]);
    c.fill(circle(140, 118, 26), hsl(h + 100, 0.45, 0.6));
    c.fill(circle(180, 118, 26), hsl(h + 40, 0.6, 0.8));
    c.fill(circle(160, 92, 24), hsl(h, 0.55, 0.82));
  }
}

function drawDrink(c, h, alcoholic) {
  c.fill(ellipse(160, 206, 70, 10), [0, 0, 0], 0.2);
  if (alcoholic) {
    c.fill(ring(222, 128, 22, 34), [230, 230, 225], 0.9);
    c.fill(rect(100, 60, 220, 205, 10), hsl(h, 0.85, 0.5));
    c.fill(ellipse(160, 62, 66, 20), WHITE);
    c.fill(circle(125, 52, 16), WHITE);
    c.fill(circle(190, 52, 18), WHITE);
  } else {
    c.fill(rect(108, 50, 212, 205, 12), [255, 255, 255], 0.35);
    c.fill(rect(114, 85, 206, 199, 8), hsl(h, 0.7, 0.55));
    c.fill(stick(175, 20, 150, 150, 7), [240, 80, 80]);
    [[135, 120], [165, 150], [185, 110], [145, 175]].forEach(([x, y]) => c.fill(circle(x, y, 5), WHITE, 0.6));
  }
}

function drawBottle(c, h) {
  c.fill(ellipse(160, 214, 52, 9), [0, 0, 0], 0.2);
  c.fill(rect(140, 18, 180, 80, 6), hsl(h, 0.55, 0.28));
  c.fill(rect(112, 70, 208, 212, 22), hsl(h, 0.55, 0.3));
  c.fill(rect(124, 110, 196, 176, 4), [245, 240, 225]);
  c.fill(rect(136, 124, 184, 132), hsl(h + 180, 0.6, 0.4));
  c.fill(rect(122, 80, 132, 200, 5), WHITE, 0.25);
}

function drawOther(c, h, isPlan) {
  plate(c, 160, 122, 96);
  if (isPlan) {
    c.fill(star(160, 122, 30, 72), [250, 196, 40]);
    c.fill(star(160, 122, 16, 38), [255, 230, 120]);
  } else {
    c.fill(lowerHalf(ellipse(160, 120, 62, 56), 120), hsl(h, 0.4, 0.35));
    c.fill(ellipse(160, 120, 62, 16), [252, 252, 248]);
    c.fill(ellipse(160, 112, 46, 22), [252, 252, 248]);
  }
}

// The drawing follows the dish where its English name says what it is.
const STYLE_WORDS = [
  [/ramen|udon|soup|bowl|don\b|rice|bibimbap|noodle/i, 0],
  [/karaage|fried|tempura|gyoza|tofu/i, 1],
  [/fish|mackerel|salmon|sashimi|sushi/i, 2],
  [/edamame|salad|bean|seaweed/i, 0],
  [/pudding|cake|mochi|tart/i, 1],
];

function styleOf(item, hash) {
  const name = (item.names && item.names.en) || '';
  const found = STYLE_WORDS.find(([words]) => words.test(name));
  return found ? found[1] : hash % 3;
}

/** PNG of a menu item (a record with id, category and names). */
function dishPicture(item) {
  const id = String(item.id);
  const hash = hashOf(id);
  const base = CATEGORY_HUE[item.category] ?? hashOf(item.category || '') % 360;
  const h = (base + (hash % 24) - 12 + 360) % 360;
  const c = new Canvas(W, H, [...hsl(h, 0.45, 0.86), 1]);
  c.fill(rect(0, 200, W, H), hsl(h, 0.35, 0.7), 0.6);
  const variant = styleOf(item, hash);
  switch (item.category) {
    case 'Appetizer': drawAppetizer(c, h, variant); break;
    case 'Desserts': drawDessert(c, h, variant % 2); break;
    case 'NonAlcoholicBeverages': drawDrink(c, h, false); break;
    case 'AlcoholicBeverages': drawDrink(c, h, true); break;
    case 'BottledAlcohol': drawBottle(c, h); break;
    case 'Others': drawOther(c, h, /^80\d$/.test(id)); break;
    default: drawMain(c, h, variant);
  }
  return c.png();
}

/** The picture shown when a dish's own picture cannot be loaded: a covered dish. */
function defaultPicture() {
  const c = new Canvas(W, H, [228, 228, 228, 1]);
  plate(c, 160, 150, 80);
  c.fill(upperHalf(ellipse(160, 150, 70, 78), 150), [170, 172, 178]);
  c.fill(circle(160, 68, 9), [150, 152, 158]);
  c.fill(ellipse(135, 115, 14, 22), WHITE, 0.3);
  return c.png();
}

/** The store's logo: a steaming bowl with chopsticks on a round badge. */
function logoPicture() {
  const c = new Canvas(256, 256, [0, 0, 0, 0]);
  c.fill(circle(128, 128, 122), [0, 121, 107]);
  c.fill(ring(128, 128, 108, 114), [255, 255, 255], 0.8);
  c.fill(lowerHalf(ellipse(128, 140, 78, 64), 140), WHITE);
  c.fill(rect(96, 198, 160, 208, 4), WHITE);
  c.fill(stick(150, 62, 214, 128, 7), [255, 214, 110]);
  c.fill(stick(166, 56, 222, 118, 7), [255, 214, 110]);
  [[100, 70], [128, 58], [156, 70]].forEach(([x, y]) => c.fill(ellipse(x, y + 30, 6, 22), WHITE, 0.7));
  return c.png();
}

module.exports = { dishPicture, defaultPicture, logoPicture, Canvas };
