// The all-in-one workbench during a busy service: what one
// "order_status_updated" costs with the five stations alive in the stack
// and one shown, on a store holding 300 live lines (60 orders of 5 lines on
// 30 tables, two drinks among each order's lines): the service's handler,
// the badge counts and the refresh of the shown screen. Hidden screens wait
// until they are shown, so their refresh counts per update are reported
// too. Offscreen, no store server. Figures only; the aim is well under one
// 16 ms frame.
#include "bench_orders.h"
#include "fed_station.h"
#include "platform/ui/page_stack.h"
#include "screens/all_in_one_screen.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/kitchen/kitchen_screen.h"
#include "screens/waiter/server_screen.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

constexpr int kOrders = 60;
constexpr int kLinesPerOrder = 5;

Json lineJson(int order, int line, const std::string& status) {
    // Lines 3 and 4 are drinks (ids from 300 on are the bar's).
    const int dishNumber = line >= 3 ? 300 + (order + line) % 12 : 100 + (order * 3 + line) % 24;
    return bench::benchLineJson(order, line, std::to_string(dishNumber),
                                line >= 3 ? "AlcoholicBeverages" : "Dishes", status);
}

Json orderJson(int order, const std::string& firstLineStatus = "pending") {
    Json items = Json::array();
    for (int l = 0; l < kLinesPerOrder; ++l)
        items.push_back(lineJson(order, l, l == 0 ? firstLineStatus : "pending"));
    return bench::benchOrderJson(order, std::move(items));
}

struct Fixture : bench::FedStation {
    Fixture()
        : FedStation({1280, 720}, DateTime::local(2026, 3, 1, 18, 0)) {
        screen = new AllInOneScreen(*scope);
        frame->pageStack()->replaceRoot(screen);
        Json orders = Json::array();
        for (int i = 0; i < kOrders; ++i)
            orders.push_back(orderJson(i));
        socket->feed("initial_orders", orders);
        settle();
    }
    int hiddenRefreshes() const {
        int n = 0;
        if (screen->selectedIndex() != 1)
            n += screen->kitchenScreen()->refreshCount();
        if (screen->selectedIndex() != 3)
            n += screen->barScreen()->refreshCount();
        if (screen->selectedIndex() != 0)
            n += screen->cashierScreen()->refreshCount();
        if (screen->selectedIndex() != 2)
            n += screen->serverScreen()->refreshCount();
        return n;
    }

    AllInOneScreen* screen = nullptr;
};

Fixture& fixture() {
    return bench::sharedStation<Fixture>();
}

/// One line of an order in the middle moves between pending and preparing,
/// with the tab `state.range(0)` shown (0 cashier, 1 kitchen).
void BM_OrderChangeWithWorkbenchOpen(benchmark::State& state) {
    Fixture& f = fixture();
    f.screen->selectTab(int(state.range(0)));
    f.settle();
    const Json preparing = orderJson(kOrders / 2, "preparing");
    const Json pending = orderJson(kOrders / 2, "pending");
    const int before = f.screen->refreshCount();
    const int hiddenBefore = f.hiddenRefreshes();
    bool flip = true;
    for (auto _ : state) {
        f.socket->feed("order_status_updated", flip ? preparing : pending);
        f.settle();
        flip = !flip;
    }
    f.socket->feed("order_status_updated", pending);
    f.settle();
    state.counters["kitchen_badge"] = f.screen->badgeCount(1);
    state.counters["bar_badge"] = f.screen->badgeCount(3);
    state.counters["badge_refreshes_per_update"] =
        double(f.screen->refreshCount() - before) / double(state.iterations());
    state.counters["hidden_refreshes_per_update"] =
        double(f.hiddenRefreshes() - hiddenBefore) / double(state.iterations());
}
BENCHMARK(BM_OrderChangeWithWorkbenchOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Coming back to a tab whose screen missed updates while hidden.
void BM_ShowTabAfterHiddenUpdates(benchmark::State& state) {
    Fixture& f = fixture();
    const Json preparing = orderJson(kOrders / 3, "preparing");
    const Json pending = orderJson(kOrders / 3, "pending");
    bool flip = true;
    for (auto _ : state) {
        state.PauseTiming();
        f.screen->selectTab(0);
        f.settle();
        f.socket->feed("order_status_updated", flip ? preparing : pending);
        f.settle();
        flip = !flip;
        state.ResumeTiming();
        f.screen->selectTab(1);
        f.settle();
    }
}
BENCHMARK(BM_ShowTabAfterHiddenUpdates)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return talvorin::bench::runOffscreen(argc, argv);
}
