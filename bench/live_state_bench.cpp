// The live order list: merging one "order_received" into 500 live orders and
// taking in an "initial_orders" of 500 orders, each through the service's
// own handler (reading, merging, dish times, notification), without a
// network; and an "initial_orders" of 2,000 orders of a large store. Figures only; nothing here passes or fails.
#include "app_scope.h"
#include "platform/native_plugins.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using talvorin::AppScope;
using talvorin::NativePluginRegistry;
using talvorin::PreferenceStore;
using talvorin::SocketService;
using Json = SocketService::Json;

constexpr int kOrders = 500;
constexpr int kLinesPerOrder = 10;

/// Feeds events straight into the handlers.
class FedService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;
};

Json lineJson(int order, int line) {
    const std::string dish = std::to_string(100 + (order * 7 + line) % 60);
    return Json{
        {"id", "item_" + std::to_string(order) + "_" + std::to_string(line) + "-1740819000000"},
        {"menuItem",
         {{"id", dish},
          {"names", {{"en", "Dish " + dish}, {"ja", "料理 " + dish}, {"zh", "菜品 " + dish}}},
          {"imageUrl", "/menu/dish_" + dish + ".png"},
          {"category", "Dishes"},
          {"price", 680.0}}},
        {"selectedOptions", nullptr},
        {"status", line % 3 == 0 ? "ready" : "pending"},
        {"finishedAt", line % 3 == 0 ? Json("2025-03-01T18:40:00.000") : Json(nullptr)},
        {"operator", nullptr},
        {"isTakeaway", false},
        {"isDeducted", false},
        {"createdAt", "2025-03-01T18:30:05.000"}};
}

// Order 250 gets id "1250" and table 1 + 250 % 8 = 3. The id is unique per order number, while
// tables repeat every eight orders. Total and timestamps stay fixed whatever `lines` is.
Json orderJson(int order, int lines = kLinesPerOrder) {
    Json items = Json::array();
    for (int l = 0; l < lines; ++l)
        items.push_back(lineJson(order, l));
    return Json{{"id", std::to_string(1000 + order)},
                {"tableId", std::to_string(1 + order % 8)},
                {"customerName", nullptr},
                {"needSeats", 2},
                {"message", nullptr},
                {"items", std::move(items)},
                {"status", "preparing"},
                {"total", 6800.0},
                {"createdAt", "2025-03-01T18:30:05.000"},
                {"updatedAt", "2025-03-01T18:35:00.000"},
                {"isPaid", false}};
}

Json orderList(int orders = kOrders) {
    Json list = Json::array();
    for (int i = 0; i < orders; ++i)
        list.push_back(orderJson(i));
    return list;
}

// Members are built in declaration order and destroyed in reverse, so this order matters: `prefs`
// needs the path from `dir`, `scope` needs `plugins` and `prefs`, and `service` needs `scope`.
struct Rig {
    Rig()
        : prefs(dir.filePath(QStringLiteral("prefs.json")))
        , scope(plugins, prefs)
        , service(scope) {}
    QTemporaryDir dir;
    NativePluginRegistry plugins;
    PreferenceStore prefs;
    AppScope scope;
    FedService service;
};

void BM_OrderReceivedInto500Orders(benchmark::State& state) {
    Rig rig;
    rig.service.deliverEvent("initial_orders", orderList());
    // A known order in the middle of the list with one more line each time.
    const Json grown = orderJson(kOrders / 2, kLinesPerOrder + 1);
    // The payload is built before the loop, so its cost is not timed. Each pass delivers the same
    // eleven-line order, so only the first delivery adds a line to the ten already held.
    for (auto _ : state) {
        rig.service.deliverEvent("order_received", grown);
        benchmark::DoNotOptimize(rig.service.orders().data());
    }
    // Id 1250 is already among ids 1000 to 1499, so a merge leaves 500 orders, while an append
    // would leave more.
    if (rig.service.orders().size() != kOrders)
        state.SkipWithError("the received order was not merged in place");
    state.SetItemsProcessed(state.iterations());
    state.counters["live_orders"] = kOrders;
}
BENCHMARK(BM_OrderReceivedInto500Orders)->Unit(benchmark::kMicrosecond);

void BM_InitialOrders(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    Rig rig;
    const Json list = orderList(orders);
    // The first pass fills an empty service; later passes deliver the same list over the orders
    // already held.
    for (auto _ : state) {
        rig.service.deliverEvent("initial_orders", list);
        benchmark::DoNotOptimize(rig.service.orders().data());
    }
    if (rig.service.orders().size() != orders)
        state.SkipWithError("orders were lost");
    // Counting orders instead of deliveries makes the rates for 500 and 2,000 orders comparable.
    state.SetItemsProcessed(state.iterations() * orders);
    state.counters["orders"] = orders;
    state.counters["lines_per_order"] = kLinesPerOrder;
}
BENCHMARK(BM_InitialOrders)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argv, so whatever remains is reported as
    // unrecognized and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
