#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "common/report/FilterTerm.h"

// What one statement run prints: the dates, the customers asked for, the lists ticked and the
// remark lines, as the statement form read them when Print or Print Preview was pressed.
namespace custstmt {

enum class StatementType { Standard, AllTransactions };
enum class CustomerMode { All, Range, Filter };

struct StatementRequest {
    StatementType type = StatementType::Standard;
    QDate statementDate;
    QDate asOf;
    // The start of the payment and credit period; invalid when nothing of the run reads it.
    QDate from;
    // The date the aging counts back from: today when the run starts.
    QDate today;

    CustomerMode mode = CustomerMode::All;
    QString rangeFrom;
    QString rangeTo;
    // The filter rows that count (row 1 complete, row 2 only when complete).
    QList<report::FilterRow> rows;

    bool showPayments = false;
    bool showCredits = false;
    bool showPostdated = false;
    QString remark1;
    QString remark2;
};

// The company block of every statement page, from the first row of companyinfo.
struct CompanyHeader {
    QString name;
    QString address1;
    QString address2;
    QString tel;
    QString fax;
};

}  // namespace custstmt
