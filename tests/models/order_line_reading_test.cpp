// Order lines of one dish read one after another: a line's menu item may be
// shared with an earlier line's, but only where its "menuItem" map is the
// same; every line must read exactly as if it were the only one.
#include "models/order_item.h"

#include "test_json.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace talvorin;
using talvorin::test::Json;

namespace {

Json dishMap() {
    return Json::parse(R"({"id":"101","names":{"en":"Gyoza","zh":"饺子"},"price":980.0,)"
                       R"("createdAt":"2025-01-01T09:00:00.000","availableWeekdays":[1,2],)"
                       R"("options":[{"id":"size","names":{"en":"Size"},"choices":[)"
                       R"({"id":"L","names":{"en":"Large"},"priceAdjustment":100.0}]}]})");
}

Json lineWith(const Json& menuItem) {
    return Json{{"id", "o-1-1740000000000"}, {"menuItem", menuItem}, {"status", "pending"}};
}

struct LaterLine {
    const char* fault; // what a reader that shares too eagerly gets wrong
    void (*change)(Json&);
    void (*earlierChange)(Json&) = nullptr; // the earlier line's map, when not dishMap()
};

TEST(LinesOfOneDish, EachLineReadsItsOwnMenuItem) {
    const LaterLine cases[] = {
        {"a new price kept from the earlier line", [](Json& m) { m["price"] = 990.0; }},
        {"a change deep inside an option missed",
         [](Json& m) { m["options"][0]["choices"][0]["priceAdjustment"] = 150.0; }},
        {"names in another order taken for the same",
         [](Json& m) { m["names"] = Json::parse(R"({"zh":"饺子","en":"Gyoza"})"); }},
        {"minus zero taken for zero (it is written back as -0.0)",
         [](Json& m) { m["price"] = -0.0; }, [](Json& m) { m["price"] = 0.0; }},
        {"a refused map accepted (reals in a list of whole numbers)",
         [](Json& m) { m["availableWeekdays"] = Json::array({1.0, 2.0}); }},
        {"a refused map accepted (price as text)", [](Json& m) { m["price"] = "980"; }},
        {"an added key ignored", [](Json& m) { m["soldOutIndefinite"] = true; }},
        {"the same map read differently", [](Json&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Json earlier = dishMap();
        if (c.earlierChange)
            c.earlierChange(earlier);
        Json later = dishMap();
        c.change(later);
        // The earlier line, then the later one of the same dish id.
        ASSERT_TRUE(OrderItem::fromJson(lineWith(earlier)).ok());
        const auto read = OrderItem::fromJson(lineWith(later));
        const auto alone = MenuItem::fromJson(later);
        ASSERT_EQ(read.ok(), alone.ok());
        if (!alone.ok()) {
            EXPECT_EQ(read.error(), QStringLiteral("menuItem.") + alone.error());
            continue;
        }
        EXPECT_EQ(read->menuItem, *alone);
        EXPECT_EQ(read->menuItem.toJson().dump(), alone->toJson().dump());
        // And the earlier map still reads as itself afterwards.
        EXPECT_EQ(OrderItem::fromJson(lineWith(earlier))->menuItem.toJson().dump(),
                  MenuItem::fromJson(earlier)->toJson().dump());
    }
}

// Local dates of a menu item depend on the device's zone: a line read again
// after the zone changed must not keep the instants of the old zone.
TEST(LinesOfOneDish, ANewDeviceZoneReadsTheDatesAnew) {
    std::optional<std::string> saved;
    if (const char* tz = std::getenv("TZ"))
        saved = tz;
    ::setenv("TZ", "Asia/Tokyo", 1);
    const auto tokyo = OrderItem::fromJson(lineWith(dishMap()));
    ::setenv("TZ", "America/New_York", 1);
    const auto newYork = OrderItem::fromJson(lineWith(dishMap()));
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    ASSERT_TRUE(tokyo.ok());
    ASSERT_TRUE(newYork.ok());
    EXPECT_EQ(tokyo->menuItem.createdAt->toUtc().toIso8601String(), "2025-01-01T00:00:00.000Z");
    EXPECT_EQ(newYork->menuItem.createdAt->toUtc().toIso8601String(), "2025-01-01T14:00:00.000Z");
}

} // namespace
