// The pick ticket maintenance's policy of the order form: its frame, captions and lists.
#include "desktop/so/so_frmPickticket.h"

#include "desktop/DocumentLookups.h"

namespace {

// Takes the shared dated list over sopick first and then passes that definition to
// pickTicketColumns. The second call works on what the first returned, so the order of the two
// matters.
lookup::LookupDefinition ticketHistory() {
    lookup::LookupDefinition d =
        doclookups::datedList(QStringLiteral("Pickticket History"), QStringLiteral("sopick"));
    doclookups::pickTicketColumns(d);
    return d;
}

// The tickets whose numbers end in the typed digits; the number entry adds that condition.
lookup::LookupDefinition nearTickets() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Pickticket");
    d.argSelectStr = QStringLiteral("select");
    d.argTableName = QStringLiteral("sopick");
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "invno,ordtype,invdate,orddate,canceldate,total,amount,custno,badressname,custpo");
    d.argSearchableCol = QStringLiteral("|1|7|8|9|");
    d.argFieldTitle =
        QStringLiteral("PK No.|PK Date|Ship Date|Cancel Date|PK Total|Cust. No.|Name|Cust. P.O  ");
    d.argFieldWidth = QStringLiteral("9,9,9,9,7,7,10,8");
    d.argFieldAlign = QStringLiteral("0,2,2,2,1,1,,0,0");
    d.argFieldColor = QStringLiteral("1,2,,,3,");
    d.argColDataType = QStringLiteral(",,d,d,d,c,c,,");
    return d;
}

// Ties the form to sopick by invno and to its lines in sopickdetail, and gathers the three lists
// it offers: nearby numbers, open picktickets and the history.
DocumentFormDescriptor frame() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("so_frmPickticket");
    d.caption = QStringLiteral(" Pickticket Maintenance (View/Modify Generated Picktickets)");
    d.table = QStringLiteral("sopick");
    d.keyField = QStringLiteral("invno");
    d.keyLabel = QStringLiteral("Pickticket No :");
    d.rightId = 13;
    d.numberSource = QStringLiteral("no_pickticket");
    d.lockKeyCaption = QStringLiteral("Pickticket No.");
    d.lockFormCaption = QStringLiteral("Pickticket Entry");
    // Copies the value assigned above, so lockKeyCaption has to be set first; otherwise the void
    // would lock under an empty key caption. The form caption is what differs between editing and
    // voiding.
    d.voidLockKeyCaption = d.lockKeyCaption;
    d.voidLockFormCaption = QStringLiteral("Pickticket Maintenance");
    d.voidQuestion = QStringLiteral("Void current Pickticket ?");
    d.requiredKeyLabel = QStringLiteral("Pickticket No");
    d.notFoundText = QStringLiteral("Pickticket No. : ");
    d.numberEntryLabel = QStringLiteral("Pickticket No. : ");
    // The form views and modifies generated picktickets, so the number entry does not offer to add
    // one. makePolicy sets adds to false as well; change the two together.
    d.numberOffersAdd = false;
    // The choices follow the order of the fields behind them: the key invno, then custno from
    // nameField, then badressname from moreBrowseFields.
    d.browseKeys = {QStringLiteral("PK No [Pickticket No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.nameField = QStringLiteral("custno");
    d.nameBox = QStringLiteral("txtCustNo");
    // Pairs by position with moreBrowseBoxes below, so badressname belongs to txtCustName. An
    // entry added to one list needs its partner in the other.
    d.moreBrowseFields = {QStringLiteral("badressname")};
    d.moreBrowseBoxes = {QStringLiteral("txtCustName")};
    d.lineTable = QStringLiteral("sopickdetail");
    d.callerContexts = {};
    d.listWidthTwips = 2100;
    d.nearList = nearTickets();
    d.listDefinition = doclookups::openPickTicketList();
    d.historyList = ticketHistory();
    d.historyArgument = QStringLiteral("True");
    return d;
}

}  // namespace

// Starts from a default Policy and overrides what differs for picktickets, so a member not
// assigned here keeps the default of the order form.
so_frmso::Policy so_frmPickticket::makePolicy() {
    Policy p;
    p.descriptor = frame();
    p.listCaption = QStringLiteral(" &List Open Pickticket ..");
    p.deleteCaption = QStringLiteral("&Void Pickticket");
    p.dateCaption = QStringLiteral("Pick Date :");
    p.typeCaption = QStringLiteral("S/O Type :");
    p.statusCaption = QStringLiteral("S/O Status :");
    p.totalOrderCaption = QStringLiteral("Total Picked :");
    p.salesAmountCaption = QStringLiteral("Pick Amount :");
    p.searchCaption = QStringLiteral("Sea&rch ..");
    p.adds = false;
    p.cancelOrder = false;
    p.barcodeScan = false;
    p.sourceOrderBox = true;
    p.freightBoxes = true;
    // The ticket's customer was checked when its order was taken; no day count is given here.
    p.header.pastDueCheck = false;
    p.totals.rateNeedsAmount = true;
    p.totals.formatsFreight = false;
    // Selects the pickticket branch of the line rules that the order form's line entry shares with
    // other documents.
    p.lineKind = LineRules::Kind::PickTicket;
    return p;
}
