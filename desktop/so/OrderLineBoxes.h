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

    QLineEdit* operator[](int column) const { return box[column]; }
    bool backOrder() const;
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

// A text the forms take as a number: blanks around it and thousands commas allowed.
bool isNumeric(const QString& text);
// A number as a message shows it (4, 2.5).
QString numberText(double value);

}  // namespace solines
