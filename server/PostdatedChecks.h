#pragma once

#include <QString>

#include "base/Money.h"
#include "base/Recordset.h"
#include "server/CashPosting.h"

class Connection;

// Post-dated customer checks: "PDC" headers and lines that hold their amounts on invoices in
// soinv.cm without touching the balance, until the conversion turns them into payments.
namespace PostdatedChecks {

// The record set of the conversion form, empty: one row per check to convert (its register
// number, the conversion date and the entry stamp of the payment it becomes).
Recordset pdcConvertRecord();

// Moves what post-dated checks hold on the invoice by `held`, and its balance by `paid`
// (stored as computed, payflag 3 only at exactly 0). Refuses with the invoice text when there
// is no such invoice. The posting's bounds refusal names it with the kind's label.
void moveInvoice(Connection& db, const QString& invno, Money held, Money paid = Money());

// A check line's hold on its invoice: refused with the over-applied text when the line would hold
// more than the invoice has open (its balance less what the other checks hold), or when its
// discount is against the invoice's sign (CashPosting::refuseDiscountSign), else moved.
void holdOnInvoice(Connection& db, const QString& invno, const CashPosting::LineChange& c);

}  // namespace PostdatedChecks
