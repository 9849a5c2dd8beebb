#pragma once

// The statement of price method 10: the unit and commission rate of the line of the item on the
// customer's newest invoice document of any kind that has one; its parameters are the customer
// and the item numbers.

#include <QString>

namespace lastpaid {

QString statement();

}  // namespace lastpaid
