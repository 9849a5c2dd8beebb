#pragma once

// What a sales order stores as its total, whoever writes it (the order form, the order
// terminal, the sample company): the sales amount with its sales tax, less the order's
// discount. It is the "Total Amount :" the order form shows while the order is entered and
// shows again from the stored total when the order is opened, and the order's balance starts
// from it. The readers of the stored total take it as what the order comes to: the customer's
// order lists and last order, the order lookup's "Ord Total", the printed order's TOTAL under
// its Sub Total and Discount, an invoice made from the order until its totals are worked out.
// The value of the ordered goods alone ("Total Order :", ordered quantity times unit price) is
// worked out from the lines when the order is shown, and is not stored.
#include "base/Money.h"

namespace forms {

inline Money salesOrderTotal(Money amount, Money tax, Money discount) {
    return amount + tax - discount;
}

}  // namespace forms
