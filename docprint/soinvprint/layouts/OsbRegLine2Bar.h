#pragma once

#include "docprint/common/InvoiceStyle.h"

// OSBREGLINE2BAR, REGLINE2BAR's head over the ordered, shipped and back-ordered quantities:
// lines by item number, deposits and payments with the balance after them.
InvoiceStyle osbRegLine2BarStyle();

// Its line row: qord, qshp, qbord as plain number texts, U/M, item, description (or the variant
// texts), unit price, extended amount.
QStringList osbRegLine2BarRow(const Recordset& line);
