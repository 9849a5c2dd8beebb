// Sales credit memos (soinv rows of type "C/M", arinvflag 0, with negative amounts and
// quantities): new and edited memos with their lines, and the void. A memo puts what it
// credits back into stock unless it is of type 2 ("Damage"); its lines keep the average cost
// of the day they were written. Stock moves through InvoiceEffects as an invoice's does.
#include "server/InvoiceEffects.h"
#include "server/Memos.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SalesDocuments.h"
#include "server/clsServer.h"

namespace {

using InvoiceEffects::Shipment;

// Saves and voids credit memos by giving Posting::run or Posting::runVoid a setup and a lambda
// that does the memo's own work inside the posting. A save checks the kind of return, writes the
// header row and then takes the lines one by one, moving stock for each before the line itself is
// written or deleted. A void archives the memo, reverses the stock of its lines and deletes lines
// and header. Both describe a stock movement with shipmentOf, whose old side is what the stored
// line did and whose new side is what the given line will do. Refusals are thrown from within the
// lambdas.
constexpr int kDamage = 2;
const QString kCaption = QStringLiteral("Credit Memo No.");
const QString kForm = QStringLiteral("Credit Memo Entry");

// The caller chooses only the key caption; table, number source, lock caption and form caption are
// the same for saving and voiding.
Posting::Setup creditMemoSetup(const QString& errorCaption) {
    Posting::Setup s;
    s.table = QStringLiteral("soinv");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_salescm");
    s.keyCaption = errorCaption;
    s.lockCaption = kCaption;
    s.formCaption = kForm;
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    s.arRelated = true;
    return s;
}

// Header fields copied by name into the memo row.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),      QStringLiteral("badressname"),  QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),   QStringLiteral("bcity"),        QStringLiteral("bstate"),
    QStringLiteral("bzip"),        QStringLiteral("bcountry"),     QStringLiteral("sono"),
    QStringLiteral("invdate"),     QStringLiteral("freight"),      QStringLiteral("tax"),
    QStringLiteral("amount"),      QStringLiteral("dc"),           QStringLiteral("dcamtentered"),
    QStringLiteral("tdcpercent"),  QStringLiteral("total"),        QStringLiteral("inputdate"),
    QStringLiteral("inputtime"),   QStringLiteral("userid"),       QStringLiteral("sadressname"),
    QStringLiteral("saddress1"),   QStringLiteral("saddress2"),    QStringLiteral("scity"),
    QStringLiteral("sstate"),      QStringLiteral("szip"),         QStringLiteral("scountry"),
    QStringLiteral("Memo"),        QStringLiteral("Terms"),        QStringLiteral("salesman"),
    QStringLiteral("shipvia"),     QStringLiteral("ordtype"),      QStringLiteral("ordstatus"),
    QStringLiteral("housefactor"), QStringLiteral("custpo"),       QStringLiteral("taxrate"),
    QStringLiteral("Commission"),  QStringLiteral("fob"),          QStringLiteral("remark"),
    QStringLiteral("ordtyperef"),  QStringLiteral("ordstatusref"), QStringLiteral("seasoncode"),
    QStringLiteral("deptcode"),    QStringLiteral("commrate1"),    QStringLiteral("commrate2"),
    QStringLiteral("commrate3"),   QStringLiteral("salesman2"),    QStringLiteral("salesman3"),
};

QString typeChangeRefusal(const QString& number) {
    return kCaption + QStringLiteral(" : ") + number +
           QStringLiteral(
               " The type of a saved credit memo cannot be changed to or from "
               "Damage, because its lines did not (or did) go back into stock. Void "
               "it and enter it again!");
}

// Writes memo lines from the form's record set into one line record set, the fields of both
// matched once: the lines a memo adds share one writer.
class LineWriter {
public:
    // Field positions are looked up once here, so write() must be given record sets with the same
    // layout as these two. A position below 0 marks a missing field, which is then reached by
    // name.
    LineWriter(const Recordset& line, const Recordset& target)
        : m_columns(line, target, SalesDocuments::kLineColumns),
          m_lineQshp(line.fieldIndex(u"qshp")),
          m_qord(target.fieldIndex(u"qord")),
          m_qbord(target.fieldIndex(u"qbord")),
          m_autonum(target.fieldIndex(u"autonum")),
          m_invno(target.fieldIndex(u"invno")) {}

    // The target must already stand on the row to fill, either fresh from addNew() or a stored
    // line; update() at the end saves it.
    void write(Recordset& target, const Recordset& line, const QString& number,
               const QString& autonum) const {
        // The mapped columns go first so that the four fields set below have the last word. The
        // line's qshp also becomes its qord: a line given with qshp -3 is stored with qord -3 and
        // qbord 0.
        m_columns.copy(line, target);
        set(target, m_qord, u"qord", m_lineQshp < 0 ? line.value(u"qshp") : line.value(m_lineQshp));
        set(target, m_qbord, u"qbord", 0.0);
        set(target, m_autonum, u"autonum", autonum);
        set(target, m_invno, u"invno", number);
        target.update();
    }

private:
    // A field the target lacks fails as assigning it by name does.
    static void set(Recordset& target, int index, QStringView name, const QVariant& v) {
        if (index < 0)
            target.setValue(name, v);
        else
            target.setValue(index, v);
    }

    ColumnMap m_columns;
    int m_lineQshp, m_qord, m_qbord, m_autonum, m_invno;
};

// Fills in only the cell and whether stock moves. The caller adds oldShipped for what is stored,
// newShipped for what is to be stored, or both.
Shipment shipmentOf(const Recordset& line, bool movesStock) {
    Shipment s;
    s.cell = SalesDocuments::cellOf(line);
    s.movesItem = movesStock;
    return s;
}

}  // namespace

QString clsServer::Update_SalesCreditMemo(QString& argUnique, int argdbFlag,
                                          const Recordset& rsHeader, const Recordset& rsDetail,
                                          int argLastAutoNo) {
    // A named local, so it lives until the function returns and spans the whole posting.
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return Posting::run(
        *this, creditMemoSetup(kCaption), argUnique, argdbFlag, rsHeader,
        [&](Posting::Context& ctx) {
            // Read before the header is copied, because the old ordtype and the old header are
            // needed below. A new memo has no stored row, so the record set stays empty and
            // ctx.adding has to be tested before it is used.
            const Recordset stored =
                ctx.adding ? Recordset()
                           : Memos::lockedMemo(ctx.db, Memos::kCreditMemo, ctx.number);
            // Taken from the given header. Once the check below has passed, it holds for the
            // stored memo as well, which is why the same flag serves old and new movements of
            // every line.
            const bool damage = rsHeader.toInt(u"ordtype") == kDamage;
            // Stock follows the memos only while a memo keeps its kind of return.
            if (!ctx.adding && (stored.toInt(u"ordtype") == kDamage) != damage)
                throw Posting::Refusal(typeChangeRefusal(ctx.number));

            // One per thread and kept between calls, so threads do not share it.
            thread_local KeptLayout<ColumnMap> keptHeader;
            ctx.copy(rsHeader, kHeaderColumns, keptHeader);
            const QVariant date = rsHeader.value(u"invdate");
            // The order, due and discount dates are not taken from the form's own fields: all
            // three follow invdate.
            ctx.row.setValue(u"orddate", date);
            ctx.row.setValue(u"duedate", date);
            ctx.row.setValue(u"dcdate", date);
            ctx.row.setValue(u"type", Memos::kCreditMemo.type);
            ctx.row.setValue(u"arinvflag", 0);
            // Gets the old header along with the new one, and ctx.adding to tell it when there is
            // no old one.
            Posting::setBalance(ctx.row, Posting::shiftedBalance(ctx.adding, rsHeader, stored));
            ctx.saveRow();

            // Opened at the first added line and reused for the rest, so an edit that adds no line
            // opens nothing. The writer is matched against the opened record set and therefore has
            // to be made after it.
            std::optional<Recordset> added;
            std::optional<LineWriter> addLine;
            int costField = -1;
            Memos::eachLine(ctx, Memos::kCreditMemo, rsDetail, argLastAutoNo, [&](Memos::Line& l) {
                Shipment s = shipmentOf(l.given, !damage);
                s.newShipped = l.given.toDouble(u"qshp");
                switch (l.action.kind) {
                    case Posting::LineAction::Add: {
                        // Only an added line asks for the cost. Stock is applied first because the
                        // call returns the cost that goes into the new row.
                        s.wantCost = true;
                        const double cost = InvoiceEffects::applyLine(ctx.db, {}, s);
                        if (!added) {
                            added.emplace(ctx.db.openForAdd(Memos::kCreditMemo.lineTable));
                            addLine.emplace(l.given, *added);
                            costField = added->fieldIndex(u"cost");
                        }
                        added->addNew();
                        if (costField < 0)
                            added->setValue(u"cost", cost);  // throws the missing-field error
                        added->setValue(costField, cost);
                        // write() ends with update(), so the cost must be in the row by now.
                        addLine->write(*added, l.given, ctx.number, l.action.autonum);
                        return;
                    }
                    case Posting::LineAction::Remove: {
                        // What the stored line put into stock comes out of its own cell.
                        Shipment old = shipmentOf(l.stored, !damage);
                        // Only the old side is filled, since nothing replaces the line. The row is
                        // deleted last, after its cell and quantity have been read.
                        old.oldShipped = l.stored.toDouble(u"qshp");
                        InvoiceEffects::applyLine(ctx.db, {}, old);
                        l.stored.deleteRecord();
                        return;
                    }
                    default:
                        break;
                }
                // In the same cell one call carries both sides: with -3 stored and -5 given,
                // oldShipped is -3 and newShipped -5, a difference of 2 pieces. In another cell
                // the old side is settled by a call of its own, and s keeps only the new side.
                if (l.sameCell()) {
                    s.oldShipped = l.stored.toDouble(u"qshp");
                } else {
                    // Another item on a stored line: the old cell gives back what it took.
                    Shipment old = shipmentOf(l.stored, !damage);
                    old.oldShipped = l.stored.toDouble(u"qshp");
                    InvoiceEffects::applyLine(ctx.db, {}, old);
                }
                InvoiceEffects::applyLine(ctx.db, {}, s);
                // Has to follow the stock calls, because it overwrites the stored cell and
                // quantity they were built from. The target here is the stored line and not the
                // record set for added lines, hence a writer of its own.
                LineWriter(l.given, l.stored)
                    .write(l.stored, l.given, ctx.number, l.action.autonum);
            });

            // An empty sono skips the lock; otherwise it is used as the number of a soinv row. An
            // empty answer means success. The refusal comes after the rows are written and depends
            // on the posting's transaction to undo them.
            const QString source = rsHeader.text(u"sono");
            if (!source.isEmpty()) {
                const QString answer = ctx.server.Sets_LockWithoutOpenConn(
                    QStringLiteral("soinv"), QStringLiteral("Invoice No."), kForm, source, 2, {},
                    {});
                if (!answer.isEmpty())
                    throw Posting::Refusal(answer);
            }
        });
}

QString clsServer::Update_SalesCreditMemoVoid(const QString& argUnique, const QString& argVoidMemo,
                                              const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, creditMemoSetup(QStringLiteral("Credit memo No.")), argUnique,
        Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            const Recordset stored = Memos::lockedMemo(ctx.db, Memos::kCreditMemo, ctx.number);
            // Comes before the first write, so a refused void has changed nothing.
            Memos::refuseWhileApplied(ctx.db, Memos::kCreditMemo, ctx.number);
            // Archived while the memo's header and lines are still in their tables; the deletes
            // come last.
            SalesDocuments::archiveVoided(ctx.db, stored, argVoidMemo, argUserId);

            // A damage memo put nothing into stock and takes nothing out.
            const bool damage = stored.toInt(u"ordtype") == kDamage;
            // Reads just the item, its row and column texts and the quantity. If building a cell
            // ever needs another field, it must be added to this list.
            const Recordset lines = ctx.db.query(
                QStringLiteral("SELECT itemno, rowtext, coltext, qshp FROM soinvdetail WHERE "
                               "invno = ? ORDER BY autonum"),
                {ctx.number});
            for (Recordset l = lines; !l.eof(); l.moveNext()) {
                Shipment s = shipmentOf(l, !damage);
                // Only the old side is set, so the line is reversed in full: one stored with -3
                // had put 3 pieces into stock, and 3 come out again.
                s.oldShipped = l.toDouble(u"qshp");
                InvoiceEffects::applyLine(ctx.db, {}, s);
            }
            ctx.db.execute(QStringLiteral("DELETE FROM soinvdetail WHERE invno = ?"), {ctx.number});
            // Exactly one header row must go; any other count refuses the void.
            if (ctx.db.execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {ctx.number}) !=
                1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}
