// The delivery-platform screen's rules: the platforms' settings from the
// store status (defaults and malformed data), the platform prices, the item
// filter, batch listings, the settings dialog's save and the export answer.
#include "screens/admin/delivery_platform_rules.h"

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

// Exercises the rules as plain functions on hand-made dishes and JSON, without a window or a
// store. The configuration tests go from platformsConfig, which supplies the whole configuration,
// to platformSettings, which reads one platform out of it, and the dialog tests go from
// platformForm to savedPlatforms and back to a configuration. The other tests cover prices,
// filtering, batch listing, row names and the export answer. The two platforms are taken by their
// position in deliveryPlatforms(), so its order matters here.
const DeliveryPlatform& uber() {
    return deliveryPlatforms()[0];
}
// Relies on the second place in deliveryPlatforms(), as uber() does on the first.
const DeliveryPlatform& rocket() {
    return deliveryPlatforms()[1];
}

// Leaving out `platforms` gives a dish without a listing value at all, which is not the same as an
// empty list. The price is always 1000, so tests that depend on prices pass their own numbers
// instead.
MenuItem dish(const QString& id, const QString& category, LanguageMap names = {},
              std::optional<QStringList> platforms = std::nullopt) {
    MenuItem item;
    item.id = id;
    item.category = category;
    item.names = std::move(names);
    item.price = 1000;
    item.deliveryPlatforms = std::move(platforms);
    return item;
}

// Keeps the order of the items, so comparing the result also checks that a filter does not reorder
// the menu.
QStringList ids(const QList<MenuItem>& items) {
    QStringList out;
    for (const MenuItem& item : items)
        out.append(item.id);
    return out;
}

// No configuration, an empty object and a value that is not an object all lead to the same
// built-in entries.
TEST(PlatformConfig, WithoutAStoreConfigurationBothBuiltInEntriesAreComplete) {
    const Json expected = Json::parse(R"({
        "ubereats": {"id": "ubereats", "name": "UberEats", "nameJa": "Uber Eats", "exportDir": "96",
                     "deliveryMultiplier": 1.5, "pickupMultiplier": 1.2, "enabled": true},
        "rocketnow": {"id": "rocketnow", "name": "RocketNow", "nameJa": "Rocket Now",
                      "exportDir": "95", "deliveryMultiplier": 1.4, "pickupMultiplier": 1.15,
                      "enabled": true}})");
    EXPECT_EQ(platformsConfig(std::nullopt), expected);
    EXPECT_EQ(platformsConfig(Json::object()), expected);
    EXPECT_EQ(platformsConfig(Json::array()), expected) << "not an object";
    // A configuration with a single platform is not filled up with the other one. That gap is
    // closed later, when platformSettings reads a platform that has no entry.
    const Json onlyUber = {{"ubereats", {{"name", "Uber"}}}};
    EXPECT_EQ(platformsConfig(onlyUber), onlyUber) << "a configuration is copied as it is";
}

// Each field falls back by itself: in the last row the name 7 becomes the text "7", while the text
// "2" and the null are not taken as multipliers and give 1.5 and 1.2.
TEST(PlatformConfig, EachPlatformReadsItsEntryOrItsDefaultsAndSurvivesMalformedData) {
    const struct {
        const char* config;
        const char* platform;
        const char* name;
        const char* dir;
        double delivery;
        double pickup;
        const char* guards;
    } cases[] = {
        {R"({"ubereats":{"name":"Uber","exportDir":"U1","deliveryMultiplier":1.6,"pickupMultiplier":1}})",
         "ubereats", "Uber", "U1", 1.6, 1.0, "a complete entry; an integer multiplier as a real"},
        {R"({"ubereats":{"name":"Uber"}})", "rocketnow", "RocketNow", "95", 1.4, 1.15,
         "no entry: the four-field default"},
        {R"({"ubereats":{}})", "ubereats", "UberEats", "96", 1.5, 1.2, "empty entry: built-ins"},
        {R"({"ubereats":{"exportDir":96}})", "ubereats", "UberEats", "96", 1.5, 1.2,
         "a numeric directory as its digits"},
        {R"({"ubereats":"on"})", "ubereats", "UberEats", "96", 1.5, 1.2, "an entry that is text"},
        {R"({"ubereats":{"name":7,"deliveryMultiplier":"2","pickupMultiplier":null}})", "ubereats",
         "7", "96", 1.5, 1.2, "fields of the wrong kind"},
    };
    for (const auto& c : cases) {
        // Any key other than the first platform's selects the second, so a misspelt key in the
        // table would silently test rocketnow.
        const DeliveryPlatform& platform =
            QString::fromUtf8(c.platform) == uber().key ? uber() : rocket();
        const PlatformSettings settings = platformSettings(Json::parse(c.config), platform);
        EXPECT_EQ(settings.name, QString::fromUtf8(c.name)) << c.guards;
        EXPECT_EQ(settings.exportDir, QString::fromUtf8(c.dir)) << c.guards;
        EXPECT_EQ(settings.deliveryMultiplier, c.delivery) << c.guards;
        EXPECT_EQ(settings.pickupMultiplier, c.pickup) << c.guards;
        // Holds even where the stored entry was the text "on", so code that goes on to read or
        // copy the entry can count on an object.
        EXPECT_TRUE(settings.entry.is_object()) << c.guards;
    }
}

TEST(PlatformPrices, RoundTheProductToWholeYenHalvesAwayFromZero) {
    const struct {
        double price;
        double multiplier;
        double expected;
    } cases[] = {
        {30, 1.15, 35},    {10, 1.15, 12},    {50, 1.15, 57}, // 57.49999999999999
        {1000, 1.5, 1500}, {1000, 1.2, 1200}, {1000, 1.4, 1400}, {1000, 1.15, 1150},
        {5, 1.5, 8},       {-5, 1.5, -8},     {980.4, 1, 980},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platformPrice(c.price, c.multiplier), c.expected)
            << c.price << " x " << c.multiplier;
}

// The search text and the category must both match. Names are searched in whatever languages the
// dish has, so 102 is found by its Japanese name although it has no English one.
TEST(PlatformFilter, MatchesIdOrAnyNameIgnoringCaseWithinTheCategory) {
    const QList<MenuItem> menu = {
        dish("AB12", "Dishes", {{"en", "Ramen"}}),
        dish("101", "Dishes", {{"en", "Chicken Kebab"}}),
        dish("102", "Others", {{"ja", "唐揚げ"}, {"zh", "炸鸡"}}),
        dish("103", "Others", {{"en", "Tea"}}),
        dish("104", "Desserts", {{"en", "Mochi"}}),
    };
    EXPECT_EQ(ids(filterItems(menu, "All", "")), (QStringList{"AB12", "101", "102", "103", "104"}));
    // "ab" finds AB12 through its id in the other case and 101 through the end of "Kebab".
    EXPECT_EQ(ids(filterItems(menu, "All", "ab")), (QStringList{"AB12", "101"}));
    EXPECT_EQ(ids(filterItems(menu, "Others", "")), (QStringList{"102", "103"}));
    EXPECT_EQ(ids(filterItems(menu, "Others", "唐揚")), (QStringList{"102"})) << "any language";
    // Tea does exist, but under Others, so the category keeps it out.
    EXPECT_EQ(ids(filterItems(menu, "Dishes", "tea")), QStringList{});
    EXPECT_EQ(ids(filterItems(menu, "BottledAlcohol", "")), QStringList{});
    // The count includes the "All" entry at the front, which is not a category of any dish.
    EXPECT_EQ(categoryEntries().size(), 8);
    EXPECT_EQ(categoryEntries().front().value, "All");
    EXPECT_EQ(categoryEntries().front().label, "全部分类");
}

TEST(PlatformBatch, ListingOrUnlistingSendsOnlyTheItemsThatChange) {
    QList<MenuItem> items;
    for (int i = 0; i < 10; ++i) {
        // Lists four dishes of ten on both platforms and leaves the other six without a listing
        // value.
        const bool listed = i % 3 == 0; // 0, 3, 6, 9
        items.append(
            dish(QString::number(200 + i), "Dishes", {},
                 listed ? std::optional<QStringList>({"rocketnow", "ubereats"}) : std::nullopt));
    }
    const QList<ListingChange> listing = batchListing(items, "ubereats", true);
    // 201, 202, 204, 205, 207 and 208 are not on ubereats yet. The four that are need no change
    // and are left out.
    ASSERT_EQ(listing.size(), 6);
    EXPECT_EQ(listing[0], (ListingChange{"201", {"ubereats"}}));
    // Still 4 after the call above: batchListing returns the changes and leaves the items as they
    // were.
    EXPECT_EQ(listedCount(items, "ubereats"), 4);

    const QList<ListingChange> unlisting = batchListing(items, "ubereats", false);
    ASSERT_EQ(unlisting.size(), 4);
    // A change carries the dish's complete new list rather than the key that was added or removed,
    // so the rocketnow listing has to be in it.
    EXPECT_EQ(unlisting[0], (ListingChange{"200", {"rocketnow"}})) << "the other key stays";
    EXPECT_TRUE(batchListing({}, "rocketnow", false).isEmpty());
}

// An empty name counts as a missing one, so an empty "zh-Hant" falls through to "zh". The second
// name is the Japanese one, left out when it equals the Chinese name. A dish with only a Japanese
// name shows it in both places.
TEST(PlatformRows, TheMainNameIsChineseThenJapaneseThenEnglish) {
    const struct {
        LanguageMap names;
        const char* main;
        const char* second;
    } cases[] = {
        {{{"zh-Hant", "煎餃"}, {"zh", "煎饺"}, {"ja", "焼き餃子"}}, "煎餃", "焼き餃子"},
        {{{"zh", "煎饺"}, {"ja", "煎饺"}}, "煎饺", ""},
        {{{"zh-Hant", ""}, {"zh", "煎饺"}, {"ja", "焼き餃子"}}, "煎饺", "焼き餃子"},
        {{{"zh-Hant", ""}, {"zh", ""}, {"en", "Gyoza"}}, "Gyoza", ""},
        {{{"ja", "餃子"}}, "餃子", "餃子"},
        {{{"en", "Gyoza"}}, "Gyoza", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        MenuItem item = dish("1", "Dishes", c.names);
        EXPECT_EQ(rowMainName(item), QString::fromUtf8(c.main)) << c.main;
        EXPECT_EQ(rowSecondName(item), QString::fromUtf8(c.second)) << c.main;
    }
}

// The form holds texts, so the number type of the JSON value shows: an integer 2 is written "2"
// and a real 2.0 is written "2.0".
TEST(PlatformDialog, PrefillsTheEntryOrTheDefaults) {
    const PlatformForm defaults = platformForm(defaultPlatformEntry(rocket()), rocket());
    EXPECT_EQ(defaults.name, "RocketNow");
    EXPECT_EQ(defaults.exportDir, "95");
    EXPECT_EQ(defaults.deliveryMultiplier, "1.4");
    EXPECT_EQ(defaults.pickupMultiplier, "1.15");

    const PlatformForm given = platformForm(
        Json::parse(R"({"exportDir": 96, "deliveryMultiplier": 2, "pickupMultiplier": 2.0})"),
        uber());
    // Differs from platformSettings, which gives the built-in name "UberEats" when the entry has
    // none.
    EXPECT_EQ(given.name, "ubereats") << "without a name, the platform key";
    EXPECT_EQ(given.exportDir, "96");
    EXPECT_EQ(given.deliveryMultiplier, "2") << "an integer without a point";
    EXPECT_EQ(given.pickupMultiplier, "2.0") << "a whole real with one";
}

// Two kinds of bad multiplier are treated differently. Text that is no number, such as "abc",
// falls back to the built-in value and is saved, while "nan", "1e999" and "-1" stop the save.
TEST(PlatformDialog, SavingReplacesOnlyThatPlatformAndRefusesBadFields) {
    const Json fresh = platformsConfig(std::nullopt);
    const Json entry = fresh["ubereats"];
    // The fields are name, directory, delivery and pickup multiplier. The blanks around three of
    // them must be gone from the saved entry.
    PlatformForm form{"  Uber Eats JP ", " 96a ", "abc", " 2 "};
    SavedPlatforms saved = savedPlatforms(fresh, uber(), entry, form);
    // Must stop the test here, since the next line reads through the optional.
    ASSERT_TRUE(saved.config);
    // Points into saved.config, so it may be used only until `saved` is assigned again below.
    const Json& changed = (*saved.config)["ubereats"];
    EXPECT_EQ(changed["name"], "Uber Eats JP");
    EXPECT_EQ(changed["exportDir"], "96a");
    EXPECT_EQ(changed["deliveryMultiplier"], 1.5) << "not a number: the built-in value";
    // The type needs its own check, because JSON equality takes an integer 2 and a real 2.0 as
    // equal and the next line would pass with either.
    EXPECT_TRUE(changed["pickupMultiplier"].is_number_float());
    EXPECT_EQ(changed["pickupMultiplier"], 2.0);
    EXPECT_EQ(changed["nameJa"], "Uber Eats") << "fields the dialog does not show stay";
    EXPECT_EQ(changed["enabled"], true);
    EXPECT_EQ((*saved.config)["rocketnow"], fresh["rocketnow"]);

    const Json onlyUber = {{"ubereats", {{"name", "Uber"}}}};
    saved = savedPlatforms(onlyUber, uber(), onlyUber["ubereats"], {"Uber", "96", "1.5", "1.2"});
    ASSERT_TRUE(saved.config);
    EXPECT_FALSE(saved.config->contains("rocketnow")) << "no entry is added for the other";

    const struct {
        PlatformForm form;
        QList<PlatformFormProblem> problems;
    } refused[] = {
        {{"Uber", "", "1.5", "1.2"}, {PlatformFormProblem::ExportDir}},
        {{"Uber", "   ", "1.5", "1.2"}, {PlatformFormProblem::ExportDir}},
        {{"Uber", "../96", "1.5", "1.2"}, {PlatformFormProblem::ExportDir}},
        {{"Uber", "9 6", "1.5", "1.2"}, {PlatformFormProblem::ExportDir}},
        {{"Uber", "96", "nan", "1.2"}, {PlatformFormProblem::DeliveryMultiplier}},
        {{"Uber", "96", "1.5", "1e999"}, {PlatformFormProblem::PickupMultiplier}},
        {{"Uber", "96", "-1", "Infinity"},
         {PlatformFormProblem::DeliveryMultiplier, PlatformFormProblem::PickupMultiplier}},
    };
    // A refused form gives no configuration at all, not a partly changed one. Every bad field is
    // reported in a single attempt, delivery before pickup, as the row with "-1" and "Infinity"
    // shows.
    for (const auto& c : refused) {
        const SavedPlatforms result = savedPlatforms(fresh, uber(), entry, c.form);
        EXPECT_FALSE(result.config) << c.form.exportDir.toStdString();
        EXPECT_EQ(result.problems, c.problems) << c.form.exportDir.toStdString();
    }
}

// Only a JSON true counts as success; the text "true" is a failure. A message that is not text is
// written out as text, 42 as "42", and a missing one is replaced by a fixed sentence for the
// outcome.
TEST(PlatformExport, TheAnswerGivesTitleMessageAndOutput) {
    const struct {
        const char* answer;
        bool success;
        const char* title;
        const char* message;
        std::optional<QString> output;
    } cases[] = {
        {R"({"success": true, "message": "Menu exported", "output": "27 items"})", true,
         "菜单导出成功", "Menu exported", QStringLiteral("27 items")},
        {R"({"success": false})", false, "导出失败", "导出出错", std::nullopt},
        {R"({"success": true, "data": "done"})", true, "菜单导出成功", "已成功导出菜单",
         std::nullopt},
        {R"({"success": "true", "message": 42})", false, "导出失败", "42", std::nullopt},
        {R"({"success": false, "message": "Socket not connected"})", false, "导出失败",
         "Socket not connected", std::nullopt},
        {R"({"success": true, "output": {"files": 2}})", true, "菜单导出成功", "已成功导出菜单",
         QStringLiteral(R"({"files":2})")},
    };
    for (const auto& c : cases) {
        const ExportOutcome outcome = exportOutcome(Json::parse(c.answer));
        EXPECT_EQ(outcome.success, c.success) << c.answer;
        EXPECT_EQ(outcome.title, QString::fromUtf8(c.title)) << c.answer;
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << c.answer;
        // Compares optionals, so an answer without "output" has to give no value, not an empty
        // text. An object is written as compact JSON.
        EXPECT_EQ(outcome.output, c.output) << c.answer;
    }
}

} // namespace
} // namespace talvorin::admin
