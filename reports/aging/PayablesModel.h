#pragma once

#include <QDate>

#include "reports/aging/AgingModel.h"

namespace report {
class ReportReader;
}

// The payables aging as of today: the vendors with open documents (all, a number range or the
// filter rows over the vendor fields), their open documents aged by due date (a document
// without one is Over 90), and the groups by a vendor field.
namespace aging {

// "NONE", "City", "State", "vendor Type", "Custom Field1", "Custom Field2".
QStringList payablesGroupCaptions();
// The group value of a vendor for the group list position; "Not Found" without a vendor row.
QString payablesGroupValue(const CustomerEntry* vendor, int group);

// The vendors with an open document, by number, each with the sums of its open documents added
// up by the database (sumColumns: sum0 ... by due date against the rules, balance, total); their
// open documents, by vendor and number: owner, invno, invdate, duedate, total, balance and
// custpo.
Statement payablesSumsQuery(const AgingCriteria& criteria, Connection::Engine engine,
                            const AgingRules& rules);
Statement payablesOpenQuery(const AgingCriteria& criteria, Connection::Engine engine);
// On a company file (SQLite's text): the open documents of every vendor straight down their
// index, owner being the document's own vendor number, by it and number, with the columns of
// payablesOpenQuery; the vendors of the choice by number (uid), all of them or those
// among the texts of a JSON array bound first.
Statement payablesOpenRows();
// The same rows for the sums alone (custno, type and invdate as Null, duedate, total, balance),
// and the open documents dated on or before a day with the columns of payablesDocumentQuery the
// pages print (not the memo, the terms or the type), or those the sums read (owner, invno,
// invdate, duedate, total and balance).
Statement payablesOpenSumRows();
Statement payablesOpenRowsOfDay(QDate asOf);
Statement payablesOpenSumRowsOfDay(QDate asOf);
// The documents dated on or before a day not open today among the numbers of a JSON array of
// texts (as the engine compares numbers), each sought by its number, with the same columns.
Statement payablesSettledRows(QDate asOf, const QString& numbers);
Statement payablesSettledSumRows(QDate asOf, const QString& numbers);
Statement selectedVendors(const AgingCriteria& criteria);
Statement selectedVendorsAmong(const AgingCriteria& criteria, const QString& numbers);

// Runs the run's queries in the reader; a failing one throws and ends the run. Without
// documentLines (the pages print the sums alone) no document is read and the database adds up
// the sums; with them the documents give the sums.
AgingModel buildPayables(report::ReportReader& reader, const AgingLists& vendors,
                         const AgingCriteria& criteria, QDate today, bool documentLines = true);

}  // namespace aging
