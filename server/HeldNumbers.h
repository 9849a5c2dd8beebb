#pragma once

#include <QList>
#include <QString>

#include "base/Connection.h"
#include "server/NumberWidths.h"

// Whether a stored record holds a number of a number source, so that the number is never
// handed out again: not after it was given back, nor after its counter was set back.
namespace HeldNumbers {

// The places of the source (NumberWidths) that are searched: every column of the company
// database that stores the number whole, the tables of the source's own records, their void
// archives and every column that refers to one alike. A line key, which holds a line counter
// beside the number, is not: its row holds the number whole in a column of its own. The schema
// gives each of them an index led by it (of the rows with a number, where <column> > '', for
// the columns no other index serves). Empty for a source without places.
const QList<NumberWidths::Place>& places(const QString& sourceName);

// Whether a stored row holds the number in one of those places: one statement, one index
// lookup per place, ending at the first place that holds it. False for a source without
// places. Throws DbError.
bool held(Connection& db, const QString& sourceName, const QString& number);
// The statement held runs on db's engine for the source, with the number as its parameter once
// per place; empty for a source without places.
QString statement(const Connection& db, const QString& sourceName);

}  // namespace HeldNumbers
