// The rules the staff stations share for showing orders.
#include "models/order_display.h"

#include "generated/app_localizations.h"

#include "test_json.h"

using namespace talvorin;
using talvorin::test::line;
using talvorin::test::menuItem;

namespace {

// This check is stricter about blanks than Order::isTakeaway, which accepts " Takeaway2 ". The two
// must not be swapped for each other without looking at ids with blanks around them.
TEST(OrderDisplay, TakeawaySlotsAreLowerCasedButNotTrimmed) {
    struct Case {
        const char* id;
        bool takeaway;
        const char* guards;
    } cases[] = {
        {"takeaway1", true, "a numbered slot"},
        {"Takeaway2", true, "capitals are lower-cased"},
        {"TAKEAWAY", true, "all capitals"},
        {"外卖A", true, "the Chinese word at the start"},
        {"A外带", true, "the other Chinese word anywhere"},
        {" takeaway1", false, "a leading blank is not trimmed away"},
        {"take-away", false, "a hyphen breaks the word"},
        {"R1", false, "a reservation"},
        {"3", false, "a dine-in table"},
        {"", false, "no table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " — " + c.guards);
        // The ids hold Chinese characters as UTF-8 bytes, so they have to be decoded as such
        // before the comparison.
        EXPECT_EQ(orderdisplay::isTakeawayTable(QString::fromUtf8(c.id)), c.takeaway);
    }
}

// The sources are tried in turn and the first that yields an id wins. A blank or null id in the
// metadata counts as none and lets the search go on to the message and then the name.
TEST(OrderDisplay, PlatformOrderIdComesFromMetadataThenMessageThenName) {
    struct Case {
        // An absent field and an empty text are different inputs, {} and "", and both have to end
        // without an id.
        std::optional<const char*> metadata, message, customerName;
        std::optional<const char*> id;
        const char* guards;
    } cases[] = {
        {R"({"needCutlery":true,"platformOrderId":" AB-12 "})",
         {},
         {},
         "AB-12",
         "a metadata object, trimmed"},
        {R"({"platformOrderId": 4711})", {}, {}, "4711", "a number's text form"},
        {R"(not json "platformOrderId" : "X-1" trailing)",
         {},
         {},
         "X-1",
         "metadata that does not read as JSON is searched for the key"},
        {R"({"platformOrderId":"   "})",
         "平台单号：Z9",
         {},
         "Z9",
         "blank metadata id falls through to the message"},
        {R"({"platformOrderId":null})",
         {},
         "Sato #55",
         "55",
         "a null id falls through to the name"},
        {R"(["platformOrderId","Q1"])",
         {},
         {},
         std::nullopt,
         "a JSON list is not searched with the pattern"},
        {{}, "平台单号：AB-12 其他备注", {}, "AB-12", "a Chinese label and later words"},
        {{}, "platform order id #77", {}, "77", "the English label in any case"},
        {{}, "Platform ID: UB-7 | 需要餐具: 是", {}, "UB-7", "the id ends at a blank"},
        {{}, "平台订单号\u3000W_3", {}, "W_3", "an ideographic blank after the label"},
        {{}, "no label here", "Guest #A-1#2", "A-1#2", "the name after the message"},
        {{}, {}, "Guest", std::nullopt, "a name without #"},
        {"", "", "", std::nullopt, "empty texts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        // A new order for each case; fields the case leaves out stay unset.
        Order order;
        if (c.metadata)
            order.metadata = QString::fromUtf8(*c.metadata);
        if (c.message)
            order.message = QString::fromUtf8(*c.message);
        if (c.customerName)
            order.customerName = QString::fromUtf8(*c.customerName);
        const std::optional<QString> id = orderdisplay::platformOrderId(order);
        // Comparing the optional with a text also fails when it is empty. In the other branch the
        // id is dereferenced only when the check fails, and then it holds a value.
        if (c.id)
            EXPECT_EQ(id, QString::fromUtf8(*c.id));
        else
            EXPECT_FALSE(id) << id->toStdString();
    }
}

// Builds a line whose own id equals its dish id, so the sorted result can be checked as a plain
// list of ids.
OrderItem timed(const QString& id, OrderStatus status, std::optional<DateTime> finishedAt,
                const QString& category = QStringLiteral("Dishes")) {
    OrderItem l = line(menuItem(id, 500, category), status);
    l.id = id;
    l.finishedAt = finishedAt;
    return l;
}

TEST(OrderDisplay, LinesListOpenDishesFirstThenDoneByFinishTimeThenAdjustments) {
    const DateTime noon = DateTime::local(2026, 3, 8, 12, 0);
    const QList<OrderItem> items = {
        timed("adj_1", OrderStatus::ready, noon, QStringLiteral("Adjustment")),
        timed("105", OrderStatus::ready, noon.add(Duration::minutes(5))),
        timed("102", OrderStatus::pending, std::nullopt),
        timed("103", OrderStatus::completed, std::nullopt),
        timed("101", OrderStatus::ready, noon.add(Duration::minutes(1))),
    };
    QStringList ids;
    for (const OrderItem& l : orderdisplay::sortedOrderItems(items))
        ids << l.id;
    EXPECT_EQ(ids, (QStringList{"102", "101", "105", "103", "adj_1"}));
    // Sorting has to work on a copy, as the list belongs to the order.
    EXPECT_EQ(items.front().id, "adj_1") << "the order's own list stays as it was";
}

// Month, day and hour are not padded, so midnight shows as 0:00; the minute always has two digits.
TEST(OrderDisplay, ShortDateTimePadsOnlyTheMinute) {
    EXPECT_EQ(orderdisplay::shortDateTime(DateTime::local(2026, 3, 7, 9, 5)), "3/7 9:05");
    EXPECT_EQ(orderdisplay::shortDateTime(DateTime::local(2026, 11, 24, 0, 0)), "11/24 0:00");
}

// The stored total is shown for an ordinary order, while a buffet order is summed again from its
// lines and the list of included dishes.
TEST(OrderDisplay, BuffetOrdersShowTheirLinesPricedAgain) {
    Order plain;
    plain.items = {line(menuItem("101", 800))};
    // Differs from the line's price of 800, so the check shows which of the two figures was used.
    plain.total = 1234; // the store's figure stands for an ordinary order
    EXPECT_EQ(orderdisplay::displayTotal(plain, {}), 1234);

    Order buffet = plain;
    // The line of dish 800 is what makes this a buffet order.
    buffet.items = {line(menuItem("800", 2980)), line(menuItem("101", 800)),
                    line(menuItem("102", 600))};
    // A figure the lines cannot add up to. The expected 3580 is 2980 for the plan, 0 for the
    // included 101 and 600 for 102.
    buffet.total = 9999;
    EXPECT_EQ(orderdisplay::displayTotal(buffet, {"101"}), 2980 + 600)
        << "the plan is charged, the included dish is free, the rest is charged";
}

// Expired and cancelled show the plain status name in both languages; the other four take their
// word from the catalogue passed in.
TEST(OrderDisplay, StatusLabelsUseTheCatalogueExceptForTheTwoEndStates) {
    const AppLocalizations& en = AppLocalizations::of(AppLocale::en());
    const AppLocalizations& ja = AppLocalizations::of(AppLocale::ja());
    // The Japanese column is read from the catalogue itself, so the test follows a changed
    // translation, while the English words are fixed here.
    struct Case {
        OrderStatus status;
        QString english;
        QString japanese;
    } cases[] = {
        {OrderStatus::pending, "Pending", ja.pending()},
        {OrderStatus::preparing, "Preparing", ja.preparing()},
        {OrderStatus::ready, "Ready", ja.ready()},
        {OrderStatus::completed, "Completed", ja.completed()},
        {OrderStatus::expired, "expired", "expired"},
        {OrderStatus::cancelled, "cancelled", "cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(orderStatusName(c.status).toStdString());
        EXPECT_EQ(orderdisplay::statusLabel(c.status, en), c.english);
        EXPECT_EQ(orderdisplay::statusLabel(c.status, ja), c.japanese);
    }
    // Without this the Japanese column would prove little: if both catalogues gave the same words,
    // the loop would pass even with the language ignored.
    EXPECT_NE(ja.pending(), en.pending()) << "the Japanese column is its own";
}

} // namespace
