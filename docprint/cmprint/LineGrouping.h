#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Recordset.h"

// The line section of the grouped credit memo: the memo's lines copied into a buffer of text
// cells (description, shipped quantity, unit price text, item suffix) and grouped in one pass
// of the documents' group walk, by description and price text, the quantity broken down by
// item suffix.
namespace cmgroup {

struct BufferRow {
    QString description;
    QString shipped;  // qshp as text
    QString price;    // unit through "######.00"
    QString suffix;   // itemno after its first "-", "." without one
};

struct LineBuffer {
    QList<BufferRow> rows;
    long totalPieces = 0;  // the sum of qshp, each addition rounded half to even
};

// The item suffix: everything after the first "-", "." when there is none.
QString suffixOf(const QString& itemno);
// The buffer of a memo's lines (itemno, Description, unit, qshp), in their order; a Null text is
// empty text.
LineBuffer fill(Recordset& lines);

// One group as printed: its bold row and the suffix row under it.
struct Group {
    double quantity = 0;
    QString description;
    double price = 0;  // the value of the last row's price text
    QString suffixes;  // "RED-(5)  BLU-(1)"

    // The cells as drawn: quantity, (empty), description, price, amount; the suffix list in the
    // fifth cell of the row under it.
    QStringList cells() const;
    QStringList suffixCells() const;
    // The same cells joined by "|".
    QString row() const;
    QString suffixRow() const;
};

// The grouping pass: each group when it closes, and after every buffer row taken (from 0) the
// row's index, for the page-break test of a preview.
void pass(const LineBuffer& buffer, const std::function<void(const Group&)>& group,
          const std::function<void(int row)>& afterRow = {});

}  // namespace cmgroup
