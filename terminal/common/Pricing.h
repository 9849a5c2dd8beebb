#pragma once

#include <QString>

#include "base/Money.h"
#include "base/Recordset.h"

class clsServer;

// The selling price of one order line for one customer: the unit price from the winning price
// rule (or the list price), the discount against the list price and the commission rate.
namespace pricing {

// The two price lookups. A lookup that fails answers the blank record set (field blankfield),
// one that finds nothing an empty one.
class PriceSource {
public:
    virtual ~PriceSource() = default;
    // price, pricecode and cost of the item's cell (the item's first cell by row and column
    // when row and column are empty).
    virtual Recordset priceInfo(const QString& item, const QString& row, const QString& col) = 0;
    // The winning rule, or for a rule of method 10 the customer's last invoice line of the
    // item (unit, commrate, method 10).
    virtual Recordset priceRule(const QString& customer, const QString& priceLevel,
                                const QString& item, const QString& itemPriceGroup) = 0;
};

// The posting library's Get_A_PriceInfo and Get_PriceCodeInfo.
class ServerPriceSource : public PriceSource {
public:
    explicit ServerPriceSource(clsServer& server) : m_server(server) {}
    Recordset priceInfo(const QString& item, const QString& row, const QString& col) override;
    Recordset priceRule(const QString& customer, const QString& priceLevel, const QString& item,
                        const QString& itemPriceGroup) override;

private:
    clsServer& m_server;
};

struct ItemPrice {
    double unitPrice = 0;
    double discountPercent = 0;
    Money discountAmount;
    double commissionRate = 0;
    // A lookup failed (as opposed to finding nothing): the price is 0 (item) or the list price
    // (rule) as the rules say; a caller that must not post such a price checks this.
    bool lookupFailed = false;
};

// quantity is the order quantity written as a number; priceLevel the customer's pricelevel.
ItemPrice getItemPrice(PriceSource& source, const QString& item, const QString& row,
                       const QString& col, const QString& quantity, const QString& customer,
                       const QString& priceLevel);

}  // namespace pricing
