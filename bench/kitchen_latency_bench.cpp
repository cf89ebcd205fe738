// From a kiosk's "place_order" to the new card painted on another
// terminal's kitchen display, through a real socket and the store peer: a
// kiosk terminal places one-line orders for tables of their own; the kitchen
// display's card view sees the paint of the new card in an event filter.
// The kiosk runs as a program of its own, as it does at a store (this program
// started again with --kiosk-of), or inside the kitchen's program, where its
// own work (the outbox on disk, the store's confirmation) shares the
// kitchen's loop. Both stamp the time from one system-wide monotonic clock.
// Each order is taken off the display again (the kitchen deletes it) before
// the next, and the next is placed only once the terminals have the store's
// word of the deletion and have gone quiet, so the display keeps the same
// number of live lines and no order pays for the one before. Reports p50 and
// p99 over 200 orders, with 4 and with 300 live lines, and the split: up to
// the kitchen's service holding the order (the kiosk's send, the socket, the
// store and the reading), up to the screen's refresh after that, and the
// rest to the paint. The loop waits for events instead of spinning, so the
// benchmark's own waiting takes no processor from the terminals or the
// store. Figures only.
#include "app_scope.h"
#include "fed_station.h"
#include "platform/preference_store.h"
#include "platform/ui/main_window_frame.h"
#include "platform/ui/page_stack.h"
#include "platform/ui/theme.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_screen.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/store_peer.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

constexpr int kOrders = 200;
constexpr int kWaitMs = 20000;
constexpr int kLinesPerSeededOrder = 4;
const char* const kKioskOf = "--kiosk-of=";
const char* const kKioskData = "--kiosk-data=";

/// Nanoseconds on the system's monotonic clock, the same in every program.
qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// How often a wait wakes up to look at its time-out.
constexpr int kWakeMs = 50;
/// How long both terminals must have had nothing to do before an order.
constexpr int kQuietMs = 5;

/// Runs the event loop, sleeping while there is nothing to do, until `done`
/// holds; false after the time-out.
template <typename Done> bool spin(Done done, int timeoutMs = kWaitMs) {
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(kWakeMs);
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

/// Counts the events delivered in the program, but those of one timer.
class EventCount : public QObject {
public:
    explicit EventCount(const QObject* ignored)
        : ignored_(ignored) {
        qApp->installEventFilter(this);
    }
    ~EventCount() override { qApp->removeEventFilter(this); }
    qint64 count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        if (watched != ignored_)
            ++count_;
        return false;
    }

private:
    const QObject* ignored_;
    qint64 count_ = 0;
};

/// Runs the event loop until no event but its own clock has come for
/// kQuietMs: every reply, refresh and paint still due has happened.
bool settle(int timeoutMs = kWaitMs) {
    QTimer tick;
    tick.start(1);
    EventCount events(&tick);
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    qint64 seen = events.count();
    while (quiet.elapsed() < kQuietMs) {
        if (total.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (events.count() != seen) {
            seen = events.count();
            quiet.restart();
        }
    }
    return true;
}

/// Live orders already on the display: `lines` lines, ordered later than
/// anything the kiosk places (so the kiosk's new cards come first on the
/// display, in view).
Json seededOrders(int lines) {
    const QString later = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODateWithMs);
    Json orders = Json::array();
    for (int o = 0; lines > 0; ++o) {
        Json items = Json::array();
        for (int l = 0; l < kLinesPerSeededOrder && lines > 0; ++l, --lines) {
            const std::string dish = std::to_string(101 + (o + l) % 3);
            items.push_back({{"id", "seed" + std::to_string(o) + "_" + std::to_string(l)},
                             {"menuItem",
                              {{"id", dish},
                               {"names", {{"en", "Dish " + dish}, {"zh", "菜品 " + dish}}},
                               {"category", "Dishes"},
                               {"price", 880.0}}},
                             {"selectedOptions", nullptr},
                             {"status", "pending"},
                             {"finishedAt", nullptr},
                             {"operator", nullptr},
                             {"isTakeaway", false},
                             {"isDeducted", false},
                             {"createdAt", later.toStdString()}});
        }
        orders.push_back({{"id", std::to_string(9000 + o)},
                          {"tableId", std::to_string(1 + o % 30)},
                          {"customerName", nullptr},
                          {"message", nullptr},
                          {"items", std::move(items)},
                          {"status", "pending"},
                          {"total", 3520.0},
                          {"createdAt", later.toStdString()},
                          {"isPaid", false}});
    }
    return orders;
}

/// Watches the paint events of the kitchen's card view for the card of one
/// table and notes when it is first painted.
class PaintWatch : public QObject {
public:
    PaintWatch(KitchenScreen& screen)
        : screen_(screen) {
        screen_.cardView()->viewport()->installEventFilter(this);
    }
    void expect(const QString& table) {
        table_ = table;
        paintedNs_ = -1;
    }
    qint64 paintedNs() const { return paintedNs_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || table_.isEmpty() || paintedNs_ >= 0)
            return false;
        const auto& cards = screen_.cardModel()->cards();
        for (int row = 0; row < int(cards.size()); ++row) {
            if (cards[std::size_t(row)].tableId != table_)
                continue;
            KitchenCardView* view = screen_.cardView();
            const QRect place = view->visualRect(view->model()->index(row, 0));
            if (static_cast<QPaintEvent*>(event)->region().intersects(place))
                paintedNs_ = steadyNs();
            break;
        }
        return false;
    }

private:
    KitchenScreen& screen_;
    QString table_;
    qint64 paintedNs_ = -1;
};

/// The store's dish that the kiosk orders, from a terminal's menu.
std::optional<MenuItem> dishOf(const SocketService& socket) {
    for (const MenuItem& item : socket.menu())
        if (item.id == QLatin1String("101"))
            return item;
    return std::nullopt;
}

/// Preferences of one terminal in a folder of its own (its order outbox
/// lives beside them), pointed at the store.
std::unique_ptr<PreferenceStore> terminalPrefs(const QString& folder, const QString& storeUrl) {
    QDir().mkpath(folder);
    auto prefs =
        std::make_unique<PreferenceStore>(QDir(folder).filePath(QStringLiteral("prefs.json")));
    prefs->setString(QStringLiteral("custom_server_url"), storeUrl);
    return prefs;
}

/// The kiosk as a program of its own: connects to the store at `storeUrl`,
/// says "ready", then places one order for each table named on a line of
/// its input and answers "placed <table> <ns>" with the time it called
/// placeOrder(). Ends with its input.
int kioskMain(int argc, char** argv, const QString& storeUrl, const QString& folder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::FakePlugins plugins;
    const auto prefs = terminalPrefs(folder, storeUrl);
    prefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("2"));
    AppScope scope(plugins.registry, *prefs);
    SocketService& socket = scope.socket();
    if (!spin([&] { return socket.isConnected(); }))
        return 2;
    socket.joinRole(QStringLiteral("customer"));
    CartLine line;
    if (!spin([&] { return dishOf(socket).has_value(); }))
        return 3;
    line.item = *dishOf(socket);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, qsizetype(n));
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString table = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const qint64 at = steadyNs();
            socket.placeOrder({line}, table);
            std::printf("placed %s %lld\n", table.toUtf8().constData(), static_cast<long long>(at));
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

/// The store peer, a kitchen display and a kiosk, both connected.
class Rig {
public:
    Rig(int liveLines, bool kioskOfItsOwn) {
        if (!peer.isRunning()) {
            error = "the store peer did not start: " + peer.failure();
            return;
        }
        kitchenPrefs = terminalPrefs(dir.filePath(QStringLiteral("kitchen")), peer.baseUrl());
        kitchen = std::make_unique<AppScope>(kitchenPlugins.registry, *kitchenPrefs);
        SocketService& display = kitchen->socket();
        if (!spin([&] { return display.isConnected(); })) {
            error = "the kitchen did not connect";
            return;
        }
        std::optional<bool> accepted;
        display.login(QStringLiteral("22222222"), nullptr, [&](bool ok) { accepted = ok; });
        if (!spin([&] { return accepted.has_value(); }) || !*accepted) {
            error = "the kitchen's PIN was refused";
            return;
        }
        display.joinRole(QStringLiteral("kitchen"), QStringLiteral("22222222"));
        ui::Theme().apply(*qApp);
        frame = std::make_unique<ui::MainWindowFrame>();
        frame->resize(1280, 800);
        frame->show();
        screen = new KitchenScreen(*kitchen);
        frame->pageStack()->replaceRoot(screen);

        peer.setState(Json{{"orders", seededOrders(liveLines)}}, true);
        if (!spin([&] { return shownLines() == liveLines; })) {
            error = "the kitchen did not show the " + std::to_string(liveLines) + " live lines";
            return;
        }
        if (kioskOfItsOwn ? !startKioskProgram() : !startKioskHere())
            return;

        watch = std::make_unique<PaintWatch>(*screen);
        QObject::connect(&display, &SocketService::changed, screen, [this] {
            ++kitchenChanges;
            if (receivedNs >= 0 || table.isEmpty())
                return;
            for (const Order& order : kitchen->socket().orders())
                if (order.tableId == table)
                    receivedNs = steadyNs();
        });
        QObject::connect(screen, &KitchenScreen::refreshed, screen, [this] {
            if (receivedNs >= 0 && refreshedNs < 0)
                refreshedNs = steadyNs();
        });
    }
    ~Rig() {
        if (kioskProgram) {
            kioskProgram->closeWriteChannel();
            if (!kioskProgram->waitForFinished(5000))
                kioskProgram->kill();
            kioskProgram->waitForFinished(1000);
        }
        watch.reset();
        frame.reset();
        kiosk.reset();
        kitchen.reset();
    }

    int shownLines() {
        screen->refreshNow();
        int lines = 0;
        for (const KitchenDishGroup& card : screen->cards())
            lines += card.quantity();
        return lines;
    }
    const KitchenDishGroup* cardOf(const QString& tableId) const {
        for (const KitchenDishGroup& card : screen->cards())
            if (card.tableId == tableId)
                return &card;
        return nullptr;
    }

    /// Times of one order on the monotonic clock (ns).
    struct Times {
        qint64 placed = -1;    // the kiosk called placeOrder()
        qint64 received = -1;  // the kitchen's service held it
        qint64 refreshed = -1; // the kitchen screen refreshed after that
        qint64 painted = -1;   // its card was painted
    };

    /// One order from the kiosk to the painted card, then off the display
    /// again.
    std::optional<Times> orderToPaint(int i) {
        table = QStringLiteral("K%1").arg(i);
        receivedNs = -1;
        refreshedNs = -1;
        watch->expect(table);
        place(table);
        if (!spin([&] { return watch->paintedNs() >= 0 && placedAt.count(table) > 0; }))
            return std::nullopt;
        Times times;
        times.placed = placedAt[table];
        times.received = receivedNs;
        times.refreshed = refreshedNs;
        times.painted = watch->paintedNs();
        watch->expect(QString());
        const KitchenDishGroup* card = cardOf(table);
        if (!card)
            return std::nullopt;
        // The kitchen takes it off at once; the terminals then hear of it
        // from the store (a kiosk of its own does so on its own loop).
        const int kitchenBefore = kitchenChanges;
        const int kioskBefore = kioskChanges;
        kitchen->socket().deleteOrder(card->orderId);
        if (!spin([&] {
                return kitchenChanges >= kitchenBefore + 2 &&
                       (kioskProgram || kioskChanges > kioskBefore) && cardOf(table) == nullptr;
            }) ||
            !settle())
            return std::nullopt;
        table.clear();
        return times;
    }

    test::StorePeer peer;
    QTemporaryDir dir;
    test::FakePlugins kitchenPlugins;
    test::FakePlugins kioskPlugins;
    std::unique_ptr<PreferenceStore> kitchenPrefs;
    std::unique_ptr<PreferenceStore> kioskPrefs;
    std::unique_ptr<AppScope> kitchen;
    std::unique_ptr<AppScope> kiosk;        // a kiosk in this program
    std::unique_ptr<QProcess> kioskProgram; // or one of its own
    std::unique_ptr<ui::MainWindowFrame> frame;
    KitchenScreen* screen = nullptr;
    std::unique_ptr<PaintWatch> watch;
    CartLine line;
    std::string error;
    QString table;
    std::map<QString, qint64> placedAt;
    qint64 receivedNs = -1;
    qint64 refreshedNs = -1;
    int kitchenChanges = 0;
    int kioskChanges = 0;
    bool kioskReady = false;

private:
    bool startKioskHere() {
        kioskPrefs = terminalPrefs(dir.filePath(QStringLiteral("kiosk")), peer.baseUrl());
        kioskPrefs->setString(QStringLiteral("kiosk_table_id"), QStringLiteral("2"));
        kiosk = std::make_unique<AppScope>(kioskPlugins.registry, *kioskPrefs);
        if (!spin([&] { return kiosk->socket().isConnected(); })) {
            error = "the kiosk did not connect";
            return false;
        }
        kiosk->socket().joinRole(QStringLiteral("customer"));
        if (!spin([&] { return dishOf(kiosk->socket()).has_value(); })) {
            error = "the store's menu has no dish 101";
            return false;
        }
        line.item = *dishOf(kiosk->socket());
        QObject::connect(&kiosk->socket(), &SocketService::changed, screen,
                         [this] { ++kioskChanges; });
        return true;
    }

    bool startKioskProgram() {
        kioskProgram = std::make_unique<QProcess>();
        kioskProgram->setProgram(QCoreApplication::applicationFilePath());
        kioskProgram->setArguments(
            {QString::fromLatin1(kKioskOf) + peer.baseUrl(),
             QString::fromLatin1(kKioskData) + dir.filePath(QStringLiteral("kiosk"))});
        kioskProgram->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(kioskProgram.get(), &QProcess::readyReadStandardOutput, screen, [this] {
            while (kioskProgram->canReadLine()) {
                const QList<QByteArray> words = kioskProgram->readLine().trimmed().split(' ');
                if (words.value(0) == "ready")
                    kioskReady = true;
                else if (words.value(0) == "placed" && words.size() == 3)
                    placedAt[QString::fromUtf8(words[1])] = words[2].toLongLong();
            }
        });
        kioskProgram->start();
        if (!spin([&] { return kioskReady || kioskProgram->state() == QProcess::NotRunning; }) ||
            !kioskReady) {
            error = "the kiosk program did not start";
            return false;
        }
        return true;
    }

    void place(const QString& tableId) {
        if (kioskProgram) {
            kioskProgram->write(tableId.toUtf8() + '\n');
            return;
        }
        placedAt[tableId] = steadyNs();
        kiosk->socket().placeOrder({line}, tableId);
    }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void BM_KioskOrderToPaintedKitchenCard(benchmark::State& state) {
    const int liveLines = static_cast<int>(state.range(0));
    const bool kioskOfItsOwn = state.range(1) != 0;
    Rig rig(liveLines, kioskOfItsOwn);
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    if (!settle()) {
        state.SkipWithError("the terminals never went quiet");
        return;
    }
    std::vector<double> ms, receivedMs, refreshMs, paintMs;
    for (auto _ : state) {
        ms.clear();
        receivedMs.clear();
        refreshMs.clear();
        paintMs.clear();
        for (int i = 0; i < kOrders; ++i) {
            const auto t = rig.orderToPaint(i);
            if (!t || t->received < t->placed || t->refreshed < t->received ||
                t->painted < t->refreshed) {
                state.SkipWithError("an order never reached the kitchen's display");
                return;
            }
            ms.push_back(double(t->painted - t->placed) / 1e6);
            receivedMs.push_back(double(t->received - t->placed) / 1e6);
            refreshMs.push_back(double(t->refreshed - t->received) / 1e6);
            paintMs.push_back(double(t->painted - t->refreshed) / 1e6);
        }
        state.SetIterationTime(percentile(ms, 0.5) / 1000.0);
    }
    state.counters["live_lines"] = liveLines;
    state.counters["kiosk_own_program"] = kioskOfItsOwn ? 1 : 0;
    state.counters["orders"] = kOrders;
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["held_p50_ms"] = percentile(receivedMs, 0.5);
    state.counters["held_p99_ms"] = percentile(receivedMs, 0.99);
    // After the service held it: to the end of the screen's refresh, and
    // from there to the card's paint.
    state.counters["refresh_p50_ms"] = percentile(refreshMs, 0.5);
    state.counters["refresh_p99_ms"] = percentile(refreshMs, 0.99);
    state.counters["paint_p50_ms"] = percentile(paintMs, 0.5);
    state.counters["paint_p99_ms"] = percentile(paintMs, 0.99);
}
// Arguments: live lines; the kiosk in a program of its own (1) or in the
// kitchen's (0).
BENCHMARK(BM_KioskOrderToPaintedKitchenCard)
    ->Args({4, 1})
    ->Args({300, 1})
    ->Args({4, 0})
    ->Args({300, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QString storeUrl, folder;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String(kKioskOf)))
            storeUrl = arg.mid(int(std::strlen(kKioskOf)));
        else if (arg.startsWith(QLatin1String(kKioskData)))
            folder = arg.mid(int(std::strlen(kKioskData)));
    }
    if (!storeUrl.isEmpty() && !folder.isEmpty())
        return kioskMain(argc, argv, storeUrl, folder);
    return talvorin::bench::runOffscreen(argc, argv);
}
