// The customer screen following the connection service: what one change
// notification costs on a screen showing a 200-dish menu (nothing changed,
// one dish changed, a new store status), what a new menu with one dish
// changed costs at 200 and at 1,000 dishes, and what a switch of the UI
// language costs, painting included. Offscreen, no store server.
#include "fed_station.h"
#include "platform/ui/page_stack.h"
#include "screens/customer/customer_screen.h"
#include "services/socket_service.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace talvorin;
using Json = nlohmann::ordered_json;

Json dishJson(int i, bool soldOut) {
    const QStringList& tabs = CustomerScreenState::categoryTabs();
    MenuItem m;
    m.id = QString::number(100 + i);
    m.category = tabs.at(i % tabs.size());
    m.price = 480 + 10 * (i % 40);
    m.names = LanguageMap{{"en", QStringLiteral("Dish number %1").arg(i)},
                          {"ja", QStringLiteral("料理 %1 番").arg(i)},
                          {"zh", QStringLiteral("菜品 %1").arg(i)},
                          {"zh-Hant", QStringLiteral("菜品 %1").arg(i)},
                          {"ko", QStringLiteral("요리 %1").arg(i)}};
    m.descriptions = LanguageMap{{"en", QStringLiteral("A house favourite, made to order.")},
                                 {"ja", QStringLiteral("ご注文を受けてからお作りします。")}};
    if (i % 5 == 0)
        m.discountPrice = m.price - 100;
    if (i % 7 == 0)
        m.options = QList<MenuOption>{
            MenuOption{QStringLiteral("size"),
                       LanguageMap{{"en", "Size"}},
                       {OptionChoice{QStringLiteral("S"), LanguageMap{{"en", "S"}}, std::nullopt},
                        OptionChoice{QStringLiteral("L"), LanguageMap{{"en", "L"}}, 100.0}}}};
    if (i % 11 == 0)
        m.availableWeekdays = QList<int>{1, 2, 3, 4, 5};
    if (soldOut)
        m.soldOutIndefinite = true;
    return m.toJson();
}

Json menuJson(int count, int soldOutDish) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(dishJson(i, i == soldOutDish));
    return list;
}

/// A screen with a menu of `dishes` dishes, a bound table and a store status
/// with notes, in a shown 1280 x 720 window.
struct Fixture : bench::FedStation {
    explicit Fixture(int dishCount)
        : FedStation({1280, 720}, std::nullopt, [](PreferenceStore& store) {
            store.setString(QStringLiteral("kiosk_table_id"), QStringLiteral("3"));
        }) {
        settle();
        screen = new CustomerScreen(*scope);
        frame->pageStack()->replaceRoot(screen);
        settle();
        socket->feed("store_status", status(true));
        socket->feed("menu_data", menuJson(dishCount, -1));
        settle();
        dishes = dishCount;
    }
    static Json status(bool open) {
        return Json{{"isOpen", open},
                    {"timezone", "Asia/Tokyo"},
                    {"categoryNotes",
                     {{"global", {{"en", "Prices include tax."}, {"ja", "税込価格です。"}}},
                      {"categories", {{"Dishes", {{"en", "Tell staff about allergies."}}}}}}}};
    }
    CustomerScreen* screen = nullptr;
    int dishes = 0;
};

Fixture& fixture(int dishes = 200) {
    return dishes == 1000 ? bench::sharedStation<Fixture, 1000>()
                          : bench::sharedStation<Fixture, 200>();
}

void report(benchmark::State& state, int refreshesBefore, int dishes = 200) {
    state.counters["refreshes_per_change"] =
        double(fixture(dishes).screen->refreshCount() - refreshesBefore) /
        double(state.iterations());
}

// A notification after which nothing on screen differs.
void BM_NotificationNothingChanged(benchmark::State& state) {
    Fixture& f = fixture();
    const int before = f.screen->refreshCount();
    for (auto _ : state) {
        f.socket->notify();
        f.settle();
    }
    report(state, before);
}
BENCHMARK(BM_NotificationNothingChanged)->Unit(benchmark::kMicrosecond);

// A burst of ten notifications in one turn of the event loop.
void BM_TenNotificationsInOneTurn(benchmark::State& state) {
    Fixture& f = fixture();
    const int before = f.screen->refreshCount();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            f.socket->notify();
        f.settle();
    }
    report(state, before);
}
BENCHMARK(BM_TenNotificationsInOneTurn)->Unit(benchmark::kMicrosecond);

// The store status changes (open and closed in turn: the app bar chip and
// the closed banner change).
void BM_StoreStatusChanged(benchmark::State& state) {
    Fixture& f = fixture();
    const int before = f.screen->refreshCount();
    bool open = false;
    for (auto _ : state) {
        f.socket->feed("store_status", Fixture::status(open));
        f.settle();
        open = !open;
    }
    f.socket->feed("store_status", Fixture::status(true));
    f.settle();
    report(state, before);
}
BENCHMARK(BM_StoreStatusChanged)->Unit(benchmark::kMicrosecond);

// A new menu in which one dish turned sold out (or back): the service reads
// all dishes (200 or 1,000), the screen updates one card. The payloads are
// built beforehand; the figure includes the service's reading.
void BM_MenuWithOneDishChanged(benchmark::State& state) {
    const int dishes = static_cast<int>(state.range(0));
    Fixture& f = fixture(dishes);
    const Json soldOut = menuJson(dishes, 7);
    const Json onSale = menuJson(dishes, -1);
    const int before = f.screen->refreshCount();
    bool flip = true;
    for (auto _ : state) {
        f.socket->feed("menu_data", flip ? soldOut : onSale);
        f.settle();
        flip = !flip;
    }
    f.socket->feed("menu_data", onSale);
    f.settle();
    report(state, before, dishes);
    state.counters["dishes"] = dishes;
}
BENCHMARK(BM_MenuWithOneDishChanged)->Arg(200)->Unit(benchmark::kMicrosecond);

// Switching the UI language between English and Japanese: every text of
// the screen and of all 200 cards changes.
void BM_LocaleSwitch(benchmark::State& state) {
    Fixture& f = fixture();
    bool japanese = true;
    for (auto _ : state) {
        f.scope->locale().setLocale(japanese ? AppLocale::ja() : AppLocale::en());
        f.settle();
        japanese = !japanese;
    }
    f.scope->locale().setLocale(AppLocale::en());
    f.settle();
}
BENCHMARK(BM_LocaleSwitch)->Unit(benchmark::kMillisecond);

// The 1,000-dish screen comes last, so that the figures above see one screen.
BENCHMARK(BM_MenuWithOneDishChanged)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return talvorin::bench::runOffscreen(argc, argv);
}
