#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The history of the items of a period from one table of lines (sales, purchases, stock
// adjustments): per item a summary row of its sums, optionally with a row per matrix cell, or
// its heading, its lines and its total; optionally grouped by an item column. A report is a
// kind; the item rows come from one ordered query of the line sums with the item data joined.
// An item whose lines run over a page break starts the new page with its heading again; closing
// lines never start a page without the last row above them, and a heading never ends one.
namespace itemhistory {

// How a matrix cell row names its cell.
enum class CellText {
    Slash,   // "A / 1"
    Braced,  // "( A  1 )"
};

// The sums of a summary row after its item cells.
enum class SummaryCell { Quantity, Amount, Cost, Average, Blank };

// The cells of a detail line after its number and date.
enum class LineCell { Party, Quantity, Unit, Amount, Cost, UnitCost };

struct ItemHistoryKind {
    QString lines;                                  // soinvdetail
    QString items = QStringLiteral("item");         // the item data: description, price, groups
    QString criteria = QStringLiteral("itemcopy");  // the table the item criteria test
    // The line's sums, on the lines' alias l.
    QString quantity = QStringLiteral("l.qshp * l.actualqty");
    QString amount = QStringLiteral("l.extended");
    QString cost = QStringLiteral("l.cost * l.qshp * l.actualqty");  // empty: no cost column
    // A detail line's cost per unit.
    QString unitCost = QStringLiteral("l.cost");
    QString priceColumn = QStringLiteral("price");  // empty: no price cell
    // Which lines count (after " AND "; empty: all of the period).
    QString lineCondition = QStringLiteral("l.qshp <> 0");
    // A matrix item: by its item type 2, or, when set, by lines of this line type.
    QString matrixLineType;
    // The group columns of the items table by the group list's index from 1.
    QStringList groupColumns{QStringLiteral("pline"), QStringLiteral("style")};
    CellText cellText = CellText::Slash;

    QString blankKey = QStringLiteral("**NO ITEM NO");
    QString blankName = QStringLiteral("*** Item not Specified");
    QString notFound = QStringLiteral("*** Not Found ***");

    QString summaryFormat;
    QString summaryTitles;
    QList<SummaryCell> summaryCells{SummaryCell::Quantity, SummaryCell::Amount, SummaryCell::Cost};
    // Grouped, a cell row followed by another cell carries the cell's cost as a cell past the
    // columns.
    bool groupedCellCost = false;
    QString groupTotalLabel = QStringLiteral(" Group Total");
    QString groupField = QStringLiteral(" Group Field: ");
    QString totalLabel;  // " Total Sales : "
    QString groupedTotalLabel;
    int totalFontSize = 0;  // ungrouped; 0: the report's
    // The whole quantities of the items, groups and report, when the labels are given.
    QString itemQuantityLabel;   // " Total Quantity for this Item : "
    QString groupQuantityLabel;  // " Group Qty  "
    QString totalQuantityLabel;  // " Total Quantity : "

    // The detail: the item's heading row, then its lines; with a documents table, dated and
    // ordered by their document and with its party's name, otherwise by their own date.
    QString documents;    // soinv
    QString partyColumn;  // badressname
    QString headingFormat;
    QString headingTitles;
    QString lineFormat;
    QString lineTitles;
    QList<LineCell> lineCells{LineCell::Party, LineCell::Quantity, LineCell::Unit, LineCell::Amount,
                              LineCell::Cost};
    QString itemTotalLabel;  // " Total Sales for this Item : "
    QString groupedItemTotalLabel;
};

// The sales by item: invoice lines, the item's price, quantity, sales and cost of goods sold.
const ItemHistoryKind& salesKind();
// The stock adjustments by item: quantity and amount, cells of the lines of matrix type.
const ItemHistoryKind& adjustmentKind();
// The purchases by item: purchase invoice lines, the item's standard cost, quantity, average
// price and purchases, with quantity totals.
const ItemHistoryKind& purchaseKind();

// One run's choice: the period, the criteria on the criteria table (its columns named with
// the table's name, terms after " AND "), the group list index (0: none) and whether matrix
// items show their cells.
struct ItemHistoryRun {
    QDate from;
    QDate to;
    QString itemWhere;
    QVariantList itemParams;
    int groupIndex = 0;
    bool matrixCells = false;
    bool detail = false;
};

struct ItemHistoryQuery {
    QString sql;
    QVariantList params;
};
// The items of the period, one row each (a row per cell with the cells), in item number order,
// with their sums and item data.
ItemHistoryQuery summaryQuery(const ItemHistoryKind& kind, const ItemHistoryRun& run);
// The lines of the detail in item, document date and number order.
ItemHistoryQuery detailQuery(const ItemHistoryKind& kind, const ItemHistoryRun& run);

// Writes the body, summary or detail as the run says, on an open document.
void writeHistory(page::PageWriter& writer, report::ReportReader& reader,
                  const ItemHistoryKind& kind, const ItemHistoryRun& run);

// The column titles of the page header.
QList<report::PageHeader::HeadingRow> headingRows(const ItemHistoryKind& kind, bool detail);
// The top margin of a summary or a detail, below the page header.
int marginTop(bool detail);

}  // namespace itemhistory
