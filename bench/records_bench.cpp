// Reading and writing the records: a 1,000-item menu and 500 orders of 10
// lines, as the "menu_updated" and "initial_orders" events carry them.
// Figures only; nothing here passes or fails.
#include "models/menu_item.h"
#include "models/menu_item_reader.h"
#include "models/order.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

using namespace talvorin;
using Json = nlohmann::ordered_json;

namespace {

// Builds a dish from its index alone, so the menu and the order lines get equal records for equal
// indexes. Some values come and go with remainders: index 15 gives id 115, a practice text, price
// 495, discount price 415 and a null newUntil, while index 0 has all three optional values set.
Json menuItemJson(int i) {
    const std::string id = std::to_string(100 + i);
    // A braced list in which every element is a pair starting with a string becomes a JSON object;
    // Json::array below asks for an array outright.
    Json names = {{"en", "Dish " + id},
                  {"ja", "料理 " + id},
                  {"ko", "요리 " + id},
                  {"zh", "菜品 " + id},
                  {"zh-Hant", "菜品 " + id}};
    Json choices = Json::array();
    for (int c = 0; c < 3; ++c)
        choices.push_back({{"id", "c" + std::to_string(c)},
                           {"names", {{"en", "Choice " + std::to_string(c)}, {"ja", "選択"}}},
                           {"priceAdjustment", c * 50.0}});
    // Json on both sides of a conditional gives its branches one type, which a number and nullptr
    // do not have. Of the timestamps, updatedAt has no zone and createdAt ends in Z, so both forms
    // reach the reader.
    Json item = {
        {"id", id},
        {"names", names},
        {"descriptions", {{"en", "A fine dish with a long description " + id}, {"ja", "説明"}}},
        {"practice", i % 3 == 0 ? Json("少辣") : Json(nullptr)},
        {"imageUrl", "/menu/" + id + ".webp"},
        {"category", i % 4 == 0 ? "AlcoholicBeverages" : "Dishes"},
        {"price", 480.0 + i},
        {"discountPrice", i % 5 == 0 ? Json(400.0 + i) : Json(nullptr)},
        {"updatedAt", "2025-03-01T18:30:05.000"},
        {"createdAt", "2025-01-01T09:00:00Z"},
        {"newUntil", i % 7 == 0 ? Json("2025-04-01T00:00:00.000") : Json(nullptr)},
        {"options",
         Json::array({{{"id", "size"}, {"names", {{"en", "Size"}}}, {"choices", choices}},
                      {{"id", "spice"}, {"names", {{"en", "Spice"}}}, {"choices", choices}}})},
        {"availableWeekdays", {1, 2, 3, 4, 5}},
        {"discounts", Json::array({{{"type", "weekly"},
                                    {"dayOfWeek", "monday"},
                                    {"date", nullptr},
                                    {"endDate", nullptr},
                                    {"value", 50.0}}})},
        {"preReleaseDate", nullptr},
        {"servingTimeSlots", Json::array({{{"start", "11:00"}, {"end", "14:00"}}})},
        {"soldOutIndefinite", false},
        {"soldOutUntil", nullptr},
        {"canTakeaway", true},
        {"deliveryPlatforms", {"ubereats"}},
    };
    return item;
}

Json menuJson() {
    Json menu = Json::array();
    // The 1000 is repeated in the item counts of the menu benchmarks and in the remainder in
    // ordersJson, so these change together.
    for (int i = 0; i < 1000; ++i)
        menu.push_back(menuItemJson(i));
    return menu;
}

Json ordersJson() {
    Json orders = Json::array();
    for (int o = 0; o < 500; ++o) {
        const std::string id = "order-" + std::to_string(o);
        Json lines = Json::array();
        for (int l = 0; l < 10; ++l) {
            // The order's id in front keeps the line ids apart, since the number behind it repeats
            // from order to order. Odd lines are ready and carry a finish time, even ones are
            // pending with null.
            lines.push_back(
                {{"id", id + "-" + std::to_string(1740000000000LL + l)},
                 {"menuItem", menuItemJson((o * 10 + l) % 1000)},
                 {"selectedOptions", {{"size", "c1"}, {"spice", "c2"}}},
                 {"status", l % 2 ? "ready" : "pending"},
                 {"finishedAt", l % 2 ? Json("2025-03-01T18:40:00.000") : Json(nullptr)},
                 {"operator", nullptr},
                 {"isTakeaway", "0"},
                 {"isDeducted", false},
                 {"createdAt", nullptr}});
        }
        // Some values come in another type than their meaning suggests: seats and total are
        // strings, isPaid is 0, and metadata is JSON inside a string, which the outer parse leaves
        // as text. The total is the same for every order, not the sum of its lines.
        orders.push_back({{"id", id},
                          {"tableId", std::to_string(o % 8 + 1)},
                          {"customerName", "Guest"},
                          {"phoneNumber", nullptr},
                          {"needSeats", "4"},
                          {"message", "no onion"},
                          {"metadata", "{\"needCutlery\":true}"},
                          {"reservationTime", nullptr},
                          {"items", lines},
                          {"status", "preparing"},
                          {"total", "6480"},
                          {"createdAt", "2025-03-01T18:00:00.000"},
                          {"updatedAt", "2025-03-01T18:05:00+09:00"},
                          {"languageCode", "ja"},
                          {"scriptCode", nullptr},
                          {"isPaid", 0},
                          {"operator", nullptr}});
    }
    return orders;
}

const std::string& menuText() {
    // Built on the first call and kept for the process, so the reference stays valid and later
    // benchmarks reuse the text. Callers fetch it before their loop, which keeps the building out
    // of the timings.
    static const std::string text = menuJson().dump();
    return text;
}

const std::string& ordersText() {
    static const std::string text = ordersJson().dump();
    return text;
}

QList<MenuItem> readMenu(const Json& menu) {
    QList<MenuItem> items;
    // Reserving avoids regrowing the list inside the timed loops. The result of fromJson is then
    // dereferenced directly, so every element has to be one that reads successfully; a changed
    // menuItemJson must still meet that.
    items.reserve(static_cast<qsizetype>(menu.size()));
    for (const Json& j : menu)
        items.append(*MenuItem::fromJson(j));
    return items;
}

// The menu through a reader that keeps the dishes it read (as the service
// reads every "menu_updated").
QList<MenuItem> readMenuKept(MenuItemReader& reader, const Json& menu) {
    // Takes the same steps as readMenu except for the reader, so a difference between their
    // timings comes from the reader. The caller decides how long the reader lives, and that is
    // what sets the two benchmarks using it apart.
    QList<MenuItem> items;
    items.reserve(static_cast<qsizetype>(menu.size()));
    for (const Json& j : menu)
        items.append(*reader.read(j));
    return items;
}

QList<Order> readOrders(const Json& orders) {
    QList<Order> list;
    list.reserve(static_cast<qsizetype>(orders.size()));
    for (const Json& j : orders)
        list.append(*Order::fromJson(j));
    return list;
}

void BM_Menu1000_ParseAndRead(benchmark::State& state) {
    const std::string& text = menuText();
    for (auto _ : state) {
        // The parsed tree is a temporary, so parsing, reading and freeing the tree are all timed;
        // BM_Menu1000_ReadOnly leaves out the tree's share.
        auto items = readMenu(Json::parse(text));
        benchmark::DoNotOptimize(items);
    }
    // Text length times iterations becomes a rate in bytes per second. The product is unsigned
    // because size() is, hence the cast to the signed type the setter takes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Menu1000_ParseAndRead)->Unit(benchmark::kMillisecond);

void BM_Menu1000_ReadOnly(benchmark::State& state) {
    const Json menu = Json::parse(menuText());
    for (auto _ : state) {
        auto items = readMenu(menu);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Menu1000_ReadOnly)->Unit(benchmark::kMillisecond);

// The same menu again, as a "menu_updated" repeats the dishes that did not
// change: read through the reader that shares the records of the last read.
void BM_Menu1000_ReadAgainShared(benchmark::State& state) {
    const Json menu = Json::parse(menuText());
    // Has to live outside the loop and get one read before it; otherwise the first iteration would
    // meet an empty reader and mix a first read into the figure.
    MenuItemReader reader;
    (void)readMenuKept(reader, menu);
    for (auto _ : state) {
        auto items = readMenuKept(reader, menu);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Menu1000_ReadAgainShared)->Unit(benchmark::kMillisecond);

// The first menu of a session: every dish read and kept by a reader that
// has seen none of them (as the service's first "menu_data").
void BM_Menu1000_FirstReadKept(benchmark::State& state) {
    const Json menu = Json::parse(menuText());
    for (auto _ : state) {
        // Made anew in each iteration, so no dish is known from the one before. Setting up the
        // reader and destroying it are therefore timed too.
        MenuItemReader reader;
        auto items = readMenuKept(reader, menu);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Menu1000_FirstReadKept)->Unit(benchmark::kMillisecond);

void BM_Menu1000_WriteAndDump(benchmark::State& state) {
    const QList<MenuItem> items = readMenu(Json::parse(menuText()));
    for (auto _ : state) {
        // A fresh array per iteration: filling one array again and again would make it, and the
        // dumped text, grow by 1,000 dishes each time.
        Json out = Json::array();
        for (const auto& m : items)
            out.push_back(m.toJson());
        std::string text = out.dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Menu1000_WriteAndDump)->Unit(benchmark::kMillisecond);

void BM_Orders500x10_ParseAndRead(benchmark::State& state) {
    const std::string& text = ordersText();
    for (auto _ : state) {
        auto orders = readOrders(Json::parse(text));
        benchmark::DoNotOptimize(orders);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Counts orders, not lines: one item in this rate stands for ten lines, each with a full dish
    // in the text.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Orders500x10_ParseAndRead)->Unit(benchmark::kMillisecond);

void BM_Orders500x10_ReadOnly(benchmark::State& state) {
    const Json orders = Json::parse(ordersText());
    for (auto _ : state) {
        auto list = readOrders(orders);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Orders500x10_ReadOnly)->Unit(benchmark::kMillisecond);

void BM_Orders500x10_WriteAndDump(benchmark::State& state) {
    const QList<Order> orders = readOrders(Json::parse(ordersText()));
    for (auto _ : state) {
        Json out = Json::array();
        for (const auto& o : orders)
            out.push_back(o.toJson());
        std::string text = out.dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Orders500x10_WriteAndDump)->Unit(benchmark::kMillisecond);

void BM_Orders500x10_RecalculateTotals(benchmark::State& state) {
    const QList<Order> orders = readOrders(Json::parse(ordersText()));
    // The ids of the dishes with index 1, 105 and 250. Each occurs in five orders, 101 for
    // instance in orders 0, 100, 200, 300 and 400, so 15 of the 500 orders contain one of them.
    const QStringList included = {"101", "205", "350"};
    for (auto _ : state) {
        // Gathers all totals of one iteration, so that a single DoNotOptimize keeps the result of
        // every call in use.
        double sum = 0;
        for (const auto& o : orders)
            sum += o.recalculateTotal(included);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Orders500x10_RecalculateTotals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
