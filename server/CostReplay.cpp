/*
 * Keeps one list of cost layers that inflows extend at its end and that stock, returns and
 * outflows consume from the same end. Each call changes what the next one finds, so the order of
 * calls decides the costs.
 */
#include "server/CostReplay.h"

namespace {

Money average(Money cost, double quantity) {
    return Money::fromDouble(cost.toDouble() / quantity);
}

}  // namespace

void CostReplay::addInflow(double quantity, std::optional<Money> receiptUnit) {
    if (receiptUnit) {
        m_running = *receiptUnit;
        // Set by receipts alone, so an empty m_last tells "no receipt met" from a cost of 0.
        m_last = *receiptUnit;
    }
    m_layers.append({quantity, receiptUnit.value_or(m_running)});
}

double CostReplay::take(double quantity, double* consumedQuantity, Money* consumedCost) {
    double rest = quantity;
    while (rest > 0 && !m_layers.isEmpty()) {
        Layer& newest = m_layers.last();
        // A negative layer raises the rest: taking 5 from a layer of -3 leaves 8 for the older
        // layers.
        const double taken = rest < newest.quantity ? rest : newest.quantity;
        if (consumedQuantity)
            *consumedQuantity += taken;
        if (consumedCost)
            *consumedCost += newest.unit.timesQuantity(taken);
        rest -= taken;
        // The comparison is exact because taken was copied from this very quantity.
        if (taken == newest.quantity)
            m_layers.removeLast();
        else
            newest.quantity -= taken;
    }
    return rest;
}

std::optional<Money> CostReplay::takeStock(double stock) {
    double quantity = 0;
    Money cost;
    if (stock > 0)
        take(stock, &quantity, &cost);
    else if (stock < 0)
        m_layers.append({stock, m_last.value_or(Money())});
    if (quantity != 0 && !cost.isZero())
        return average(cost, quantity);
    return m_last;
}

void CostReplay::takeReturned(double quantity) {
    take(quantity, nullptr, nullptr);
}

std::optional<Money> CostReplay::costOutflow(double quantity, const UnitSearch& before,
                                             const UnitSearch& onOrBefore) {
    if (quantity <= 0 || m_layers.isEmpty())
        return std::nullopt;
    double consumed = 0;
    Money cost;
    const double rest = take(quantity, &consumed, &cost);
    if (rest > 0) {
        std::optional<Money> unit = before ? before() : std::nullopt;
        if (!unit && onOrBefore)
            unit = onOrBefore();
        if (unit) {
            consumed += rest;
            cost += unit->timesQuantity(rest);
        }
    }
    // A rest without a unit is in neither total: 5 wanted, 3 found at 3.00, gives 3.00, not 1.80.
    return consumed == 0 ? Money() : average(cost, consumed);
}
