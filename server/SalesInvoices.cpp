// Sales invoices (soinv rows of type "INV", arinvflag 0): new and edited invoices, direct or from
// a sales order, with their lines and freight boxes, and the void. Each line's effects on the
// order line, onso and stock are InvoiceEffects; this file is the frame around them.
#include <optional>

#include "base/SqlText.h"
#include "server/InvoiceEffects.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SalesDocuments.h"
#include "server/clsServer.h"

namespace {

using InvoiceEffects::Order;
using InvoiceEffects::Shipment;

const QString kInvoiceCaption = QStringLiteral("Invoice No.");
const QString kOrderCaption = QStringLiteral("Sales Order No.");
const QString kInvoiceForm = QStringLiteral("Invoice Entry");

// The numbering source of an invoice number style.
QString numberSourceOf(const Recordset& header) {
    const int format = header.hasField(u"invoiceformat") ? header.toInt(u"invoiceformat") : 0;
    switch (format) {
        case 1:
            return QStringLiteral("no_salesinvoice2");
        case 2:
            return QStringLiteral("no_salesinvoice3");
        default:
            return QStringLiteral("no_salesinvoice1");
    }
}

Posting::Setup invoiceSetup(const QString& numberSource) {
    Posting::Setup s;
    s.table = QStringLiteral("soinv");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = numberSource;
    s.keyCaption = kInvoiceCaption;
    s.formCaption = kInvoiceForm;
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    s.arRelated = true;
    return s;
}

bool isSalesInvoice(const Recordset& row) {
    return row.textView(u"type").compare(QLatin1String("INV"), Qt::CaseInsensitive) == 0 &&
           row.toInt(u"arinvflag") == 0;
}

// The stored invoice as it stands inside the transaction; another kind of document under the
// number is not an invoice to edit or void.
Recordset lockedInvoice(Connection& db, const QString& number) {
    Recordset r = db.query(QStringLiteral("SELECT * FROM soinv WHERE invno = ?") + db.lockingRead(),
                           {number});
    if (r.eof() || !isSalesInvoice(r))
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

void releaseOrderLock(clsServer& server, const QString& number) {
    const QString answer = server.Sets_LockWithoutOpenConn(QStringLiteral("so"), kOrderCaption,
                                                           kInvoiceForm, number, 2, {}, {});
    if (!answer.isEmpty())
        throw Posting::Refusal(answer);
}

// Freight box charges, stored only for a box that answered the hundredweight question.
const QStringList kBoxCharges = {
    QStringLiteral("shippingcharge"), QStringLiteral("dvinsurance"),
    QStringLiteral("dvcharge"),       QStringLiteral("codamount"),
    QStringLiteral("misccharge1"),    QStringLiteral("misccharge1amount"),
    QStringLiteral("misccharge2"),    QStringLiteral("misccharge2amount"),
    QStringLiteral("misccharge3"),    QStringLiteral("misccharge3amount"),
    QStringLiteral("usehundredwt"),   QStringLiteral("servicename"),
};

class InvoicePosting {
public:
    InvoicePosting(Posting::Context& ctx, int dbFlag, const Recordset& header,
                   const Recordset& lines, const Recordset& boxes, int lastAutoNo,
                   bool staged = false)
        : m_ctx(ctx),
          m_staged(staged),
          m_dbFlag(dbFlag),
          m_header(header),
          m_lines(lines),
          m_boxes(boxes),
          m_counter(ctx.adding ? 0 : lastAutoNo) {}

    void run() {
        const Recordset stored = m_ctx.adding ? Recordset() : lockedInvoice(m_ctx.db, m_ctx.number);
        // The order an invoice ships from is settled when it is added.
        const QString orderNo = m_ctx.adding ? m_header.text(u"sono") : stored.text(u"sono");
        if (!orderNo.isEmpty())
            readOrder(orderNo, stored);
        Posting::lockItemCells(m_ctx, m_lines, QStringLiteral("soinvdetail"));
        InvoiceEffects::reopen(m_ctx.db, m_order);
        InvoiceEffects::openAsBackOrder(m_ctx.db, m_order);

        writeHeader(stored, orderNo);
        writeLines();
        writeBoxes();
        InvoiceEffects::refreshOrder(m_ctx.db, m_order,
                                     {m_ctx.adding, true, m_header.money(u"dc")});
        if (!orderNo.isEmpty())
            releaseOrderLock(m_ctx.server, orderNo);
    }

private:
    void readOrder(const QString& orderNo, const Recordset& stored) {
        if (m_ctx.adding) {
            m_order = InvoiceEffects::orderToInvoice(m_ctx.db, orderNo);
            return;
        }
        const std::optional<Order> order = InvoiceEffects::readOrder(m_ctx.db, orderNo);
        // An order gone since, or canceled (its open rest left onso with the cancel), is not
        // touched; the edit then moves stock only.
        if (!order || order->payflag == 4)
            return;
        m_order = *order;
        // Only the order's latest invoice may move its back orders, onso and header.
        m_order.mayChange =
            !stored.isNull(u"versionstamp") && stored.toInt(u"versionstamp") == order->stamp;
    }

    void writeHeader(const Recordset& stored, const QString& orderNo) {
        Recordset& row = m_ctx.row;
        thread_local KeptLayout<ColumnMap> kept;
        kept.of(m_header, row,
                [&] {
                    ColumnMap map(m_header, row, InvoiceEffects::kHeaderColumns);
                    map.add(m_header, row, QStringLiteral("shipdate"), QStringLiteral("orddate"));
                    return map;
                })
            .copy(m_header, row);
        row.setValue(u"sono", orderNo);
        row.setValue(u"type", QStringLiteral("INV"));
        row.setValue(u"arinvflag", 0);
        // An edit keeps what was paid: the balance moves by the change of the total.
        const Money balance = (m_ctx.adding ? m_header.money(u"balance")
                                            : stored.money(u"balance") + m_header.money(u"total") -
                                                  stored.money(u"total"))
                                  .openBalance();
        row.setValue(u"balance", QVariant::fromValue(balance));
        const int storedFlag = m_ctx.adding ? 0 : stored.toInt(u"payflag");
        row.setValue(u"payflag", balance.isZero() ? 3 : (storedFlag == 1 ? 1 : 0));
        if (m_ctx.adding && !m_order.number.isEmpty())
            row.setValue(u"versionstamp", m_order.stamp + 1);
        m_ctx.saveRow();
    }

    void writeLines() {
        Recordset lines = m_lines;
        if (lines.recordCount() == 0)
            return;
        std::optional<Recordset> added;
        const LineLayout* layout = nullptr;  // of the added lines, matched at the first
        const SalesDocuments::LineFields in(lines);
        const int soautonum = lines.fieldIndex(u"soautonum");
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            const auto action = Posting::classifyLine(m_ctx.adding, lines, m_ctx.number, m_counter);
            if (action.kind == Posting::LineAction::Skip)
                continue;
            Shipment s;
            s.cell = in.cellOf(lines);
            s.newShipped = in.qshp(lines);
            s.backOrder = in.qbord(lines);
            if (action.kind == Posting::LineAction::Add) {
                s.wantCost = true;
                s.movesItem = !m_staged;  // the server agent moves a staged invoice's stock
                // A new line ships from the order line it was made from; a line typed in
                // beside them ships from stock only, in an edit as when the invoice was added.
                Order fromOrder = m_order;
                if (soautonum >= 0)
                    s.orderLineKey = lines.text(soautonum);
                else if (m_ctx.adding)
                    s.orderLineKey = lines.text(u"soautonum");  // refuses: no such field
                if (s.orderLineKey.isEmpty())
                    fromOrder.number.clear();
                const double cost = InvoiceEffects::applyLine(m_ctx.db, fromOrder, s);
                if (!added) {
                    added.emplace(m_ctx.db.openForAdd(m_staged ? QStringLiteral("soinvdetailserver")
                                                               : QStringLiteral("soinvdetail")));
                    layout = &addedLayout(lines, *added);
                }
                added->addNew();
                layout->map.copy(lines, *added);
                layout->cost.set(*added, cost);
                write(*added, *layout, action.autonum);
                continue;
            }
            Recordset stored = m_ctx.db.openTable(
                QStringLiteral("soinvdetail"),
                QStringLiteral("autonum = ? AND invno = ?") + m_ctx.db.lockingRead(),
                {action.autonum, m_ctx.number});
            if (stored.eof())
                throw Posting::Refusal(Posting::kNotFoundUpdate);
            Shipment old;
            old.cell = SalesDocuments::cellOf(stored);
            old.oldShipped = stored.toDouble(u"qshp");
            if (action.kind == Posting::LineAction::Remove) {
                // What a removed line shipped goes back to stock and to its order line.
                InvoiceEffects::applyLine(m_ctx.db, m_order, old);
                stored.deleteRecord();
                continue;
            }
            if (old.cell == s.cell) {
                s.oldShipped = old.oldShipped;
            } else {
                // Another item on a stored line: the old cell gets its shipment back, the new
                // one ships as a new line would.
                InvoiceEffects::applyLine(m_ctx.db, m_order, old);
            }
            InvoiceEffects::applyLine(m_ctx.db, m_order, s);
            const LineLayout storedLayout(lines, stored);
            storedLayout.map.copy(lines, stored);
            write(stored, storedLayout, action.autonum);
        }
    }

    // The line columns and the posting's own fields of a line table's record set; a field it
    // lacks fails where it is written, as writing it by name does.
    struct LineLayout {
        LineLayout(const Recordset& lines, const Recordset& target)
            : map(lines, target, SalesDocuments::kLineColumns),
              cost(target, u"cost"),
              autonum(target, u"autonum"),
              invno(target, u"invno") {}
        ColumnMap map;
        FieldAt cost, autonum, invno;
    };
    // The layout of the added lines, kept for the next invoice of the same layouts.
    static const LineLayout& addedLayout(const Recordset& lines, const Recordset& added) {
        thread_local KeptLayout<LineLayout> kept;
        return kept.of(lines, added, [&] { return LineLayout(lines, added); });
    }

    void write(Recordset& target, const LineLayout& layout, const QString& autonum) {
        layout.autonum.set(target, autonum);
        layout.invno.set(target, m_ctx.number);
        target.update();
    }

    void writeBoxes() {
        // An edit replaces the stored boxes as a whole.
        if (m_dbFlag == 2)
            m_ctx.db.execute(QStringLiteral("DELETE FROM ftdetail WHERE invno = ?"),
                             {m_ctx.number});
        Recordset boxes = m_boxes;
        if (boxes.recordCount() == 0)
            return;
        Recordset stored = m_ctx.db.openForAdd(QStringLiteral("ftdetail"));
        const bool hasCharges = boxes.hasField(u"usehundredwt");
        for (boxes.moveFirst(); !boxes.eof(); boxes.moveNext()) {
            stored.addNew();
            stored.setValue(u"invno", m_ctx.number);
            stored.setValue(u"boxno", boxes.value(u"boxno"));
            stored.setValue(u"weight", boxes.value(u"weight"));
            if (hasCharges && !boxes.textView(u"usehundredwt").isEmpty()) {
                for (const QString& c : kBoxCharges)
                    stored.setValue(c, boxes.value(c));
            }
            stored.update();
        }
    }

    Posting::Context& m_ctx;
    bool m_staged;
    int m_dbFlag;
    const Recordset& m_header;
    const Recordset& m_lines;
    const Recordset& m_boxes;
    int m_counter;
    Order m_order;  // number empty: nothing of an order moves
};

}  // namespace

QString clsServer::Update_SalesInvoice(QString& argUnique, int argdbFlag, const Recordset& rsHeader,
                                       const Recordset& rsDetail, const Recordset& rsFtDetail,
                                       int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    QString source;
    try {
        source = numberSourceOf(rsHeader);
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
    return Posting::run(
        *this, invoiceSetup(source), argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
            InvoicePosting(ctx, argdbFlag, rsHeader, rsDetail, rsFtDetail, argLastAutoNo).run();
        });
}

QString clsServer::Update_SalesInvoiceServer(QString& argUnique, int argdbFlag,
                                             const Recordset& rsHeader, const Recordset& rsDetail,
                                             const Recordset& rsFtDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // Only a new invoice is staged; an edit or void works on a posted one.
    if (argdbFlag != 1)
        return QStringLiteral("Error : Only a new invoice can be sent to the server agent.");
    QString source;
    try {
        source = numberSourceOf(rsHeader);
    } catch (const DbError& e) {
        return Gets_ErrorText({}, e);
    }
    Posting::Setup setup = invoiceSetup(source);
    setup.table = QStringLiteral("soinvserver");
    return Posting::run(*this, setup, argUnique, argdbFlag, rsHeader, [&](Posting::Context& ctx) {
        InvoicePosting(ctx, argdbFlag, rsHeader, rsDetail, rsFtDetail, argLastAutoNo, true).run();
        const QString queued =
            ctx.server.Sets_ServerAgent(1, ctx.number, QStringLiteral("INV"), 1, 1);
        if (queued == QLatin1String("FALSE"))
            throw Posting::Refusal(QStringLiteral("Invoice ") + ctx.number +
                                   QStringLiteral(" is already queued for the server agent. "
                                                  "Update canceled !"));
        if (!queued.isEmpty())
            throw Posting::Refusal(queued);
    });
}

QString clsServer::Update_SalesInvoiceVoid(const QString& argUnique, const QString& argVoidMemo,
                                           const QString& argUserId) {
    const PostingRights::Operation operation(*this, __func__);
    return Posting::runVoid(
        *this, invoiceSetup({}), argUnique, Posting::kNotFoundUpdate, [&](Posting::Context& ctx) {
            const Recordset stored = lockedInvoice(ctx.db, ctx.number);
            // Payments and credits applied to the invoice are voided first.
            const Recordset applied =
                ctx.db.query(QStringLiteral("SELECT transnum, type FROM arpay WHERE invno = ? AND "
                                            "COALESCE(type, '') <> ? ORDER BY transnum") +
                                 sql::limit(1),
                             {ctx.number, stored.text(u"type")});
            if (!applied.eof())
                throw Posting::Refusal(
                    QStringLiteral("There's a transaction associated with this Invoice No. "
                                   "Transaction # : ") +
                    applied.text(u"transnum") + QStringLiteral(" , Transaction Type : ") +
                    applied.text(u"type") + QStringLiteral(". This invoice cannot be voided!"));

            SalesDocuments::archiveVoided(ctx.db, stored, argVoidMemo, argUserId);

            // A canceled order stays canceled (its open rest left onso with the cancel), and an
            // order that is gone has nothing to take back: only stock comes back then.
            const QString orderNo = stored.text(u"sono");
            Order order;
            if (!orderNo.isEmpty()) {
                const std::optional<Order> found = InvoiceEffects::readOrder(ctx.db, orderNo);
                if (found && found->payflag != 4) {
                    order = *found;
                    order.mayChange = true;  // a completed order opens again
                }
            }
            InvoiceEffects::reopen(ctx.db, order);
            const Recordset lines = ctx.db.query(
                QStringLiteral("SELECT itemno, rowtext, coltext, qshp FROM soinvdetail WHERE "
                               "invno = ? ORDER BY autonum"),
                {ctx.number});
            for (Recordset l = lines; !l.eof(); l.moveNext()) {
                Shipment s;
                s.cell = SalesDocuments::cellOf(l);
                s.oldShipped = l.toDouble(u"qshp");
                InvoiceEffects::applyLine(ctx.db, order, s);
            }
            ctx.db.execute(QStringLiteral("DELETE FROM soinvdetail WHERE invno = ?"), {ctx.number});
            ctx.db.execute(QStringLiteral("DELETE FROM ftdetail WHERE invno = ?"), {ctx.number});
            InvoiceEffects::refreshOrder(ctx.db, order, {false, false, Money()});
            if (!orderNo.isEmpty())
                releaseOrderLock(ctx.server, orderNo);
            if (ctx.db.execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {ctx.number}) !=
                1)
                throw Posting::Refusal(Posting::kNotFoundUpdate);
        });
}
