#pragma once

#include <QString>

#include "base/Recordset.h"
#include "docprint/common/MemoLayout.h"

class DirectTable;

// The purchase debit memo layout: the memo with the shipping details typed for this print, on
// the ruled memo layout.
namespace dm {

// What the print window adds to the stored memo.
struct Shipping {
    QString title;      // empty: "DEBIT MEMO"
    QString messrs[4];  // the party for whose account and risk the goods go, as typed
    QString sailingOn;  // the sailing date box's text
};

memo::Style style(const Shipping& shipping);

// The purchase debit memo (type "D/M", not a payables one) of the number, trimmed.
Recordset debitMemoSelection(DirectTable& db, const QString& number);

}  // namespace dm
