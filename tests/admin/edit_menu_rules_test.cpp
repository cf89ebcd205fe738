// The menu item editor's working state and the item its save sends: the
// state it opens with, every key of the sent item, the fields it keeps that
// it does not show, and the checks that stop a save before anything is sent.
#include "screens/admin/edit_menu_rules.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace talvorin::admin {
namespace {

using Json = nlohmann::ordered_json;

// The rules take the current time as an argument, so a fixed one makes each default derived from
// it exactly predictable.
const DateTime kNow = DateTime::local(2025, 6, 10, 14, 30, 15);

// An existing dish with most fields filled, including some the editor does not show: the French
// name, the discount price and the two timestamps. The weekdays are out of order, so sorting them
// would show up as a change. Recipe texts, pre-release date and the indefinite sold-out flag are
// left unset.
MenuItem gyoza() {
    MenuItem item;
    item.id = QStringLiteral("108");
    item.names = LanguageMap{{"zh", "煎饺"}, {"en", "Gyoza"}, {"fr", "Raviolis grillés"}};
    item.descriptions = LanguageMap{{"en", "Pan-fried dumplings"}};
    item.imageUrl = QStringLiteral("http://store.test:3001/menu/dish_108.png");
    item.category = QStringLiteral("Appetizer");
    item.price = 1200;
    item.discountPrice = 980;
    item.updatedAt = DateTime::local(2025, 5, 1, 9, 0);
    item.createdAt = DateTime::local(2024, 1, 2, 3, 4, 5);
    item.newUntil = DateTime::local(2025, 7, 1, 23, 59, 59);
    item.availableWeekdays = QList<int>{5, 1};
    item.discounts = QList<ItemDiscount>{{"weekly", "friday", std::nullopt, std::nullopt, 50}};
    item.servingTimeSlots = QList<ServingTimeSlot>{{"11:00", "14:00"}};
    item.options = QList<MenuOption>{{"size",
                                      LanguageMap{{"en", "Size"}},
                                      {{"s", LanguageMap{{"en", "Small"}}, std::nullopt},
                                       {"l", LanguageMap{{"en", "Large"}}, 150.5}}}};
    item.soldOutUntil = DateTime::local(2025, 6, 11, 18, 0);
    item.canTakeaway = false;
    item.deliveryPlatforms = QStringList{"rocketnow", "demaecan"};
    return item;
}

TEST(EditMenuOpening, ANewDishStartsWithTheDefaults) {
    const EditMenuState state = initialEditState(std::nullopt, kNow);
    EXPECT_TRUE(state.isNew());
    EXPECT_EQ(state.idText, "");
    EXPECT_EQ(state.names,
              (LanguageMap{{"en", "noname"}, {"ja", ""}, {"ko", ""}, {"zh", ""}, {"zh-Hant", ""}}));
    EXPECT_EQ(state.descriptions,
              (LanguageMap{{"en", ""}, {"ja", ""}, {"ko", ""}, {"zh", ""}, {"zh-Hant", ""}}));
    EXPECT_EQ(state.practice, state.descriptions);
    EXPECT_EQ(state.priceText, "1000");
    // 2592000 is 30 × 24 × 3600, so 10 June 14:30:15 becomes 10 July 14:30:15.
    EXPECT_EQ(state.newUntil, kNow.add(Duration::seconds(2592000))) << "30 days, same time of day";
    EXPECT_FALSE(state.preReleaseDate);
    EXPECT_FALSE(state.soldOutIndefinite);
    EXPECT_FALSE(state.soldOutUntil);
    EXPECT_TRUE(state.canTakeaway);
    EXPECT_TRUE(state.deliveryPlatforms.isEmpty());
    EXPECT_TRUE(state.discounts.isEmpty() && state.options.isEmpty() &&
                state.servingTimeSlots.isEmpty() && state.availableWeekdays.isEmpty());
}

TEST(EditMenuOpening, AnExistingDishShowsItsOwnValues) {
    const MenuItem item = gyoza();
    const EditMenuState state = initialEditState(item, kNow);
    EXPECT_FALSE(state.isNew());
    EXPECT_EQ(state.idText, "108");
    EXPECT_EQ(
        state.names,
        (LanguageMap{{"en", "Gyoza"}, {"ja", ""}, {"ko", ""}, {"zh", "煎饺"}, {"zh-Hant", ""}}))
        << "the five languages in order; others are kept aside for the save";
    EXPECT_EQ(state.practice.valueOr("en"), "") << "a dish without recipe texts";
    // A new dish starts with the fixed text "1000", but a stored price is formatted from a number,
    // which gives "1200.0" here and "980.5" for the second dish below.
    EXPECT_EQ(state.priceText, "1200.0") << "a whole price shows one decimal";
    EXPECT_EQ(state.availableWeekdays, (QList<int>{5, 1}));
    ASSERT_EQ(state.discounts.size(), 1);
    EXPECT_EQ(state.discounts[0].valueText, "50.0");
    EXPECT_EQ(state.discounts[0].rule.dayOfWeek, "friday");
    ASSERT_EQ(state.options.size(), 1);
    EXPECT_EQ(state.options[0].choices[0].priceText, "") << "no adjustment, empty field";
    EXPECT_EQ(state.options[0].choices[1].priceText, "150.5");
    EXPECT_EQ(state.newUntil, item.newUntil);
    EXPECT_EQ(state.soldOutUntil, item.soldOutUntil);
    EXPECT_FALSE(state.canTakeaway);
    EXPECT_EQ(state.deliveryPlatforms, (QStringList{"rocketnow", "demaecan"}));

    MenuItem unnamed = item;
    unnamed.names = LanguageMap{{"ja", "餃子"}};
    // reset() makes the flag absent, which is not the same as false: the stored false above opens
    // with takeaway off, the absent flag with takeaway on.
    unnamed.canTakeaway.reset();
    unnamed.price = 980.5;
    const EditMenuState other = initialEditState(unnamed, kNow);
    EXPECT_EQ(other.names.valueOr("en"), "noname") << "no English name";
    EXPECT_EQ(other.names.valueOr("ja"), "餃子");
    EXPECT_TRUE(other.canTakeaway) << "no takeaway flag means takeaway";
    EXPECT_EQ(other.priceText, "980.5");
}

TEST(EditMenuSave, ANewDishSavedUnchangedSendsEveryKeyOfItsDefaults) {
    EditMenuState state = initialEditState(std::nullopt, kNow);
    state.idText = QStringLiteral("  A-12_b  ");
    const BuiltItem built = buildMenuItem(state, {"101", "102"});
    ASSERT_TRUE(built.item) << "no problem expected";
    // nlohmann turns a braced list of pairs into an object when each pair starts with a string, so
    // this is an object with five empty texts.
    const Json empty5 = Json{{"en", ""}, {"ja", ""}, {"ko", ""}, {"zh", ""}, {"zh-Hant", ""}};
    Json names = empty5;
    names["en"] = "noname";
    // Each field of the item is listed because unset ones are sent as null and not left out. Texts
    // and the picture address are the exception: with nothing entered they go as empty strings.
    const Json expected = {
        {"id", "A-12_b"},
        {"names", names},
        {"descriptions", empty5},
        {"practice", empty5},
        {"imageUrl", ""},
        {"category", "Others"},
        {"price", 1000.0},
        {"discountPrice", nullptr},
        {"updatedAt", nullptr},
        {"createdAt", nullptr},
        {"newUntil", kNow.add(Duration::days(30)).toIso8601String()},
        {"options", nullptr},
        {"availableWeekdays", nullptr},
        {"discounts", nullptr},
        {"preReleaseDate", nullptr},
        {"servingTimeSlots", nullptr},
        {"soldOutIndefinite", nullptr},
        {"soldOutUntil", nullptr},
        {"canTakeaway", true},
        {"deliveryPlatforms", nullptr},
    };
    // Comparing the dumped text is stricter than comparing values: it also fixes the order of the
    // keys, which ordered_json preserves, and that the price is written as 1000.0 and not 1000.
    EXPECT_EQ(built.item->toJson().dump(), expected.dump()) << "the id is trimmed";
}

TEST(EditMenuSave, AnEditedDishKeepsWhatTheEditorDoesNotShow) {
    const MenuItem item = gyoza();
    EditMenuState state = initialEditState(item, kNow);
    state.names.insert(QStringLiteral("en"), QStringLiteral("Grilled gyoza"));
    const BuiltItem built = buildMenuItem(state, {"108"});
    ASSERT_TRUE(built.item) << "its own id is no clash";
    // buildMenuItem() receives just the state and the known ids, so whatever the editor does not
    // show has to travel inside the state from initialEditState() onwards.
    const MenuItem& sent = *built.item;
    EXPECT_EQ(sent.id, "108");
    EXPECT_EQ(sent.discountPrice, 980) << "renaming a dish keeps its discount price";
    EXPECT_EQ(sent.updatedAt, item.updatedAt);
    EXPECT_EQ(sent.createdAt, item.createdAt);
    EXPECT_EQ(sent.category, "Appetizer");
    EXPECT_EQ(sent.imageUrl, item.imageUrl);
    EXPECT_EQ(sent.price, 1200) << "1200.0 reads back as the same price";
    // The five edited languages come back with their empty texts included. French was not in the
    // state's map of names, so the save has to add it from the dish that was opened.
    EXPECT_EQ(sent.names, (LanguageMap{{"en", "Grilled gyoza"},
                                       {"ja", ""},
                                       {"ko", ""},
                                       {"zh", "煎饺"},
                                       {"zh-Hant", ""},
                                       {"fr", "Raviolis grillés"}}))
        << "a language the editor does not show stays";
    EXPECT_EQ(sent.deliveryPlatforms, (QStringList{"rocketnow", "demaecan"}));
    // Choice prices pass through text fields on the way. Equality here means that the empty field
    // came back as no adjustment, not as 0, and that "150.5" came back as 150.5.
    EXPECT_EQ(sent.options, item.options);
    EXPECT_EQ(sent.discounts, item.discounts);
    EXPECT_EQ(sent.servingTimeSlots, item.servingTimeSlots);
    EXPECT_EQ(sent.availableWeekdays, item.availableWeekdays);
    EXPECT_EQ(sent.soldOutUntil, item.soldOutUntil);
    EXPECT_EQ(sent.canTakeaway, false);

    // Emptied lists go as none: no weekday limit, no rules.
    state.availableWeekdays.clear();
    state.discounts.clear();
    state.deliveryPlatforms.clear();
    const BuiltItem cleared = buildMenuItem(state, {});
    ASSERT_TRUE(cleared.item);
    EXPECT_FALSE(cleared.item->availableWeekdays);
    EXPECT_FALSE(cleared.item->discounts);
    EXPECT_FALSE(cleared.item->deliveryPlatforms);
    const Json json = cleared.item->toJson();
    EXPECT_TRUE(json["availableWeekdays"].is_null());
}

// Trimming comes before the other checks, so three blanks count as empty and " 101 " clashes with
// 101. The length limit is inclusive: 32 characters pass and 33 do not. Letters means the plain
// Latin ones; a check that took letters of any script would let 餃子 through.
TEST(EditMenuSave, ANewDishIdMustBeShortPlainAndFree) {
    using Kind = FieldProblem::Kind;
    const struct {
        const char* typed;
        std::optional<Kind> problem;
        const char* guards;
    } cases[] = {
        {"108", std::nullopt, "digits"},
        {" 108\t", std::nullopt, "blanks around are trimmed"},
        {"AB-1_x", std::nullopt, "letters, digits, - and _"},
        {"", Kind::Required, "empty"},
        {"   ", Kind::Required, "blanks only"},
        {"10 8", Kind::IdCharacters, "a blank inside"},
        {"../108", Kind::IdCharacters, "a path"},
        {"108?x=1", Kind::IdCharacters, "URL characters"},
        {"餃子", Kind::IdCharacters, "letters of another script"},
        {"12345678901234567890123456789012", std::nullopt, "32 characters"},
        {"123456789012345678901234567890123", Kind::IdTooLong, "33 characters"},
        {"101", Kind::IdTaken, "a dish of the menu already has it"},
        {" 101 ", Kind::IdTaken, "also once trimmed"},
    };
    for (const auto& c : cases) {
        EditMenuState state = initialEditState(std::nullopt, kNow);
        state.idText = QString::fromUtf8(c.typed);
        const BuiltItem built = buildMenuItem(state, {"101", "102"});
        if (!c.problem) {
            ASSERT_TRUE(built.item) << c.guards;
            EXPECT_EQ(built.item->id, state.idText.trimmed()) << c.guards;
            continue;
        }
        EXPECT_FALSE(built.item) << c.guards;
        // The whole list is compared, so a bad id must yield exactly one problem, and the
        // untouched defaults of the other fields must yield none.
        EXPECT_EQ(built.problems, (QList<FieldProblem>{{FieldProblem::Field::Id, *c.problem}}))
            << c.guards;
    }
}

TEST(EditMenuSave, APriceMustBeAFiniteAmountOfZeroOrMore) {
    using Kind = FieldProblem::Kind;
    // A row ends in one of three ways: the price is sent, the field gets a problem, or the text is
    // handed back as unreadable. "nan", "inf" and "1e999" name numbers that are not finite and so
    // are field problems, while "abc" is no number at all. `sent` counts only for accepted rows.
    const struct {
        const char* typed;
        std::optional<Kind> problem;
        bool unreadable;
        double sent;
    } cases[] = {
        {"1000", std::nullopt, false, 1000},     {"0", std::nullopt, false, 0},
        {"１２００", std::nullopt, false, 1200}, {"", Kind::Required, false, 0},
        {"nan", Kind::NotAnAmount, false, 0},    {"inf", Kind::NotAnAmount, false, 0},
        {"1e999", Kind::NotAnAmount, false, 0},  {"-100", Kind::NotAnAmount, false, 0},
        {"abc", std::nullopt, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // An existing dish has its id already, so the price is the one field here that can stop
        // the save.
        EditMenuState state = initialEditState(gyoza(), kNow);
        state.priceText = QString::fromUtf8(c.typed);
        const BuiltItem built = buildMenuItem(state, {});
        if (c.problem) {
            EXPECT_FALSE(built.item);
            EXPECT_EQ(built.problems,
                      (QList<FieldProblem>{{FieldProblem::Field::Price, *c.problem}}));
        } else if (c.unreadable) {
            EXPECT_FALSE(built.item);
            EXPECT_TRUE(built.problems.isEmpty());
            EXPECT_EQ(built.unreadablePrice, state.priceText) << "for the error dialog";
        } else {
            ASSERT_TRUE(built.item);
            EXPECT_EQ(built.item->price, c.sent);
        }
    }
}

TEST(EditMenuSave, ListFieldsNeverSendAValueThatIsNotFinite) {
    EditMenuState state = initialEditState(gyoza(), kNow);
    // The dish brings one rule of its own, so the two added ones get the indexes 1 and 2.
    state.discounts.append(newDiscount());
    state.discounts.append(newDiscount());
    state.discounts[0].valueText = QStringLiteral("");    // stored as 0
    state.discounts[1].valueText = QStringLiteral("abc"); // stored as 0
    state.discounts[2].valueText = QStringLiteral("120");
    state.options[0].choices[0].priceText = QStringLiteral("-50"); // a cheaper choice
    state.options[0].choices[1].priceText = QStringLiteral("x");   // no adjustment
    BuiltItem built = buildMenuItem(state, {});
    ASSERT_TRUE(built.item);
    ASSERT_EQ(built.item->discounts->size(), 3);
    EXPECT_EQ((*built.item->discounts)[0].value, 0);
    EXPECT_EQ((*built.item->discounts)[1].value, 0);
    EXPECT_EQ((*built.item->discounts)[2].value, 120);
    // A choice may make the dish cheaper, so a negative adjustment is accepted, whereas a negative
    // discount value is refused below.
    EXPECT_EQ((*built.item->options)[0].choices[0].priceAdjustment, -50);
    EXPECT_FALSE((*built.item->options)[0].choices[1].priceAdjustment);

    // JSON has no NaN or infinity, and nlohmann writes both as null, so such values must be
    // stopped before the item is turned into JSON.
    state.discounts[1].valueText = QStringLiteral("1e999");
    state.discounts[2].valueText = QStringLiteral("-1");
    state.options[0].choices[1].priceText = QStringLiteral("NaN");
    built = buildMenuItem(state, {});
    EXPECT_FALSE(built.item);
    using F = FieldProblem::Field;
    using K = FieldProblem::Kind;
    // The numbers after the kind say where the field is: the index of the rule, or the index of
    // the option group followed by that of the choice. All three problems come from one call, so
    // the editor can mark them together. The empty value of rule 0 still counts as 0 and is not
    // among them.
    EXPECT_EQ(built.problems, (QList<FieldProblem>{{F::DiscountValue, K::NotAnAmount, 1},
                                                   {F::DiscountValue, K::NotAnAmount, 2},
                                                   {F::ChoicePrice, K::NotAnAmount, 0, 1}}))
        << "each refused field is named, none is written as null";
}

TEST(EditMenuSave, FieldProblemsComeBeforeTheUnreadablePrice) {
    // Two things are wrong here, the empty id and the price text. Only the first is reported, so a
    // caller never has to show marked fields and the price dialog for the same save.
    EditMenuState state = initialEditState(std::nullopt, kNow);
    state.priceText = QStringLiteral("abc");
    const BuiltItem built = buildMenuItem(state, {});
    EXPECT_EQ(built.problems,
              (QList<FieldProblem>{{FieldProblem::Field::Id, FieldProblem::Kind::Required}}));
    EXPECT_FALSE(built.unreadablePrice) << "the empty id is shown first";
}

TEST(EditMenuDates, PickedDaysGetTheTimeOfTheirField) {
    const QDate day(2025, 8, 3);
    EXPECT_EQ(preReleaseFromPicked(day), DateTime::local(2025, 8, 3, 0, 0, 0));
    // The end is the last second of the picked day, so the dish still counts as new during that
    // whole day.
    EXPECT_EQ(newUntilFromPicked(day), DateTime::local(2025, 8, 3, 23, 59, 59));
    EXPECT_EQ(soldOutUntilFromPicked(day, QTime(7, 5, 42)), DateTime::local(2025, 8, 3, 7, 5, 0))
        << "seconds 0";
    EXPECT_EQ(dayText(DateTime::local(2025, 8, 3, 23, 59, 59)), "08-03");
    EXPECT_EQ(dayTimeText(DateTime::local(2025, 1, 9, 7, 5)), "01-09 07:05");
    EXPECT_EQ(dayText(std::nullopt), "");
    EXPECT_EQ(dayText(DateTime::utc(2025, 8, 3, 12)),
              dayText(DateTime::utc(2025, 8, 3, 12).toLocal()))
        << "shown in local time";

    // The range is counted in days, not calendar years, so the day of the month matches only when
    // no 29 February lies between. 365 days before 10 January 2025, for example, is 11 January
    // 2024.
    const DayRange range = pickerDays(kNow);
    EXPECT_EQ(range.first, QDate(2024, 6, 10)) << "365 days back (2025 has no 29 February)";
    EXPECT_EQ(range.last, QDate(2027, 6, 10)) << "730 days ahead";
}

TEST(EditMenuDates, SoldOutIndefinitelyClearsTheTimedEndOnlyWhenTicked) {
    EditMenuState state = initialEditState(gyoza(), kNow);
    ASSERT_TRUE(state.soldOutUntil);
    setSoldOutIndefinite(state, true);
    EXPECT_EQ(state.soldOutIndefinite, true);
    EXPECT_FALSE(state.soldOutUntil);
    setSoldOutIndefinite(state, false);
    EXPECT_EQ(state.soldOutIndefinite, false);
    EXPECT_FALSE(state.soldOutUntil) << "clearing the box brings no end back";
    // The end is now set while the box is clear. Passing false must leave it alone; otherwise a
    // repeated "not ticked" would wipe an end the manager had picked.
    state.soldOutUntil = kNow;
    setSoldOutIndefinite(state, false);
    EXPECT_EQ(state.soldOutUntil, kNow);
}

TEST(EditMenuListings, ListingAppendsAndUnlistingRemovesOnlyThatKey) {
    const QStringList given = {"rocketnow", "demaecan"};
    // withListing() returns a changed copy, so the same `given` serves several checks. A new key
    // goes to the end and the others keep their order.
    EXPECT_EQ(withListing(given, "ubereats", true),
              (QStringList{"rocketnow", "demaecan", "ubereats"}));
    EXPECT_EQ(withListing(given, "rocketnow", true), given) << "already listed";
    EXPECT_EQ(withListing(given, "rocketnow", false), (QStringList{"demaecan"}));
    EXPECT_EQ(withListing({"ubereats", "x", "ubereats"}, "ubereats", false),
              (QStringList{"x", "ubereats"}))
        << "the first occurrence only";
    EXPECT_EQ(withListing({}, "ubereats", false), QStringList{});
}

// Both Chinese variants share one title, and a language without a title of its own, such as
// French, falls back to English.
TEST(EditMenuTitles, TheRecipeTitleFollowsTheLanguageOfTheInterface) {
    EXPECT_EQ(recipeTitle(AppLocale::zh()), "制作方法 / 做法");
    EXPECT_EQ(recipeTitle(AppLocale::zhHant()), "制作方法 / 做法");
    EXPECT_EQ(recipeTitle(AppLocale::ja()), "作り方 / レシピ");
    EXPECT_EQ(recipeTitle(AppLocale::ko()), "만드는 방법 / 레시피");
    EXPECT_EQ(recipeTitle(AppLocale::en()), "Recipe / Making Method");
    EXPECT_EQ(recipeTitle(AppLocale(QStringLiteral("fr"))), "Recipe / Making Method");
}

} // namespace
} // namespace talvorin::admin
