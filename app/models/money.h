#pragma once

#include <QString>

namespace talvorin::money {

// The one money formatting of the app. Prices are yen held as real numbers
// and shown without decimals ("¥1200"). Rounding to a number of decimals
// works on the exact binary value of the real and rounds exact ties away
// from zero: 0.125 → "0.13", −0.125 → "−0.13", 2.5 → "3", while 1.005 (a
// real just below 1.005) → "1.00". A result that rounds to zero is written
// without a sign ("0", never "-0").
//
// Which helper each way of showing an amount uses:
//   "¥" and the amount with no decimals           yen(v)            ¥1200, ¥-500
//   "+¥"/"-¥" of adjustment lines (sign, abs)     signedYen(v)      +¥300, -¥500, +¥0
//   templates that carry "¥" themselves           amount(v)         cartTotal, orderItemsCount
//   "no decimals when whole, else two"            amountCompact(v)  1500, 1500.50
//   "with two decimals" (group keys, footers)     fixed(v, 2)       3200.00
//   "to the nearest whole yen"                    amount(v)
//   "as a whole number"/"fraction cut off"        amountTruncated(v) 1200 for 1200.9
//   the order total rule             roundToDecimals(v, 2)

/// The real written with exactly `decimals` fraction digits (0 to 20), ties
/// away from zero (like Dart's toStringAsFixed). "NaN", "Infinity" and
/// "-Infinity" for values that are not finite.
QString fixed(double value, int decimals);

/// The real brought to `decimals` fraction digits by fixed() and read back.
double roundToDecimals(double value, int decimals);

/// fixed(value, 0): "1200", "-500".
QString amount(double value);
/// "¥" + amount(value): "¥1200", "¥-500".
QString yen(double value);
/// Adjustment lines: "+¥" + amount for an amount of zero or more, "-¥" and the
/// amount without its sign for a negative one ("+¥300", "-¥500", "+¥0").
/// The sign follows the rounded amount, so −0.4 reads "+¥0".
QString signedYen(double value);
/// No decimals when the value is a whole number, else two: "1500", "1500.50".
QString amountCompact(double value);
/// "¥" + amountCompact(value).
QString yenCompact(double value);
/// The whole part, fraction cut off toward zero: "1200" for 1200.9, "-3" for -3.7.
QString amountTruncated(double value);

} // namespace talvorin::money
