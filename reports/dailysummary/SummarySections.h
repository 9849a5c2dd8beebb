#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include "base/Money.h"

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The four sections of the daily transaction summary, one below the other on one sheet: sales
// by shipping method with the returns, the net sales, bounce fees and receivables invoices;
// customer payments by payment type less bounced checks and refunds; purchases by vendor with
// the returns and the net purchases; vendor payments by payee and payment type. Printed, a
// section's heading and caption rows stay with the row under them, its totals and closing lines
// with the row above them. A statement that fails throws DbError, which stops the summary.
namespace dailysummary {

struct Statement {
    QString sql;
    QVariantList params;
};

Statement salesQuery(QDate from, QDate to);
Statement receiptsQuery(QDate from, QDate to);
Statement bouncesQuery(QDate from, QDate to);
Statement refundsQuery(QDate from, QDate to);
Statement purchasesQuery(QDate from, QDate to);
Statement vendorPaymentsQuery(QDate from, QDate to);

// "###,###.00": 0.5 gives .50, 0 gives .00, -1234.5 gives -1,234.50.
QString amountText(Money value);

// The sales section empties the sheet first; the others append below it.
void fillSalesSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from, QDate to);
void fillCustomerPaymentsSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                                 QDate to);
void fillPurchasesSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                          QDate to);
void fillVendorPaymentsSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                               QDate to);

// The four in their order.
void fillSummary(grid::SheetModel& sheet, report::ReportReader& reader, QDate from, QDate to);

}  // namespace dailysummary
