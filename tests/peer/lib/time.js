'use strict';
// Store-local calendar arithmetic on IANA zones, and the relative time tokens
// that the sample store uses so that its orders are always recent.

const WEEKDAYS = ['monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday', 'sunday'];
const formatters = new Map();

function formatterFor(tz) {
  let f = formatters.get(tz);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: tz,
      year: 'numeric', month: '2-digit', day: '2-digit',
      hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23',
    });
    formatters.set(tz, f);
  }
  return f;
}

/** Wall-clock fields of an instant in zone tz. */
function localParts(date, tz) {
  const parts = {};
  for (const p of formatterFor(tz).formatToParts(date)) parts[p.type] = p.value;
  return {
    year: Number(parts.year), month: Number(parts.month), day: Number(parts.day),
    hour: Number(parts.hour), minute: Number(parts.minute), second: Number(parts.second),
  };
}

const pad = (n, w = 2) => String(n).padStart(w, '0');

function localDate(date, tz) {
  const p = localParts(date, tz);
  return `${pad(p.year, 4)}-${pad(p.month)}-${pad(p.day)}`;
}

function localTime(date, tz) {
  const p = localParts(date, tz);
  return `${pad(p.hour)}:${pad(p.minute)}`;
}

function parseDate(dateText) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dateText);
  return m ? { year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) } : null;
}

function addDays(dateText, n) {
  const d = parseDate(dateText);
  const t = new Date(Date.UTC(d.year, d.month - 1, d.day + n));
  return t.toISOString().slice(0, 10);
}

/** "monday" .. "sunday" of a calendar date. */
function weekdayOf(dateText) {
  const d = parseDate(dateText);
  const js = new Date(Date.UTC(d.year, d.month - 1, d.day)).getUTCDay(); // 0 = Sunday
  return WEEKDAYS[(js + 6) % 7];
}

function offsetMs(instantMs, tz) {
  const p = localParts(new Date(instantMs), tz);
  const asUtc = Date.UTC(p.year, p.month - 1, p.day, p.hour, p.minute, p.second);
  return asUtc - Math.floor(instantMs / 1000) * 1000;
}

/** The instant at which the wall clock of tz shows dateText and "HH:mm". */
function localToInstant(dateText, hhmm, tz) {
  const d = parseDate(dateText);
  const [h, m] = hhmm.split(':').map(Number);
  const wall = Date.UTC(d.year, d.month - 1, d.day, h, m);
  let t = wall - offsetMs(wall, tz);
  t = wall - offsetMs(t, tz);
  return new Date(t);
}

const NOW_TOKEN = /^@now(?:([+-])(\d+)([smhd]))?$/;
const DATE_TOKEN = /^@date(?:([+-])(\d+))?$/;
const UNIT_MS = { s: 1000, m: 60000, h: 3600000, d: 86400000 };

/**
 * Replaces, at any depth, "@now", "@now+90m", "@now-2h", "@now+1d" with the
 * ISO-8601 UTC instant and "@date", "@date+3" with the store-local calendar
 * date "YYYY-MM-DD".
 */
function resolveTokens(value, now, tz) {
  if (typeof value === 'string') {
    let m = NOW_TOKEN.exec(value);
    if (m) {
      const delta = m[1] ? (m[1] === '-' ? -1 : 1) * Number(m[2]) * UNIT_MS[m[3]] : 0;
      return new Date(now.getTime() + delta).toISOString();
    }
    m = DATE_TOKEN.exec(value);
    if (m) {
      const delta = m[1] ? (m[1] === '-' ? -1 : 1) * Number(m[2]) : 0;
      return addDays(localDate(now, tz), delta);
    }
    return value;
  }
  if (Array.isArray(value)) return value.map((v) => resolveTokens(v, now, tz));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = resolveTokens(v, now, tz);
    return out;
  }
  return value;
}

module.exports = {
  WEEKDAYS, localParts, localDate, localTime, addDays, weekdayOf, localToInstant, resolveTokens,
};
