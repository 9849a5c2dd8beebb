#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The customer payment report by deposit: the bank deposits of a period in date and number
// order, optionally of one bank, each with the receipt lines (and what its receipts left
// unapplied), the refund lines or the invoice it stands for, and the total of cash received.
namespace custpay {

struct DepositRun {
    QDate from;
    QDate to;
    QString bank;  // empty: every bank
    bool names = true;
};

struct Statement {
    QString sql;
    QVariantList params;
};

Statement depositsQuery(const DepositRun& run);
// The receipt lines of a deposit: those whose link begins with its number and a hyphen, found
// as the range from "12-" up to, not including, "12." so that 123-1 is not among them.
Statement receiptLinesQuery(qint64 transno);
// The receipts of a deposit row of receipts (register number, bank, slip) with their amount
// and what their lines linked to the row apply: the rest was deposited unapplied.
Statement unappliedReceiptsQuery(const QString& depositTransnum, const QString& bank,
                                 const QString& slip, qint64 transno);
// The refund lines of a refund deposit: those linked by its number exactly.
Statement refundLinesQuery(qint64 transno);
Statement invoiceQuery(const QString& depositNo);

void writeDeposits(page::PageWriter& writer, report::ReportReader& reader, const DepositRun& run);

report::PageHeader depositHeader(const QString& title, QDate from, QDate to, bool names,
                                 const QString& userId);

}  // namespace custpay
