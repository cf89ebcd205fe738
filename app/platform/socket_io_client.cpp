/*
 * Runs a Socket.IO connection as a state machine on the event loop. open() leads to
 * startAttempt(), which creates a socket; onText() and onBinary() turn its frames into packets,
 * onEngineOpen() asks for the namespace, and onNamespaceConnected() tells the listeners and
 * flushes the send queue. Failures end in scheduleReconnect(), whose timer starts the next attempt
 * while wanted_ is set. ws_ names the one current socket, and signals from any other are ignored.
 * Listeners may call close() from inside an event, so state is read again after a dispatch where
 * it matters.
 */
#include "platform/socket_io_client.h"

#include "platform/my_http_overrides.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <cmath>

namespace talvorin {

Q_LOGGING_CATEGORY(lcSio, "talvorin.socketio", QtWarningMsg)

using sio::Packet;
using sio::PacketType;

// Doubles the base per attempt, shifts it by a random share, then caps it. With the defaults,
// attempt 1 and random 0.75 give 2000 ms, a deviation of 0.75 * 0.5 * 2000 = 750 and, as
// floor(7.5) = 7 is odd, 2750 ms. Random 0.25 gives a deviation of 250 and, as 2 is even, 1750 ms.
int SocketIoClient::backoffDelay(int attempt, double random, int baseMs, int maxMs, double factor) {
    // Computed in floating point with the exponent bounded, so thousands of
    // attempts neither overflow nor collapse the delay to zero.
    const int exponent = std::clamp(attempt, 0, 30);
    double ms = static_cast<double>(baseMs) * std::ldexp(1.0, exponent);
    if (factor > 0) {
        const double deviation = std::floor(random * factor * ms);
        const bool down = (static_cast<int>(std::floor(random * 10)) & 1) == 0;
        ms = down ? ms - deviation : ms + deviation;
    }
    // The cap comes after the jitter, so no delay exceeds maxMs: attempt 3 with random 0.75 gives
    // 8000 + 3000 and is cut to 5000.
    ms = std::min(ms, static_cast<double>(maxMs));
    // A factor above 1 can push the deviation past the delay itself; the result is then 0, not
    // negative.
    return std::max(0, static_cast<int>(ms));
}

SocketIoClient::SocketIoClient(const QUrl& baseUrl, Options options, QObject* parent)
    : QObject(parent), baseUrl_(baseUrl), options_(std::move(options)),
      rng_(std::random_device{}()) {
    connectTimer_ = new QTimer(this);
    connectTimer_->setSingleShot(true);
    // Covers the whole attempt, up to the accepted namespace. The socket is torn down before the
    // failure is reported, so its own disconnected signal cannot report the same attempt again.
    QObject::connect(connectTimer_, &QTimer::timeout, this, [this] {
        engineOpen_ = false;
        teardownTransport();
        attemptFailed(QStringLiteral("timeout"));
    });
    pingTimer_ = new QTimer(this);
    pingTimer_->setSingleShot(true);
    QObject::connect(pingTimer_, &QTimer::timeout, this,
                     [this] { transportClosed(QStringLiteral("ping timeout")); });
    reconnectTimer_ = new QTimer(this);
    reconnectTimer_->setSingleShot(true);
    QObject::connect(reconnectTimer_, &QTimer::timeout, this, [this] {
        if (!wanted_)
            return;
        // Counted before the event goes out, so the first retry reports 1.
        ++attempts_;
        dispatch(QStringLiteral("reconnect_attempt"), Json::array({attempts_}), {}, true);
        // A "reconnect_attempt" listener may have called close(), so wanted_ is read a second
        // time.
        if (wanted_)
            startAttempt();
    });
}

// The listeners go first, so tearing down the socket cannot call into objects that may be half
// destroyed themselves.
SocketIoClient::~SocketIoClient() {
    listeners_.clear();
    managerListeners_.clear();
    teardownTransport();
}

void SocketIoClient::on(const QString& event, Listener listener) {
    listeners_.emplace_back(event, std::move(listener));
}

void SocketIoClient::onManager(const QString& event, Listener listener) {
    managerListeners_.emplace_back(event, std::move(listener));
}

// Called from inside a listener, this does not stop the dispatch in progress, which works on its
// own copy of the list.
void SocketIoClient::offAll() {
    listeners_.clear();
    managerListeners_.clear();
}

// Scheme https becomes wss, any other becomes ws. Host and port stay, while the path, query and
// fragment of the base URL are replaced: the path comes from the options and the query is
// "EIO=4&transport=websocket".
QUrl SocketIoClient::webSocketUrl() const {
    QUrl url = baseUrl_;
    url.setScheme(baseUrl_.scheme() == QLatin1String("https") ? QStringLiteral("wss")
                                                                : QStringLiteral("ws"));
    url.setPath(options_.path);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    q.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(q);
    url.setFragment({});
    return url;
}

// Does nothing while the client is already wanted, so a repeated call neither starts a second
// socket nor shortens a running back-off.
void SocketIoClient::open() {
    if (wanted_)
        return;
    wanted_ = true;
    attempts_ = 0;
    reconnecting_ = false;
    startAttempt();
}

// wanted_ falls first, which keeps scheduleReconnect() from starting anything again. The
// disconnect packet must go out while ws_ is still set, because sendEncoded() drops packets
// without a socket.
void SocketIoClient::close() {
    const bool wasConnected = connected_;
    wanted_ = false;
    reconnectTimer_->stop();
    connectTimer_->stop();
    pingTimer_->stop();
    if (ws_ && connected_) {
        Packet p;
        p.type = PacketType::Disconnect;
        p.nsp = options_.nsp;
        sendPacket(p);
    }
    connected_ = false;
    engineOpen_ = false;
    sendQueue_.clear();
    // The callbacks of unanswered packets are discarded without being called.
    acks_.clear();
    // A graceful close: what was written before (the packets emitted just
    // now and the disconnect packet) still reaches the server, whereas an
    // abort would drop it.
    if (QWebSocket* ws = ws_.data(); ws && ws->state() == QAbstractSocket::ConnectedState) {
        // From here the socket finishes on its own: ws_ is free for a new open(), and the teardown
        // below finds nothing to abort.
        ws_.clear();
        QObject::disconnect(ws, nullptr, this, nullptr);
        QObject::connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        // The socket is the timer's context, so the timer dies with it if the close completes
        // earlier; otherwise the socket is aborted after 5 seconds.
        QTimer::singleShot(5000, ws, [ws] {
            ws->abort();
            ws->deleteLater();
        });
        ws->close();
    }
    // Reaches a socket that was still connecting, which has nothing to deliver and is simply
    // aborted.
    teardownTransport();
    if (wasConnected)
        dispatch(QStringLiteral("disconnect"), Json::array({"io client disconnect"}), {}, false);
}

void SocketIoClient::startAttempt() {
    teardownTransport();
    engineOpen_ = false;
    pendingBinary_.reset();
    pendingBinaries_.clear();

    auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    ws_ = ws;
    MyHttpOverrides::configureWebSocket(ws);
    QObject::connect(ws, &QWebSocket::textMessageReceived, this, &SocketIoClient::onText);
    QObject::connect(ws, &QWebSocket::binaryMessageReceived, this, &SocketIoClient::onBinary);
    // The flag engineOpen_ decides the path: after the open packet this is a lost connection,
    // before it a failed attempt.
    QObject::connect(ws, &QWebSocket::disconnected, this, [this, ws] {
        if (ws != ws_)
            return;
        if (engineOpen_)
            transportClosed(QStringLiteral("transport close"));
        else {
            // Read before the teardown, which aborts the socket.
            const QString error = ws->errorString();
            teardownTransport();
            attemptFailed(error.isEmpty() ? QStringLiteral("websocket error") : error);
        }
    });
    connectTimer_->start(options_.timeoutMs);
    ws->open(webSocketUrl());
}

void SocketIoClient::teardownTransport() {
    pingTimer_->stop();
    connectTimer_->stop();
    // Whatever state the socket is in (still resolving, connecting, waiting
    // for the handshake, open), it goes: a refused or timed-out attempt
    // must not leave its socket, or its connection, behind.
    if (QWebSocket* ws = ws_.data()) {
        // Forgetting the socket and cutting its signals must come before abort(), which can emit
        // disconnected and would start the failure handling again. Deletion is deferred because
        // this may be running inside one of the socket's own signals.
        ws_.clear();
        QObject::disconnect(ws, nullptr, this, nullptr);
        ws->abort();
        ws->deleteLater();
    }
}

// Callers tear the socket down first. A listener that calls close() here clears wanted_, and
// scheduleReconnect() then does nothing.
void SocketIoClient::attemptFailed(const QString& error) {
    const Json args = Json::array({error.toStdString()});
    dispatch(QStringLiteral("connect_error"), args, {}, false);
    dispatch(QStringLiteral("error"), args, {}, true);
    if (reconnecting_)
        dispatch(QStringLiteral("reconnect_error"), args, {}, true);
    scheduleReconnect();
}

// At most one retry is pending; a call while the timer runs keeps the earlier delay. attempts_
// rises only when the timer fires, so after a loss the delays before jitter are 1000, 2000 and
// 4000 ms with the defaults, then the 5000 ms cap.
void SocketIoClient::scheduleReconnect() {
    if (!wanted_ || !options_.reconnection || reconnectTimer_->isActive())
        return;
    reconnecting_ = true;
    const double r = options_.random ? options_.random()
                                     : std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    const int delay = backoffDelay(attempts_, r, options_.reconnectionDelayMs,
                                   options_.reconnectionDelayMaxMs, options_.randomizationFactor);
    qCDebug(lcSio) << "reconnecting in" << delay << "ms";
    lastReconnectDelayMs_ = delay;
    reconnectTimer_->start(delay);
}

void SocketIoClient::transportClosed(const QString& reason) {
    // Remembered before the reset because it picks the event: "disconnect" if the namespace had
    // been accepted, "connect_error" if only the transport was open.
    const bool wasConnected = connected_;
    connected_ = false;
    engineOpen_ = false;
    // Acknowledgements of packets sent on the lost connection can no longer
    // arrive (callers bound their waits with timers of their own); those of
    // packets still in the queue stay.
    QHash<long long, AckCallback> waiting;
    for (const Packet& queued : sendQueue_)
        if (queued.id && acks_.contains(*queued.id))
            waiting.insert(*queued.id, acks_.value(*queued.id));
    acks_.swap(waiting);
    teardownTransport();
    if (wasConnected)
        dispatch(QStringLiteral("disconnect"), Json::array({reason.toStdString()}), {}, false);
    else if (wanted_)
        dispatch(QStringLiteral("connect_error"), Json::array({reason.toStdString()}), {}, false);
    scheduleReconnect();
}

// The server sends the pings and the client waits for them. With an announced interval of 25000 ms
// and a time-out of 20000 ms, 45000 ms without a ping closes the transport. Other traffic does not
// restart the timer.
void SocketIoClient::armPingTimer() {
    pingTimer_->start(openInfo_.pingIntervalMs + openInfo_.pingTimeoutMs);
}

void SocketIoClient::onText(const QString& text) {
    // sender() is set only during a signal, so this slot has to be reached through the socket's
    // connection, not by a direct call.
    if (sender() != ws_ || text.isEmpty())
        return;
    const QByteArray bytes = text.toUtf8();
    const char type = bytes.at(0);
    switch (type) {
    case '0':
        onEngineOpen(bytes.mid(1));
        return;
    case '1':
        transportClosed(QStringLiteral("transport close"));
        return;
    case '2':
        if (ws_) {
            // The pong repeats the ping's payload: "2probe" is answered with "3probe".
            ws_->sendTextMessage(QStringLiteral("3") + text.mid(1));
            ws_->flush();
        }
        armPingTimer();
        return;
    case '4': {
        // Attachments carry no packet number and are matched by order alone, so an incomplete
        // packet is given up before the next one starts.
        if (pendingBinary_) {
            qCWarning(lcSio) << "text packet while binary attachments were expected; dropped";
            pendingBinary_.reset();
            pendingBinaries_.clear();
        }
        auto packet = sio::decode(bytes.mid(1));
        if (!packet) {
            qCWarning(lcSio) << "malformed packet dropped";
            return;
        }
        if (packet->attachments > 0) {
            // Parked until onBinary() has collected as many frames as the packet announced.
            pendingBinary_ = std::move(*packet);
            return;
        }
        onPacket(std::move(*packet));
        return;
    }
    default:
        return; // pong, upgrade, noop
    }
}

void SocketIoClient::onBinary(const QByteArray& data) {
    if (sender() != ws_ || !pendingBinary_)
        return;
    pendingBinaries_.push_back(data);
    // With two attachments announced, the first frame returns here and the second completes the
    // packet.
    if (static_cast<int>(pendingBinaries_.size()) < pendingBinary_->attachments)
        return;
    // Moved out and reset before the listeners run, so that they find the collecting state empty.
    Packet packet = std::move(*pendingBinary_);
    pendingBinary_.reset();
    const bool ok = sio::reconstruct(packet, pendingBinaries_);
    pendingBinaries_.clear();
    if (!ok) {
        qCWarning(lcSio) << "binary packet with bad placeholders dropped";
        return;
    }
    onPacket(std::move(packet));
}

void SocketIoClient::onEngineOpen(const QByteArray& json) {
    const auto info = sio::parseOpen(json);
    if (!info) {
        teardownTransport();
        attemptFailed(QStringLiteral("bad open packet"));
        return;
    }
    openInfo_ = *info;
    engineOpen_ = true;
    // The attempt's time-out keeps running until the server has accepted
    // the namespace connection, so a server that opens the transport and
    // then says nothing does not hold the client for ever.
    armPingTimer();
    if (reconnecting_) {
        // Kept for the event, as the counter returns to 0 once the transport is open. If the
        // namespace is refused afterwards, the back-off starts again from the base delay.
        const int attempts = attempts_;
        reconnecting_ = false;
        attempts_ = 0;
        dispatch(QStringLiteral("reconnect"), Json::array({attempts}), {}, true);
        // A "reconnect" listener may have closed the client, and then there is no socket to send
        // the connect packet on.
        if (!ws_)
            return;
    } else {
        attempts_ = 0;
    }
    Packet connect;
    connect.type = PacketType::Connect;
    connect.nsp = options_.nsp;
    sendPacket(connect);
}

void SocketIoClient::onPacket(Packet packet) {
    if (packet.nsp != options_.nsp)
        return;
    switch (packet.type) {
    case PacketType::Connect:
        onNamespaceConnected();
        return;
    case PacketType::ConnectError: {
        const Json message = packet.hasData ? packet.data : Json("connect error");
        dispatch(QStringLiteral("connect_error"), Json::array({message}), {}, false);
        // This also stops the connect timer, so a refused attempt does not time out as well.
        teardownTransport();
        engineOpen_ = false;
        scheduleReconnect();
        return;
    }
    case PacketType::Disconnect:
        // The server let go of this client; a terminal must stay connected,
        // so it comes back after the usual back-off.
        transportClosed(QStringLiteral("io server disconnect"));
        return;
    case PacketType::Event:
    case PacketType::BinaryEvent: {
        // Element 0 is the event name and the rest are the arguments: ["a",1,2] calls the
        // listeners of "a" with [1,2].
        const QString event = QString::fromStdString(packet.data[0].get<std::string>());
        Json args = Json::array();
        for (size_t i = 1; i < packet.data.size(); ++i)
            args.push_back(packet.data[i]);
        AckSender ack;
        // Without an id the sender wants no answer and ack stays empty, so a listener has to test
        // it before calling it.
        if (packet.id) {
            const long long id = *packet.id;
            // A listener may copy ack and call it later. The copies share this flag, so only the
            // first call answers, and the QPointer turns a call after the client's end into
            // nothing.
            auto sent = std::make_shared<bool>(false);
            QPointer<SocketIoClient> self(this);
            ack = [self, id, sent](const Json& ackArgs) {
                if (!self || *sent)
                    return;
                *sent = true;
                Packet reply;
                reply.type = PacketType::Ack;
                reply.nsp = self->options_.nsp;
                reply.id = id;
                // A single value is wrapped, so 5 is sent as [5].
                reply.data = ackArgs.is_array() ? ackArgs : Json::array({ackArgs});
                reply.hasData = true;
                self->sendPacket(reply);
            };
        }
        dispatch(event, args, ack, false);
        return;
    }
    case PacketType::Ack:
    case PacketType::BinaryAck: {
        const auto it = acks_.find(*packet.id);
        // An id with no entry, such as a second answer to the same packet, is ignored.
        if (it == acks_.end())
            return;
        // The callback is taken out and its entry erased before it runs, because it may emit again
        // and insert into acks_, which would invalidate the iterator.
        AckCallback cb = std::move(it.value());
        acks_.erase(it);
        if (cb)
            cb(packet.hasData ? packet.data : Json::array());
        return;
    }
    }
}

void SocketIoClient::onNamespaceConnected() {
    connectTimer_->stop();
    // Set before the dispatch, so what the "connect" listeners emit is sent directly and does not
    // join the end of the queue.
    connected_ = true;
    // The connect listeners go first so that the role handshake they send
    // reaches the server before what was queued during the outage.
    dispatch(QStringLiteral("connect"), Json::array(), {}, false);
    // connected_ is checked on each turn because a listener may have closed the client, or the
    // connection may drop between two packets.
    while (connected_ && !sendQueue_.empty()) {
        Packet p = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        sendPacket(p);
    }
}

void SocketIoClient::emitEvent(const QString& event, const Json& args, AckCallback ack) {
    Packet p;
    p.type = PacketType::Event;
    p.nsp = options_.nsp;
    p.data = Json::array({event.toStdString()});
    // An array is spread into separate arguments: event "x" with [1,2] becomes ["x",1,2], and with
    // 5 it becomes ["x",5]. To pass an array as one argument, wrap it: [[1,2]] becomes
    // ["x",[1,2]].
    if (args.is_array())
        for (const auto& a : args)
            p.data.push_back(a);
    else
        p.data.push_back(args);
    p.hasData = true;
    if (ack) {
        // Ids keep counting across reconnections, so a queued packet never shares its id with a
        // newer one.
        p.id = nextAckId_++;
        acks_.insert(*p.id, std::move(ack));
    }
    if (connected_)
        sendPacket(p);
    else
        sendQueue_.push_back(std::move(p));
}

void SocketIoClient::sendPacket(const Packet& packet) { sendEncoded(sio::encode(packet)); }

void SocketIoClient::sendEncoded(const sio::EncodedPacket& encoded) {
    // Without a socket the packet is dropped here; queueing is decided earlier, in emitEvent().
    if (!ws_)
        return;
    // The text frame goes first, as it announces how many binary frames follow.
    ws_->sendTextMessage(QString::fromUtf8(encoded.text));
    for (const auto& b : encoded.binaries)
        ws_->sendBinaryMessage(b);
    // Out now, not when the loop next polls the socket: a turn that goes on
    // to lay out and paint a screen would otherwise hold the packet back
    // for that long.
    ws_->flush();
}

// The two listener lists are separate, so a manager's "error" does not reach an on("error")
// listener. A listener added during a dispatch first runs at the next event.
void SocketIoClient::dispatch(const QString& event, const Json& args, const AckSender& ack,
                              bool manager) {
    // Copy: a listener may register or clear listeners while we iterate.
    const auto listeners = manager ? managerListeners_ : listeners_;
    QPointer<SocketIoClient> self(this);
    for (const auto& [name, fn] : listeners) {
        if (name != event || !fn)
            continue;
        fn(args, ack);
        if (!self)
            return;
    }
}

} // namespace talvorin
