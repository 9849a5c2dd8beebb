#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include "base/Money.h"

// The picture formats of printed pages, grids and stored keys ("###,###.00", "0000",
// "mm/dd/yy", ...), with the texts the users and the printed layouts know.
//
// Number masks:
//   0      a digit always shown (leading and trailing zeros included)
//   #      a digit shown when significant: no digit before the point for a value below 1
//          ("###,###.00" gives .50 for 0.5 and .00 for 0), trailing zero decimals dropped
//          ("###,###.00#" gives 1.50 for 1.5 and 1.125 for 1.125)
//   ,      anywhere in the whole part: group it by thousands (commas never scale the value)
//   .      the decimal point (printed even when no decimal follows: "######.####" gives 3.)
//   %      the value is taken times 100; the "%" is printed where it stands
//   \x     the character x as it stands; "text" the quoted text as it stands
//   other characters are printed as they stand ("-(###0" gives -(5 for 5).
// Whole digits beyond the placeholders are all printed. The value is rounded half away from zero
// to the decimals of the mask, after it has been written with 15 significant digits (so 2.675
// gives 2.68, not the 2.67 its binary form would round to). A negative value gets a "-" in front
// of the whole text (-5 with "-(###0" gives --(5); a value that rounds to zero gets none. An
// empty mask gives the general form: the shortest decimal form, without grouping (1234.5, 3).
namespace NumberFormat {

QString format(double value, QStringView mask);
// Exact: the four decimals of the amount are rounded, never a binary approximation of them.
QString format(Money value, QStringView mask);

// A number written out in full, as a number box takes it: up to 15 significant digits, no
// trailing zeros, no grouping and never an exponent (0.00001, 123456789012345000, 0 for -0).
QString plainText(double value);

// The text QString::number(value, 'g', 15) gives: up to 15 significant digits, no trailing zeros,
// an exponent only for very large and very small values. Prices and quantities, a few of which
// every order line shows, are written without the locale's machinery.
QString numberText(double value);
// The same text; readsBack tells whether it reads back as value itself: for a normal value whose
// shortest decimal has 15 significant digits or fewer (the text is then that decimal).
QString numberText(double value, bool& readsBack);

// value rounded half away from zero to the given decimals (0 to 15) as format() rounds it:
// what a number formatted with that many decimals reads back as.
double roundHalfAway(double value, int decimals);

// Date masks, letters in either case:
//   d dd ddd dddd    day 5, 05, Mon, Monday        m mm mmm mmmm   month 3, 03, Mar, March
//   yy yyyy          year 05, 2005                  y               day of the year
//   h hh             hour 9, 09 (12-hour clock when an AM/PM part is present)
//   n nn             minute 5, 05; m and mm are minutes right after an hour or before seconds
//   s ss             second 7, 07                   q               quarter
//   AM/PM am/pm A/P a/p AMPM   the half of the day ("AMPM" is written AM or PM)
//   \x and "text" as in number masks; other characters are printed as they stand.
// An invalid date gives an empty text.
QString formatDate(QDate date, QStringView mask);
QString formatDate(const QDateTime& dateTime, QStringView mask);
// A time alone: its date is day 0 of the old date serials, 30 December 1899.
QString formatTime(QTime time, QStringView mask);

}  // namespace NumberFormat
