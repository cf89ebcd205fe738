// Our Socket.IO client against the real socket.io server of the store peer,
// on loopback: events and acknowledgements both ways, binary attachments,
// the send queue across an outage, the reconnection back-off, a dead link
// found by the heartbeat, and TLS with an operator-trusted certificate.
#include "platform/my_http_overrides.h"
#include "platform/socket_io_client.h"
#include "support/reconnection_witness.h"
#include "support/store_peer.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::StorePeer;
using Json = SocketIoClient::Json;
using namespace std::chrono_literals;

// An upper limit, not a fixed pause: qWaitFor runs the event loop and returns as soon as its
// condition holds, so a passing test seldom comes near it.
constexpr int kWaitMs = 15000;

/// A client with a record of what it saw.
class Probe {
public:
    // The listeners are attached before open() is called, so the first connection is recorded too.
    // They capture this, so a Probe has to stay where it was built.
    explicit Probe(const QString& baseUrl, SocketIoClient::Options options = {})
        : client(std::make_unique<SocketIoClient>(QUrl(baseUrl), std::move(options))) {
        client->on(QStringLiteral("connect"), [this](const Json&, const auto&) { ++connects; });
        client->on(QStringLiteral("disconnect"), [this](const Json& args, const auto&) {
            disconnectReasons.push_back(args.at(0).get<std::string>());
        });
        // An error without arguments is stored as null instead of being skipped, so the length of
        // the list still equals the number of failures reported.
        client->on(QStringLiteral("connect_error"), [this](const Json& args, const auto&) {
            connectErrors.push_back(args.empty() ? Json() : args[0]);
        });
        client->onManager(QStringLiteral("reconnect"), [this](const Json& args, const auto&) {
            reconnects.push_back(args.at(0).get<int>());
        });
        // The delay is read when the attempt is announced, before a further failure can schedule a
        // new wait and replace the value.
        client->onManager(QStringLiteral("reconnect_attempt"), [this](const Json&, const auto&) {
            delays.push_back(client->lastReconnectDelayMs());
        });
    }

    // Call this before the event can arrive, since earlier ones are not recorded. Events of
    // different names share one list, so their order of arrival can be checked as well.
    void record(const QString& event) {
        client->on(event, [this, event](const Json& args, const auto&) {
            received.emplace_back(event.toStdString(), args);
        });
    }
    bool waitConnected() {
        return QTest::qWaitFor([this] { return client->connected(); }, kWaitMs);
    }
    // connected() alone may still be true from the old link just after a drop. Counting the
    // connects as well makes sure that the new connection is meant.
    bool waitConnects(int n) {
        return QTest::qWaitFor([this, n] { return connects >= n && client->connected(); }, kWaitMs);
    }

    std::unique_ptr<SocketIoClient> client;
    int connects = 0;
    std::vector<std::string> disconnectReasons;
    std::vector<Json> connectErrors;
    std::vector<int> reconnects;
    std::vector<int> delays; // the delay waited before each reconnection attempt
    std::vector<std::pair<std::string, Json>> received;
};

// Makes repeatable bytes that differ with position and seed, so shifted, cut or swapped
// attachments do not compare equal. For example bytes(3, 9) is 9, 40, 71.
Json bytes(int n, int seed) {
    std::vector<std::uint8_t> b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<size_t>(i)] = static_cast<std::uint8_t>((i * 31 + seed) & 0xff);
    return Json::binary(std::move(b));
}

/// Sends `event` with an ack and waits for the answer.
std::optional<Json> ackOf(SocketIoClient& client, const QString& event, const Json& args) {
    std::optional<Json> answer;
    int calls = 0;
    client.emitEvent(event, args, [&](const Json& a) {
        answer = a;
        ++calls;
    });
    // ASSERT_TRUE would need a function that returns void, so a missing answer is recorded here
    // and reaches the caller as an empty optional.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, kWaitMs));
    EXPECT_LE(calls, 1) << "an acknowledgement arrives once";
    return answer;
}

// GoogleTest builds a new fixture for each test, so each one has its own peer, and the client ids
// "c1" and "c2" used below start afresh. A peer that fails to start ends the test before its body
// runs.
class SocketIoClientPeerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer.isRunning()) << peer.failure(); }
    StorePeer peer;
};

// ---- events and acknowledgements ----------------------------------------------

TEST_F(SocketIoClientPeerTest, EventsTravelBothWaysWithKeyOrderAndNumberKinds) {
    Probe probe(peer.baseUrl());
    probe.record(QStringLiteral("store_note"));
    probe.record(QStringLiteral("echo_reply"));
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());
    // The client may know that it is connected a moment before the peer's record says so. The emit
    // to "c1" needs the peer's side to be ready.
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.connected; }));

    // Server to client, written on the wire as given: reals stay reals, keys
    // keep their order, texts keep their characters.
    peer.request("emit",
                 {{"to", "c1"}, {"raw", R"(["store_note",{"z":1,"a":980.0,"t":"外卖 ✓"}])"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.received.empty(); }, kWaitMs));
    const Json note = probe.received.at(0).second.at(0);
    // Comparing the dumped text is stricter than comparing values: 980 and 980.0 are equal as
    // numbers but not as text, and a changed key order would show too.
    EXPECT_EQ(note.dump(), R"({"z":1,"a":980.0,"t":"外卖 ✓"})");
    EXPECT_TRUE(note["a"].is_number_float());

    // Client to server: the peer sees exactly the text we wrote.
    Json payload = Json::object();
    payload["tableId"] = "5";
    // Written as a real so that it must go out as 1280.0, while the seats are an integer and go
    // out as 4.
    payload["total"] = 1280.0;
    payload["seats"] = 4;
    probe.client->emitEvent(QStringLiteral("note_from_terminal"), Json::array({payload}));
    const auto seen = peer.waitForEvent("note_from_terminal");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->raw, R"(["note_from_terminal",{"tableId":"5","total":1280.0,"seats":4}])");
    EXPECT_FALSE(seen->hasAck);

    // Several arguments, and back again from the server's own handler.
    probe.client->emitEvent(QStringLiteral("echo"), Json::array({"one", 2, Json::array({3})}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.received.size() >= 2; }, kWaitMs));
    EXPECT_EQ(probe.received.at(1).first, "echo_reply");
    EXPECT_EQ(probe.received.at(1).second, Json::array({"one", 2, Json::array({3})}));
}

TEST_F(SocketIoClientPeerTest, AnEventIsOnTheWireWhenEmitReturns) {
    // Written to the connection at once, not when the loop next gets round
    // to the socket: a client torn down right after the emit (its socket
    // aborted, whatever it still buffered dropped) has sent it already.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "with an attachment" : "text only");
        // Held by pointer so that the client can be destroyed at a chosen moment, in the middle of
        // the loop body.
        auto probe = std::make_unique<Probe>(peer.baseUrl());
        probe->client->open();
        ASSERT_TRUE(probe->waitConnected());
        Json args = Json::array({"last words"});
        if (binary)
            args.push_back(bytes(2048, 5));
        const std::string event = binary ? "parting_bytes" : "parting_note";
        // Between this call and the reset on the next line the event loop does not run. Whatever
        // the emit left for a later turn of the loop would be lost with the client.
        probe->client->emitEvent(QString::fromStdString(event), args);
        probe.reset();
        const auto seen = peer.waitForEvent(event);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->args[0], "last words");
        // The attachment travels in a frame of its own after the text, so its length shows that
        // the second frame was written in time as well.
        if (binary) {
            EXPECT_EQ(seen->args[1]["length"], 2048);
        }
    }
}

TEST_F(SocketIoClientPeerTest, AcknowledgementsTravelBothWays) {
    Probe probe(peer.baseUrl());
    int asked = 0;
    probe.client->on(QStringLiteral("confirm_please"),
                     [&](const Json& args, const SocketIoClient::AckSender& ack) {
                         ++asked;
                         // The sender can be tested like a bool: it is empty when the other side
                         // asked for no answer, and calling it then would be a mistake.
                         ASSERT_TRUE(ack) << "the server asked for an answer";
                         Json answer = Json::object();
                         answer["success"] = true;
                         answer["got"] = args.at(0);
                         ack(Json::array({answer}));
                     });
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.connected; }));

    // Client asks, server answers (several in flight, answers matched by id).
    std::map<int, Json> answers;
    // Each callback keeps its own copy of i, so an answer given to the wrong callback would be
    // stored under the wrong number and fail below.
    for (int i = 0; i < 5; ++i)
        probe.client->emitEvent(QStringLiteral("echo"), Json::array({i, "n"}),
                                [&answers, i](const Json& a) { answers[i] = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 5; }, kWaitMs));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(answers[i], Json::array({i, "n"})) << i;

    // Server asks, client answers once.
    const Json ack = peer.emitWithAck("c1", "confirm_please", {{"orderId", "A1"}});
    // The answer is an argument list with one object in it, hence the array around the braces.
    EXPECT_EQ(ack, Json::array({{{"success", true}, {"got", {{"orderId", "A1"}}}}}));
    EXPECT_EQ(asked, 1);
}

TEST_F(SocketIoClientPeerTest, ByteArraysRoundTripAsBinaryAttachments) {
    Probe probe(peer.baseUrl());
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());

    struct Case {
        const char* name;
        Json args;
    };
    Json nested = Json::object();
    nested["id"] = "101";
    // At 300000 bytes this goes past 65535, where WebSocket frames switch to their longest length
    // field.
    nested["image"] = bytes(300000, 7);
    // An empty attachment still needs its place: placeholders refer to attachments by number, so
    // dropping it would shift those after it. The text between checks that ordinary values in the
    // same list are left alone.
    nested["thumbs"] = Json::array({bytes(0, 0), bytes(1, 255), "text between"});
    const Case cases[] = {
        {"one attachment at the top", Json::array({bytes(256, 1)})},
        {"attachments inside objects and lists", Json::array({nested, bytes(3, 9)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = ackOf(*probe.client, QStringLiteral("echo"), c.args);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.args) << "the peer sent the same bytes back as attachments";
    }
    // The peer received real buffers, not JSON placeholders.
    const auto seen = peer.eventsNamed("echo");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].args.at(0).at("length"), 256);
    EXPECT_EQ(seen[1].args.at(0).at("image").at("length"), 300000);
    EXPECT_EQ(seen[1].args.at(0).at("thumbs").at(2), "text between");
}

// ---- the send queue and reconnection --------------------------------------------

TEST_F(SocketIoClientPeerTest, PacketsEmittedDuringAnOutageArriveOnceInOrderAfterTheHandshake) {
    SocketIoClient::Options options;
    options.random = [] { return 0.0; }; // 1 s, 2 s, 4 s, 5 s ...
    Probe probe(peer.baseUrl(), options);
    // What a connect listener sends goes out before the queue.
    probe.client->on(QStringLiteral("connect"), [&probe](const Json&, const auto&) {
        // The Probe's own connect listener was attached first and has already counted, so the
        // first connection sends 1 and the second sends 2.
        probe.client->emitEvent(QStringLiteral("handshake"), Json::array({probe.connects}));
    });
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());
    ASSERT_TRUE(peer.waitForEvent("handshake"));

    peer.stopListener();
    // The packets must be emitted after the client has noticed the loss. Sent earlier, they could
    // go to the dying connection instead of the queue, and the count of 8 would not hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.client->connected(); }, kWaitMs));
    std::map<int, Json> acks;
    for (int i = 0; i < 8; ++i) {
        // The numbers 0, 3 and 6 ask for an acknowledgement, which gives the three answers
        // expected below. Mixing both kinds shows that they share one queue and keep their order.
        if (i % 3 == 0)
            probe.client->emitEvent(QStringLiteral("echo"), Json::array({i}),
                                    [&acks, i](const Json& a) { acks[i] = a; });
        else
            probe.client->emitEvent(QStringLiteral("queued"), Json::array({i}));
    }
    EXPECT_EQ(probe.client->queuedPackets(), 8);
    peer.startListener();
    ASSERT_TRUE(probe.waitConnects(2));
    // A packet sent after the flush with an ack: once it is answered, the
    // server has seen everything before it.
    ASSERT_TRUE(ackOf(*probe.client, QStringLiteral("echo"), Json::array({"last"})));
    EXPECT_EQ(acks.size(), 3u) << "acks of queued packets survive the outage";

    std::vector<std::string> order;
    // Only the second connection is listed, so the handshake of the first is not in it. The
    // argument is added as JSON text, which is why "last" keeps its quotes in the expected list.
    for (const auto& e : peer.events("c2"))
        order.push_back(e.event + (e.args.empty() ? std::string() : e.args[0].dump()));
    const std::vector<std::string> expected = {"handshake2", "echo0",       "queued1", "queued2",
                                               "echo3",      "queued4",     "queued5", "echo6",
                                               "queued7",    "echo\"last\""};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(probe.client->queuedPackets(), 0);
}

TEST_F(SocketIoClientPeerTest, ReconnectsAfterTheListenerComesBackWithBoundedDelays) {
    // Alternating draws exercise both directions of the jitter.
    SocketIoClient::Options options;
    auto draws = std::make_shared<std::vector<double>>(std::vector<double>{0.89, 0.15, 0.89, 0.99});
    auto next = std::make_shared<size_t>(0);
    // The draws and the position are held by shared pointers because the function is copied along
    // with the options. The copies go on using one counter, and the test can still read the draws
    // afterwards.
    options.random = [draws, next] { return (*draws)[(*next)++ % draws->size()]; };
    Probe probe(peer.baseUrl(), options);
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());

    peer.stopListener();
    // Each wait may last up to five seconds and three are needed, so the usual limit would leave
    // no room to spare.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.delays.size() >= 3; }, 30000))
        << "the client keeps trying while the server is away";
    EXPECT_FALSE(probe.client->connected());
    // When the third attempt is announced, the two before it have already failed.
    EXPECT_GE(probe.connectErrors.size(), 2u);
    peer.startListener();
    ASSERT_TRUE(probe.waitConnects(2));

    ASSERT_EQ(probe.reconnects.size(), 1u);
    EXPECT_EQ(probe.reconnects[0], static_cast<int>(probe.delays.size()))
        << "\"reconnect\" carries the number of attempts it took";
    for (size_t i = 0; i < probe.delays.size(); ++i) {
        SCOPED_TRACE(i);
        // The first delay is 1000 ms and jitter may take off half of it, which gives the lower
        // bound of 500. The upper bound is the largest delay the default options allow, jitter
        // included.
        EXPECT_GE(probe.delays[i], 500);
        EXPECT_LE(probe.delays[i], 5000);
        // This holds only if the client takes exactly one draw for each attempt, in order. A
        // second draw anywhere would shift the later pairs.
        EXPECT_EQ(probe.delays[i],
                  SocketIoClient::backoffDelay(static_cast<int>(i), (*draws)[i % 4]))
            << "attempt " << i << " waits the back-off of its number";
    }
    // The count starts again after a success.
    EXPECT_EQ(probe.client->reconnectAttempts(), 0);
}

TEST_F(SocketIoClientPeerTest, ComesBackAfterTheServerDropsItEitherWay) {
    // In stock Socket.IO clients a disconnect ordered by the server is not followed by an
    // automatic reconnection. This client has to come back in that case too, and the reason tells
    // the two cases apart.
    struct Case {
        const char* name;
        test::DropMode mode;
        const char* reason;
    };
    const Case cases[] = {
        {"server-side disconnect", test::DropMode::Disconnect, "io server disconnect"},
        {"connection lost", test::DropMode::Transport, "transport close"},
    };
    SocketIoClient::Options options;
    // Half of 1000 ms times 0.89 is 445, and 1000 less 445 leaves 555.
    options.random = [] { return 0.89; }; // the shortest first delay (555 ms)
    Probe probe(peer.baseUrl(), options);
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());
    int expectedConnects = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reconnection gets a new id from the peer, so the one to drop is looked up again in
        // each round.
        const auto before = peer.clients(true);
        ASSERT_EQ(before.size(), 1u);
        peer.drop(before[0].id, c.mode);
        ASSERT_TRUE(probe.waitConnects(++expectedConnects));
        ASSERT_FALSE(probe.disconnectReasons.empty());
        EXPECT_EQ(probe.disconnectReasons.back(), c.reason);
    }
}

TEST_F(SocketIoClientPeerTest, ClosingEndsTheConnectionForGood) {
    Probe probe(peer.baseUrl());
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());
    // The event is followed at once by close(), and it still has to reach the peer, as the count
    // near the end confirms.
    probe.client->emitEvent(QStringLiteral("sent_before_close"));
    probe.client->close();
    // There is no waiting before this check: close() has to report the disconnect before it
    // returns.
    EXPECT_EQ(probe.disconnectReasons, std::vector<std::string>{"io client disconnect"});
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.id == "c1" && !c.connected; }));
    // An emit on a closed client must do no harm and must not be delivered later either.
    probe.client->emitEvent(QStringLiteral("sent_after_close"));
    EXPECT_FALSE(probe.client->isOpen());
    // Longer than any first delay of the default back-off (1000 ms ± 50 %).
    test::ReconnectionWitness witness(peer, 2000);
    ASSERT_TRUE(witness.waitOut());
    EXPECT_EQ(witness.otherClients().size(), 1u) << "no reconnection after close()";
    EXPECT_EQ(probe.client->lastReconnectDelayMs(), -1) << "none was even scheduled";
    EXPECT_EQ(probe.connects, 1);
    EXPECT_EQ(peer.eventsNamed("sent_before_close").size(), 1u);
    EXPECT_TRUE(peer.eventsNamed("sent_after_close").empty());
}

// ---- the heartbeat ---------------------------------------------------------------

TEST(SocketIoClientHeartbeat, AnswersPingsAndReplacesALinkThatWentSilent) {
    // The short times keep the test quick: with a 200 ms interval and a 300 ms time-out, a silent
    // link is noticed after about half a second.
    StorePeer peer(StorePeer::Options{{QStringLiteral("--ping-interval"), QStringLiteral("200"),
                                       QStringLiteral("--ping-timeout"), QStringLiteral("300")}});
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    SocketIoClient::Options options;
    options.random = [] { return 0.89; };
    Probe probe(peer.baseUrl(), options);
    probe.client->open();
    ASSERT_TRUE(probe.waitConnected());

    // Ten pings answered: a client that did not answer would have been let
    // go one interval and the 300 ms time-out after the first ping.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The wait also ends when the peer has lost the client. A client that does not answer
            // then fails at once in the checks below, not after the full time limit.
            const auto c1 = peer.client("c1");
            return !c1 || !c1->connected || c1->heartbeats >= 10;
        },
        kWaitMs));
    const auto c1 = peer.client("c1");
    ASSERT_TRUE(c1);
    EXPECT_TRUE(c1->connected);
    EXPECT_GE(c1->heartbeats, 10);
    EXPECT_TRUE(probe.client->connected());
    EXPECT_EQ(probe.connects, 1);
    EXPECT_TRUE(probe.disconnectReasons.empty());

    // In this protocol the server sends the pings. Once they stop, the client can only go by its
    // own timer, which must run for interval plus time-out, here 500 ms, since its last ping.
    peer.request("silence", {{"client", "c1"}});
    ASSERT_TRUE(probe.waitConnects(2)) << "the dead link is noticed and replaced";
    ASSERT_FALSE(probe.disconnectReasons.empty());
    // The first reason is checked because the drop to be explained is the first one of this
    // connection's life.
    EXPECT_EQ(probe.disconnectReasons.front(), "ping timeout");
    ASSERT_TRUE(peer.waitForClient([](const auto& c) { return c.id == "c2" && c.connected; }));
    probe.client->emitEvent(QStringLiteral("after_silence"));
    const auto seen = peer.waitForEvent("after_silence");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->client, "c2");
}

// ---- TLS ---------------------------------------------------------------------------

struct Certificate {
    QString cert, key;
};

// Runs the openssl command, which has to be installed. The key gets no passphrase, so a server can
// load it unattended. The address is also given as a subject alternative name, since that is where
// TLS clients look for an IP. The files last as long as the directory object.
Certificate makeSelfSigned(const QTemporaryDir& dir, const QString& name) {
    Certificate c{dir.filePath(name + QStringLiteral(".crt")),
                  dir.filePath(name + QStringLiteral(".key"))};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   c.key, QStringLiteral("-out"), c.cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    EXPECT_TRUE(openssl.waitForFinished(60000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return c;
}

// The trusted certificate is a setting of the whole process. Clearing it in a destructor also
// works when an assertion leaves the test early, so tests that run later do not inherit it.
class TrustReset {
public:
    ~TrustReset() { MyHttpOverrides::installCertificate(QSslCertificate()); }
};

TEST(SocketIoClientTls, ConnectsToASelfSignedServerOnlyOnceItsCertificateIsTrusted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Certificate server = makeSelfSigned(dir, QStringLiteral("server"));
    const Certificate other = makeSelfSigned(dir, QStringLiteral("other"));
    StorePeer peer(StorePeer::Options{
        {QStringLiteral("--tls-cert"), server.cert, QStringLiteral("--tls-key"), server.key}});
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    const QString url = QStringLiteral("https://127.0.0.1:%1").arg(peer.port());

    // Declared before the Probe and therefore destroyed after it, so the client is gone by the
    // time the trust setting is cleared.
    TrustReset reset;
    SocketIoClient::Options options;
    // With waits of 100 to 200 ms, several failed attempts fit easily into the time limit of each
    // step.
    options.reconnectionDelayMs = 100;
    options.reconnectionDelayMaxMs = 200;
    Probe probe(url, options);
    EXPECT_EQ(probe.client->webSocketUrl().scheme(), QStringLiteral("wss"));

    struct Step {
        const char* name;
        QString trusted; // PEM file, or empty for none
        bool connects;
    };
    // The step that succeeds has to be last: once the client is connected it makes no further
    // attempts, so a later refusal could not be observed.
    const Step steps[] = {
        {"no certificate configured", QString(), false},
        {"another self-signed certificate", other.cert, false},
        {"the server's own certificate", server.cert, true},
    };
    // Opened just once. The steps change the trust setting under the running client, so each new
    // attempt must read the current setting and not one kept from the start.
    probe.client->open();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        MyHttpOverrides::installFromFile(s.trusted);
        // An attempt already under way may still fail under the previous setting. Waiting for two
        // more errors makes sure that at least one attempt began after the change.
        const size_t errorsBefore = probe.connectErrors.size();
        if (s.connects) {
            ASSERT_TRUE(probe.waitConnected());
            probe.client->emitEvent(QStringLiteral("over_tls"));
            EXPECT_TRUE(peer.waitForEvent("over_tls"));
        } else {
            // Two more failed attempts under this configuration.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return probe.connectErrors.size() >= errorsBefore + 2; }, kWaitMs));
            EXPECT_FALSE(probe.client->connected());
        }
    }
    // The peer lists clients that finished the Socket.IO handshake, so the refused TLS attempts
    // leave no trace in it.
    EXPECT_TRUE(peer.clients().size() == 1u) << "only the trusted attempt reached Socket.IO";
}

TEST(SocketIoClientTimeout, AServerThatOpensButNeverAcceptsIsLeftAfterTheAttemptTimeOut) {
    // A bare WebSocket server that sends the Engine.IO open packet and then
    // ignores the namespace request.
    QWebSocketServer server(QStringLiteral("mute"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int accepted = 0;
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
        // One signal may stand for several waiting connections, so the loop takes them until there
        // are none.
        while (QWebSocket* ws = server.nextPendingConnection()) {
            ++accepted;
            ws->setParent(&server);
            // The leading 0 marks an Engine.IO open packet. The ping times of 60 seconds are far
            // longer than the test, so the heartbeat cannot be what ends the attempt.
            ws->sendTextMessage(QStringLiteral(
                "0{\"sid\":\"mute\",\"upgrades\":[],\"pingInterval\":60000,\"pingTimeout\":60000}"));
        }
    });
    SocketIoClient::Options options;
    // The limit covers the whole attempt up to the accepted namespace, not just the opening of the
    // WebSocket, which succeeds here.
    options.timeoutMs = 300;
    options.reconnectionDelayMs = 50;
    options.reconnectionDelayMaxMs = 50;
    Probe probe(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), options);
    probe.client->open();
    // A second accepted connection shows that the client gave up the first attempt and tried
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.connectErrors.empty() && accepted >= 2; }, kWaitMs));
    EXPECT_EQ(probe.connectErrors.front(), Json("timeout"));
    EXPECT_FALSE(probe.client->connected());
    EXPECT_EQ(probe.connects, 0);
    probe.client->close();
}

} // namespace
} // namespace talvorin

namespace talvorin {
namespace {

/// The client's sockets that still exist once deferred deletions have run.
int liveSockets(SocketIoClient& client) {
    // Sockets released with deleteLater() exist until their deletion is delivered. Delivering
    // those events first keeps objects that are already given up out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(client.findChildren<QWebSocket*>().size());
}

TEST(SocketIoClientSockets, ManyRefusedAndStalledAttemptsLeaveAtMostOneSocket) {
    // A host that is down refuses every attempt; a server that takes the
    // connection but never answers lets each attempt time out. Neither may
    // leave sockets (and their connections) behind.
    QTcpServer stalling;
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost, 0));
    int openAtServer = 0;
    int mostOpenAtServer = 0;
    QObject::connect(&stalling, &QTcpServer::newConnection, &stalling, [&] {
        while (QTcpSocket* s = stalling.nextPendingConnection()) {
            s->setParent(&stalling);
            // The count is raised before the comparison, so the peak includes the connection just
            // taken.
            mostOpenAtServer = std::max(mostOpenAtServer, ++openAtServer);
            QObject::connect(s, &QTcpSocket::disconnected, s, [&openAtServer, s] {
                --openAtServer;
                s->deleteLater();
            });
        }
    });
    // Listening on port 0 lets the system pick a free port. Closing the server again leaves a port
    // where nobody listens, so connections to it are refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 refusingPort = probe.serverPort();
    probe.close();

    struct Case {
        const char* name;
        quint16 port;
    };
    const Case cases[] = {{"refused", refusingPort}, {"stalled", stalling.serverPort()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketIoClient::Options options;
        // A stalled attempt costs about 40 ms plus a 5 ms wait, so 25 of them take little more
        // than a second.
        options.timeoutMs = 40;
        options.reconnectionDelayMs = 5;
        options.reconnectionDelayMaxMs = 5;
        Probe p(QStringLiteral("http://127.0.0.1:%1").arg(c.port), options);
        p.client->open();
        int most = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Counting inside the wait condition samples the sockets again and again while
                // attempts come and go. A check at the end alone would miss a short peak.
                most = std::max(most, liveSockets(*p.client));
                return p.connectErrors.size() >= 25;
            },
            kWaitMs));
        EXPECT_LE(most, 1) << "one socket at a time";
        EXPECT_LE(liveSockets(*p.client), 1);
        p.client->close();
        // After close() not even the current attempt may keep its socket.
        EXPECT_EQ(liveSockets(*p.client), 0);
    }
    // The server learns of a closed connection only when its own events are handled, so the count
    // is waited for and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openAtServer == 0; }, kWaitMs))
        << "the stalled attempts' connections were closed";
    // The client may open its next connection before the server has handled the end of the last
    // one, so two can overlap here although the client holds one socket.
    EXPECT_LE(mostOpenAtServer, 2) << "at most the current attempt and one being torn down";
}

} // namespace
} // namespace talvorin
