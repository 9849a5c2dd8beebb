#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "common/report/PagedReport.h"
#include "reports/common/GroupedListing.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The credit memos of a period by salesperson: one document per salesperson (its own header
// naming it and its own page numbers), customer by customer with their credit memos and the
// applied and remaining sums, optionally grouped by the memos' reference, and the salesperson's
// "(ALL)" totals. A memo without a salesperson or a reference counts under the empty one.
namespace cmhistory {

struct CreditMemoRun {
    QDate from;
    QDate to;
    bool range = false;
    QString rangeFrom;  // as typed
    QString rangeTo;
    bool byReference = false;
};

struct CreditMemo {
    QString salesman;
    QVariant salesmanName;  // null: no employee of the code
    QString custno;
    bool customerFound = false;
    QVariant customerName;
    QVariant tel;
    QString reference;
    QVariant invno;
    QVariant invdate;
    QVariant memo;
    QVariant total;
    QVariant balance;
};

// One salesperson's memos: [first, last) of the rows read.
struct SalespersonDocument {
    QString code;
    QVariant name;
    int first = 0;
    int last = 0;
};

listing::ListingQuery creditMemoQuery(const CreditMemoRun& run);
QList<CreditMemo> readCreditMemos(report::ReportReader& reader, const CreditMemoRun& run);
QList<SalespersonDocument> salespersonDocuments(const QList<CreditMemo>& memos);

// The body of one salesperson's document.
void writeSalesperson(page::PageWriter& writer, const QList<CreditMemo>& memos,
                      const SalespersonDocument& document, bool byReference);

// The page header of a salesperson's document: the base header's title and user, the period
// and the salesperson in the criteria line, the customer and credit memo titles.
report::PageHeader salespersonHeader(report::PageHeader base, const CreditMemoRun& run,
                                     const SalespersonDocument& document);

// The whole run on a page control (the preview window's unless one is given): read, then each
// salesperson's document printed as its own job as soon as it is complete, or all of them in one
// preview. False when it failed: its description shown, nothing more printed.
bool printCreditMemos(page::PageWriter* writer, const report::PageSetup& setup,
                      const report::PageHeader& base, Connection& connection,
                      const CreditMemoRun& run, bool preview);

}  // namespace cmhistory
