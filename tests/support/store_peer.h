#pragma once
// The store-server peer (tests/peer/server.js) as a test fixture: starts the
// Node.js process on a free loopback port and wraps its control channel.
//
// Every method sends one control request and spins the Qt event loop until
// the reply arrives, so the code under test keeps running meanwhile. A
// missing reply, a refused request or a peer that could not start is a
// gtest failure (ADD_FAILURE) with the peer's own error text; the method
// then returns an empty result, so callers ASSERT on what they need.

#include <nlohmann/json.hpp>

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace talvorin::test {

using Json = nlohmann::ordered_json;

/** One event that a client sent to the peer. */
struct PeerEvent {
    std::int64_t seq = 0; // order of arrival over all clients, from 1
    std::string client;   // "c1", "c2", ... in order of connection
    std::string sid;      // the client's Socket.IO id
    std::string event;
    Json args = Json::array(); // the arguments, without the ack
    bool hasAck = false;       // the client asked for an acknowledgement
    // The JSON text of [event, ...args] exactly as the client sent it; args
    // are parsed from it, so number kinds (980 vs 980.0) and key order are
    // the client's. Empty for packets with binary attachments, whose buffers
    // appear in args as {"_binary": base64, "length": n}.
    std::string raw;
};

/** A client as the peer knows it; disconnected clients stay listed. */
struct PeerClient {
    std::string id;
    std::string sid;
    bool connected = false;
    std::optional<std::string> role;    // from its last "join_role"
    std::optional<std::string> tableId; // from its last "join_role"
    std::optional<std::string> customerId;
    std::optional<std::string> operatorName; // the staff member its PIN named
    Json printer;                            // its printer node registration, or null
    int heartbeats = 0;                      // the server's pings it answered
};

/** One plain HTTP request that the peer answered. */
struct PeerHttpRequest {
    std::int64_t seq = 0;
    std::string method;
    std::string path;
    Json query = Json::object();
    int status = 0;
};

enum class DropMode {
    Disconnect, // a Socket.IO disconnect: the client is told and does not reconnect by itself
    Transport,  // the connection just closes, as on a network loss
};

class StorePeer {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration kDefaultTimeout{10000};

    struct Options {
        // Extra command-line arguments, e.g. {"--ping-interval", "100"}.
        std::vector<QString> extraArgs;
        Duration startTimeout{20000};
        Duration replyTimeout = kDefaultTimeout;
    };

    StorePeer();
    explicit StorePeer(Options options);
    ~StorePeer();
    StorePeer(const StorePeer&) = delete;
    StorePeer& operator=(const StorePeer&) = delete;

    /** The peer started and still runs; otherwise failure() says why. */
    bool isRunning() const;
    const std::string& failure() const { return failure_; }

    quint16 port() const { return port_; }
    /** "http://127.0.0.1:<port>" */
    QString baseUrl() const;
    /** The Engine.IO 4 WebSocket address:
     * ws://127.0.0.1:<port>/socket.io/?EIO=4&transport=websocket */
    QUrl socketUrl() const;

    // ---- sending -----------------------------------------------------------

    /**
     * Sends `event` with the one argument `payload` to `to`: "all", a client
     * id ("c1"), a Socket.IO id, "role:<role>" or "table:<table id>". The
     * payload goes out as its dump(), so number kinds and key order hold.
     * Returns the ids of the clients it reached.
     */
    std::vector<std::string> emitTo(const std::string& to, const std::string& event,
                                    const Json& payload);
    /** The same with any number of arguments (`args` is their array). */
    std::vector<std::string> emitArgsTo(const std::string& to, const std::string& event,
                                        const Json& args);
    /** Emits to one client with an ack and returns the client's answer (its arguments). */
    Json emitWithAck(const std::string& client, const std::string& event, const Json& payload,
                     Duration timeout = kDefaultTimeout);

    // ---- what clients sent -------------------------------------------------

    /** Every recorded event of `client` ("all" for every client), in order of arrival. */
    std::vector<PeerEvent> events(const std::string& client = "all", bool clear = false);
    /** The recorded events named `event`. */
    std::vector<PeerEvent> eventsNamed(const std::string& event, const std::string& client = "all");
    void clearEvents(const std::string& client = "all");
    /**
     * The first recorded `event` (of `client`) with a seq above `afterSeq`,
     * waiting for it to arrive; a time-out is a failure.
     */
    std::optional<PeerEvent> waitForEvent(const std::string& event,
                                          Duration timeout = kDefaultTimeout,
                                          const std::string& client = "all",
                                          std::int64_t afterSeq = 0);

    // ---- steering the answers ----------------------------------------------

    /**
     * The next `event` that carries an ack is answered with `payload`
     * instead of the store's own answer; the store's handler does not run
     * unless `runHandler` (then its changes and broadcasts happen and only
     * its ack is replaced). Plans queue up, one per `times`.
     */
    void ackNext(const std::string& event, const Json& payload, bool runHandler = false,
                 int times = 1);
    /** The next `event` that carries an ack is never answered. */
    void withholdNextAck(const std::string& event, bool runHandler = false);
    /** The next `event` is not handled at all. */
    void interceptNext(const std::string& event);
    /** The next `event` is not handled; its sender gets `replyEvent` with `replyPayload`. */
    void interceptNext(const std::string& event, const std::string& replyEvent,
                       const Json& replyPayload);
    /**
     * The next `event` is handled (the store changes, the other clients
     * hear of it) but nothing goes back to its sender, as when the answer
     * is lost on the way.
     */
    void handleNextUnanswered(const std::string& event);
    void clearPlans();

    // ---- clients and the listener ------------------------------------------

    std::vector<PeerClient> clients(bool connectedOnly = false);
    std::optional<PeerClient> client(const std::string& idOrSid);
    /** Waits until a client matches; a time-out is a failure. */
    std::optional<PeerClient> waitForClient(const std::function<bool(const PeerClient&)>& match,
                                            Duration timeout = kDefaultTimeout);
    /** Disconnects a client (or every client a selector names) from the server side. */
    void drop(const std::string& client, DropMode mode = DropMode::Disconnect);
    /** Closes the listener and every connection; control goes on. */
    void stopListener();
    /** Listens again on the same port. */
    void startListener();

    // ---- the store ---------------------------------------------------------

    /**
     * Replaces the parts of the store that `state` names ("staff", "menu",
     * "storeStatus", "orders", "pastOrders", "serviceCalls", "tableLinks");
     * with `broadcast` they are pushed to every client as their events.
     * The peer keeps the state as JavaScript values: 980.0 comes back as 980.
     */
    void setState(const Json& state, bool broadcast = false);
    Json state();
    /** Reloads the sample store. */
    void resetState(bool broadcast = false);

    std::vector<PeerHttpRequest> httpRequests(bool clear = false);
    /** [{"id", "fileName", "contentType", "length", "via", "data" (base64)}] */
    Json uploads();
    /**
     * The next `count` picture uploads are refused, whichever way they come
     * ("upload_image" answers success false, the HTTP route 422).
     */
    void refuseUploads(int count);

    // ---- low level ---------------------------------------------------------

    /** Sends {"cmd": cmd, ...fields} and returns the reply, or null after a failure. */
    Json request(const std::string& cmd, Json fields = Json::object(),
                 std::optional<Duration> timeout = std::nullopt);
    /** Every notice line so far ({"notice": "connect" | "disconnect" | "event" | "http" | ...}). */
    const std::vector<Json>& notices() const { return notices_; }
    /** Spins the event loop until `done` holds or the time is up; false on time-out. */
    static bool spinUntil(const std::function<bool()>& done, Duration timeout);

private:
    void start();
    void fail(const std::string& what);
    void onStdout();
    void onLine(const std::string& line);
    std::string stderrTail();
    static PeerEvent eventFrom(const Json& entry);
    static PeerClient clientFrom(const Json& entry);

    Options options_;
    std::unique_ptr<QProcess> process_;
    std::string failure_;
    quint16 port_ = 0;
    bool ready_ = false;
    bool exited_ = false;
    std::string stdoutBuffer_;
    std::string stderr_;
    std::int64_t nextId_ = 1;
    std::map<std::int64_t, Json> replies_;
    std::vector<Json> notices_;
};

} // namespace talvorin::test
