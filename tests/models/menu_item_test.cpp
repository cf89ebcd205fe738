// Menu records: strict reading, defaults and aliases, writing, copying,
// lookups and the sold-out and new tests.
#include "models/menu_item.h"

#include "test_json.h"

using namespace talvorin;
using talvorin::test::Json;
using talvorin::test::minimalMenuItemJson;
using talvorin::test::parse;
using talvorin::test::readMenuItem;

namespace {

// Each row sets one key in an otherwise minimal record, and "readable" tells whether the record as
// a whole is then accepted.
struct StrictCase {
    const char* key;
    const char* value; // JSON text
    bool readable;
    const char* guards;
};

// One value of the wrong kind refuses the whole record, however deep it sits: a null name inside a
// choice inside an option is enough. Null is accepted where a default or an absent state exists,
// as for names or imageUrl, but not for id or price. "practice" is the exception to the strict
// reading: a value of an unsuitable kind counts as absent there.
TEST(MenuItemRead, RefusesValuesOfTheWrongKind) {
    const StrictCase cases[] = {
        {"id", "101", false, "a numeric id"},
        {"id", "null", false, "a null id"},
        {"price", "\"680\"", false, "a price given as text"},
        {"price", "680", true, "a whole price"},
        {"price", "680.5", true, "a real price"},
        {"price", "null", false, "a null price"},
        {"price", "true", false, "a truth value as price"},
        {"names", R"({"en":"Gyoza","zh":null})", false, "a names map with a null value"},
        {"names", R"({"en":5})", false, "a names map with a number"},
        {"names", R"(["Gyoza"])", false, "names as a list"},
        {"names", "\"Gyoza\"", false, "names as plain text"},
        {"names", "null", true, "null names: an empty map"},
        {"descriptions", R"({"en":""})", true, "empty texts are texts"},
        {"imageUrl", "5", false, "a numeric picture URL"},
        {"imageUrl", "null", true, "a null picture URL"},
        {"category", "[]", false, "a list as category"},
        {"discountPrice", "\"500\"", false, "a discount price as text"},
        {"discountPrice", "500", true, "a discount price"},
        {"updatedAt", "\"yesterday\"", false, "a date that does not parse"},
        {"updatedAt", "1700000000000", false, "a date given as a number"},
        {"createdAt", "\"2025-01-01T00:00:00Z\"", true, "a zoned date"},
        {"newUntil", "\"2025-02-30\"", false, "a date out of range"},
        {"soldOutUntil", "\"999999-01-01\"", false, "a year beyond the span of instants"},
        {"preReleaseDate", "\"2025-05-01\"", true, "a bare date"},
        {"soldOutIndefinite", "1", false, "1 is no truth value here"},
        {"soldOutIndefinite", "\"true\"", false, "the text true is no truth value here"},
        {"canTakeaway", "false", true, "a truth value"},
        {"availableWeekdays", "[1,2,7]", true, "whole numbers"},
        {"availableWeekdays", "[1,2.0]", false, "a real among the weekdays"},
        {"availableWeekdays", "[\"1\"]", false, "a text among the weekdays"},
        {"availableWeekdays", "[4294967296]", false, "a weekday beyond an int"},
        {"availableWeekdays", "3", false, "a number instead of a list"},
        {"options", "[1]", false, "an option that is no map"},
        {"options", R"([{"id":"size"}])", false, "an option without choices"},
        {"options", R"([{"id":"size","choices":null}])", false, "null choices"},
        {"options", R"([{"id":1,"choices":[]}])", false, "a numeric option id"},
        {"options", R"([{"id":"size","choices":[{"id":"L"}]}])", true,
         "a choice without adjustment"},
        {"options", R"([{"id":"size","choices":[{"id":"L","priceAdjustment":"1"}]}])", false,
         "an adjustment as text"},
        {"options", R"([{"id":"size","choices":[{"id":"L","names":{"en":null}}]}])", false,
         "a choice name that is null"},
        {"options", R"({"id":"size"})", false, "options as a map"},
        {"discounts", R"([{"type":"weekly","dayOfWeek":"monday","value":50}])", true, "a discount"},
        {"discounts", R"([{"type":"weekly","dayOfWeek":"monday","date":null,"value":50}])", true,
         "null optional texts"},
        {"discounts", R"([{"type":"weekly","value":"50"}])", false, "a discount value as text"},
        {"discounts", R"([{"type":"date","date":20250101,"value":50}])", false, "a numeric date"},
        {"discounts", R"([{"value":50}])", false, "a discount without type"},
        {"servingTimeSlots", R"([{"start":"11:00","end":"14:00"}])", true, "a slot"},
        {"servingTimeSlots", R"([{"start":"11:00"}])", false, "a slot without end"},
        {"servingTimeSlots", R"([{"start":1100,"end":"14:00"}])", false, "a numeric start"},
        {"deliveryPlatforms", R"(["ubereats",5])", false, "a number among the platforms"},
        {"deliveryPlatforms", "\"ubereats\"", false, "platforms as plain text"},
        {"platforms", R"([true])", false, "the alias is read strictly too"},
        {"practice", "5", true, "practice as a number reads as absent"},
        {"practice", "[\"x\"]", true, "practice as a list reads as absent"},
        {"unknownKey", "{\"anything\":[]}", true, "unknown keys are ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value + " — " + c.guards);
        // A fresh record for every row keeps the value of one row from deciding the next. The
        // assignment below it replaces a key the record already has, such as price, or adds one it
        // lacks.
        Json j = minimalMenuItemJson();
        j[c.key] = parse(c.value);
        auto r = MenuItem::fromJson(j);
        EXPECT_EQ(r.ok(), c.readable) << r.error().toStdString();
        // The error text is empty exactly when the record was read, so ok() and error() can never
        // disagree about the outcome.
        EXPECT_EQ(r.error().isEmpty(), r.ok()) << "a refusal always says why";
    }
    // Rows of the table can only set keys, so missing ones are tried here. Neither id nor price
    // has a default to fall back on, unlike category or imageUrl.
    EXPECT_FALSE(MenuItem::fromJson(parse(R"({"price":680})")).ok()) << "a missing id";
    EXPECT_FALSE(MenuItem::fromJson(parse(R"({"id":"1"})")).ok()) << "a missing price";
    EXPECT_FALSE(MenuItem::fromJson(parse(R"("101")")).ok()) << "not a map";
}

// The message starts with the path to the value, then says what was required and what was found.
// List positions in the path count from 0.
TEST(MenuItemRead, ErrorsNameTheRefusedValue) {
    Json j = minimalMenuItemJson();
    // Option "a" is valid with its empty list of choices, so reading passes it and goes on to the
    // second option, position 1. Its first choice, position 0, has a text as adjustment, which
    // gives options[1].choices[0].priceAdjustment.
    j["options"] = parse(
        R"([{"id":"a","choices":[]},{"id":"b","choices":[{"id":"x","priceAdjustment":"1"}]}])");
    auto r = MenuItem::fromJson(j);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "options[1].choices[0].priceAdjustment: must be a number (found text)");

    Json price = minimalMenuItemJson();
    price["price"] = "680";
    EXPECT_EQ(MenuItem::fromJson(price).error(), "price: must be a number (found text)");
}

// Absent keys end in two ways. Category, picture URL, names and descriptions get a plain default,
// while fields such as options or soldOutIndefinite stay unset, so "not given" remains distinct
// from an empty list or from false.
TEST(MenuItemRead, DefaultsAndAliases) {
    const MenuItem bare = readMenuItem(minimalMenuItemJson());
    EXPECT_EQ(bare.category, "General");
    EXPECT_EQ(bare.imageUrl, "");
    EXPECT_TRUE(bare.names.isEmpty());
    EXPECT_TRUE(bare.descriptions.isEmpty());
    EXPECT_FALSE(bare.practice);
    EXPECT_FALSE(bare.options);
    EXPECT_FALSE(bare.soldOutIndefinite);
    EXPECT_FALSE(bare.deliveryPlatforms);
    EXPECT_EQ(bare.price, 680.0);

    // "practice" as plain text stands for zh and en.
    Json text = minimalMenuItemJson();
    text["practice"] = "少辣";
    const MenuItem spicy = readMenuItem(text);
    // The assertion ends the test when the map is absent; without it the next line would
    // dereference an empty optional.
    ASSERT_TRUE(spicy.practice);
    EXPECT_EQ(*spicy.practice, (LanguageMap{{"zh", "少辣"}, {"en", "少辣"}}));
    EXPECT_EQ(spicy.getPractice("ja"), "少辣") << "other languages fall back to en";
    // The map has no zh-Hant entry, so the lookup goes on to plain zh.
    EXPECT_EQ(spicy.getPractice("zh", "Hant"), "少辣");

    // "practice" as a map: the text forms of its values, nulls left out.
    Json map = minimalMenuItemJson();
    // The number 1 becomes the text "1", and the null entry leaves no key behind. This is more
    // lenient than names, where either value would refuse the record.
    map["practice"] = parse(R"({"zh":"少辣","ja":1,"ko":null})");
    EXPECT_EQ(*readMenuItem(map).practice, (LanguageMap{{"zh", "少辣"}, {"ja", "1"}}));

    // Platforms under "platforms", written back under "deliveryPlatforms".
    Json alias = minimalMenuItemJson();
    alias["platforms"] = parse(R"(["ubereats","rocketnow"])");
    const MenuItem listed = readMenuItem(alias);
    EXPECT_EQ(listed.deliveryPlatforms, (QStringList{"ubereats", "rocketnow"}));
    const Json written = listed.toJson();
    EXPECT_FALSE(written.contains("platforms"));
    EXPECT_EQ(written["deliveryPlatforms"], parse(R"(["ubereats","rocketnow"])"));

    // "deliveryPlatforms" wins when present; null falls back to the alias.
    Json both = minimalMenuItemJson();
    both["deliveryPlatforms"] = parse(R"(["a"])");
    both["platforms"] = parse(R"(["b"])");
    // The two lists are not merged: once deliveryPlatforms holds a list, the alias has no effect.
    EXPECT_EQ(readMenuItem(both).deliveryPlatforms, QStringList{"a"});
    both["deliveryPlatforms"] = nullptr;
    EXPECT_EQ(readMenuItem(both).deliveryPlatforms, QStringList{"b"});
}

TEST(MenuItemWrite, KeyOrderRealsAndRoundTrip) {
    // Dates stand here without a zone and with three digits of milliseconds, the form in which
    // they are written, so reading and writing convert nothing. The prices are reals for the same
    // reason: 680 would come back as 680.0 and the texts would differ.
    const char* canonical =
        R"({"id":"205","names":{"en":"Ramen","ja":"ラーメン"},"descriptions":{"en":"Pork"},)"
        R"("practice":null,"imageUrl":"","category":"General","price":680.0,"discountPrice":600.5,)"
        R"("updatedAt":"2025-03-01T18:30:05.000","createdAt":null,"newUntil":"2025-04-01T00:00:00.000",)"
        R"("options":null,"availableWeekdays":null,"discounts":null,"preReleaseDate":null,)"
        R"("servingTimeSlots":null,"soldOutIndefinite":null,"soldOutUntil":"2025-03-02T10:00:00.000",)"
        R"("canTakeaway":null,"deliveryPlatforms":null})";
    const Json input = parse(canonical);
    const MenuItem m = readMenuItem(input);
    // Comparing the dumped texts also checks the key order and the way numbers are written, which
    // a comparison of values could let pass. The next line checks the other direction, that no
    // field is lost between writing and reading.
    EXPECT_EQ(m.toJson().dump(), input.dump());
    EXPECT_EQ(readMenuItem(m.toJson()), m);

    // A whole price read as 680 is written back as the real 680.0.
    const Json whole = readMenuItem(minimalMenuItemJson("1", 680)).toJson();
    EXPECT_TRUE(whole["price"].is_number_float());
    EXPECT_EQ(whole["price"].dump(), "680.0");
    // Unset fields are written as null and not left out, so even a minimal record has all twenty
    // keys. A new field in toJson() has to be added to this count, to the list below and to the
    // canonical text above.
    EXPECT_EQ(whole.size(), 20u);
    const std::vector<std::string> expected = {"id",
                                               "names",
                                               "descriptions",
                                               "practice",
                                               "imageUrl",
                                               "category",
                                               "price",
                                               "discountPrice",
                                               "updatedAt",
                                               "createdAt",
                                               "newUntil",
                                               "options",
                                               "availableWeekdays",
                                               "discounts",
                                               "preReleaseDate",
                                               "servingTimeSlots",
                                               "soldOutIndefinite",
                                               "soldOutUntil",
                                               "canTakeaway",
                                               "deliveryPlatforms"};
    // The keys are gathered in the order of iteration and compared as a list, so two swapped keys
    // fail here although the count of twenty would still be right.
    std::vector<std::string> keys;
    for (const auto& [k, v] : whole.items())
        keys.push_back(k);
    EXPECT_EQ(keys, expected);

    // Nested records keep their key orders.
    OptionChoice c{"L", {{"en", "Large"}}, 100};
    EXPECT_EQ(c.toJson().dump(), R"({"id":"L","names":{"en":"Large"},"priceAdjustment":100.0})");
    MenuOption o{"size", {}, {c}};
    EXPECT_EQ(
        o.toJson().dump(),
        R"({"id":"size","names":{},"choices":[{"id":"L","names":{"en":"Large"},"priceAdjustment":100.0}]})");
    // The values stand for type, dayOfWeek, date, endDate and value in turn. The date and its end
    // are both texts, so swapping those two members would still compile and would show up only in
    // the text compared below. The unset dayOfWeek is written as null.
    ItemDiscount d{"date", std::nullopt, "2025-01-01", "2025-01-03", 50};
    EXPECT_EQ(
        d.toJson().dump(),
        R"({"type":"date","dayOfWeek":null,"date":"2025-01-01","endDate":"2025-01-03","value":50.0})");
    ServingTimeSlot s{"11:00", "14:00"};
    EXPECT_EQ(s.toJson().dump(), R"({"start":"11:00","end":"14:00"})");
}

// The lookup tries language and script together, then the language alone, then en, and takes the
// first text that is not empty. With zh and Hant that means zh-Hant, zh, en. getPlainName returns
// the text found, while getName puts "#", the id and a blank before it.
TEST(MenuItemLookup, LanguageChain) {
    MenuItem m = test::menuItem("101", 500);
    // Japanese is present but empty, which must count as missing: the ja row then expects Gyoza
    // and not an empty name.
    m.names = LanguageMap{{"zh", "饺子"}, {"en", "Gyoza"}, {"ja", ""}};
    struct Case {
        const char* lang;
        const char* script;
        const char* plain;
        const char* guards;
    } cases[] = {
        {"zh", "Hant", "饺子", "Traditional falls back to Simplified when zh-Hant is missing"},
        {"zh", "", "饺子", "Simplified"},
        {"ko", "", "Gyoza", "a missing language falls back to en"},
        {"ja", "", "Gyoza", "an empty text falls back to en"},
        {"en", "", "Gyoza", "English"},
        {"fr", "", "Gyoza", "any other language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + "_" + c.script + " — " + c.guards);
        EXPECT_EQ(m.getPlainName(c.lang, c.script), QString::fromUtf8(c.plain));
        EXPECT_EQ(m.getName(c.lang, c.script), "#101 " + QString::fromUtf8(c.plain));
    }
    // With this entry the first step of the chain succeeds for zh with Hant. The country in the
    // last of the three locales, TW, plays no part in the lookup.
    m.names.insert("zh-Hant", "餃子");
    EXPECT_EQ(m.getName(AppLocale::zhHant()), "#101 餃子");
    EXPECT_EQ(m.getName(AppLocale::zh()), "#101 饺子") << "zh without script ignores zh-Hant";
    EXPECT_EQ(m.getName(AppLocale("zh", "Hant", "TW")), "#101 餃子");

    // Only Japanese is left, and a request for ko tries ko and en alone. Some other language that
    // happens to be present is not used as a last resort, so the name part stays empty.
    m.names = LanguageMap{{"ja", "餃子"}};
    EXPECT_EQ(m.getName("ko"), "#101 ") << "no name in the chain: the prefix and the blank";
    EXPECT_EQ(m.getDescription("en"), "");
    EXPECT_EQ(m.getPractice("en"), "") << "no practice map";

    // Choices and options follow the same chain as dishes, but their names carry no "#" and no id.
    OptionChoice choice{"L", {{"en", "Large"}, {"zh-Hant", "大"}}, 100};
    EXPECT_EQ(choice.getName("zh", "Hant"), "大");
    EXPECT_EQ(choice.getName("ja"), "Large");
    MenuOption option{"size", {{"ko", "크기"}}, {choice}};
    EXPECT_EQ(option.getName(AppLocale::ko()), "크기");
    EXPECT_EQ(option.getName("en"), "") << "never absent: the empty text";
}

// Either sign is enough to drop the prefix: an id that begins with adj_, or one of the categories
// Adjustment, Fee and Discount. The row 900 has only the category and adj_x has only the id, so
// each rule is tried without the other. Adj_1 keeps its prefix because the test of the id heeds
// upper and lower case.
TEST(MenuItemLookup, AdjustmentItemsShowTheirBareName) {
    struct Case {
        const char* id;
        const char* category;
        bool prefixed;
    } cases[] = {
        {"adj_1700000000000", "Adjustment", false},
        {"900", "Fee", false},
        {"901", "Discount", false},
        {"adj_x", "Dishes", false},
        {"101", "Dishes", true},
        {"D5", "BottledAlcohol", true},
        {"Adj_1", "Dishes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MenuItem m = test::menuItem(c.id, 100, c.category);
        m.names = LanguageMap{{"en", "Late fee"}};
        EXPECT_EQ(m.getName("en"), c.prefixed ? "#" + QString(c.id) + " Late fee" : "Late fee");
    }
}

// A dish is sold out when the indefinite flag is true or when soldOutUntil lies after the given
// time. Both end times are exclusive: at the very instant of soldOutUntil the dish can be ordered
// again, and at newUntil it is no longer new. The time is passed in, so the result does not depend
// on the clock of the machine.
TEST(MenuItemRules, SoldOutAndNew) {
    const DateTime now = DateTime::local(2025, 3, 1, 12);
    MenuItem m = test::menuItem("1", 100);
    EXPECT_FALSE(m.isSoldOutAt(now));
    // An explicit false must not cancel the end time: the dish counts as sold out below although
    // the flag says false.
    m.soldOutIndefinite = false;
    m.soldOutUntil = now.add(Duration::minutes(1));
    EXPECT_TRUE(m.isSoldOutAt(now)) << "one minute ahead";
    EXPECT_FALSE(m.isSoldOutAt(*m.soldOutUntil)) << "exactly at soldOutUntil";
    EXPECT_TRUE(m.isSoldOutAt(now.toUtc())) << "compares instants";
    // The end time is removed so that only the flag can make the next check true.
    m.soldOutUntil = std::nullopt;
    m.soldOutIndefinite = true;
    EXPECT_TRUE(m.isSoldOutAt(now));

    EXPECT_FALSE(m.isNewAt(now));
    // One microsecond is the smallest step ahead used here; a comparison cut down to milliseconds
    // would see two equal times and miss it.
    m.newUntil = now.add(Duration::microseconds(1));
    EXPECT_TRUE(m.isNewAt(now));
    EXPECT_FALSE(m.isNewAt(*m.newUntil));
    EXPECT_TRUE(m.isNewAt(now.toUtc()));
}

// soldOutUntil needs three states in a copy: not given keeps the old time, clear() removes it and
// to() sets a new one. A plain optional has only two, so an empty one could not say whether to
// keep or to remove. The other fields changed here are given as plain values, and leaving them out
// keeps them.
TEST(MenuItemCopyWith, ThreeStateSoldOutUntil) {
    const DateTime later = DateTime::local(2025, 3, 1, 18);
    MenuItem soldOut = test::menuItem("1", 100);
    soldOut.soldOutIndefinite = false;
    soldOut.soldOutUntil = later;
    soldOut.imageUrl = "/menu/1.webp";

    // Restoring: neither flag nor end time.
    const MenuItem restored = soldOut.copyWith(
        {.soldOutIndefinite = false, .soldOutUntil = FieldChange<DateTime>::clear()});
    // This compares with false on purpose. EXPECT_FALSE on an optional would ask whether it is
    // unset, and a flag that holds false would fail that check.
    EXPECT_EQ(restored.soldOutIndefinite, false);
    EXPECT_FALSE(restored.soldOutUntil);
    EXPECT_FALSE(restored.isSoldOutAt(DateTime::local(2025, 3, 1, 12)));
    EXPECT_EQ(restored.imageUrl, "/menu/1.webp");

    // Not given: kept.
    const MenuItem priced = soldOut.copyWith({.price = 120.0});
    EXPECT_EQ(priced.price, 120.0);
    EXPECT_EQ(priced.soldOutUntil, later);
    EXPECT_EQ(priced.soldOutIndefinite, false);

    // Sold out without end; sold out for some hours.
    const MenuItem indefinite = restored.copyWith(
        {.soldOutIndefinite = true, .soldOutUntil = FieldChange<DateTime>::clear()});
    // Flag and end time are set together in each of these copies: true with a cleared time, or
    // false with a time. Setting the flag alone would leave the old end time in the record.
    EXPECT_EQ(indefinite.soldOutIndefinite, true);
    EXPECT_FALSE(indefinite.soldOutUntil);
    const MenuItem forHours = restored.copyWith(
        {.soldOutIndefinite = false, .soldOutUntil = FieldChange<DateTime>::to(later)});
    EXPECT_EQ(forHours.soldOutUntil, later);

    // Named initializers must follow the order in which the members are declared, so moving a
    // member in that struct can stop calls like this one from compiling.
    const MenuItem platforms = soldOut.copyWith(
        {.deliveryPlatforms = QStringList{"ubereats"}, .imageUrl = QString("/x.webp")});
    EXPECT_EQ(platforms.deliveryPlatforms, QStringList{"ubereats"});
    EXPECT_EQ(platforms.imageUrl, "/x.webp");
    EXPECT_EQ(platforms.soldOutUntil, later);
    EXPECT_EQ(soldOut.imageUrl, "/menu/1.webp") << "the source is unchanged";
}

} // namespace

// isDrink accepts a number from 300 to 499 or a drink word in the category, and one of the two is
// enough. isBarItem looks at the number first and turns to the category only when the id is no
// number. So 101 in AlcoholicBeverages is a drink by its category but stays with the kitchen by
// its number, while B1 in the same category goes to the bar. Using one rule for the other would
// send such dishes to the wrong place.
TEST(MenuItemRules, DrinkRuleIsNotTheBarRule) {
    struct Case {
        const char* id;
        const char* category;
        bool drink;
        bool bar;
        const char* guards;
    } cases[] = {
        {"101", "AlcoholicBeverages", true, false, "a drink category, a kitchen number"},
        {"101", "Soft Drinks", true, false, "the word drink, any case"},
        {"101", "瓶装酒类", true, false, "a Chinese drink word inside the category"},
        {"101", "BOTTLED water", true, false, "bottled, lower-cased first"},
        {"120", "NonAlcoholicBeverages", true, false, "a drink that the kitchen makes"},
        {"300", "Dishes", true, true, "the first drink number"},
        {"499", "Dishes", true, true, "the last drink number"},
        {"500", "Dishes", false, true, "past the drink numbers, still the bar's"},
        {"800", "Dishes", false, true, "a buffet plan goes to the bar but is no drink"},
        {"299", "Dishes", false, false, "below the drink numbers"},
        {"3a5", "Dishes", false, false, "an id that is no number"},
        {"B1", "AlcoholicBeverages", true, true, "no number: the bar by category"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.category + " — " + c.guards);
        // One of the categories is Chinese, so the bytes of the row are decoded as UTF-8
        // explicitly before the drink words are looked for. The price of 1 plays no part in either
        // rule.
        const MenuItem item = test::menuItem(QString::fromUtf8(c.id), 1, QString::fromUtf8(c.category));
        EXPECT_EQ(isDrink(item), c.drink);
        EXPECT_EQ(item.isBarItem(), c.bar);
    }
}
