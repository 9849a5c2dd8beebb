#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/FieldType.h"

class clsServer;

// What the item form hands to the item postings, without widgets: the item record's columns,
// the item defaults as stored, and the cells of a new group or matrix item.
namespace items {

// The 42 columns of the item record, in their order; the long description as wide as the
// item table's column.
FieldList itemRecordLayout();

// Row itemdefault of set_default, fields of setting01 as stored (an empty description stays
// empty). found is false when there is no such row.
struct ItemDefaults {
    bool found = false;
    QString rowDesc, colDesc;
    bool separateGroupNumbers = false;  // field 4 "1": every group cell its own number
    bool autoDash = false;              // field 5 "1"
};
ItemDefaults readItemDefaults(clsServer& server);

// The setup dialog's hand-off: one "row<Tab>column" entry per cell, rows outer, columns
// inner; columns without rows give "<Tab>column"; rows without columns give nothing.
QStringList setupEntries(const QStringList& rows, const QStringList& cols);

// The edit dialog's hand-off: "status|row|status|column|" per cell, in the same order; rows
// unused give "||status|column|".
struct NamedStatus {
    QString name, status;
};
QStringList editEntries(const QList<NamedStatus>& rows, const QList<NamedStatus>& cols);

// The cell-specific columns of one cell of a new group (itemType 1) or matrix (2) item.
struct CellKeys {
    QString uid, uidcopy, style, row, col;
    int matrixseq = 0;
    double colnum = 0;
};
QList<CellKeys> newCells(const QString& itemNo, const QStringList& entries, int itemType,
                         bool separateGroupNumbers);

// The character of a row or column name that the hand-off entries cannot carry ("|" or a
// Tab), as the message names it; empty when the name is fine.
QString refusedCharacter(const QString& name);
QString refusedCharacterMessage(const QString& description, const QString& character);

}  // namespace items
