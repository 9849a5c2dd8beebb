#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "base/Money.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"
#include "ui/grid/Sheet.h"

class Recordset;
namespace report {
class ReportReader;
}

// The open quantities by item, as a sheet of 11 columns: per item its number (column 1), in the
// detail view its open lines two to a row (column 2, running on over columns 3 to 8), and on the
// item's first row its quantity, dozens and amount (columns 9 to 11, right-aligned); a grand
// total row ends the sheet (printed on the page of the last item's rows). Quantities are summed
// exactly and printed as whole numbers, a half to the even one; dozens are that number / 12 as
// "####0" rounds it.
namespace openorders {

// One open line as the sheet takes it.
struct OpenLine {
    QString itemno;
    QString custno;
    QString orderno;
    QDate orderdate;
    double quantity = 0;
    double unit = 0;
};

// Writes the lines (in the order given; a run of lines of one item is one block) into the
// sheet, which starts empty with 40 rows and grows to six rows beyond the row being written.
// next() gives the next line, false at the end. Throws DbError on a quantity beyond the 32-bit
// range.
class OpenQtySheet {
public:
    static constexpr int kColumns = 11;
    static constexpr int kStartRows = 40;

    OpenQtySheet(grid::SheetModel& sheet, const OrderSource& source, bool detail);
    void fill(const std::function<bool(OpenLine&)>& next);
    // The lines of a record set from its current row on, its fields named as the line's, the
    // quantity "openqty".
    void fill(Recordset& rs);

    // The grand total row's text in column 1.
    static QString grandTotalText(const OrderSource& source);
    // A quantity as the sheet prints it: the whole number of an exact sum, "####0", or
    // "#####" for the last item and the grand total; its dozens.
    static QString quantityText(Money quantity, bool last);
    static QString dozensText(Money quantity);
    static QString amountText(Money amount);

private:
    void advance();
    void writeTotals(int row, Money quantity, Money amount, bool last);

    grid::SheetModel& m_sheet;
    const OrderSource& m_source;
    bool m_detail;
    int m_row = 1;
};

// Reads the selection's open lines through the reader and writes the sheet.
void buildOpenQtyByItem(report::ReportReader& reader, const Selection& selection,
                        grid::SheetModel& sheet);

}  // namespace openorders
