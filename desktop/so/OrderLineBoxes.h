#pragma once

#include <QString>
#include <functional>

#include "desktop/QtyBreakPrice.h"
#include "desktop/so/OrderLineGrid.h"

class LineGridOwner;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace grid {
class SpreadGrid;
}

// What sets a document's line entry apart. The sales order prices its ordered (or back-ordered)
// quantity; the invoice ships, prices and bills by the shipment; the credit memo's credited
// quantity leads and the ordered one follows it. The purchase documents propose costs and take
// their quantity in their own box (the order's ordered and back-ordered quantities, the
// receipt's received one, the debit memo's debited one).
struct LineRules {
    enum class Kind {
        SalesOrder,
        SalesInvoice,
        SalesCreditMemo,
        PickTicket,
        PurchaseOrder,
        Receipt,
        DebitMemo
    };
    Kind kind = Kind::SalesOrder;
    // The form's name, by which the picture view follows it.
    QString formName = QStringLiteral("so_frmso");
    // The invoice made from a sales order, and the receipt entered against a purchase order,
    // that still follow that order.
    std::function<bool()> orderLinked;

    bool purchase() const {
        return kind == Kind::PurchaseOrder || kind == Kind::Receipt || kind == Kind::DebitMemo;
    }
    bool shipped() const { return kind == Kind::SalesInvoice; }
    bool credited() const { return kind == Kind::SalesCreditMemo; }
    // The invoice and the credit memo bill the quantity in the ship box.
    bool billsShipment() const { return shipped() || credited(); }
    // The receipt and the debit memo take their quantity in the ship box.
    bool quantityInShip() const { return kind == Kind::Receipt || kind == Kind::DebitMemo; }
    // The documents whose ship box is typed in.
    bool shipTyped() const { return billsShipment() || quantityInShip(); }
    // A credit takes back what was sold: no question on a discontinued item; nor on a receipt
    // or debit memo of what came in.
    bool asksDiscontinued() const {
        return kind == Kind::SalesOrder || kind == Kind::SalesInvoice || kind == Kind::PickTicket ||
               kind == Kind::PurchaseOrder;
    }
    // The document was made from a sales order (an invoice, a credit memo's invoice's, a pick
    // ticket's): the open-order check leaves that order out, not the document itself.
    bool madeFromOrder() const { return billsShipment() || kind == Kind::PickTicket; }
    bool linked() const {
        return (kind == Kind::SalesInvoice || kind == Kind::Receipt) && orderLinked &&
               orderLinked();
    }
    // The group pricing method whose discount the lines hold as an amount.
    int groupAmountMethod() const {
        return billsShipment() ? Pricing::kInvoiceAmountMethod : Pricing::kOrderAmountMethod;
    }
    // The document as Remove's refusal of a stored line names it.
    QString documentName() const {
        switch (kind) {
            case Kind::SalesInvoice:
                return QStringLiteral("Invoice");
            case Kind::SalesCreditMemo:
                return QStringLiteral("Credit Memo");
            case Kind::DebitMemo:
                return QStringLiteral("Debit Memo");
            case Kind::PurchaseOrder:
            case Kind::Receipt:
                return QStringLiteral("Purchase Order");
            case Kind::SalesOrder:
            case Kind::PickTicket:
                break;
        }
        return QStringLiteral("Sales Order");
    }
    QString groupInput() const {
        return purchase() ? QStringLiteral("po_GroupInput") : QStringLiteral("so_GroupInput");
    }
    QString matrixInput() const {
        return purchase() ? QStringLiteral("po_MatrixInput") : QStringLiteral("so_MatrixInput");
    }
};

// The row of boxes in which the order form edits one line, with what travels with the line
// and what the item entry and the line commands both keep while it is edited.
struct OrderLineBoxes {
    // By the grid's column (20 and 21 have none); the hidden values are boxes never shown.
    QLineEdit* box[solines::ColumnCount + 1] = {};
    QLineEdit* txtLineNo = nullptr;
    QLineEdit* txtAlertMsg = nullptr;
    QLineEdit* txtStock = nullptr;
    QLabel *lblColor = nullptr, *lblSize = nullptr;
    QToolButton* ribbonInsert = nullptr;
    QWidget* picBrowseHolder = nullptr;
    grid::SpreadGrid* grid = nullptr;

    // The form around them.
    QWidget* form = nullptr;
    LineGridOwner* owner = nullptr;
    std::function<int()> mode;           // 0 view, 1 add, 2 edit
    std::function<Money()> creditLimit;  // the customer's, as loaded
    std::function<void()> showLinePage;
    // The leave handling of the discount and commission boxes.
    std::function<void(QLineEdit*)> discountLeft;

    // The item number in the box has been looked up; leaving the box does not look it up again.
    bool lookedUp = false;
    // Where the arrow keys of the item box step from.
    QString remembered;
    // A brought-back line's values as loaded, by column (description, quantities, unit price,
    // tax flag, discounts, commission).
    QString held[solines::ColumnCount + 1];
    // The unit price as it stood when its box got the focus.
    QString unitOnFocus;
    // New lines go before the active row; a matrix line made active ends it.
    bool insertMode = false;
    LineRules rules;

    QLineEdit* operator[](int column) const { return box[column]; }
    // The boxes' lengths and alignments, and the line's Tab order ending on the accept button
    // (the extended price takes no focus and would break the chain).
    void prepareBoxes(QWidget* acceptButton);
    bool backOrder() const;
    // The quantity box of the line amount: the shipment on an invoice, credit memo, receipt and
    // debit memo; on an order the back order under the order type "Back Order", else the order.
    QLineEdit* billedQuantity() const;
    // Order and back order cannot be typed in (see LineRules::orderLinked).
    bool quantitiesFixed() const;
    bool itemLocked() const;
    // A brought-back line's item number cannot change.
    void lockItem(bool locked);
    // The row and column boxes and their captions, shown while either box holds a value.
    void showCellBoxes();
    // Empties the line and its state and makes the boxes editable again.
    void clear();
    void clearPurchaseLine();
    // The focus to the box when it is enabled.
    static bool focus(QWidget* w);
    // A box's background: white, or grey for one that cannot be typed in, whose text stays
    // black so that it can be read.
    static void paint(QWidget* w, bool grey);
};

namespace solines {

// The line-entry boxes of the sales documents by the grid's column: name, caption and width
// in twips on the two rows above the grid (row -1: hidden).
struct LineBoxDesign {
    int column;
    const char* name;
    const char* caption;
    int row, left, width;
};
inline constexpr LineBoxDesign kLineBoxes[] = {
    {1, "txtItemNo", "Item No", 0, 120, 1260},
    {2, "txtDescription", "Description", 0, 1680, 2430},
    {3, "TxtRowText", nullptr, 0, 4440, 840},
    {4, "TxtColText", nullptr, 0, 5340, 840},
    {9, "txtUM", "U/M", 0, 6240, 660},
    {6, "txtOrder", "Order", 1, 120, 780},
    {7, "txtShip", "Ship", 1, 960, 780},
    {8, "txtBkOrd", "Bk Ord", 1, 1800, 780},
    {10, "txtUnit", "Unit Price", 1, 2640, 1080},
    {11, "txtExtended", "Extended Price", 1, 3780, 1380},
    {12, "txtTax", "Tax", 1, 5220, 480},
    {13, "txtDCPercent", "D/C %", 1, 5760, 780},
    {14, "txtDcAmount", "D/C $", 1, 6600, 960},
    {17, "txtCommPercent", "Comm %", 1, 7620, 840},
    {5, "txtWH", nullptr, -1, 0, 0},
    {15, "txtDCAMTEntered", nullptr, -1, 0, 0},
    {16, "txtSubjComm", nullptr, -1, 0, 0},
    {18, "txtItemType", nullptr, -1, 0, 0},
    {19, "txtSalesFactor", nullptr, -1, 0, 0},
    {22, "txtMinPrice", nullptr, -1, 0, 0},
};

// A text the forms take as a number: blanks around it and thousands commas allowed.
bool isNumeric(const QString& text);
// A number as a message shows it (4, 2.5).
QString numberText(double value);

}  // namespace solines
