#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include "common/report/PagedReport.h"
#include "reports/custpayrpt/DepositPages.h"

// The customer payment report by customer: per customer its payments, prepayments and bounced
// checks and the refunds paid back to it, each customer closed by its receipt summary,
// optionally grouped by a customer column with group summaries, and the period's totals by
// payment method.
namespace custpay {

// The group list's entries: "NONE", "City", "State", "Salesperson", "Customer Type",
// "Custom Field1", "Custom Field2", and the customer column each groups by.
QStringList groupCaptions();
QString groupColumn(int index);

struct CustomerRun {
    QDate from;
    QDate to;
    // Customers chosen by number or filter rows: only receipts of a customer row count, and
    // these terms (after " AND ", on customer.*) choose among them.
    bool joined = false;
    QString customerWhere;
    QVariantList customerParams;
    int groupIndex = 0;
};

// The receipts of the period with their customers, in customer, date and number order.
Statement receiptsQuery(const CustomerRun& run);

void writeCustomers(page::PageWriter& writer, report::ReportReader& reader, const CustomerRun& run);

// The header: the title, "Selected Date:" with the period and the criteria text, the column
// titles.
report::PageHeader customerHeader(const QString& title, QDate from, QDate to,
                                  const QString& criteria, const QString& userId);

}  // namespace custpay
