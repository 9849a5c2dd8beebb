#pragma once

#include <QString>
#include <QStringList>

#include "base/Recordset.h"
#include "server/clsServer.h"

// Applying a memo's open credit to open invoices of the same customer or vendor, and voiding
// every application of a memo: one engine for both ledgers. An application row names the memo
// (transnum), a key of the memo's number and a five-digit counter, and the invoice. Applying
// lowers the invoice's balance and raises the memo's (negative) balance towards 0; nothing ever
// takes more than is open on either side.
namespace MemoApplications {

struct Ledger {
    QString documents;       // soinv, poinv: the memos and invoices
    QString applications;    // arpay, appay
    QString archive;         // arpayvoid, appayvoid
    QString rowType;         // "C/A", "D/A"
    QString memoType;        // "C/M", "D/M"
    QString memoCaption;     // "Credit Memo No.": messages, errors, the lock's caption
    QString lockForm;        // "Apply Credit Entry": the form holding the memo's lock
    QString invoiceCaption;  // "Invoice No : ", "P/O Invoice Register No : "
    QString party;           // "customer", "vendor"
    // The party's debit documents a memo settles: invoices of every kind (sales or purchase,
    // ledger documents, opening balances) and, on the receivables side, bounce fees.
    QStringList debitTypes;
};
extern const Ledger kReceivables;
extern const Ledger kPayables;

// dbFlag 1 adds applications, 2 edits the memo's stored ones (and releases the memo's lock).
QString apply(clsServer& server, const Ledger& ledger, const QString& memo, int dbFlag,
              const Recordset& lines, int lastAutoNo);

// Archives and removes every application of the memo, giving each amount back, and releases
// the memo's lock.
QString voidAll(clsServer& server, const Ledger& ledger, const QString& memo);

}  // namespace MemoApplications
