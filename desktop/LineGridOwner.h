#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

namespace grid {
class SpreadGrid;
}

// A form whose line grid another window fills: the barcode scanner (the sales order, the sales
// invoice and the receipt forms) and the group input dialogs (the stock and cost adjustment
// forms, the customer and vendor beginning balances). They write cells by column number into
// rows they add (the grid's row count, active cell and texts) and read the few header controls
// they need; they call nothing else of the form (totals are the form's own).
class LineGridOwner {
public:
    virtual ~LineGridOwner() = default;

    // The form's window ("so_frmso", "so_frmsoinv", "po_frmpoinv" as its object name): the
    // scanner is placed on it, owned by it and told apart by its name.
    virtual QWidget* ownerWindow() const = 0;
    // The line grid fGrid, one line per row 1 to maxRows().
    virtual grid::SpreadGrid& lineGrid() = 0;
    // The order type box cmbOrderType; nullptr when the form has none.
    virtual QComboBox* orderTypeBox() { return nullptr; }
    // The number of the order the document is made from (txtSoNo, on the receipt form
    // TxtSono); empty for a document made directly.
    virtual QString sourceOrderNo() const { return {}; }

    QString formName() const { return ownerWindow()->objectName(); }
};
