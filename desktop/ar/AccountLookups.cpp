/*
 * Describes the pick lists and record lists of customer and vendor forms as LookupDefinition
 * values and runs the record lists as a dialog. codeLookup and vendorLookup fill a definition in
 * code and leave showing it to their caller. The record lists come from one constant table:
 * listLookup turns a row of it and the typed number into a definition plus dialog options, and
 * showListing checks the number, applies those options and opens the dialog. The definitions are
 * built without touching the database; showListing alone uses shared state, the server object and
 * the dialog result flag.
 */
#include "desktop/ar/AccountLookups.h"

#include <QPushButton>
#include <stdexcept>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace accountlookups {

// Sets what the three code tables have in common first, since terms, employee and shipvia are all
// read through uid and uname, and leaves heading, table, column titles and addKind to the switch.
// The definition combines start, ">=" on uid and the order by uid, so a start of "N30" asks for
// codes from N30 upward, not for an exact match.
CodeLookup codeLookup(Code code, bool customer, const QString& start) {
    CodeLookup c;
    lookup::LookupDefinition& d = c.definition;
    d.argStartID = start;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argOrderBy = QStringLiteral("order by uid ");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname");
    d.argSearchableCol = QStringLiteral("|1|2|");
    d.argFieldWidth = QStringLiteral("15,25");
    d.argFieldAlign = QStringLiteral("0,0");
    // There is no default branch: a Code added without a case here would come back with an empty
    // table name, empty titles and an empty addKind.
    switch (code) {
        case Code::Terms:
            d.argHeaderPanelText = QStringLiteral("Select Terms");
            d.argTableName = QStringLiteral("terms");
            d.argFieldTitle = QStringLiteral("Term Code|Description");
            c.addKind = QStringLiteral("Terms");
            break;
        case Code::SalesRep:
            // The customer flag changes just this heading. Salespeople and purchasers come from
            // the same employee table and share the addKind SalesRep, and the other two codes
            // ignore the flag.
            d.argHeaderPanelText = customer ? QStringLiteral("Select Salesperson")
                                            : QStringLiteral("Select Purchaser");
            d.argTableName = QStringLiteral("employee");
            d.argFieldTitle = QStringLiteral("Saleperson Code|Name");
            c.addKind = QStringLiteral("SalesRep");
            break;
        case Code::ShipVia:
            d.argHeaderPanelText = QStringLiteral("Select Shipping Code");
            d.argTableName = QStringLiteral("shipvia");
            d.argFieldTitle = QStringLiteral("Shipping Code|Name");
            c.addKind = QStringLiteral("Shipvia");
            break;
    }
    return c;
}

// Finds a vendor by number when index is 0 and by name for any other index. The unique key is uid
// in both cases, so the column that identifies the picked row does not depend on the search; start
// value and sort order do.
lookup::LookupDefinition vendorLookup(int index, const QString& number, const QString& name) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Vendor");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("vendor");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    if (index == 0) {
        d.argStartID = number;
        d.argOrderBy = QStringLiteral("order by uid ");
    } else {
        // The added space means the start text is never empty on this path: "Acme" becomes "Acme "
        // and an empty name becomes a single space. argStartID stays unset here, as argStartDesc
        // does in the branch above.
        d.argStartDesc = name + u' ';
        // uid as second sort column gives vendors of the same name a fixed order.
        d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = QStringLiteral("ASC");
        d.argDescField = QStringLiteral("uname");
        d.argDescFieldOp = QStringLiteral(">=");
        d.argDescFieldPos = QStringLiteral("2");
    }
    // The position strings count in this list from 1: uid is column 1 for the key and the
    // selection, uname column 2 for the name search. Reordering the fields means changing those
    // positions, and the titles, widths and alignments below with them.
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("uid,uname,tel,address1,city,st,zip");
    d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
    d.argFieldTitle = QStringLiteral("Vendor No|Name|Telephone #|Address|City|State|Zip Code");
    d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,,,,,3,");
    return d;
}

namespace {

// One list of a customer's or vendor's records. "{no}" in the header stands for the number as
// typed; the "?" of the condition takes it bound.
struct ListRow {
    // The key rowOf searches by; with two rows for one listing the first would win.
    Listing listing;
    const char* header;
    const char* select;
    const char* table;
    // Starts with " and" because it continues a condition rather than opening one. It must hold
    // exactly one "?", as listLookup binds a single value, the number; fixed filters such as type
    // = 'NSF' are written out. The open credit row uses balance < -0.009, so a credit of one cent
    // (-0.01) is listed while a rounding remainder of -0.005 is not.
    const char* where;
    const char* orderBy;
    // In the rows sorted by transnum a descending direction stands here and not in orderBy. The
    // rows sorted by invdate name DESC in orderBy as well.
    const char* ascDes;
    const char* key;
    // Filled in the same rows as descField, the ones sorted by invdate, and empty in the others.
    const char* startDesc;
    const char* descField;  // with ">=" at column 2 when given
    const char* fields;
    // Column numbers between bars, counted from 1 in fields. The payment rows, for example, have
    // "|1|3|4|5|", which leaves out paymentdate (2), cardno (6) and amount (7).
    const char* searchable;
    const char* titles;
    const char* widths;
    const char* align;
    const char* colours;
    // One entry per column, separated by commas, with an empty entry for a column that needs none.
    // In ",d,,,,,c" the d falls on column 2, paymentdate, and the c on column 7, amount.
    const char* types;
    const char* convertField;
    // Pairs of stored value and text for convertField: in the open credit list arinvflag 1 stands
    // for "A/R C/M" and 0 for "Sales C/M".
    const char* convertValues;
    const char* addKind;  // the key it proposes is the number
    // When empty, showListing offers no source form, as for open credit, open prepayments and
    // post-dated checks.
    const char* viewForm;
    // Set in exactly the rows whose select is limited to "top 15".
    bool insertAbove;
    // When false, showListing hides the button that shows all records. It is true for memos,
    // credit cards and shipping addresses, the same rows that have an addKind.
    bool showAll;
    bool paging;
    const char* noNumber;
};

// The two customer texts differ in the capital letter alone; a row's noNumber picks which one its
// list shows.
constexpr char kCustomerFirst[] = "Select a customer first!";
constexpr char kCustomerFirstCap[] = "Select a Customer first!";
constexpr char kVendorFirst[] = "Select a Vendor first!";

// The rows are filled by position, and most members are of the same type, so two swapped strings
// would still compile. A new member of ListRow needs its value at the same place in every row.
// Unused texts must be "" and not null, because listLookup reads the first character of descField
// and addKind.
constexpr ListRow kLists[] = {
    {Listing::CustomerMemos,
     "Select Customer Memo",
     "select",
     "m_popup",
     " and custno = ? ",
     "order by transnum",
     "",
     "transnum",
     "",
     "",
     "transnum,custno,custname,memo,taskdone",
     "|1|2|3|4|5|",
     "Reg. #|Cust. No.|Customer Name|Memo|Done",
     "8,9.5,15,35,6.5",
     "0,0,0,0,2",
     ",,2,3,",
     "",
     "",
     "",
     "CustMemo",
     "ar_frmcustmemo",
     false,
     true,
     true,
     kCustomerFirst},
    {Listing::CustomerPayments,
     "Payment History for Customer No. : {no}",
     "select top 15",
     "arpayheader",
     " and custno = ? ",
     "order by transnum",
     "DESC",
     "transnum",
     "",
     "",
     "transnum,paymentdate,custno,custname,paytype,cardno,amount",
     "|1|3|4|5|",
     "Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount",
     "8,8,10,15,11,10,10",
     "0,0,0,0,0,0,1",
     ",,,2,,1,3,",
     ",d,,,,,c",
     "",
     "",
     "",
     "ar_frmqkpay",
     true,
     false,
     true,
     kCustomerFirstCap},
    // apcheck keeps the vendor's number and name in custno and custname.
    {Listing::VendorPayments,
     "Payment History for Vendor No. : {no}",
     "select top 15",
     "apcheck",
     " and custno = ? ",
     "order by transnum",
     "DESC",
     "transnum",
     "",
     "",
     "transnum,paymentdate,custno,custname,paytype,cardno,amount",
     "|1|3|4|5|",
     "Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount",
     "8,8,10,15,11,10,10",
     "0,0,0,0,0,0,1",
     ",,,2,,1,3,",
     ",d,,,,,c",
     "",
     "",
     "",
     "ap_frmappay",
     true,
     false,
     true,
     kVendorFirst},
    {Listing::CreditCards,
     "View Credit Card Info.",
     "select",
     "ccinfo",
     " and custno = ? ",
     "order by transnum",
     "",
     "transnum",
     "",
     "",
     "transnum,custno,custname,paysubtype,cardno,cardholder,expdate,memo",
     "|1|2|3|4|5|6|7|8|",
     "Reg. #|Cust. No.|Customer Name|Sub Type|Card No.|Card Holder|Exp. Date|Memo",
     "8,10,14.75,9.5,10,11.75,10,10",
     "0,0,0,0,0,0,0,0",
     ",,2,,1,3,",
     "",
     "",
     "",
     "CreditCard",
     "ar_frmcreditcard",
     false,
     true,
     false,
     kCustomerFirst},
    {Listing::CustomerInvoices,
     "Invoice History",
     "select top 15",
     "soinv",
     " and custno = ? and type = 'INV' and arinvflag = 0 ",
     "order by invdate DESC,invno",
     "DESC",
     "invno",
     "^d01/01/1900",
     "invdate",
     "invno,invdate,terms,salesman,total,balance,custno,badressname,sono",
     "|1|3|4|7|8|9|",
     "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer No.|Name|S/O No.  ",
     "9,9,7,5.5,9,8,13,10,9.5",
     "0,1,2,2,1,1,0,0,0",
     "1,,2,,,3,",
     ",d,,,c,c,,",
     "",
     "",
     "",
     "so_frmsoinv",
     true,
     false,
     true,
     kCustomerFirstCap},
    {Listing::VendorInvoices,
     "Invoice History",
     "select top 15",
     "poinv",
     " and custno = ? and type = 'INV' and apinvflag = 0 ",
     "order by invdate DESC,invno",
     "DESC",
     "invno",
     "^d01/01/1900",
     "invdate",
     "invno,invdate,terms,salesman,total,balance,custno,badressname,sono",
     "|1|3|4|7|8|9|",
     "Inv. No.|Inv. Date|Terms|Rep|Inv. Total|Balance|Customer No.|Name|S/O No.  ",
     "9,9,7,5.5,9,8,13,10,9.5",
     "0,1,2,2,1,1,0,0,0",
     "1,,2,,,3,",
     ",d,,,c,c,,",
     "",
     "",
     "",
     "po_frmpoinv",
     true,
     false,
     true,
     kVendorFirst},
    {Listing::ShipTo,
     "View Shipping Address Info.  << Customer # : {no} >>",
     "select",
     "shipto",
     " and custno = ? ",
     "order by uid",
     "",
     "uid",
     "",
     "",
     "uid,custno,shiptoname,storename,address1,address2,city,state,zip,contact,tel",
     "|1|2|3|4|5|6|7|8|9|10|11|",
     "Reg. #|Cust. No.|Ship To Name|Loc. ID|Address 1|Address 2|City|St.|Zip|Contact|Tel",
     "7.5,9.5,13,7.75,10,10,7,4.5,5,9.25,10",
     "0,0,0,0,0,0,0,0",
     ",,2,,1,3,",
     "",
     "",
     "",
     "Shipto",
     "so_frmshiptoadd",
     false,
     true,
     false,
     kCustomerFirst},
    {Listing::OpenCredit,
     "View Open Credit",
     "select ",
     "soinv",
     " and custno = ? and balance < -0.009 ",
     "order by invdate DESC,invno",
     "DESC",
     "invno",
     "^d01/01/1900",
     "invdate",
     "invno,invdate,arinvflag,salesman,total,balance,custno,badressname",
     "|1|4|7|8|",
     "Trans No.|Trans Date|Type|Rep|Total|Open Credit $|Customer No.|Name  ",
     "10,9,7,5.5,7,10.5,13,10",
     "0,1,1,2,1,1,0,0",
     "1,,2,,,3",
     ",d,,,c,c,,",
     "|arinvflag|",
     "|1|A/R C/M|0|Sales C/M|",
     "",
     "",
     false,
     false,
     true,
     kCustomerFirst},
    {Listing::OpenPrepayments,
     "View Open Deposit/Prepayment",
     "select ",
     "arpayheader",
     " and type = 'PRE' and custno = ? and unappliedamount > 0 ",
     "order by transnum",
     "DESC",
     "transnum",
     "",
     "",
     "transnum,paymentdate,custno,custname,paytype,cardno,amount,"
     "unappliedamount,sono",
     "|1|3|4|5|6|9|",
     "Reg. #|Pay. Date|Cust. No.|Cust. Name|Pay Type|Ref. No.|Total $|Unapplied|S/O No.",
     "8,8,9.5,11.25,9.5,8.75,7,7.5,9",
     "0,0,0,0,0,0,1,1,0",
     ",,,2,,1,3,",
     ",d,,,,,c,c,",
     "",
     "",
     "",
     "",
     false,
     false,
     true,
     kCustomerFirst},
    {Listing::PostDatedChecks,
     "View Open Postdate Check",
     "select ",
     "arpayheader",
     " and type = 'PDC' and custno = ? ",
     "order by transnum",
     "DESC",
     "transnum",
     "",
     "",
     "transnum,paymentdate,custno,custname,paytype,cardno,amount",
     "|1|3|4|5|6|",
     "Reg. #|PDC. Date|Cust. No.|Customer Name|Pay Type|Check No.|Amount",
     "8,8,10,15,11,10.5,10",
     "0,0,0,0,0,0,1",
     ",,,2,,1,3,",
     ",d,,,,,c",
     "",
     "",
     "",
     "",
     false,
     false,
     true,
     kCustomerFirst},
    // The customer's bounced (NSF) checks, the newest first; Source shows one in its entry.
    {Listing::BouncedChecks,
     "NSF History for Customer No. : {no}",
     "select top 15",
     "arpayheader",
     " and type = 'NSF' and custno = ? ",
     "order by transnum",
     "DESC",
     "transnum",
     "",
     "",
     "transnum,paymentdate,custno,custname,paytype,cardno,amount",
     "|1|3|4|5|6|",
     "Reg. #|NSF Date|Cust. No.|Customer Name|Pay Type|Check No.|Amount",
     "8,8,10,15,11,10.5,10",
     "0,0,0,0,0,0,1",
     ",,,2,,1,3,",
     ",d,,,,,c",
     "",
     "",
     "",
     "ar_frmbounce",
     true,
     false,
     true,
     kCustomerFirstCap},
    {Listing::SalesOrders,
     "Sales Order History",
     "select top 15",
     "so",
     " and custno = ? ",
     "order by invdate DESC,invno",
     "DESC",
     "invno",
     "^d01/01/1900",
     "invdate",
     "invno,invdate,orddate,terms,salesman,total,balance,custno,badressname",
     "|1|4|5|8|9|",
     "S/O No.|Ord. Date|Shp Date|Terms|Rep|Ord. Total|Order Remain|Customer No.|Name   ",
     "9,9,9,7,5.5,9,10.75,13,10",
     "0,1,1,2,2,1,1,0,0",
     "1,,,2,,,3,",
     ",d,d,,,c,c,,",
     "",
     "",
     "",
     "so_frmso",
     true,
     false,
     true,
     kCustomerFirstCap},
    {Listing::PurchaseOrders,
     "Purchase Order History",
     "select top 15",
     "po",
     " and custno = ? ",
     "order by invdate DESC,invno",
     "DESC",
     "invno",
     "^d01/01/1900",
     "invdate",
     "invno,invdate,orddate,terms,salesman,total,balance,custno,badressname",
     "|1|4|5|8|9|",
     "P/O No.|Ord. Date|Required|Terms|Ord. Total|Order Remain|Vendor No.|Name   ",
     "9,9,9,7,10,10.75,9,10",
     "0,1,1,2,1,1,0,0",
     "1,,,2,,3,",
     ",d,d,,c,c,,",
     "",
     "",
     "",
     "po_frmpo",
     true,
     false,
     true,
     kVendorFirst},
};

// Returns a reference into the constant table, which stays valid for the whole run.
const ListRow& rowOf(Listing listing) {
    for (const ListRow& r : kLists)
        if (r.listing == listing)
            return r;
    // Reached when a Listing has no row, so a new enumerator needs its entry in kLists.
    throw std::logic_error("no such list");
}

// Reads the bytes as Latin-1, so table texts should keep to ASCII; "" gives an empty string.
QString s(const char* text) {
    return QString::fromLatin1(text);
}

}  // namespace

// Copies the row into a definition and adds the number in up to three places: as text in the
// heading, as the bound value of the condition, and as the proposed key of a new record. It does
// not check for an empty number; showListing does that.
ListLookup listLookup(Listing listing, const QString& number) {
    const ListRow& r = rowOf(listing);
    ListLookup l;
    lookup::LookupDefinition& d = l.definition;
    // Number 1042 turns "NSF History for Customer No. : {no}" into "NSF History for Customer No. :
    // 1042"; headings without the mark stay as they are.
    d.argHeaderPanelText = s(r.header).replace(QStringLiteral("{no}"), number);
    d.argStartDesc = s(r.startDesc);
    d.argSelectStr = s(r.select);
    d.argTableName = s(r.table);
    d.argExtendedWhere = s(r.where);
    // Passing the number as a parameter keeps a quote in it from changing the statement.
    d.argExtendedParams = {number};
    d.argOrderBy = s(r.orderBy);
    d.argAscDes = s(r.ascDes);
    d.argUniqueField = s(r.key);
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    // Field, operator and position are set together or not at all. The position is fixed at 2, so
    // a row with a descField must name that field second in fields, as "invno,invdate,..." does.
    if (*r.descField) {
        d.argDescField = s(r.descField);
        d.argDescFieldOp = QStringLiteral(">=");
        d.argDescFieldPos = QStringLiteral("2");
    }
    d.argSelectedField = d.argDisplayingField = s(r.fields);
    d.argSearchableCol = s(r.searchable);
    d.argFieldTitle = s(r.titles);
    d.argFieldWidth = s(r.widths);
    d.argFieldAlign = s(r.align);
    d.argFieldColor = s(r.colours);
    d.argColDataType = s(r.types);
    d.argFieldToConvert = s(r.convertField);
    d.argValueToConvert = s(r.convertValues);
    // Without an addKind the key stays unset too, and showListing then offers no adding.
    if (*r.addKind) {
        l.addKind = s(r.addKind);
        l.addKey = number;
    }
    l.viewForm = s(r.viewForm);
    if (r.insertAbove)
        l.insertFlag = QStringLiteral("True");
    l.showAll = r.showAll;
    l.paging = r.paging;
    l.noNumber = s(r.noNumber);
    return l;
}

// Shows the list modally and returns nothing. desk::gServer is dereferenced without a check, so it
// must be set before a call with a number.
void showListing(Listing listing, const QString& number, QWidget* parent) {
    const ListLookup l = listLookup(listing, number);
    // The lookup is built before this test because the message to show, noNumber, comes from the
    // list's row. Returning here means no dialog is created and gDialogOK keeps its value.
    if (number.isEmpty()) {
        Dialogs::message(l.noNumber, QString::fromLatin1(Module1::kDesktopTitle),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
        return;
    }
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), parent);
        dlg.setPagingEnabled(l.paging);
        if (!l.addKind.isEmpty())
            desk::offerAdd(dlg, l.addKind, l.addKey);
        if (!l.viewForm.isEmpty())
            desk::offerSource(dlg, l.viewForm);
        // Definition and insert flag are handed over before the dialog runs; insertFlag is "True"
        // for insertAbove rows and otherwise keeps its default.
        dlg.set_InitialArgument(l.definition);
        dlg.set_OptionalArgument(l.insertFlag);
        // The button is looked up by its object name, so renaming it in the dialog would leave it
        // visible here without any error.
        if (!l.showAll)
            if (auto* all = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll")))
                all->hide();
        // The flag is shared by the desktop, so it is cleared right before the dialog runs; a true
        // left by an earlier one could otherwise be taken for the outcome of this list.
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
    } catch (const std::exception& e) {
        // An exception from building or running the dialog ends as an error message, and the
        // calling form carries on.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

}  // namespace accountlookups
