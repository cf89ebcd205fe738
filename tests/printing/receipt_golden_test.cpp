// Golden pictures of bills and kitchen tickets in several languages, and the
// geometry every ticket must keep (width, nothing outside the paper).
#include "golden_image.h"
#include "receipt_fixtures.h"

#include "platform/clock.h"
#include "widgets/receipt_widget.h"

#include <gtest/gtest.h>

#include <ctime>

namespace talvorin::test {
namespace {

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
        tzset();
    }
    Clock::Fixed clock_{DateTime::local(2025, 3, 1, 19, 5)};
};

TEST_P(ReceiptGolden, MatchesItsGoldenPicture) {
    ReceiptWidget widget(GetParam().request());
    const QImage image = widget.toImage();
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
        EXPECT_GE(placed.bounds.left(), 6 - 0.5);
        EXPECT_LE(placed.bounds.right(), 384 - 6 + 0.5);
        EXPECT_GE(placed.bounds.top(), 0);
        EXPECT_LE(placed.bounds.bottom(), layout.size().height());
    }
}

INSTANTIATE_TEST_SUITE_P(Tickets, ReceiptGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace talvorin::test
