/*
 * Holds the settings that make one shared form act as purchase order, receipt or debit memo. Three
 * Policy values are built as a chain, the receipt starting from the order and the memo from the
 * receipt, so a value set early reaches the later documents unless they set it again. policy()
 * hands out references to these lasting values, while descriptor() assembles a new
 * DocumentFormDescriptor at each call from the policy's form name, its own switch and the list
 * builders. The list builders describe their columns in parallel strings, matched by position,
 * which have to be changed together.
 */
#include "desktop/po/PurchasePolicy.h"

#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"

namespace purchase {

namespace {

// The base of the chain: a field added here also reaches the receipt and the memo. The places in
// orderTypes matter, because showPoScreen uses the order's ordtype as an index into the type box
// and reads 0, the first entry, as the case where qord holds the open quantity.
Policy makeOrder() {
    Policy p;
    p.kind = Kind::Order;
    p.formName = QStringLiteral("po_frmpo");
    p.tabStopRow = QStringLiteral("fgridtabpo");
    p.gridWidthRow = QStringLiteral("fgridpo");
    p.listCaption = QStringLiteral(" &List Open P/O ..");
    p.voidCaption = QStringLiteral("&Void Order");
    p.browseByLabel = QStringLiteral("P/O No");
    p.quantityHeading = QStringLiteral("Rcvd");
    p.orderTypes = {QStringLiteral("Purchase Order"), QStringLiteral("Back Order")};
    p.orderStatuses = {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Hold"),
                       QStringLiteral("DropShip")};
    p.dateCaptions = {QStringLiteral("Order Date :"), QStringLiteral("Required By :"),
                      QStringLiteral("Cancel Date :")};
    p.shownDates = 3;
    // The address of the switch is kept, not its value, so a change of the setting is seen by a
    // policy built long before.
    p.vendorTypeAhead = &desk::gAutoVendSearch;
    return p;
}

// Tab stops, grid widths, quantity heading, order types and the type-ahead switch stay as the
// order has them; what is assigned below replaces the order's value.
Policy makeReceipt() {
    Policy p = makeOrder();
    p.kind = Kind::Receipt;
    p.formName = QStringLiteral("po_frmpoinv");
    p.listCaption = QStringLiteral(" &List P/O Invoice ..");
    p.voidCaption = QStringLiteral("&Void");
    p.browseByLabel = QStringLiteral("Reg. No");
    // Drops DropShip and leaves New, Open and Hold. This relies on DropShip being the last entry
    // in makeOrder; a status appended there would be the one removed here.
    p.orderStatuses.removeLast();
    // The places are the indexes of the date boxes, and the receiving code writes by index: 0
    // takes the invoice date, 1 and 2 the dates reckoned from the terms, 4 the date received.
    // Reordering the captions alone would put dates under the wrong names.
    p.dateCaptions = {QStringLiteral("Invoice Date :"), QStringLiteral("Due Date :"),
                      QStringLiteral("Discount Date :"), QStringLiteral("ETA :"),
                      QStringLiteral("Date Received :")};
    p.shownDates = 5;
    return p;
}

// The status list is the one setting still inherited, so the memo has the receipt's three statuses
// and not the order's four.
Policy makeDebitMemo() {
    Policy p = makeReceipt();
    p.kind = Kind::DebitMemo;
    p.formName = QStringLiteral("po_frmpocrd");
    p.tabStopRow = QStringLiteral("fgridtabpocrd");
    p.gridWidthRow = QStringLiteral("fgridpocrd");
    p.listCaption = QStringLiteral(" &List Debit Memo ..");
    p.voidCaption = QStringLiteral("   &Void   Debit Memo");
    p.browseByLabel = QStringLiteral("D/M No");
    p.quantityHeading = QStringLiteral("Debit Qty.");
    p.orderTypes = {QStringLiteral("Return"), QStringLiteral("Shortage"), QStringLiteral("Damage"),
                    QStringLiteral("Other")};
    p.dateCaptions = {QStringLiteral("D/M Date :"), QStringLiteral("Shipping Date :"),
                      QStringLiteral("Due Date :"), QStringLiteral("Discount Date :")};
    // Has to be set again, since the receipt's 5 would otherwise be inherited and exceed the four
    // captions given above.
    p.shownDates = 1;
    // The memo follows the customer search switch, as the sales memos do.
    p.vendorTypeAhead = &desk::gAutoCustSearch;
    return p;
}

// Fixes the lookup to purchase orders, so the near list and the open list in descriptor() differ
// just by heading and reference flag.
lookup::LookupDefinition orderList(const QString& heading, bool withReference) {
    return doclookups::orderList(heading, doclookups::Orders::Purchase, withReference);
}

using doclookups::datedList;

// Fields, titles, widths and alignments each have eight entries matched by position. The fifth,
// for example, is total: title Order Total, width 9, alignment 1, data type c. A column inserted
// in one string shifts the meaning of the others unless they are changed too.
lookup::LookupDefinition orderHistory() {
    lookup::LookupDefinition d =
        datedList(QStringLiteral("Purchase Order History"), QStringLiteral("po"));
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("invno,invdate,terms,salesman,total,balance,custno,badressname");
    d.argSearchableCol = QStringLiteral("|1|3|4|7|8|9|");
    d.argFieldTitle =
        QStringLiteral("P/O No.|Order Date|Terms|By|Order Total|Remained|Vendor No.|Name  ");
    d.argFieldWidth = QStringLiteral("9,9,5,5,9,8,9,10");
    d.argFieldAlign = QStringLiteral("0,1,2,2,1,1,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,");
    d.argColDataType = QStringLiteral(",d,,,c,c,");
    return d;
}

}  // namespace

// The near list of the number box takes the same columns.
lookup::LookupDefinition receiptList(const QString& heading) {
    lookup::LookupDefinition d = datedList(heading, QStringLiteral("poinv"));
    // The poinv table holds debit memos and payables invoices as well as receipts. This is the
    // same test as the receipt's kindCondition and browseCondition in descriptor(); if they drift
    // apart, the list offers rows that the number box cannot find.
    d.argExtendedWhere = QStringLiteral("and type='INV' and apinvflag=0 ");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("invno,invdate,ordstatus,total,balance,custno,badressname,sono");
    d.argSearchableCol = QStringLiteral("|1|6|7|8|");
    d.argFieldTitle =
        QStringLiteral("Reg. No.|Inv. Date|Status|Inv. Total|Balance|Vendor No.|Name|P/O No.  ");
    d.argFieldWidth = QStringLiteral("9,9,12,9,8,9,10,9");
    d.argFieldAlign = QStringLiteral("0,1,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,3,");
    d.argFieldToConvert = QStringLiteral("|ordstatus|");
    // Pairs of stored value and shown text, parted by bars: a row with ordstatus 1 reads Only Inv.
    // Rcvd. A text may hold a comma, as the first one does, but not a bar.
    d.argValueToConvert = QStringLiteral("|0|Items, Inv. Rcvd|1|Only Inv. Rcvd|2|Only Items Rcvd|");
    d.argColDataType = QStringLiteral(",d,,c,c,,");
    return d;
}

namespace {

lookup::LookupDefinition purchaseHistory() {
    return doclookups::invoiceHistory(QStringLiteral("Purchase History"), QStringLiteral("poinv"),
                                      QStringLiteral("Vendor No."), QStringLiteral("P/O No."));
}

// Memo amounts are turned in sign by the query, so a stored total of -125.00 is listed as 125.00.
// The aliases give the computed columns their plain names back, which is why the selected fields
// and the displayed fields are two different strings here and one string in the other lists.
lookup::LookupDefinition debitMemoHistory() {
    lookup::LookupDefinition d =
        datedList(QStringLiteral("Debit Memo History"), QStringLiteral("poinv"));
    // No test of apinvflag, so memos entered in payables are listed beside the purchase memos.
    d.argExtendedWhere = QStringLiteral("and type='D/M' ");
    d.argSelectedField = QStringLiteral(
        "invno,invdate,apinvflag,userid,total * -1 as [total],balance * -1 as "
        "[balance],custno,badressname,sono");
    d.argDisplayingField =
        QStringLiteral("invno,invdate,apinvflag,userid,total,balance,custno,badressname,sono");
    d.argSearchableCol = QStringLiteral("|1|4|7|8|9|");
    d.argFieldTitle = QStringLiteral(
        "D/M No.|D/M Date|D/M Type|By|D/M Total|Unapplied $|Vendor No.|Name|Source Inv. No.  ");
    d.argFieldWidth = QStringLiteral("9,9,9,5,7,8,9,10,11");
    d.argFieldAlign = QStringLiteral("0,1,1,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argFieldToConvert = QStringLiteral("|apinvflag|");
    // Tells the two sorts of memo apart in the D/M Type column: apinvflag 1 reads A/P D/M and 0
    // reads Purchase D/M.
    d.argValueToConvert = QStringLiteral("|1|A/P D/M|0|Purchase D/M|");
    d.argColDataType = QStringLiteral(",d,,,c,c,,");
    return d;
}

// The same turned amounts as in debitMemoHistory, but without apinvflag and userid, so the later
// columns stand two places further left: custno is the fifth here and the seventh there. Titles,
// widths and alignments are therefore this list's own.
lookup::LookupDefinition debitMemoNearList() {
    lookup::LookupDefinition d =
        datedList(QStringLiteral("Select a Debit Memo"), QStringLiteral("poinv"));
    d.argSelectStr = QStringLiteral("select ");
    d.argSelectedField = QStringLiteral(
        "invno,invdate,total * -1 as [total],balance * -1 as [balance],custno,badressname,sono");
    d.argDisplayingField = QStringLiteral("invno,invdate,total,balance,custno,badressname,sono");
    d.argSearchableCol = QStringLiteral("|1|3|4|7|8|9|");
    d.argFieldTitle =
        QStringLiteral("D/M No.|D/M Date|D/M Total|Unapplied $|Vendor No.|Name|Source Inv. No.  ");
    d.argFieldWidth = QStringLiteral("9,9,9,8,9,10,11");
    d.argFieldAlign = QStringLiteral("0,1,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,2,,3,");
    d.argColDataType = QStringLiteral(",d,c,c,,");
    return d;
}

}  // namespace

// The first call builds all three, whichever kind is asked for. They live until the program ends,
// so a holder such as PurchaseHeaderEntry may keep the reference. A kind that is neither order nor
// receipt gets the memo's policy.
const Policy& policy(Kind kind) {
    static const Policy order = makeOrder();
    static const Policy receipt = makeReceipt();
    static const Policy memo = makeDebitMemo();
    return kind == Kind::Order ? order : kind == Kind::Receipt ? receipt : memo;
}

// What is set before the switch holds for the three documents; each case then adds its own. A
// field a case leaves out, such as kindCondition for the order, keeps the default of
// DocumentFormDescriptor.
DocumentFormDescriptor descriptor(Kind kind) {
    DocumentFormDescriptor d;
    d.formName = policy(kind).formName;
    d.keyField = QStringLiteral("invno");
    d.nameField = QStringLiteral("custno");
    d.nameBox = QStringLiteral("txtVendNo");
    // Field and box are matched by position. The browse keys of each case follow the same
    // sequence: document number, vendor number, then this name.
    d.moreBrowseFields = {QStringLiteral("badressname")};
    d.moreBrowseBoxes = {QStringLiteral("txtVendName")};
    // Wide enough for whole codes in the header's three columns and the line's boxes.
    d.formWidthTwips = kFormWidth;
    // A single ampersand marks the shortcut key and a doubled one shows as itself, so the last
    // page reads 3. Total & Save and answers to 3.
    d.pageCaptions = {QStringLiteral("&1. Select Vendor "), QStringLiteral("&2. Enter Line Items"),
                      QStringLiteral("&3. Total && Save")};
    // No form opens these entries for a purpose of its own.
    d.callerContexts = {};
    // The order and the receipt keep a half-entered line over a visit to the header page.
    d.headerPageKeepsLineEntry = kind != Kind::DebitMemo;
    switch (kind) {
        case Kind::Order:
            d.caption = QStringLiteral(" Purchase Order Entry");
            d.table = QStringLiteral("po");
            d.lineTable = QStringLiteral("podetail");
            d.rightId = 35;
            d.numberSource = QStringLiteral("no_purchaseorder");
            d.keyLabel = QStringLiteral("Purchase Order No :");
            d.keyLabelWidth = 1920;
            d.lockKeyCaption = QStringLiteral("Purchase Order No.");
            d.lockFormCaption = QStringLiteral("Purchase Order Entry");
            d.requiredKeyLabel = QStringLiteral("Purchase Order No");
            d.notFoundText = QStringLiteral("Purchase Order No. : ");
            d.browseKeys = {QStringLiteral("P/O No [Purchase Order No.]"),
                            QStringLiteral("Vend. No [Vendor No]"),
                            QStringLiteral("Vend. Name [Vendor Name]")};
            d.nearList = orderList(QStringLiteral("Select a Purchase Order"), true);
            d.listDefinition = orderList(QStringLiteral("Open Purchase Order List"), false);
            // Narrows the List command's rows alone; the near list above is a separate definition
            // and gets no such condition.
            d.listDefinition.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
            d.historyList = orderHistory();
            d.historyArgument = QStringLiteral("True");
            d.voidQuestion = QStringLiteral("Void current Purchase Order ?");
            // Copied from the two lock captions, so this has to stay below their assignment.
            // Receipt and memo give texts of their own for voiding.
            d.voidLockKeyCaption = d.lockKeyCaption;
            d.voidLockFormCaption = d.lockFormCaption;
            break;
        case Kind::Receipt:
            d.caption =
                QStringLiteral(" Purchase Order Invoice Entry ( Enter Invoice & Receive Items)");
            d.table = QStringLiteral("poinv");
            d.lineTable = QStringLiteral("poinvdetail");
            d.rightId = 36;
            d.numberSource = QStringLiteral("no_purchaseinvoice");
            d.keyLabel = QStringLiteral(" P/O Inv. Register No. :");
            d.keyLabelWidth = 2280;
            d.lockKeyCaption = QStringLiteral("P/O Invoice Register No.");
            d.lockFormCaption = QStringLiteral("P/O Invoice Entry");
            // The receipt's number is required under the order's label, as the order's is.
            d.requiredKeyLabel = QStringLiteral("Purchase Order No");
            d.notFoundText = QStringLiteral("P/O Invoice Register No. : ");
            d.browseKeys = {QStringLiteral("Reg. No [P/O Inv. Register No.]"),
                            QStringLiteral("Vend. No [Vendor No]"),
                            QStringLiteral("Vend. Name [Vendor Name]")};
            // The number box finds receipts only; a row of another kind picked from the
            // history is refused by its showing.
            d.kindCondition = QStringLiteral("type = ? AND apinvflag = 0");
            // One value for each question mark in kindCondition, in the same order.
            // browseCondition below is written out as text with its own leading and, so it carries
            // its values inside.
            d.kindValues = {QStringLiteral("INV")};
            d.browseCondition = QStringLiteral(" and apinvflag = 0 and type='INV'");
            d.nearList = receiptList(QStringLiteral("Select a P/O Invoice"));
            d.nearList.argSelectStr = QStringLiteral("select");
            d.listDefinition = receiptList(QStringLiteral("Purchase Order Invoice List"));
            d.historyList = purchaseHistory();
            d.historyArgument = QStringLiteral("True");
            d.listPaged = true;
            d.reachesLedger = true;
            d.voidQuestion = QStringLiteral("Void current Purchase Order Invoice ?");
            d.voidLockKeyCaption = QStringLiteral("Invoice No.");
            d.voidLockFormCaption = QStringLiteral("Invoice Entry");
            break;
        case Kind::DebitMemo:
            d.caption = QStringLiteral(" Purchase Debit Memo Entry");
            d.table = QStringLiteral("poinv");
            d.lineTable = QStringLiteral("poinvdetail");
            d.rightId = 37;
            d.numberSource = QStringLiteral("no_purchasedm");
            d.keyLabel = QStringLiteral("Debit Memo No :");
            d.lockKeyCaption = QStringLiteral("D/M No.");
            d.lockFormCaption = QStringLiteral("Debit Memo Entry");
            d.requiredKeyLabel = QStringLiteral("Debit Memo No");
            // The memo shown is named in full; the number box names it as the box does.
            d.notFoundText = QStringLiteral("Purchase Debit Memo No. : ");
            d.numberEntryLabel = QStringLiteral("Debit Memo No. : ");
            d.browseKeys = {QStringLiteral("D/M No [D/M No.]"),
                            QStringLiteral("Vend. No [Vendor No]"),
                            QStringLiteral("Vend. Name [Vendor Name]")};
            // The type alone decides here, so a memo with apinvflag 1 can be found by number,
            // while browsing passes over it because browseCondition also asks for apinvflag 0.
            d.kindCondition = QStringLiteral("type = ?");
            d.kindValues = {QStringLiteral("D/M")};
            d.browseCondition = QStringLiteral(" and type='D/M' and apinvflag=0 ");
            d.nearList = debitMemoNearList();
            // The history serves as the memo's list, and historyList is left at its default.
            d.listDefinition = debitMemoHistory();
            d.historyArgument = QStringLiteral("True");
            d.listPaged = true;
            d.reachesLedger = true;
            d.voidQuestion = QStringLiteral("Void current Debit Memo ?");
            d.voidLockKeyCaption = QStringLiteral("Debit Memo No.");
            d.voidLockFormCaption = QStringLiteral("Debit Memo Entry");
            // The memo's vendor stays on its header page, where its source is chosen.
            d.customerPanelOnTotals = false;
            break;
    }
    return d;
}

}  // namespace purchase
