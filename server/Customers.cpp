// Customers and vendors: the master row, the record's free-text memo in a table of its own
// and, on request, a first ship-to address, all in the posting's one transaction, so that a
// failure of the memo or ship-to row undoes the master row and its number too.
#include "base/Clock.h"
#include "server/Posting.h"
#include "server/PostingRights.h"

namespace {

// Saves customers and vendors through one routine, postMaster, which is steered by this
// description of the kind. The flag picks the list of columns to copy, and the memo table says
// where the free text goes. Within the posting the master row is filled, stamped and saved first;
// the memo row and the optional ship-to row follow and are tied to it by ctx.number. Input stamps
// are written only when a record is added, modified stamps only when it is edited.
struct MasterKind {
    Posting::Setup setup;
    QString memoTable;
    bool customer;
};

MasterKind customerKind() {
    MasterKind k;
    k.setup.table = QStringLiteral("customer");
    k.setup.keyColumn = QStringLiteral("uid");
    k.setup.numberSource = QStringLiteral("no_customer");
    k.setup.keyCaption = QStringLiteral("Customer No.");
    k.setup.formCaption = QStringLiteral("Customer Maintenance");
    k.memoTable = QStringLiteral("m_cust");
    k.customer = true;
    return k;
}

MasterKind vendorKind() {
    MasterKind k;
    k.setup.table = QStringLiteral("vendor");
    k.setup.keyColumn = QStringLiteral("uid");
    k.setup.numberSource = QStringLiteral("no_vendor");
    k.setup.keyCaption = QStringLiteral("Vendor No.");
    k.setup.formCaption = QStringLiteral("Vendor Maintenance");
    k.memoTable = QStringLiteral("m_vend");
    k.customer = false;
    return k;
}

void copyCustomerColumns(Posting::Context& ctx, const Recordset& rec) {
    ctx.copy(rec, {QStringLiteral("uname"),
                   QStringLiteral("address1"),
                   QStringLiteral("address2"),
                   QStringLiteral("City"),
                   QStringLiteral("St"),
                   QStringLiteral("Zip"),
                   QStringLiteral("country"),
                   QStringLiteral("shipto"),
                   QStringLiteral("shipvia"),
                   QStringLiteral("routeno"),
                   QStringLiteral("Contact"),
                   QStringLiteral("contact2"),
                   QStringLiteral("tel"),
                   QStringLiteral("tel2"),
                   QStringLiteral("Fax"),
                   QStringLiteral("Email"),
                   QStringLiteral("Terms"),
                   QStringLiteral("creditlimit"),
                   QStringLiteral("credithold"),
                   QStringLiteral("creditholdreference"),
                   QStringLiteral("creditholddatetime"),
                   QStringLiteral("creditholdby")});
    // The record's field is called salesman and the column salesperson, so it cannot go through
    // the copy by name.
    ctx.row.setValue(u"salesperson", rec.value(u"salesman"));
    ctx.copy(rec,
             {QStringLiteral("pricelevel"), QStringLiteral("DcPercent"), QStringLiteral("since"),
              QStringLiteral("taxrate"), QStringLiteral("taxexempt"), QStringLiteral("onorder"),
              QStringLiteral("Custom1"), QStringLiteral("Custom2"), QStringLiteral("custom3"),
              QStringLiteral("custom4"), QStringLiteral("custom5")});
    // Set only when the customer is added, with a missing value stored as false. An edit does not
    // touch it, whatever the record holds.
    if (ctx.adding)
        ctx.row.setValue(u"addedinshow", !rec.isNull(u"addedinshow") && rec.toBool(u"addedinshow"));
}

void copyVendorColumns(Posting::Context& ctx, const Recordset& rec) {
    ctx.copy(rec, {QStringLiteral("uname"), QStringLiteral("address1"), QStringLiteral("address2"),
                   QStringLiteral("City"), QStringLiteral("St"), QStringLiteral("Zip"),
                   QStringLiteral("country"), QStringLiteral("shipto"), QStringLiteral("shipvia"),
                   QStringLiteral("defglacct"), QStringLiteral("ckmemo"), QStringLiteral("Contact"),
                   QStringLiteral("contact2"), QStringLiteral("tel"), QStringLiteral("tel2"),
                   QStringLiteral("Fax"), QStringLiteral("Email"), QStringLiteral("Terms")});
    // Renamed on the way in, as for customers.
    ctx.row.setValue(u"salesperson", rec.value(u"salesman"));
    ctx.copy(rec, {QStringLiteral("pricelevel"), QStringLiteral("since"), QStringLiteral("Custom1"),
                   QStringLiteral("Custom2"), QStringLiteral("custom3")});
    // Vendors carry no credit or tax terms; every save resets them.
    ctx.row.setValue(u"creditlimit", 0);
    ctx.row.setValue(u"taxrate", 0.0);
    ctx.row.setValue(u"taxexempt", QString());
}

// An edit leaves the input stamp as it was first written and takes its modified stamp from the
// record as given.
void copyStamps(Posting::Context& ctx, const Recordset& rec) {
    if (ctx.adding) {
        // The input stamp is the server's clock, not the workstation's.
        const QDateTime now = Clock::now();
        // Date and time come from one reading of the clock and are stored apart: an entry made at
        // 14:05 gets that day at 00:00 as inputdate and 14:05 as inputtime.
        ctx.row.setValue(u"inputdate", QDateTime(now.date(), QTime(0, 0)));
        ctx.row.setValue(u"inputtime", now.time());
        ctx.copy(rec, {QStringLiteral("inputby")});
    } else {
        ctx.copy(rec, {QStringLiteral("modifieddate"), QStringLiteral("modifiedtime"),
                       QStringLiteral("modifiedby")});
    }
}

// One memo row per master record; a row left behind by a deleted record of the same number
// is reused rather than doubled.
void writeMemo(Posting::Context& ctx, const QString& memoTable, const Recordset& rec) {
    Recordset memo = ctx.db.openTable(memoTable, QStringLiteral("uid = ?"), {ctx.number});
    // An existing row already carries the number and is simply overwritten; only a new one needs
    // uid set.
    if (memo.eof()) {
        memo.addNew();
        memo.setValue(u"uid", ctx.number);
    }
    // The record's field is comment, the column memo. An empty comment is written too, so clearing
    // the text on a form also clears the stored memo.
    memo.setValue(u"memo", rec.text(u"comment"));
    memo.update();
}

// The record's first ship-to address. It has no register number of its own: documents find
// it by customer number and ship-to name.
void writeFirstShipTo(Posting::Context& ctx, const Recordset& rec) {
    // Adds a row on each call; whether one is wanted is decided by the caller through
    // argAddShipTo.
    Recordset shipto = ctx.db.openForAdd(QStringLiteral("shipto"));
    shipto.addNew();
    shipto.setValue(u"custno", ctx.number);
    // The same shipto value is copied into the master row, so the name there and the name of this
    // address agree when both are saved.
    shipto.setValue(u"shiptoname", rec.value(u"shipto"));
    shipto.setValue(u"address1", rec.value(u"shiptoaddress1"));
    shipto.setValue(u"address2", rec.value(u"shiptoaddress2"));
    shipto.setValue(u"City", rec.value(u"shiptocity"));
    shipto.setValue(u"State", rec.value(u"shiptost"));
    shipto.setValue(u"Zip", rec.value(u"shiptozip"));
    shipto.setValue(u"country", rec.value(u"shiptocountry"));
    shipto.setValue(u"Contact", rec.value(u"shiptocontact"));
    shipto.setValue(u"tel", rec.value(u"shiptotel"));
    shipto.setValue(u"Fax", rec.value(u"shiptofax"));
    shipto.setValue(u"storename", rec.value(u"shiptostorename"));
    shipto.update();
}

// The number is passed by reference through to the posting. The lambda also holds the record and
// the kind by reference, so both must outlive the run, as the callers' arguments do.
QString postMaster(clsServer& server, const MasterKind& kind, QString& argUnique, int argdbFlag,
                   const Recordset& rec, bool argAddShipTo) {
    return Posting::run(server, kind.setup, argUnique, argdbFlag, rec, [&](Posting::Context& ctx) {
        if (kind.customer)
            copyCustomerColumns(ctx, rec);
        else
            copyVendorColumns(ctx, rec);
        copyStamps(ctx, rec);
        // The master row is saved before the rows that depend on its number.
        ctx.saveRow();
        writeMemo(ctx, kind.memoTable, rec);
        // Depends on the argument alone, so an edit can add an address as well as a new record
        // can.
        if (argAddShipTo)
            writeFirstShipTo(ctx, rec);
    });
}

}  // namespace

QString clsServer::Update_Customer(QString& argUnique, int argdbFlag, const Recordset& rstBlank,
                                   bool argAddShipTo) {
    // Created here and not in postMaster, because __func__ there would give postMaster's name for
    // customers and vendors alike.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return postMaster(*this, customerKind(), argUnique, argdbFlag, rstBlank, argAddShipTo);
}

QString clsServer::Update_Vendor(QString& argUnique, int argdbFlag, const Recordset& rstBlank,
                                 bool argAddShipTo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // The kind is a temporary that lasts until postMaster has returned, long enough for the
    // references held to it.
    return postMaster(*this, vendorKind(), argUnique, argdbFlag, rstBlank, argAddShipTo);
}
