#pragma once

#include <QMap>
#include <QString>

#include "desktop/NumberBoxes.h"
#include "ui/page/CodeWidth.h"

class QLineEdit;
namespace grid {
class SpreadGrid;
}

// How wide an entry box must be: wide enough to show whole the longest value its field holds,
// in the font it draws with. One rule for every form: the bases size their boxes by it, and the
// screens' test checks every box against it.
namespace desk::fields {

// The longest code the system makes: the code forms' key boxes take ten characters, and the
// number setup draws a prefix and digits of ten characters at most.
inline constexpr int kCodeLength = page::kCodeLength;
// The width of the key and code columns of the company database: a box of this length or less
// holds a code (or a reference), unless it is marked otherwise.
inline constexpr int kKeyLength = 20;

// The whole digits of the largest number a box shows, by its kind: amounts and unit prices up
// to 9,999,999.99, quantities up to 999,999, rates up to 999.99, counts and days up to 99,999.
inline constexpr int kAmountDigits = 7;
inline constexpr int kQuantityDigits = 6;
inline constexpr int kRateDigits = 3;
inline constexpr int kWholeDigits = 5;

enum class Kind : quint8 {
    Code,    // keys, codes and document numbers: any character, the widest ("W") included
    Text,    // names, addresses, memos: longer than a code, they scroll in their box
    Date,    // month/day/year with four digits
    Number,  // a number box, or a box that shows a figure (right-aligned)
};

// What the box's field is: as marked, else read from the box: a number box is a Number, a
// password box a Text, a date box (its date mask, or named after a date field) a Date, a
// right-aligned box a Number, a box of kKeyLength characters or fewer a Code, any other a Text.
Kind kindOf(const QLineEdit* box);
// Marks the box's field, where reading the box would not tell (a date box without a mask, a
// short text that is no code).
void mark(QLineEdit* box, Kind kind);

// Marks a box that shows a figure the form works out (no number box) with its kind: its
// longest value is the kind's largest number.
void markFigure(QLineEdit* box, NumberKind kind);

// The state of an address holds three letters, as the customer and vendor forms keep it; the
// city and zip are texts (a zip holds digits and letters of any shape).
inline constexpr int kStateLength = 3;
void markAddress(QLineEdit* city, QLineEdit* state, QLineEdit* zip);

// The longest value of the box's field as the box shows it: "W" for each character of a code
// (the box's length, at most kCodeLength), "00/00/0000" for a date, the widest number of its
// kind for a number (all nines, with the separators, decimals and minus the box shows). Empty
// for a text, which the box need not show whole.
QString widestValue(const QLineEdit* box);

// The longest values of the kinds, for the columns of a grid: a code of length characters (at
// most kCodeLength), a date, an amount, a quantity.
QString widestCode(int length = kCodeLength);
QString widestDate();
QString widestAmount();
QString widestQuantity();
QString widestRate();
QString widestWhole();

// A grid column that shows a field's values: widened (in the grid's characters) to show the
// longest one whole, and marked with it for the screens' test.
void fitColumn(grid::SpreadGrid& grid, int col, const QString& widest);
// Each of the columns fitted to the same longest value.
void fitColumns(grid::SpreadGrid& grid, std::initializer_list<int> cols, const QString& widest);
// Columns of tick boxes: they show no field's text, and are marked as seen to.
void markTicks(grid::SpreadGrid& grid, std::initializer_list<int> cols);

// The longest name (customer, vendor, bank, ship-to) and description the company keeps.
inline constexpr int kNameLength = 50;
inline constexpr int kDescriptionLength = 100;
// A column of names, descriptions or memos of length characters: as wide as their longest
// one as far as the grid's width leaves room beside its other columns, never narrower than it
// is. A longer one is cut: the codes, dates and figures have the room first, and the grid
// scrolls sideways only for them.
void fitNames(grid::SpreadGrid& grid, int col, int length = kNameLength);
// The pixels the grid has for a names column: its width less its other columns'.
int nameRoom(const grid::SpreadGrid& grid, int col);
// The longest name of length characters, in the grid's average character.
QString widestName(int length);

// The marked columns of a grid and their longest values (a ticks column's is empty).
QMap<int, QString> fittedColumns(const grid::SpreadGrid& grid);
// The marked names columns of a grid and the length of their names.
QMap<int, int> nameColumns(const grid::SpreadGrid& grid);
// The pixels a grid's cell needs for a text.
int cellWidth(const grid::SpreadGrid& grid, const QString& text);

// The pixels the box has for its text, and those its longest value needs.
int textRoom(const QLineEdit* box);
int neededWidth(const QLineEdit* box);

// The least width of the box, in pixels, that shows its longest value whole.
int leastWidth(const QLineEdit* box);

// Widens the box so that its longest value fits: to the right, or to the left for a
// right-aligned box. Returns the pixels it grew by.
int fit(QLineEdit* box);

}  // namespace desk::fields
