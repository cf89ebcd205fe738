// The waiter station during a busy service: what one change notification
// costs on the dashboard with 8 tables, 4 takeaway slots and 40 open orders
// (the service's handler, the tiles and the reservation banner worked out
// again, and the repaint of the tiles that changed); and what typing one
// character into the search field of a table's order screen costs on a menu
// of 200 dishes (filter, sort, cards, the grid's row changes and repaint).
// Offscreen, no store server. Figures only.
#include "fed_station.h"
#include "platform/ui/page_stack.h"
#include "screens/waiter/server_dish_grid.h"
#include "screens/waiter/server_screen.h"
#include "screens/waiter/server_table_dashboard.h"
#include "screens/waiter/server_table_order_screen.h"
#include "services/socket_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <string>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

constexpr int kOrders = 40;
constexpr int kDishes = 200;
const char* const kTables[] = {"1", "2", "3",         "4",         "5",         "6",
                               "7", "8", "takeaway1", "takeaway2", "takeaway3", "takeaway4"};

Json dishJson(int i) {
    const std::string id = std::to_string(100 + i);
    return Json{{"id", id},
                {"names", {{"en", "Dish " + id}, {"ja", "料理 " + id}, {"zh", "菜品 " + id}}},
                {"category", i % 5 == 0 ? "NonAlcoholicBeverages" : "Dishes"},
                {"price", 500.0 + 10 * (i % 50)}};
}

Json orderJson(int order, const std::string& firstLineStatus = "pending") {
    Json items = Json::array();
    for (int l = 0; l < 4; ++l) {
        Json dish = dishJson((order * 7 + l) % kDishes);
        items.push_back(
            Json{{"id", "l" + std::to_string(order) + "_" + std::to_string(l)},
                 {"menuItem", dish},
                 {"selectedOptions", nullptr},
                 {"status", l == 0 ? firstLineStatus : "pending"},
                 {"finishedAt", nullptr},
                 {"operator", nullptr},
                 {"isTakeaway", false},
                 {"isDeducted", false},
                 {"createdAt", "2026-03-01T18:" + std::to_string(10 + order) + ":00.000"}});
    }
    return Json{{"id", std::to_string(7000 + order)},
                {"tableId", kTables[order % 12]},
                {"customerName", nullptr},
                {"message", nullptr},
                {"items", std::move(items)},
                {"status", "pending"},
                {"total", 2400.0},
                {"createdAt", "2026-03-01T18:00:00.000"},
                {"isPaid", false}};
}

struct Fixture : bench::FedStation {
    Fixture()
        : FedStation({1280, 720}, DateTime::local(2026, 3, 1, 19, 0)) {
        Json menu = Json::array();
        for (int i = 0; i < kDishes; ++i)
            menu.push_back(dishJson(i));
        socket->feed("menu_data", menu);
        Json orders = Json::array();
        for (int i = 0; i < kOrders; ++i)
            orders.push_back(orderJson(i));
        socket->feed("initial_orders", orders);
        screen = new ServerScreen(*scope);
        frame->pageStack()->replaceRoot(screen);
        settle();
    }

    ServerScreen* screen = nullptr;
};

Fixture& fixture() {
    return bench::sharedStation<Fixture>();
}

// One line of an order in the middle of the list changes its status: the
// service notifies, and the dashboard works out its tiles and banner again
// (the tile of that table repaints, the others stay as they are).
void BM_DashboardChangeNotification(benchmark::State& state) {
    Fixture& f = fixture();
    f.screen->openTable(QString());
    f.settle();
    const Json preparing = orderJson(kOrders / 2, "preparing");
    const Json ready = orderJson(kOrders / 2, "ready");
    const int before = f.screen->refreshCount();
    bool flip = true;
    for (auto _ : state) {
        f.socket->feed("order_status_updated", flip ? ready : preparing);
        f.settle();
        flip = !flip;
    }
    state.counters["open_orders"] = double(f.socket->orders().size());
    state.counters["refreshes_per_change"] =
        double(f.screen->refreshCount() - before) / double(state.iterations());
}
BENCHMARK(BM_DashboardChangeNotification)->Unit(benchmark::kMicrosecond);

// The waiter types one more character and takes it back ("1" then "12" then
// "1" ...): each edit filters and sorts the 200 dishes, builds the cards and
// changes the grid's rows, then the grid repaints.
void BM_SearchOneCharacterOn200Dishes(benchmark::State& state) {
    Fixture& f = fixture();
    f.screen->openTable(QStringLiteral("2"));
    f.settle();
    waiter::ServerTableOrderScreen* page = f.screen->orderScreen();
    QLineEdit* field = page->searchField();
    field->setText(QStringLiteral("1"));
    f.settle();
    bool longer = true;
    double touched = 0;
    for (auto _ : state) {
        field->setText(longer ? QStringLiteral("12") : QStringLiteral("1"));
        f.settle();
        longer = !longer;
        const auto changes = page->grid()->model()->lastChanges();
        touched += changes.inserted + changes.removed + changes.moved + changes.changed;
    }
    state.counters["dishes"] = double(f.socket->menu().size());
    state.counters["rows_touched_per_character"] = touched / double(state.iterations());
    field->clear();
    f.screen->openTable(QString());
    f.settle();
}
BENCHMARK(BM_SearchOneCharacterOn200Dishes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(argc, argv);
}
