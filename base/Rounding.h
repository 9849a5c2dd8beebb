#pragma once

#include "base/Money.h"

// Whole-number rounding of quantities and sizes: the nearest whole number, and a value exactly
// halfway takes the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), as the platform's
// conversions to whole numbers do. Format masks round by their own rule (NumberFormat).
namespace Rounding {

// A value that is not finite comes back as it is.
double wholeHalfEven(double value);
Money wholeHalfEven(Money value);

}  // namespace Rounding
