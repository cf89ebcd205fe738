// The kitchen display's dialog rules without pixels: which tickets a preview
// makes for each station role, the printing language, and which dishes show
// a recipe and under which label.
#include "kitchen_fixtures.h"
#include "screens/kitchen/kitchen_dialog_rules.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

using test::kitchenDish;
using test::kline;
using test::korder;

// The category string is all that sets this dish apart from a plain kitchenDish(id); the cases
// below expect its lines on the bar's ticket.
MenuItem barDish(const QString& id) {
    return kitchenDish(id, "AlcoholicBeverages");
}

// The id is rewritten after the dish is built, so adjustment("fee") has the id "adj_fee" as well
// as the category "Adjustment".
MenuItem adjustment(const QString& id) {
    MenuItem m = kitchenDish(id, "Adjustment");
    m.id = "adj_" + id;
    return m;
}

// Keeps the lines in ticket order, so comparing two of these lists checks the order of the lines
// and not just which ones are there.
QStringList lineIds(const Order& ticket) {
    QStringList ids;
    for (const OrderItem& l : ticket.items)
        ids << l.id;
    return ids;
}

TEST(KitchenTicketsTest, EachRoleGetsItsTicketsKitchenBeforeBarElseTheWholeOrder) {
    const OrderItem gyoza = kline("k1", kitchenDish("101"));
    const OrderItem ramen = kline("k2", kitchenDish("102"));
    const OrderItem beer = kline("b1", barDish("350"));
    const OrderItem fee = kline("a1", adjustment("fee"));
    struct Case {
        const char* name;
        QList<OrderItem> lines;
        QString role;
        // One inner list of line ids per expected ticket, in printing order. {{}} means one ticket
        // without lines, which is not the same as no ticket.
        QList<QStringList> tickets;
    };
    // In the "manager" case the lines come in as b1, k1, a1, k2 and leave as {k1, k2} and {b1}:
    // the beer entered first still goes second, and the fee is dropped because other lines made a
    // ticket. The fee stays only where the whole order is the fallback, as in {k1, a1} at the bar.
    const Case cases[] = {
        {"mixed order at the kitchen: its kitchen lines only", {gyoza, beer, ramen}, "kitchen",
         {{"k1", "k2"}}},
        {"mixed order at the bar: its bar lines only", {gyoza, beer, ramen}, "drink", {{"b1"}}},
        {"mixed order on a station of every line: kitchen first, then bar",
         {beer, gyoza, fee, ramen}, "manager", {{"k1", "k2"}, {"b1"}}},
        {"the bar, an order without drinks: the whole order", {gyoza, fee}, "drink",
         {{"k1", "a1"}}},
        {"the kitchen, drinks only: the whole order", {beer}, "kitchen", {{"b1"}}},
        {"adjustments only: the whole order", {fee}, "all_in_one", {{"a1"}}},
        {"kitchen lines and an adjustment elsewhere: the kitchen ticket without it",
         {gyoza, fee}, "cashier", {{"k1"}}},
        {"no line at all: the whole (empty) order", {}, "kitchen", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are filled so that a ticket built from its lines alone would fail the
        // comparisons below. The total is repeated on each ticket, not split: both tickets of a
        // mixed order carry 1234.
        Order order = korder("o1", "5", c.lines, QString("Aiko"));
        order.message = QString("no onions");
        order.total = 1234;
        const QList<Order> tickets = kitchen::ticketsForRole(order, c.role);
        // Has to stop the test on a mismatch, since the loop indexes c.tickets with the positions
        // of the actual tickets.
        ASSERT_EQ(tickets.size(), c.tickets.size());
        for (int i = 0; i < tickets.size(); ++i) {
            EXPECT_EQ(lineIds(tickets[i]), c.tickets[i]) << "ticket " << i;
            // A ticket keeps everything but the lines.
            EXPECT_EQ(tickets[i].id, order.id);
            EXPECT_EQ(tickets[i].tableId, order.tableId);
            EXPECT_EQ(tickets[i].customerName, order.customerName);
            EXPECT_EQ(tickets[i].message, order.message);
            EXPECT_EQ(tickets[i].total, order.total);
        }
    }
}

TEST(KitchenTicketsTest, ThePrintingLanguageIsTheScreensWithHantOnlyForTraditional) {
    struct Case {
        AppLocale locale;
        kitchen::PrintingLanguage expected;
    };
    // Only the script Hant survives: zh with Hans gives the same result as zh with no script at
    // all.
    const Case cases[] = {
        {AppLocale::en(), {"en", std::nullopt}},
        {AppLocale::ja(), {"ja", std::nullopt}},
        {AppLocale::ko(), {"ko", std::nullopt}},
        {AppLocale::zh(), {"zh", std::nullopt}},
        {AppLocale::zhHant(), {"zh", QString("Hant")}},
        {AppLocale("zh", "Hans"), {"zh", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.toString().toStdString());
        EXPECT_EQ(kitchen::printingLanguageOf(c.locale), c.expected);
    }
}

TEST(KitchenRecipeTest, TheLiveMenuEntryWinsOverTheLinesCopyAndTheLanguageFallsBackToEnglish) {
    MenuItem soup = kitchenDish("120");
    // Copied before the recipe is set, so two versions of dish 120 exist: the line's copy without
    // a recipe and the menu's entry with one.
    MenuItem liveSoup = soup;
    liveSoup.practice = LanguageMap{{"en", "Simmer 20 min.\nSalt last."}};
    MenuItem rice = kitchenDish("121");
    rice.practice = LanguageMap{{"ja", "炊く"}};
    MenuItem plain = kitchenDish("122");
    // Dish 121 is on the menu without the Japanese recipe that its line's copy has, and 122 is
    // missing from the menu.
    const QList<MenuItem> menu = {liveSoup, kitchenDish("121")};

    EXPECT_EQ(kitchen::recipeItem(menu, soup).practice, liveSoup.practice);
    EXPECT_EQ(kitchen::recipeItem(menu, plain).id, "122") << "not on the menu: the line's copy";

    auto cardOf = [](const MenuItem& dish) {
        KitchenDishGroup card;
        card.menuItem = dish;
        return card;
    };
    // Dish 120 has two cards; the result is a set of ids, so it still counts once.
    const std::vector<KitchenDishGroup> cards = {cardOf(soup), cardOf(rice), cardOf(plain),
                                                 cardOf(soup)};
    struct Case {
        AppLocale locale;
        QSet<QString> ids;
    };
    // With ja, 120 passes through the English text of its menu entry, 121 fails because its menu
    // entry hides the line's recipe, and 122 has no recipe anywhere.
    const Case cases[] = {
        // The menu's rice has no practice: its entry wins, so no recipe.
        {AppLocale::ja(), {"120"}},
        {AppLocale::ko(), {"120"}},
        {AppLocale::zhHant(), {"120"}},
        {AppLocale::en(), {"120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.toString().toStdString());
        EXPECT_EQ(kitchen::recipeDishIds(cards, menu, c.locale), c.ids);
    }
    // The result turns round without a menu: the line's copy of 120 has no recipe, while the one
    // of 121 has its Japanese text.
    EXPECT_EQ(kitchen::recipeDishIds(cards, {}, AppLocale::ja()), (QSet<QString>{"121"}))
        << "without a menu the lines' copies tell";
}

// The label is chosen from the language code alone, with no script passed in, and a language
// without a label of its own, such as fr, gets the English one.
TEST(KitchenRecipeTest, TheLabelFollowsTheLanguageBothChineseScriptsAlike) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "制作方法"}, {"ja", "作り方"}, {"ko", "만드는 방법"}, {"en", "Recipe"}, {"fr", "Recipe"}};
    for (const auto& [language, label] : cases)
        EXPECT_EQ(kitchen::recipeLabel(language), QString::fromUtf8(label)) << language;
}

} // namespace
} // namespace talvorin
