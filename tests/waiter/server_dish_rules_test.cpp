// The menu side of the table order screen without widgets: the category
// chips, the grid's filter and its total order, the grid's figures by width,
// the last-ordered text at a fixed "now", and what one dish card shows.
#include "generated/app_localizations.h"
#include "screens/waiter/server_dish_rules.h"
#include "support/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace talvorin::waiter {
namespace {

using test::dish;
using test::entry;

// Noon on 7 March 2026, local time. The ages in these tests are subtracted from it and none is
// measured against the real clock. The dates "03/06" and "03/04" further down are worked out from
// this value and change with it.
const DateTime kNow = DateTime::local(2026, 3, 7, 12, 0);

// Reduces a grid to its ids and keeps their order, so one comparison checks both which dishes are
// there and how they are sorted.
QStringList ids(const QList<MenuItem>& dishes) {
    QStringList out;
    for (const MenuItem& m : dishes)
        out.append(m.id);
    return out;
}

TEST(ServerDishRules, ChipsPutTheKnownCategoriesFirstThenTheOthersInMenuOrder) {
    // The menu has Others before Appetizer, yet the chips must not follow it there. Drinks and
    // Specials come after the fixed ones in order of first appearance. The blanks around Specials
    // are trimmed, the second Drinks adds no chip, and neither do dish 4 with no category and dish
    // 8 with only blanks.
    QList<MenuItem> menu = {dish("1", 100, "Drinks"),      dish("2", 100, "Dishes"),
                            dish("3", 100, " Specials  "), dish("4", 100, ""),
                            dish("5", 100, "Drinks"),      dish("6", 100, "Others"),
                            dish("7", 100, "Appetizer"),   dish("8", 100, "  ")};
    EXPECT_EQ(categoryChips(menu),
              (QStringList{"All", "Dishes", "Appetizer", "Others", "Drinks", "Specials"}));
    EXPECT_EQ(categoryChips({}), QStringList{"All"});

    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    // A label need not resemble its key: "Desserts" reads "Dim Sum". Filters and comparisons
    // therefore have to work on the key.
    EXPECT_EQ(categoryLabel("Desserts", en), "Dim Sum");
    EXPECT_EQ(categoryLabel("Appetizer", en), "Appetizers");
    EXPECT_EQ(categoryLabel("All", en), "All");
    EXPECT_EQ(categoryLabel("Specials", en), "Specials") << "any other key shows itself";
}

TEST(ServerDishRules, TheFilterMatchesCategoryThenIdPrefixOrNameOrPreparationText) {
    QList<MenuItem> menu = {dish("1", 100),  dish("2", 100),   dish("12", 100),
                            dish("20", 100), dish("215", 100), dish("3", 100, "Drinks")};
    // The index is a place in the list, not an id: menu[4] is dish 215, and below it menu[1] is 2,
    // menu[2] is 12 and menu[5] is 3.
    menu[4].category = "Dishes ";
    menu[1].names = LanguageMap{{"en", "Beef Bowl"}, {"ja", "牛丼"}};
    // This replaces the name the helper gave dish 12. The query "2" expects 12 to stay out, so its
    // name must not contain a 2.
    menu[2].names = LanguageMap{{"en", "Gyoza"}};
    // The "x1" matters: it is how "#1" finds dish 3, whose id does not begin with 1.
    menu[5].practice = LanguageMap{{"zh", "少冰 x1"}};
    struct Case {
        QString category;
        QString query;
        QStringList shown;
        const char* guards;
    } cases[] = {
        {"All", "", {"1", "2", "12", "20", "215", "3"}, "no filter"},
        {"Dishes", "", {"1", "2", "12", "20", "215"}, "a trailing blank on the category"},
        {"All", "2", {"2", "20", "215"}, "ids that begin with 2, not 12"},
        {"All", "#1", {"1", "12", "215", "3"}, "# dropped; 215 and 3 by their texts"},
        {"All", "#", {"1", "2", "12", "20", "215", "3"}, "a lone # matches every dish"},
        {"Dishes", "#", {"1", "2", "12", "20", "215"}, "a lone # within the category"},
        {"All", "BEEF", {"2"}, "names ignore case"},
        {"All", "牛", {"2"}, "a name in any language"},
        {"All", "少冰", {"3"}, "a preparation text"},
        {"Drinks", "beef", {}, "both must hold"},
        {"Gone", "", {}, "a category no dish has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        QStringList shown;
        for (const MenuItem& m : menu) {
            if (dishMatches(m, c.category, c.query))
                shown.append(m.id);
        }
        // Both lists are sorted as text, which puts "12" before "2". That is fine here because
        // only membership is checked; the order of the grid has its own test.
        std::sort(shown.begin(), shown.end());
        QStringList expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

TEST(ServerDishRules, TheGridOrderIsTotalLatestOrderedFirstThenIdsNumbersBeforeText) {
    // Dishes 5 and B1 share one time on purpose, so that their order can come only from the id
    // rule.
    QHash<QString, DateTime> ordered{{"77", kNow.subtract(Duration::minutes(5))},
                                     {"5", kNow.subtract(Duration::hours(1))},
                                     {"B1", kNow.subtract(Duration::hours(1))}};
    // An empty result means the dish was not ordered before. The lambda holds the hash by
    // reference, so the hash has to outlive every call.
    const LatestOrderTime latest = [&](const QString& id) -> std::optional<DateTime> {
        if (ordered.contains(id))
            return ordered.value(id);
        return std::nullopt;
    };
    QList<MenuItem> menu;
    for (const char* id : {"A2", "10", "1a", "9", "B1", "5", "77", "010", "2"})
        menu.append(dish(id, 100));
    // 77 was ordered at 11:55, 5 and B1 at 11:00, and the other six have no time. "010" and "10"
    // are equal as numbers, so a further tie-break must put "010" first; without one their order
    // would depend on the menu. "1a" is not a number and follows 10.
    const QStringList expected = {"77", "5", "B1", "2", "9", "010", "10", "1a", "A2"};
    EXPECT_EQ(ids(gridDishes(menu, "All", "", latest)), expected)
        << "5 minutes ago, then equal times by id; never ordered: 9 before 10, 10 before A2";

    // Any order of the menu gives the same grid: the order is total.
    std::mt19937 shuffle(7);
    // The seed is fixed, so a failing round comes back on the next run. The ASSERT ends the test
    // at the first wrong round instead of reporting the same fault up to twenty times.
    for (int round = 0; round < 20; ++round) {
        std::shuffle(menu.begin(), menu.end(), shuffle);
        ASSERT_EQ(ids(gridDishes(menu, "All", "", latest)), expected) << "round " << round;
    }
    // Both times are empty, so the ids decide. As text "10" would come before "9"; the pair of
    // checks shows they are compared as numbers.
    EXPECT_TRUE(dishBefore(dish("9", 1), {}, dish("10", 1), {}));
    EXPECT_FALSE(dishBefore(dish("10", 1), {}, dish("9", 1), {}));
    EXPECT_TRUE(dishBefore(dish("10", 1), {}, dish("A2", 1), {}));
    // A standard sort requires a comparison that is false for equal elements; with any other its
    // behaviour is undefined.
    EXPECT_FALSE(dishBefore(dish("A2", 1), {}, dish("A2", 1), {})) << "irreflexive";
}

TEST(ServerDishRules, TheGridFiguresFollowTheWidth) {
    struct Case {
        int width;
        // The rows sit on both sides of the steps: 699 gives one column and 700 two, 1049 two and
        // 1050 three. Below 700 there is still one column, even at 200.
        int columns;
        // The figures fit 16 off the width, 8 between neighbouring cards, and the rest divided and
        // rounded down. For 1050 and 3 columns: 1050 - 16 - 2 * 8 = 1018, and 1018 / 3 gives 339.
        int card;
        // The figures fit the card less 110, held between 120 and 240. A card of 338 gives 228,
        // one of 484 would give 374 and is cut to 240, and one of 184 would give 74 and is raised
        // to 120.
        int picture;
    } cases[] = {
        {500, 1, 484, 240},  {699, 1, 683, 240},  {700, 2, 338, 228}, {1049, 2, 512, 240},
        {1050, 3, 339, 229}, {1400, 4, 340, 230}, {300, 1, 284, 174}, {200, 1, 184, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(dishGridColumns(c.width), c.columns);
        // This takes the expected column count, not the computed one, so a wrong count does not
        // also fail the card and picture checks.
        const int card = dishCardWidth(c.width, c.columns);
        EXPECT_EQ(card, c.card);
        EXPECT_EQ(dishPictureWidth(card), c.picture);
    }
}

TEST(ServerDishRules, TheLastOrderedTextCountsWholeUnitsAndFallsBackToTheDate) {
    struct Case {
        // A negative age is an order stamped after "now", as when two clocks differ; it must read
        // as just now, not as a negative count.
        Duration ago;
        // Units are cut off, not rounded: 59 minutes 59 seconds is still 59 minutes. From 24 hours
        // on the date is shown: 3 days, 2 hours and 55 minutes before noon on 7 March is 09:05 on
        // 4 March.
        QString text;
    } cases[] = {
        {Duration::seconds(-30), "刚刚"},
        {Duration::seconds(59), "刚刚"},
        {Duration::seconds(60), "1分钟前"},
        {Duration::minutes(59) + Duration::seconds(59), "59分钟前"},
        {Duration::minutes(60), "1小时前"},
        {Duration::hours(23) + Duration::minutes(59), "23小时前"},
        {Duration::hours(24), "03/06 12:00"},
        {Duration::days(3) + Duration::hours(2) + Duration::minutes(55), "03/04 09:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(formatRecentOrderTime(kNow.subtract(c.ago), kNow), c.text);
    }
}

TEST(ServerDishRules, TheCardShowsPricesCountsAndStates) {
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    struct Case {
        // The base price is 1000. It is struck out only beside a lower discount: 800 strikes it,
        // while 1000 and 1200 are shown alone.
        std::optional<double> discount;
        QString price;
        QString struck;
    } prices[] = {
        {std::nullopt, "¥1000", ""},
        {800, "¥800", "¥1000"},
        {1000, "¥1000", ""},
        {1200, "¥1200", ""},
    };
    for (const Case& c : prices) {
        MenuItem m = dish("20", 1000);
        m.discountPrice = c.discount;
        const DishCardView v = dishCardView(m, {}, {}, kNow, AppLocale::en(), en);
        EXPECT_EQ(v.price, c.price);
        EXPECT_EQ(v.struckPrice, c.struck);
    }

    MenuItem ramen = test::dishWithOptions("12");
    // Three of the four entries are ramen and differ in choices or flag, and dish 13 must not
    // count. The count therefore goes by dish id, not by equal entries.
    const QList<CartItem> cart = {entry(ramen, {{"spice", "hot"}}), entry(dish("13", 1)),
                                  entry(ramen, {{"spice", "mild"}}), entry(ramen, {}, true)};
    DishCardView v = dishCardView(ramen, cart, kNow.subtract(Duration::minutes(5)), kNow,
                                  AppLocale::ja(), AppLocalizations::of(AppLocale::ja()));
    EXPECT_EQ(v.inCart, 3) << "entries of the dish whatever their choices and flags";
    EXPECT_TRUE(v.withOptions);
    // The card is built in Japanese, yet this text is the same as in the test of
    // formatRecentOrderTime, which takes no locale.
    EXPECT_EQ(v.lastOrdered, "5分钟前");
    EXPECT_EQ(v.name, "#12 料理12");
    EXPECT_FALSE(v.drink);
    EXPECT_TRUE(v.drinkTag.isEmpty());

    MenuItem tea = dish("305", 300, "Tea");
    tea.soldOutIndefinite = true;
    tea.imageUrl = "https://store.example/menu/tea.webp";
    v = dishCardView(tea, {}, {}, kNow, AppLocale::en(), en);
    // The category here is "Tea", so the drink mark and its tag have to come from the id 305.
    EXPECT_TRUE(v.drink) << "an id from 300 to 499";
    EXPECT_EQ(v.drinkTag, "Drinks");
    EXPECT_TRUE(v.soldOut);
    EXPECT_EQ(v.soldOutText, "Sold Out");
    // The address is cut at "/menu/" and the default picture's path is put after what is left.
    EXPECT_EQ(v.fallbackUrl, "https://store.example/menu/default.webp");
    tea.imageUrl = "https://cdn.example/tea.png";
    EXPECT_EQ(dishCardView(tea, {}, {}, kNow, AppLocale::en(), en).fallbackUrl,
              "https://cdn.example/tea.png/menu/default.webp")
        << "an address without /menu/ keeps all of itself";
}

TEST(ServerDishRules, AnEmptyGridNamesTheSearchTextOrSaysNoDishes) {
    EXPECT_EQ(emptyGridText("", AppLocale::en()), "No dishes found");
    EXPECT_EQ(emptyGridText("99", AppLocale::en()), "Dish code \"99\" not found");
    // The text is quoted as typed: the # that the filter drops stays in the message.
    EXPECT_EQ(emptyGridText("#99", AppLocale::en()), "Dish code \"#99\" not found");
}

TEST(ServerDishRules, EveryPrintMenuEntryPrintsInItsLanguage) {
    struct Case {
        QString value;
        // zh_Hans and zh_Hant share "zh" and differ only in the second value. "default" and
        // "select_printer" both name no language, and only the last flag tells them apart.
        PrintChoice choice;
    } cases[] = {
        {"ja_direct", {"ja", std::nullopt, false}},
        {"default", {std::nullopt, std::nullopt, false}},
        {"ja", {"ja", std::nullopt, false}},
        {"zh_Hans", {"zh", std::nullopt, false}},
        {"zh_Hant", {"zh", "Hant", false}},
        {"en", {"en", std::nullopt, false}},
        {"ko", {"ko", std::nullopt, false}},
        {"select_printer", {std::nullopt, std::nullopt, true}},
    };
    // Filled in the order of the table, which makes the table the expected menu order too. A new
    // print entry needs a row here at its place in the menu.
    QStringList values;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        values.append(c.value);
        // The result is an optional, and reading an empty one on the next line would be undefined,
        // so the test stops here first.
        ASSERT_TRUE(printChoice(c.value));
        EXPECT_EQ(*printChoice(c.value), c.choice);
    }
    EXPECT_EQ(printMenuValues(), values);
    // An unknown value gives no choice at all instead of falling back to "default".
    EXPECT_FALSE(printChoice("fr"));
}

} // namespace
} // namespace talvorin::waiter
