/*
 * Runs a Node.js child process and talks to it in lines of JSON: requests go to its stdin, and its
 * stdout brings the port announcement, replies and notices. Nearly every public method builds
 * fields for request(), which spins the event loop until onLine() has filed the reply under its id
 * or the process has exited, and then turns the reply into structs. The QProcess handlers run in
 * that same loop and set the flags and buffers that the waits look at. Problems go through fail(),
 * after which callers get an empty or null value.
 */
#include "support/store_peer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace talvorin::test {

namespace {

// Limits the stderr text in a failure message to its last 8192 bytes.
constexpr std::size_t kStderrKept = 8192;
const char* const kSetupHint = "run scripts/setup.sh";

// A missing key, a JSON null and a value of another type all count as no text; Json::value() would
// throw on the last two.
std::optional<std::string> optionalText(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::string textOr(const Json& entry, const char* key, std::string fallback = {}) {
    return optionalText(entry, key).value_or(std::move(fallback));
}

} // namespace

StorePeer::StorePeer()
    : StorePeer(Options{}) {}

StorePeer::StorePeer(Options options)
    : options_(std::move(options)) {
    start();
}

// A peer that hangs costs about six seconds here at most: three to leave by itself and three after
// the kill. Without a process_, start() gave up before it made one.
StorePeer::~StorePeer() {
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // End of stdin ends the peer; kill it only if it does not go.
        process_->closeWriteChannel();
        if (!spinUntil([this] { return exited_; }, Duration{3000})) {
            process_->kill();
            spinUntil([this] { return exited_; }, Duration{3000});
        }
    }
    // The handlers write to members declared after process_, which are destroyed before it.
    // Cutting the connections first keeps a late signal from QProcess's own destructor away from
    // them.
    process_->disconnect();
}

// ready_ stays true after an exit, so both flags are needed. An exit shows here only once the
// event loop has run the finished handler.
bool StorePeer::isRunning() const {
    return ready_ && !exited_;
}

QString StorePeer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QUrl StorePeer::socketUrl() const {
    return QUrl(
        QStringLiteral("ws://127.0.0.1:%1/socket.io/?EIO=4&transport=websocket").arg(port_));
}

// Processes events while it waits, which is what lets the QProcess handlers run; a plain sleep
// would never see a reply. A condition that already holds returns at once.
bool StorePeer::spinUntil(const std::function<bool()>& done, Duration timeout) {
    return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

// Keeps the first reason only, as later failures may just follow from it, but reports every one to
// gtest.
void StorePeer::fail(const std::string& what) {
    if (failure_.empty())
        failure_ = what;
    std::string message = "store peer: " + what;
    const std::string tail = stderrTail();
    if (!tail.empty())
        message += "\n--- peer stderr ---\n" + tail;
    ADD_FAILURE() << message;
}

// First takes in output that the readyRead handler has not collected yet, so that a failure shows
// the newest text.
std::string StorePeer::stderrTail() {
    if (process_)
        stderr_ += process_->readAllStandardError().toStdString();
    return stderr_.size() > kStderrKept ? stderr_.substr(stderr_.size() - kStderrKept) : stderr_;
}

// Each failure leaves ready_ false, so isRunning() stays false and later requests fail at once,
// quoting the first reason. The constructor itself does not throw.
void StorePeer::start() {
    const QString peerDir = QStringLiteral(TALVORIN_PEER_DIR);
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        fail(std::string("the node program is not on PATH; ") + kSetupHint);
        return;
    }
    // Checked before the start so that a missing install gives the setup hint rather than a module
    // error from Node.
    if (!QFileInfo::exists(peerDir + QStringLiteral("/node_modules/socket.io/package.json"))) {
        fail("the peer's npm packages are not installed in " + peerDir.toStdString() +
             "/node_modules; " + kSetupHint);
        return;
    }

    process_ = std::make_unique<QProcess>();
    process_->setWorkingDirectory(peerDir);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // The handlers capture this, which stays valid because the class can be neither copied nor
    // moved. They are connected before start() so that no early output or error is missed.
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, process_.get(),
                     [this] { onStdout(); });
    QObject::connect(process_.get(), &QProcess::readyReadStandardError, process_.get(), [this] {
        stderr_ += process_->readAllStandardError().toStdString();
        // Cuts back to 8192 bytes only once the text passes 32768, so a chatty peer does not cause
        // a cut on every chunk.
        if (stderr_.size() > 4 * kStderrKept)
            stderr_.erase(0, stderr_.size() - kStderrKept);
    });
    QObject::connect(process_.get(), &QProcess::finished, process_.get(),
                     [this](int, QProcess::ExitStatus) { exited_ = true; });
    // QProcess does not emit finished for a program that never started, so without this the wait
    // below would run to its time limit. A crash does emit finished and needs no case here.
    QObject::connect(process_.get(), &QProcess::errorOccurred, process_.get(),
                     [this](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             exited_ = true;
                     });

    // Port 0 lets the system pick a free port, so peers of tests that run side by side do not
    // collide; the LISTENING line brings back the real number.
    QStringList args{QDir(peerDir).filePath(QStringLiteral("server.js")), QStringLiteral("--port"),
                     QStringLiteral("0"), QStringLiteral("--host"), QStringLiteral("127.0.0.1")};
    for (const QString& extra : options_.extraArgs)
        args << extra;
    process_->start(node, args);

    // An exit ends the wait too, so a peer that dies early is reported at once by the check after
    // this one.
    if (!spinUntil([this] { return ready_ || exited_; }, options_.startTimeout)) {
        fail("no LISTENING line within " + std::to_string(options_.startTimeout.count()) + " ms");
        process_->kill();
        return;
    }
    if (!ready_) {
        fail("node " + peerDir.toStdString() + "/server.js did not start (" +
             process_->errorString().toStdString() + "); " + kSetupHint);
    }
}

// A chunk can end in the middle of a line or hold several. Whole lines are handed on and the rest
// stays in the buffer until its newline comes.
void StorePeer::onStdout() {
    stdoutBuffer_ += process_->readAllStandardOutput().toStdString();
    std::size_t newline;
    while ((newline = stdoutBuffer_.find('\n')) != std::string::npos) {
        std::string line = stdoutBuffer_.substr(0, newline);
        stdoutBuffer_.erase(0, newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        onLine(line);
    }
}

// Sorts one line by its shape: "LISTENING 40123" sets the port to 40123, an object with "notice"
// joins notices_, and an object with an integer "id" becomes a reply. Other lines, such as plain
// log output, are dropped.
void StorePeer::onLine(const std::string& line) {
    static const std::string kReady = "LISTENING ";
    if (line.rfind(kReady, 0) == 0) {
        port_ = static_cast<quint16>(std::stoi(line.substr(kReady.size())));
        ready_ = true;
        return;
    }
    if (line.empty() || line.front() != '{')
        return;
    // The last argument turns parse exceptions off; bad text gives a discarded value instead. An
    // exception must not leave here, as this runs inside a Qt signal handler.
    Json message = Json::parse(line, nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return;
    if (message.contains("notice")) {
        // A handler that throws is a fault of the peer, whatever the client sent.
        if (message["notice"] == "handlerError")
            ADD_FAILURE() << "store peer: the handler of \"" << textOr(message, "event")
                          << "\" threw:\n"
                          << textOr(message, "error");
        notices_.push_back(std::move(message));
        return;
    }
    const auto id = message.find("id");
    if (id == message.end() || !id->is_number_integer())
        return;
    const std::int64_t key = id->get<std::int64_t>(); // before the move below
    replies_[key] = std::move(message);
}

// The id ties a reply to its call, so a request made by code that runs inside the spinning loop
// does not mix with this one. A reply that comes after the time-out stays in replies_ under its
// old id and cannot be taken for a later one.
Json StorePeer::request(const std::string& cmd, Json fields, std::optional<Duration> timeout) {
    if (!isRunning()) {
        fail("\"" + cmd + "\" sent to a peer that is not running" +
             (failure_.empty() ? std::string() : " (" + failure_ + ")"));
        return nullptr;
    }
    const std::int64_t id = nextId_++;
    Json request = Json::object();
    request["id"] = id;
    request["cmd"] = cmd;
    // The fields must not contain "id" or "cmd": they would replace the values set above, and a
    // reply under another id would not be found.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        request[it.key()] = std::move(it.value());
    std::string line;
    // dump() escapes line breaks inside strings, so the one added here is the only one and ends
    // the request. It throws on text that is not valid UTF-8.
    try {
        line = request.dump() + "\n";
    } catch (const Json::exception& e) {
        fail("\"" + cmd + "\" could not be written as JSON: " + e.what());
        return nullptr;
    }
    process_->write(line.data(), static_cast<qint64>(line.size()));

    const Duration wait = timeout.value_or(options_.replyTimeout);
    if (!spinUntil([this, id] { return replies_.count(id) > 0 || exited_; }, wait)) {
        fail("no reply to \"" + cmd + "\" within " + std::to_string(wait.count()) + " ms");
        return nullptr;
    }
    // The wait may have ended through an exit, yet a reply that came in before it still counts.
    const auto it = replies_.find(id);
    if (it == replies_.end()) {
        fail("the peer exited while \"" + cmd + "\" was waiting for its reply");
        return nullptr;
    }
    Json reply = std::move(it->second);
    replies_.erase(it);
    // A reply without "ok" counts as refused, and one without an error text is shown whole.
    if (reply.value("ok", false) != true) {
        fail("\"" + cmd + "\" refused: " + textOr(reply, "error", reply.dump()));
        return nullptr;
    }
    return reply;
}

// ---- sending -----------------------------------------------------------------

std::vector<std::string> StorePeer::emitTo(const std::string& to, const std::string& event,
                                           const Json& payload) {
    // The extra array keeps a payload that is itself an array as one argument.
    return emitArgsTo(to, event, Json::array({payload}));
}

std::vector<std::string> StorePeer::emitArgsTo(const std::string& to, const std::string& event,
                                               const Json& args) {
    // Event "ping" with args [1, 2] becomes the text ["ping",1,2]. An args array that is empty
    // sends the event name alone.
    Json packet = Json::array({event});
    for (const Json& arg : args)
        packet.push_back(arg);
    const Json reply = request("emit", Json{{"to", to}, {"raw", packet.dump()}});
    std::vector<std::string> delivered;
    if (reply.is_object())
        for (const Json& id : reply.value("delivered", Json::array()))
            delivered.push_back(id.get<std::string>());
    return delivered;
}

Json StorePeer::emitWithAck(const std::string& client, const std::string& event,
                            const Json& payload, Duration timeout) {
    const Json packet = Json::array({event, payload});
    // The peer gets the timeout for the client's answer, and this side waits replyTimeout longer,
    // so that the peer can still report a client that stayed silent. With the defaults that is
    // 10000 ms there and 20000 ms here.
    const Json reply = request("emit",
                               Json{{"to", client},
                                    {"raw", packet.dump()},
                                    {"expectAck", true},
                                    {"timeoutMs", timeout.count()}},
                               timeout + options_.replyTimeout);
    return reply.is_object() ? reply.value("ack", Json::array()) : Json(nullptr);
}

// ---- what clients sent ---------------------------------------------------------

PeerEvent StorePeer::eventFrom(const Json& entry) {
    PeerEvent e;
    e.seq = entry.value("seq", std::int64_t{0});
    e.client = textOr(entry, "client");
    e.sid = textOr(entry, "sid");
    e.event = textOr(entry, "event");
    e.hasAck = entry.value("hasAck", false);
    e.raw = textOr(entry, "raw");
    // Raw text ["pay",980.0] gives args [980.0]; the loop starts at 1 to leave out the event name.
    // Empty or unreadable raw text falls back to the entry's own args.
    Json parsed = e.raw.empty() ? Json(nullptr) : Json::parse(e.raw, nullptr, false);
    if (parsed.is_array() && !parsed.empty()) {
        e.args = Json::array();
        for (std::size_t i = 1; i < parsed.size(); ++i)
            e.args.push_back(std::move(parsed[i]));
    } else {
        e.args = entry.value("args", Json::array());
    }
    return e;
}

std::vector<PeerEvent> StorePeer::events(const std::string& client, bool clear) {
    const Json reply = request("events", Json{{"client", client}, {"clear", clear}});
    std::vector<PeerEvent> out;
    if (reply.is_object())
        for (const Json& entry : reply.value("events", Json::array()))
            out.push_back(eventFrom(entry));
    return out;
}

std::vector<PeerEvent> StorePeer::eventsNamed(const std::string& event, const std::string& client) {
    const Json reply = request("events", Json{{"client", client}, {"event", event}});
    std::vector<PeerEvent> out;
    if (reply.is_object())
        for (const Json& entry : reply.value("events", Json::array()))
            out.push_back(eventFrom(entry));
    return out;
}

// Clearing is a side effect of reading, so this fetches the events and drops them.
void StorePeer::clearEvents(const std::string& client) {
    events(client, true);
}

std::optional<PeerEvent> StorePeer::waitForEvent(const std::string& event, Duration timeout,
                                                 const std::string& client, std::int64_t afterSeq) {
    // Looks in the peer's log for an event above afterSeq. Passing the seq of the last event found
    // makes the next call wait for a newer one.
    const auto fetch = [&]() -> std::optional<PeerEvent> {
        const Json reply =
            request("events", Json{{"client", client}, {"event", event}, {"since", afterSeq}});
        if (!reply.is_object() || reply["events"].empty())
            return std::nullopt;
        return eventFrom(reply["events"].front());
    };
    // Counted before the first look: the event's notice may come in while
    // that request is being answered, and must not be missed then.
    const std::size_t seen = notices_.size();
    if (auto found = fetch())
        return found;
    // With the peer gone no notice can come, so there is nothing to wait for.
    if (!isRunning())
        return std::nullopt;
    // Not there yet: wait for its notice, then read it.
    const auto arrived = [&] {
        // notices_ only grows, so the index stays right while the loop appends to it. The notice
        // is merely a wake-up; afterSeq is applied by the second fetch.
        for (std::size_t i = seen; i < notices_.size(); ++i) {
            const Json& n = notices_[i];
            if (n.value("notice", "") == "event" && n.value("event", "") == event &&
                (client == "all" || n.value("client", "") == client ||
                 n.value("sid", "") == client))
                return true;
        }
        return exited_;
    };
    if (!spinUntil(arrived, timeout)) {
        fail("no \"" + event + "\" from " + client + " within " + std::to_string(timeout.count()) +
             " ms");
        return std::nullopt;
    }
    auto found = fetch();
    if (!found)
        fail("\"" + event + "\" was announced but is not in the event log");
    return found;
}

// ---- steering the answers --------------------------------------------------------

void StorePeer::ackNext(const std::string& event, const Json& payload, bool runHandler, int times) {
    // The ack's argument list travels as text, so a payload of 980.0 goes out as [980.0] and keeps
    // its number kind. The reply needs no look, since request() has already reported a refusal.
    request("ackPlan", Json{{"event", event},
                            {"rawArgs", Json::array({payload}).dump()},
                            {"run", runHandler},
                            {"times", times}});
}

void StorePeer::withholdNextAck(const std::string& event, bool runHandler) {
    request("ackPlan", Json{{"event", event}, {"noReply", true}, {"run", runHandler}});
}

void StorePeer::interceptNext(const std::string& event) {
    request("interceptNext", Json{{"event", event}});
}

void StorePeer::interceptNext(const std::string& event, const std::string& replyEvent,
                              const Json& replyPayload) {
    // Has the form of the packets in emitArgsTo(), with the event name first, and goes as text for
    // the same reason.
    const Json packet = Json::array({replyEvent, replyPayload});
    request("interceptNext", Json{{"event", event}, {"reply", Json{{"raw", packet.dump()}}}});
}

void StorePeer::handleNextUnanswered(const std::string& event) {
    request("interceptNext", Json{{"event", event}, {"unanswered", true}});
}

void StorePeer::clearPlans() {
    request("clearPlans");
}

// ---- clients and the listener ------------------------------------------------------

PeerClient StorePeer::clientFrom(const Json& entry) {
    PeerClient c;
    c.id = textOr(entry, "id");
    c.sid = textOr(entry, "sid");
    c.connected = entry.value("connected", false);
    // These stay optional so that a test can tell a client that has no table from one whose table
    // id is empty text.
    c.role = optionalText(entry, "role");
    c.tableId = optionalText(entry, "tableId");
    c.customerId = optionalText(entry, "customerId");
    c.operatorName = optionalText(entry, "operatorName");
    c.printer = entry.value("printer", Json(nullptr));
    c.heartbeats = entry.value("heartbeats", 0);
    return c;
}

std::vector<PeerClient> StorePeer::clients(bool connectedOnly) {
    const Json reply = request("clients", Json{{"connectedOnly", connectedOnly}});
    std::vector<PeerClient> out;
    if (reply.is_object())
        for (const Json& entry : reply.value("clients", Json::array()))
            out.push_back(clientFrom(entry));
    return out;
}

// An unknown id gives nullopt without a test failure, unlike waitForClient(). The list is a
// temporary that lives until the loop ends, so an entry can be moved out of it.
std::optional<PeerClient> StorePeer::client(const std::string& idOrSid) {
    for (PeerClient& c : clients())
        if (c.id == idOrSid || c.sid == idOrSid)
            return std::move(c);
    return std::nullopt;
}

// The match function may run many times, on each client of each fetched list, connected or not, so
// it should have no side effects.
std::optional<PeerClient>
StorePeer::waitForClient(const std::function<bool(const PeerClient&)>& match, Duration timeout) {
    const auto find = [&]() -> std::optional<PeerClient> {
        for (PeerClient& c : clients())
            if (match(c))
                return std::move(c);
        return std::nullopt;
    };
    if (auto found = find())
        return found;
    // Clients change on connection notices and on the events they send.
    std::size_t seen = notices_.size();
    std::optional<PeerClient> found;
    // Each look is a full control request, so the list is fetched again only after a new notice.
    const bool ok = spinUntil(
        [&] {
            if (notices_.size() == seen)
                return exited_;
            // Set before find(), which spins the loop itself: a notice that arrives meanwhile
            // makes the size differ again and leads to another look.
            seen = notices_.size();
            found = find();
            return found.has_value() || exited_;
        },
        timeout);
    // The wait also ends when the peer exits, and then nothing may have been found.
    if (!ok || !found)
        fail("no matching client within " + std::to_string(timeout.count()) + " ms");
    return found;
}

void StorePeer::drop(const std::string& client, DropMode mode) {
    request("drop", Json{{"client", client},
                         {"mode", mode == DropMode::Disconnect ? "disconnect" : "transport"}});
}

void StorePeer::stopListener() {
    request("stop");
}

void StorePeer::startListener() {
    const Json reply = request("start");
    // The addresses from baseUrl() and socketUrl() contain the port, so those handed out before
    // the stop hold only if it is unchanged. A reply without a port counts as 0 and is reported.
    if (reply.is_object() && reply.value("port", 0) != port_)
        fail("the listener came back on port " + std::to_string(reply.value("port", 0)) +
             " instead of " + std::to_string(port_));
}

// ---- the store ---------------------------------------------------------------------

void StorePeer::setState(const Json& state, bool broadcast) {
    request("setState", Json{{"state", state}, {"broadcast", broadcast}});
}

Json StorePeer::state() {
    const Json reply = request("getState");
    // Null stands for a failed request, while an empty object means that the reply carried no
    // state.
    return reply.is_object() ? reply.value("state", Json::object()) : Json(nullptr);
}

void StorePeer::resetState(bool broadcast) {
    request("reset", Json{{"broadcast", broadcast}});
}

// An empty list can also mean a failed request, which gtest has been told of by then.
std::vector<PeerHttpRequest> StorePeer::httpRequests(bool clear) {
    const Json reply = request("httpLog", Json{{"clear", clear}});
    std::vector<PeerHttpRequest> out;
    if (!reply.is_object())
        return out;
    for (const Json& entry : reply.value("requests", Json::array())) {
        PeerHttpRequest r;
        r.seq = entry.value("seq", std::int64_t{0});
        r.method = textOr(entry, "method");
        r.path = textOr(entry, "path");
        r.query = entry.value("query", Json::object());
        r.status = entry.value("status", 0);
        out.push_back(std::move(r));
    }
    return out;
}

Json StorePeer::uploads() {
    const Json reply = request("uploads");
    // Null again marks a failed request, so a test can tell it from a store without uploads.
    return reply.is_object() ? reply.value("uploads", Json::array()) : Json(nullptr);
}

void StorePeer::refuseUploads(int count) {
    request("refuseUploads", Json{{"count", count}});
}

} // namespace talvorin::test
