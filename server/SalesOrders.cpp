// Sales orders: adding and editing an order with its lines, staging a new order for the server
// agent, cancelling and voiding, and the remote order program's orders under the tokens of their
// claims. onso of every item cell follows the open quantities of the open orders
// (OrderQuantities) inside each posting's one transaction.
#include <QSet>
#include <optional>

#include "base/Clock.h"
#include "base/DbError.h"
#include "server/NumberWidths.h"
#include "server/OrderQuantities.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SalesDocuments.h"
#include "server/clsServer.h"

namespace {

using OrderQuantities::Counter;
using OrderQuantities::IfMissing;

struct OrderKind {
    Posting::Setup setup;
    QString lineTable;
    bool staged = false;  // staging tables: no item check, no onso, a queue row
};

Posting::Setup orderSetup(const QString& table) {
    Posting::Setup s;
    s.table = table;
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = QStringLiteral("no_salesorder");
    s.keyCaption = QStringLiteral("Sales Order No.");
    s.lockTable = QStringLiteral("so");
    s.formCaption = QStringLiteral("Sales Order Entry");
    return s;
}

const QString kNoClaimToken =
    QStringLiteral("Error : A queued order is posted under the token of its claim.");
const QString kStoredAlready = QStringLiteral(
    "Error : This queued order is stored already under its token. It was not saved a second "
    "time.");

const OrderKind kOrder{orderSetup(QStringLiteral("so")), QStringLiteral("sodetail"), false};
const OrderKind kStaged{orderSetup(QStringLiteral("soserver")), QStringLiteral("sodetailserver"),
                        true};

// The stored state of an order, read so that another workstation's posting on the same order
// waits until this one is done: it decides what comes off or goes onto onso.
struct OrderState {
    int payflag = 0;
    bool backOrder = false;
};

OrderState lockedState(Connection& db, const QString& number) {
    const Recordset r = db.query(
        QStringLiteral("SELECT payflag, ordtype FROM so WHERE invno = ?") + db.lockingRead(),
        {number});
    if (r.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return {r.toInt(u"payflag"), OrderQuantities::isBackOrder(r.toInt(u"ordtype"))};
}

DbError lineGone(const QString& autonum) {
    return DbError(DbError::Kind::Conflict, 3197,
                   QStringLiteral("The line '%1' of this document was changed or deleted by "
                                  "another user after it was read.")
                       .arg(autonum));
}

class OrderPosting {
public:
    OrderPosting(Posting::Context& ctx, const OrderKind& kind, QString& argUnique,
                 const Recordset& header, const Recordset& lines, int lastAutoNo)
        : m_ctx(ctx),
          m_kind(kind),
          m_number(argUnique),
          m_header(header),
          m_lines(lines),
          m_counter(ctx.adding ? 0 : lastAutoNo) {}

    void run() {
        if (!m_ctx.adding) {
            const OrderState stored = lockedState(m_ctx.db, m_number);
            if (stored.payflag == 4)
                throw Posting::Refusal(QStringLiteral("Cannot edit the canceled order!"));
            if (!OrderQuantities::isOpen(stored.payflag))
                throw Posting::Refusal(QStringLiteral("Cannot edit the completed order!"));
            m_oldBack = stored.backOrder;
        }
        // A new back order counts its back-ordered quantities, as an edited one does.
        m_newBack = OrderQuantities::isBackOrder(m_header.toInt(u"ordtype"));
        SalesDocuments::headerMap(m_header, m_ctx.row).copy(m_header, m_ctx.row);
        // Who put the order on hold: so keeps it, the staging table has no such column.
        if (m_ctx.row.hasField(u"orderholdby") && m_header.hasField(u"orderholdby"))
            m_ctx.row.setValue(u"orderholdby", m_header.value(u"orderholdby"));
        if (m_ctx.adding) {
            const bool inShow = !m_header.isNull(u"addedinshow") && m_header.toBool(u"addedinshow");
            if (inShow) {
                m_number += u'S';  // orders of the trade-show database carry their letter
                refuseTooLong(m_number);
            }
            m_ctx.row.setValue(u"addedinshow", inShow);
        }
        m_ctx.saveRow();

        Posting::lockItemCells(m_ctx, m_lines, m_kind.lineTable);
        writeLines();
        if (!m_ctx.adding && m_oldBack != m_newBack)
            recountUntouchedLines();
        if (m_kind.staged) {
            const QString queued =
                m_ctx.server.Sets_ServerAgent(1, m_number, QStringLiteral("SO"), 1, 1);
            if (!queued.isEmpty())
                throw Posting::Refusal(queued);
        }
    }

private:
    // The number with its trade-show letter must fit every place that stores an order number
    // (the invoices and deposits that take it later among them), as a number drawn must.
    void refuseTooLong(const QString& number) const {
        const QString& source = m_kind.setup.numberSource;
        const int longest = NumberWidths::limit(source);
        if (longest <= 0 || number.size() <= longest)
            return;
        throw Posting::Refusal(
            QStringLiteral("Error : ") + NumberWidths::tooLongText(source) +
            QStringLiteral(" With the trade-show letter S the number %1 has %2: make the sales "
                           "order numbers shorter in the Number method Setup, or type a number "
                           "of at most %3 characters, then try again.")
                .arg(number)
                .arg(number.size())
                .arg(longest - 1));
    }

    double openOf(bool backOrder, const Recordset& line) const {
        return OrderQuantities::openQuantity(backOrder, line.toDouble(u"qord"),
                                             line.toDouble(u"qbord"));
    }

    void count(double delta, const OrderQuantities::Cell& cell) {
        if (!m_kind.staged)
            OrderQuantities::add(m_ctx.db, Counter::OnOrder, delta, cell);
    }

    void writeLines() {
        Recordset lines = m_lines;
        if (lines.recordCount() == 0)
            return;
        Recordset added = m_ctx.db.openForAdd(m_kind.lineTable);
        const LineLayout* layout = nullptr;  // of the added lines, matched at the first
        const SalesDocuments::LineFields in(lines);
        const QString& number = m_number;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const bool allZero = in.allQuantitiesZero(lines);
            if (!m_ctx.adding && !lines.textView(u"editflag").isEmpty() &&
                lines.textView(u"autonum").isEmpty() && allZero) {
                // A new line left empty is not stored and takes no line number.
                count(0, in.cellOf(lines));
                continue;
            }
            const auto action =
                Posting::classifyLine(m_ctx.adding, lines, m_number, m_counter, allZero);
            if (action.kind == Posting::LineAction::Skip)
                continue;
            const double newOpen =
                OrderQuantities::openQuantity(m_newBack, in.qord(lines), in.qbord(lines));
            if (action.kind == Posting::LineAction::Add) {
                count(newOpen, in.cellOf(lines));
                if (!layout)
                    layout = &addedLayout(lines, added);
                added.addNew();
                fill(added, *layout, lines, number, newOpen);
                layout->autonum.set(added, action.autonum);
                added.update();
                if (!m_ctx.adding)  // only an edit recounts the lines it did not touch
                    m_touched.insert(action.autonum.toLower());
                continue;
            }
            Recordset stored = m_ctx.db.openTable(
                m_kind.lineTable,
                QStringLiteral("autonum = ? AND invno = ?") + m_ctx.db.lockingRead(),
                {action.autonum, m_number});
            if (stored.eof())
                throw lineGone(action.autonum);
            const double oldOpen = openOf(m_oldBack, stored);
            if (action.kind == Posting::LineAction::Remove) {
                // Its old open quantity comes off the cell it was counted on.
                if (!m_kind.staged)
                    OrderQuantities::add(m_ctx.db, Counter::OnOrder, -oldOpen,
                                         SalesDocuments::cellOf(stored));
                stored.deleteRecord();
                continue;
            }
            if (!m_kind.staged)
                OrderQuantities::move(m_ctx.db, Counter::OnOrder, SalesDocuments::cellOf(stored),
                                      oldOpen, SalesDocuments::cellOf(lines), newOpen);
            fill(stored, LineLayout(lines, stored), lines, number, newOpen);
            stored.update();
            m_touched.insert(action.autonum.toLower());
        }
    }

    // The line columns and the posting's own fields of a line table's record set; a field it
    // lacks fails where it is written, as writing it by name does.
    struct LineLayout {
        LineLayout(const Recordset& lines, const Recordset& target)
            : map(lines, target, SalesDocuments::kLineColumns),
              invno(target, u"invno"),
              qremain(target, u"qremain"),
              autonum(target, u"autonum") {}
        ColumnMap map;
        FieldAt invno, qremain, autonum;
    };
    // The layout of the added lines, kept for the next order of the same layouts.
    static const LineLayout& addedLayout(const Recordset& lines, const Recordset& added) {
        thread_local KeptLayout<LineLayout> kept;
        return kept.of(lines, added, [&] { return LineLayout(lines, added); });
    }

    static void fill(Recordset& target, const LineLayout& layout, const Recordset& line,
                     const QString& number, double open) {
        layout.map.copy(line, target);
        layout.invno.set(target, number);
        layout.qremain.set(target, open);
    }

    // A change of the order's type changes what every stored line counts, sent or not.
    void recountUntouchedLines() {
        const Recordset stored = m_ctx.db.query(
            QStringLiteral("SELECT autonum, itemno, rowtext, coltext, qord, qbord FROM ") +
                m_kind.lineTable + QStringLiteral(" WHERE invno = ?"),
            {m_number});
        Recordset lines = stored;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const QString autonum = lines.text(u"autonum");
            if (m_touched.contains(autonum.toLower()))
                continue;
            const double newOpen = openOf(m_newBack, lines);
            OrderQuantities::add(m_ctx.db, Counter::OnOrder, newOpen - openOf(m_oldBack, lines),
                                 SalesDocuments::cellOf(lines), IfMissing::PassOver);
            m_ctx.db.execute(QStringLiteral("UPDATE ") + m_kind.lineTable +
                                 QStringLiteral(" SET qremain = ? WHERE autonum = ?"),
                             {newOpen, autonum});
        }
    }

    Posting::Context& m_ctx;
    const OrderKind& m_kind;
    QString& m_number;
    const Recordset& m_header;
    const Recordset& m_lines;
    int m_counter;
    bool m_oldBack = false;
    bool m_newBack = false;
    QSet<QString> m_touched;  // keys of the lines written by this posting, lower case
};

QString postOrder(clsServer& server, const OrderKind& kind, QString& argUnique, int argdbFlag,
                  const Recordset& rsHeader, const Recordset& rsDetail, int argLastAutoNo) {
    return Posting::run(
        server, kind.setup, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            OrderPosting(ctx, kind, argUnique, rsHeader, rsDetail, argLastAutoNo).run();
        });
}

// Takes the open quantities of the order's lines off onso; a line whose cell is gone changes
// nothing.
void takeOffOnso(Connection& db, const QString& number, bool backOrder) {
    Recordset lines =
        db.query(QStringLiteral(
                     "SELECT itemno, rowtext, coltext, qord, qbord FROM sodetail WHERE invno = ?"),
                 {number});
    for (; !lines.eof(); lines.moveNext()) {
        const double open = OrderQuantities::openQuantity(backOrder, lines.toDouble(u"qord"),
                                                          lines.toDouble(u"qbord"));
        OrderQuantities::add(db, Counter::OnOrder, -open, SalesDocuments::cellOf(lines),
                             IfMissing::PassOver);
    }
}

const QStringList kArchivedColumns = {
    QStringLiteral("custno"),      QStringLiteral("badressname"),
    QStringLiteral("baddress1"),   QStringLiteral("baddress2"),
    QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),        QStringLiteral("bcountry"),
    QStringLiteral("invdate"),     QStringLiteral("orddate"),
    QStringLiteral("canceldate"),  QStringLiteral("freight"),
    QStringLiteral("tax"),         QStringLiteral("amount"),
    QStringLiteral("dc"),          QStringLiteral("dcamtentered"),
    QStringLiteral("tdcpercent"),  QStringLiteral("balance"),
    QStringLiteral("total"),       QStringLiteral("sadressname"),
    QStringLiteral("saddress1"),   QStringLiteral("saddress2"),
    QStringLiteral("scity"),       QStringLiteral("sstate"),
    QStringLiteral("szip"),        QStringLiteral("scountry"),
    QStringLiteral("terms"),       QStringLiteral("salesman"),
    QStringLiteral("shipvia"),     QStringLiteral("ordtype"),
    QStringLiteral("ordstatus"),   QStringLiteral("orderholddatetime"),
    QStringLiteral("housefactor"), QStringLiteral("custpo"),
    QStringLiteral("taxrate"),     QStringLiteral("commission"),
    QStringLiteral("fob"),         QStringLiteral("remark"),
    QStringLiteral("ordtyperef"),  QStringLiteral("ordstatusref"),
    QStringLiteral("seasoncode"),  QStringLiteral("deptcode"),
    QStringLiteral("commrate1"),   QStringLiteral("commrate2"),
    QStringLiteral("commrate3"),   QStringLiteral("salesman2"),
    QStringLiteral("salesman3"),   QStringLiteral("invno"),
    QStringLiteral("inputdate"),   QStringLiteral("inputtime"),
    QStringLiteral("userid"),
};

}  // namespace

QString clsServer::Update_SalesOrder(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                     const Recordset& rsDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    return postOrder(*this, kOrder, argUnique, argdbFlag, rsHeader, rsDetail, argLastAutoNo);
}

QString clsServer::Update_SalesOrderCancel(const QString& argUnique, const QString& argVoidMemo,
                                           const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, kOrder.setup, argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            const OrderState state = lockedState(ctx.db, argUnique);
            if (state.payflag == 4)
                throw Posting::Refusal(QStringLiteral("Cannot cancel the canceled order!"));
            if (!OrderQuantities::isOpen(state.payflag))
                throw Posting::Refusal(QStringLiteral("Cannot cancel the completed order!"));
            const QDateTime now = Clock::now();
            ctx.row.setValue(u"payflag", 4);
            ctx.row.setValue(u"inputdate", now.date());
            ctx.row.setValue(u"inputtime", now.time());
            ctx.row.setValue(u"userid", argUserId);
            ctx.row.setValue(u"memo", argVoidMemo);
            ctx.row.update();
            takeOffOnso(ctx.db, argUnique, state.backOrder);
            // The canceled rest of a sales order shows in its back-order column.
            if (!state.backOrder)
                ctx.db.execute(QStringLiteral("UPDATE sodetail SET qbord = qord WHERE invno = ?"),
                               {argUnique});
        });
}

QString clsServer::Update_SalesOrderVoid(const QString& argUnique, const QString& argVoidMemo,
                                         const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, kOrder.setup, argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            const OrderState state = lockedState(ctx.db, argUnique);
            Recordset archive = ctx.db.openForAdd(QStringLiteral("sovoid"));
            archive.addNew();
            ColumnMap(ctx.row, archive, kArchivedColumns).copy(ctx.row, archive);
            Posting::stampVoid(archive, argVoidMemo, argUserId);
            archive.update();
            // A canceled or completed order no longer counts: nothing comes off a second time.
            if (OrderQuantities::isOpen(state.payflag))
                takeOffOnso(ctx.db, argUnique, state.backOrder);
            ctx.db.execute(QStringLiteral("DELETE FROM sodetail WHERE invno = ?"), {argUnique});
            ctx.row.deleteRecord();
        });
}

QString clsServer::Update_SalesOrderQueued(QString& argUnique, const Recordset& rsHeader,
                                           const Recordset& rsDetail, const QString& argToken,
                                           const QStringList& argFiledTokens) {
    const PostingRights::Operation operation(*this, __func__);
    if (argToken.isEmpty())
        return kNoClaimToken;
    return Posting::run(*this, kOrder.setup, argUnique, 1, rsHeader, [&](Posting::Context& ctx) {
        // The rows of orders filed for good go with this commit: no commit of their own.
        for (const QString& filed : argFiledTokens)
            ctx.db.execute(QStringLiteral("DELETE FROM queueclaim WHERE token = ?"), {filed});
        OrderPosting(ctx, kOrder, argUnique, rsHeader, rsDetail, 0).run();
        // Under the number as stored (a trade-show order's with its letter).
        try {
            ctx.db.execute(QStringLiteral("INSERT INTO queueclaim (token, invno) VALUES (?, ?)"),
                           {argToken, argUnique});
        } catch (const DbError& e) {
            if (e.isDuplicateKey())
                throw Posting::Refusal(kStoredAlready);
            throw;
        }
    });
}

QString clsServer::Gets_SalesOrderQueued(const QString& argToken, QString& argNumber) {
    const PostingRights::Operation operation(*this, __func__);
    argNumber.clear();
    if (argToken.isEmpty())
        return kNoClaimToken;
    QString number;
    const QString answer = Posting::transact(*this, kOrder.setup.keyCaption, [&](Connection& db) {
        // The token written first, with no number: a posting under it that the server is still
        // committing is waited for and answered. The row goes again in the same transaction, so
        // that an order not stored can be posted under its token later, once.
        db.execute(QStringLiteral("INSERT INTO queueclaim (token, invno) VALUES (?, '') ON "
                                  "CONFLICT DO NOTHING"),
                   {argToken});
        number =
            db.query(QStringLiteral("SELECT invno FROM queueclaim WHERE token = ?"), {argToken})
                .text(u"invno");
        db.execute(QStringLiteral("DELETE FROM queueclaim WHERE token = ? AND invno = ''"),
                   {argToken});
    });
    if (answer.isEmpty())
        argNumber = number;
    return answer;
}

QString clsServer::Delete_SalesOrderQueued(const QStringList& argTokens) {
    const PostingRights::Operation operation(*this, __func__);
    // A row gone already is no failure: a leftover row is harmless.
    return Posting::transact(*this, kOrder.setup.keyCaption, [&](Connection& db) {
        for (const QString& token : argTokens)
            db.execute(QStringLiteral("DELETE FROM queueclaim WHERE token = ?"), {token});
    });
}

QString clsServer::Update_SalesOrderServer(QString& argUnique, int argdbFlag,
                                           const Recordset& rsHeader, const Recordset& rsDetail,
                                           int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // Staged orders are new orders only; a stored order is edited in so.
    if (argdbFlag != 1)
        return QStringLiteral(
            "Error : A staged Sales Order can only be added. Edit the order once the server "
            "agent has posted it.");
    return postOrder(*this, kStaged, argUnique, argdbFlag, rsHeader, rsDetail, argLastAutoNo);
}
