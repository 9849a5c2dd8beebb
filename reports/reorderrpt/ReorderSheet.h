#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The stock versus reorder point sheet: per selected item its stock, reorder point and their
// difference, optionally with its sales of each month of a window of N months back, the
// average, the open order quantities and the receipts still waiting for their invoice, and a
// totals row. Five statements at most, each read once; the figures are matched to their items
// without regard to case, as the database groups and compares item numbers.
namespace reorder {

struct ReorderRun {
    QDate today;
    bool reorderAboveZero = false;  // "Reorder Point > 0 Only"
    bool limitOn = false;           // "Stock - Reorder Point  <" ... "Only"
    QString limitText;
    bool monthSales = true;  // "Show ... Months Sales"
    QString monthsText = QStringLiteral("3");
    // Desc., Stock, Reorder, St.- Reorder shown.
    bool display[4] = {true, true, true, true};
    // Terms on the item table, each after " AND ".
    QString itemWhere;
    QVariantList itemParams;
};

// The number a text begins with (sign, digits, decimals); 0 when it begins with none.
double leadingNumber(const QString& text);

// Fills the sheet anew; throws on a failing statement (the sheet then holds what was built) and
// when the columns would pass column 100.
void buildReorderSheet(grid::SheetModel& sheet, report::ReportReader& reader,
                       const ReorderRun& run);

}  // namespace reorder
