// The number texts of the administration screens: how stored amounts are
// written back into their fields and how typed amounts are read.
#include "screens/admin/admin_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talvorin::admin {
namespace {

// Runs two tables of cases over the conversions between numbers and field texts. The first writes
// doubles with decimalText and feeds the result straight back into readAmount, so the two
// functions are held to each other as well as to the expected text. The second gives readAmount
// typed texts together with a Sign and checks which AmountKind comes back, and the value where
// there is one.
TEST(DecimalText, WritesTheShortestTextThatReadsBackWithAPointAfterWholeNumbers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1200, "1200.0"},
        {980.5, "980.5"},
        {0, "0.0"},
        {1.15, "1.15"},
        {0.1 + 0.2, "0.30000000000000004"}, // never rounded into another value
        {57.49999999999999, "57.49999999999999"},
        {-3, "-3.0"},
        {1e21, "1e+21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(c.value), QString::fromUtf8(c.text)) << c.value;
        // Compares for exact equality, so a text that lost even the last digit fails. Sign::Any is
        // needed because the table holds -3, and the 1e21 row needs the reader to take the
        // exponent form "1e+21".
        EXPECT_EQ(readAmount(decimalText(c.value), Sign::Any).value, c.value) << c.text;
    }
}

// The kinds differ in why there is no value: Empty for blanks, NotANumber for text that does not
// parse, Refused for text that reads as a number but is not finite or is below zero under
// Sign::NotNegative.
TEST(ReadAmount, TellsAmountsFromEmptyUnreadableAndRefusedTexts) {
    const struct {
        const char* text;
        Sign sign;
        AmountKind kind;
        double value;
        const char* guards;
    } cases[] = {
        {"", Sign::NotNegative, AmountKind::Empty, 0, "nothing typed"},
        {"   ", Sign::NotNegative, AmountKind::Empty, 0, "blanks only"},
        {"1000", Sign::NotNegative, AmountKind::Amount, 1000, "a whole number"},
        {" 980.5 ", Sign::NotNegative, AmountKind::Amount, 980.5, "blanks around"},
        {".5", Sign::NotNegative, AmountKind::Amount, 0.5, "no digit before the point"},
        {"5.", Sign::NotNegative, AmountKind::Amount, 5, "no digit after the point"},
        {"1e3", Sign::NotNegative, AmountKind::Amount, 1000, "an exponent"},
        {"１２００．５", Sign::NotNegative, AmountKind::Amount, 1200.5, "full-width digits"},
        {"1e-999", Sign::NotNegative, AmountKind::Amount, 0, "too small to tell from zero"},
        {"-0", Sign::NotNegative, AmountKind::Amount, 0, "minus zero is zero"},
        {"nan", Sign::Any, AmountKind::Refused, 0, "not a number, written as one"},
        {"NaN", Sign::Any, AmountKind::Refused, 0, "in any case"},
        {"inf", Sign::Any, AmountKind::Refused, 0, "infinity"},
        {"-Infinity", Sign::Any, AmountKind::Refused, 0, "minus infinity"},
        {"1e999", Sign::Any, AmountKind::Refused, 0, "past the range of a real"},
        {"-5", Sign::NotNegative, AmountKind::Refused, 0, "below zero where refused"},
        {"-5", Sign::Any, AmountKind::Amount, -5, "below zero where taken"},
        {"abc", Sign::NotNegative, AmountKind::NotANumber, 0, "letters"},
        {"12a", Sign::NotNegative, AmountKind::NotANumber, 0, "trailing letters"},
        {"1,200", Sign::NotNegative, AmountKind::NotANumber, 0, "a thousands separator"},
        {"0x10", Sign::NotNegative, AmountKind::NotANumber, 0, "hexadecimal"},
        {"١٢", Sign::NotNegative, AmountKind::NotANumber, 0, "digits of another script"},
        {"1 000", Sign::NotNegative, AmountKind::NotANumber, 0, "a blank inside"},
    };
    for (const auto& c : cases) {
        const AmountReading reading = readAmount(QString::fromUtf8(c.text), c.sign);
        EXPECT_EQ(reading.kind, c.kind) << c.guards;
        // The value is checked for amounts only; the 0 in the other rows just fills the column.
        if (c.kind == AmountKind::Amount) {
            EXPECT_EQ(reading.value, c.value) << c.guards;
            // -0.0 == 0 holds in floating point, so the comparison above would let "-0" through as
            // minus zero. The sign bit tells the two apart.
            EXPECT_FALSE(std::signbit(reading.value) && reading.value == 0) << c.guards;
        }
    }
}

} // namespace
} // namespace talvorin::admin
