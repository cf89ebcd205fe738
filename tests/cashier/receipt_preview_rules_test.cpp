// The receipt preview's language choice, its ticket split and which render
// may publish its pictures.
#include "cashier_fixtures.h"
#include "screens/cashier/receipt_preview_rules.h"

using namespace talvorin;
using namespace talvorin::cashier;
using namespace talvorin::test;

namespace {

// Builds the same one-dish order each time, so that cases differ only in the two codes. Either
// code may be absent, which is not the same as an empty text.
Order inLanguage(std::optional<QString> lang, std::optional<QString> script) {
    Order o = orderOf("1024", "3", {lineOf("a", dish("101", 800))});
    o.languageCode = std::move(lang);
    o.scriptCode = std::move(script);
    return o;
}

TEST(ReceiptPreviewLanguage, EveryEntrySetsItsCodesAndSimplifiedIsAChoiceOfItsOwn) {
    // Most explicit choices below are tried on this order, because its Hant script would show up
    // in the result if a choice let the order's own codes through.
    const Order traditional = inLanguage("zh", "Hant");
    // One row of the table: the dropdown entry, the order it is applied to and the codes expected.
    // The last field only names the row when it fails.
    struct Case {
        const char* option;
        Order order;
        PrintLanguage codes;
        const char* guards;
    } cases[] = {
        {"default", inLanguage(std::nullopt, std::nullopt), {"ja", std::nullopt},
         "an order without a language previews in Japanese"},
        {"default", traditional, {"zh", QString("Hant")}, "the order's own script"},
        {"default", inLanguage("fr", std::nullopt), {"fr", std::nullopt},
         "an unknown code is rendered as it is"},
        {"zh_Hans", traditional, {"zh", QString("Hans")},
         "Simplified names its script, so the order's Traditional cannot return"},
        {"zh_Hant", inLanguage("ja", std::nullopt), {"zh", QString("Hant")}, "Traditional"},
        {"ja", traditional, {"ja", std::nullopt}, "Japanese"},
        {"en", traditional, {"en", std::nullopt}, "English"},
        {"ko", traditional, {"ko", std::nullopt}, "Korean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " — " + c.guards);
        // The comparison covers the script too. Choosing "ja" for the Traditional order must give
        // no script at all, not "ja" with a leftover Hant.
        EXPECT_EQ(previewLanguageOf(QString::fromUtf8(c.option), c.order), c.codes);
    }
    // The label follows the same fallback as the preview: no language reads as Japanese. Chinese
    // without a script reads as Simplified, and a code without a name of its own is shown as it
    // is.
    EXPECT_EQ(orderLanguageLabel(inLanguage(std::nullopt, std::nullopt)), "日本語");
    EXPECT_EQ(orderLanguageLabel(traditional), "繁體中文");
    EXPECT_EQ(orderLanguageLabel(inLanguage("zh", std::nullopt)), "简体中文");
    EXPECT_EQ(orderLanguageLabel(inLanguage("fr", std::nullopt)), "fr");
    // List equality compares position by position, so this fixes the order of the dropdown entries
    // as well as their set.
    EXPECT_EQ(previewLanguageOptions(),
              (QList<QString>{"default", "ja", "zh_Hans", "zh_Hant", "en", "ko"}));
}

TEST(ReceiptPreviewTickets, KitchenPreviewsSplitOnlyWhenBothKindsAreThere) {
    const OrderItem food = lineOf("f", dish("101", 800));
    const OrderItem drink = lineOf("d", dish("350", 500));
    const OrderItem fee = lineOf("x", adjustment("fee", 300));
    auto lineIds = [](const Order& o) {
        QStringList ids;
        for (const OrderItem& l : o.items)
            ids << l.id;
        return ids;
    };
    // The lines are mixed on purpose: the drink comes first and the fee sits between the two
    // dishes. A split that cut the list at one point, instead of picking lines by kind, would
    // fail.
    const Order both = orderOf("1", "3", {drink, food, fee, lineOf("f2", dish("102", 600))});
    const QList<Order> split = ticketOrders(both, true);
    // Indexing the list below is valid only with two tickets, hence an assertion that ends the
    // test.
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(lineIds(split[0]), (QStringList{"f", "f2"})) << "kitchen ticket first";
    EXPECT_EQ(lineIds(split[1]), QStringList{"d"}) << "adjustments are on neither ticket";
    EXPECT_EQ(split[1].total, both.total) << "every other field stays";
    EXPECT_EQ(split[1].id, both.id);

    // Orders in which one of the two kinds is missing. They must come back as one unchanged
    // ticket, so here the fee stays on it, unlike in a split.
    struct Case {
        QList<OrderItem> lines;
        const char* guards;
    } whole[] = {
        {{food, fee}, "only kitchen dishes"},
        {{drink}, "only drinks"},
        {{fee}, "neither"},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.guards);
        const Order order = orderOf("2", "3", c.lines);
        const QList<Order> tickets = ticketOrders(order, true);
        ASSERT_EQ(tickets.size(), 1);
        EXPECT_EQ(tickets[0], order);
    }
    EXPECT_EQ(ticketOrders(both, false), QList<Order>{both}) << "a bill is the whole order";
}

TEST(ReceiptPreviewState, OnlyTheLatestRenderPublishesAndPrintWaitsForIt) {
    const Order order = inLanguage("zh", "Hant");
    ReceiptPreviewState state(order, true);
    EXPECT_TRUE(state.isLoading()) << "it opens rendering";
    EXPECT_FALSE(state.canPrint());
    EXPECT_EQ(state.language(), (PrintLanguage{"zh", QString("Hant")}));
    EXPECT_EQ(state.printOrders(), ticketOrders(order, true))
        << "what Print sends is known before anything is rendered";

    // beginRender() hands out a number that the render has to give back with its pictures. That
    // number is how the state tells a current result from an outdated one.
    const int first = state.beginRender();
    EXPECT_FALSE(state.choose("default")) << "the entry already chosen renders nothing";
    ASSERT_TRUE(state.choose("en"));
    const int second = state.beginRender();
    // The results arrive in the wrong order here. The second render publishes first, and the late
    // first one must then change nothing, or Chinese pictures would appear under the English
    // choice.
    state.publish(second, {QByteArray("en")});
    state.publish(first, {QByteArray("zh-Hant")}); // the slower, older render
    EXPECT_EQ(state.images(), QList<QByteArray>{QByteArray("en")});
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.canPrint());

    // choose() only changes the language; the caller starts the render itself and passes its
    // number on to publish() or fail().
    ASSERT_TRUE(state.choose("ko"));
    const int failing = state.beginRender();
    EXPECT_FALSE(state.errorText());
    state.fail(failing, "no font");
    EXPECT_EQ(state.errorText(), QString("no font"));
    EXPECT_EQ(state.images(), QList<QByteArray>{QByteArray("en")})
        << "the last good pictures stay behind the error";
    EXPECT_EQ(state.language(), (PrintLanguage{"ko", std::nullopt}))
        << "Print uses the chosen codes also after a failed render";
    EXPECT_TRUE(state.canPrint());

    // Going back to "default" takes the codes from the order again, so the state has to keep them
    // while other entries are chosen.
    ASSERT_TRUE(state.choose("default"));
    EXPECT_EQ(state.language(), (PrintLanguage{"zh", QString("Hant")}));
    // An entry that is not offered is refused with the same false as an unchanged one, so the
    // caller starts no render in either case.
    EXPECT_FALSE(state.choose("fr")) << "not an entry of the dropdown";
}

} // namespace
