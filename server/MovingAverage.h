#pragma once

#include "base/Money.h"

// The moving average unit cost of an item cell when a quantity leaves it at the unit cost it
// came in at and another quantity enters at its own unit cost (either may be 0). The sums are
// exact money; only the final division is rounded, half away from zero, to four decimals.
//
// - Only entering: a cell without stock or without a cost (stock or average not above 0)
//   takes the entering unit cost; an entry of no quantity or no cost leaves the average.
// - Leaving (with or without an entry): the value left, stock x average less what leaves
//   plus what enters, spread over the quantity left; when either is not above 0 the average
//   stays. A pure leaving also needs stock and average above 0 to begin with.
Money movingAverage(double stock, Money average, double outQty, Money outUnit, double inQty,
                    Money inUnit);

// The average of goods that leave and come back at their own unit costs, as a return to the
// vendor moves it: the value left (stock x average less what leaves plus what comes back)
// spread over the quantity left; when either is not above 0 the average stays. It is also
// movingAverage's rule for a leaving, and posting a return and taking it back again are exact
// inverses under it.
Money valueAverage(double stock, Money average, double outQty, Money outUnit, double inQty,
                   Money inUnit);

// value / quantity, rounded half away from zero to four decimals; quantity must not be 0.
Money dividedByQuantity(Money value, double quantity);
