#pragma once

#include <QString>

#include "desktop/DocumentFormDescriptor.h"

class Recordset;
class clsServer;

// The four open-item document forms of the two ledgers (receivables debit invoices and credit
// memos, payables invoices and debit memos) are one form; what sets each apart is this table.
namespace openitem {

enum class Kind { ArInvoice, ArCreditMemo, ApInvoice, ApDebitMemo };

using PostFn = QString (clsServer::*)(QString&, int, const Recordset&, const Recordset&, int);
using VoidFn = QString (clsServer::*)(const QString&, const QString&, const QString&);

struct Design {
    Kind kind;
    // The frame's values: name, caption, table, key label, right, number source, lock and
    // void captions, browse keys and condition, lists.
    DocumentFormDescriptor frame;
    bool receivables;      // customers, soinv and arinvdetail; else vendors, poinv, apinvdetail
    bool memo;             // stored negative, shown and typed positive
    QString type;          // "INV", "C/M", "D/M"
    QString flagColumn;    // "arinvflag", "apinvflag": 1 for this form's own documents
    QString paymentTable;  // "arpay", "appay": the lines that keep a document from a void
    QString accountType;   // "Income", "Expense"
    QString partyTable;    // "customer", "vendor"
    QString partyLabel;    // "Customer", "Vendor": "Customer No : X not found!"
    // A row of another entry: prefix + number + suffix.
    QString issuedPrefix, issuedSuffix;
    QString documentName;       // "A/R Debit Invoice": the void refusal's name of the document
    QString savedLineName;      // "A/R Debit Invoice": the end of the saved-line refusal
    QString emptyLinesText;     // "Credit Detail is empty!"
    QString referenceRequired;  // "A/P Invoice No": the vendor's number is required
    QString dateLabel, referenceLabel, totalLabel;
    QString listCaption, voidCaption;
    QString historyHeader;  // "Invoice History (Customer No. :"
    QString historyType;    // the history's document type
    // The party's documents for the side menu's history; the party's condition is added bound.
    lookup::LookupDefinition historyList;
    bool dueDates;               // due and discount dates of their own (payables invoice)
    bool receivablesFields;      // credit ref., department, house/factor kept
    bool customerSearch;         // the Search button and the inquiry key
    bool defaultAccount;         // the vendor's defglacct proposed on an empty grid
    bool applyOption;            // the credit memo's apply option (ordstatus)
    bool unappliedPanel;         // the memo's unapplied amount and its Apply command
    QString applyCaption;        // "Apply Credit ..", "Apply Debit .."
    QString applyForm;           // the application form ("ar_frmCreditapply")
    QString applyContext;        // "CREDITMEMO", "DEBITMEMO"
    QString applyBusyText;       // "Apply Credit Entry is open already and in ADD or EDIT Mode ! "
    QString savedApplyBusyText;  // the same after a save
    QString printType;           // the RptType of the print program; empty: no Print
    bool clearsAfterEdit;        // a saved edit leaves an empty screen (else the document again)
    PostFn post;
    VoidFn voidDocument;
};

const Design& design(Kind kind);
// The screen name's design ("ar_frmArinv"); nullptr for another name.
const Design* designOf(const QString& formName);

}  // namespace openitem
