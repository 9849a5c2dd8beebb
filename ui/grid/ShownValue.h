#pragma once

#include <QDate>
#include <QString>

// What a cell's shown text is when it goes into a workbook: a number or a date that a
// spreadsheet can sum and sort, or a text. The reading is strict, so that codes which merely
// consist of digits ("00123", "INV000090", "02134") stay texts.
namespace grid {

struct ShownValue {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Text;
    double number = 0;  // Number: the value (a percentage as its fraction, 12.5% as 0.125)
    QDate date;         // Date
    // Number and Date: the spreadsheet number format that shows the value as the text does
    // (thousands separator, decimals, parentheses or percent; mm/dd/yy or mm/dd/yyyy).
    QString format;
};

// A number is the whole text, spaces around it aside: an optional minus sign or parentheses,
// an optional "$" (the minus may follow it: "$-11.50"), digits (thousands commas only in groups of
// three), optional decimals and an optional "%". Texts with a leading zero before further whole
// digits ("0.50" is a number, "0123" is not) and texts of more significant digits than a double
// keeps (15) are texts. A date is MM/DD/YYYY or MM/DD/YY (years 00-29 this century, 30-99 the
// last), the way the report sheets write dates. The value is read from the decimal text itself, so
// "27,333.95" is the double nearest to 27333.95.
ShownValue shownValue(const QString& text);

}  // namespace grid
