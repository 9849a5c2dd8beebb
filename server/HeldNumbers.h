#pragma once

#include <QList>
#include <QString>

#include "base/Connection.h"
#include "server/NumberWidths.h"

// Whether a stored record holds a number of a number source, so that the number is never
// handed out again: not after it was given back, nor after its counter was set back.
namespace HeldNumbers {

// The places of the source (NumberWidths) that are searched: columns of the company database
// that store the number whole (not a line key, which holds a line counter beside it) and that
// an index of the schema finds by value. Each table that keeps the source's own records, and
// each void archive of them, is among them; a column that only refers to a record found
// there, and that no index serves, is not searched. Empty for a source without places.
const QList<NumberWidths::Place>& places(const QString& sourceName);

// Whether a stored record holds the number in one of those places: one statement, one index
// lookup per place, ending at the first place that holds it. False for a source without
// places. Throws DbError.
bool held(Connection& db, const QString& sourceName, const QString& number);

}  // namespace HeldNumbers
