#pragma once

#include <QVariant>

#include "desktop/so/OrderFigures.h"

class Recordset;
namespace grid {
class SpreadGrid;
}

// The order line grid fGrid of the sales order form: 22 numbered columns under a header row,
// the hidden ones carrying what the save and the pricing need.
namespace solines {

enum Column : int {
    ItemNo = 1,
    Description,
    RowText,
    ColText,
    Warehouse,
    Order,
    Ship,
    BackOrder,
    Unit,
    UnitPrice,
    Extended,
    Taxable,
    DcPercent,
    DcAmount,
    DcAmountEntered,
    SubjectToCommission,
    CommPercent,
    ItemType,
    SalesFactor,
    AutoNum,
    EditFlag,
    MinPrice,
    ColumnCount = MinPrice,
    // The invoice's and credit memo's 23rd column: the order line an invoice line came from.
    SourceLine
};

// Headers, design widths (in the grid's characters), alignments and the hidden columns; the
// headers of columns 3 and 4 are the row and column captions of matrix items.
// With withSourceLine the 23rd column follows ("S/O No.").
void setUp(grid::SpreadGrid& grid, const QString& rowCaption, const QString& colCaption,
           bool withSourceLine = false);
// The shown columns as wide as their longest values, before the saved widths: the codes, the
// quantities, amounts and rates whole, the description in the room they leave.
void fitColumns(grid::SpreadGrid& grid);

// Row row of the grid from the current sodetail row.
void fillRow(grid::SpreadGrid& grid, int row, const Recordset& line);

// Row row of an invoice or a credit memo made from the current line of its source document (an
// order line, an invoice line): the quantities as given, the extended price of what is shipped,
// the source line's key in the 23rd column, no warehouse, line counter or minimum price.
struct SourceQuantities {
    double order = 0, ship = 0, backOrder = 0;
};
void fillSourceRow(grid::SpreadGrid& grid, int row, const Recordset& line,
                   const SourceQuantities& q);

// The cells of row row that the order figures read.
sofigures::LineCells cellsOf(const grid::SpreadGrid& grid, int row);
// Those of every row, in order.
QList<sofigures::LineCells> cellsOfAll(const grid::SpreadGrid& grid);

// How a document's lines go into the record set its posting takes.
struct LineRecord {
    QString documentNo;
    QVariant invdate, shpdate, canceldate;
    bool editing = false;  // the edit flag (column 21) goes along
    // The credit memo: its credited quantity (column 7) numbers the lines and goes as a
    // negative order, shipment and back order, the line amount negative too.
    bool credited = false;
    // The invoice's and credit memo's source line (column 23) goes as soautonum.
    bool sourceLine = false;
};
// One row per grid row but "mh" and "ph" rows; each row whose quantities are not all 0 raises
// the line number first, so a row without a line still counts.
void writeLines(Recordset& rs, const grid::SpreadGrid& grid, const LineRecord& how);

}  // namespace solines
