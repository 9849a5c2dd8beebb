#pragma once

#include <QString>
#include <QStringList>

#include "desktop/DocumentFormDescriptor.h"
#include "desktop/PaymentGrid.h"

// What a cash form adds to a document form's values: its captions, the kind it writes into
// header and lines, its pay types, the number box's messages, whether the bank deposit and the
// posted-document checks guard edit and void, its void question and its grid's query and texts.
struct CashFormDescriptor : DocumentFormDescriptor {
    QString amountLabel = QStringLiteral("Amount Paid :");
    QString dateLabel = QStringLiteral("Payment Date :");
    QString listCaption = QStringLiteral(" &List Payments ..");
    QString documentKind = QStringLiteral("PAY");
    QStringList payTypes;
    bool bankDepositCheck = true;
    QString voidQuestion = QStringLiteral("Void current Payment ?");
    // The save check's texts where the forms differ.
    QString amountRequired = QStringLiteral("Must have payment amount!");
    QString subTypeLabel = QStringLiteral("Pay. Sub Type");
    // A reference typed by pay type ("Enter a check # here!"); one text for every pay type when
    // the form has only checks.
    bool checkReferenceOnly = false;
    // The entry panel's width in twips (a form with a command of its own needs more room).
    int frameWidthTwips = 9150;
    // A command of the form's own, placed before Exit (the post-dated check's conversion).
    QString extraCommandName, extraCommandText;
    PaymentGridTexts grid;

    // The register ("arpayheader" for money received, "apcheck" for money paid out) and whether
    // its header record carries the bank account (bankid after custname).
    QString headerTable = QStringLiteral("arpayheader");
    bool headerWithBank = false;
    // The party is a vendor: vendor boxes and texts, no customer search, no inquiry key.
    bool vendors = false;
    // Edit and void are refused for a document the bank reconciliation cleared (bposted, or
    // for a receipt its reconciled deposit) with the reconciliation's reference.
    bool reconciledCheck = false;
    // The kinds of the payment history and the check-number warning over two months; no
    // warning, no history button where the form has none.
    QString historyKinds = QStringLiteral("(type='PAY' or type='PRE' or type='PDC')");
    bool checkNumberWarning = true;
    bool paymentHistory = true;
    // The card button lists the company's own cards (companyccinfo) instead of the party's;
    // after a pick an empty bank takes the default bank of the card's sub type from this
    // table (none: the bank stays).
    bool companyCards = false;
    QString cardDefaultBankTable;
    // The bank account pair (BankFields), with the names of its boxes and buttons; a confirmed
    // bank under CHECK proposes its next check number always or only into an empty box.
    bool bankFields = false;
    QString bankNumberBox = QStringLiteral("txtBankNo");
    QString bankNameBox = QStringLiteral("txtBankName");
    QString bankButtons = QStringLiteral("btnbrowseBank");
    bool bankCheckNumberAlways = false;
    // The pay type's default bank of its sub type (money paid out: "apcheckdefault").
    QString payTypeDefaultBankTable;
    // A stored document without lines is said ("... detail not found!").
    bool linesRequired = true;
    // The check print button.
    bool printsChecks = false;
    // Room for a form's own controls: rows above the party, and a taller grid area.
    int extraTopRows = 0;
    int gridHeightTwips = 2400;
    // A deposit has no application grid: the whole amount stays unapplied, the unapplied
    // labels are the form's own, and the amount box only formats what is typed.
    bool applicationGrid = true;
    // A chosen vendor puts its check memo (ckmemo) into the memo box.
    bool vendorCheckMemo = true;
    // A bank account must be named before the save.
    bool bankRequired = true;
    // The bounced check: the column that stores the bank account, whether a confirmed bank
    // proposes its next check number at all (the check number is the customer's), and whether
    // a pick in the payment history is shown (it lists other kinds than the form's).
    QString bankColumn = QStringLiteral("bankid");
    bool bankProposesCheckNumber = true;
    bool historyPickShows = true;
    // What a reconciled bank deposit that holds the document leads its reference with.
    QString depositedText = QStringLiteral(
        "This transaction has been deposited to a bank already! Bank Deposit. REF # : ");
};
