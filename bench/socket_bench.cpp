// Our Socket.IO client next to the npm socket.io-client, in one run against
// the same store peer on loopback: the acknowledged round trip and the event
// throughput. Each iteration runs one batch with each client; the time column
// is our client's batch, the counters give both per operation and their
// ratio (ours / npm: below 1 means our round trip is shorter, above 1 means
// our throughput is higher).
#include "platform/socket_io_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <filesystem>
#include <memory>

namespace {

using talvorin::SocketIoClient;
using Json = SocketIoClient::Json;

constexpr int kRoundTripsPerBatch = 200;
constexpr int kEventsPerBatch = 5000;
constexpr int kTimeoutMs = 60000;

QString peerDir() {
    if (const QByteArray dir = qgetenv("TALVORIN_PEER_DIR"); !dir.isEmpty())
        return QString::fromLocal8Bit(dir);
    const auto source = std::filesystem::path(__FILE__).parent_path().parent_path();
    return QString::fromStdString((source / "tests" / "peer").string());
}

/// Spins the event loop until `done` holds; false after the time-out.
template <typename Done> bool spin(Done done, int timeoutMs = kTimeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

Json echoPayload(int i) {
    return Json{{"i", i}, {"text", "benchmark"}};
}
Json eventPayload(int i) {
    return Json{{"i", i}, {"tableId", "5"}, {"text", "benchmark event"}};
}

/// The peer, our client and the npm client, all connected.
class Rig {
public:
    Rig() {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty()) {
            fail("node is not on PATH (run scripts/setup.sh)");
            return;
        }
        // A free port, handed to the peer; its output (a notice per event)
        // is not needed here.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        peer_.setWorkingDirectory(peerDir());
        peer_.setStandardOutputFile(QProcess::nullDevice());
        peer_.start(node,
                    {QStringLiteral("server.js"), QStringLiteral("--port"), QString::number(port),
                     QStringLiteral("--host"), QStringLiteral("127.0.0.1")});
        if (!peer_.waitForStarted(10000)) {
            fail("the peer did not start");
            return;
        }
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);

        // The peer needs a moment to listen: our client retries until then.
        SocketIoClient::Options options;
        options.reconnectionDelayMs = 100;
        options.reconnectionDelayMaxMs = 200;
        ours_ = std::make_unique<SocketIoClient>(QUrl(url), options);
        ours_->open();
        if (!spin([this] { return ours_->connected(); }, 20000)) {
            fail("our client did not connect to the peer");
            return;
        }

        npm_.setWorkingDirectory(peerDir());
        npm_.start(node, {QStringLiteral("bench_client.js"), QStringLiteral("--url"), url});
        const Json ready = npmLine();
        if (!ready.value("ready", false)) {
            fail("the npm client did not connect: " + ready.dump());
            return;
        }
        ok_ = true;
    }
    ~Rig() {
        if (ours_)
            ours_->close();
        npm_.closeWriteChannel();
        npm_.waitForFinished(5000);
        peer_.closeWriteChannel(); // end of the control channel ends the peer
        peer_.waitForFinished(5000);
    }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    /// Our client: `n` acknowledged round trips, one after the other (ns).
    double oursRoundTrips(int n) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            bool answered = false;
            ours_->emitEvent(QStringLiteral("echo"), Json::array({echoPayload(i)}),
                             [&answered](const Json&) { answered = true; });
            if (!spin([&] { return answered; }))
                return -1;
        }
        return static_cast<double>(t.nsecsElapsed());
    }

    /// Our client: `n` events, then the server's count with an ack (ns).
    double oursEvents(int n) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i)
            ours_->emitEvent(QStringLiteral("bench_event"), Json::array({eventPayload(i)}));
        int count = -1;
        ours_->emitEvent(QStringLiteral("bench_count"), Json::array(),
                         [&count](const Json& a) { count = a.at(0).get<int>(); });
        if (!spin([&] { return count >= 0; }) || count != n)
            return -1;
        return static_cast<double>(t.nsecsElapsed());
    }

    /// The npm client runs `command n` and reports its own elapsed time (ns).
    double npm(const char* command, int n) {
        npm_.write(QByteArray(command) + ' ' + QByteArray::number(n) + '\n');
        const Json answer = npmLine();
        if (!answer.contains("ns") || (answer.contains("count") && answer["count"] != n))
            return -1;
        return answer["ns"].get<double>();
    }

private:
    void fail(const std::string& what) { error_ = what; }

    Json npmLine() {
        if (!spin([this] { return npm_.canReadLine() || npm_.state() == QProcess::NotRunning; }))
            return Json();
        const QByteArray line = npm_.readLine();
        const Json j = Json::parse(line.constData(), nullptr, false);
        return j.is_discarded() ? Json::object() : j;
    }

    QProcess peer_;
    QProcess npm_;
    std::unique_ptr<SocketIoClient> ours_;
    bool ok_ = false;
    std::string error_;
};

Rig* rig = nullptr;

void report(benchmark::State& state, const char* unitName, double oursNs, double npmNs,
            double perBatch, bool higherIsFaster) {
    const double ops = static_cast<double>(state.iterations()) * perBatch;
    if (higherIsFaster) {
        const double ours = ops / (oursNs / 1e9), npm = ops / (npmNs / 1e9);
        state.counters[std::string("ours_") + unitName] = ours;
        state.counters[std::string("npm_") + unitName] = npm;
        state.counters["ratio_ours_to_npm"] = ours / npm;
    } else {
        const double ours = oursNs / ops / 1000.0, npm = npmNs / ops / 1000.0;
        state.counters[std::string("ours_") + unitName] = ours;
        state.counters[std::string("npm_") + unitName] = npm;
        state.counters["ratio_ours_to_npm"] = ours / npm;
    }
}

void BM_AcknowledgedRoundTrip(benchmark::State& state) {
    if (!rig->ok())
        return state.SkipWithError(rig->error().c_str());
    double oursNs = 0, npmNs = 0;
    for (auto _ : state) {
        const double ours = rig->oursRoundTrips(kRoundTripsPerBatch);
        const double npm = rig->npm("rtt", kRoundTripsPerBatch);
        if (ours < 0 || npm < 0)
            return state.SkipWithError("a round trip was not answered");
        state.SetIterationTime(ours / 1e9);
        oursNs += ours;
        npmNs += npm;
    }
    report(state, "us_per_round_trip", oursNs, npmNs, kRoundTripsPerBatch, false);
}
BENCHMARK(BM_AcknowledgedRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EventThroughput(benchmark::State& state) {
    if (!rig->ok())
        return state.SkipWithError(rig->error().c_str());
    double oursNs = 0, npmNs = 0;
    for (auto _ : state) {
        const double ours = rig->oursEvents(kEventsPerBatch);
        const double npm = rig->npm("events", kEventsPerBatch);
        if (ours < 0 || npm < 0)
            return state.SkipWithError("the server did not count every event");
        state.SetIterationTime(ours / 1e9);
        oursNs += ours;
        npmNs += npm;
    }
    report(state, "events_per_s", oursNs, npmNs, kEventsPerBatch, true);
}
BENCHMARK(BM_EventThroughput)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Rig r;
        rig = &r;
        benchmark::RunSpecifiedBenchmarks();
        rig = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
