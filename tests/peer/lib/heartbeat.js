'use strict';
// A link that goes dead without closing, as behind a failed router: the
// server stops its heartbeat for one client, stops reading from it and
// writes nothing more. The client has to notice by itself (no ping within
// pingInterval + pingTimeout) and connect again.

function silence(client) {
  const conn = client.socket.conn;
  clearTimeout(conn.pingIntervalTimer);
  clearTimeout(conn.pingTimeoutTimer);
  conn.pingIntervalTimer = null;
  conn.pingTimeoutTimer = null;
  conn.schedulePing = () => {};
  conn.resetPingTimeout = () => {};
  conn.sendPacket = () => {};
  const raw = conn.transport && conn.transport.socket && conn.transport.socket._socket;
  if (raw) raw.pause();
  client.silenced = true;
}

module.exports = { silence };
