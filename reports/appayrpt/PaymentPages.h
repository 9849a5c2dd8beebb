#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The payables payment report: every payment, prepayment and refund paid in a period by check
// or reference number (those without one first), under each vendor payment with "Show Detail"
// its account lines and then the invoices it paid, the total, and the payments voided in the
// period by the date of the void.
namespace appayrpt {

struct PaymentRun {
    QDate from;
    QDate to;
    bool detail = false;
};

struct Statement {
    QString sql;
    QVariantList params;
};
// The payments, the account lines and invoices of the period's vendor payments (each in the
// order of its payment), and the voids.
Statement paymentsQuery(const PaymentRun& run);
Statement accountLinesQuery(const PaymentRun& run);
Statement invoicesQuery(const PaymentRun& run);
Statement voidsQuery(const PaymentRun& run);

// Returns the first page that holds voids alone (0: none), the pages that head with the void
// titles.
int writePayments(page::PageWriter& writer, report::ReportReader& reader, const PaymentRun& run);

// The page header: the fixed title, the period as typed, the payment titles and with the detail
// the invoice titles.
report::PageHeader paymentHeader(const QString& fromText, const QString& toText, bool detail,
                                 const QString& userId);
// The void list's pages of its own head with its titles in place of the payment titles.
void headVoidPages(report::PageHeader& header, int firstOwnPage);

}  // namespace appayrpt
