/*
 * Computes moving average unit costs in integer money. movingAverage settles the cases with
 * nothing to average and passes the rest to valueAverage, which forms the remaining value and
 * quantity and leaves the one division to dividedByQuantity.
 */
#include "server/MovingAverage.h"

#include <cmath>
#include <cstdlib>

Money dividedByQuantity(Money value, double quantity) {
    // Quantities carry up to six decimals, as Money::timesQuantity takes them.
    const __int128 q = std::llround(quantity * 1e6);
    // Scaling by the same million cancels the one in q. Raw 100 over quantity 3 is 100000000 /
    // 3000000 = 33, rest 1000000; twice the rest stays below q, so 33 stands.
    const __int128 n = __int128(value.raw()) * 1000000;
    __int128 quotient = n / q;
    const __int128 rest = n % q;
    const __int128 absRest = rest < 0 ? -rest : rest;
    const __int128 absQ = q < 0 ? -q : q;
    if (2 * absRest >= absQ)
        quotient += ((n < 0) != (q < 0)) ? -1 : 1;
    return Money::fromRaw(std::int64_t(quotient));
}

Money movingAverage(double stock, Money average, double outQty, Money outUnit, double inQty,
                    Money inUnit) {
    const Money zero;
    if (outQty == 0.0) {
        if (stock <= 0.0 || average <= zero)
            return inQty == 0.0 ? average : inUnit;
        if (inQty <= 0.0 || inUnit <= zero)
            return average;
    } else if (inQty == 0.0 && (stock <= 0.0 || average <= zero)) {
        return average;
    }
    return valueAverage(stock, average, outQty, outUnit, inQty, inUnit);
}

Money valueAverage(double stock, Money average, double outQty, Money outUnit, double inQty,
                   Money inUnit) {
    const Money value =
        average.timesQuantity(stock) - outUnit.timesQuantity(outQty) + inUnit.timesQuantity(inQty);
    const double quantity = stock - outQty + inQty;
    // The last test catches a quantity such as 0.0000004, which rounds to 0 millionths and would
    // make the division divide by zero.
    if (value <= Money() || quantity <= 0.0 || std::llround(quantity * 1e6) == 0)
        return average;
    return dividedByQuantity(value, quantity);
}
