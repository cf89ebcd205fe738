// One terminal of the order soak: the app library's connection service in a
// process of its own, handing over orders and appended lines at a steady
// pace whatever the connection does, and logging what it handed over and how
// each delivery ended.
//
//   order_soak_terminal --url URL --data DIR --log FILE --table ID
//                       [--seed N] [--interval-ms MS] [--fast-reconnect]
//
// stdin: the line "stop" ends the handing over; the program then exits 0 as
// soon as nothing waits in its outbox any more, or 3 after --drain-ms.
//
// The log (appended, one JSON object a line, flushed at once):
//   {"t":"handed","ticket","event","times":[line creation times],"at"}
//   {"t":"confirmed"|"refused"|"unconfirmed","ticket","orderId"?,"message"?,"at"}
//   {"t":"connected"|"disconnected","at"}        ("at": ms since the epoch)
//   {"t":"drained","at"}
#include "app_scope.h"
#include "platform/native_plugins.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

struct Args {
    QString url;
    QString data;
    QString log;
    QString table = QStringLiteral("5");
    unsigned seed = 1;
    int intervalMs = 200;
    int drainMs = 120000;
    bool fastReconnect = false;
};

// Walks the arguments once and gives nullopt at the first key it does not know, or at the end when
// a required value is missing. An option at the very end without its value reads as an empty
// string: a trailing --seed gives seed 0, a trailing --url is refused.
std::optional<Args> parse(const QStringList& argv) {
    Args a;
    for (int i = 1; i < argv.size(); ++i) {
        const QString& key = argv[i];
        // Steps i past the value, so the loop does not take it for a key. The next argument is
        // taken whatever it looks like: in "--url --data x" the url becomes "--data", and x is
        // then an unknown key.
        const auto value = [&]() -> QString { return i + 1 < argv.size() ? argv[++i] : QString(); };
        if (key == QLatin1String("--url"))
            a.url = value();
        else if (key == QLatin1String("--data"))
            a.data = value();
        else if (key == QLatin1String("--log"))
            a.log = value();
        else if (key == QLatin1String("--table"))
            a.table = value();
        else if (key == QLatin1String("--seed"))
            a.seed = value().toUInt();
        else if (key == QLatin1String("--interval-ms"))
            a.intervalMs = value().toInt();
        else if (key == QLatin1String("--drain-ms"))
            a.drainMs = value().toInt();
        else if (key == QLatin1String("--fast-reconnect"))
            a.fastReconnect = true;
        else
            return std::nullopt;
    }
    if (a.url.isEmpty() || a.data.isEmpty() || a.log.isEmpty() || a.intervalMs <= 0)
        return std::nullopt;
    return a;
}

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Works from the Qt event loop: a timer hands orders over, the service's reports and connection
// events go to the log, and stdin ends it. The scope is held by reference and must outlive it.
class Terminal : public QObject {
public:
    Terminal(const Args& args, AppScope& scope)
        : args_(args)
        , scope_(scope)
        , rng_(args.seed) {
        log_.setFileName(args.log);
        // Appending keeps the lines of an earlier process that used the same log, so a terminal
        // killed and started again adds to its record.
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::cerr << "order_soak_terminal: cannot write " << args.log.toStdString() << "\n";
            std::exit(2);
        }
    }

    void start() {
        SocketService& s = scope_.socket();
        QObject::connect(&s, &SocketService::orderDeliveryStream, this,
                         [this](const OrderDeliveryReport& r) { onReport(r); });
        s.socketClient()->on(QStringLiteral("connect"), [this](const auto&, const auto&) {
            write({{"t", "connected"}, {"at", nowMs()}});
        });
        s.socketClient()->on(QStringLiteral("disconnect"), [this](const auto&, const auto&) {
            write({{"t", "disconnected"}, {"at", nowMs()}});
        });
        tick_.setInterval(args_.intervalMs);
        QObject::connect(&tick_, &QTimer::timeout, this, [this] { handOver(); });
        tick_.start();

        stdin_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        QObject::connect(stdin_, &QSocketNotifier::activated, this, [this] { readCommand(); });
    }

private:
    void write(const Json& line) {
        const std::string text = line.dump() + "\n";
        log_.write(text.data(), static_cast<qint64>(text.size()));
        // Without the flush, lines still in QFile's buffer would be lost when the process is
        // killed.
        log_.flush();
    }

    // Makes 1 to `most` lines; `most` is the divisor and must be above zero. With most 3, a draw
    // of 5 gives 1 + 5 % 3 = 3 lines. The dishes are S1 to S8 at 100 to 800 and may repeat within
    // one order.
    QList<CartLine> lines(int most) {
        QList<CartLine> out;
        const int n = 1 + static_cast<int>(rng_() % static_cast<unsigned>(most));
        for (int i = 0; i < n; ++i) {
            const int dish = 1 + static_cast<int>(rng_() % 8);
            CartLine line;
            line.item.id = QStringLiteral("S%1").arg(dish);
            line.item.names =
                LanguageMap{{QStringLiteral("en"), QStringLiteral("Soak %1").arg(dish)}};
            line.item.price = 100.0 * dish;
            out.append(line);
        }
        return out;
    }

    void handOver() {
        SocketService& s = scope_.socket();
        // 0 to 29 appends to an order already confirmed, 30 and 31 go to the order the store
        // lacks, 32 to 99 place a new one. While nothing is confirmed yet, 0 to 29 fall through to
        // the second branch as well, so early on nearly a third of the hand-overs ask for the
        // missing order.
        const unsigned roll = rng_() % 100;
        QString ticket;
        if (roll < 30 && !confirmedOrders_.isEmpty()) {
            const QString& id = confirmedOrders_[static_cast<qsizetype>(
                rng_() % static_cast<unsigned>(confirmedOrders_.size()))];
            ticket = s.appendToOrder(id, lines(2));
        } else if (roll < 32) {
            // An order the store does not have: it answers "order_error".
            ticket = s.appendToOrder(QStringLiteral("no-such-order"), lines(1));
        } else {
            ticket = s.placeOrder(lines(3), args_.table, QStringLiteral("Soak"), 2);
        }
        // The line times are given by the service while it takes the order, so they are read back
        // from the pending entry with this ticket.
        for (const OutboxEntry& entry : s.pendingOrders()) {
            if (entry.ticket != ticket)
                continue;
            Json times = Json::array();
            for (const Json& line : entry.payload["items"])
                times.push_back(line["createdAt"]);
            write({{"t", "handed"},
                   {"ticket", ticket.toStdString()},
                   {"event", entry.event.toStdString()},
                   {"times", times},
                   {"at", nowMs()}});
        }
    }

    void onReport(const OrderDeliveryReport& r) {
        Json line{{"ticket", r.ticket.toStdString()}, {"at", nowMs()}};
        switch (r.delivery) {
        case OrderDelivery::confirmed:
            line["t"] = "confirmed";
            line["orderId"] = r.order->id.toStdString();
            // An order is confirmed again when lines are appended to it; keeping its id once
            // leaves the later random pick even among the orders.
            if (!confirmedOrders_.contains(r.order->id))
                confirmedOrders_.append(r.order->id);
            break;
        case OrderDelivery::refused:
            line["t"] = "refused";
            line["message"] = r.message.toStdString();
            break;
        case OrderDelivery::unconfirmed:
            line["t"] = "unconfirmed";
            break;
        }
        // Logged before the drain check, which may end the program, so this outcome comes ahead of
        // a "drained" line it leads to.
        write(line);
        checkDrained();
    }

    void readCommand() {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error counts as "stop", so the terminal also winds down when the
        // other end of the pipe closes.
        if (n <= 0 || QByteArray(buffer, static_cast<int>(n)).contains("stop")) {
            // A closed pipe stays readable, so the notifier would fire again and again; switching
            // it off also keeps the timers below from being set up twice.
            stdin_->setEnabled(false);
            tick_.stop();
            stopping_ = true;
            QTimer::singleShot(args_.drainMs, this, [] { QCoreApplication::exit(3); });
            auto* poll = new QTimer(this);
            QObject::connect(poll, &QTimer::timeout, this, [this] { checkDrained(); });
            // Apart from this poll, checkDrained() runs only when a report arrives; the call below
            // covers an outbox that is already empty.
            poll->start(200);
            checkDrained();
        }
    }

    void checkDrained() {
        if (!stopping_ || !scope_.socket().pendingOrders().empty() || drained_)
            return;
        // exit() ends the event loop only once control returns to it, so the flag keeps a second
        // call from writing "drained" twice.
        drained_ = true;
        write({{"t", "drained"}, {"at", nowMs()}});
        QCoreApplication::exit(0);
    }

    Args args_;
    AppScope& scope_;
    std::mt19937 rng_;
    QFile log_;
    QTimer tick_;
    QSocketNotifier* stdin_ = nullptr;
    // The ids this process saw confirmed. They are not read back from the log, so after a restart
    // the appends to real orders wait for a new confirmation.
    QStringList confirmedOrders_;
    bool stopping_ = false;
    bool drained_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Args> args = parse(app.arguments());
    if (!args) {
        std::cerr << "usage: order_soak_terminal --url URL --data DIR --log FILE [--table ID] "
                     "[--seed N] [--interval-ms MS] [--drain-ms MS] [--fast-reconnect]\n";
        return 2;
    }
    QDir().mkpath(args->data);
    PreferenceStore prefs(QDir(args->data).filePath(QStringLiteral("prefs.json")));
    // Stored before the scope is built on these preferences, so the url is there when the service
    // is created.
    prefs.setString(QStringLiteral("custom_server_url"), args->url);
    NativePluginRegistry plugins; // no sound, no printing: a kiosk that only orders
    AppScope::Factories factories;
    factories.socket = [&](AppScope& scope) {
        auto s = std::make_unique<SocketService>(scope);
        if (args->fastReconnect) {
            SocketIoClient::Options options;
            options.reconnectionDelayMs = 200;
            options.reconnectionDelayMaxMs = 1000;
            s->setClientOptions(options);
        }
        s->joinRole(QStringLiteral("customer"));
        return s;
    };
    AppScope scope(plugins, prefs, std::move(factories));
    // Declared after the scope and so destroyed before it, as its reference to the scope requires.
    Terminal terminal(*args, scope);
    terminal.start();
    return app.exec();
}
