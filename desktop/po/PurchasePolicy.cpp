#include "desktop/po/PurchasePolicy.h"

#include "desktop/DesktopState.h"

namespace purchase {

namespace {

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
    p.vendorTypeAhead = &desk::gAutoVendSearch;
    return p;
}

Policy makeReceipt() {
    Policy p = makeOrder();
    p.kind = Kind::Receipt;
    p.formName = QStringLiteral("po_frmpoinv");
    p.listCaption = QStringLiteral(" &List P/O Invoice ..");
    p.voidCaption = QStringLiteral("&Void");
    p.browseByLabel = QStringLiteral("Reg. No");
    p.orderStatuses.removeLast();
    p.dateCaptions = {QStringLiteral("Invoice Date :"), QStringLiteral("Due Date :"),
                      QStringLiteral("Discount Date :"), QStringLiteral("ETA :"),
                      QStringLiteral("Date Received :")};
    p.shownDates = 5;
    return p;
}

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
    p.shownDates = 1;
    // The memo follows the customer search switch, as the sales memos do.
    p.vendorTypeAhead = &desk::gAutoCustSearch;
    return p;
}

}  // namespace

const Policy& policy(Kind kind) {
    static const Policy order = makeOrder();
    static const Policy receipt = makeReceipt();
    static const Policy memo = makeDebitMemo();
    return kind == Kind::Order ? order : kind == Kind::Receipt ? receipt : memo;
}

DocumentFormDescriptor descriptor(Kind kind) {
    DocumentFormDescriptor d;
    d.formName = policy(kind).formName;
    d.keyField = QStringLiteral("invno");
    d.nameField = QStringLiteral("custno");
    d.nameBox = QStringLiteral("txtVendNo");
    d.moreBrowseFields = {QStringLiteral("badressname")};
    d.moreBrowseBoxes = {QStringLiteral("txtVendName")};
    d.pageCaptions = {QStringLiteral("&1. Select Vendor "), QStringLiteral("&2. Enter Line Items"),
                      QStringLiteral("&3. Total && Save")};
    // No form opens these entries for a purpose of its own.
    d.callerContexts = {};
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
            d.browseKeys = {QStringLiteral("P/O No [Purchase Order No.]")};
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
            d.requiredKeyLabel = QStringLiteral("P/O Invoice Register No");
            d.notFoundText = QStringLiteral("P/O Invoice Register No. : ");
            d.browseKeys = {QStringLiteral("Reg. No [P/O Invoice Register No.]")};
            d.kindCondition = QStringLiteral("type = ?");
            d.kindValues = {QStringLiteral("INV")};
            d.browseCondition = QStringLiteral(" and type='INV' ");
            break;
        case Kind::DebitMemo:
            d.caption = QStringLiteral(" Purchase Debit Memo Entry");
            d.table = QStringLiteral("poinv");
            d.lineTable = QStringLiteral("poinvdetail");
            d.rightId = 37;
            d.numberSource = QStringLiteral("no_purchasedm");
            d.keyLabel = QStringLiteral("Debit Memo No :");
            d.lockKeyCaption = QStringLiteral("Debit Memo No.");
            d.lockFormCaption = QStringLiteral("Purchase Debit Memo Entry");
            d.requiredKeyLabel = QStringLiteral("Debit Memo No");
            d.notFoundText = QStringLiteral("Debit Memo No. : ");
            d.browseKeys = {QStringLiteral("D/M No [Debit Memo No.]")};
            d.kindCondition = QStringLiteral("type = ?");
            d.kindValues = {QStringLiteral("D/M")};
            d.browseCondition = QStringLiteral(" and type='D/M' ");
            // The memo's vendor stays on its header page, where its source is chosen.
            d.customerPanelOnTotals = false;
            break;
    }
    return d;
}

}  // namespace purchase
