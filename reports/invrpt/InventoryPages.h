#pragma once

#include <QDate>
#include <QHash>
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

// The inventory report's bodies: the current stock of the chosen items, plain, grouped by an
// item column (one group per key as the database compares keys) or side by side in groups,
// with prices and optionally the stock value; and the stock as it stood at the end of a past
// day, rebuilt in memory from today's stock and the movements dated after that day, so that
// nothing is written.
namespace inventory {

enum class Cost { Average, Standard };  // avecost, cost

struct InventoryRun {
    bool stockAboveZero = false;  // "Stock > 0 Only"
    // Terms on the item table, each after " AND ".
    QString itemWhere;
    QVariantList itemParams;
    // 0 none, 1 pline, 2 style, 3 custom1, 4 custom2.
    int groupIndex = 0;
    bool sideBySide = false;
    bool stockValue = false;  // "View Stock Value"
    Cost cost = Cost::Average;
};

// The column titles of the current and of the as-of pages.
QList<report::PageHeader::HeadingRow> headingRows(const InventoryRun& run);
QList<report::PageHeader::HeadingRow> asOfHeadingRows(const InventoryRun& run);

// The current inventory's body on an open document.
void writeCurrent(page::PageWriter& writer, report::ReportReader& reader, const InventoryRun& run);

// What each item cell's stock of today takes back for the movements dated after asOf, as the
// quantity to add to it: keyed by cellKey(), one aggregate statement per kind of movement.
QHash<QString, double> laterMovements(report::ReportReader& reader, QDate asOf);
QString cellKey(const QString& uid, const QString& row, const QString& col);

// The inventory as of the end of a day's body on an open document (stock value and
// "Stock > 0 Only" as the run says; no criteria, groups or prices).
void writeAsOf(page::PageWriter& writer, report::ReportReader& reader, const InventoryRun& run,
               QDate asOf);

// A stock as its cell prints it: a blank or "-" and the number's plain text.
QString signedStock(double stock);

}  // namespace inventory
