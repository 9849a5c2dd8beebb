#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// The texts the printed documents show for stored values: amounts and numbers through their
// masks, quantities, dates and times, and the numbers read from the print window's texts.
namespace docfmt {

// Masks of the layouts (NumberFormat rounds them half away from zero).
inline constexpr QStringView kAmount = u"###,###.00";
inline constexpr QStringView kLongAmount = u"###,###,###.00";
inline constexpr QStringView kWholeRounded = u"#####";
inline constexpr QStringView kWeight = u"######.00";
inline constexpr QStringView kMdy = u"mm/dd/yy";
inline constexpr QStringView kTime = u"hh:mm";
inline constexpr QStringView kMdyyyy = u"MM/DD/YYYY";

// A number or an amount (a Money, a number or a numeric text) through a mask; a Null gives an
// empty text.
QString number(const QVariant& value, QStringView mask);
inline QString amount(const QVariant& value) {
    return number(value, kAmount);
}

// The quantity text: the shortest decimal form without grouping, no digit before the point
// between -1 and 1, one leading blank when not negative (5 " 5", 0.5 " .5", -3 "-3"). A Null
// stays Null, so that a row joined from it has no value.
QVariant quantity(const QVariant& value);
QString quantityText(double value);

// A date through a date mask ("mm/dd/yy", "MM/DD/YYYY"); a Null or a text that is no date
// gives an empty text. The workstation's short date form is written MM/DD/YYYY.
QString date(const QVariant& value, QStringView mask = kMdy);
QString shortDate(const QVariant& value);
QString time(const QVariant& value, QStringView mask = kTime);

// The number a text begins with (blanks before it skipped), 0 when it begins with none:
// "2.5 boxes" 2.5, "abc" 0.
double leadingNumber(QStringView text);
// How many prints the copies text asks for: its leading number's whole part, at least one
// ("3" 3, "2.5" 2, "", "0" and "abc" 1).
int copies(QStringView text);
// A quantity or size rounded to a whole number, half to even (2.5 gives 2, 3.5 gives 4).
double wholeHalfEven(double value);

}  // namespace docfmt
