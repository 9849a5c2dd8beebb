#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"
#include "reports/aging/AgingRules.h"

class Recordset;

// The sums of an aging run as the database adds them up, one grouped row a customer or vendor.
// Each amount is summed in whole ten-thousandths, as Money keeps it, so that the sums come out
// exact on either engine: SQLite keeps an amount as a double and rounds each one first, as it
// is rounded when it is read; PostgreSQL keeps it as an exact decimal.
namespace aging {

struct Sums;

// What one party's sums take from its rows of the document table.
struct SumsOf {
    QString table;  // "soinv" or "poinv"
    QString age;    // the date a row ages by (aging dates below)
    // Only the rows due before it count; without any the party's "kept" is 0.
    std::optional<QDate> dueBefore;
};

// Whether a row's type is exactly "INV", as SQL (the type compared as its letters stand, though
// the column itself compares without regard to case).
QString isInvoice(const QString& table, Connection::Engine engine);
// The date a row ages by, as SQL: its due date when its type is exactly "INV" (the type
// compared as its letters stand, though the column itself compares without regard to case) and
// its document date otherwise; or its due date whatever its type.
QString agingDateColumn(const QString& table, AgingBasis basis, Connection::Engine engine);

// The select list of one party's sums: sum0, sum1, ... the balances of the rows whose aging
// date falls in each column of the rules (a date before every bound, and none, in the last),
// balance and total; with dueBefore also kept, the count of the rows due before it. The values
// bound in it are appended to params in the order they stand.
QString sumColumns(const SumsOf& of, const AgingRules& rules, Connection::Engine engine,
                   QVariantList& params);

// The sums of the current row, from the column sum0 on (a Null sum is 0).
Sums readSums(const Recordset& rs, int sum0, int buckets);

}  // namespace aging
