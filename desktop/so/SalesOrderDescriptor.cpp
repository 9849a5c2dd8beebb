#include "desktop/so/so_frmso.h"

namespace {

// The columns and looks the order lists share.
void orderColumns(lookup::LookupDefinition& d) {
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("so");
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname,custpo");
    d.argSearchableCol = QStringLiteral("|1|7|8|9|");
    d.argFieldTitle = QStringLiteral(
        "S/O No.|Status|Order Date|Ship Date|Cancel Date|Ord Total|Unship $|Cust. No.|Name|Cust. "
        "P.O  ");
    d.argFieldWidth = QStringLiteral("9,5,9,9,9,7,7,7,10,8");
    d.argFieldAlign = QStringLiteral("0,2,2,2,2,1,1,0,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argFieldToConvert = QStringLiteral("|ordtype|");
    d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    d.argColDataType = QStringLiteral(",,d,d,d,c,c,,,");
}

lookup::LookupDefinition nearList() {
    // The number entry restricts it to the orders whose numbers end in what was typed.
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Sales Order");
    orderColumns(d);
    return d;
}

lookup::LookupDefinition openOrders() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Open Sales Order List");
    orderColumns(d);
    d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
    return d;
}

lookup::LookupDefinition orderHistory() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Sales Order History");
    d.argStartDesc = QStringLiteral("^d01/01/1900");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("so");
    d.argOrderBy = QStringLiteral("order by invdate DESC,invno");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argDescField = QStringLiteral("invdate");
    d.argDescFieldOp = QStringLiteral(">=");
    d.argDescFieldPos = QStringLiteral("2");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("invno,invdate,terms,salesman,total,balance,custno,badressname");
    d.argSearchableCol = QStringLiteral("|1|3|4|7|8|9|");
    d.argFieldTitle =
        QStringLiteral("S/O No.|Order Date|Terms|Rep|Order Total|Unshipped|Customer No.|Name  ");
    d.argFieldWidth = QStringLiteral("9,9,5,5,9,8,9,15");
    d.argFieldAlign = QStringLiteral("0,1,2,2,1,1,0,0");
    d.argFieldColor = QStringLiteral("1,,2,,,3,");
    d.argColDataType = QStringLiteral(",d,,,c,c,,");
    return d;
}

}  // namespace

DocumentFormDescriptor so_frmso::makeDescriptor() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("so_frmso");
    d.caption = QStringLiteral(" Sales Order Entry");
    d.table = QStringLiteral("so");
    d.keyField = QStringLiteral("invno");
    d.keyLabel = QStringLiteral("Sales Order No :");
    d.rightId = 13;
    d.numberSource = QStringLiteral("no_salesorder");
    d.lockKeyCaption = QStringLiteral("Sales Order No.");
    d.lockFormCaption = QStringLiteral("Sales Order Entry");
    d.requiredKeyLabel = QStringLiteral("Sales Order No");
    d.notFoundText = QStringLiteral("Sales Order No. : ");
    d.browseKeys = {QStringLiteral("S/O No [Sales Order No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.nameField = QStringLiteral("custno");
    d.nameBox = QStringLiteral("txtCustNo");
    d.moreBrowseFields = {QStringLiteral("badressname")};
    d.moreBrowseBoxes = {QStringLiteral("txtCustName")};
    d.lineTable = QStringLiteral("sodetail");
    // No form opens the order entry for a purpose of its own.
    d.callerContexts = {};
    d.nearList = nearList();
    d.listDefinition = openOrders();
    d.historyList = orderHistory();
    d.historyArgument = QStringLiteral("True");
    d.voidQuestion = QStringLiteral("Void current Sales Order ?");
    d.voidLockKeyCaption = d.lockKeyCaption;
    d.voidLockFormCaption = d.lockFormCaption;
    return d;
}
