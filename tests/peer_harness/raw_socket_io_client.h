#pragma once
// A bare Engine.IO 4 / Socket.IO 5 client over QWebSocket, just enough to
// check the store peer from the outside: open packet, namespace connect,
// ping answers, events with and without acks, and the server's disconnect.

#include <nlohmann/json.hpp>

#include <QUrl>
#include <QWebSocket>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvorin::test {

class RawSocketIoClient {
public:
    using Json = nlohmann::ordered_json;
    using Duration = std::chrono::milliseconds;

    struct Event {
        std::string name;
        Json args = Json::array();
        std::string text; // the packet as received
    };

    RawSocketIoClient();
    ~RawSocketIoClient();

    /** Opens the WebSocket and waits for the Socket.IO connect ("40{"sid":..}"). */
    bool connectTo(const QUrl& url, Duration timeout = Duration{10000});
    /** Sends "42[event, payload]". */
    void emit(const std::string& event, const Json& payload);
    /** Sends "42<id>[event, payload]" and returns the ack id. */
    int emitWithAck(const std::string& event, const Json& payload);
    /** Sends a text frame as it is. */
    void sendRaw(const QString& frame);
    /** Sends a binary frame (an attachment of the packet sent before). */
    void sendBinary(const QByteArray& data);
    /** Answers the server's acked `event`s with `payload` from now on. */
    void answerAcks(const std::string& event, const Json& payload) { ackAnswers_[event] = payload; }

    /** The first received `event` after index `from`, waiting for it. */
    std::optional<Event> waitForEvent(const std::string& event, Duration timeout = Duration{10000},
                                      std::size_t from = 0);
    std::optional<Json> waitForAck(int id, Duration timeout = Duration{10000});
    bool waitForClose(Duration timeout = Duration{10000});
    bool waitForPings(int count, Duration timeout = Duration{10000});

    bool isConnected() const { return connected_ && !closed_; }
    bool isClosed() const { return closed_; }
    /** The server sent a Socket.IO disconnect ("41") before closing. */
    bool serverDisconnected() const { return serverDisconnected_; }
    const std::string& sid() const { return sid_; }
    const Json& openPacket() const { return open_; }
    const std::vector<Event>& received() const { return received_; }
    const std::map<int, Json>& acks() const { return acks_; }
    int pings() const { return pings_; }
    QAbstractSocket::SocketError socketError() const { return error_; }

private:
    void onText(const QString& frame);

    QWebSocket socket_;
    Json open_;
    std::string sid_;
    bool connected_ = false;
    bool closed_ = false;
    bool serverDisconnected_ = false;
    int pings_ = 0;
    int nextAckId_ = 0;
    QAbstractSocket::SocketError error_ = QAbstractSocket::UnknownSocketError;
    std::vector<Event> received_;
    std::map<int, Json> acks_;
    std::map<std::string, Json> ackAnswers_;
};

} // namespace talvorin::test
