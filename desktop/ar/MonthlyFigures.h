#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "desktop/ar/AccountHistory.h"

class QLabel;

// The invoiced sales (customer master) or purchases (vendor master) of the current year and
// the two before it, month by month, with a total per year: one statement grouping the
// documents by year and month, then the 36 month labels from the months found.
namespace accounts {

struct MonthText {
    QString text;
    bool bold = false;
};

struct MonthlyFigures {
    MonthText months[36];  // January of the oldest year first
    MonthText totals[3];
    QString years[3];
};

// One month found: its key "yyyymm" and the sum of its documents (Null when every total was).
struct MonthSum {
    QString key;
    QVariant sum;
};

// The labels' texts from the months found, in ascending order; anyRow false when the
// statement returned nothing at all.
MonthlyFigures monthlyFigures(const QList<MonthSum>& found, bool anyRow, QDate today);

// The statement of the host (customer: soinv, vendor: poinv) over the three years, both
// bounds inside; its parameters are the number, the first day and the last day.
QString monthlySql(Host host);

struct MonthlyLabels {
    QLabel* months[36] = {};  // lblSaleHistory(0..35)
    QLabel* totals[3] = {};   // lblTotalSales(0..2)
    QLabel* years[3] = {};    // lblSalesYear(0..2)
};

// showMonthlySales (customer) and showMonthlyPurchases (vendor).
void showMonthly(Host host, const QString& number, const MonthlyLabels& labels);

}  // namespace accounts
