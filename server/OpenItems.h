#pragma once

#include <QString>
#include <QStringList>

#include "base/Connection.h"
#include "base/Recordset.h"
#include "server/clsServer.h"

// Open items of the receivables and payables ledgers that carry no stock: documents with
// general-ledger account lines (receivables debit invoices and credit memos, payables invoices
// and debit memos), their voids, and the customers' and vendors' opening balances. Each
// operation is one of the three shared postings below, configured by its member or ledger record.
namespace OpenItems {

// One of the two ledgers and the tables its documents live in.
struct Ledger {
    QString headerTable;   // "soinv", "poinv"
    QString lineTable;     // "arinvdetail", "apinvdetail"
    QString flagColumn;    // "arinvflag", "apinvflag"
    QString paymentTable;  // applied payment lines: "arpay", "appay"
    bool receivables;      // the closing rule's ledger flag, the receivables-only header columns
};

extern const Ledger kReceivables;
extern const Ledger kPayables;

// One kind of document of a ledger.
struct Member {
    const Ledger& ledger;
    QString type;            // the Type written and looked for: "INV", "C/M", "D/M"
    QString numberSource;    // the no_setup source drawn for "Auto No."
    QString lockCaption;     // the key caption of the edit lock
    QString formCaption;     // the form that holds the edit lock
    QString failureCaption;  // the caption of a failure inside the transaction
    QString documentName;    // the document as the void refusal names it
    // A memo's application line type ("C/A", "D/A"); empty for an invoice, which any line
    // naming it keeps from being voided.
    QString applicationType;
    // Captions of the void where they differ from the posting's (the credit memo's letter case).
    QString voidLockCaption;
    QString voidFailureCaption;
    // The archive keeps the order fields (sono, ordtype, ordstatus) of the document.
    bool archiveKeepsOrder = true;
};

extern const Member kArInvoice;
extern const Member kArCreditMemo;
extern const Member kApInvoice;
extern const Member kApDebitMemo;

// Adds (argdbFlag 1) or edits (any other; 2 also releases the edit lock) a document with its
// account lines.
QString post(clsServer& server, const Member& member, QString& argUnique, int argdbFlag,
             const Recordset& header, const Recordset& lines, int argLastAutoNo);

// Moves the document into its void archive and deletes it with its lines and edit lock;
// refused while payment lines are applied to it.
QString voidDocument(clsServer& server, const Member& member, const QString& argUnique,
                     const QString& argVoidMemo, const QString& argUserId);

// Lines that still settle a document keep it: these refuse, naming the first such line, with
// "There's a transaction associated with this <documentName>. ...". An invoice or opening
// balance is kept by any live line that names it (invno); a memo by its own applications
// (applicationType under its number) and by the refunds paid out of it (refund lines naming it).
void refuseWhileNamed(Connection& db, const QString& lineTable, const QString& documentName,
                      const QString& number);
void refuseWhileMemoSettled(Connection& db, const QString& lineTable,
                            const QString& applicationType, const QString& documentName,
                            const QString& number);

// The opening balances of one ledger.
struct OpeningLedger {
    const Ledger& ledger;
    // Customers keep what was paid before the opening in amtpaid; vendors keep only what was
    // open then, in total.
    bool keepsPaidBefore;
    QString lockCaption;
    QString formCaption;
    QString failureCaption;
};

extern const OpeningLedger kCustomerOpening;
extern const OpeningLedger kVendorOpening;

// Adds, changes and deletes the batch of opening-balance rows in one transaction.
QString postOpeningBalances(clsServer& server, const OpeningLedger& ledger, QString& argUnique,
                            int argdbFlag, const Recordset& rows, int argLastAutoNo);

}  // namespace OpenItems
