#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// What the sales order form reads when it opens, beside its grid widths: the Tab stops of
// the line-entry boxes, the width text of the group input's grid, the item-input options and
// the invoice-number-style flag, and a new order's default remark.
namespace sosetup {

// The line-entry boxes whose Tab stop row fgridtabso decides, with the column of each.
struct TabStopBox {
    int column;
    const char* box;
};
inline constexpr TabStopBox kTabStopBoxes[] = {
    {1, "txtItemNo"},     {2, "txtDescription"}, {10, "txtUnit"},        {12, "txtTax"},
    {13, "txtDCPercent"}, {14, "txtDcAmount"},   {17, "txtCommPercent"},
};

// The boxes of the row (a set_gridwidth row) that are Tab stops: a value other than 0.
QStringList tabStops(const Recordset& row);

// The group input's widths: "|" before each of the 20 values and one "|" at the end.
QString groupWidthText(const Recordset& row);

// Field values of setting01 of row sodefault, separated by "|".
struct ItemInputOptions {
    bool groupMemberByGroupInput = false;  // an item of a group through the group input
    bool groupItemByGroupInput = false;    // group items through the group input
    bool matrixByGroupInput = false;       // matrix items through the group input
    bool groupPriceToAllMembers = false;   // a changed group price to every member
    bool invoiceNumberStyles = false;      // invoices choose among three number styles
};
ItemInputOptions itemInputOptions(const QString& setting01);

// The remark of a new order from section DefaultRemark (keys Line1 to Line3) of the
// workstation's configuration: the lines up to the last filled one, joined by CR LF.
QString defaultRemark(const QString& iniPath);

// What a sales document form's line entry reads when the form opens.
struct LineEntrySetup {
    ItemInputOptions options;
    QString groupWidths;
    QString itemLookupByNo, itemLookupByDesc;
};
// The names a form reads it under: its Tab stop and grid width rows of set_gridwidth
// ("fgridtabso", "fgridso") and its item lookup definitions.
struct LineEntryRows {
    QString tabStops, gridWidths, lookupByNo, lookupByDesc;
};
// Reads the line entry's set-up: the Tab stops of the form's line boxes, the group input's
// widths, the item-input options of sodefault (with the invoice number styles, which keep
// their value without the row), the grid's widths and its matrix captions (on the grid's
// columns 3 and 4 and the two labels), and the item lookups.
LineEntrySetup loadLineEntrySetup(QWidget* form, grid::SpreadGrid& grid, QLabel* lblColor,
                                  QLabel* lblSize, const LineEntryRows& rows);

}  // namespace sosetup
