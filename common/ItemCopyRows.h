#pragma once

#include <QString>

// The item copy table keeps the master columns of an item once per item number as the item was
// added (an inventory item's row with an empty row and column, a matrix item's keyed like its
// first cell, a row for each group member that has a number of its own), and one more row for
// every cell edited later, since the item posting rewrites or adds the copy row of the cell it
// edits.
//
// A reader that joined a document line to every copy row of its item would count the line once
// per row; one that joined the row of the line's cell would drop the lines of the cells without
// one. Every reader therefore takes one row per item number, the item's chosen row, for the
// columns it shows, groups, sorts and filters by: a line meets exactly one row whatever its item
// holds, and the item falls into one group.
//
// The chosen row is the lowest key of the item number: the least row value, and within it the
// least column value. An empty row and column come first, so a plain item's own row is always
// the one; of a matrix item's rows it may be an edited cell's, whose master columns the posting
// writes from the same item form. Both engines order the key columns alike, without regard to
// case, and the table's key index answers each of the two minimums with one seek.
//
// A line whose item number has no copy row at all meets none, so a join leaves it out.
namespace itemcopyrows {

// The condition that the itemcopy row named alias is its item number's chosen row. itemColumn
// is the item number the row was found by (a line's item column, which lets the engine seek the
// chosen row directly); empty: alias.uid.
QString isChosen(const QString& alias = QStringLiteral("itemcopy"),
                 const QString& itemColumn = QString());

// " INNER JOIN itemcopy [alias] ON alias.uid = itemColumn AND <chosen>": the chosen copy row of
// a line's item, under the table's own name unless an alias is given.
QString join(const QString& itemColumn, const QString& alias = QStringLiteral("itemcopy"));

// "EXISTS (SELECT 1 FROM itemcopy WHERE itemcopy.uid = itemColumn AND <chosen><terms>)": the
// line's item has a chosen row that meets the terms (each " AND ..." on itemcopy's columns).
QString exists(const QString& itemColumn, const QString& terms = QString());

// "(SELECT c.column FROM itemcopy c WHERE c.uid = itemColumn AND <chosen>)": one column of the
// chosen row of the item; Null when the item number has no copy row.
QString column(const QString& itemColumn, const QString& column);

}  // namespace itemcopyrows
