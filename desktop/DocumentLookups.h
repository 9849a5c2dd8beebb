#pragma once

#include <QString>

#include "common/lookup/mm_lookup.h"

// The document lists the entry forms open: a document table's rows by number or newest first,
// the order lists and the invoice histories; the number (column 1) is the pick.
namespace doclookups {

// The documents of table ("soinv", "poinv", "so") newest invoice date first, 15 at a time,
// from a date on.
lookup::LookupDefinition datedList(const QString& caption, const QString& table);

enum class Orders { Sales, Purchase };

// The orders ("so" or "po") by number, every row at once: number, status, the three dates, the
// totals and the party; withReference adds the party's own reference as a last column (the
// selection always holds it).
lookup::LookupDefinition orderList(const QString& caption, Orders orders, bool withReference);

// The invoices of table ("soinv", "poinv") newest first: number, date, terms, rep, totals,
// the party under partyTitle ("Customer No.", "Vendor No.") and the source document under
// sourceTitle ("S/O No.", "P/O No.").
lookup::LookupDefinition invoiceHistory(const QString& caption, const QString& table,
                                        const QString& partyTitle,
                                        const QString& sourceTitle = QStringLiteral("S/O No."));

// The memos of table ("soinv", "poinv") in the columns of the invoice history, with their totals
// sign turned (a memo is stored negative); memo is "C/M" or "D/M", the source is the invoice.
lookup::LookupDefinition memoHistory(const QString& caption, const QString& table,
                                     const QString& memo, const QString& partyTitle);

// A ledger's applied lines (apps: "arpay", "appay") from table under where, newest applied date
// first, 15 at a time; the pick is column 2. The caller gives the columns.
lookup::LookupDefinition appliedLines(const QString& caption, const QString& apps,
                                      const QString& table, const QString& where);

// The deposits' applied lines ("P/A"; receivables: arpay on arpayheader, payables: appay on
// apcheck) newest applied date first; the pick is the deposit's number (column 2).
lookup::LookupDefinition depositApplications(const QString& caption, bool receivables);

// A memo's applications (receivables: the credit memo's "C/A" lines of arpay on soinv; payables:
// the debit memo's "D/A" lines of appay on poinv) newest applied date first; the memo's number
// is the caller's parameter and the pick is the memo's number (column 2).
lookup::LookupDefinition memoApplications(bool receivables);

// The open pick tickets (payflag below 3) by number, every row at once: number, status, the
// dates, the total, the customer and the sales order. The pick is the ticket's number.
// The pick ticket lists' columns (number, status, dates, total, customer, P.O., source order).
void pickTicketColumns(lookup::LookupDefinition& d);
lookup::LookupDefinition openPickTicketList();

}  // namespace doclookups
