#pragma once

#include <QVariant>

#include "docprint/common/InvoiceStyle.h"

// REGLINE2BARNOSORT, REGLINE2BAR's head with a discount column: lines in entry order with the
// unit price before discount, the discount percent and the net price.
InvoiceStyle regLine2BarNoSortStyle();

// The DC % cell's value: dcpercent when it is not 0, else dcamount of the price before discount
// (unit + dcamount) in percent to one decimal, else 0.
QString discountPercent(const Recordset& line);

// Its line row: item, description (or the variant texts), quantity, U/M, unit + dcamount, DC %,
// unit, extended.
QStringList regLine2BarNoSortRow(const Recordset& line);
