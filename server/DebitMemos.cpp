// Purchase debit memos (poinv rows of type "D/M", apinvflag 0): goods returned to a vendor,
// with negative quantities and amounts at positive unit costs. A return takes its quantity out
// of stock and moves the cell's average cost by the value that leaves; an edit moves both by
// the change only, and the void is the exact inverse.
#include "base/Money.h"
#include "server/Memos.h"
#include "server/MovingAverage.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/PurchaseLines.h"
#include "server/clsServer.h"

namespace {

const QString kCaption = QStringLiteral("Debit Memo No.");

Posting::Setup debitMemoSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("poinv");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_purchasedm");
    s.keyCaption = kCaption;
    s.formCaption = QStringLiteral("Debit Memo Entry");
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    s.apRelated = true;
    return s;
}

const QStringList kHeaderColumns = {
    QStringLiteral("custno"),      QStringLiteral("badressname"),  QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),   QStringLiteral("bcity"),        QStringLiteral("bstate"),
    QStringLiteral("bzip"),        QStringLiteral("bcountry"),     QStringLiteral("sono"),
    QStringLiteral("invdate"),     QStringLiteral("freight"),      QStringLiteral("amount"),
    QStringLiteral("dc"),          QStringLiteral("dcamtentered"), QStringLiteral("total"),
    QStringLiteral("inputdate"),   QStringLiteral("inputtime"),    QStringLiteral("userid"),
    QStringLiteral("sadressname"), QStringLiteral("saddress1"),    QStringLiteral("saddress2"),
    QStringLiteral("scity"),       QStringLiteral("sstate"),       QStringLiteral("szip"),
    QStringLiteral("scountry"),    QStringLiteral("Memo"),         QStringLiteral("Terms"),
    QStringLiteral("salesman"),    QStringLiteral("shipvia"),      QStringLiteral("ordtype"),
    QStringLiteral("ordstatus"),   QStringLiteral("custpo"),       QStringLiteral("fob"),
    QStringLiteral("remark"),
};

// A return as it moves one item cell: q returned now at unit u in place of q0 returned before
// at u0 (quantities negative, 0 where there is none).
struct Return {
    QString item;
    QString row;
    QString col;
    double q = 0;
    Money u;
    double q0 = 0;
    Money u0;
};

Return returnOf(const Recordset& line) {
    Return r;
    r.item = line.text(u"itemno");
    r.row = line.text(u"rowtext");
    r.col = line.text(u"coltext");
    return r;
}

// What leaves the cell is the new return; what comes back is the one it replaces.
void moveCell(Connection& db, const Return& r) {
    // The texts are built once; a cell only appends the engine's locking read, if any. The cell
    // is read by the positions of the columns named: stock, avecost.
    static const QString read = QStringLiteral(
        "SELECT stock, avecost FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    static const QString write = QStringLiteral(
        "UPDATE item SET stock = ?, avecost = ? WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    const Recordset cell = db.query(db.withLockingRead(read), {r.item, r.row, r.col});
    if (cell.eof())
        Posting::requireItem(db, r.item, r.row, r.col);  // refuses with the item message
    const double stock = cell.toDouble(0);
    const Money average =
        valueAverage(stock, Money::fromDouble(cell.toDouble(1)), -r.q, r.u, -r.q0, r.u0);
    db.execute(write, {stock + r.q - r.q0, QVariant::fromValue(average), r.item, r.row, r.col});
}

Money unitOf(const Recordset& line) {
    return Money::fromDouble(line.toDouble(u"unit"));
}

// The text fields of the form's lines, found once for all of them.
struct GivenFields {
    explicit GivenFields(const Recordset& lines)
        : item(lines, u"itemno"), row(lines, u"rowtext"), col(lines, u"coltext") {}
    FieldAt item, row, col;
};

}  // namespace

QString clsServer::Update_PurchaseDebitMemo(QString& argUnique, int argdbFlag,
                                            const Recordset& rsHeader, const Recordset& rsDetail,
                                            int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Posting::run(
        *this, debitMemoSetup(), argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            const Recordset stored =
                ctx.adding ? Recordset() : Memos::lockedMemo(ctx.db, Memos::kDebitMemo, ctx.number);
            thread_local KeptLayout<ColumnMap> keptHeader;
            ctx.copy(rsHeader, kHeaderColumns, keptHeader);
            const QVariant date = rsHeader.value(u"invdate");
            ctx.row.setValue(u"orddate", date);
            ctx.row.setValue(u"duedate", date);
            ctx.row.setValue(u"dcdate", date);
            ctx.row.setValue(u"tax", QVariant::fromValue(Money()));
            ctx.row.setValue(u"taxrate", 0.0);
            ctx.row.setValue(u"commission", 0.0);
            ctx.row.setValue(u"type", Memos::kDebitMemo.type);
            ctx.row.setValue(u"apinvflag", 0);
            Posting::setBalance(ctx.row, Posting::shiftedBalance(ctx.adding, rsHeader, stored));
            ctx.saveRow();

            std::optional<Recordset> added;
            std::optional<PurchaseLineWriter> addLine;
            const GivenFields given(rsDetail);
            Memos::eachLine(ctx, Memos::kDebitMemo, rsDetail, argLastAutoNo, [&](Memos::Line& l) {
                Return now;
                now.item = given.item.text(l.given);
                now.row = given.row.text(l.given);
                now.col = given.col.text(l.given);
                now.q = l.given.toDouble(u"qshp");
                now.u = unitOf(l.given);
                if (l.action.kind == Posting::LineAction::Add) {
                    moveCell(ctx.db, now);
                    if (!added)
                        added.emplace(ctx.db.openForAdd(Memos::kDebitMemo.lineTable));
                    if (!addLine)
                        addLine.emplace(l.given, *added);
                    added->addNew();
                    addLine->write(*added, l.given, ctx.number, l.action.autonum, std::nullopt,
                                   std::nullopt, true);
                    return;
                }
                Return before = returnOf(l.stored);
                before.q0 = l.stored.toDouble(u"qshp");
                before.u0 = unitOf(l.stored);
                if (l.action.kind == Posting::LineAction::Remove) {
                    moveCell(ctx.db, before);
                    l.stored.deleteRecord();
                    return;
                }
                if (l.sameCell()) {
                    now.q0 = before.q0;
                    now.u0 = before.u0;
                } else {
                    // Another item on a stored line: its old cell gets the old return back.
                    moveCell(ctx.db, before);
                }
                moveCell(ctx.db, now);
                writeReturnLine(l.stored, l.given, ctx.number, l.action.autonum);
            });
        });
}

QString clsServer::Update_PurchaseDebitMemoVoid(const QString& argUnique,
                                                const QString& argVoidMemo,
                                                const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, debitMemoSetup(), argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            const Recordset stored = Memos::lockedMemo(ctx.db, Memos::kDebitMemo, ctx.number);
            Memos::refuseWhileApplied(ctx.db, Memos::kDebitMemo, ctx.number);
            archivePurchaseVoid(ctx.db, stored, argVoidMemo, argUserId);
            const Recordset lines = ctx.db.query(
                QStringLiteral("SELECT itemno, rowtext, coltext, qshp, unit FROM poinvdetail "
                               "WHERE invno = ? ORDER BY autonum"),
                {ctx.number});
            for (Recordset l = lines; !l.eof(); l.moveNext()) {
                Return back = returnOf(l);
                back.q0 = l.toDouble(u"qshp");
                back.u0 = unitOf(l);
                moveCell(ctx.db, back);
            }
            ctx.db.execute(QStringLiteral("DELETE FROM poinvdetail WHERE invno = ?"), {ctx.number});
            if (ctx.db.execute(QStringLiteral("DELETE FROM poinv WHERE invno = ?"), {ctx.number}) !=
                1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}
