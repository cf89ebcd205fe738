// A menu read again and again: the reader that gives back the records of
// dishes it has seen, the option groups shared across dishes and the exact
// sameness of maps they rest on. Every read must give exactly what reading
// the map alone gives.
#include "models/json_snapshot.h"
#include "models/menu_item_reader.h"

#include "test_json.h"

#include <string>

using namespace talvorin;
using talvorin::test::Json;

namespace {

// Wraps the number 1 in the given count of lists: nested(0) is the bare 1, nested(2) is [[1]]. The
// tests use it to stand on both sides of the depth a snapshot can hold.
Json nested(int levels) {
    Json v = 1;
    // The explicit Json::array matters, since plain braces around one value can be taken as a copy
    // of it, and the depth would then not grow.
    for (int i = 0; i < levels; ++i)
        v = Json::array({v});
    return v;
}

// Takes one value and compares another with it. The cases are pairs that a loose comparison, or
// one by number value, would call equal although they are written differently.
TEST(JsonSnapshot, TellsExactlyTheSameValueFromOneThatReadsDifferently) {
    struct Case {
        const char* fault;
        Json taken;
        Json later;
        bool same;
    };
    // The pair of -1 and 18446744073709551615 has the same 64 bits, so only the number's kind
    // tells them apart. The zero byte texts are built with a length of 3, as without it both would
    // end at "a" and be equal. Sixteen lists around a number are still held, seventeen are not.
    const Case cases[] = {
        {"a map is not the same as itself", Json::parse(R"({"a":[1,"x",null,true,2.5]})"),
         Json::parse(R"({"a":[1,"x",null,true,2.5]})"), true},
        {"a whole number taken for a real", Json::parse(R"({"p":1})"), Json::parse(R"({"p":1.0})"),
         false},
        {"minus zero taken for zero", Json::parse(R"({"p":0.0})"), Json::parse(R"({"p":-0.0})"),
         false},
        {"keys in another order taken for the same", Json::parse(R"({"a":1,"b":2})"),
         Json::parse(R"({"b":2,"a":1})"), false},
        {"an added key missed", Json::parse(R"({"a":1})"), Json::parse(R"({"a":1,"b":null})"),
         false},
        {"a longer list missed", Json::parse("[1,2]"), Json::parse("[1,2,3]"), false},
        {"a text that only begins the same", Json::parse(R"(["Gyoza"])"),
         Json::parse(R"(["Gyoza!"])"), false},
        {"false taken for null", Json::parse("[false]"), Json::parse("[null]"), false},
        {"a negative whole number taken for a large positive one", Json(std::int64_t(-1)),
         Json(std::uint64_t(18446744073709551615ULL)), false},
        {"texts with a zero byte cut short", Json(std::string("a\0b", 3)),
         Json(std::string("a\0c", 3)), false},
        {"values as deep as a menu item are held", nested(16), nested(16), true},
        {"deeper values are never the same", nested(17), nested(17), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        JsonSnapshot snapshot;
        const bool held = snapshot.take(c.taken);
        // What take returns and what isEmpty says must agree in every case, the one that is too
        // deep included.
        EXPECT_EQ(held, !snapshot.isEmpty());
        EXPECT_EQ(snapshot.sameAs(c.later), c.same);
    }
}

// The second map is shorter than the first, so anything left over from the longer one would show
// in the comparisons.
TEST(JsonSnapshot, TakingAgainForgetsTheValueBefore) {
    JsonSnapshot snapshot;
    ASSERT_TRUE(snapshot.take(Json::parse(R"({"id":"101","price":980.0})")));
    ASSERT_TRUE(snapshot.take(Json::parse(R"({"id":"102"})")));
    EXPECT_FALSE(snapshot.sameAs(Json::parse(R"({"id":"101","price":980.0})")));
    EXPECT_TRUE(snapshot.sameAs(Json::parse(R"({"id":"102"})")));
    // Twenty levels are more than a snapshot holds. The refusal must also drop the "102" map taken
    // just before, or a caller would go on matching a value that is no longer the last one
    // offered.
    EXPECT_FALSE(snapshot.take(nested(20)));
    EXPECT_FALSE(snapshot.sameAs(Json::parse(R"({"id":"102"})"))) << "a refused value keeps nothing";
    // Json() is null, which is a value of its own, so an empty snapshot must not match it.
    EXPECT_FALSE(JsonSnapshot().sameAs(Json())) << "nothing taken is the same as nothing";
}

// The first dish of the tests. Choice "S" has no priceAdjustment and "L" has one, so both forms of
// a choice are read.
Json gyoza() {
    return Json::parse(R"({"id":"101","names":{"en":"Gyoza","ja":"餃子"},"price":980.0,)"
                       R"("createdAt":"2025-01-01T09:00:00.000","availableWeekdays":[1,2],)"
                       R"("options":[{"id":"size","names":{"en":"Size"},"choices":[)"
                       R"({"id":"S","names":{"en":"Small"}},)"
                       R"({"id":"L","names":{"en":"Large"},"priceAdjustment":100.0}]}]})");
}

// Starts from the gyoza map and replaces only id and names, so the option group stays exactly the
// same map in both dishes and may be shared between them.
Json ramen() {
    Json m = gyoza();
    m["id"] = "102";
    m["names"] = Json::parse(R"({"en":"Ramen","ja":"ラーメン"})");
    return m;
}

// The reader meets each dish again in a new menu, changed or not; what it
// gives must be what reading the new map alone gives.
TEST(MenuItemReader, EachReadGivesWhatTheMapAloneGives) {
    struct Case {
        const char* fault;
        // Edits a copy of the two-dish menu in place, where m[0] starts as the gyoza and m[1] as
        // the ramen.
        void (*change)(Json& menu);
    };
    const Case cases[] = {
        {"the same menu read differently", [](Json&) {}},
        {"a new price kept from the menu before", [](Json& m) { m[1]["price"] = 990.0; }},
        {"a change deep inside an option missed",
         [](Json& m) { m[0]["options"][0]["choices"][1]["priceAdjustment"] = 150.0; }},
        {"dishes in another order given the records of their places",
         [](Json& m) { std::swap(m[0], m[1]); }},
        {"a dish that left and came back read as another",
         [](Json& m) { m.erase(m.begin()); }},
        {"a refused map accepted (price as text)", [](Json& m) { m[0]["price"] = "980"; }},
        {"a new dish in front of the others taken for the first",
         [](Json& m) {
             // A copy, not a reference, because the insert below moves the elements of the list.
             // The menu becomes 100, 101, 102, so both known dishes sit one place further back
             // than when they were first read.
             Json gyozaAgain = m[0];
             gyozaAgain["id"] = "100";
             m.insert(m.begin(), gyozaAgain);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new reader for each case, so that no record from an earlier case can help or spoil
        // this one.
        MenuItemReader reader;
        const Json first = Json::array({gyoza(), ramen()});
        // Fills the reader with the unchanged dishes first. Without this pass there would be
        // nothing remembered that could wrongly be given back.
        for (const Json& dish : first)
            ASSERT_TRUE(reader.read(dish).ok());
        Json later = first;
        c.change(later);
        // The first round meets the changed maps after the original ones. The second meets maps
        // the reader has just seen, so a refused map must be refused again and a changed dish must
        // keep its new values.
        for (int round = 0; round < 2; ++round) {
            for (const Json& dish : later) {
                const auto read = reader.read(dish);
                const auto alone = MenuItem::fromJson(dish);
                // Has to stop the test on a mismatch, as both results are dereferenced below.
                ASSERT_EQ(read.ok(), alone.ok());
                if (!alone.ok()) {
                    EXPECT_EQ(read.error(), alone.error());
                    continue;
                }
                EXPECT_EQ(*read, *alone);
                // Compares the written text as well, because == on reals takes -0.0 for 0.0 while
                // the text keeps them apart.
                EXPECT_EQ(read->toJson().dump(), alone->toJson().dump());
            }
        }
    }
}

// Dishes share an option group only where its map is exactly the same; a
// group of the same id that differs anywhere is read as itself, also when
// the dishes that carry it take turns.
TEST(MenuItemRead, AnOptionGroupOfTheSameIdIsReadAsItselfInEveryDish) {
    struct Case {
        const char* fault;
        void (*change)(Json& group);
    };
    // Each change leaves the group's id at "size", so a reader that shared groups by id alone
    // would fail every case.
    const Case cases[] = {
        {"a choice's price taken from the dish before",
         [](Json& g) { g["choices"][1]["priceAdjustment"] = 120.0; }},
        {"a choice's name in another language missed",
         [](Json& g) { g["choices"][0]["names"]["ja"] = "小"; }},
        {"a renamed group kept its old name", [](Json& g) { g["names"]["en"] = "Portion"; }},
        {"a choice more missed",
         [](Json& g) { g["choices"].push_back(Json::parse(R"({"id":"XL","names":{"en":"XL"}})")); }},
        {"a refused group accepted (a choice without id)",
         [](Json& g) { g["choices"][0].erase("id"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Json other = ramen();
        c.change(other["options"][0]);
        // The two dishes alternate so that each group is read both before and after the other. The
        // second gyoza shows whether the changed group has replaced the original.
        for (const Json& dish : {gyoza(), other, gyoza(), other}) {
            const auto read = MenuItem::fromJson(dish);
            // Meant for the case whose first choice has lost its id. The error gives the full path
            // to the missing field, counted from 0.
            if (!read.ok()) {
                EXPECT_EQ(read.error(),
                          QStringLiteral("options[0].choices[0].id: must be text (found nothing)"));
                continue;
            }
            const Json written = read->toJson()["options"][0];
            // The expected group starts from the map that was read and is then brought into the
            // form in which a record is written.
            Json wanted = dish["options"][0];
            for (Json& choice : wanted["choices"]) {
                // A missing adjustment is written out as null, so choice "S" gains the key at its
                // end.
                if (!choice.contains("priceAdjustment"))
                    choice["priceAdjustment"] = nullptr;
                // Adjustments are written as reals: a whole 100 would dump as 100, but the record
                // gives 100.0.
                if (choice["priceAdjustment"].is_number())
                    choice["priceAdjustment"] = choice["priceAdjustment"].get<double>();
            }
            EXPECT_EQ(written.dump(), wanted.dump());
        }
    }
}

// The fields of a record are looked for in wire order first; a map that
// carries them in any other order reads the same.
TEST(MenuItemRead, KeysInAnyOrderReadTheSame) {
    const Json wire = gyoza();
    Json reversed = Json::object();
    // The pairs are gathered in a list first so that they can be walked from the back. Json keeps
    // keys in the order they were added, so reversed ends with "id" and starts with "options".
    std::vector<std::pair<std::string, Json>> entries;
    for (const auto& [key, value] : wire.items())
        entries.emplace_back(key, value);
    // Only the dish's own keys are turned round; the maps inside it keep their order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        reversed[it->first] = it->second;
    const auto a = MenuItem::fromJson(wire);
    const auto b = MenuItem::fromJson(reversed);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(*a, *b);
    // Equal text shows that the order of writing does not depend on the order in which the keys
    // were read.
    EXPECT_EQ(a->toJson().dump(), b->toJson().dump());
}

} // namespace
