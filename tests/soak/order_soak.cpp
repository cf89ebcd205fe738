/*
 * Puts a store process through repeated outages while several terminal processes send it orders,
 * then checks that no order was lost or doubled. The rig starts everything on one local port, and
 * in each round it kills the store, sometimes after freezing it, and starts it again; in some
 * rounds a terminal is restarted as well. Processes leave their evidence in files: the store logs
 * its orders, and each terminal logs what it handed over and what became of it. Only when all
 * processes have ended are these logs matched, by customer id and line creation time. The counts
 * gathered on the way and in that analysis share one result, which can be turned into a line of
 * text.
 */
#include "soak/order_soak.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <csignal>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sys/types.h>

namespace talvorin::soak {

namespace {

using Json = nlohmann::ordered_json;

// Wall-clock time is used because the value is compared with times that other processes wrote to
// their logs; a timer started here would mean nothing to them.
qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

/// Runs the event loop for `ms`.
void pause(int ms) {
    QElapsedTimer t;
    t.start();
    // The lower bound of 1 keeps the time limit positive if the last millisecond passes between
    // the loop's test and this subtraction.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::max<qint64>(1, ms - t.elapsed())));
}

void sendSignal(QProcess& process, int sig) {
    // QProcess reports process id 0 when nothing runs, and kill() with 0 would signal the rig's
    // own process group.
    if (process.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(process.processId()), sig);
}

// The process gets no chance to finish what it is writing, as in a power cut. Waiting for its end
// matters because the same QProcess object can only be started again once it is no longer running.
void killNow(QProcess& process) {
    sendSignal(process, SIGCONT); // a stopped process dies as well
    sendSignal(process, SIGKILL);
    process.waitForFinished(10000);
}

// A file that cannot be opened gives an empty list, the same as a log without records.
std::vector<Json> jsonLines(const QString& path) {
    std::vector<Json> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // The last argument turns parse exceptions off, so broken text comes back as a discarded
        // value that can be tested.
        Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
        if (!j.is_discarded()) // a line cut short by a kill is no record
            out.push_back(std::move(j));
    }
    return out;
}

// One object serves one run: the counters, the start times and the processes are never reset.
class Rig {
public:
    explicit Rig(const Options& o)
        : o_(o)
        , rng_(o.seed) {}

    Result run() {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return failed(QStringLiteral("node is not on PATH (run scripts/setup.sh)"));
        node_ = node;
        QDir work(o_.workDir);
        orderLog_ = work.filePath(QStringLiteral("store_orders.jsonl"));
        // Listening on port 0 lets the system pick a free port. It is released at once for the
        // store, and every restart uses the same number because the terminals keep the address
        // they were given.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return failed(QStringLiteral("no free port"));
        port_ = probe.serverPort();
        probe.close();

        if (!startStore())
            return failed(QStringLiteral("the store did not start; see ") + storeOutput());
        for (int i = 0; i < o_.terminals; ++i) {
            terminals_.push_back(std::make_unique<QProcess>());
            if (!startTerminal(i))
                return failed(QStringLiteral("terminal %1 did not start").arg(i + 1));
        }

        // Spreads the terminal restarts between the ends of the run: 10 outages and 3 restarts
        // give rounds 2, 5 and 7. Equal results merge in the set, so 2 outages and 3 restarts give
        // only rounds 0 and 1.
        std::set<int> terminalRounds;
        for (int j = 0; j < o_.terminalRestarts; ++j)
            terminalRounds.insert(o_.restarts * (j + 1) / (o_.terminalRestarts + 1));

        for (int round = 0; round < o_.restarts; ++round) {
            pause(between(o_.upMs));
            // The share of hangs, spread evenly over the outages.
            const bool hang = int((round + 1) * o_.hangShare) > int(round * o_.hangShare);
            // With a share of 0.25 the whole part first grows in round 3, from int(0.75) to
            // int(1.0), so rounds 3, 7 and 11 hang. A share of 0 never hangs and a share of 1
            // always does.
            if (hang) {
                // The store stops answering with its connections open, then dies.
                sendSignal(store_, SIGSTOP);
                pause(between(o_.hangMs));
                ++result_.hangs;
            }
            killNow(store_);
            if (terminalRounds.count(round)) {
                // A terminal ends as well and starts again with what it kept.
                const int which = round % o_.terminals;
                // The terminal is restarted while the store is down, so it has to come up with its
                // kept data and without a server to talk to.
                killNow(*terminals_[static_cast<std::size_t>(which)]);
                if (!startTerminal(which))
                    return failed(QStringLiteral("terminal %1 did not start again").arg(which + 1));
                ++result_.terminalRestarts;
            }
            pause(between(o_.downMs));
            if (!startStore())
                return failed(QStringLiteral("the store did not start again; see ") +
                              storeOutput());
            ++result_.storeRestarts;
            if (o_.progress)
                o_.progress(QStringLiteral("outage %1 of %2%3")
                                .arg(round + 1)
                                .arg(o_.restarts)
                                .arg(hang ? QStringLiteral(" (hung first)") : QString()));
        }
        // After the last restart the terminals get the longest up time to reconnect before they
        // are told to stop.
        pause(o_.upMs.second);

        // No more orders; every terminal settles what waits and ends.
        for (auto& t : terminals_)
            t->write("stop\n");
        // All terminals were told to stop before the first wait, so they settle side by side. The
        // store must still run here, since waiting orders can only be settled with it.
        for (auto& t : terminals_)
            if (!t->waitForFinished(o_.drainMs))
                killNow(*t);
        store_.closeWriteChannel(); // the store ends with its control channel
        if (!store_.waitForFinished(10000))
            killNow(store_);
        // The logs are read only now, when no process can add to them any more.
        analyse();
        return result_;
    }

private:
    // Every early exit goes through here so that no child process outlives the run. Processes that
    // never started are passed over by sendSignal.
    Result failed(const QString& why) {
        for (auto& t : terminals_)
            killNow(*t);
        killNow(store_);
        result_.failure = why;
        return result_;
    }

    // Both ends are included, and first must not be greater than second. The generator is seeded
    // from the options, so the same seed draws the same pauses.
    int between(std::pair<int, int> range) {
        return std::uniform_int_distribution<int>(range.first, range.second)(rng_);
    }

    QString storeOutput() const { return QDir(o_.workDir).filePath(QStringLiteral("store.out")); }

    // A started process is not yet a listening one, so success means that a TCP connection was
    // accepted. Output is appended to keep the text of earlier starts.
    bool startStore() {
        store_.setWorkingDirectory(o_.peerDir);
        store_.setStandardOutputFile(storeOutput(), QIODevice::Append);
        store_.setStandardErrorFile(storeOutput(), QIODevice::Append);
        store_.start(node_, {QStringLiteral("server.js"), QStringLiteral("--port"),
                             QString::number(port_), QStringLiteral("--order-log"), orderLog_});
        if (!store_.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            if (s.waitForConnected(200)) {
                s.abort();
                // One entry is added per successful start: index 0 is the first start, and index r
                // is the return after outage r. The analysis relies on this numbering.
                upAt_.push_back(nowMs());
                return true;
            }
            // A store that has already ended will not begin to listen, so the rest of the 20
            // seconds is not waited out.
            if (store_.state() == QProcess::NotRunning)
                return false;
            pause(20);
        }
        return false;
    }

    QString terminalLog(int i) const {
        return QDir(o_.workDir).filePath(QStringLiteral("terminal%1.jsonl").arg(i + 1));
    }

    bool startTerminal(int i) {
        QProcess& p = *terminals_[static_cast<std::size_t>(i)];
        const QDir work(o_.workDir);
        const QString out = work.filePath(QStringLiteral("terminal%1.out").arg(i + 1));
        p.setStandardOutputFile(out, QIODevice::Append);
        p.setStandardErrorFile(out, QIODevice::Append);
        // Data folder and log depend only on the terminal's number, so a restarted terminal finds
        // its own again. The seed is built from three parts: run seed 1, index 2 and one restart
        // counted so far give 100 + 2 + 7 = 109. The drain time is 5 seconds shorter than the
        // rig's own wait, which lets the terminal end by itself before it is killed.
        QStringList args{QStringLiteral("--url"),
                         QStringLiteral("http://127.0.0.1:%1").arg(port_),
                         QStringLiteral("--data"),
                         work.filePath(QStringLiteral("terminal%1").arg(i + 1)),
                         QStringLiteral("--log"),
                         terminalLog(i),
                         QStringLiteral("--table"),
                         QString::number(i + 1),
                         QStringLiteral("--seed"),
                         QString::number(o_.seed * 100 + static_cast<unsigned>(i) +
                                         static_cast<unsigned>(result_.terminalRestarts) * 7),
                         QStringLiteral("--interval-ms"),
                         QString::number(o_.intervalMs),
                         QStringLiteral("--drain-ms"),
                         QString::number(o_.drainMs - 5000)};
        if (o_.fastReconnect)
            args << QStringLiteral("--fast-reconnect");
        // The rest of the environment is inherited; the offscreen platform lets the terminals run
        // without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(o_.terminalProgram, args);
        return p.waitForStarted(10000);
    }

    /// The customer id a terminal keeps in its preferences.
    std::string terminalCustomerId(int i) const {
        QFile f(QDir(o_.workDir).filePath(QStringLiteral("terminal%1/prefs.json").arg(i + 1)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        const Json prefs = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        // A missing key, like a file that is missing or not JSON, gives an empty id.
        return prefs.is_object() ? prefs.value("customer_id", std::string()) : std::string();
    }

    void problem(const QString& text) {
        // Only the first 20 texts are kept to hold the report short; the counters go on counting.
        if (result_.problems.size() < 20)
            result_.problems.append(text);
    }

    // Builds a count of stored lines first, then looks up each terminal's tickets in it. A
    // terminal must give each of its lines its own creation time, or two proper lines would count
    // as a double.
    void analyse() {
        // What the store holds: the last version of every order it wrote.
        std::map<std::string, Json> orders;
        for (Json& record : jsonLines(orderLog_)) {
            if (!record.contains("order") || !record["order"].value("id", Json()).is_string())
                continue;
            // The id is copied out before the order is moved from the record. A later record of
            // the same id replaces the earlier one, so a logged update does not count as a second
            // order.
            const std::string id = record["order"]["id"].get<std::string>();
            orders[id] = std::move(record["order"]);
        }
        // Lines by the terminal that placed their order (each terminal adds
        // only to its own orders) and their creation time: two terminals
        // may well write the same time.
        std::map<std::string, int> atStore;
        for (const auto& [id, order] : orders) {
            const Json customer = order.value("customerId", Json());
            if (!customer.is_string())
                continue;
            // A line stored under two order ids raises the same key to 2, which is how a doubled
            // order shows.
            for (const Json& line : order.value("items", Json::array()))
                if (line.value("createdAt", Json()).is_string())
                    ++atStore[customer.get<std::string>() + " " +
                              line["createdAt"].get<std::string>()];
        }

        for (int i = 0; i < o_.terminals; ++i) {
            const std::string customerId = terminalCustomerId(i);
            // Gathers all that the log says about one ticket, also across a restart, since the
            // terminal goes on in the same log. The unconfirmed mark is kept apart from the
            // outcome because a ticket can be reported so and still be settled later.
            struct Entry {
                std::string event;
                std::vector<std::string> times;
                std::string outcome; // "confirmed", "refused" or empty
                bool unconfirmed = false;
            };
            std::map<std::string, Entry> entries;
            std::vector<std::string> order;
            std::vector<qint64> connects;
            for (const Json& line : jsonLines(terminalLog(i))) {
                const std::string t = line.value("t", std::string());
                if (t == "connected") {
                    connects.push_back(line.value("at", qint64(0)));
                    continue;
                }
                const std::string ticket = line.value("ticket", std::string());
                if (ticket.empty())
                    continue;
                if (t == "handed") {
                    Entry& e = entries[ticket];
                    e.event = line.value("event", std::string());
                    for (const Json& time : line.value("times", Json::array()))
                        e.times.push_back(time.get<std::string>());
                    // Only tickets that were handed over enter this list, and it keeps their order
                    // for the problem texts.
                    order.push_back(ticket);
                } else if (t == "confirmed" || t == "refused") {
                    entries[ticket].outcome = t;
                } else if (t == "unconfirmed") {
                    entries[ticket].unconfirmed = true;
                }
            }
            for (const std::string& ticket : order) {
                const Entry& e = entries[ticket];
                (e.event == "append_to_order" ? result_.appended : result_.placed) += 1;
                result_.confirmed += e.outcome == "confirmed";
                result_.refused += e.outcome == "refused";
                result_.reportedUnconfirmed += e.unconfirmed;
                result_.unsettled += e.outcome.empty();
                // A ticket is judged by its worst line. Store counts of 1, 0 and 1 give fewest 0,
                // so the ticket is lost although two lines arrived; counts of 1 and 2 give most 2,
                // so it is doubled.
                int fewest = std::numeric_limits<int>::max(), most = 0;
                for (const std::string& time : e.times) {
                    const auto it = atStore.find(customerId + " " + time);
                    const int n = it == atStore.end() ? 0 : it->second;
                    fewest = std::min(fewest, n);
                    most = std::max(most, n);
                }
                // Without times there is nothing to look up, and front() below needs at least one.
                // The ticket has already been counted above.
                if (e.times.empty())
                    continue;
                const QString what =
                    QStringLiteral("terminal %1 %2 %3 (%4)")
                        .arg(i + 1)
                        .arg(QString::fromStdString(e.event),
                             QString::fromStdString(e.times.front()),
                             e.outcome.empty() ? QStringLiteral("unsettled")
                                               : QString::fromStdString(e.outcome));
                // For a refused ticket the expectation is reversed: even a single line at the
                // store is a problem.
                if (e.outcome == "refused") {
                    if (most > 0) {
                        ++result_.refusedButRecorded;
                        problem(what + QStringLiteral(": refused, yet at the store"));
                    }
                    continue;
                }
                // This covers unsettled tickets too, so one ticket can count as both unsettled and
                // lost. With counts of 0 and 2, lost takes precedence.
                if (fewest == 0) {
                    ++result_.lost;
                    problem(what + QStringLiteral(": not at the store"));
                } else if (most > 1) {
                    ++result_.doubled;
                    problem(what + QStringLiteral(": at the store %1 times").arg(most));
                }
            }
            // From the store listening again to this terminal's next
            // accepted connection, for every outage.
            std::sort(connects.begin(), connects.end());
            // Starts at 1 because index 0 is the first start, which follows no outage.
            for (std::size_t r = 1; r < upAt_.size(); ++r) {
                const qint64 from = upAt_[r];
                const qint64 until = r + 1 < upAt_.size() ? upAt_[r + 1] : nowMs();
                const auto it = std::lower_bound(connects.begin(), connects.end(), from);
                // A connection counts only before the store's next start. With the store up at
                // 1000 and again at 9000, connections at 400 and 1350 give 350 ms; if none falls
                // in between, no sample is added.
                if (it != connects.end() && *it < until)
                    result_.reconnectMs.push_back(static_cast<int>(*it - from));
            }
        }
    }

    // Held by reference, so the caller's options must outlive the rig.
    const Options& o_;
    std::mt19937 rng_;
    QString node_;
    QString orderLog_;
    quint16 port_ = 0;
    QProcess store_;
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> terminals_;
    std::vector<qint64> upAt_;
    Result result_;
};

} // namespace

Result run(const Options& options) {
    return Rig(options).run();
}

QString summary(const Result& r) {
    std::vector<int> times = r.reconnectMs;
    std::sort(times.begin(), times.end());
    // Takes the element at the rounded-down rank: of 10 sorted times the median is index int(4.5)
    // = 4 and p90 is index int(8.1) = 8. An empty list gives 0.
    const auto at = [&](double q) {
        return times.empty() ? 0 : times[static_cast<std::size_t>(q * double(times.size() - 1))];
    };
    // Each arg() call fills the lowest number still open, so the calls below must stay in the
    // order of the numbers.
    return QStringLiteral(
               "orders %1 (placed %2, appended %3): confirmed %4, refused %5, lost %6, doubled %7, "
               "refused yet recorded %8, unsettled %9; reported not confirmed yet %10; store "
               "restarts %11 (%12 hung first), terminal restarts %13; reconnection ms: median "
               "%14, p90 %15, max %16 over %17")
        .arg(r.placed + r.appended)
        .arg(r.placed)
        .arg(r.appended)
        .arg(r.confirmed)
        .arg(r.refused)
        .arg(r.lost)
        .arg(r.doubled)
        .arg(r.refusedButRecorded)
        .arg(r.unsettled)
        .arg(r.reportedUnconfirmed)
        .arg(r.storeRestarts)
        .arg(r.hangs)
        .arg(r.terminalRestarts)
        .arg(at(0.5))
        .arg(at(0.9))
        .arg(times.empty() ? 0 : times.back())
        .arg(times.size());
}

} // namespace talvorin::soak
