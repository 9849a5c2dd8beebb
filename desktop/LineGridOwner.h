#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

namespace grid {
class SpreadGrid;
}

// A form whose line grid another window fills: the barcode scanner (the sales order, the sales
// invoice and the receipt forms), the group input dialogs (the stock and cost adjustment
// forms, the customer and vendor beginning balances) and the order's matrix, group and split
// commission inputs. They write cells by column number into rows they add (the grid's row
// count, active row and texts) and read the few header values they need; they call nothing
// else of the form (totals are the form's own).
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

    // The header values the order's inputs price and place their lines by: the customer, its
    // price group, the document's number and whether new lines go before the active one.
    virtual QString customerNo() const { return {}; }
    virtual QString priceGroup() const { return {}; }
    virtual QString documentNo() const { return {}; }
    virtual bool insertFlag() const { return false; }

    // The document's salesperson code and name and the split of its commission (for each
    // salesperson: code, Tab, share, Tab), which the split commission dialog reads and writes;
    // by default the form's controls txtSalesRep, lblSalesRepName and lblspSplit.
    virtual QString salesRep() const;
    virtual void setSalesRep(const QString& code);
    virtual QString salesRepName() const;
    virtual void setSalesRepName(const QString& name);
    virtual QString splitText() const;
    virtual void setSplitText(const QString& text);

    // The document kind, as the form's name tells it.
    QString formName() const { return ownerWindow()->objectName(); }

    // The document forms that own the line-entry dialogs, which choose what to write by it;
    // Other for any other form. A purchase form's customerNo() is its vendor.
    enum class DocumentKind {
        Other,
        SalesOrder,
        SalesInvoice,
        SalesCreditMemo,
        PickTicket,
        PurchaseOrder,
        Receiving,
        PurchaseDebitMemo,
    };
    DocumentKind documentKind() const;
    int rowCount();
    int activeRow();
    // count blank rows before row (the rows from there move down), or new last rows past the
    // end.
    void insertRow(int row, int count = 1);
    QString cellText(int col, int row);
    void setCellText(int col, int row, const QString& text);
    // The order type's list index (0 a sales order, 1 a back order); -1 without the box.
    int orderTypeIndex();
};
