/*
 * Turns menu items, cart entries and order times into plain values for the dish grid: chip keys,
 * the filtered and sorted dishes, sizes in pixels and the finished texts of one card. Chip keys
 * and the dish filter both use trimmed categories, so a key from categoryChips() can be passed
 * straight to gridDishes(), which tests each item with dishMatches() before sorting. No function
 * keeps state between calls apart from two constant lists built on first use. The print menu at
 * the end is separate from the grid and maps entry values to print settings.
 */
#include "screens/waiter/server_dish_rules.h"

#include "generated/app_localizations.h"
#include "models/id_order.h"
#include "models/money.h"
#include "screens/waiter/server_texts.h"
#include "widgets/app_network_image.h"
#include "widgets/menu_grid_rules.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace talvorin::waiter {

namespace {

// The array's order is the chip order after "All". It is returned by reference to one static
// array, so the begin() and end() that categoryChips() takes from separate calls belong together.
const std::array<QString, 7>& knownCategories() {
    static const std::array<QString, 7> keys = {
        QStringLiteral("Dishes"),
        QStringLiteral("Appetizer"),
        QStringLiteral("Desserts"),
        QStringLiteral("NonAlcoholicBeverages"),
        QStringLiteral("AlcoholicBeverages"),
        QStringLiteral("BottledAlcohol"),
        QStringLiteral("Others"),
    };
    return keys;
}

// Lower-cases only the stored texts, so the caller must pass a needle that is already lower-case.
// A map without entries gives false, even for an empty needle.
bool anyTextContains(const LanguageMap& map, const QString& lowerNeedle) {
    return std::any_of(map.begin(), map.end(), [&](const LanguageMap::Entry& e) {
        return e.second.toLower().contains(lowerNeedle);
    });
}

} // namespace

// For the categories "Soup", "Desserts", " Soup ", "Dishes" the result is "All", "Dishes",
// "Desserts", "Soup".
QStringList categoryChips(const QList<MenuItem>& menu) {
    QStringList seen;
    // Holds every category found in the menu, not just the seven fixed ones; the list beside it
    // keeps the order of first appearance, which a hash set would lose.
    QSet<QString> known;
    for (const MenuItem& item : menu) {
        const QString category = item.category.trimmed();
        if (category.isEmpty() || known.contains(category))
            continue;
        known.insert(category);
        seen.append(category);
    }
    QStringList chips{kAllCategory};
    for (const QString& key : knownCategories()) {
        if (known.contains(key))
            chips.append(key);
    }
    // The fixed keys already have their chips from the loop above and are skipped here.
    for (const QString& category : seen) {
        if (std::find(knownCategories().begin(), knownCategories().end(), category) ==
            knownCategories().end())
            chips.append(category);
    }
    return chips;
}

QString categoryLabel(const QString& key, const AppLocalizations& l10n) {
    return key == kAllCategory ? l10n.all() : localizedCategory(key, l10n);
}

bool dishMatches(const MenuItem& item, const QString& category, const QString& query) {
    if (category != kAllCategory && item.category.trimmed() != category)
        return false;
    if (query.isEmpty())
        return true;
    QString q = query.toLower();
    // Only one "#" goes: "#10" becomes "10", which begins the id "101" but not "210". A lone "#"
    // leaves an empty prefix, which the id test below accepts.
    if (q.startsWith(QLatin1Char('#')))
        q.remove(0, 1);
    if (item.id.toLower().startsWith(q))
        return true;
    if (anyTextContains(item.names, q))
        return true;
    // The preparation texts are optional, so their presence is checked before they are read.
    return item.practice && anyTextContains(*item.practice, q);
}

bool dishBefore(const MenuItem& a, const std::optional<DateTime>& aTime, const MenuItem& b,
                const std::optional<DateTime>& bTime) {
    // Equal times must fall through to the id comparison. With A ordered at 12:30, B at 12:10 and
    // C never, the order is A, B, C.
    if (aTime && bTime && *aTime != *bTime)
        return *aTime > *bTime;
    if (aTime.has_value() != bTime.has_value())
        return aTime.has_value();
    return idLess(a.id, b.id);
}

// The entries point into `menu` while sorting, and items are copied only once their place is
// settled. An empty `latest` function is allowed: no dish then has a time and the ids alone
// decide.
QList<MenuItem> gridDishes(const QList<MenuItem>& menu, const QString& category,
                           const QString& query, const LatestOrderTime& latest) {
    struct Entry {
        const MenuItem* item;
        std::optional<DateTime> time;
        IdSortKey key;
    };
    std::vector<Entry> shown;
    shown.reserve(std::size_t(menu.size()));
    for (const MenuItem& item : menu) {
        if (dishMatches(item, category, query))
            shown.push_back({&item, latest ? latest(item.id) : std::nullopt, IdSortKey(item.id)});
    }
    // The same order as dishBefore, with each id's key worked out once.
    std::stable_sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) {
        // A change to this comparison or to dishBefore() has to be made in both, or the two orders
        // drift apart.
        if (a.time && b.time && *a.time != *b.time)
            return *a.time > *b.time;
        if (a.time.has_value() != b.time.has_value())
            return a.time.has_value();
        return a.key < b.key;
    });
    QList<MenuItem> dishes;
    dishes.reserve(qsizetype(shown.size()));
    for (const Entry& e : shown)
        dishes.append(*e.item);
    return dishes;
}

QString emptyGridText(const QString& query, const AppLocale& locale) {
    if (query.isEmpty())
        return text(Text::noCategoryDishes, locale);
    return text(Text::dishCodeNotFound, locale, "code", query);
}

int dishGridColumns(int width) {
    return menuGridColumns(width);
}

// For 1050 pixels and 3 columns: (1050 − 16 − 16) ÷ 3 gives 339. A column count below 1 is taken
// as 1, which avoids dividing by zero, and a width smaller than the spacing gives 0.
int dishCardWidth(int width, int columns) {
    columns = std::max(1, columns);
    return std::max(0, (width - 2 * kDishGridSpacing - (columns - 1) * kDishGridSpacing) / columns);
}

// A card of 339 pixels gets a picture of 229; one of 200 is raised from 90 to 120, one of 400 cut
// from 290 to 240.
int dishPictureWidth(int cardWidth) {
    return std::clamp(cardWidth - 110, 120, 240);
}

QString formatRecentOrderTime(const DateTime& at, const DateTime& now) {
    // Negative when `at` lies ahead of `now`, which the first test catches as well. The tests run
    // from the smallest unit up, so 90 seconds passes the first and reads as 1 minute.
    const Duration elapsed = now.difference(at);
    if (elapsed.inSeconds() < 60)
        return QStringLiteral("刚刚");
    if (elapsed.inMinutes() < 60)
        return QString::number(elapsed.inMinutes()) + QStringLiteral("分钟前");
    if (elapsed.inHours() < 24)
        return QString::number(elapsed.inHours()) + QStringLiteral("小时前");
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(at.month()) + QLatin1Char('/') + two(at.day()) + QLatin1Char(' ') + two(at.hour()) +
           QLatin1Char(':') + two(at.minute());
}

DishCardView dishCardView(const MenuItem& item, const QList<CartItem>& cart,
                          const std::optional<DateTime>& lastOrdered, const DateTime& now,
                          const AppLocale& locale, const AppLocalizations& l10n) {
    DishCardView v;
    v.id = item.id;
    v.name = item.getName(locale);
    v.imageUrl = item.imageUrl;
    if (!item.imageUrl.isEmpty())
        v.fallbackUrl = AppNetworkImage::defaultFallbackFor(item.imageUrl);
    v.drink = isDrink(item);
    v.soldOut = item.isSoldOutAt(now);
    v.withOptions = item.options && !item.options->isEmpty();
    v.inCart = int(std::count_if(cart.begin(), cart.end(),
                                 [&](const CartItem& e) { return e.item.id == item.id; }));
    v.price = money::yen(item.discountPrice.value_or(item.price));
    // A price of 1000 with a discount price of 800 shows both. A discount price equal to or above
    // the price is still the one shown, but nothing is struck through.
    if (item.discountPrice && *item.discountPrice < item.price)
        v.struckPrice = money::yen(item.price);
    // Stored as text, so this field differs between two refreshes only when its wording does.
    if (lastOrdered)
        v.lastOrdered = formatRecentOrderTime(*lastOrdered, now);
    if (v.drink)
        v.drinkTag = l10n.drinks();
    v.optionsText = text(Text::selectSpecs, locale);
    v.soldOutText = text(Text::soldOutBadge, locale);
    return v;
}

// Each value here has a branch in printChoice(); a new one needs its branch there too, or it
// yields no choice.
const QStringList& printMenuValues() {
    static const QStringList values = {"ja_direct", "default", "ja", "zh_Hans",
                                       "zh_Hant",   "en",      "ko", "select_printer"};
    return values;
}

std::optional<PrintChoice> printChoice(const QString& value) {
    if (value == QLatin1String("ja_direct") || value == QLatin1String("ja"))
        return PrintChoice{QStringLiteral("ja"), std::nullopt, false};
    // An empty choice, with no language and no forced selection, is a valid result and differs
    // from the nullopt returned for an unknown value.
    if (value == QLatin1String("default"))
        return PrintChoice{};
    if (value == QLatin1String("zh_Hans"))
        return PrintChoice{QStringLiteral("zh"), std::nullopt, false};
    if (value == QLatin1String("zh_Hant"))
        return PrintChoice{QStringLiteral("zh"), QStringLiteral("Hant"), false};
    if (value == QLatin1String("en") || value == QLatin1String("ko"))
        return PrintChoice{value, std::nullopt, false};
    if (value == QLatin1String("select_printer"))
        return PrintChoice{std::nullopt, std::nullopt, true};
    return std::nullopt;
}

} // namespace talvorin::waiter
