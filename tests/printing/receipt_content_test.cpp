// What bills and kitchen tickets show, without pixels: language, sections,
// grouping, sorting, prices, totals, platform id, cutlery and message.
#include "receipt_fixtures.h"

#include "platform/clock.h"
#include "widgets/receipt_widget.h"

#include <gtest/gtest.h>

namespace talvorin::test {
namespace {

using receipt::buildContent;
using receipt::Content;
using receipt::Field;

// Names come back in printed order with repeats kept, so comparing the list checks sorting and
// grouping as well as the texts.
QStringList rowNames(const Content& c) {
    QStringList names;
    for (const auto& row : c.rows)
        names << row.name;
    return names;
}

// The default table "5" makes a dine-in bill, so tests that need takeaway or a reservation pass
// their own table id. The total is worked out after the items are in place and with no buffet ids,
// so a test that changes the order later still holds the earlier total.
Order orderWith(QList<OrderItem> lines, const QString& table = "5") {
    Order o;
    o.id = "77";
    o.tableId = table;
    o.createdAt = orderTime();
    o.items = std::move(lines);
    o.total = o.recalculateTotal({});
    return o;
}

// --- Grouping, sorting and prices -----------------------------------------

TEST(ReceiptRows, IdenticalLinesShareARowAndDifferentOptionsDoNot) {
    // line() gives every line a fresh id, so the two large ramen differ in id and still have to
    // share a row. Three lines become two rows.
    const Order o =
        orderWith({line(ramen(), {{"size", "large"}}), line(ramen(), {{"size", "large"}}),
                   line(ramen(), {{"size", "regular"}})});
    for (bool kitchen : {false, true}) {
        SCOPED_TRACE(kitchen ? "kitchen" : "bill");
        ReceiptRequest r = bill(o, "en");
        r.isKitchen = kitchen;
        const Content c = buildContent(r);
        // Stops the test here on a wrong row count, so that the loop below does not read counts
        // from rows that are not the expected two.
        ASSERT_EQ(c.rows.size(), 2);
        int large = 0, regularCount = 0;
        // The conditional picks which counter to assign from the row's first option, so the check
        // does not depend on row order. A row that never turns up leaves its counter at 0 and
        // fails.
        for (const auto& row : c.rows)
            (row.options.first().choiceName == "Large" ? large : regularCount) = row.group.count;
        EXPECT_EQ(large, 2);
        EXPECT_EQ(regularCount, 1);
    }
}

TEST(ReceiptRows, ATakeawayLineIsARowOfItsOwnWithTheTakeawayWord) {
    // Both lines are the same dish on a dine-in table. Only the third argument, the line's own
    // takeaway flag, keeps them from sharing one row of two.
    const Content c = buildContent(bill(orderWith({line(gyoza()), line(gyoza(), {}, true)}), "ja"));
    EXPECT_EQ(rowNames(c), (QStringList{"#12 餃子", "#12 餃子 [お持ち帰り]"}));
}

TEST(ReceiptRows, DishesSortByIdAsTextThenPriceAndAdjustmentsComeLast) {
    // The lines go in unsorted, with the discount first, so neither input order nor plain price
    // order could give the expected list: at -500 the discount is the cheapest line, yet it has to
    // come near the end.
    const Content c = buildContent(
        bill(orderWith({line(discount()), line(edamame()), line(serviceFee()), line(karaage()),
                        line(ramen(), {{"size", "large"}}), line(ramen())}),
             "en"));
    // As text "10" sorts before "101", and "101" before "9", which is why edamame follows ramen.
    // Adjustments print without the # and id that dishes carry.
    EXPECT_EQ(rowNames(c), (QStringList{"#10 Karaage", "#101 Tonkotsu Ramen", "#101 Tonkotsu Ramen",
                                        "#9 Edamame", "Discount", "Service fee"}));
    // The cheaper ramen (no large portion) first.
    EXPECT_EQ(c.rows[1].group.price, 880);
    // Discount price 880 plus 150 for the large portion. The two ramen share an id, so only the
    // price decides their order.
    EXPECT_EQ(c.rows[2].group.price, 1030);
}

struct PriceCase {
    const char* fault;
    MenuItem item;
    TextMap options;
    const char* priceText;
    // Holds nullopt when the charged price is the list price, so that a missing struck price is
    // checked as strictly as a present one.
    std::optional<QString> listPriceText;
};

TEST(ReceiptRows, DineInPricesAreSignedAndDiscountsShowTheListPrice) {
    // Takes the default dish category on purpose: the minus sign must come from the price itself,
    // not from the line being a discount adjustment.
    MenuItem negativeDish = dish("55", -200, names("Refund", "返金", "退款", "退款", "환불"));
    // Ramen costs 980, or 880 with its discount. The large portion adds 150 to both, which gives
    // 1030 charged and 1130 struck through.
    const PriceCase cases[] = {
        {"plain dish", karaage(), {}, "¥600 x1", std::nullopt},
        {"discount price shows the list price struck", ramen(), {}, "¥880 x1", "¥980"},
        {"options count in both prices", ramen(), {{"size", "large"}}, "¥1030 x1", "¥1130"},
        {"a surcharge carries +¥", serviceFee(), {}, "+¥300 x1", std::nullopt},
        {"a discount line carries -¥, never ¥-", discount(), {}, "-¥500 x1", std::nullopt},
        {"a negative dish reads -¥", negativeDish, {}, "-¥200 x1", std::nullopt},
    };
    for (const auto& pc : cases) {
        SCOPED_TRACE(pc.fault);
        const Content c = buildContent(bill(orderWith({line(pc.item, pc.options)}), "en"));
        ASSERT_EQ(c.rows.size(), 1);
        EXPECT_EQ(c.rows[0].priceText, pc.priceText);
        EXPECT_EQ(c.rows[0].listPriceText, pc.listPriceText);
        // A dine-in bill carries the count inside the price text, as in "¥600 x1", so a separate
        // count would print it twice.
        EXPECT_TRUE(c.rows[0].countText.isEmpty());
    }
}

TEST(ReceiptRows, UnknownOptionsAndChoicesPrintTheirIds) {
    // Three kinds of unknown: a choice missing from a known option ("huge"), an option the dish
    // lacks ("topping"), and an option on a dish that has none ("sauce"). In the first, the option
    // name is still translated and only the choice falls back to its id.
    const Content c =
        buildContent(bill(orderWith({line(ramen(), {{"size", "huge"}, {"topping", "egg"}}),
                                     line(gyoza(), {{"sauce", "ponzu"}})}),
                          "en"));
    ASSERT_EQ(c.rows.size(), 2);
    // Finds each row by its name, so a change in sorting fails the sorting test and not this one.
    const auto& gyozaRow = c.rows[0].name.startsWith("#101") ? c.rows[1] : c.rows[0];
    const auto& ramenRow = c.rows[0].name.startsWith("#101") ? c.rows[0] : c.rows[1];
    ASSERT_EQ(ramenRow.options.size(), 2);
    EXPECT_EQ(ramenRow.options[0].optionName, "Size");
    EXPECT_EQ(ramenRow.options[0].choiceName, "huge");
    EXPECT_EQ(ramenRow.options[1].optionName, "topping");
    EXPECT_EQ(ramenRow.options[1].choiceName, "egg");
    ASSERT_EQ(gyozaRow.options.size(), 1); // a dish without any options
    EXPECT_EQ(gyozaRow.options[0].optionName, "sauce");
    EXPECT_EQ(gyozaRow.options[0].choiceName, "ponzu");
}

TEST(ReceiptRows, BuffetFreeLinesLeaveTheBillButNotTheKitchenTicket) {
    // At menu prices the eight lines add up to 8850. The three gyoza (1440) and the edamame (300)
    // are included in the plan, and taking them off leaves 7110.
    ReceiptRequest r = bill(buffetOrder(), "en");
    r.buffetItemIds = buffetIncluded();
    const Content billContent = buildContent(r);
    EXPECT_EQ(rowNames(billContent),
              (QStringList{"#10 Karaage", "#301 Draft Beer", "#800 All-you-can-eat 90 min"}));
    // Recomputed with the buffet rule: 2 × 2980 + 600 + 550, not the stored total.
    ASSERT_TRUE(billContent.total);
    EXPECT_EQ(billContent.total->value, "¥7110");
    // Guards the check above: if the stored total were 7110 too, a bill that merely printed it
    // would pass.
    EXPECT_NE(r.order.total, 7110);

    // The buffet ids stay set on the same request. Free dishes still have to be cooked, so the
    // kitchen ticket must list them all the same.
    r.isKitchen = true;
    const Content kitchen = buildContent(r);
    EXPECT_TRUE(rowNames(kitchen).contains("#12 Gyoza"));
    EXPECT_TRUE(rowNames(kitchen).contains("#9 Edamame"));
}

TEST(ReceiptRows, WithoutBuffetIdsTheStoredTotalIsPrinted) {
    Order o = buffetOrder();
    // A figure the lines cannot add up to, so it appears on the bill only if it was read from the
    // order.
    o.total = 1234;
    const Content c = buildContent(bill(o, "en"));
    ASSERT_TRUE(c.total);
    EXPECT_EQ(c.total->value, "¥1234");
}

TEST(ReceiptRows, KitchenTicketsLeaveAdjustmentsOutAndCountOnly) {
    Order o = orderWith({line(serviceFee()), line(discount()), line(gyoza()), line(gyoza())});
    // The spaces around the name must be gone in the context line below, where table, name and
    // phone are joined with " / ".
    o.customerName = QStringLiteral("  Mori ");
    o.phoneNumber = QStringLiteral("080-1");
    const Content c = buildContent(kitchenTicket(o, "en"));
    ASSERT_EQ(c.rows.size(), 1);
    EXPECT_EQ(c.rows[0].countText, "x2");
    EXPECT_TRUE(c.rows[0].priceText.isEmpty());
    EXPECT_EQ(c.rows[0].contextLine, "TABLE: 5 / Mori / 080-1");
    EXPECT_FALSE(c.total);
}

// No ticket may ask a cook to make, or a guest to pay for, a portion that
// was cancelled or has expired.
TEST(ReceiptRows, CancelledAndExpiredPortionsAreLeftOut) {
    const Order changed = orderWithCancellations();
    // Both lines still stand by themselves. Only the order's status is changed, after the total
    // was stored, so an empty ticket and "¥0" have to follow from that status alone.
    Order cancelledOrder = orderWith({line(gyoza()), line(karaage())});
    cancelledOrder.status = OrderStatus::cancelled;
    Order expiredOrder = cancelledOrder;
    expiredOrder.status = OrderStatus::expired;
    Order buffet = buffetOrder();
    // Buffet orders already hold one karaage that stands. If the cancelled one counted, the row
    // would read x2 and the total 7710 instead of 7110.
    buffet.items.append(withStatus(line(karaage()), OrderStatus::cancelled));
    // Gyoza and edamame are on the included list, but the only plan is cancelled, so both are
    // charged: 480 + 300 = 780.
    Order cancelledPlan = orderWith(
        {withStatus(line(buffetPlan()), OrderStatus::cancelled), line(gyoza()), line(edamame())});
    cancelledPlan.total = 780; // as the store counts it
    struct Case {
        const char* fault;
        Order order;
        bool kitchen;
        QStringList rows;
        QStringList counts; // kitchen: "x1"; bill: the price texts
        // A bill with nothing to pay still prints "¥0", while a kitchen ticket has no total at
        // all, which nullopt stands for.
        std::optional<QString> total;
    };
    const Case cases[] = {
        {"a bill lists what stands, adding up to the total",
         changed,
         false,
         {"#10 Karaage", "#12 Gyoza"},
         {"¥600 x1", "¥480 x1"},
         "¥1080"},
        {"a kitchen ticket asks for the portions that stand",
         changed,
         true,
         {"#10 Karaage", "#12 Gyoza"},
         {"x1", "x1"},
         std::nullopt},
        {"a cancelled order asks the kitchen for nothing",
         cancelledOrder,
         true,
         {},
         {},
         std::nullopt},
        {"a cancelled order's bill has nothing to pay", cancelledOrder, false, {}, {}, "¥0"},
        {"an expired order's bill has nothing to pay", expiredOrder, false, {}, {}, "¥0"},
        {"a buffet bill recomputes its total without the cancelled dish",
         buffet,
         false,
         {"#10 Karaage", "#301 Draft Beer", "#800 All-you-can-eat 90 min"},
         {"¥600 x1", "¥550 x1", "¥2980 x2"},
         "¥7110"},
        {"a cancelled plan frees no dish",
         cancelledPlan,
         false,
         {"#12 Gyoza", "#9 Edamame"},
         {"¥480 x1", "¥300 x1"},
         "¥780"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ReceiptRequest r = bill(c.order, "en");
        r.isKitchen = c.kitchen;
        // Set for every case, even orders without a plan. There gyoza still costs 480, so the ids
        // alone must not make a dish free.
        r.buffetItemIds = buffetIncluded();
        const Content content = buildContent(r);
        EXPECT_EQ(rowNames(content), c.rows);
        QStringList counts;
        for (const auto& row : content.rows)
            counts << (c.kitchen ? row.countText : row.priceText);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(content.total ? std::optional<QString>(content.total->value) : std::nullopt,
                  c.total);
        // Only the kitchen ticket is held to a notice here. For the empty bills the case checks
        // just the rows and the total.
        if (c.kitchen && c.rows.isEmpty()) {
            EXPECT_EQ(content.emptyNotice, "*** No items ordered ***");
        }
    }
}

// --- Sections -----------------------------------------------------------------

TEST(ReceiptSections, TakeawayAndReservationTicketsByTableId) {
    struct Case {
        const char* fault;
        QString tableId;
        std::optional<QString> message;
        bool takeaway;
        // A takeaway or reservation line has its whole text in the label and an empty value. An
        // ordinary table puts its id in the value.
        Field tableLine;
    };
    const Case cases[] = {
        {"exactly takeaway", "takeaway", std::nullopt, true, {"TAKEAWAY", ""}},
        {"a numbered slot is a dine-in bill",
         "takeaway1",
         std::nullopt,
         false,
         {"TABLE: ", "takeaway1"}},
        {"a platform id makes any table takeaway", "7", "平台单号: MT-9", true, {"TAKEAWAY", ""}},
        {"exactly R is a reservation", "R", std::nullopt, false, {"RESERVATION", ""}},
        {"R5 is an ordinary table", "R5", std::nullopt, false, {"TABLE: ", "R5"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fault);
        Order o = orderWith({line(gyoza())}, tc.tableId);
        o.message = tc.message;
        // Seats are given in every case, so when they are missing from a ticket the reason is that
        // it is takeaway, not that the order had none.
        o.needSeats = 4;
        const Content c = buildContent(bill(o, "en"));
        EXPECT_EQ(c.isTakeawayTicket, tc.takeaway);
        EXPECT_EQ(c.tableLine, tc.tableLine);
        // Takeaway bills: counts only, no total, no seats, always a cutlery line.
        EXPECT_EQ(c.total.has_value(), !tc.takeaway);
        EXPECT_EQ(c.seats.has_value(), !tc.takeaway);
        EXPECT_EQ(c.cutlery.has_value(), tc.takeaway);
        // Count text is filled exactly on takeaway bills. Dine-in bills, the reservation included,
        // leave it empty.
        EXPECT_EQ(c.rows[0].countText.isEmpty(), !tc.takeaway);
    }
}

TEST(ReceiptSections, TakeawayWithoutAWishProvidesCutlery) {
    // The order has neither metadata nor message, so getNeedCutlery finds no wish. The ticket must
    // then settle on providing cutlery rather than leave the line out.
    const Content c = buildContent(bill(orderWith({line(gyoza())}, "takeaway"), "en"));
    ASSERT_TRUE(c.cutlery);
    EXPECT_EQ(*c.cutlery, (Field{"Tableware/Cutlery: ", "Provide Cutlery"}));
    EXPECT_FALSE(c.cutleryIsNo);
}

TEST(ReceiptSections, PlatformIdInTheMessageGoesToTheBoxAndOnlyTheNoteStays) {
    Order o = orderWith({line(gyoza())}, "3");
    // The message splits at the bar: the first part goes to the platform box and turns table 3
    // into takeaway, the second is all that may remain as the note.
    o.message = QStringLiteral("平台单号: MT-5521 | 多放葱");
    const Content c = buildContent(bill(o, "zh"));
    ASSERT_TRUE(c.platformOrder);
    EXPECT_EQ(*c.platformOrder, (Field{"外卖平台单号:", "MT-5521"}));
    EXPECT_TRUE(c.isTakeawayTicket);
    EXPECT_EQ(c.message, "多放葱");
}

TEST(ReceiptSections, MetadataCutleryWishWinsOverTheMessage) {
    Order o = orderWith({line(gyoza())}, "takeaway");
    // Metadata and message contradict each other on purpose, so the result shows which of them was
    // used.
    o.metadata = QStringLiteral(R"({"needCutlery": false})");
    o.message = QStringLiteral("需要餐具");
    const Content c = buildContent(bill(o, "en"));
    ASSERT_TRUE(c.cutlery);
    EXPECT_EQ(c.cutlery->value, "No Cutlery");
    EXPECT_TRUE(c.cutleryIsNo);
}

TEST(ReceiptSections, KitchenTicketWithoutLinesSaysWhy) {
    // The same empty order gives two different notices by table id: exactly "R" is a reservation,
    // while "R5" is a table where nothing was ordered.
    const Content reservation = buildContent(kitchenTicket(orderWith({}, "R"), "en"));
    EXPECT_EQ(reservation.emptyNotice, "*** Table Reservation Only (Dine-in Order) ***");
    const Content table = buildContent(kitchenTicket(orderWith({}, "R5"), "ja"));
    EXPECT_EQ(table.emptyNotice, "*** 注文商品なし ***");
    // Only adjustments: no row, so the ticket says so instead of printing blank.
    const Content adjustments = buildContent(kitchenTicket(orderWith({line(serviceFee())}), "en"));
    EXPECT_EQ(adjustments.emptyNotice, "*** No items ordered ***");
    EXPECT_FALSE(buildContent(kitchenTicket(orderWith({line(gyoza())}), "en")).emptyNotice);
}

TEST(ReceiptSections, ACategoryFilterThatLeavesNoLineGivesNothingToPrint) {
    ReceiptRequest r = kitchenTicket(dineInOrder(), "en");
    // No line of the dine-in order has this category. Unlike an order without lines, which gets a
    // notice, this must yield no ticket, and the widget has to agree with a zero size and a null
    // image.
    r.categoriesFilter = QStringList{"Desserts"};
    EXPECT_TRUE(buildContent(r).isEmpty);
    ReceiptWidget widget(r);
    EXPECT_TRUE(widget.isEmptyTicket());
    EXPECT_EQ(widget.size(), QSize(0, 0));
    EXPECT_TRUE(widget.toImage().isNull());

    r.categoriesFilter = QStringList{"Appetizers"};
    const Content kept = buildContent(r);
    EXPECT_FALSE(kept.isEmpty);
    // Gyoza keeps its takeaway word because that line is flagged in the fixture. It comes before
    // edamame since "12" sorts before "9" as text.
    EXPECT_EQ(rowNames(kept), (QStringList{"#12 Gyoza [Takeaway]", "#9 Edamame"}));
}

TEST(ReceiptSections, CustomerPhoneSeatsOperatorAndTimes) {
    Order o = orderWith({line(gyoza())});
    o.customerName = QString(); // empty, but given
    o.phoneNumber = QString();  // empty: no phone line
    o.needSeats = 0;
    // orderWith has set a creation time, so it is removed to make the ticket fall back to the
    // clock.
    o.createdAt.reset();
    o.reservationTime = DateTime::local(2025, 12, 24, 9, 5);
    // Must exist before buildContent runs, as the current time is what the ticket prints for the
    // missing creation time. Hour and minute below ten also show the zero padding: "03/01 07:04".
    Clock::Fixed now(DateTime::local(2025, 3, 1, 7, 4));
    ReceiptRequest r = bill(o, "en");
    const Content c = buildContent(r);
    EXPECT_EQ(c.customer, (Field{"Customer: ", ""}));
    EXPECT_FALSE(c.phone);
    EXPECT_FALSE(c.seats);
    EXPECT_EQ(c.orderedAt, (Field{"Ordered at: ", "03/01 07:04"}));
    EXPECT_EQ(c.reservationTime, (Field{"Reservation: ", "12/24 09:05"}));
    // The name comes from bill(), which sets it on every request. Resetting it further down must
    // remove the line.
    EXPECT_EQ(c.operatorLine, (Field{"Operator: ", "Sato"}));
    EXPECT_EQ(c.orderNumber, (Field{"Order #", "77"}));
    // The kitchen context line leaves the empty name out.
    r.isKitchen = true;
    EXPECT_EQ(buildContent(r).rows[0].contextLine, "TABLE: 5");

    r.operatorName.reset();
    EXPECT_FALSE(buildContent(r).operatorLine);
}

// --- Language -----------------------------------------------------------------

TEST(ReceiptLanguage, CallerFirstThenTheOrderThenEnglish) {
    struct Case {
        const char* fault;
        std::optional<QString> lang, script, orderLang, orderScript;
        receipt::TicketLanguage expected;
    };
    // The script goes with the language it was given with. When the caller says "zh" without a
    // script, the order's "Hant" is not borrowed and the script stays empty.
    const Case cases[] = {
        {"the caller's language and script", "zh", "Hant", "ja", std::nullopt, {"zh", "Hant"}},
        {"a caller's Simplified Chinese is not turned Traditional by the order",
         "zh",
         std::nullopt,
         "zh",
         "Hant",
         {"zh", ""}},
        {"without a language, the order's own",
         std::nullopt,
         std::nullopt,
         "zh",
         "Hant",
         {"zh", "Hant"}},
        {"an empty language counts as none", "", std::nullopt, "ko", std::nullopt, {"ko", ""}},
        {"nothing known: English",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"en", ""}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fault);
        // Only the four language fields are set and the order has no items, as the choice of
        // language must not depend on anything else.
        ReceiptRequest r;
        r.overrideLang = tc.lang;
        r.overrideScript = tc.script;
        r.order.languageCode = tc.orderLang;
        r.order.scriptCode = tc.orderScript;
        const auto got = receipt::ticketLanguage(r);
        EXPECT_EQ(got.languageCode, tc.expected.languageCode);
        EXPECT_EQ(got.scriptCode, tc.expected.scriptCode);
    }
}

TEST(ReceiptLanguage, TraditionalChineseTakesTraditionalCatalogueAndChineseLabels) {
    Order o = platformTakeawayOrder();
    // The table id is an ordinary one, yet cutlery is still expected, because the platform id in
    // the metadata makes the ticket takeaway.
    o.tableId = "4";
    const Content c = buildContent(bill(o, "zh", "Hant"));
    EXPECT_EQ(c.orderNumber.label, "訂單 #");
    // Ramen is ordered after the gyoza but is the first row, since "101" sorts before "12" as
    // text.
    EXPECT_EQ(c.rows[0].name, "#101 豚骨拉麵");
    ASSERT_TRUE(c.cutlery);
    EXPECT_EQ(c.cutlery->label, "餐具需求: ");
    EXPECT_EQ(c.platformOrder->label, "外卖平台单号:");
}

TEST(ReceiptLanguage, UnsupportedLanguagePrintsEnglishAndUnknownKeysThemselves) {
    // Neither the labels nor the fixture names have French, so both have to fall back to English
    // and not to an empty text.
    const Content c = buildContent(bill(platformTakeawayOrder(), "fr"));
    EXPECT_EQ(c.tableLine.label, "TAKEAWAY");
    EXPECT_EQ(c.cutlery->value, "No Cutlery");
    EXPECT_EQ(c.rows[0].name, "#101 Tonkotsu Ramen");
    // An unknown key comes back as it was passed, so a missing label shows on the ticket instead
    // of leaving a gap.
    EXPECT_EQ(receipt::label("noSuchKey", "ja"), "noSuchKey");
    EXPECT_EQ(receipt::label("noItems", "ko"), "주문 상품 없음");
}

// --- Platform id, cutlery and message -----------------------------------------

TEST(ReceiptMessage, PlatformOrderId) {
    struct Case {
        const char* fault;
        std::optional<QString> metadata, message;
        std::optional<QString> expected;
    };
    // Metadata is tried first, and the message only when that gives no usable id. From the message
    // the id runs from the colon to the next bar, trimmed: "平台订单号：MT-1 | x" gives "MT-1".
    const Case cases[] = {
        {"metadata id, trimmed", R"({"platformOrderId": "  AB-12 "})", std::nullopt, "AB-12"},
        {"metadata object inside other text", R"(note {"platformOrderId": "X9"} end)", std::nullopt,
         "X9"},
        {"a number id in its text form", R"({"platformOrderId": 4411})", std::nullopt, "4411"},
        {"a null id is no id", R"({"platformOrderId": null})", std::nullopt, std::nullopt},
        {"a blank id falls back to the message", R"({"platformOrderId": "  "})",
         "Platform Order ID: UB-77", "UB-77"},
        {"broken metadata falls back to the message", R"({"platformOrderId": )",
         "平台订单号：MT-1 | x", "MT-1"},
        {"full-width colon", std::nullopt, "平台单号：ELE-3", "ELE-3"},
        {"letter case ignored", std::nullopt, "platform order id:  p-5|rest", "p-5"},
        {"Japanese label", std::nullopt, "デリバリー注文番号: D-8", "D-8"},
        {"Korean label", std::nullopt, "주문번호: K-2", "K-2"},
        {"a label without a colon is no id", std::nullopt, "Platform Order ID UB-1", std::nullopt},
        {"no label", std::nullopt, "Table 4 please", std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fault);
        Order o;
        o.metadata = tc.metadata;
        o.message = tc.message;
        EXPECT_EQ(receipt::getPlatformOrderId(o), tc.expected);
    }
}

TEST(ReceiptMessage, CutleryWish) {
    struct Case {
        const char* fault;
        std::optional<QString> metadata, message;
        // Three answers, not two: nullopt means that nothing was said, and must stay distinct from
        // false, which prints "No Cutlery".
        std::optional<bool> expected;
    };
    // Refusal has to be tested before consent, because "不需要餐具" contains "需要餐具". Each part between
    // bars is judged by itself, so the "不要" of a chili note cannot turn a cutlery wish into a
    // refusal. A metadata key that is present settles the matter even when its value is not a
    // boolean.
    const Case cases[] = {
        {"metadata true", R"({"needCutlery": true})", "No Cutlery", true},
        {"metadata false", R"({"needCutlery": false})", "需要餐具", false},
        {"metadata text \"true\" is not true", R"({"needCutlery": "true"})", std::nullopt, false},
        {"metadata without the key: the message", R"({"a": 1})",
         "Tableware / Cutlery: Provide Cutlery", true},
        {"no message: nothing known", std::nullopt, std::nullopt, std::nullopt},
        {"no cutlery in Chinese", std::nullopt, "不需要餐具", false},
        {"cutlery wanted in Chinese", std::nullopt, "需要餐具", true},
        {"Japanese no", std::nullopt, "カトラリー: 不要", false},
        {"Japanese yes", std::nullopt, "カトラリー: 必要", true},
        // "不要辣" is "not spicy": a note that is not about cutlery says nothing.
        {"a no-chili note is not a cutlery wish", std::nullopt, "不要辣", std::nullopt},
        {"a no-chili note beside a cutlery wish", std::nullopt, "不要辣 | 需要餐具", true},
        {"必要 in another note is not a cutlery wish", std::nullopt, "領収書必要", std::nullopt},
        {"no before yes within the cutlery part", std::nullopt,
         "Cutlery: No Cutlery (Provide Cutlery next time)", false},
        {"a free note only", std::nullopt, "Ring the bell", std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.fault);
        Order o;
        o.metadata = tc.metadata;
        o.message = tc.message;
        EXPECT_EQ(receipt::getNeedCutlery(o), tc.expected);
    }
}

TEST(ReceiptMessage, CleanMessage) {
    struct Case {
        std::optional<QString> message;
        // Nothing left to print gives nullopt, never an empty string.
        std::optional<QString> expected;
    };
    // Parts are split at the bar and trimmed; platform, cutlery and blank parts drop out, and the
    // rest are joined by line breaks. "平台单号: MT-1 |  多放葱 ||不要辣 " loses its first and third parts
    // and keeps two lines. "袋不要" stays although it contains "不要", since it is not about cutlery.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"   ", std::nullopt},
        {"Platform Order ID: UB-1 | Tableware / Cutlery: No Cutlery", std::nullopt},
        {"平台单号: MT-1 |  多放葱 ||不要辣 ", "多放葱\n不要辣"},
        {"デリバリー注文番号: D-1 | カトラリー: 不要 | 袋不要", "袋不要"},
        {"주문번호: K-1 | 수저 필요 | 문 앞", "문 앞"},
        {"Less salt", "Less salt"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.message.value_or("<none>").toStdString());
        EXPECT_EQ(receipt::getCleanMessage(tc.message), tc.expected);
    }
}

} // namespace
} // namespace talvorin::test
