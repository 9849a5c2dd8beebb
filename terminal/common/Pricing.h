#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "base/Money.h"
#include "base/Recordset.h"

class clsServer;
namespace terminaldb {
class LineReads;
}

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

// What getItemPrice makes of its two lookups: cell holds price, pricecode and cost of the item's
// cell on its current row, rule what the rule lookup gave (its current row; no row: no rule;
// the blank record set: the lookup failed).
ItemPrice priceOf(const Recordset& cell, const Recordset& rule, const QString& quantity,
                  const QString& priceLevel);

// The rule lookups of a whole order for its customer, in one statement per
// terminaldb::LineReads::kLinesPerRead lines: for each line the rule Get_PriceCodeInfo would
// give, chosen the same way (the lowest priority, the lowest rule number of equal priorities).
class OrderRules {
public:
    struct Line {
        QString item;
        QString itemPriceGroup;
    };
    // A failed read shows the warning of a failed lookup once; every line's rule then reads as
    // failed.
    OrderRules(clsServer& server, const QString& customer, const QString& priceLevel,
               const QList<Line>& lines);
    ~OrderRules();

    // The rule of the line (0-based) as Get_PriceCodeInfo gives it: the rule on its row, the
    // customer's last invoice line of the item in place of a rule of method 10, a record set
    // without rows when none applies, the blank one when the lookup failed. Valid until the
    // next call.
    const Recordset& rule(int line);

private:
    clsServer& m_server;
    QString m_customer;
    QString m_priceLevel;
    QList<Line> m_lines;
    std::unique_ptr<terminaldb::LineReads> m_rules;
    Recordset m_answer;
};

}  // namespace pricing
