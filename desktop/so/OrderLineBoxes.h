#pragma once

#include <QString>
#include <functional>

#include "desktop/so/OrderLineGrid.h"

class LineGridOwner;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace grid {
class SpreadGrid;
}

// What sets a document's line entry apart: the sales order prices its lines, the purchase
// documents propose costs and take their quantity in their own box (the order's ordered and
// back-ordered quantities, the receipt's received one, the debit memo's debited one).
struct LineRules {
    enum class Kind { SalesOrder, PurchaseOrder, Receipt, DebitMemo };
    Kind kind = Kind::SalesOrder;
    // The form's name, by which the picture view follows it.
    QString formName = QStringLiteral("so_frmso");
    // The receipt entered against a purchase order: its order and back order boxes are typed.
    std::function<bool()> orderLinked;

    bool purchase() const { return kind != Kind::SalesOrder; }
    bool asksDiscontinued() const {
        return kind == Kind::SalesOrder || kind == Kind::PurchaseOrder;
    }
    // The receipt and the debit memo take their quantity in column 7.
    bool quantityInShip() const { return kind == Kind::Receipt || kind == Kind::DebitMemo; }
    bool linked() const { return kind == Kind::Receipt && orderLinked && orderLinked(); }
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
    bool backOrder() const;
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
