'use strict';
// Events that no store has: they let the client's own tests and the
// benchmark check the transport (acknowledgements, binary attachments,
// event order) without going through the store's rules.

module.exports = {
  // Any arguments. With an ack: answered with the same arguments (binary
  // buffers included). Without: sent back to the sender as "echo_reply".
  echo(ctx, payload, ack, args) {
    if (ack) ack(...args);
    else ctx.client.socket.emit('echo_reply', ...args);
  },

  // Counted and dropped (throughput); "bench_count" with an ack answers the
  // number received since the last "bench_count".
  bench_event(ctx) {
    ctx.client.benchCount = (ctx.client.benchCount || 0) + 1;
  },
  bench_count(ctx, payload, ack) {
    const n = ctx.client.benchCount || 0;
    ctx.client.benchCount = 0;
    if (ack) ack(n);
  },
};
