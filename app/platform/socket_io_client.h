#pragma once

#include "platform/socket_io_packet.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <functional>
#include <random>
#include <vector>

class QTimer;
class QWebSocket;

namespace talvorin {

/// Socket.IO 5 client over Engine.IO 4, WebSocket transport only, on one
/// namespace ("/" by default).
///
/// Socket events (on()): "connect" (the server accepted the connection),
/// "connect_error" (an attempt failed before that; argument: the error
/// text), "disconnect" (argument: the reason: "io server disconnect",
/// "io client disconnect", "ping timeout", "transport close",
/// "transport error"), and every event the server emits.
/// Connection-manager events (onManager()): "error" (an attempt failed;
/// after "connect_error"), "reconnect_attempt" (argument: attempt number),
/// "reconnect" (the transport is open again, before the server accepted the
/// namespace connection; argument: the number of attempts it took),
/// "reconnect_error".
///
/// Packets emitted while not connected wait in the send queue, in order.
/// When the server accepts a connection, the "connect" listeners run first
/// (so a role handshake they send goes out ahead of everything else), then
/// the queue is flushed. Reconnection is automatic and unlimited (also after
/// the server disconnected the client), with an exponential back-off:
/// delay(n) = min(max, base * 2^n ± jitter), jitter up to factor * that.
///
/// Listener contract: listeners run on the event loop, in registration
/// order; a listener may emit, but must not destroy the client.
class SocketIoClient : public QObject {
    Q_OBJECT
public:
    using Json = sio::Json;
    /// Sends an acknowledgement with the given argument list.
    using AckSender = std::function<void(const Json& args)>;
    /// Receives an acknowledgement's argument list.
    using AckCallback = std::function<void(const Json& args)>;
    /// `args` is the event's argument list; `ack` is empty unless the sender
    /// asked for an acknowledgement.
    using Listener = std::function<void(const Json& args, const AckSender& ack)>;

    struct Options {
        QString path = QStringLiteral("/socket.io/");
        QString nsp = QStringLiteral("/");
        bool reconnection = true;
        int reconnectionDelayMs = 1000;
        int reconnectionDelayMaxMs = 5000;
        double randomizationFactor = 0.5;
        int timeoutMs = 20000;
        /// Uniform [0,1) numbers for the back-off; a seeded engine by default.
        std::function<double()> random;
    };

    SocketIoClient(const QUrl& baseUrl, Options options, QObject* parent = nullptr);
    explicit SocketIoClient(const QUrl& baseUrl, QObject* parent = nullptr)
        : SocketIoClient(baseUrl, Options{}, parent) {}
    ~SocketIoClient() override;

    void on(const QString& event, Listener listener);
    void onManager(const QString& event, Listener listener);
    /// Removes every listener.
    void offAll();

    /// Starts connecting (and reconnecting, from then on).
    void open();
    /// Closes the connection for good: no reconnection, queued packets dropped.
    void close();

    bool connected() const { return connected_; }
    bool isOpen() const { return wanted_; }

    /// Sends an event with its argument list (a JSON array; byte arrays as
    /// JSON binary values travel as attachments). With `ack`, the server's
    /// acknowledgement calls it once. Queued while not connected.
    void emitEvent(const QString& event, const Json& args = Json::array(), AckCallback ack = {});

    int queuedPackets() const { return static_cast<int>(sendQueue_.size()); }
    int reconnectAttempts() const { return attempts_; }
    /// The delay of the latest scheduled reconnection attempt (ms), or -1.
    int lastReconnectDelayMs() const { return lastReconnectDelayMs_; }
    QUrl webSocketUrl() const;

    /// The back-off delay for attempt number `attempt` (0-based) given a
    /// uniform random number in [0,1).
    static int backoffDelay(int attempt, double random, int baseMs = 1000, int maxMs = 5000,
                            double factor = 0.5);

private:
    void startAttempt();
    void attemptFailed(const QString& error);
    void scheduleReconnect();
    void transportClosed(const QString& reason);
    void teardownTransport();
    void onText(const QString& text);
    void onBinary(const QByteArray& data);
    void onEngineOpen(const QByteArray& json);
    void onPacket(sio::Packet packet);
    void onNamespaceConnected();
    void sendEncoded(const sio::EncodedPacket& encoded);
    void sendPacket(const sio::Packet& packet);
    void dispatch(const QString& event, const Json& args, const AckSender& ack, bool manager);
    void armPingTimer();

    QUrl baseUrl_;
    Options options_;
    std::mt19937_64 rng_;

    QPointer<QWebSocket> ws_;
    QTimer* connectTimer_ = nullptr;
    QTimer* pingTimer_ = nullptr;
    QTimer* reconnectTimer_ = nullptr;

    bool wanted_ = false;      // open() called and not closed
    bool engineOpen_ = false;  // open packet received on the current transport
    bool connected_ = false;   // namespace connection accepted
    bool reconnecting_ = false;
    int attempts_ = 0;
    int lastReconnectDelayMs_ = -1;
    sio::OpenInfo openInfo_;

    long long nextAckId_ = 0;
    QHash<long long, AckCallback> acks_;
    std::deque<sio::Packet> sendQueue_;

    std::optional<sio::Packet> pendingBinary_;
    std::vector<QByteArray> pendingBinaries_;

    std::vector<std::pair<QString, Listener>> listeners_;
    std::vector<std::pair<QString, Listener>> managerListeners_;
};

} // namespace talvorin
