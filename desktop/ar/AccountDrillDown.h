#pragma once

#include <QString>

class QWidget;

// The documents behind the rows of the customer's and the vendor's history grids: the type
// code of a row (with "|AR" for a receivables or payables document entered without stock)
// names the screen that shows it and that screen's own view right.
namespace accountdrill {

struct Target {
    const char* screen;
    int right;      // the screen's own right id, checked with "VIEW"
    bool tabFirst;  // the invoice screens: their tab strip takes the focus
    bool beep;
};

// The target of a row's type key on the customer (or the vendor) master; nullptr for none.
const Target* targetOf(bool customer, const QString& typeKey);
// The sales order screen of the customer's open orders.
const Target& salesOrder();

// The number in its screen with the busy pointer: the right refused or a screen in the middle
// of an entry (message code 5) leave everything as it was.
void openDocument(const Target& target, const QString& number, QWidget* owner);

}  // namespace accountdrill
