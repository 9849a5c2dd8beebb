#pragma once

#include <QString>
#include <optional>

#include "base/Recordset.h"

// A purchase document line (an order line or a receipt line) written from the caller's line:
// the columns both documents copy, the line's key and document number, and the flags the
// purchasing side always stores as 0. remain, when given, is the line's open quantity.
void writePurchaseLine(Recordset& stored, const Recordset& line, const QString& number,
                       const QString& autonum, std::optional<double> remain = std::nullopt);
