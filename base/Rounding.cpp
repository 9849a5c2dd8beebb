#include "base/Rounding.h"

#include <cmath>

namespace Rounding {

double wholeHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double rest = value - below;  // exact: below and value are neighbours in binary
    if (rest < 0.5)
        return below;
    if (rest > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

Money wholeHalfEven(Money value) {
    const std::int64_t raw = value.raw();
    std::int64_t whole = raw / Money::kScale;  // toward zero
    std::int64_t rest = raw % Money::kScale;   // same sign as raw
    if (rest < 0) {
        --whole;
        rest += Money::kScale;
    }
    if (2 * rest > Money::kScale || (2 * rest == Money::kScale && whole % 2 != 0))
        ++whole;
    return Money::fromRaw(whole * Money::kScale);
}

}  // namespace Rounding
