#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include "base/Money.h"
#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The sales profit pages: per customer invoiced in the period one row per item, sale price and
// cost with the quantity, sales, cost amount, gross profit, profit per unit and profit
// percentage, a bold total per customer and a grand total. One grouped query; customers are
// broken as the database compares their numbers. A customer whose rows run over a page break
// starts the new page with its line again; its total never starts a page without its last row.
namespace profit {

enum class Invoices { Paid, Unpaid, Both };
enum class CostBasis { ItemCost, AverageCost };  // itemcopy.cost, the invoice line's cost

struct ProfitRun {
    QDate from;
    QDate to;
    Invoices invoices = Invoices::Both;
    CostBasis cost = CostBasis::ItemCost;
    QString salesman;  // trimmed; empty: no condition
    // Terms on itemcopy and on customer, each after " AND ".
    QString itemWhere;
    QVariantList itemParams;
    QString customerWhere;
    QVariantList customerParams;
};

QList<report::PageHeader::HeadingRow> headingRows();
// "Date : " ... "  By:" user " , Used Invoices:" ... " , Used Cost:" ... [" , Salesperson : "].
QString informationLine(const ProfitRun& run, const QString& userId);

// One item row of a customer, as read.
struct Row {
    QString uid;
    double quantity = 0;
    Money price;
    Money cost;
};

// A customer's rows, broken as the database compares the numbers.
struct Customer {
    QString custno;
    QList<Row> rows;
};

// The period's grouped rows by customer, as the pages print them.
QList<Customer> readProfit(report::ReportReader& reader, const ProfitRun& run);
// The customer's line: number, name, telephone, terms and salesperson.
QString customerHeading(report::ReportReader& reader, const QString& custno);
void writeProfit(page::PageWriter& writer, report::ReportReader& reader, const ProfitRun& run);

}  // namespace profit
