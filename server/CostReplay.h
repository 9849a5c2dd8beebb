#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "base/Money.h"

// The first-in, first-out replay of one item's movements from a receipt's date on, which
// re-costs the stock on hand and every later outflow. No database: the caller feeds the
// inflows oldest first, the stock on hand, then the outflows newest first, and writes what
// comes back. Costs are Money, four decimals.
class CostReplay {
public:
    // An inflow: a receipt line (its unit cost given) or a returned sale or positive adjustment
    // (costed at the latest receipt line before it, 0 before any).
    void addInflow(double quantity, std::optional<Money> receiptUnit = std::nullopt);

    // The stock on hand takes the newest layers; the item's new cost is their average, or the
    // latest receipt unit when nothing was taken; nullopt when the replay met no receipt line
    // (the item's costs are left as they are). A negative stock adds a layer the newest
    // outflows make up for.
    std::optional<Money> takeStock(double stock);

    // A return to the vendor takes its quantity from the layers at no cost.
    void takeReturned(double quantity);

    // A sale or negative adjustment of quantity: its cost, or nullopt when it is left as stored
    // (no quantity, or no layer left: it was served from older stock). What reaches past the
    // layers is costed at the unit the searches find (the latest purchase before the start
    // date, then, for a sale, on it); without one the rest stays without cost.
    using UnitSearch = std::function<std::optional<Money>()>;
    std::optional<Money> costOutflow(double quantity, const UnitSearch& before,
                                     const UnitSearch& onOrBefore = {});

    int layerCount() const { return int(m_layers.size()); }

private:
    struct Layer {
        double quantity;
        Money unit;
    };
    // Takes up to quantity from the newest layers; adds what it took to the totals.
    double take(double quantity, double* consumedQuantity, Money* consumedCost);

    QList<Layer> m_layers;
    Money m_running;
    std::optional<Money> m_last;
};
