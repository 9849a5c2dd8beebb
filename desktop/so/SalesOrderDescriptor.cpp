/*
 * Describes the sales order entry to the shared document form: the table and key it works on, the
 * wording of its messages and the lists an order is picked from. The near list and the open order
 * list are both variations of one common order list, while the history list sets its own columns
 * on the same table. makeDescriptor puts all of it into one value and hands it back.
 */
#include "desktop/so/so_frmso.h"

#include "desktop/DocumentLookups.h"

namespace {

lookup::LookupDefinition orderList(const QString& caption) {
    return doclookups::orderList(caption, doclookups::Orders::Sales, true);
}

lookup::LookupDefinition nearList() {
    // The number entry restricts it to the orders whose numbers end in what was typed.
    return orderList(QStringLiteral("Select a Sales Order"));
}

lookup::LookupDefinition openOrders() {
    lookup::LookupDefinition d = orderList(QStringLiteral("Open Sales Order List"));
    // The text begins with "and" because it extends a condition that is already there. New orders
    // are saved with payflag 0 and cancelled ones carry 4, so the latter stay out.
    d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
    return d;
}

lookup::LookupDefinition orderHistory() {
    lookup::LookupDefinition d =
        doclookups::datedList(QStringLiteral("Sales Order History"), QStringLiteral("so"));
    // Titles, widths, alignments and data types below go by position in this list, so a new column
    // needs an entry in each. The fifth, for example, is total, titled Order Total, with width 9
    // and type c.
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
    // The three choices stand in the same order as the key field, the name field and the further
    // browse field set here.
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
    // Copied from the lock captions, so these two lines have to stay below the ones that set them.
    d.voidLockKeyCaption = d.lockKeyCaption;
    d.voidLockFormCaption = d.lockFormCaption;
    return d;
}
