/*
 * Incoming frames reach onText() through a Qt signal; it answers the protocol's own packets at
 * once and files events, acks and state flags in the members. The waiting methods run the Qt event
 * loop until the member they look at changes, the socket closes or the time is up. Nothing
 * arrives, and no ping is answered, unless an event loop runs. An object serves one connection, as
 * its connected and closed flags are not reset.
 */
#include "raw_socket_io_client.h"

#include <QTest>

#include <functional>

namespace talvorin::test {

namespace {

// Processes Qt events while it waits and returns whether the condition was met in time.
bool spin(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

} // namespace

RawSocketIoClient::RawSocketIoClient() {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, &socket_,
                     [this](const QString& frame) { onText(frame); });
    QObject::connect(&socket_, &QWebSocket::disconnected, &socket_, [this] { closed_ = true; });
    // Qt 6.4 names the signal error(); errorOccurred() came with 6.5.
    QObject::connect(&socket_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error),
                     &socket_, [this](QAbstractSocket::SocketError error) {
                         // A connection that fails counts as closed as well, so waits end at once
                         // instead of running into their timeout.
                         error_ = error;
                         closed_ = true;
                     });
}

RawSocketIoClient::~RawSocketIoClient() {
    // Cuts the signal handlers before aborting. socket_ is the first member and so is destroyed
    // last, when the fields the handlers write to are already gone.
    socket_.disconnect();
    socket_.abort();
}

bool RawSocketIoClient::connectTo(const QUrl& url, Duration timeout) {
    socket_.open(url);
    // Success means the Socket.IO connect has arrived, not merely the WebSocket opening. A close
    // ends the wait early and gives false.
    return spin([this] { return connected_ || closed_; }, timeout) && connected_;
}

void RawSocketIoClient::sendRaw(const QString& frame) {
    socket_.sendTextMessage(frame);
}

void RawSocketIoClient::sendBinary(const QByteArray& data) {
    socket_.sendBinaryMessage(data);
}

void RawSocketIoClient::emit(const std::string& event, const Json& payload) {
    sendRaw(QStringLiteral("42") + QString::fromStdString(Json::array({event, payload}).dump()));
}

int RawSocketIoClient::emitWithAck(const std::string& event, const Json& payload) {
    const int id = nextAckId_++;
    // The id stands between the packet type and the array: the first call sends
    // 420["event",payload].
    sendRaw(QStringLiteral("42%1").arg(id) +
            QString::fromStdString(Json::array({event, payload}).dump()));
    return id;
}

void RawSocketIoClient::onText(const QString& frame) {
    const std::string text = frame.toStdString();
    if (text.empty())
        return;
    switch (text[0]) {
    case '0': // Engine.IO open: {"sid", "upgrades", "pingInterval", "pingTimeout", "maxPayload"}
        // Parsing without exceptions: bad JSON leaves a discarded value, which is_object() reports
        // as false.
        open_ = Json::parse(text.substr(1), nullptr, false);
        // Asks for the default namespace; the server's own "40" packet then sets connected_.
        sendRaw(QStringLiteral("40"));
        return;
    case '2': // Engine.IO ping from the server
        ++pings_;
        sendRaw(QStringLiteral("3"));
        return;
    case '4':
        break; // a Socket.IO packet, below
    default:
        return;
    }
    if (text.size() < 2)
        return;
    const std::string body = text.substr(2);
    switch (text[1]) {
    case '0': { // connect: {"sid"}
        const Json j = Json::parse(body, nullptr, false);
        if (j.is_object() && j.contains("sid"))
            sid_ = j["sid"].get<std::string>();
        connected_ = true;
        return;
    }
    case '1':
        serverDisconnected_ = true;
        return;
    case '2': { // event, possibly "42<id>[...]" when the server wants an ack
        // Digits before the bracket are an ack id: in 4213["x"] the body is 13["x"] and start is
        // 2. A start of 0 means no ack is wanted. With no bracket the value stays null and the
        // array check returns.
        const std::size_t start = body.find('[');
        Json j =
            start == std::string::npos ? Json() : Json::parse(body.substr(start), nullptr, false);
        if (!j.is_array() || j.empty() || !j[0].is_string())
            return;
        Event e;
        e.name = j[0].get<std::string>();
        for (std::size_t i = 1; i < j.size(); ++i)
            e.args.push_back(j[i]);
        e.text = text;
        const auto answer = ackAnswers_.find(e.name);
        // Answers before the event is stored, and only if the test has set an answer for this
        // name.
        if (start > 0 && answer != ackAnswers_.end())
            sendRaw(QStringLiteral("43") + QString::fromStdString(body.substr(0, start)) +
                    QString::fromStdString(Json::array({answer->second}).dump()));
        received_.push_back(std::move(e));
        return;
    }
    case '3': { // ack: "43<id>[...]"
        const std::size_t start = body.find('[');
        if (start == std::string::npos || start == 0)
            return;
        // The frame 430[{"success":true}] files its array under id 0. Callers get the whole
        // argument array, not its first element.
        acks_[std::stoi(body.substr(0, start))] = Json::parse(body.substr(start), nullptr, false);
        return;
    }
    default:
        return;
    }
}

std::optional<RawSocketIoClient::Event>
RawSocketIoClient::waitForEvent(const std::string& event, Duration timeout, std::size_t from) {
    std::optional<Event> found;
    // The result of the wait is ignored, as found already tells. Stored events are searched before
    // closed_ is looked at, so one that came in before the close is still returned.
    spin(
        [&] {
            for (std::size_t i = from; i < received_.size(); ++i)
                if (received_[i].name == event) {
                    found = received_[i];
                    return true;
                }
            return closed_;
        },
        timeout);
    return found;
}

std::optional<RawSocketIoClient::Json> RawSocketIoClient::waitForAck(int id, Duration timeout) {
    // The second look at acks_ tells an answer from a close, since either one ends the wait.
    if (!spin([&] { return acks_.count(id) > 0 || closed_; }, timeout) || !acks_.count(id))
        return std::nullopt;
    return acks_.at(id);
}

bool RawSocketIoClient::waitForClose(Duration timeout) {
    return spin([this] { return closed_; }, timeout);
}

bool RawSocketIoClient::waitForPings(int count, Duration timeout) {
    return spin([&] { return pings_ >= count || closed_; }, timeout) && pings_ >= count;
}

} // namespace talvorin::test
