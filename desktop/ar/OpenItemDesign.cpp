/*
 * Builds the fixed descriptions of four entry forms: receivable invoice and credit memo, payable
 * invoice and debit memo. Each builder fills a Design with texts, list definitions and the server
 * calls for posting and voiding; the two memo builders start from their side's invoice and
 * override what differs. finish() then derives the values that follow from those fields, so it has
 * to run last. design() builds all four on its first call and keeps them, and designOf() finds one
 * by its form name.
 */
#include "desktop/ar/OpenItemDesign.h"

#include "server/clsServer.h"

namespace openitem {

namespace {

// Reads the literal as Latin-1, one byte per character, so a text passed here must stay within
// that character set.
QString s(const char* text) {
    return QString::fromLatin1(text);
}

// The document lists' shared columns: newest first by date, the number picked.
lookup::LookupDefinition documents(const char* header, const char* select, const char* table) {
    // Holds what the list, the near list and the party history have in common. Callers add the
    // columns, titles, widths and alignments, which are matched by position and so must agree in
    // number and order.
    lookup::LookupDefinition d;
    d.argHeaderPanelText = s(header);
    d.argStartDesc = s("^d01/01/1900");
    d.argSelectStr = s(select);
    d.argTableName = s(table);
    // Documents of the same date are put in order by invno, which keeps their sequence stable.
    d.argOrderBy = s("order by invdate DESC,invno");
    d.argAscDes = s("DESC");
    d.argUniqueField = s("invno");
    d.argUniqueFieldOp = s(">=");
    d.argUniqueFieldPos = s("1");
    d.argSelectFieldPos = s("1");
    d.argDescField = s("invdate");
    d.argDescFieldOp = s(">=");
    d.argDescFieldPos = s("2");
    d.argFieldColor = s("1,,2,,,3,");
    d.argColDataType = s(",d,,,c,c,,");
    return d;
}

// List: every document of the type, this form's own and the other entry's, told apart.
lookup::LookupDefinition list(const char* header, const char* table, const char* type,
                              const char* flag, bool memo, const char* titles, const char* values) {
    // At most 15 rows are selected at a time here, while nearList() puts no limit in its select.
    lookup::LookupDefinition d = documents(header, "select top 15", table);
    d.argExtendedWhere = QStringLiteral("and type='%1' ").arg(s(type));
    // Memos are stored with negative amounts, so the sign is turned for display: a stored total of
    // -120.00 is listed as 120.00. The alias keeps the column name, which lets the displayed
    // fields below be the same for memos and invoices.
    d.argSelectedField =
        QStringLiteral("invno,invdate,%1,salesman,%2,%3,custno,badressname,sono")
            .arg(s(flag), memo ? s("total * -1 as [total]") : s("total as [total]"),
                 memo ? s("balance * -1 as [balance]") : s("balance as [balance]"));
    d.argDisplayingField =
        QStringLiteral("invno,invdate,%1,salesman,total,balance,custno,badressname,sono")
            .arg(s(flag));
    // The numbers are column positions counted from 1: invno, salesman, custno, badressname and
    // sono. The date, the flag and the two amounts are left out, so inserting a column means
    // renumbering this.
    d.argSearchableCol = s("|1|4|7|8|9|");
    d.argFieldTitle = s(titles);
    d.argFieldWidth = s("9,9,7,5,7,8,9,10,11");
    d.argFieldAlign = s("0,1,1,2,1,1,0,0,0");
    // The flag column is shown as words taken from the value pairs: for the receivable invoice, 1
    // reads "A/R Inv." and 0 reads "Sales Inv.".
    d.argFieldToConvert = QStringLiteral("|%1|").arg(s(flag));
    d.argValueToConvert = s(values);
    return d;
}

// Near list of the number box; the number entry adds the bound suffix compare.
lookup::LookupDefinition nearList(const char* header, const char* table, const char* type,
                                  bool memo, const char* titles) {
    // The select has no row limit, and terms takes the place that the flag has in list().
    lookup::LookupDefinition d = documents(header, "select ", table);
    d.argExtendedWhere = QStringLiteral("and type='%1'").arg(s(type));
    // The sign of memo amounts is turned as in list(); an invoice's columns need no alias because
    // they already carry the right names.
    d.argSelectedField =
        QStringLiteral("invno,invdate,terms,salesman,%1,%2,custno,badressname,sono")
            .arg(memo ? s("total * -1 as [total]") : s("total"),
                 memo ? s("balance * -1 as [balance]") : s("balance"));
    d.argDisplayingField = s("invno,invdate,terms,salesman,total,balance,custno,badressname,sono");
    // Position 3 is searchable here, unlike in list(), because it holds terms and not the flag.
    d.argSearchableCol = s("|1|3|4|7|8|9|");
    d.argFieldTitle = s(titles);
    d.argFieldWidth = s("9,9,5,5,9,8,9,10,11");
    d.argFieldAlign = s("0,1,2,2,1,1,0,0,0");
    return d;
}

// Gives the part of the form description that is the same for all four documents. It returns a
// fresh descriptor, so a builder that assigns it drops every frame field set before; lock texts,
// captions and lists must be filled in afterwards.
DocumentFormDescriptor frame(const char* formName, const char* caption, const char* table,
                             const char* keyLabel, int rightId, const char* source) {
    DocumentFormDescriptor d;
    d.formName = s(formName);
    d.caption = s(caption);
    d.table = s(table);
    d.keyField = s("invno");
    d.keyLabel = s(keyLabel);
    d.keyLabelWidth = 2160;
    d.rightId = rightId;
    d.numberSource = s(source);
    d.nameField = s("custno");
    d.nameBox = s("txtCustNo");
    // These two lists run in parallel: the field at one position belongs to the box at the same
    // position in the next.
    d.moreBrowseFields = {s("badressname")};
    d.moreBrowseBoxes = {s("txtCustName")};
    d.callerContexts = {};
    d.pages = 2;
    d.secondPageLines = true;
    d.reachesLedger = true;
    d.listWithoutPaging = false;
    d.historyArgument = s("True");
    // Numbers are drawn and typed; the posting refuses one on file.
    d.keyCheckedBeforeSave = true;
    return d;
}

Design arInvoice() {
    // The braces value-initialize the design, so fields not assigned below hold their defaults and
    // not random contents.
    Design g{};
    g.kind = Kind::ArInvoice;
    g.frame = frame("ar_frmArinv", " A/R Debit Invoice Entry", "soinv", "Invoice No :", 5,
                    "no_arinvoice");
    g.frame.lineTable = s("arinvdetail");
    g.frame.lockKeyCaption = s("Invoice No.");
    g.frame.lockFormCaption = s("A/R Debit Invoice Entry");
    g.frame.voidLockKeyCaption = s("A/R Debit Invoice No.");
    g.frame.voidLockFormCaption = s("A/R Debit Invoice Entry");
    g.frame.requiredKeyLabel = s("A/R Debit Invoice No");
    g.frame.notFoundText = s("A/R Debit Invoice No. : ");
    g.frame.browseKeys = {s("Inv. No [A/R Invoice No.]"), s("Cust. No [Customer No]"),
                          s("Cust. Name [Customer Name]")};
    g.frame.pageCaptions = {s("&1. Select Customer "), s("&2. Enter Debit Details && Save")};
    g.frame.voidQuestion = s("Void current A/R Debit Invoice ?");
    g.documentName = g.savedLineName = s("A/R Debit Invoice");
    g.receivables = true;
    g.type = s("INV");
    g.listCaption = s(" &List Invoices ..");
    g.voidCaption = s("    &Void     A/R Invoice");
    // The titles follow the nine columns of list() in order, separated by bars; a missing one
    // would shift the headings after it.
    g.frame.listDefinition = list(
        "Invoice History", "soinv", "INV", "arinvflag", false,
        "Inv. No.|Inv. Date|Inv. Type|Rep|Inv. Total|Balance|Customer No.|Name|Sales Order No.  ",
        "|1|A/R Inv.|0|Sales Inv.|");
    g.frame.nearList =
        nearList("Select a Invoice", "soinv", "INV", false,
                 "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer No.|Name|S/O No.  ");
    // The selected number belongs between prefix and suffix, which is why the suffix starts with a
    // blank.
    g.issuedPrefix = s("Selected Invoice No. : ");
    g.issuedSuffix =
        s(" was issued from the Sales Invoice Entry. You should view the Invoice in "
          "the Sales Invoice Entry!");
    g.accountType = s("Income");
    g.dateLabel = s("Invoice Date :");
    g.referenceLabel = s("Reference :");
    g.totalLabel = s("Total Amount:");
    g.emptyLinesText = s("Credit Detail is empty!");
    g.historyHeader = s("Invoice History (Customer No. :");
    g.historyType = s("INV");
    g.receivablesFields = true;
    g.customerSearch = true;
    g.printType = s("ARINV");
    g.clearsAfterEdit = true;
    // Posting and voiding are stored as pointers to clsServer members, so the design itself
    // carries which server call belongs to the document. Both must be replaced in a design copied
    // from this one.
    g.post = &clsServer::Update_ArInvoice;
    g.voidDocument = &clsServer::Update_ArInvoiceVoid;
    return g;
}

Design arCreditMemo() {
    // Starts as a copy of the invoice, so whatever is not reassigned below stays the invoice's:
    // the receivables switch, the customer search, the history header and the text for empty
    // lines. A change to arInvoice() in those fields changes this form too.
    Design g = arInvoice();
    g.kind = Kind::ArCreditMemo;
    // Replaces the whole copied frame, not just the arguments given. Every frame text the invoice
    // had set is therefore set again below, even where the value is the same, such as the line
    // table.
    g.frame = frame("ar_frmArcrd", " A/R Credit Memo Entry", "soinv", "Credit Memo No :", 6,
                    "no_salescm");
    g.frame.lineTable = s("arinvdetail");
    g.frame.lockKeyCaption = s("Invoice No.");
    g.frame.lockFormCaption = s("Invoice Entry");
    g.frame.voidLockKeyCaption = s("Credit Memo No.");
    g.frame.voidLockFormCaption = s("Credit Memo Entry");
    g.frame.requiredKeyLabel = s("Credit Memo No");
    g.frame.notFoundText = s("A/R Credit Memo No. : ");
    g.frame.browseKeys = {s("C/M No [A/R Credit Memo No.]"), s("Cust. No [Customer No]"),
                          s("Cust. Name [Customer Name]")};
    g.frame.pageCaptions = {s("&1. Select Customer "), s("&2. Enter Credit Details && Save")};
    g.frame.voidQuestion = s("Void current Credit Memo ?");
    // Marks the document as a memo; the lists below get their own true argument for the sign
    // change, so the two have to be kept in step.
    g.memo = true;
    g.type = s("C/M");
    g.documentName = s("Credit Memo");
    g.savedLineName = s("credit memo");
    g.listCaption = s(" &List Credit Memo ..");
    g.voidCaption = s("   &Void   Credit Memo");
    g.frame.listDefinition =
        list("Credit Memo History", "soinv", "C/M", "arinvflag", true,
             "C/M No.|C/M Date|C/M Type|Rep|C/M Total|Unapplied $|Customer No.|Name|Source Inv. "
             "No.  ",
             "|1|A/R C/M|0|Sales C/M|");
    g.frame.nearList = nearList(
        "Select a Credit Memo", "soinv", "C/M", true,
        "C/M No.|C/M Date|Terms|Rep|C/M Total|Unapplied $|Customer No.|Name|Source Inv. No.  ");
    g.issuedPrefix = s("Selected Credit Memo No. : ");
    g.issuedSuffix =
        s(" was issued from the Sales Credit Memo Entry. You should view the Credit "
          "Memo in the Sales Credit Memo Entry!");
    g.accountType = s("Expense");
    g.dateLabel = s("C/M Date :");
    g.referenceLabel = s("C/M Ref. :");
    g.totalLabel = s("Total Credit Amount:");
    // The history stays on invoices, matching the header copied from the invoice.
    g.historyType = s("INV");
    g.applyOption = true;
    g.unappliedPanel = true;
    g.applyCaption = s("Apply Credit ..");
    g.applyForm = s("ar_frmCreditapply");
    g.applyContext = s(docform::kCreditMemo);
    g.applyBusyText = s("Apply Credit Entry is open already and in ADD or EDIT Mode ! ");
    g.savedApplyBusyText = s("Credit Apply Entry is open already and in ADD or EDIT Mode ! ");
    // Removes the "ARINV" print type that came with the copy; without this the memo would carry
    // the invoice's.
    g.printType.clear();
    g.clearsAfterEdit = false;
    g.post = &clsServer::Update_ArCreditMemo;
    g.voidDocument = &clsServer::Update_ArCreditMemoVoid;
    return g;
}

// Built from an empty Design and not from the receivable invoice, so nothing set there, such as
// the customer search or the print type, reaches the payables side.
Design apInvoice() {
    Design g{};
    g.kind = Kind::ApInvoice;
    // The key is the register number, while the vendor's own invoice number goes under the
    // reference label further down. The texts keep the two apart.
    g.frame = frame("ap_frmApinv", " A/P Invoice Entry", "poinv", "A/P Inv. Register No :", 27,
                    "no_apinvoice");
    g.frame.lineTable = s("apinvdetail");
    g.frame.lockKeyCaption = s("Invoice No.");
    g.frame.lockFormCaption = s("A/P Invoice Entry");
    g.frame.voidLockKeyCaption = s("A/P Invoice No.");
    g.frame.voidLockFormCaption = s("A/P Invoice Entry");
    g.frame.requiredKeyLabel = s("A/P Invoice Register No");
    g.frame.notFoundText = s("A/P Invoice No. : ");
    g.frame.browseKeys = {s("Inv. No [Invoice No.]"), s("Vend. No [Vendor No]"),
                          s("Vend. Name [Vendor Name]")};
    g.frame.pageCaptions = {s("&1. Select Vendor "), s("&2. Enter Invoice Details && Save")};
    g.frame.voidQuestion = s("Void current A/P Invoice ?");
    g.type = s("INV");
    g.documentName = g.savedLineName = s("A/P Invoice");
    g.listCaption = s(" &List Invoices ..");
    g.voidCaption = s("    &Void     A/P Invoice");
    g.frame.listDefinition =
        list("Invoice History", "poinv", "INV", "apinvflag", false,
             "Inv. No.|Inv. Date|Inv. Type|Rep|Inv. Total|Balance|Vendor No.|Name|P/O No.  ",
             "|1|A/P Inv.|0|Purchase Inv.|");
    g.frame.nearList =
        nearList("Select a Invoice", "poinv", "INV", false,
                 "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Vendor No.|Name|P/O No.  ");
    g.issuedPrefix = s("Selected Invoice No. : ");
    g.issuedSuffix =
        s(" was issued from the Purchase Invoice Entry. You should view the Invoice "
          "in the Purchase Invoice Entry!");
    g.accountType = s("Expense");
    g.dateLabel = s("Invoice Date :");
    g.referenceLabel = s("Invoice No. :");
    g.totalLabel = s("Total Amount:");
    g.emptyLinesText = s("Credit Detail is empty!");
    // Of the four designs only this one ends with a text here, since the debit memo copied from it
    // clears the field again.
    g.referenceRequired = s("A/P Invoice No");
    g.historyHeader = s("Invoice History (Vendor No. :");
    g.historyType = s("INV");
    // Due dates and the default account are switched on for the payable invoice alone;
    // apDebitMemo() has to switch both off after copying.
    g.dueDates = true;
    g.defaultAccount = true;
    g.clearsAfterEdit = true;
    g.post = &clsServer::Update_ApInvoice;
    g.voidDocument = &clsServer::Update_ApInvoiceVoid;
    return g;
}

Design apDebitMemo() {
    // Copies the payable invoice and overrides it. The account type "Expense", the total label and
    // the history header are among the values that carry over unchanged.
    Design g = apInvoice();
    g.kind = Kind::ApDebitMemo;
    // As in the credit memo, the new frame discards the copied one, so its texts and lists are all
    // supplied again.
    g.frame = frame("ap_frmApdeb", " A/P Debit Memo Entry", "poinv", "A/P Debit Memo No :", 29,
                    "no_purchasedm");
    g.frame.lineTable = s("apinvdetail");
    g.frame.lockKeyCaption = s("Debit Memo No.");
    g.frame.lockFormCaption = s("A/P Debit Memo Entry");
    g.frame.voidLockKeyCaption = s("A/P Debit Memo No.");
    g.frame.voidLockFormCaption = s("A/P Debit Memo Entry");
    g.frame.requiredKeyLabel = s("A/P Debit Memo Register No");
    g.frame.notFoundText = s("A/P Debit Memo No. : ");
    g.frame.browseKeys = {s("D/M No [Debit Memo No.]"), s("Vend. No [Vendor No]"),
                          s("Vend. Name [Vendor Name]")};
    g.frame.pageCaptions = {s("&1. Select Vendor "), s("&2. Enter D/M Details && Save")};
    g.frame.voidQuestion = s("Void current A/P Debit Memo ?");
    g.memo = true;
    g.type = s("D/M");
    g.documentName = g.savedLineName = s("A/P Debit Memo");
    g.listCaption = s(" &List Debit Memo ..");
    g.voidCaption = s("    &Void     Debit Memo");
    g.frame.listDefinition =
        list("Debit Memo History", "poinv", "D/M", "apinvflag", true,
             "D/M No.|D/M Date|D/M Type|Rep|D/M Total|Balance|Vendor No.|Name|Sales Order No.  ",
             "|1|A/P D/M|0|Purchase D/M|");
    g.frame.nearList = nearList(
        "Select a Debit Memo", "poinv", "D/M", true,
        "D/M No.|D/M Date|Terms|Rep|D/M Total|Unapplied $|Vendor No.|Name|Source Inv. No.  ");
    g.issuedPrefix = s("Selected D/M No. : ");
    g.issuedSuffix =
        s(" was issued from the Purchase Debit Memo Entry. You should view the Debit "
          "Memo in the Purchase Debit Memo Entry!");
    g.dateLabel = s("D/M Date :");
    g.referenceLabel = s("D/M Ref. :");
    g.emptyLinesText = s("Debit Detail is empty!");
    g.referenceRequired.clear();
    g.historyType = s("D/M");
    g.dueDates = false;
    g.defaultAccount = false;
    g.unappliedPanel = true;
    g.applyCaption = s("Apply Debit ..");
    g.applyForm = s("ap_frmDebitapply");
    g.applyContext = s(docform::kDebitMemo);
    g.applyBusyText = s("Apply Debit Entry is open already and in ADD or EDIT Mode ! ");
    // One text serves both cases here, whereas the credit memo words them differently.
    g.savedApplyBusyText = g.applyBusyText;
    g.clearsAfterEdit = false;
    // Without these two assignments the copied pointers would post and void the memo through the
    // payable invoice's calls.
    g.post = &clsServer::Update_ApDebitMemo;
    g.voidDocument = &clsServer::Update_ApDebitMemoVoid;
    return g;
}

// Derives what depends on fields the builders have filled: the type, the table, the side, the
// not-found text and the history header. Called earlier, it would take over empty values; called
// on an invoice before a memo copies it, it would leave the invoice's values in the memo.
void finish(Design& g) {
    g.frame.lockTable.clear();
    // A typed number on file is refused before the posting is asked.
    g.frame.duplicatePrefix = g.frame.notFoundText;
    g.frame.duplicateSuffix = QStringLiteral(" already exists!");
    // The side alone decides the flag column, the payment table and the party's names, so no
    // builder sets them. The flag column must be known before the browse condition below, which
    // includes it.
    g.flagColumn = g.receivables ? s("arinvflag") : s("apinvflag");
    g.paymentTable = g.receivables ? s("arpay") : s("appay");
    g.partyTable = g.receivables ? s("customer") : s("vendor");
    g.partyLabel = g.receivables ? s("Customer") : s("Vendor");
    // Every find by number meets this form's type only; the arrows its own entries too.
    g.frame.kindCondition = s("type = ?");
    // One value for the one placeholder in the condition above; the two must stay equal in number.
    g.frame.kindValues = {g.type};
    // For the credit memo this gives " and type='C/M' and arinvflag=1 ". The blanks at both ends
    // let it be joined to other SQL text.
    g.frame.browseCondition = QStringLiteral(" and type='%1' and %2=1 ").arg(g.type, g.flagColumn);
    // Header and table are passed empty because the next lines set them from the design.
    lookup::LookupDefinition h = documents("", "select top 15", "");
    h.argHeaderPanelText = g.historyHeader;
    h.argTableName = g.frame.table;
    // Selected and displayed fields are the same plain columns, so amounts appear as stored,
    // without the sign change that list() makes for memos.
    h.argSelectedField = h.argDisplayingField =
        s("invno,invdate,terms,salesman,total,balance,custno,badressname,sono");
    h.argSearchableCol = s("|1|3|4|7|8|9|");
    h.argFieldTitle = g.receivables ? s("Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer "
                                        "No.|Name|S/O No.  ")
                                    : s("Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Vendor "
                                        "No.|Name|P/O No.  ");
    h.argFieldWidth = s("9,9,5,5,9,8,9,10,9");
    h.argFieldAlign = s("0,1,2,2,1,1,0,0,0");
    // The party's condition is added, bound, when the history opens.
    g.frame.historyList = {};
    // The history is kept on the design itself, while the frame's own historyList is left empty.
    g.historyList = h;
}

}  // namespace

// The array is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. Kind is used as the index: the entries must stand in the order of its
// values, counted from 0, and a new kind needs its entry at the matching place.
const Design& design(Kind kind) {
    static const Design designs[] = {
        [] {
            // Each entry is finished on its own copy, so the builders keep returning unfinished
            // designs that a memo can start from.
            Design g = arInvoice();
            finish(g);
            return g;
        }(),
        [] {
            Design g = arCreditMemo();
            finish(g);
            return g;
        }(),
        [] {
            Design g = apInvoice();
            finish(g);
            return g;
        }(),
        [] {
            Design g = apDebitMemo();
            finish(g);
            return g;
        }(),
    };
    return designs[static_cast<int>(kind)];
}

// Compares the whole name, including upper and lower case: "ap_frmApdeb" finds the debit memo, and
// a name of no form here gives a null pointer that the caller must check. The address returned
// stays valid because design() refers to its static array. A new kind must be added to this loop
// as well, or its form is not found.
const Design* designOf(const QString& formName) {
    for (Kind k : {Kind::ArInvoice, Kind::ArCreditMemo, Kind::ApInvoice, Kind::ApDebitMemo})
        if (design(k).frame.formName == formName)
            return &design(k);
    return nullptr;
}

}  // namespace openitem
