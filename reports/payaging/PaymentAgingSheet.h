#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The customer payment by aging sheet: per customer the invoices paid in a period, each
// payment line aged by how many days after the invoice's due date it came, with a rule row and
// the bold total row (printed with the last payment line).
namespace payaging {

struct AgingRun {
    QDate from;
    QDate to;
    // Customers chosen by number or filter rows: only payments of a customer row count, and
    // these terms (after " AND ", on customer.*) choose among them.
    bool joined = false;
    QString customerWhere;
    QVariantList customerParams;
};

struct Statement {
    QString sql;
    QVariantList params;
};

// The payments ("PAY" and "NSF") of the period with their lines, in customer, invoice, date and
// number order; a payment without lines gives one row without a line.
Statement paymentLinesQuery(const AgingRun& run);

QStringList captions();
// The aging column (8 to 12) of a payment: on or before the due date Current, then 1 to 30,
// 31 to 60, 61 to 90 and more than 90 days late.
int agingColumn(QDate paymentDate, QDate dueDate);

// Empties the sheet and fills it.
void buildPaymentAgingSheet(grid::SheetModel& sheet, report::ReportReader& reader,
                            const AgingRun& run);

}  // namespace payaging
