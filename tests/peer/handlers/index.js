'use strict';
// Event name -> handler(ctx, payload, ack, args). Each module below holds the
// events of one concern; a new event is one more entry in one of them.

const modules = [
  require('./session'),
  require('./menu'),
  require('./orders'),
  require('./order_commands'),
  require('./item_status'),
  require('./service_calls'),
  require('./tables'),
  require('./printing'),
  require('./admin'),
  require('./history'),
  require('./diagnostics'),
];

const handlers = {};
for (const mod of modules) {
  for (const [event, handler] of Object.entries(mod)) {
    if (handlers[event]) throw new Error(`two handlers for "${event}"`);
    handlers[event] = handler;
  }
}

module.exports = handlers;
