#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// How a text that is too wide for its box prints, the one rule of every grid print and page
// layout: it takes the room its row leaves where the layout has no rules between its cells,
// then wraps between its words where its box has lines for it, then prints smaller
// (fittingSize), whole: a word is never cut inside itself, a number never shortened into
// another number ("1,234,567.89" cut to "1,23") nor shown as "#" marks. fitText and fitWords
// are what is left below the smallest size.
namespace page {

// The smallest size a text too wide for its box prints in, points.
inline constexpr double kSmallestSize = 3;

// The size, points, a text prints in to stand whole in width: size itself where it fits at it
// (widthAt(size) <= width), else the largest smaller size, in quarter points, at which it does,
// and never below kSmallestSize. widthAt measures the text's widest part kept whole (a word, a
// number, a line that is not wrapped) in a size, or any other extent that grows with the size
// (the height of a box's wrapped lines).
double fittingSize(double size, double width, const std::function<double(double size)>& widthAt);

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
