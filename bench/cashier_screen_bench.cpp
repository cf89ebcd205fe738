// The cashier station during a busy evening: what one "order_status_updated"
// costs on a live board holding 100 orders of 10 lines each, from the
// service's handler through the board rules, the card contents and the
// rebuild of the one card that changed, to the repaint of the window; and
// the board rules and card contents alone. Offscreen, no store server.
// Figures only.
#include "fed_station.h"
#include "generated/app_localizations.h"
#include "platform/ui/page_stack.h"
#include "screens/cashier/cashier_board_rules.h"
#include "screens/cashier/cashier_card_rules.h"
#include "screens/cashier/cashier_screen.h"
#include "screens/cashier/order_board.h"
#include "services/socket_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

constexpr int kOrders = 100;
constexpr int kLinesPerOrder = 10;

Json lineJson(int order, int line, const std::string& status) {
    const std::string dish = std::to_string(100 + (order * 7 + line) % 40);
    return Json{{"id", "l" + std::to_string(order) + "_" + std::to_string(line)},
                {"menuItem",
                 {{"id", dish},
                  {"names", {{"en", "Dish " + dish}, {"ja", "料理 " + dish}}},
                  {"category", "Dishes"},
                  {"price", 880.0},
                  {"options",
                   Json::array({{{"id", "size"},
                                 {"names", {{"en", "Size"}}},
                                 {"choices",
                                  Json::array({{{"id", "L"},
                                                {"names", {{"en", "Large"}}},
                                                {"priceAdjustment", 150.0}}})}}})}}},
                {"selectedOptions", line % 3 == 0 ? Json{{"size", "L"}} : Json(nullptr)},
                {"status", status},
                {"finishedAt", nullptr},
                {"operator", nullptr},
                {"isTakeaway", line == 9},
                {"isDeducted", false},
                {"createdAt", "2026-03-01T17:" + std::to_string(10 + order % 45) + ":00.000"}};
}

Json orderJson(int order, const std::string& firstLineStatus = "pending") {
    Json items = Json::array();
    for (int l = 0; l < kLinesPerOrder; ++l)
        items.push_back(lineJson(order, l, l == 0 ? firstLineStatus : "pending"));
    return Json{{"id", std::to_string(5000 + order)},
                {"tableId", order % 5 == 0 ? "takeaway" + std::to_string(1 + order % 4)
                                           : std::to_string(1 + order % 30)},
                {"customerName", order % 3 == 0 ? Json("Guest " + std::to_string(order))
                                                : Json(nullptr)},
                {"message", order % 4 == 0 ? Json("No coriander") : Json(nullptr)},
                {"items", std::move(items)},
                {"status", "pending"},
                {"total", 9700.0},
                {"createdAt", "2026-03-01T17:00:00.000"},
                {"languageCode", "ja"},
                {"isPaid", false}};
}

struct Fixture : bench::FedStation {
    Fixture()
        : FedStation({1280, 800}, DateTime::local(2026, 3, 1, 18, 0)) {
        screen = new CashierScreen(*scope);
        frame->pageStack()->replaceRoot(screen);
        Json orders = Json::array();
        for (int i = 0; i < kOrders; ++i)
            orders.push_back(orderJson(i));
        socket->feed("initial_orders", orders);
        settle();
    }

    CashierScreen* screen = nullptr;
};

Fixture& fixture() { return bench::sharedStation<Fixture>(); }

// One line of an order in the middle of the board moves between pending and
// preparing. The figure covers the service's handler, the board rules over
// every order, the card contents compared with what is shown, the rebuild
// of the one changed card and the repaint of the window.
void BM_OrderStatusUpdatedOn100OrdersOf10Lines(benchmark::State& state) {
    Fixture& f = fixture();
    const Json preparing = orderJson(kOrders / 2, "preparing");
    const Json pending = orderJson(kOrders / 2, "pending");
    const int before = f.screen->refreshCount();
    bool flip = true;
    double rebuilt = 0;
    for (auto _ : state) {
        f.socket->feed("order_status_updated", flip ? preparing : pending);
        f.settle();
        flip = !flip;
        rebuilt += f.screen->liveBoard()->lastChanges().rebuilt;
    }
    f.socket->feed("order_status_updated", pending);
    f.settle();
    state.counters["orders_on_board"] = double(f.screen->liveBoard()->shownOrderIds().size());
    state.counters["refreshes_per_update"] =
        double(f.screen->refreshCount() - before) / double(state.iterations());
    state.counters["cards_rebuilt_per_update"] = rebuilt / double(state.iterations());
}
BENCHMARK(BM_OrderStatusUpdatedOn100OrdersOf10Lines)->Unit(benchmark::kMicrosecond);

// The board rules and every card's content, without widgets.
void BM_BoardRulesAndCardContents(benchmark::State& state) {
    Fixture& f = fixture();
    cashier::CardContext context;
    context.now = Clock::now();
    context.locale = AppLocale::en();
    context.l10n = &f.scope->l10n();
    for (auto _ : state) {
        const QList<Order> shown = cashier::liveBoardOrders(f.socket->orders(), context.now);
        for (const Order& order : shown)
            benchmark::DoNotOptimize(cashier::buildCardContent(order, context, false));
    }
}
BENCHMARK(BM_BoardRulesAndCardContents)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return talvorin::bench::runOffscreen(argc, argv);
}
