// The kitchen display during a busy service: what one "order_status_updated"
// costs on a display holding 300 live lines (60 orders of 5 lines on 30
// tables) and 1,000 live lines (200 orders of 5 lines), from the service's
// handler through the card update and the model update to the repaint of
// the cards in view; and building every card from scratch.
// Offscreen, no store server. Figures only.
#include "bench_orders.h"
#include "fed_station.h"
#include "platform/ui/page_stack.h"
#include "screens/kitchen/kitchen_card_view.h"
#include "screens/kitchen/kitchen_cards.h"
#include "screens/kitchen/kitchen_screen.h"
#include "services/socket_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

constexpr int kLinesPerOrder = 5;

Json lineJson(int order, int line, const std::string& status) {
    const std::string dish = std::to_string(100 + (order * 3 + line) % 24);
    return bench::benchLineJson(order, line, dish, "Dishes", status,
                                line == 2 ? Json{{"size", "L"}} : Json(nullptr));
}

Json orderJson(int order, const std::string& firstLineStatus = "pending") {
    Json items = Json::array();
    for (int l = 0; l < kLinesPerOrder; ++l)
        items.push_back(lineJson(order, l, l == 0 ? firstLineStatus : "pending"));
    return bench::benchOrderJson(order, std::move(items),
                                 order % 4 == 0 ? Json("No coriander") : Json(nullptr));
}

/// A kitchen display holding `lines` live lines (orders of five lines).
struct Fixture : bench::FedStation {
    explicit Fixture(int lines)
        : FedStation({1280, 800}, DateTime::local(2026, 3, 1, 18, 0))
        , orderCount(lines / kLinesPerOrder) {
        screen = new KitchenScreen(*scope, false, QStringLiteral("kitchen"));
        frame->pageStack()->replaceRoot(screen);
        Json orders = Json::array();
        for (int i = 0; i < orderCount; ++i)
            orders.push_back(orderJson(i));
        socket->feed("initial_orders", orders);
        settle();
    }

    int orderCount = 0;
    KitchenScreen* screen = nullptr;
};

Fixture& fixture(int lines = 300) {
    return lines == 1000 ? bench::sharedStation<Fixture, 1000>()
                         : bench::sharedStation<Fixture, 300>();
}

int liveLines(const Fixture& f) {
    int lines = 0;
    for (const KitchenDishGroup& card : f.screen->cards())
        lines += card.quantity();
    return lines;
}

// One line of an order in the middle of the list moves between pending and
// preparing: its card splits from the table's card and joins again. The
// figure covers the service's handler, the card update (only the changed
// order is read again and only its cards are made again), the model update
// (a few rows) and the repaint of the cards in view.
void BM_OrderStatusUpdated(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    const Json preparing = orderJson(f.orderCount / 2, "preparing");
    const Json pending = orderJson(f.orderCount / 2, "pending");
    const int before = f.screen->refreshCount();
    bool flip = true;
    double touched = 0;
    double made = 0;
    for (auto _ : state) {
        f.socket->feed("order_status_updated", flip ? preparing : pending);
        f.settle();
        flip = !flip;
        const auto changes = f.screen->cardModel()->lastChanges();
        touched += changes.inserted + changes.removed + changes.moved + changes.changed;
        made += f.screen->lastCardWork().cardsMade;
    }
    f.socket->feed("order_status_updated", pending);
    f.settle();
    state.counters["live_lines"] = liveLines(f);
    state.counters["cards"] = double(f.screen->cards().size());
    state.counters["refreshes_per_update"] =
        double(f.screen->refreshCount() - before) / double(state.iterations());
    state.counters["rows_touched_per_update"] = touched / double(state.iterations());
    state.counters["cards_made_per_update"] = made / double(state.iterations());
}
BENCHMARK(BM_OrderStatusUpdated)->Arg(300)->Unit(benchmark::kMicrosecond);

// The card building alone over the same 300 lines (no widgets).
void BM_BuildCards300Lines(benchmark::State& state) {
    Fixture& f = fixture();
    const DateTime now = Clock::now();
    for (auto _ : state) {
        auto cards = kitchen::buildCards(f.socket->orders(), QStringLiteral("kitchen"), now);
        benchmark::DoNotOptimize(cards.data());
    }
}
BENCHMARK(BM_BuildCards300Lines)->Unit(benchmark::kMicrosecond);

// What the display does when every card must be made (the first orders, a
// new role): the kept cards made from scratch over the same 300 lines.
void BM_LiveCardsFirstBuild300Lines(benchmark::State& state) {
    Fixture& f = fixture();
    const DateTime now = Clock::now();
    for (auto _ : state) {
        kitchen::LiveCards live;
        const auto& cards = live.update(f.socket->orders(), QStringLiteral("kitchen"), now);
        benchmark::DoNotOptimize(cards.data());
    }
}
BENCHMARK(BM_LiveCardsFirstBuild300Lines)->Unit(benchmark::kMicrosecond);

// The 1,000-line display comes last, so that the figures above see one display.
BENCHMARK(BM_OrderStatusUpdated)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return talvorin::bench::runOffscreen(argc, argv);
}
