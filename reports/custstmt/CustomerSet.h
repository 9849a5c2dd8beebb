#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "reports/custstmt/StatementRequest.h"

namespace report {
class ReportReader;
}

// The customers a statement run prints for, each once, in the order printed: those with an open
// document dated up to the as-of date (and, for the all-transactions statement, those with
// payment lines on documents of the period), narrowed by the customers asked for.
namespace custstmt {

// The condition on customer.uid and the filter rows, " AND ..." with its values. A "Register
// Date" value that is no date throws report::FilterValueError.
struct CustomerCondition {
    QString sql;
    QVariantList params;
};
CustomerCondition customerCondition(const StatementRequest& request, Connection::Engine engine);

// The Standard statement's customers, by customer number.
QStringList standardCustomers(report::ReportReader& reader, const StatementRequest& request);
// The two-part form's: the same customers, in text order with letter case ignored.
QStringList twoPartCustomers(report::ReportReader& reader, const StatementRequest& request);
// The all-transactions statement's: the open-document customers and the customers with
// payment lines of documents dated in the period, each once, in text order with letter case
// ignored.
QStringList allTransactionsCustomers(report::ReportReader& reader, const StatementRequest& request);

// Sorts texts in ascending order with letter case ignored; texts equal but for case keep their
// order.
void sortCaseBlind(QStringList& texts);

}  // namespace custstmt
