#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "base/Money.h"

class clsServer;
class Recordset;

// The sales price of an item for a customer by the price rules of table pricecode: the one
// pricing piece of the desktop, without widgets. Every sales line that the desktop prices by
// rule is priced here.
namespace Pricing {

struct QtyBreakPrice {
    // The unit price as computed; the caller formats it. 0 where no price could be found.
    Money price;
    // Filled only when the rule lowers the price below the item's list price.
    double discountPercent = 0;
    Money discountAmount;
    double commissionRate = 0;

    // The texts of a sales line's D/C $, D/C % and Comm % boxes. The caller writes them only
    // when boxesSet: without a rule, or with a rule that gives no price, the boxes keep theirs.
    bool boxesSet = false;
    QString dcAmount;
    QString dcPercent;
    QString commPercent;
    // "Y" when the line's discount governs as an amount, "N" as a percent; empty keeps the
    // line's flag as it is.
    QString amountFlag;
    // The price could not be computed (a quantity that is no number, a failed read): the
    // caller tells the user; the price is 0.
    bool failed = false;
};

// The group method (5 to 9) whose discount a form's lines hold as an amount ("Y" in the amount
// flag): method 5 on the sales order and pick ticket forms, method 6 on the invoice and credit
// memo forms. Each caller passes its form's.
inline constexpr int kOrderAmountMethod = 5;
inline constexpr int kInvoiceAmountMethod = 6;

// The sales price of one level of a rule: value is the level's p1..p5; method 5 to 9 price as
// the method 5 lower. nullopt for a method without levels.
std::optional<Money> levelPrice(int method, double value, Money listPrice, Money cost,
                                const QString& amountFormat);

// The discount of a level's sales price off the standard price as the price lookup shows it:
// for method 0 the level's value itself with " %", else the computed percent, " 0.00 %" when
// there is none (also for a standard price of 0, which leaves no percent to compute).
QString levelDiscountText(int method, double value, Money standardPrice, Money salesPrice);

// The rule's price for quantity q (methods 0 to 4 choose the tier by quantity, 5 to 9 by the
// customer's price level "1" to "5", 10 takes the last sale's unit and commission rate) from
// the item's list price and cost. amountFormat is the amount format of the entry forms; its
// decimals are those of the prices of method 4 and 10 and of the discount amount.
QtyBreakPrice priceByRule(const Recordset& rule, Money listPrice, Money cost, double quantity,
                          const QString& customerPriceLevel, const QString& amountFormat,
                          int groupAmountMethod = kOrderAmountMethod);

// The price of the item cell for the customer through the server: the item's price row
// (Get_A_PriceInfo) and the winning rule (Get_PriceCodeInfo). An empty item number or quantity,
// a missing item or a failed read give 0; no rule gives the list price. Every sales document
// form prices its line here and writes the box texts of the result.
QtyBreakPrice Get_QtyBreakPrice(clsServer& server, const QString& itemNo, const QString& rowText,
                                const QString& colText, const QString& quantityText,
                                const QString& customerNo, const QString& customerPriceLevel,
                                int groupAmountMethod = kOrderAmountMethod);

// The same price for an item whose list price, cost and price group the caller holds already
// (the group input's rows): only the winning rule is read.
QtyBreakPrice priceOfItem(clsServer& server, const QString& itemNo, Money listPrice, Money cost,
                          const QString& priceCode, const QString& quantityText,
                          const QString& customerNo, const QString& customerPriceLevel,
                          int groupAmountMethod = kOrderAmountMethod);

// One column of the price lookup: the rule's heading (its description, "GROUP: n" or "LAST
// INVOICE PRICE"), the level's upper quantity, the sales price in the amount format and the
// discount text. The standard price row is the caller's.
struct LookupColumn {
    QString heading;
    QString toQuantity;
    QString salesPrice;
    QString discount;
};

// The rule as the price lookup names it: customer side, then item side.
QString ruleDescription(const Recordset& rule);

// The columns of the price lookup for the rule that Get_PriceCodeInfo gave (an empty record set:
// no columns). Levels stop at the first whose upper quantity is not above 0.
QList<LookupColumn> lookupColumns(const Recordset& rule, Money standardPrice, Money cost,
                                  const QString& amountFormat);

// x rounded half away from zero to the decimals that the number mask shows (the "0" and "#"
// after its point); an empty mask, which shows numbers in their general form, keeps x.
Money roundedByMask(Money x, const QString& mask);

}  // namespace Pricing
