// Order and OrderItem records: lenient reading, writing, copying.
#include "models/order.h"

#include "test_json.h"

using namespace talvorin;
using talvorin::test::Json;
using talvorin::test::minimalMenuItemJson;
using talvorin::test::parse;
using talvorin::test::readOrder;

namespace {

// An order in the exact form Order::toJson writes: every key, in order, reals
// as reals, dates device-local without zone.
const char* const kCanonicalOrder =
    R"({"id":"o-1","tableId":"5","customerName":"Sato","phoneNumber":"090","needSeats":4,)"
    R"("message":"no onion","metadata":"{\"needCutlery\":true}",)"
    R"("reservationTime":"2025-03-01T19:00:00.000","items":[{"id":"o-1-1740000000000",)"
    R"("menuItem":{"id":"101","names":{"en":"Gyoza","zh":"饺子"},"descriptions":{},)"
    R"("practice":{"zh":"少辣","en":"less spicy"},"imageUrl":"/menu/101.webp","category":"Dishes",)"
    R"("price":980.0,"discountPrice":null,"updatedAt":null,"createdAt":"2025-01-01T00:00:00.000",)"
    R"("newUntil":null,"options":[{"id":"size","names":{"en":"Size"},"choices":[{"id":"L",)"
    R"("names":{"en":"Large"},"priceAdjustment":100.0},{"id":"S","names":{},"priceAdjustment":null}]}],)"
    R"("availableWeekdays":[1,2,3],"discounts":[{"type":"weekly","dayOfWeek":"monday","date":null,)"
    R"("endDate":null,"value":50.0}],"preReleaseDate":null,"servingTimeSlots":[{"start":"11:00",)"
    R"("end":"14:00"}],"soldOutIndefinite":false,"soldOutUntil":null,"canTakeaway":true,)"
    R"("deliveryPlatforms":["ubereats"]},"selectedOptions":{"size":"L"},"status":"ready",)"
    R"("finishedAt":"2025-03-01T18:20:00.000","operator":"Aki","isTakeaway":true,"isDeducted":false,)"
    R"("createdAt":"2025-03-01T18:00:01.000"}],"status":"preparing","total":1960.5,)"
    R"("createdAt":"2025-03-01T18:00:00.000","updatedAt":"2025-03-01T18:05:00.123456",)"
    R"("languageCode":"zh","scriptCode":"Hant","isPaid":false,"operator":"Ken"})";

// Starts from an order with just an id and a table, then sets the key under test last, so passing
// "id" or "tableId" would replace the default. The key is present in the result even when the
// value is null, so a missing key needs its own parsed text.
Json orderWith(const char* key, const Json& value) {
    Json j = Json::object();
    j["id"] = "o";
    j["tableId"] = "1";
    j[key] = value;
    return j;
}

// Holds just an id and the minimal menu item, because a line whose menu item lacks an id or a
// numeric price cannot be read. Tests add or spoil single keys on top, so a failure can be traced
// to that one change.
Json lineJson(const std::string& id = "line-1") {
    Json l = Json::object();
    l["id"] = id;
    l["menuItem"] = minimalMenuItemJson();
    return l;
}

// Relies on Json being nlohmann's ordered_json, which iterates in insertion order. With the plain
// json type the keys would come back sorted, and the key order checks further down would no longer
// say anything about the writer.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    return keys;
}

// The case text is parsed as JSON first, so 1 is a number and "1" in quotes is text. True, the
// number 1, and the exact texts "1" and "true" count as paid; "yes" and "TRUE" do not, and neither
// makes the order unreadable.
TEST(OrderRead, IsPaidFollowsTheOneTruthRule) {
    struct Case {
        const char* json;
        bool paid;
        const char* guards;
    } cases[] = {
        {"true", true, "truth value"},  {"1", true, "number 1"},
        {"\"1\"", true, "text 1"},      {"\"true\"", true, "text true"},
        {"\"yes\"", false, "text yes"}, {"\"TRUE\"", false, "capitals"},
        {"0", false, "number 0"},       {"false", false, "false"},
        {"null", false, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " — " + c.guards);
        EXPECT_EQ(readOrder(orderWith("isPaid", parse(c.json))).isPaid, c.paid);
    }
    // orderWith cannot leave its key out, so the missing key is read from a literal order.
    EXPECT_FALSE(readOrder(parse(R"({"id":"o"})")).isPaid) << "missing key";
}

// Unlike a menu item's price, which fails the order when given as text, the total is lenient.
// Blanks around the number are ignored, so " 12.5 " gives 12.5, but the whole text must be a
// number: "1,200" gives 0, not 1 or 1200.
TEST(OrderRead, TotalMayArriveAsText) {
    struct Case {
        const char* json;
        double total;
        const char* guards;
    } cases[] = {
        {"980", 980, "whole number"},
        {"12.75", 12.75, "real"},
        {"\"980\"", 980, "text"},
        {"\" 12.5 \"", 12.5, "text with blanks"},
        {"\"1,200\"", 0, "a group separator makes it unreadable"},
        {"\"abc\"", 0, "a word"},
        {"true", 0, "a truth value"},
        {"null", 0, "null"},
        {"\"NaN\"", 0, "NaN is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " — " + c.guards);
        // NaN equals nothing, itself included, so a NaN that slipped through the reader would fail
        // here instead of matching 0.
        EXPECT_DOUBLE_EQ(readOrder(orderWith("total", parse(c.json))).total, c.total);
    }
    EXPECT_EQ(readOrder(parse(R"({"id":"o"})")).total, 0.0) << "missing";
}

// Whether needSeats is present and not null decides the fallback, not whether it can be read. With
// needSeats "x" and personCount 5 the result is absent, not 5, while a null needSeats with the
// same personCount gives 5.
TEST(OrderRead, NeedSeatsFallsBackToPersonCountOnlyWhenMissingOrNull) {
    struct Case {
        const char* json;
        // An optional keeps "no seat count" apart from zero seats; a reader that returned 0 for
        // unreadable text would fail the cases expecting nullopt.
        std::optional<int> seats;
        const char* guards;
    } cases[] = {
        {R"({"needSeats":"3"})", 3, "text"},
        {R"({"needSeats":3})", 3, "number"},
        {R"({"needSeats":" 2 "})", 2, "text with blanks"},
        {R"({"needSeats":null,"personCount":5})", 5, "null falls back"},
        {R"({"personCount":"6"})", 6, "missing falls back"},
        {R"({"needSeats":"x","personCount":5})", std::nullopt, "unreadable does not fall back"},
        {R"({"needSeats":"4.0","personCount":5})", std::nullopt, "a fraction is unreadable"},
        {R"({"needSeats":4.0,"personCount":5})", std::nullopt, "the real 4.0 reads as \"4.0\""},
        {R"({"needSeats":"","personCount":5})", std::nullopt, "empty text is present"},
        {R"({"personCount":null})", std::nullopt, "nothing at all"},
        {R"({})", std::nullopt, "no key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " — " + c.guards);
        EXPECT_EQ(readOrder(parse(c.json)).needSeats, c.seats);
    }
}

TEST(OrderRead, DefaultsAndTextForms) {
    // An empty map is a readable order: id and tableId have defaults instead of being required,
    // and with no items there is no menu item that could fail.
    const Order empty = readOrder(parse("{}"));
    EXPECT_EQ(empty.id, "");
    EXPECT_EQ(empty.tableId, "?");
    EXPECT_EQ(empty.status, OrderStatus::pending);
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_FALSE(empty.customerName);
    EXPECT_FALSE(empty.newItems) << "reading leaves newItems absent";

    // Scalars in text fields become their JSON text, so the number 42 gives "42" and the truth
    // value true gives "true", not an absent field.
    const Order numbers =
        readOrder(parse(R"({"id":42,"tableId":5,"customerName":7,"operator":true})"));
    EXPECT_EQ(numbers.id, "42");
    EXPECT_EQ(numbers.tableId, "5");
    EXPECT_EQ(numbers.customerName, QString("7"));
    EXPECT_EQ(numbers.operatorName, QString("true"));

    // Null counts as missing for both fields. It must not turn into the text "null", which the
    // scalar rule above would otherwise suggest.
    const Order nulls = readOrder(parse(R"({"id":null,"tableId":null})"));
    EXPECT_EQ(nulls.id, "");
    EXPECT_EQ(nulls.tableId, "?");

    EXPECT_EQ(readOrder(orderWith("status", "Ready")).status, OrderStatus::pending)
        << "status names are case-sensitive";
    // The counterpart to the capitalised "Ready": a known name in lower case has to get through,
    // so a reader that answered pending for everything would fail here.
    EXPECT_EQ(readOrder(orderWith("status", "cancelled")).status, OrderStatus::cancelled);

    // Metadata that arrives as an object keeps its JSON text.
    const Order meta =
        readOrder(orderWith("metadata", parse(R"({"needCutlery":true,"platformOrderId":"A1"})")));
    // The comparison is on exact text, so the object must be written compactly and with its keys
    // in the order they arrived.
    EXPECT_EQ(meta.metadata, QString(R"({"needCutlery":true,"platformOrderId":"A1"})"));

    // Unreadable dates become absent, without failing the order.
    const Order dates =
        readOrder(parse(R"({"createdAt":"soon","updatedAt":5,"reservationTime":"2025-02-30"})"));
    // The three dates fail in different ways: a word, a number, and a day that does not exist.
    // 2025-02-30 must become absent and must not roll over into March.
    EXPECT_FALSE(dates.createdAt);
    EXPECT_FALSE(dates.updatedAt);
    EXPECT_FALSE(dates.reservationTime);

    // Not a map at all: read as an empty map.
    EXPECT_EQ(readOrder(parse("[1,2]")).tableId, "?");
}

// A map is not searched for lines. Its inner value {"id":"x"} has no menu item and would fail the
// order if it were read as a line, so a readable order with no items shows that it was skipped.
TEST(OrderRead, ItemsThatAreNotAListGiveNoLines) {
    Json j = orderWith("items", parse(R"({"a":{"id":"x"}})"));
    EXPECT_TRUE(readOrder(j).items.isEmpty());
    EXPECT_TRUE(readOrder(orderWith("items", "abc")).items.isEmpty());
}

// Leniency ends at the menu item: one bad line makes Order::fromJson return an error instead of an
// order without that line. The error starts with the path to the offending value, with list
// positions counted from zero.
TEST(OrderRead, OneUnreadableMenuItemFailsTheWholeOrder) {
    struct Case {
        Json line;
        const char* errorPart;
        const char* guards;
    };
    Json textPrice = lineJson();
    textPrice["menuItem"]["price"] = "680";
    // With no menuItem key the reader carries on as if it were an empty map, so the error names
    // the missing id inside it and not menuItem itself.
    Json noMenu = Json::object({{"id", "l"}});
    Json menuNotMap = lineJson();
    menuNotMap["menuItem"] = "101";
    // Order ids accept numbers, but menu item ids must be text, so 101 fails where "101" would
    // pass.
    Json numericId = lineJson();
    numericId["menuItem"]["id"] = 101;
    // The option and its choice carry no names, yet the expected error is about the price
    // adjustment: missing names are tolerated, a price adjustment given as text is not.
    Json badOption = lineJson();
    badOption["menuItem"]["options"] =
        parse(R"([{"id":"size","choices":[{"id":"L","priceAdjustment":"100"}]}])");
    const Case cases[] = {
        {textPrice, "items[1].menuItem.price", "a price given as text"},
        {noMenu, "items[1].menuItem.id", "a line without menu item"},
        {menuNotMap, "items[1].menuItem.id", "a menu item that is no map reads as an empty map"},
        {numericId, "items[1].menuItem.id", "a menu id given as a number"},
        {badOption, "items[1].menuItem.options[0].choices[0].priceAdjustment", "a nested record"},
        {Json("not a line"), "items[1].menuItem.id", "a line that is no map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        // A readable line goes first, so the bad one sits at index 1. The expected paths can then
        // show that the index is really counted and not fixed at 0.
        Json j = orderWith("items", Json::array({lineJson("good"), c.line}));
        auto r = Order::fromJson(j);
        // The error text below exists only for a failed read, so the test stops here if the order
        // was readable after all.
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().startsWith(c.errorPart)) << r.error().toStdString();
    }
}

// When a line has no readable createdAt, the digits after the dash in its id are taken as
// milliseconds since the epoch. They must be large enough to be a plausible time: 1700000000000 is
// accepted, 1500000000000 is not.
TEST(OrderItemRead, CreationTimeFromTheIdStamp) {
    const std::int64_t ms2023 = 1700000000000LL;
    auto read = [](Json l) {
        auto r = OrderItem::fromJson(l);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return std::move(r).value();
    };
    auto stamped = read(lineJson("item-1700000000000"));
    ASSERT_TRUE(stamped.createdAt);
    EXPECT_EQ(stamped.createdAt->millisecondsSinceEpoch(), ms2023);
    // The milliseconds name the same instant in any zone, so the comparison above cannot tell
    // local from UTC. The stamp must give a local time, like the other dates of the record.
    EXPECT_FALSE(stamped.createdAt->isUtc());

    EXPECT_FALSE(read(lineJson("item-1500000000000")).createdAt) << "2017 is below the threshold";
    EXPECT_FALSE(read(lineJson("1700000000000")).createdAt) << "no dash";

    // The stamp lies in 2023 and the written date in 2025, so the result shows which source was
    // used.
    Json withDate = lineJson("item-1700000000000");
    withDate["createdAt"] = "2025-01-02T03:04:05.000";
    EXPECT_EQ(read(withDate).createdAt, DateTime::local(2025, 1, 2, 3, 4, 5)) << "createdAt wins";

    Json badDate = lineJson("item-1700000000000");
    badDate["createdAt"] = "not a date";
    EXPECT_EQ(read(badDate).createdAt->millisecondsSinceEpoch(), ms2023)
        << "an unreadable createdAt falls back to the stamp";
}

// The line's own isTakeaway decides whenever it is present and not null, even when it is false.
// Otherwise the key of the same name in the menu item's map is read, under the same truth rule as
// isPaid: 1 and "true" count, "yes" does not.
TEST(OrderItemRead, TakeawayFallsBackToTheMenuItemMap) {
    struct Case {
        const char* lineFlag; // nullptr: key missing
        const char* menuFlag; // nullptr: key missing
        bool takeaway;
        const char* guards;
    } cases[] = {
        {nullptr, "\"true\"", true, "missing: the menu item's text true"},
        {"null", "1", true, "null: the menu item's 1"},
        {"false", "true", false, "the line's own value wins"},
        {"\"1\"", nullptr, true, "text 1 on the line"},
        {nullptr, "\"yes\"", false, "yes is no truth"},
        {nullptr, nullptr, false, "nothing anywhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        Json l = lineJson();
        // A nullptr leaves the key out, while the text "null" stores a JSON null. Both must lead
        // to the menu item, so the table needs the two kept apart.
        if (c.lineFlag)
            l["isTakeaway"] = parse(c.lineFlag);
        if (c.menuFlag)
            l["menuItem"]["isTakeaway"] = parse(c.menuFlag);
        auto r = OrderItem::fromJson(l);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->isTakeaway, c.takeaway);
    }
}

// Option values become text by the scalar rule, so 2 gives "2" and true gives "true". An entry
// with a null value is dropped: "gone" does not appear in the result, not even with an empty text.
TEST(OrderItemRead, SelectedOptionsBecomeTexts) {
    Json l = lineJson();
    l["selectedOptions"] = parse(R"({"size":"L","spice":2,"ice":true,"gone":null})");
    auto r = OrderItem::fromJson(l);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->selectedOptions);
    EXPECT_EQ(*r->selectedOptions, (TextMap{{"size", "L"}, {"spice", "2"}, {"ice", "true"}}));

    l["selectedOptions"] = "size:L";
    EXPECT_FALSE(OrderItem::fromJson(l)->selectedOptions) << "not a map: absent";

    // The remaining line fields are as lenient as those of the order: isDeducted takes the text
    // "1" as true, and finishedAt may leave out its milliseconds.
    Json flags = lineJson();
    flags["isDeducted"] = "1";
    flags["status"] = "preparing";
    flags["operator"] = "Aki";
    flags["finishedAt"] = "2025-03-01T18:00:00";
    auto f = OrderItem::fromJson(flags);
    EXPECT_TRUE(f->isDeducted);
    EXPECT_EQ(f->status, OrderStatus::preparing);
    EXPECT_EQ(f->operatorName, QString("Aki"));
    EXPECT_EQ(f->finishedAt, DateTime::local(2025, 3, 1, 18));
}

// Starts from the exact form the writer produces, because other accepted spellings, such as a
// total given as text, are normalised on reading and would not come back unchanged.
TEST(OrderWrite, RoundTripKeepsKeyOrderAndReals) {
    const Json input = parse(kCanonicalOrder);
    const Order order = readOrder(input);
    // Compares the dumped texts, since Json values treat 980 and 980.0 as equal and would hide a
    // real written as a whole number.
    EXPECT_EQ(order.toJson().dump(), input.dump());
    // And the written form reads back to the same record.
    EXPECT_EQ(readOrder(order.toJson()), order);
    EXPECT_NE(order.toJson().dump().find("\"price\":980.0"), std::string::npos);
    EXPECT_NE(order.toJson().dump().find("\"total\":1960.5"), std::string::npos);
}

// Absent values are written as null, so the set of keys does not depend on the record. newItems is
// not among them: it lives in memory and is lost when an order is written and read back.
TEST(OrderWrite, WritesEveryKeyInOrderWithNulls) {
    Order o;
    o.id = "o-9";
    o.total = 1200; // a whole number is still written as a real
    const Json j = o.toJson();
    const std::vector<std::string> expected = {
        "id",        "tableId",         "customerName", "phoneNumber", "needSeats", "message",
        "metadata",  "reservationTime", "items",        "status",      "total",     "createdAt",
        "updatedAt", "languageCode",    "scriptCode",   "isPaid",      "operator"};
    EXPECT_EQ(keysOf(j), expected);
    EXPECT_TRUE(j["customerName"].is_null()) << "an absent name is written as null";
    EXPECT_TRUE(j["total"].is_number_float());
    EXPECT_EQ(j["total"].dump(), "1200.0");
    EXPECT_EQ(j["status"], "pending");
    EXPECT_EQ(j["tableId"], "?");

    // A line follows the same rule of fixed keys with nulls. The member operatorName is written
    // under the key "operator", in orders and lines alike.
    OrderItem l = test::line(test::menuItem("101", 500));
    const std::vector<std::string> lineKeys = {"id",         "menuItem",   "selectedOptions",
                                               "status",     "finishedAt", "operator",
                                               "isTakeaway", "isDeducted", "createdAt"};
    EXPECT_EQ(keysOf(l.toJson()), lineKeys);
    EXPECT_TRUE(l.toJson()["selectedOptions"].is_null());
    EXPECT_EQ(l.toJson()["operator"], nullptr);
}

TEST(OrderWrite, DatesAreDeviceLocalWithoutZone) {
    // A zoned text is read as its instant and written as device-local time.
    const Order o = readOrder(parse(R"({"createdAt":"2025-03-01T09:00:00Z",
                                        "updatedAt":"2025-07-01T09:00:00.000001+09:00"})"));
    const Json j = o.toJson();
    const std::string created = j["createdAt"];
    const std::string updated = j["updatedAt"];
    // The expected text is computed through toLocal, so the test holds in whatever zone the device
    // is set to. The second date is 09:00:00.000001 at +09:00, which is midnight UTC plus one
    // microsecond.
    EXPECT_EQ(created, DateTime::utc(2025, 3, 1, 9).toLocal().toIso8601String());
    EXPECT_EQ(updated, DateTime::utc(2025, 7, 1, 0, 0, 0, 0, 1).toLocal().toIso8601String());
    for (const std::string& text : {created, updated}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('Z'), std::string::npos);
        EXPECT_EQ(text.find('+'), std::string::npos);
        // Looking for '+' cannot reveal a negative offset, since dates contain '-' anyway; the
        // length can. Date, 'T', time and three decimals make 23 characters, and the single
        // microsecond in updatedAt forces six decimals and so 26.
        EXPECT_EQ(text.size(), text == updated ? 26u : 23u) << "milliseconds, or six digits";
    }
    // Read back on the same device: the same instants.
    const Order back = readOrder(j);
    // The text has no zone and is read as local time, while the expected value is built in UTC, so
    // the two must match as instants. On a device in another zone the same text would mean another
    // instant.
    EXPECT_EQ(back.createdAt, DateTime::utc(2025, 3, 1, 9));
    EXPECT_EQ(back.updatedAt, DateTime::utc(2025, 7, 1, 0, 0, 0, 0, 1));
}

TEST(OrderCopyWith, ReplacesLinesAndKeepsTheRest) {
    Order o = readOrder(parse(kCanonicalOrder));
    // Reading leaves newItems absent, so it is filled by hand; otherwise the check that it is
    // carried over would compare two absent values.
    o.newItems = QList<OrderItem>{o.items.first()};
    const QList<OrderItem> lines = {test::line(test::menuItem("7", 100))};

    const Order copy = o.copyWith(lines);
    EXPECT_EQ(copy.items, lines);
    EXPECT_EQ(copy.status, o.status);
    EXPECT_EQ(copy.total, o.total);
    EXPECT_EQ(copy.newItems, o.newItems) << "newItems is carried over";
    EXPECT_EQ(copy.customerName, o.customerName);
    EXPECT_EQ(copy.createdAt, o.createdAt);

    // Only the lines are required. Status and total keep the source's values when left out, as in
    // the copy above, and replace them when given.
    const Order changed = o.copyWith(lines, OrderStatus::completed, 100.0);
    EXPECT_EQ(changed.status, OrderStatus::completed);
    EXPECT_EQ(changed.total, 100.0);
    EXPECT_EQ(o.items.size(), 1) << "the source is unchanged";
}

} // namespace
