#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// How a text that is too wide for its box prints, the one rule of every grid print and page
// layout: a number is never shortened into another number ("1,234,567.89" cut to "1,23"); it
// prints as "#" marks filling the box, as spreadsheets show it. Any other text is cut to its
// longest beginning that fits.
namespace page {

// Width of a text in the font it prints in, twips.
using MeasureText = std::function<double(QStringView)>;

// Whether a text reads as a printed number: an amount, a quantity or a percentage, with
// thousands commas, a sign, a "$", parentheses or a trailing minus ("1,234.50", "-12", "$1.00",
// "(3.00)", "12.00-", "15%").
bool readsAsNumber(QStringView text);

// The "#" marks that fill width.
QString numberOverflow(double width, const MeasureText& measure);

// The text as it prints in width.
QString fitText(const QString& text, double width, const MeasureText& measure);

// The text as it prints in a box of one line (a memo column): when it is too wide, or has
// further lines, it is cut after its last whole word that fits together with "...", and the
// "..." shows the reader that it goes on; a first word too wide even for that is cut within.
// Words are parted by blanks. A number too wide prints as "#" marks, as in fitText.
QString fitWords(const QString& text, double width, const MeasureText& measure);

}  // namespace page
