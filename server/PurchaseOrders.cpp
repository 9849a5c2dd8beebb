// Purchase orders: the header, its lines and the items' on-order quantity (onpo) in one
// transaction. A line keeps on order its qremain: qord on a new order, qbord on a back order;
// cancel and void take off exactly that measure, so onpo always agrees with the open orders.
#include "base/Clock.h"
#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/PurchaseLines.h"

namespace {

const QString kOrderCaption = QStringLiteral("Purchase Order No.");

// Entry, cancel and void share this one setup, so all three work on the same po row by invno and
// take their captions from one place.
Posting::Setup orderSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("po");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_purchaseorder");
    s.keyCaption = kOrderCaption;
    s.formCaption = QStringLiteral("Purchase Order Entry");
    return s;
}

// Which quantity counts as on order depends on the order's type, not on the line alone. With qord
// 10 and qbord 4, a new order keeps 10 on order and a back order keeps 4. Code that adds to onpo
// and code that takes it off must both measure through here with the same type, or the item drifts
// from its lines.
double onOrder(bool backOrder, double qord, double qbord) {
    return backOrder ? qbord : qord;
}

// onpo of the line's item cell moves by delta; the item must exist.
void moveOnOrder(Connection& db, const QString& item, const QString& row, const QString& col,
                 double delta) {
    // The change is made in SQL on the stored value, so nothing read earlier can overwrite it, and
    // a null onpo counts as 0. The row count doubles as the existence check, so the usual case
    // needs no separate look-up.
    const int rows = db.execute(QStringLiteral("UPDATE item SET onpo = COALESCE(onpo, 0) + ? "
                                               "WHERE uid = ? AND itemrow = ? AND itemcol = ?"),
                                {delta, item, row, col});
    if (rows == 0)
        Posting::requireItem(db, item, row, col);  // refuses with the item message
}

// Header columns taken from the frame's row under the same names. payflag is among them, so an
// edit has to put the stored state back after the copy. orddate, taxrate and commission are absent
// and are set one by one in Update_PurchaseOrder.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),     QStringLiteral("badressname"), QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),  QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),       QStringLiteral("bcountry"),    QStringLiteral("invdate"),
    QStringLiteral("canceldate"), QStringLiteral("freight"),     QStringLiteral("tax"),
    QStringLiteral("amount"),     QStringLiteral("dc"),          QStringLiteral("dcamtentered"),
    QStringLiteral("tdcpercent"), QStringLiteral("balance"),     QStringLiteral("total"),
    QStringLiteral("payflag"),    QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid"),     QStringLiteral("sadressname"), QStringLiteral("saddress1"),
    QStringLiteral("saddress2"),  QStringLiteral("scity"),       QStringLiteral("sstate"),
    QStringLiteral("szip"),       QStringLiteral("scountry"),    QStringLiteral("Memo"),
    QStringLiteral("Terms"),      QStringLiteral("salesman"),    QStringLiteral("shipvia"),
    QStringLiteral("ordtype"),    QStringLiteral("ordstatus"),   QStringLiteral("custpo"),
    QStringLiteral("fob"),        QStringLiteral("remark")};

// A new order type re-measures every stored line: onpo moves from the old measure to the new.
void remeasure(Connection& db, const QString& number, bool backOrder) {
    // Runs before the edited lines are compared, and covers every stored line, including those the
    // edit leaves untouched. backOrder is the new type; the old measure is found by negating it,
    // so a call without a change of type would shift onpo wrongly.
    const Recordset lines =
        db.query(QStringLiteral("SELECT autonum, itemno, rowtext, coltext, qord, qbord FROM "
                                "podetail WHERE invno = ?") +
                     db.lockingRead(),
                 {number});
    for (Recordset l = lines; !l.eof(); l.moveNext()) {
        const double qord = l.toDouble(u"qord"), qbord = l.toDouble(u"qbord");
        // For qord 10 and qbord 4, going from new order to back order gives now = 4 and moves onpo
        // by 4 - 10 = -6; the other way round it moves by +6.
        const double now = onOrder(backOrder, qord, qbord);
        moveOnOrder(db, l.text(u"itemno"), l.text(u"rowtext"), l.text(u"coltext"),
                    now - onOrder(!backOrder, qord, qbord));
        // qremain is stored alongside, so that the line shows the same measure that onpo has just
        // been moved to.
        db.execute(QStringLiteral("UPDATE podetail SET qremain = ? WHERE autonum = ?"),
                   {now, l.text(u"autonum")});
    }
}

// The order as it stands inside the transaction: the row the frame opened was read before
// it began, and a receipt may have changed the order's state or type since.
Recordset lockedOrder(Connection& db, const QString& number) {
    // Reads the whole row because the void copies every field of it to the archive. An order that
    // is gone by now is refused here, so callers may use the result without testing for eof.
    Recordset r =
        db.query(QStringLiteral("SELECT * FROM po WHERE invno = ?") + db.lockingRead(), {number});
    if (r.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

// Callers pass a payflag other than 0: 4 reads as cancelled, 3 as completed, and whatever else
// remains as closed. The argument what is a past participle that completes the sentence, such as
// "edited".
QString stateText(const QString& number, int payflag, const QString& what) {
    const QString state = payflag == 4   ? QStringLiteral("cancelled")
                          : payflag == 3 ? QStringLiteral("completed")
                                         : QStringLiteral("closed");
    return QStringLiteral("Purchase Order No : ") + number + QStringLiteral(" has been ") + state +
           QStringLiteral(" and cannot be ") + what + QStringLiteral(" !");
}

// Shared by cancel and void, and called in both before the first write. A remainder of either sign
// counts as unapplied.
void refuseDeposit(const Recordset& order, const QString& number) {
    if (!order.money(u"prepaymentremain").isZero())
        throw Posting::Refusal(
            QStringLiteral("There's a unapplied deposit/prepayment for this Purchase Order No. "
                           ": ") +
            number +
            QStringLiteral(" ! Please remove the Purchase Order No. from Vendor "
                           "Deposit/Prepayment Entry then try again!"));
}

// Every line of the order with the item cell it names; onpo loses what the line keeps on
// order. A line whose item cell no longer exists has nothing on order to take back.
template <typename PerLine>
void forEachLine(Connection& db, const QString& number, PerLine perLine) {
    // The lines are fetched with the locking read, since the quantities handed to perLine decide
    // how much comes off onpo.
    const Recordset lines = db.query(QStringLiteral("SELECT autonum, itemno, rowtext, coltext, "
                                                    "qord, qbord FROM podetail WHERE invno = ?") +
                                         db.lockingRead(),
                                     {number});
    for (Recordset l = lines; !l.eof(); l.moveNext())
        perLine(l);
}

// Unlike moveOnOrder, this ignores the row count, so a line whose item cell has been deleted does
// not stop a cancel or a void. The quantity is passed as a positive number and subtracted in the
// statement.
void takeOffOrder(Connection& db, const Recordset& l, bool backOrder) {
    db.execute(QStringLiteral("UPDATE item SET onpo = COALESCE(onpo, 0) - ? WHERE uid = ? AND "
                              "itemrow = ? AND itemcol = ?"),
               {onOrder(backOrder, l.toDouble(u"qord"), l.toDouble(u"qbord")), l.text(u"itemno"),
                l.text(u"rowtext"), l.text(u"coltext")});
}

}  // namespace

// Adds or edits an order. The steps depend on their order: the stored header is locked, a changed
// type is re-measured, the header is saved, and then each line takes its old measure off onpo and
// puts its new one on. A refusal thrown on the way ends the posting at that point.
QString clsServer::Update_PurchaseOrder(QString& argUnique, int argdbFlag,
                                        const Recordset& rsHeader, const Recordset& rsDetail,
                                        int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Posting::run(
        *this, orderSetup(), argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            const bool backOrder = rsHeader.toInt(u"ordtype") != 0;
            // The order as it stands inside the transaction: a receipt may have changed its
            // state or type since the frame read the row.
            const Recordset locked = ctx.adding ? Recordset() : lockedOrder(ctx.db, ctx.number);
            // A new order has no stored row, so its state is taken as 0 and locked stays empty;
            // the reads of locked below are therefore guarded by ctx.adding.
            const int storedPayflag = ctx.adding ? 0 : locked.toInt(u"payflag");
            Posting::lockItemCells(ctx, rsDetail, QStringLiteral("podetail"));
            if (!ctx.adding) {
                // Cancelling has already taken the open quantities off onpo, so editing such an
                // order would take them off a second time. The other states pass this test and can
                // be edited.
                if (storedPayflag == 4)
                    throw Posting::Refusal(
                        stateText(ctx.number, storedPayflag, QStringLiteral("edited")));
                // Must come before the line loop. The loop takes stored lines off by the new type,
                // which is correct once onpo has been brought to that measure. Without this step,
                // a line with qord 10 and qbord 4 turned into a back order would lose 4 where 10
                // had been counted.
                if ((locked.toInt(u"ordtype") != 0) != backOrder)
                    remeasure(ctx.db, ctx.number, backOrder);
            }
            thread_local KeptLayout<ColumnMap> keptHeader;
            ctx.copy(rsHeader, kHeaderColumns, keptHeader);
            // An edit keeps the order's state: the receipts, the cancel and the void set it.
            if (!ctx.adding)
                ctx.row.setValue(u"payflag", storedPayflag);
            // The copy above does not fill these columns: the order date comes from the frame's
            // shipdate, and the two rates are fixed at 0 for a purchase order.
            ctx.row.setValue(u"orddate", rsHeader.value(u"shipdate"));
            ctx.row.setValue(u"taxrate", 0.0);
            ctx.row.setValue(u"commission", 0.0);
            ctx.saveRow();

            Recordset lines = rsDetail;
            Recordset added = ctx.db.openForAdd(QStringLiteral("podetail"));
            std::optional<PurchaseLineWriter> addLine;
            // A new order numbers its lines from 0, while an edit starts from the last number the
            // caller passed in.
            int counter = ctx.adding ? 0 : argLastAutoNo;
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                const auto action = Posting::classifyLine(ctx.adding, lines, ctx.number, counter);
                if (action.kind == Posting::LineAction::Skip)
                    continue;
                const QString item = lines.text(u"itemno"), row = lines.text(u"rowtext"),
                              col = lines.text(u"coltext");
                // What the line will keep on order after this posting, measured by the type being
                // saved. It goes both to onpo and to the line writer, which is what keeps the two
                // equal.
                const double remain =
                    action.kind == Posting::LineAction::Remove
                        ? 0.0
                        : onOrder(backOrder, lines.toDouble(u"qord"), lines.toDouble(u"qbord"));
                if (action.kind == Posting::LineAction::Add) {
                    moveOnOrder(ctx.db, item, row, col, remain);
                    // addLine is built on the first added line, because it needs a line and the
                    // opened podetail recordset; later lines reuse it. An edit without added lines
                    // never builds it.
                    added.addNew();
                    // Nothing is received yet on a line an edit adds.
                    if (!addLine)
                        addLine.emplace(lines, added);
                    addLine->write(added, lines, ctx.number, action.autonum, remain,
                                   ctx.adding ? std::nullopt : std::optional<double>(0.0), false);
                    continue;
                }
                // The key is matched together with the order number, so an autonum that belongs to
                // another order finds nothing and is refused instead of changing that order's
                // line.
                Recordset stored = ctx.db.openTable(QStringLiteral("podetail"),
                                                    QStringLiteral("autonum = ? AND invno = ?"),
                                                    {action.autonum, ctx.number});
                if (stored.eof())
                    throw Posting::Refusal(Posting::kNotFoundUpdate);
                // The stored line's item keeps its old measure; a changed item takes the new one.
                moveOnOrder(
                    ctx.db, stored.text(u"itemno"), stored.text(u"rowtext"),
                    stored.text(u"coltext"),
                    -onOrder(backOrder, stored.toDouble(u"qord"), stored.toDouble(u"qbord")));
                // The stored measure has been taken off onpo just above, so a removed line needs
                // nothing more than its deletion.
                if (action.kind == Posting::LineAction::Remove) {
                    stored.deleteRecord();
                    continue;
                }
                // Together with the move above, this gives the net change. For an unchanged item
                // on a new order, 10 edited to 12 moves onpo by -10 + 12 = +2. If the item was
                // changed too, the old cell loses 10 and the new cell gains 12.
                moveOnOrder(ctx.db, item, row, col, remain);
                // What the line received is the receipts' own.
                writePurchaseLine(stored, lines, ctx.number, action.autonum, remain,
                                  stored.toDouble(u"qshp"));
            }
        });
}

QString clsServer::Update_PurchaseOrderCancel(const QString& argUnique, const QString& argVoidMemo,
                                              const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, orderSetup(), argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            // State, deposit and type are all judged from this locked row, not from anything the
            // caller passes.
            const Recordset stored = lockedOrder(ctx.db, ctx.number);
            const int payflag = stored.toInt(u"payflag");
            // Cancelling needs payflag 0. A second cancel is refused here, so the quantities
            // cannot come off onpo twice.
            if (payflag != 0)
                throw Posting::Refusal(stateText(ctx.number, payflag, QStringLiteral("cancelled")));
            refuseDeposit(stored, ctx.number);
            const bool backOrder = stored.toInt(u"ordtype") != 0;
            // The qbord update and the taking off do not disturb each other: qbord is rewritten
            // just for a new order, whose measure is qord. With qord 10, qbord becomes 10 and onpo
            // drops by 10. A back order with qbord 4 keeps that 4, and onpo drops by 4.
            forEachLine(ctx.db, ctx.number, [&](const Recordset& l) {
                // A new order's whole quantity is what the cancel leaves unfilled.
                if (!backOrder)
                    ctx.db.execute(QStringLiteral("UPDATE podetail SET qbord = qord WHERE "
                                                  "autonum = ?"),
                                   {l.text(u"autonum")});
                takeOffOrder(ctx.db, l, backOrder);
            });
            const QDateTime now = Clock::now();
            if (ctx.db.execute(QStringLiteral("UPDATE po SET payflag = 4, inputdate = ?, "
                                              "inputtime = ?, userid = ?, memo = ? WHERE "
                                              "invno = ?"),
                               {now.date(), now.time(), argUserId, argVoidMemo, ctx.number}) != 1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}

QString clsServer::Update_PurchaseOrderVoid(const QString& argUnique, const QString& argVoidMemo,
                                            const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, orderSetup(), argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            // One received line is enough to refuse, hence the limit of one row. The test looks at
            // qshp and not at payflag, so a partly received order that was later cancelled is
            // refused too.
            if (!ctx.db
                     .query(QStringLiteral("SELECT qshp FROM podetail WHERE invno = ? AND "
                                           "qshp <> 0") +
                                sql::limit(1),
                            {ctx.number})
                     .eof())
                throw Posting::Refusal(QStringLiteral(
                    "Purchase Order with a invoice/items receipt history can't be voided! If "
                    "you want to cancel the remaining quantity for this Purchase Order then "
                    "click 'Cancel Order' button to cancel the Purchase Order!"));
            const Recordset stored = lockedOrder(ctx.db, ctx.number);
            refuseDeposit(stored, ctx.number);

            // The order row is archived before anything is deleted. Fields are copied by name from
            // whatever po holds, so a column added to po is also handed to povoid. The void stamp
            // follows the copy, so the copy cannot overwrite it.
            Recordset archive = ctx.db.openForAdd(QStringLiteral("povoid"));
            archive.addNew();
            for (const FieldDef& f : stored.fields())
                archive.setValue(f.name, stored.value(f.name));
            Posting::stampVoid(archive, argVoidMemo, argUserId);
            archive.update();

            // A cancelled order gave its open quantities back when it was cancelled.
            const bool cancelled = stored.toInt(u"payflag") == 4;
            const bool backOrder = stored.toInt(u"ordtype") != 0;
            forEachLine(ctx.db, ctx.number, [&](const Recordset& l) {
                // With qord 10 on a new order, the cancel took 10 off onpo and left qbord at 10.
                // Taking the line off again here would put onpo 10 too low.
                if (!cancelled)
                    takeOffOrder(ctx.db, l, backOrder);
            });
            // The lines go after forEachLine, which still needs to read them for their quantities.
            ctx.db.execute(QStringLiteral("DELETE FROM podetail WHERE invno = ?"), {ctx.number});
            // The header must go as exactly one row; otherwise the void is refused.
            if (ctx.db.execute(QStringLiteral("DELETE FROM po WHERE invno = ?"), {ctx.number}) != 1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}
