#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

#include "base/Money.h"
#include "common/report/PagedReport.h"

class Connection;
namespace report {
class ReportReader;
}

// The bank reconciliation report: the latest reconciliation of a bank account with its cleared
// and outstanding checks and credits, its cleared deposits and debits and those in transit,
// each block on a page of its own, and the summary from the statement balance to the balance
// of the books.
namespace bankrec {

struct Statement {
    QString sql;
    QVariantList params;
};

// The reported reconciliation and the statement before it.
struct Reconciliation {
    QString account;
    QString transnum;
    QDate statementDate;
    Money endBalance;
    // The latest reconciliation with an earlier statement date; none: "N/A".
    std::optional<Money> lastBalance;
    QDate lastDate;
};

// The latest reconciliation by statement date, of two on one date the higher number.
Statement latestQuery(const QString& account);
Statement previousQuery(const QString& account, QDate before);
// The items of block 1 to 4 of a reconciliation.
Statement blockQuery(int block, const QString& account, const QString& transnum);

// The account's reported reconciliation; nullopt when it has none.
std::optional<Reconciliation> findReconciliation(report::ReportReader& reader,
                                                 const QString& account);

void writeReconciliation(page::PageWriter& writer, report::ReportReader& reader,
                         const Reconciliation& rec);

// The company's name: CompanyName of the first row of companyinfo, or empty.
QString companyName(report::ReportReader& reader);

// The page head: the title, the company in brackets, the print line with the bank and the
// statement date, and the item column titles.
report::PageHeader reconciliationHeader(const QString& company, const QString& bankName,
                                        QDate statementDate);

}  // namespace bankrec
