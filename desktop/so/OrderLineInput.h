#pragma once

#include "base/Money.h"

#include <QString>

class LineGridOwner;
class Recordset;

// What the order form hands to the dialogs that write several lines of one item at once, the
// group input (so_GroupInput) and the matrix input (so_MatrixInput), before it shows one of
// them modal. The form finds them by name among the screens; each takes the calls it needs.
class OrderLineInput {
public:
    virtual ~OrderLineInput() = default;

    // The group input: the group (the item's style), customer, price group, whether new lines
    // go before the active one and whether a changed group price goes to every member; then the
    // widths of its grid ("|" before each value).
    virtual void setGroupName(const QString& group, const QString& customerNo,
                              const QString& priceGroup, bool insert, bool groupPrice) {
        Q_UNUSED(group)
        Q_UNUSED(customerNo)
        Q_UNUSED(priceGroup)
        Q_UNUSED(insert)
        Q_UNUSED(groupPrice)
    }
    virtual void setGridWidth(const QString& widths) { Q_UNUSED(widths) }
    virtual void ms_setItem(const QString& itemNo) { Q_UNUSED(itemNo) }

    // The matrix input: where it opens (twips), the customer with its price group and credit
    // limit, and the item's cells as the lookup read them.
    virtual void setformXY(int left, int top) {
        Q_UNUSED(left)
        Q_UNUSED(top)
    }
    virtual void setCustomerInfo(const QString& customerNo, const QString& priceGroup,
                                 const Money& creditLimit) {
        Q_UNUSED(customerNo)
        Q_UNUSED(priceGroup)
        Q_UNUSED(creditLimit)
    }
    virtual void setItemRecord(const Recordset& cells, bool insert) {
        Q_UNUSED(cells)
        Q_UNUSED(insert)
    }

    // The form whose grid the lines go into.
    virtual void setowner(LineGridOwner* owner) = 0;
};
