#pragma once

#include <QString>

// The number setup's entry rules, without a window: the numeric value of a box, the sample
// number and the digit-count limit.
namespace nextno {

// The leading whole number of a text as a number box reads it ("12abc" 12); 0 without one.
qint64 numericValue(const QString& text);
// Prefix followed by the next number written with at least digits digits.
QString sample(const QString& prefix, const QString& digitsText, const QString& nextText);
// The next-number box after leaving a box: its numeric value, cut to the digit count.
QString cutNextNumber(const QString& nextText, qint64 digits);
// The largest digit count a prefix allows: prefix and digits stay within 10 characters.
int digitLimit(const QString& prefix);

}  // namespace nextno
