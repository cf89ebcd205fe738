// Golden pictures of bills and kitchen tickets in several languages, and the
// geometry every ticket must keep (width, nothing outside the paper).
#include "golden_image.h"
#include "receipt_fixtures.h"

#include "platform/clock.h"
#include "widgets/receipt_widget.h"
#include "widgets/receipt_widget_content.h"
#include "widgets/receipt_widget_layout.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ctime>

namespace talvorin::test {
namespace {

// The name serves twice, as the golden picture's name and as the test's name suffix, so it must be
// unique and hold only letters, digits and underscores. The request is a plain function pointer,
// which a lambda converts to only while it captures nothing. It is called inside the test body,
// when the time zone and the clock are already fixed.
struct GoldenCase {
    const char* name;
    ReceiptRequest (*request)();
};

// Each golden is one kind of ticket in one language.
const GoldenCase kGoldenCases[] = {
    {"bill_dine_in_en", [] { return bill(dineInOrder(), "en"); }},
    {"bill_dine_in_ja", [] { return bill(dineInOrder(), "ja"); }},
    {"bill_dine_in_zh", [] { return bill(dineInOrder(), "zh"); }},
    {"bill_dine_in_ko", [] { return bill(dineInOrder(), "ko"); }},
    {"bill_platform_takeaway_en", [] { return bill(platformTakeawayOrder(), "en"); }},
    {"bill_platform_takeaway_ja", [] { return bill(platformTakeawayOrder(), "ja"); }},
    {"bill_platform_takeaway_zh", [] { return bill(platformTakeawayOrder(), "zh"); }},
    {"bill_buffet_en",
     [] {
         ReceiptRequest r = bill(buffetOrder(), "en");
         r.buffetItemIds = buffetIncluded();
         return r;
     }},
    {"bill_buffet_ja",
     [] {
         ReceiptRequest r = bill(buffetOrder(), "ja");
         r.buffetItemIds = buffetIncluded();
         return r;
     }},
    {"bill_buffet_zh",
     [] {
         ReceiptRequest r = bill(buffetOrder(), "zh");
         r.buffetItemIds = buffetIncluded();
         return r;
     }},
    {"bill_cancelled_lines_en", [] { return bill(orderWithCancellations(), "en"); }},
    {"kitchen_cancelled_lines_ja", [] { return kitchenTicket(orderWithCancellations(), "ja"); }},
    {"kitchen_dine_in_en", [] { return kitchenTicket(kitchenLinesOf(dineInOrder()), "en"); }},
    {"kitchen_dine_in_ja", [] { return kitchenTicket(kitchenLinesOf(dineInOrder()), "ja"); }},
    {"kitchen_dine_in_zh", [] { return kitchenTicket(kitchenLinesOf(dineInOrder()), "zh"); }},
    {"kitchen_dine_in_zh_hant",
     [] { return kitchenTicket(kitchenLinesOf(dineInOrder()), "zh", "Hant"); }},
    {"kitchen_platform_takeaway_ja",
     [] { return kitchenTicket(kitchenLinesOf(platformTakeawayOrder()), "ja"); }},
};

class ReceiptGolden : public ::testing::TestWithParam<GoldenCase> {
protected:
    static void SetUpTestSuite() {
        // The ticket prints device-local times; fix the zone and the clock.
        qputenv("TZ", "Asia/Tokyo");
        // The C library may keep the zone it read earlier, so it is told to read TZ again.
        tzset();
    }
    // googletest builds a new fixture for each test, after SetUpTestSuite has run, so the zone is
    // set before this local time is made and every ticket is drawn at 19:05.
    Clock::Fixed clock_{DateTime::local(2025, 3, 1, 19, 5)};
};

// Size and scale are checked before the picture itself, so a wrong paper width shows up as a
// number and not only as a picture that differs.
TEST_P(ReceiptGolden, MatchesItsGoldenPicture) {
    ReceiptWidget widget(GetParam().request());
    const QImage image = widget.toImage();
    // A null image ends the test here, as the checks below would say nothing useful about it.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 384);
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    const GoldenResult result = compareWithGolden(image, QString::fromLatin1(GetParam().name));
    EXPECT_TRUE(result.ok) << result.message.toStdString();
}

// A clipped or overflowing text is a fault on paper: every text must lie
// inside the 6-dot insets of the 384-dot line.
TEST_P(ReceiptGolden, EveryTextStaysOnThePaper) {
    ReceiptWidget widget(GetParam().request());
    const auto& layout = widget.ticketLayout();
    for (const auto& placed : layout.placedTexts()) {
        SCOPED_TRACE(placed.text.toStdString());
        // Half a dot of rounding is allowed at the sides: a left edge of 5.5 and a right edge of
        // 378.5 still pass. Top and bottom get no such allowance.
        EXPECT_GE(placed.bounds.left(), 6 - 0.5);
        EXPECT_LE(placed.bounds.right(), 384 - 6 + 0.5);
        EXPECT_GE(placed.bounds.top(), 0);
        EXPECT_LE(placed.bounds.bottom(), layout.size().height());
    }
}

// --- Lines that must stay readable --------------------------------------------

class ReceiptLayout : public ::testing::Test {
protected:
    // The list is returned by value because the widget that laid it out ends with this call.
    static std::vector<receipt::Layout::PlacedText> placed(const ReceiptRequest& r) {
        ReceiptWidget widget(r);
        return widget.ticketLayout().placedTexts();
    }
    // The printed block that holds `text`, and whether one of its lines
    // holds all of it.
    static bool onOneLine(const std::vector<receipt::Layout::PlacedText>& texts,
                          const QString& text) {
        // The first block that contains the text decides the result; later blocks are not tried.
        for (const auto& t : texts) {
            if (!t.text.contains(text))
                continue;
            for (const QString& line : t.lines)
                if (line.contains(text))
                    return true;
            // The failure is recorded here with the lines as they were broken, and the caller's
            // EXPECT_TRUE then adds which dish or ticket it was.
            ADD_FAILURE() << "broken across lines: " << t.lines.join(" | ").toStdString();
            return false;
        }
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return false;
    }
};

// Three dishes with names of growing length are printed in four languages on both kinds of ticket,
// eight tickets in all, so that the longer names press against both the tag and the count.
TEST_F(ReceiptLayout, TheTakeawayTagStaysWholeAndTheCountStandsClearOfTheName) {
    const MenuItem shortDish = gyoza();
    const MenuItem longDish =
        dish("105", 1280,
             names("Special Soy Ramen with Extra Chashu", "特製醤油ラーメン",
                   "招牌酱油叉烧拉面加蛋", "招牌醬油叉燒拉麵加蛋", "특제 간장 차슈 라멘 곱빼기"));
    const MenuItem longerDish = dish(
        "106", 1680,
        names("Tempura of Prawns and Seasonal Vegetables", "海老と季節野菜の天ぷら盛り合わせ",
              "鲜虾时令蔬菜天妇罗拼盘", "鮮蝦時令蔬菜天婦羅拼盤", "새우와 제철 채소 튀김 모둠"));
    for (const char* lang : {"en", "ja", "zh", "ko"}) {
        for (bool kitchen : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << lang << (kitchen ? " kitchen ticket" : " takeaway bill"));
            Order o;
            o.id = "88";
            o.tableId = kitchen ? "5" : "takeaway";
            o.createdAt = DateTime::local(2025, 3, 1, 18, 30);
            o.items = {line(shortDish, {}, true), line(longDish, {}, true),
                       line(longerDish, {}, true)};
            // Both kinds start from bill() and differ in the flag set next and in the table id
            // above, so the kitchen pass uses the same dishes and language.
            ReceiptRequest r = bill(o, lang);
            r.isKitchen = kitchen;
            // The expected tags come from the content and the positions from the layout, so the
            // test need not spell out the tag in each language.
            const receipt::Content content = receipt::buildContent(r);
            const auto texts = placed(r);
            for (const auto& row : content.rows)
                EXPECT_TRUE(onOneLine(texts, row.takeawayTag)) << row.name.toStdString();
            // The anchors let only a block that is wholly a count match: "x1" and "x12" do, a dish
            // name containing "x1" does not.
            static const QRegularExpression count(QStringLiteral("^x\\d+$"));
            for (const auto& c : texts) {
                if (!count.match(c.text).hasMatch())
                    continue;
                for (const auto& other : texts) {
                    // Only blocks that share some height with the count are compared. For a count
                    // from 100 to 130, a block ending at 100 is skipped and one ending at 101 is
                    // checked.
                    if (&other == &c || other.bounds.bottom() <= c.bounds.top() ||
                        other.bounds.top() >= c.bounds.bottom())
                        continue;
                    // At least 12 dots must stay free before the count: if it starts at 340, its
                    // neighbour may reach 328 at most. A block to the right of the count fails
                    // too.
                    EXPECT_LE(other.bounds.right() + 12, c.bounds.left())
                        << other.text.toStdString() << " runs into " << c.text.toStdString();
                }
            }
        }
    }
}

// Language, kind of ticket and wish give sixteen tickets, and the expected phrase is again taken
// from the built content.
TEST_F(ReceiptLayout, TheCutleryWishIsNeverBrokenInsideItsPhrase) {
    for (const char* lang : {"en", "ja", "zh", "ko"}) {
        for (bool kitchen : {true, false}) {
            for (bool wanted : {true, false}) {
                SCOPED_TRACE(testing::Message() << lang << (kitchen ? " kitchen" : " bill")
                                                << (wanted ? " with" : " without") << " cutlery");
                Order o = platformTakeawayOrder();
                o.metadata = wanted ? QStringLiteral(R"({"needCutlery":true})")
                                    : QStringLiteral(R"({"needCutlery":false})");
                ReceiptRequest r = bill(o, lang);
                r.isKitchen = kitchen;
                const receipt::Content content = receipt::buildContent(r);
                // An order that declines cutlery must carry a phrase as well, and the assertion
                // guards the dereference on the next line.
                ASSERT_TRUE(content.cutlery);
                EXPECT_TRUE(onOneLine(placed(r), content.cutlery->value));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tickets, ReceiptGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& p) {
                             // The case name replaces the default index, giving test names such as
                             // Tickets/ReceiptGolden.MatchesItsGoldenPicture/bill_ko_example in
                             // form, so a single ticket can be picked with a filter.
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace talvorin::test
