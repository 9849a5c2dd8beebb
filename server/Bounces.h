#pragma once

#include <QString>

#include "base/Recordset.h"

class Connection;

// Bounced customer checks: an "NSF" header naming the bounced payment or deposit in sono, its
// mirror lines that reopen the invoices the check paid, and the "B/F" fee receivable.
namespace Bounces {

// The header record set of the bounced-check form, empty: the payment fields with the fee in
// unappliedamount, the bounced register number in sono and the bank in glacct.
Recordset bounceHeaderRecord();

// Takes the row lock of the register's header (on engines that need one): a bounce of a check
// and a change to it wait for each other.
void holdRegister(Connection& db, const QString& registerNo);

// The live bounce that names the register number, empty when none.
QString bounceOf(Connection& db, const QString& registerNo);

// Refuses a change to a payment or deposit of the customer ledger (headerTable "arpayheader")
// while a live bounce names it, since the bounce has already given its amounts back to the
// invoices. Other ledgers pass.
void refuseBounced(Connection& db, const QString& headerTable, const QString& registerNo,
                   bool voiding);

}  // namespace Bounces
