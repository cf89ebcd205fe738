'use strict';
// What a store works out from its weekly hours and its overrides at the
// moment it sends the store status: open now, the next opening, today's
// date and note, and the override days still to come.

const { localDate, localTime, addDays, weekdayOf, localToInstant } = require('./time');

const DEFAULT_ZONE = 'Asia/Tokyo';
const LOOKAHEAD_DAYS = 14;

function rangesOf(status, dateText) {
  const overrides = Array.isArray(status.allOverrides) ? status.allOverrides : [];
  const override = overrides.find((o) => o && o.date === dateText);
  if (override) return { ranges: Array.isArray(override.hours) ? override.hours : [], override };
  const week = status.allWorkHours && typeof status.allWorkHours === 'object' ? status.allWorkHours : {};
  const ranges = week[weekdayOf(dateText)];
  return { ranges: Array.isArray(ranges) ? ranges : [], override: null };
}

const validRange = (r) => r && typeof r.open === 'string' && typeof r.close === 'string';

function withInstants(range, dateText, tz) {
  if (!validRange(range)) return range;
  return {
    ...range,
    openUTC: localToInstant(dateText, range.open, tz).toISOString(),
    closeUTC: localToInstant(dateText, range.close, tz).toISOString(),
  };
}

const hasNote = (note) => note && typeof note === 'object' && Object.values(note).some((t) => t);

/** The derived keys; a key that cannot be given (nextOpening while open) is absent. */
function derivedStatus(status, now) {
  const tz = typeof status.timezone === 'string' && status.timezone ? status.timezone : DEFAULT_ZONE;
  const today = localDate(now, tz);
  const nowText = localTime(now, tz);
  const out = { storeDate: today };

  const todays = rangesOf(status, today);
  out.isOpen = todays.ranges.some((r) => validRange(r) && r.open <= nowText && nowText < r.close);
  if (todays.override && hasNote(todays.override.note)) out.note = todays.override.note;

  if (!out.isOpen) {
    for (let i = 0; i < LOOKAHEAD_DAYS && !out.nextOpening; i++) {
      const day = addDays(today, i);
      const { ranges, override } = rangesOf(status, day);
      const next = ranges
        .filter(validRange)
        .filter((r) => i > 0 || r.open > nowText)
        .sort((a, b) => (a.open < b.open ? -1 : a.open > b.open ? 1 : 0))[0];
      if (next) {
        out.nextOpening = { date: day, time: next.open, utc: localToInstant(day, next.open, tz).toISOString() };
        if (override && hasNote(override.note)) out.nextOpening.note = override.note;
      }
    }
  }

  const overrides = Array.isArray(status.allOverrides) ? status.allOverrides : [];
  out.upcomingOverrides = overrides
    .filter((o) => o && typeof o.date === 'string' && o.date >= today)
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0))
    .map((o) => ({
      ...o,
      hours: (Array.isArray(o.hours) ? o.hours : []).map((r) => withInstants(r, o.date, tz)),
    }));
  return out;
}

const KEY_ORDER = [
  'name', 'timezone', 'isOpen', 'storeDate', 'nextOpening', 'note', 'allWorkHours',
  'upcomingOverrides', 'allOverrides', 'buffet', 'notifications', 'categoryNotes',
  'deliveryPlatforms', 'globalDiscounts',
];

/**
 * The "store_status" payload: the stored status, with "isOpen", "storeDate",
 * "nextOpening" and "upcomingOverrides" worked out for `now` unless the
 * stored status pins them.
 */
function storeStatusPayload(status, now) {
  const derived = derivedStatus(status, now);
  const out = {};
  for (const key of KEY_ORDER) {
    if (Object.prototype.hasOwnProperty.call(status, key)) out[key] = status[key];
    else if (derived[key] !== undefined) out[key] = derived[key];
  }
  // A note given on today's override is the note of the day.
  if (derived.note) out.note = derived.note;
  for (const [key, value] of Object.entries(status)) if (!(key in out)) out[key] = value;
  return out;
}

const WEEKDAYS = ['monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday', 'sunday'];
const ALL_DAY = () => [{ open: '00:00', close: '24:00' }];

/**
 * The state with a store that is open around the clock: every weekday and
 * every override day from 00:00 to 24:00 in its zone (override notes stay),
 * so the demo can be tried at any hour from any zone. A status that pins
 * "isOpen" or "nextOpening" has them dropped, since they are worked out.
 */
function openAroundTheClock(state) {
  const status = state && state.storeStatus && typeof state.storeStatus === 'object' ? state.storeStatus : {};
  const week = {};
  for (const day of WEEKDAYS) week[day] = ALL_DAY();
  const overrides = Array.isArray(status.allOverrides) ? status.allOverrides : [];
  const open = { ...status, allWorkHours: week, allOverrides: overrides.map((o) => (o && typeof o === 'object' ? { ...o, hours: ALL_DAY() } : o)) };
  delete open.isOpen;
  delete open.nextOpening;
  delete open.upcomingOverrides;
  return { ...state, storeStatus: open };
}

module.exports = { storeStatusPayload, derivedStatus, openAroundTheClock };
