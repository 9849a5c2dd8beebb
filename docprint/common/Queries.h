#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "base/Recordset.h"

class DirectTable;
struct PrintWindow;

// The reads of the print layouts. Every value goes in as a bound parameter, never into the
// statement text.
namespace docquery {

// The kit's one way to run a read: rows of a SELECT with its parameters bound.
Recordset rows(DirectTable& db, const QString& sql, const QVariantList& params = {});

// The sales invoices a run prints, in invno order: the new ones (ordstatus 0), or those whose
// invno lies between the From and To texts as typed, compared as text. Only sales invoices
// (type "INV", arinvflag 0): credit memos, fees, receivables documents and opening balances
// share the table and are never printed here.
Recordset invoiceSelection(DirectTable& db, const PrintWindow& window);

// The lines of an invoice: only those with a shipped quantity when shipQtyOnly; by item number
// when itemOrder, else in line order (or in entry order alone when entryOrder, by description
// when descriptionOrder); entry order last.
Recordset invoiceLines(DirectTable& db, const QVariant& invno, bool shipQtyOnly, bool itemOrder,
                       bool entryOrder = false, bool descriptionOrder = false);

// The customer's open sales invoices (balance above 0, type "INV"), by invno.
Recordset openInvoices(DirectTable& db, const QVariant& custno);

// The purchase invoices (receipts) a run prints, in invno order: the new ones (ordstatus 0),
// or those whose invno lies between the From and To texts as typed. Only receipts (type
// "INV", apinvflag 0): debit memos and payables documents share the table and are never
// printed here.
Recordset receiptSelection(DirectTable& db, const PrintWindow& window);

// The lines of a receipt in line order, entry order last: only those with a received quantity
// (a negative one too) when receivedOnly.
Recordset receiptLines(DirectTable& db, const QVariant& invno, bool receivedOnly);

// The sum of qshp over the invoice's lines (0 without lines).
double shippedTotal(DirectTable& db, const QVariant& invno);

// arpay rows applied to the invoice of the given types, by invdate, then transnumseq.
Recordset applications(DirectTable& db, const QVariant& invno, const QStringList& types);

// The lines of a credit memo by number, by item number.
Recordset creditMemoLines(DirectTable& db, const QString& memoNo);

// The uname of the soremark row with that code: nullopt when there is no such row, a Null
// QVariant when its uname is Null.
std::optional<QVariant> remarkName(DirectTable& db, const QString& code);

}  // namespace docquery
