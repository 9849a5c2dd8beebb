#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "base/Money.h"
#include "desktop/so/OrderFigures.h"

// The discount and total arithmetic of the order form, without a widget. Discounts taken from a
// percent are the amount less half a cent, rounded to cents, as the discounts have always come
// out (15 % of 9.99 gives 1.49).
namespace sodiscount {

// The number at the start of a text (" 12.5abc" gives 12.5); 0 when it starts with none.
double leadingNumber(const QString& text);
// The discount of percent on amount: amount × percent / 100 − 0.005, to cents.
Money percentDiscount(Money amount, double percent);
// The sales tax at rate percent on the amount subject to it (the taxable lines' amounts before
// the document discount), to cents: the totals page's figure, and the one a pick ticket is
// generated with.
Money salesTax(Money subjectToTax, double ratePercent);

// Whether a line of the kind counts in a document's figures: "nm", "m" and "mp" do.
bool counts(const QString& kind);

// The quantity a document's total counts: the order's Order (Bk Ord for a back order), the
// invoice's and credit memo's Ship.
enum class Counted { Order, BackOrder, Ship };

// A document's figures over its counted lines ("nm", "m", "mp"): the sales amount, the amounts
// subject to tax and to commission, the total order (Order × Unit Price) and the quantity
// (the counted quantity × sales factor; with wholeEachLine the running sum is rounded to a
// whole number after each line, a half to the even number). badRow is the first counted row,
// 1-based, whose Extended Price, quantity or factor is not a number; the figures are then
// incomplete. On an order (Order, BackOrder) unreadRow is the first counted row whose Order or
// Unit Price is not a number, which stops the figures the same way.
struct Recalc {
    Money sales, subjectToTax, subjectToCommission, totalOrder;
    double quantity = 0;
    std::optional<int> badRow, unreadRow;
};
Recalc recalc(const QList<sofigures::LineCells>& lines, Counted counted,
              bool wholeEachLine = false);
inline Recalc recalc(const QList<sofigures::LineCells>& lines, bool backOrder) {
    return recalc(lines, backOrder ? Counted::BackOrder : Counted::Order);
}

}  // namespace sodiscount
