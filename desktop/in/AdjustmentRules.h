#pragma once

#include <QString>
#include <optional>

// The rules of the stock registers' lines that need no window: numbers as typed, the line
// computations, the item type texts and the item number prefix kept for the next line.
namespace adjust {

// A typed quantity or cost as a number (blanks around it and thousands commas in groups of
// three allowed); nullopt for a text that is no number, the empty text included.
std::optional<double> numberOf(const QString& text);
// A number as the plain text a line shows: 7, -3, 4.25.
QString numberText(double value);

// The two quantity boxes and cells of a line: leaving the adjust-by value gives the new
// quantity, leaving the new quantity gives the adjust-by value; a text that is no number empties
// both (nullopt).
struct Quantities {
    QString adjustBy;
    QString newQty;
};
std::optional<Quantities> fromAdjustBy(const QString& current, const QString& adjustBy);
std::optional<Quantities> fromNewQty(const QString& current, const QString& newQty);

// The item types that open the group input instead of a line of their own (group and matrix
// kinds 1 to 4).
bool opensGroupInput(int itemType);
// The item type text of a line typed directly: "ni" for type 6, else "nm".
QString lineItemType(int itemType);
// The item type code the group input lists: 0 and 1 "nm", 2 to 4 "m", 6 "ni", anything else
// (none included) "nm".
QString groupItemType(std::optional<int> itemType);

// The start of the next line's item number after a committed one: the item number up to and
// including the first separator, empty when it holds none (or no separator is in use).
QString nextLinePrefix(const QString& itemNo, const QString& separator);

}  // namespace adjust
