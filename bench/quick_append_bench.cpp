// The quick-append station's work per refresh on a busy store: 300 dishes,
// 100 live orders of 10 lines each. A refresh works out the waiting counts,
// the full dish list, the chips and the dining tables; an open sheet works
// out its table targets for one dish.
#include "generated/app_localizations.h"
#include "screens/kitchen/quick_append_rules.h"

#include <benchmark/benchmark.h>

namespace {

using namespace talvorin;
namespace qa = quickappend;

// A fixed instant in place of the clock: the store's ages and the calls below all measure from it,
// so the orders are equally old in every run.
const DateTime kNow = DateTime::local(2026, 3, 1, 18, 0);

struct Store {
    QList<MenuItem> menu;
    QList<Order> orders;
    QHash<QString, DateTime> latest;
    SocketService::TableLinks links;

    Store() {
        const QStringList categories = {"Dishes", "Appetizer", "Desserts", "NonAlcoholicBeverages",
                                        "AlcoholicBeverages", "Others"};
        for (int i = 0; i < 300; ++i) {
            MenuItem m;
            m.id = QString::number(100 + i);
            m.price = 500 + i;
            m.category = categories[i % categories.size()];
            m.names = LanguageMap{{"en", QStringLiteral("Dish %1").arg(i)}};
            menu.append(m);
            if (i % 3 == 0)
                latest.insert(m.id, kNow.subtract(Duration::hours(i)));
        }
        for (int o = 0; o < 100; ++o) {
            Order order;
            order.id = QString::number(5000 + o);
            order.tableId = QString::number(1 + o);
            order.createdAt = kNow.subtract(Duration::minutes(90));
            order.updatedAt = kNow.subtract(Duration::minutes(5));
            for (int l = 0; l < 10; ++l) {
                OrderItem line;
                line.id = order.id + QStringLiteral("-%1").arg(l);
                line.menuItem = menu[(o * 7 + l * 13) % menu.size()];
                line.status = l % 3 == 0 ? OrderStatus::pending : OrderStatus::ready;
                order.items.append(line);
            }
            orders.append(order);
        }
        // Pairs tables 200 to 209, which have no order of their own, with tables 1 to 10, which
        // have one each.
        for (int c = 0; c < 10; ++c)
            links.push_back({QString::number(200 + c), QString::number(1 + c)});
    }
};

void BM_ScreenRefresh(benchmark::State& state) {
    const Store store;
    const AppLocalizations& l10n = AppLocalizations::of(AppLocale::en());
    for (auto _ : state) {
        const auto unfinished = qa::unfinishedCounts(store.orders, kNow);
        // Needs the counts of the step before, as the filter below does; both have to come from
        // the same orders and instant.
        const qa::DishList list =
            qa::fullDishList(store.orders, store.menu, store.latest, unfinished, kNow);
        auto listed = qa::search(qa::dishesOf(list, unfinished, "all"), "dish 1", AppLocale::en());
        auto chips = qa::categoryEntries(store.menu, l10n);
        const int dining = qa::diningTableCount(store.orders, store.links, kNow);
        benchmark::DoNotOptimize(listed);
        benchmark::DoNotOptimize(chips);
        benchmark::DoNotOptimize(dining);
    }
}
BENCHMARK(BM_ScreenRefresh)->Unit(benchmark::kMicrosecond);

void BM_SheetTargets(benchmark::State& state) {
    const Store store;
    for (auto _ : state) {
        // Dish 107 is in five orders: pending at tables 2 and 71, ready at tables 30, 43 and 84,
        // so the call meets both states.
        auto targets = qa::tableTargets(store.orders, store.links, "107", kNow);
        benchmark::DoNotOptimize(targets);
    }
}
BENCHMARK(BM_SheetTargets)->Unit(benchmark::kMicrosecond);

} // namespace

// The macro supplies main and creates no Qt application object; a benchmark added here that needs
// one has to bring its own main.
BENCHMARK_MAIN();
