// The one money formatting helper: rounding of halves and the shown forms.
#include "models/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace money = talvorin::money;

namespace {

// One call of fixed with its exact expected text; guards is shown when the case fails.
struct FixedCase {
    double value;
    int decimals;
    const char* text;
    const char* guards;
};

TEST(MoneyFixed, ExactTiesAwayFromZero) {
    const FixedCase cases[] = {
        {0.125, 2, "0.13", "an exact tie rounds away from zero (printf would give 0.12)"},
        {-0.125, 2, "-0.13", "a negative tie rounds away from zero"},
        {0.375, 2, "0.38", "tie"},
        {2.5, 0, "3", "tie to a whole number (not to even)"},
        {-2.5, 0, "-3", "negative tie"},
        {0.5, 0, "1", "half"},
        {1.5, 0, "2", "half"},
        {1.005, 2, "1.00", "1.005 is a real just below the tie"},
        {1.015, 2, "1.01", "1.015 is a real just below the tie"},
        {1.025, 2, "1.02", "below the tie"},
        {0.1 + 0.2, 2, "0.30", "accumulated error"},
        {0.30000000000000004, 1, "0.3", "a hair above"},
        {999.995, 2, "1000.00", "the real lies above the tie; carry through every digit"},
        {9.5, 0, "10", "carry into a new digit"},
        {1200, 0, "1200", "whole"},
        {1200, 2, "1200.00", "two decimals"},
        {-0.4, 0, "0", "no negative zero"},
        {-0.0, 2, "0.00", "no negative zero"},
        {-0.004, 2, "0.00", "no negative zero"},
        {0.0, 0, "0", "zero"},
        {1e15 + 0.5, 0, "1000000000000001", "large tie"},
        {123456789.125, 2, "123456789.13", "large tie with decimals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " — " + c.guards);
        EXPECT_EQ(money::fixed(c.value, c.decimals).toStdString(), c.text);
    }
    // Values that are not finite give a word and ignore the number of decimals.
    EXPECT_EQ(money::fixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(money::fixed(std::numeric_limits<double>::infinity(), 0), "Infinity");
    EXPECT_EQ(money::fixed(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
    // 1e308 has 309 digits before the point, so the text must not be cut by a buffer of fixed
    // size.
    EXPECT_EQ(money::fixed(1e308, 0).size(), 309);
}

// These results are doubles, not text. Comparing with == is right here because the result must be
// the very double that the literal stands for.
TEST(MoneyRound, TwoDecimalsForTotals) {
    EXPECT_EQ(money::roundToDecimals(0.1 + 0.1 + 0.1, 2), 0.3)
        << "0.30000000000000004 becomes the real nearest 0.3";
    EXPECT_EQ(money::roundToDecimals(0.125, 2), 0.13);
    EXPECT_EQ(money::roundToDecimals(-0.125, 2), -0.13);
    EXPECT_EQ(money::roundToDecimals(1960.5, 2), 1960.5);
    EXPECT_EQ(money::roundToDecimals(-0.001, 2), 0.0);
    // The comparison above cannot see a minus zero, since -0.0 == 0.0 holds; only the sign bit
    // shows it.
    EXPECT_FALSE(std::signbit(money::roundToDecimals(-0.001, 2)));
}

// The helpers differ in where the minus goes: yen puts it after the currency sign, signedYen
// before it together with a plus for the rest.
TEST(MoneyText, ShownForms) {
    EXPECT_EQ(money::yen(1200), "¥1200");
    EXPECT_EQ(money::yen(1200.5), "¥1201");
    EXPECT_EQ(money::yen(849.5), "¥850");
    EXPECT_EQ(money::yen(-500), "¥-500");
    EXPECT_EQ(money::yen(0), "¥0");
    EXPECT_EQ(money::amount(3200), "3200");

    EXPECT_EQ(money::signedYen(300), "+¥300");
    EXPECT_EQ(money::signedYen(-500), "-¥500");
    EXPECT_EQ(money::signedYen(0), "+¥0") << "an adjustment of zero";
    // Rounding comes first, so -0.4 is already zero when the sign is chosen.
    EXPECT_EQ(money::signedYen(-0.4), "+¥0") << "the sign follows the rounded amount";
    EXPECT_EQ(money::signedYen(-99.5), "-¥100");

    // Whole amounts show no decimals and others show exactly two, so 1500.5 gains a zero.
    EXPECT_EQ(money::amountCompact(1500), "1500");
    EXPECT_EQ(money::amountCompact(1500.5), "1500.50");
    EXPECT_EQ(money::amountCompact(0.125), "0.13");
    EXPECT_EQ(money::yenCompact(1500.25), "¥1500.25");

    // Cuts toward zero instead of rounding: -3.7 gives -3, where rounding would give -4, and -0.7
    // leaves a zero without a minus.
    EXPECT_EQ(money::amountTruncated(1200.9), "1200");
    EXPECT_EQ(money::amountTruncated(-3.7), "-3");
    EXPECT_EQ(money::amountTruncated(-0.7), "0");
}

} // namespace
