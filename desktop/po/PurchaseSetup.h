#pragma once

#include <QString>

// What the purchase forms read of the purchasing defaults (set_default row podefault) when
// they open: which item kinds the group input takes and whether it copies a changed unit cost
// to every member of the group.
namespace purchase {

struct InputOptions {
    bool inventoryItemInput = false;  // a group member (an item with a style)
    bool groupItemInput = false;      // a group item
    bool matrixItemInput = false;     // a row and column item, in place of the matrix input
    bool groupUnitPrice = false;      // a changed unit cost to every member
    // Every value was there; a shorter setting leaves the missing switches off.
    bool complete = true;
};

// setting01: three values separated by "|", then the rest, whose first character is the
// group unit price (the unit cost's decimals follow it, read at start-up).
InputOptions inputOptions(const QString& setting01);

}  // namespace purchase
