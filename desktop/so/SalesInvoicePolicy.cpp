/*
 * Describes the invoice and the credit memo as data, so that one form can serve as either. Each of
 * the two factory methods fills a policy with captions, table names and message parts, and takes
 * its descriptor from frame(), which in turn attaches the lookup lists. Both documents live in
 * soinv and are told apart by type and arinvflag, so the conditions repeated in the lists, the
 * descriptor and the pickers have to agree. The two pickers stand apart from this and define the
 * lists for choosing a source order or a source invoice.
 */
#include "desktop/so/SalesInvoicePolicy.h"

#include "desktop/DocumentLookups.h"

namespace {

// The columns the near list, the document list and the history share.
lookup::LookupDefinition documents(const QString& caption, bool creditMemo) {
    // The credit memo call passes its type along, while the invoice call has no such argument;
    // documentList adds the condition for sales invoices itself.
    return creditMemo
               ? doclookups::memoHistory(caption, QStringLiteral("soinv"), QStringLiteral("C/M"),
                                         QStringLiteral("Customer No."))
               : doclookups::invoiceHistory(caption, QStringLiteral("soinv"),
                                            QStringLiteral("Customer No."));
}

// Keeps the shared columns and replaces just the opening of the select statement.
lookup::LookupDefinition nearList(bool creditMemo) {
    lookup::LookupDefinition d = documents(
        creditMemo ? QStringLiteral("Select a Credit Memo") : QStringLiteral("Select a Invoice"),
        creditMemo);
    d.argSelectStr = QStringLiteral("select ");
    return d;
}

// Starts from the shared definition and overrides its columns. The field, title, width and
// alignment strings are matched by position, so a column added to one must be added to the others
// at the same place.
lookup::LookupDefinition documentList(bool creditMemo) {
    lookup::LookupDefinition d = documents(
        creditMemo ? QStringLiteral("Credit Memo History") : QStringLiteral("Invoice List"),
        creditMemo);
    if (!creditMemo) {
        // Begins with "and" because it continues a condition that is already there.
        d.argExtendedWhere = QStringLiteral(" and type='INV' and arinvflag=0 ");
        d.argSelectedField = d.argDisplayingField = QStringLiteral(
            "invno,invdate,terms,salesman,total,balance,custno,badressname,sono,custpo");
        // Positions count from 1. Left out are 2, 5 and 6: the date, the total and the balance.
        d.argSearchableCol = QStringLiteral("|1|3|4|7|8|9|10|");
        d.argFieldTitle = QStringLiteral(
            "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer No.|Name|S/O No.|P.O "
            "No.  ");
        d.argFieldWidth = QStringLiteral("9,9,5,5,9,8,9,10,9,9");
        d.argFieldAlign = QStringLiteral("0,1,2,2,1,1,0,0,0,0");
        d.argFieldColor = QStringLiteral("1,,2,,,3,,");
        // Also by position: d in second place marks invdate as a date, c in fifth and sixth marks
        // total and balance as amounts.
        d.argColDataType = QStringLiteral(",d,,,c,c,,,");
        return d;
    }
    // Sales and receivables credit memos; the form refuses to show the latter.
    d.argExtendedWhere = QStringLiteral(" and type='C/M' ");
    // The sign is turned for display, so a stored total of -25.00 is listed as 25.00. The aliases
    // keep the plain column names, which lets the displayed fields below go without the
    // expressions.
    d.argSelectedField = QStringLiteral(
        "invno,invdate,arinvflag,salesman,(0 - total) AS total,(0 - balance) AS "
        "balance,custno,badressname,sono");
    d.argDisplayingField =
        QStringLiteral("invno,invdate,arinvflag,salesman,total,balance,custno,badressname,sono");
    d.argSearchableCol = QStringLiteral("|1|4|7|8|9|");
    d.argFieldTitle = QStringLiteral(
        "C/M No.|C/M Date|C/M Type|Rep|C/M Total|Unapplied $|Customer No.|Name|Source Inv. No.  ");
    d.argFieldWidth = QStringLiteral("9,9,7,5,7,8,9,10,11");
    d.argFieldAlign = QStringLiteral("0,1,1,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argFieldToConvert = QStringLiteral("|arinvflag|");
    // Pairs of stored value and shown text for the column named above: an arinvflag of 1 reads
    // "A/R C/M", 0 reads "Sales C/M".
    d.argValueToConvert = QStringLiteral("|1|A/R C/M|0|Sales C/M|");
    d.argColDataType = QStringLiteral(",d,,,c,c,,");
    return d;
}

// Adds no condition of its own, unlike the invoice branch of documentList, which keeps to sales
// invoices.
lookup::LookupDefinition allDocuments() {
    return doclookups::invoiceHistory(QStringLiteral("Invoice History"), QStringLiteral("soinv"),
                                      QStringLiteral("Cust. No."));
}

// Fills what the two forms share, table, key and line table, and chooses the rest by creditMemo.
// The freight update reads its user right and lock captions from this descriptor.
DocumentFormDescriptor frame(bool creditMemo) {
    DocumentFormDescriptor d;
    d.formName = creditMemo ? QStringLiteral("so_frmsocrd") : QStringLiteral("so_frmsoinv");
    d.caption =
        creditMemo ? QStringLiteral(" Sales Credit Memo Entry") : QStringLiteral(" Invoice Entry");
    d.table = QStringLiteral("soinv");
    d.keyField = QStringLiteral("invno");
    // A value the header cannot take (a discount date that is no date) is an error of the fill.
    d.fillErrorCode = 1;
    d.keyLabel = creditMemo ? QStringLiteral("Credit Memo No :") : QStringLiteral("Invoice No :");
    d.keyLabelWidth = creditMemo ? 1740 : 1680;
    d.rightId = creditMemo ? 15 : 14;
    d.numberSource = creditMemo ? QStringLiteral("no_salescm") : QStringLiteral("no_salesinvoice1");
    d.lockKeyCaption =
        creditMemo ? QStringLiteral("Credit Memo No.") : QStringLiteral("Invoice No.");
    d.lockFormCaption =
        creditMemo ? QStringLiteral("Credit Memo Entry") : QStringLiteral("Invoice Entry");
    // Copied from the edit lock's captions, so a change to those carries over to voiding.
    d.voidLockKeyCaption = d.lockKeyCaption;
    d.voidLockFormCaption = d.lockFormCaption;
    d.voidQuestion = creditMemo ? QStringLiteral("Void current Credit Memo ?")
                                : QStringLiteral("Void current Invoice ?");
    d.requiredKeyLabel =
        creditMemo ? QStringLiteral("Credit Memo No") : QStringLiteral("Invoice No");
    d.notFoundText =
        creditMemo ? QStringLiteral("Sales Credit Memo No. : ") : QStringLiteral("Invoice No. : ");
    d.numberEntryLabel =
        creditMemo ? QStringLiteral("Credit Memo No. : ") : QStringLiteral("Sales Invoice No. : ");
    // The three choices stand in the order of the fields they concern: the key invno, then custno,
    // then badressname.
    d.browseKeys = {QStringLiteral("Inv. No [Invoice No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.nameField = QStringLiteral("custno");
    // This and txtCustName below are the object names given in buildCustomerPage; renaming a box
    // there means changing it here.
    d.nameBox = QStringLiteral("txtCustNo");
    d.moreBrowseFields = {QStringLiteral("badressname")};
    d.moreBrowseBoxes = {QStringLiteral("txtCustName")};
    d.lineTable = QStringLiteral("soinvdetail");
    d.callerContexts = {};
    d.reachesLedger = true;
    d.listWidthTwips = 1950;
    // The number box finds the form's own kind; a credit memo number of either kind, so that
    // a receivables credit memo is refused with its own message.
    d.kindCondition =
        creditMemo ? QStringLiteral("type = ?") : QStringLiteral("type = ? AND arinvflag = 0");
    // One value for the single question mark in the condition above; the two must stay equal in
    // number.
    d.kindValues = {creditMemo ? QStringLiteral("C/M") : QStringLiteral("INV")};
    // Browsing tests arinvflag for both kinds, so it passes over receivables credit memos,
    // although the number box and the credit memo list can find them.
    d.browseCondition = creditMemo ? QStringLiteral(" and type='C/M' and arinvflag=0 ")
                                   : QStringLiteral(" and type='INV' and arinvflag=0 ");
    d.nearList = nearList(creditMemo);
    d.listDefinition = documentList(creditMemo);
    // The credit memo leaves both history members at their defaults.
    if (!creditMemo) {
        d.historyList = allDocuments();
        d.historyArgument = QStringLiteral("True");
    }
    return d;
}

}  // namespace

lookup::LookupDefinition SalesInvoicePolicy::orderPicker() {
    lookup::LookupDefinition d = doclookups::orderList(QStringLiteral("Select a Sales Order"),
                                                       doclookups::Orders::Sales, true);
    // Orders not yet completed or cancelled.
    d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
    // An order with payflag 2 is still offered, one with 3 or more is not.
    return d;
}

// Offers invoices a credit memo can refer to. An empty custNo lists those of all customers,
// otherwise just that customer's, with the number repeated in the caption.
lookup::LookupDefinition SalesInvoicePolicy::sourceInvoicePicker(const QString& custNo) {
    lookup::LookupDefinition d = doclookups::invoiceHistory(
        custNo.isEmpty()
            ? QStringLiteral("Select a Source Invoice for Credit Memo (All Customers)")
            : QStringLiteral("Select a Source Invoice for Credit Memo (Customer No. :") + custNo +
                  QStringLiteral(")"),
        QStringLiteral("soinv"), QStringLiteral("Customer No."));
    // Sales invoices only, not receivables invoices; the customer's number is bound.
    if (custNo.isEmpty()) {
        d.argExtendedWhere = QStringLiteral(" and soinv.type='INV' and arinvflag=0 ");
    } else {
        // The question mark and the one entry in argExtendedParams belong together. The number is
        // not joined into the SQL, so a quote in it cannot break the statement.
        d.argExtendedWhere = QStringLiteral(" and custno=? and soinv.type='INV' and arinvflag=0 ");
        d.argExtendedParams = {custNo};
    }
    return d;
}

// Does not set creditMemo or kind, so it depends on the class defaults being those of an invoice.
SalesInvoicePolicy SalesInvoicePolicy::invoice() {
    SalesInvoicePolicy p;
    p.descriptor = frame(false);
    p.sourceTable = QStringLiteral("so");
    p.sourceKeyCaption = QStringLiteral("Sales Order No.");
    p.sourceFormCaption = QStringLiteral("Invoice Entry");
    p.linkColumn = QStringLiteral("invno");
    // The transaction number goes between prefix and suffix, which is why the suffix opens with a
    // full stop: "... Transaction # : 120. This invoice cannot be voided!"
    p.linkPrefix =
        QStringLiteral("There's a transaction associated with this Invoice No. Transaction # : ");
    p.linkSuffix = QStringLiteral(". This invoice cannot be voided!");
    p.tabStopRow = QStringLiteral("fgridtabsoinv");
    p.gridWidthRow = QStringLiteral("fgridsoinv");
    p.lookupByNo = QStringLiteral("item_lookupbyitemno-001");
    p.lookupByDesc = QStringLiteral("item_lookupbydesc-001");
    p.reportType = QStringLiteral("SOINV");
    p.printSection = QStringLiteral("InvoicePrint");
    p.deleteCaption = QStringLiteral("&Void Invoice");
    p.listCaption = QStringLiteral(" &List Invoices ..");
    p.browseByCaption = QStringLiteral("By");
    p.sourceLabel = QStringLiteral("Sales Order No. :");
    p.sourceButton = QStringLiteral("Select Sales Order # from the List ..");
    p.billToLabel = QStringLiteral("Bill To :");
    p.dateLabel = QStringLiteral("Invoice Date :");
    p.typeLabel = QStringLiteral("Order Type :");
    p.statusLabel = QStringLiteral("Invoice Status :");
    p.referenceLabel = QStringLiteral("P.O # :");
    // Used twice on the line page, as the caption over the entry box and as the grid's column
    // heading.
    p.shippedHeader = QStringLiteral("Ship");
    p.salesAmountLabel = QStringLiteral("Sales Amount :");
    p.totalLabel = QStringLiteral("Total Amount :");
    p.documentTypes = {QStringLiteral("Sales Order"), QStringLiteral("Back Order")};
    return p;
}

SalesInvoicePolicy SalesInvoicePolicy::creditMemoPolicy() {
    SalesInvoicePolicy p;
    // The flag, the kind and the argument to frame() all say credit memo and must agree: the flag
    // steers the layout, frame() the lists and conditions.
    p.creditMemo = true;
    p.kind = soinvrules::Kind::SalesCreditMemo;
    p.descriptor = frame(true);
    // The source is itself a row of soinv, an invoice. Its number still goes into the box tied to
    // the column sono, which documentList therefore titles "Source Inv. No." for credit memos.
    p.sourceTable = QStringLiteral("soinv");
    p.sourceKeyCaption = QStringLiteral("Invoice No.");
    p.sourceFormCaption = QStringLiteral("Credit Memo Entry");
    p.linkColumn = QStringLiteral("transnum");
    p.linkPrefix =
        QStringLiteral("There's a transaction associated with this Credit Memo. Transaction # : ");
    p.linkSuffix = QStringLiteral(". This Credit Memo cannot be voided!");
    p.tabStopRow = QStringLiteral("fgridtabsocrd");
    p.gridWidthRow = QStringLiteral("fgridsocrd");
    p.lookupByNo = QStringLiteral("Item_lookupbyitemno-001");
    p.lookupByDesc = QStringLiteral("Item_lookupbydesc-001");
    p.reportType = QStringLiteral("SOCM");
    p.printSection = QStringLiteral("CMPrint");
    p.deleteCaption = QStringLiteral("   &Void   Credit Memo");
    p.listCaption = QStringLiteral(" &List Credit Memo ..");
    p.browseByCaption = QStringLiteral("Option ..");
    p.sourceLabel = QStringLiteral("Source Invoice No. :");
    p.sourceButton = QStringLiteral("Select Invoice # from the List ..");
    p.billToLabel = QStringLiteral("Address :");
    p.dateLabel = QStringLiteral("C/M Date :");
    p.typeLabel = QStringLiteral("C/M Type :");
    p.statusLabel = QStringLiteral("C/M Status :");
    p.referenceLabel = QStringLiteral("C/M Ref. :");
    p.shippedHeader = QStringLiteral("Credit Qty.");
    p.salesAmountLabel = QStringLiteral("Credit Amount :");
    p.totalLabel = QStringLiteral("Total Credit Amount:");
    p.documentTypes = {QStringLiteral("Return"), QStringLiteral("Shortage"),
                       QStringLiteral("Damage"), QStringLiteral("Other")};
    return p;
}
