#pragma once

#include <QDate>
#include <QString>

class Connection;
struct LayoutContext;

// GRP picking sheets (mDBStartPrintDoc): one document for the run, a sheet per order of the
// range (or the From order alone when To is empty), at most 100. Each page carries the print
// information, "PICKING SHEET" with the day's transaction number, the addresses and the order's
// information row; the lines are grouped by group item and unit price, the sub items side by
// side. Every page gets "Page: j/n" of its order and the "PACKED BY" line. A print run marks
// the new orders of the run in one transaction once the document printed; a preview marks none
// and draws no number.
void mDBStartPrintDoc(const LayoutContext& ctx, bool preview);

// The program's message table: message number with insert put in place of its first "%".
QString loadMessage(int number, const QString& insert = {});

// The next transaction number of the day in one short transaction: the config row made when
// the table is empty, trno counted on within the day and from 1 on a new day. Throws DbError.
int drawTransactionNumber(Connection& c, const QDate& today);
