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

// What the sales documents' line entry does by the document's quantities; the defaults are the
// sales order's.
struct LineRules {
    enum class Quantities {
        Ordered,   // the order: ordered (or back-ordered) quantity, no shipment
        Shipped,   // the invoice: ordered, shipped and back-ordered; priced and billed by the
                   // shipment
        Credited,  // the credit memo: the credited quantity leads, the ordered one follows it
    };
    Quantities quantities = Quantities::Ordered;
    // The document as Remove's refusal of a stored line names it.
    QString documentName = QStringLiteral("Sales Order");
    // The group pricing method whose discount the lines hold as an amount.
    int groupAmountMethod = 5;
    // The invoice's lines follow its sales order; an invoice made from an order that it no
    // longer follows cannot change the ordered and back-ordered quantities.
    std::function<bool()> orderLinked;

    bool ordered() const { return quantities == Quantities::Ordered; }
    bool credited() const { return quantities == Quantities::Credited; }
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

    LineRules rules;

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

    QLineEdit* operator[](int column) const { return box[column]; }
    // The boxes' lengths and alignments, and the line's Tab order ending on the accept button
    // (the extended price takes no focus and would break the chain).
    void prepareBoxes(QWidget* acceptButton);
    bool backOrder() const;
    // The quantity box of the line amount: the shipment on an invoice and credit memo; on an
    // order the back order under the order type "Back Order", else the order.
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
