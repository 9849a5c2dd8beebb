#pragma once

#include <QString>
#include <QVariantList>

#include "base/Connection.h"
#include "base/Money.h"
#include "server/clsServer.h"

// What the inventory postings share beside the common posting frame: the table-wide stock
// lock and the item cell read for a change.
namespace StockPosting {

// The table-wide lock ("stock", key "ALL") that the stock and cost adjustments and the
// beginning inventory take before they save.
struct StockLock {
    QString keyCaption;   // "Adjustment Register No.", "Beginning Inventory"
    QString formCaption;  // the form that took it
};
// Inside the posting's transaction: removes this workstation's lock, so that the release
// commits with the posting; refuses when another workstation holds it.
void releaseInside(clsServer& server, const StockLock& lock);
// After the posting: a failed posting still gives its own lock back (never another's), so the
// stock forms are not left locked out. Returns the posting's answer unchanged.
QString releaseAfter(clsServer& server, const StockLock& lock, const QString& answer);

// The item cell's named columns, read so that no other posting changes the cell until this one
// ends; refuses with the item message when there is no such cell.
Recordset lockedCell(Connection& db, const QString& columns, const QString& itemNo,
                     const QString& rowText, const QString& colText);
// The statement lockedCell runs for the columns on db's engine, for a caller that keeps it.
QString lockedCellText(const Connection& db, const QString& columns);
// lockedCell with that statement: a posting of many lines builds it once.
Recordset lockedCellBy(Connection& db, const QString& statement, const QString& itemNo,
                       const QString& rowText, const QString& colText);

// An average cost: value / quantity, to the four decimals money keeps (half away from zero).
Money averageOf(Money value, double quantity);

// A line key: the register number and a five-digit counter.
QString lineKey(const QString& registerNo, int counter);

}  // namespace StockPosting
