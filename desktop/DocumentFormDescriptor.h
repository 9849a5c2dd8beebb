#pragma once

#include <QString>
#include <QStringList>

#include "common/lookup/mm_lookup.h"
#include "desktop/MasterFormDescriptor.h"

// What a document form adds to the frame's descriptor: its line table, the near list over
// the numbers that end in what was typed, whether its documents reach the general ledger,
// and the captions of its pages.
struct DocumentFormDescriptor : MasterFormDescriptor {
    QString lineTable;  // "sodetail"
    // The lookup listing the documents whose numbers end in the typed digits ("Select a Sales
    // Order"); the number entry restricts it to them.
    lookup::LookupDefinition nearList;
    // The number box's messages begin so ("Sales Invoice No. : "); empty: as showscreen's. And
    // whether a number not on file offers to add the document (not where documents are only
    // picked).
    QString numberEntryLabel;
    bool numberOffersAdd = true;
    // The history behind the browse panel's All, paged by the lookup, with the lookup's
    // optional argument ("True": newest first); no All without one.
    lookup::LookupDefinition historyList;
    QString historyArgument;
    // List pages through its rows as the history does (a receipt or memo list, newest first)
    // instead of showing every row at once.
    bool listPaged = false;
    // Posted documents ask before an edit removes their ledger entries (while any exist).
    bool reachesLedger = false;
    // The form's width in twips; its pages are as wide less the margins (frameWidth()).
    int formWidthTwips = 9615;
    QStringList pageCaptions = {QStringLiteral("&1. Select Customer "),
                                QStringLiteral("&2. Enter Line Items"),
                                QStringLiteral("&3. Total && Save")};
    // One page without tabs holding the header and the line entry (the stock registers): no
    // customer panel, no page buttons, Save throughout the entry.
    bool singlePage = false;
    // Two pages (header and lines with Save, or an entry page and a summary that computeTotals
    // builds before Save, as the bank deposit) instead of three; the customer panel is for
    // documents of a customer.
    int pages = 3;
    // With two pages: the second holds the line entry, which Escape clears, not a summary.
    bool secondPageLines = false;
    bool customerPanel = true;
    // The customer panel moves onto the totals page while it is shown; false keeps it on the
    // first page.
    bool customerPanelOnTotals = true;
    // Turning to the first page while a document is entered keeps the half-entered line in
    // its boxes (view mode clears them all the same).
    bool headerPageKeepsLineEntry = false;
    // The pages stay usable in view mode (a stored document's grid scrolled, its pages turned
    // by their buttons); the form disables its own inputs.
    bool pagesInView = false;
    // Forms that void their documents: the question Void asks ("Void current A/R Debit
    // Invoice ?"), and the captions of the lock the void takes. Empty: Delete as the frame has it.
    QString voidQuestion;
    QString voidQuestionTitle = QStringLiteral("Confirm Void");
    QString voidLockKeyCaption, voidLockFormCaption;
    // The void asks for its memo ("Enter Void Memo .."); a void that keeps none asks nothing.
    // Where it is asked, Cancel in the memo box voids with an empty memo instead of stopping.
    bool voidMemoAsked = true;
    bool voidMemoCancelVoids = false;
};

namespace docform {

// The caller contexts (LinkTopic) that one form sets on another before showing it: the master
// forms' "LOOKUP" and the documents' hand-offs (an order's prepayment, a purchase order's
// prepayment, an invoice's payment, the applications of memos and prepayments).
inline constexpr char kLookup[] = "LOOKUP";
inline constexpr char kSalesOrder[] = "SALESORDER";
inline constexpr char kPurchaseOrder[] = "PURCHASEORDER";
inline constexpr char kInvoice[] = "INVOICE";
inline constexpr char kCreditMemo[] = "CREDITMEMO";
inline constexpr char kDebitMemo[] = "DEBITMEMO";
inline constexpr char kPrepay[] = "PREPAY";

// The key of section "Menu Bar" of veskacc.ini that keeps a document form's side menu shown
// ("SoMenu" for so_frmso); the same key with "In" appended keeps it beside the form. Empty for
// a form without one.
QString menuKeyOf(const QString& form);
// Every form with a side-menu key, in the order of the table.
QStringList formsWithMenuKeys();

}  // namespace docform
