// Receipts (purchase invoices of kind "INV", apinvflag 0): goods, the vendor's invoice or
// both against a purchase order. Each line's effects on the order line and the item cell are
// ReceiptEffects; this file is the frame around them: number, closing rule, header, lines,
// the order's header and the locks, all in one transaction.
#include <QSet>

#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/PurchaseLines.h"
#include "server/ReceiptEffects.h"

namespace {

// Posts, edits and voids receipts stored in poinv and poinvdetail. Both public methods read the
// receipt and its order with locking reads, turn the status into a set of actions, and send each
// line through applyLine as an old and a new quantity. Additions, edits, removals and voids
// therefore differ mainly in which of the two quantities is filled. The order's header is
// refreshed only after the lines are through, and its lock is given back after that. A refusal is
// thrown, so it ends the posting at any step.
const QString kOrderCaption = QStringLiteral("Purchase Order No.");
const QString kReceiptForm = QStringLiteral("P/O Invoice Entry");

// Describes poinv to the shared posting frame. Adding or editing and voiding differ only in the
// captions they pass; the void passes an empty lock caption.
Posting::Setup receiptSetup(const QString& keyCaption, const QString& lockCaption) {
    Posting::Setup s;
    s.table = QStringLiteral("poinv");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_purchaseinvoice");
    s.keyCaption = keyCaption;
    s.lockCaption = lockCaption;
    s.formCaption = kReceiptForm;
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    s.apRelated = true;
    return s;
}

// poinv holds other kinds of documents too, so both the type, in any case of letters, and
// apinvflag must match before a row is treated as a receipt.
bool isReceipt(const Recordset& row) {
    return row.textView(u"type").compare(QLatin1String("INV"), Qt::CaseInsensitive) == 0 &&
           row.toInt(u"apinvflag") == 0;
}

// Columns taken from the caller's header under the same name. Those the posting decides itself,
// such as sono, type, balance, payflag and versionstamp, are left out on purpose: a column added
// here is stored just as the caller sent it.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),       QStringLiteral("badressname"),  QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),    QStringLiteral("bcity"),        QStringLiteral("bstate"),
    QStringLiteral("bzip"),         QStringLiteral("bcountry"),     QStringLiteral("sadressname"),
    QStringLiteral("saddress1"),    QStringLiteral("saddress2"),    QStringLiteral("scity"),
    QStringLiteral("sstate"),       QStringLiteral("szip"),         QStringLiteral("scountry"),
    QStringLiteral("invdate"),      QStringLiteral("duedate"),      QStringLiteral("dcdate"),
    QStringLiteral("eta"),          QStringLiteral("datereceived"), QStringLiteral("freight"),
    QStringLiteral("tax"),          QStringLiteral("amount"),       QStringLiteral("dc"),
    QStringLiteral("dcamtentered"), QStringLiteral("tdcpercent"),   QStringLiteral("total"),
    QStringLiteral("inputdate"),    QStringLiteral("inputtime"),    QStringLiteral("userid"),
    QStringLiteral("Memo"),         QStringLiteral("Terms"),        QStringLiteral("salesman"),
    QStringLiteral("shipvia"),      QStringLiteral("ordtype"),      QStringLiteral("ordstatus"),
    QStringLiteral("custpo"),       QStringLiteral("fob"),          QStringLiteral("remark")};

// Reads the order's header with a locking read, so its payflag and versionstamp can be relied on
// until the posting ends. The result may be empty; callers check eof() before they use it.
Recordset readOrder(Connection& db, const QString& number) {
    return db.query(QStringLiteral("SELECT invno, payflag, ordtype, versionstamp FROM po WHERE "
                                   "invno = ?") +
                        db.lockingRead(),
                    {number});
}

// Gives back the lock on the order. A non-empty answer is the text of a refusal and is thrown, so
// a posting whose order lock cannot be released fails as a whole.
void releaseOrderLock(clsServer& server, const QString& number) {
    const QString answer = server.Sets_LockWithoutOpenConn(QStringLiteral("po"), kOrderCaption,
                                                           kReceiptForm, number, 2, {}, {});
    if (!answer.isEmpty())
        throw Posting::Refusal(answer);
}

// The stored receipt as it stands inside the transaction (the frame read its row before).
Recordset lockedReceipt(Connection& db, const QString& number) {
    Recordset r = db.query(QStringLiteral("SELECT * FROM poinv WHERE invno = ?") + db.lockingRead(),
                           {number});
    // A number that belongs to another kind of purchase invoice is refused just like one that does
    // not exist.
    if (r.eof() || !isReceipt(r))
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

Money moneyOf(const Recordset& r, QStringView column) {
    return Money::fromDouble(r.toDouble(column));
}

}  // namespace

// Adds a receipt or edits a stored one. The order is checked first, then the header is saved, the
// lines are applied, and last the order is refreshed. On an edit the old quantities, prices and
// order number come from the database, not from the caller.
QString clsServer::Update_PurchaseInvoice(QString& argUnique, int argdbFlag,
                                          const Recordset& rsHeader, const Recordset& rsDetail,
                                          int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup = receiptSetup(QStringLiteral("Invoice Register No."),
                                              QStringLiteral("P/O Invoice Register."));
    return Posting::run(*this, setup, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
        using namespace ReceiptEffects;
        // The receipt as it was before this posting.
        const Recordset storedHeader = ctx.adding ? Recordset() : lockedReceipt(ctx.db, ctx.number);
        // The order a receipt fills is settled when it is added.
        const QString orderNo = ctx.adding ? rsHeader.text(u"sono") : storedHeader.text(u"sono");
        Order order;
        // An edit starts from the receipt's own stamp, to be compared with the order's; an
        // addition replaces the 0 with the order's stamp plus 1.
        int stamp = ctx.adding ? 0 : storedHeader.toInt(u"versionstamp");
        if (!orderNo.isEmpty()) {
            const Recordset po = readOrder(ctx.db, orderNo);
            // An order row that is gone counts as payflag 0. Only an addition is refused for it;
            // an edit goes on with order.number empty and so skips the refresh and the lock
            // release at the end.
            const int payflag = po.eof() ? 0 : po.toInt(u"payflag");
            if (ctx.adding && po.eof())
                throw Posting::Refusal(QStringLiteral("Purchase Order No : ") + orderNo +
                                       QStringLiteral(" not found !"));
            // A completed or cancelled order takes no new receipts, but receipts it already has
            // can still be edited.
            if (ctx.adding && payflag != 0)
                throw Posting::Refusal(
                    QStringLiteral("Purchase Order No : ") + orderNo +
                    (payflag == 4 ? QStringLiteral(" has been cancelled")
                                  : QStringLiteral(" has been completed")) +
                    QStringLiteral(" and cannot process for this purchase order !"));
            if (!po.eof()) {
                order.number = orderNo;
                order.ordtype = po.toInt(u"ordtype");
                // Only the order's latest receipt may move its back orders; a cancelled
                // order's open rest went off onpo with the cancel.
                order.mayChange =
                    payflag != 4 && (ctx.adding || po.toInt(u"versionstamp") == stamp);
                if (ctx.adding)
                    stamp = po.toInt(u"versionstamp") + 1;
            }
        }

        openAsBackOrder(ctx.db, order);
        const int newStatus = rsHeader.toInt(u"ordstatus");
        // The actions follow from the step between the old and the new status; a new receipt
        // counts as coming from status 0.
        const Actions actions = forPosting(
            ctx.adding, storedHeader.eof() ? 0 : storedHeader.toInt(u"ordstatus"), newStatus);

        // One layout per thread is kept from call to call, so threads need no lock to share it.
        thread_local KeptLayout<ColumnMap> keptHeader;
        ctx.copy(rsHeader, kHeaderColumns, keptHeader);
        // On an edit this writes back the stored order number, whatever sono the caller sent.
        ctx.row.setValue(u"sono", orderNo);
        // The names differ, so this column cannot go through kHeaderColumns.
        ctx.row.setValue(u"orddate", rsHeader.value(u"shipdate"));
        ctx.row.setValue(u"type", QStringLiteral("INV"));
        ctx.row.setValue(u"apinvflag", 0);
        ctx.row.setValue(u"taxrate", 0.0);
        ctx.row.setValue(u"commission", 0.0);
        // An edit keeps what was paid: the balance moves by the change of the total.
        const Money balance =
            (ctx.adding ? rsHeader.money(u"balance")
                        : storedHeader.money(u"balance") + rsHeader.money(u"total") -
                              storedHeader.money(u"total"))
                .openBalance();
        // With a stored total of 100 and a balance of 40, 60 has been settled. A new total of 120
        // gives 40 + 120 - 100 = 60 still open; a new total of 60 gives 0, and payflag becomes 3.
        ctx.row.setValue(u"balance", QVariant::fromValue(balance));
        ctx.row.setValue(u"payflag", balance.isZero() ? 3 : 0);
        // If the order stands at 4, the new receipt gets 5. An edit leaves the stamp alone: once a
        // later receipt has taken 6, this one no longer equals the order's stamp and may not move
        // back orders.
        if (ctx.adding && !order.number.isEmpty())
            ctx.row.setValue(u"versionstamp", stamp);
        ctx.saveRow();

        // The cells are locked for the whole set of lines before the first applyLine changes one.
        Posting::lockItemCells(ctx, rsDetail, QStringLiteral("poinvdetail"));
        // The cursor has to move and rsDetail is const, so the loop walks its own Recordset.
        Recordset lines = rsDetail;
        Recordset added = ctx.db.openForAdd(QStringLiteral("poinvdetail"));
        // Built at the first added line, once addNew has been called; an edit without new lines
        // never needs it.
        std::optional<PurchaseLineWriter> addLine;
        int counter = ctx.adding ? 0 : argLastAutoNo;
        // The lines an edit wrote; only an edit looks at them afterwards.
        QSet<QString> moved;
        // The form's text fields, found once for all its lines.
        const FieldAt itemNo(lines, u"itemno"), rowText(lines, u"rowtext"),
            colText(lines, u"coltext"), soautonum(lines, u"soautonum");
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const auto action = Posting::classifyLine(ctx.adding, lines, ctx.number, counter);
            // Skipped before it is noted in moved, so a stored line that was not changed is still
            // found by the status pass below.
            if (action.kind == Posting::LineAction::Skip)
                continue;
            // Upper case here and in the lookup below, so that the case of the letters cannot make
            // a written line look untouched.
            if (!ctx.adding)
                moved.insert(action.autonum.toUpper());
            Line line;
            line.item = itemNo.text(lines);
            line.row = rowText.text(lines);
            line.col = colText.text(lines);
            // nq and nu are the new quantity and price, oq and ou the stored ones. For an added
            // line the old pair stays as constructed.
            line.q.nq = lines.toDouble(u"qshp");
            line.q.nu = moneyOf(lines, u"unit");
            line.backOrder = lines.toDouble(u"qbord");
            // Only a new receipt takes the key of the order line from the caller.
            if (ctx.adding)
                line.orderLineKey = soautonum.text(lines);
            Recordset stored;
            if (action.kind != Posting::LineAction::Add) {
                // Searching by invno as well keeps an autonum from reaching a line of another
                // receipt.
                stored = ctx.db.openTable(QStringLiteral("poinvdetail"),
                                          QStringLiteral("autonum = ? AND invno = ?"),
                                          {action.autonum, ctx.number});
                if (stored.eof())
                    throw Posting::Refusal(Posting::kNotFoundUpdate);
                line.q.oq = stored.toDouble(u"qshp");
                line.q.ou = moneyOf(stored, u"unit");
                const bool sameCell =
                    stored.textView(u"itemno").compare(line.item, Qt::CaseInsensitive) == 0 &&
                    stored.textView(u"rowtext").compare(line.row, Qt::CaseInsensitive) == 0 &&
                    stored.textView(u"coltext").compare(line.col, Qt::CaseInsensitive) == 0;
                // A removal needs no such split, since it takes the stored cell below anyway.
                if (!sameCell && action.kind == Posting::LineAction::Rewrite) {
                    // Another item on a stored line: the stored quantity leaves the old
                    // item's cell and order line, the new one enters the new item's.
                    Line old;
                    old.item = stored.text(u"itemno");
                    old.row = stored.text(u"rowtext");
                    old.col = stored.text(u"coltext");
                    old.q.oq = line.q.oq;
                    old.q.ou = line.q.ou;
                    applyLine(ctx.db, order, old, actions, false);
                    // If 5 of item A become 8 of item B, A has just been given its 5 back. B must
                    // now go from 0 to 8; with the old 5 left in place it would be moved by 3
                    // only.
                    line.q.oq = 0;
                    line.q.ou = Money();
                }
            }
            if (action.kind == Posting::LineAction::Remove) {
                // A removed line gives what it received back to the order line's back order.
                line.item = stored.text(u"itemno");
                line.row = stored.text(u"rowtext");
                line.col = stored.text(u"coltext");
                line.q.nq = 0;
                // The caller's back order figure must not reach the order line of a removed line.
                line.backOrder.reset();
                applyLine(ctx.db, order, line, actions, false);
                stored.deleteRecord();
                continue;
            }
            // The last argument is true only for lines of a new receipt; a line added during an
            // edit passes false, as do removals and voids.
            applyLine(ctx.db, order, line, actions, ctx.adding);
            if (action.kind == Posting::LineAction::Add) {
                added.addNew();
                if (!addLine)
                    addLine.emplace(lines, added);
                addLine->write(added, lines, ctx.number, action.autonum, std::nullopt, std::nullopt,
                               false);
            } else {
                // A rewritten line keeps its row and its autonum.
                writePurchaseLine(stored, lines, ctx.number, action.autonum);
            }
        }
        // A new status moves the lines it did not touch as well: what they received leaves
        // stock for transit or the other way round, so both keep agreeing with the receipts.
        if (!ctx.adding && (actions.stock == Action::Reverse || actions.stock == Action::Apply)) {
            // Read after the loop, so removed lines are already gone, while added and rewritten
            // ones are passed over through moved.
            const Recordset untouched = ctx.db.query(
                QStringLiteral("SELECT autonum, itemno, rowtext, coltext, qshp, unit FROM "
                               "poinvdetail WHERE invno = ? ORDER BY autonum"),
                {ctx.number});
            for (Recordset l = untouched; !l.eof(); l.moveNext()) {
                if (moved.contains(l.text(u"autonum").toUpper()))
                    continue;
                Line line;
                line.item = l.text(u"itemno");
                line.row = l.text(u"rowtext");
                line.col = l.text(u"coltext");
                // Old and new are the same, for example 5 and 5: the quantity received does not
                // change, only where the status places it.
                line.q = {l.toDouble(u"qshp"), moneyOf(l, u"unit"), l.toDouble(u"qshp"),
                          moneyOf(l, u"unit")};
                // An empty Order keeps the order line out of it, since what was received against
                // it stays the same.
                applyLine(ctx.db, Order{}, line, actions, false);
            }
        }
        if (!order.number.isEmpty()) {
            // The 1 for a new receipt goes with the stamp plus 1 stored on its header, which later
            // edits compare with the order's.
            refreshOrder(ctx.db, order, ctx.adding ? 1 : 0);
            releaseOrderLock(ctx.server, order.number);
        }
    });
}

// Takes a receipt off again: its lines are reversed, then deleted, and the header row goes last.
QString clsServer::Update_PurchaseInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                              const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    const Posting::Setup setup = receiptSetup(QStringLiteral("P/O Invoice Register No."), {});
    return Posting::runVoid(
        *this, setup, argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            using namespace ReceiptEffects;
            const Recordset stored = lockedReceipt(ctx.db, ctx.number);
            // One appay row is enough to refuse the void, and it is looked for before anything is
            // changed.
            const Recordset applied = ctx.db.query(
                QStringLiteral("SELECT transnum, type FROM appay WHERE invno = ?") + sql::limit(1),
                {ctx.number});
            if (!applied.eof())
                throw Posting::Refusal(
                    QStringLiteral("There's a transaction associated with this Invoice No. "
                                   "Transaction # : ") +
                    applied.text(u"transnum") + QStringLiteral(" , Transaction Type : ") +
                    applied.text(u"type") + QStringLiteral(". This invoice cannot be voided!"));

            // Archived while the header and its lines are still in their tables; both are deleted
            // further down.
            archivePurchaseVoid(ctx.db, stored, argVoidMemo, argUserId);

            // A cancelled order stays cancelled and gets nothing back on order (its open rest
            // left onpo with the cancel); its lines only stop counting the goods as received.
            Order order;
            bool cancelled = false;
            const QString orderNo = stored.text(u"sono");
            if (!orderNo.isEmpty()) {
                const Recordset po = readOrder(ctx.db, orderNo);
                if (!po.eof()) {
                    cancelled = po.toInt(u"payflag") == 4;
                    // Set for a cancelled order too, because its lines still have to be found;
                    // mayChange is what holds the back orders still.
                    order.number = orderNo;
                    order.ordtype = po.toInt(u"ordtype");
                    order.mayChange = !cancelled;
                }
            }
            // A void has no new status, so the stored one alone decides what has to be reversed.
            const Actions actions = forVoid(stored.toInt(u"ordstatus"));
            const Recordset lines = ctx.db.query(
                QStringLiteral("SELECT itemno, rowtext, coltext, qshp, unit FROM poinvdetail "
                               "WHERE invno = ? ORDER BY autonum"),
                {ctx.number});
            for (Recordset l = lines; !l.eof(); l.moveNext()) {
                Line line;
                line.item = l.text(u"itemno");
                line.row = l.text(u"rowtext");
                line.col = l.text(u"coltext");
                // Only the old side is filled: a line that received 5 goes back by 5.
                line.q.oq = l.toDouble(u"qshp");
                line.q.ou = moneyOf(l, u"unit");
                applyLine(ctx.db, order, line, actions, false);
            }
            // Deleted only now, since the loop above works from these rows.
            ctx.db.execute(QStringLiteral("DELETE FROM poinvdetail WHERE invno = ?"), {ctx.number});
            if (!order.number.isEmpty() && !cancelled)
                refreshOrder(ctx.db, order, 0);
            // Tests orderNo rather than order.number, so the lock is also given back when the
            // order is cancelled or its row is gone.
            if (!orderNo.isEmpty())
                releaseOrderLock(ctx.server, orderNo);
            // Exactly one row must go; any other count refuses the void, and with it the steps
            // before.
            if (ctx.db.execute(QStringLiteral("DELETE FROM poinv WHERE invno = ?"), {ctx.number}) !=
                1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}
