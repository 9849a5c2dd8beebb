#pragma once

#include <QList>
#include <QString>

#include "desktop/po/PurchasePolicy.h"

// The figures of a purchase document's totals page without a widget: the lines summed with
// their check, the discount by rate or by amount, and the total. The total is always the
// purchase amount plus the freight less the discount.
namespace purchase {

// The cells of one grid line that the totals read.
struct LineCells {
    QString kind;  // column 18: only "nm", "m" and "mp" lines count
    QString order, received, backOrder, unit, extended, factor;
};

struct LineTotals {
    double orderValue = 0;  // the purchase order's ordered value
    double quantity = 0;
    double amount = 0;  // the sum of the extended costs
    // The first line that fails the check (1-based), 0 when all pass.
    int badRow = 0;
    // A line whose quantity or unit cost the sum cannot read (the general error), 0 when none.
    int unreadableRow = 0;
};
// backOrder: the order's type is "Back Order", whose quantity is the back order.
LineTotals lineTotals(Kind kind, const QList<LineCells>& lines, bool backOrder);

// The totals page's discount and total boxes as texts.
struct DiscountBoxes {
    QString rate, amount, entered;  // entered "Y": the amount governs, else the rate
    QString total;
    // A refusal to show ("Please enter D/C % value under 100!"); the box left keeps the focus.
    QString message;
};

// The recomputation's discount: rate and amount rewritten, one derived from the other.
DiscountBoxes recomputeDiscount(DiscountBoxes boxes, double purchaseAmount, double freight);
// Leaving the rate box, and leaving the amount box (whose check compares with the total shown).
DiscountBoxes rateLeft(DiscountBoxes boxes, double purchaseAmount, double freight);
DiscountBoxes amountLeft(DiscountBoxes boxes, double purchaseAmount, double freight);
// The purchase amount + freight - discount, in the amount format.
QString totalText(double purchaseAmount, double freight, const QString& discount);
// A rate or freight as the totals show it: "######.00", no leading zero.
QString fixedText(double value);

}  // namespace purchase
