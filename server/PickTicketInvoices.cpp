// Invoicing pick tickets: a batch of open tickets becomes sales invoices in one transaction. Each
// ticket's invoice ships its lines from the order (InvoiceEffects), takes the ticket's lines off
// socut as the ticket leaves the open ones, and draws its own number; the whole batch stands or
// falls together.
#include <optional>

#include "server/InvoiceEffects.h"
#include "server/NumberSource.h"
#include "server/OrderQuantities.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/SalesDocuments.h"
#include "server/clsServer.h"

namespace {

using InvoiceEffects::Order;
using InvoiceEffects::Shipment;
using OrderQuantities::Counter;

const QString kSource = QStringLiteral("no_salesinvoice1");
const QString kNoTicket = QStringLiteral("Error : No pick ticket to invoice.");

Posting::Setup pickInvoiceSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("soinv");
    s.keyColumn = QStringLiteral("invno");
    s.numberSource = kSource;
    s.keyCaption = QStringLiteral("Invoice No.");
    s.formCaption = QStringLiteral("Pickticket Invoice");
    s.dateColumn = QStringLiteral("invdate");
    s.stockRelated = true;
    s.arRelated = true;
    s.numbersItself = true;  // a batch draws one number per invoice
    return s;
}

class PickInvoicing {
public:
    PickInvoicing(Posting::Context& ctx, const Recordset& headers, const Recordset& lines,
                  const Recordset& boxes, int lastAutoNo)
        : m_ctx(ctx),
          m_headers(headers),
          m_lines(lines),
          m_boxes(boxes),
          m_lastAutoNo(lastAutoNo) {}

    void run() {
        Recordset headers = m_headers;
        headers.moveFirst();
        if (headers.eof())
            throw Posting::Refusal(kNoTicket);
        // A call with its own number posts that one invoice.
        if (!m_ctx.number.isEmpty() && headers.recordCount() > 1)
            throw Posting::Refusal(
                QStringLiteral("Error : A batch of pick tickets is invoiced without a number of "
                               "its own."));
        Posting::lockItemCells(m_ctx, m_lines);
        for (bool first = true; !headers.eof(); headers.moveNext(), first = false) {
            if (!first)
                m_ctx.row.addNew();
            invoice(headers);
        }
        raiseSource();
    }

private:
    void invoice(const Recordset& header) {
        // The frame checked the date of the row the caller's record set stood on; every
        // invoice of the batch is checked on its own.
        const QDate date = header.date(u"invdate");
        const QString closed = m_ctx.server.is_Closed(date, date, true, true, false);
        if (!closed.isEmpty())
            throw Posting::Refusal(closed);
        const QString ticket = header.text(u"srcpickno");
        markInvoiced(ticket);

        // The ticket screen's number only ties the lines and boxes to their header; the stored
        // number is drawn here, so that no two workstations store the same one.
        const QString key = header.text(u"invno");
        QString number = m_ctx.number;
        if (number.isEmpty()) {
            number = m_ctx.server.Gets_NextNoWhenSaved(kSource);
            if (NumberSource::isFailure(number))
                throw Posting::Refusal(number);
        }

        Order order;
        const QString orderNo = header.text(u"sono");
        if (!orderNo.isEmpty()) {
            order = InvoiceEffects::orderToInvoice(m_ctx.db, orderNo);
            InvoiceEffects::openAsBackOrder(m_ctx.db, order);
        }
        writeHeader(header, number, orderNo);
        writeLines(key, number, order);
        writeBoxes(key, number);
        InvoiceEffects::Refresh how;
        how.newInvoice = true;
        how.keepDiscount = true;
        how.writeTotal = true;
        InvoiceEffects::refreshOrder(m_ctx.db, order, how);
    }

    // Only an open ticket is invoiced, and only once: the flag moves from open to invoiced in
    // this transaction, and a second workstation's attempt finds it moved. The ticket's lines
    // leave socut with it.
    void markInvoiced(const QString& ticket) {
        if (m_ctx.db.execute(
                QStringLiteral("UPDATE sopick SET payflag = 3 WHERE invno = ? AND payflag < 3"),
                {ticket}) != 1)
            throw Posting::Refusal(QStringLiteral("Pickticket No. : ") + ticket +
                                   QStringLiteral(" is not open: it has been invoiced or voided "
                                                  "already, or it does not exist. Update "
                                                  "canceled !"));
        const Recordset lines = m_ctx.db.query(
            QStringLiteral(
                "SELECT itemno, rowtext, coltext, qord FROM sopickdetail WHERE invno = ?"),
            {ticket});
        for (Recordset l = lines; !l.eof(); l.moveNext())
            OrderQuantities::add(m_ctx.db, Counter::Picked, -l.toDouble(u"qord"),
                                 SalesDocuments::cellOf(l), OrderQuantities::IfMissing::PassOver);
    }

    void writeHeader(const Recordset& header, const QString& number, const QString& orderNo) {
        Recordset& row = m_ctx.row;
        ColumnMap map(header, row, InvoiceEffects::kHeaderColumns);
        map.add(header, row, QStringLiteral("shipdate"), QStringLiteral("orddate"));
        map.copy(header, row);
        row.setValue(u"sono", orderNo);
        row.setValue(u"srcpickno", header.text(u"srcpickno"));
        row.setValue(u"type", QStringLiteral("INV"));
        row.setValue(u"arinvflag", 0);
        writeBoxFigures(header, row);
        // The invoice's own figures make its total, whatever the screen's balance says.
        const Money total = header.money(u"amount") + header.money(u"tax") +
                            header.money(u"freight") - header.money(u"dc");
        const Money balance = total.openBalance();
        row.setValue(u"total", QVariant::fromValue(total));
        row.setValue(u"balance", QVariant::fromValue(balance));
        row.setValue(u"payflag", balance.isZero() ? 3 : 0);
        if (!orderNo.isEmpty())
            row.setValue(u"versionstamp", header.value(u"versionstamp"));
        row.setValue(u"invno", number);
        row.update();
    }

    // The ticket's box count and weight, as its freight update left them; a ticket that never
    // had one holds none, and its invoice then holds 0, as the invoice form saves an empty box.
    // Written rather than left to the columns' default, which a company file of an earlier
    // release lacks: the invoice styles take no invoice without them.
    static void writeBoxFigures(const Recordset& header, Recordset& row) {
        row.setValue(u"nofbox", header.isNull(u"nofbox") ? QVariant(0) : header.value(u"nofbox"));
        row.setValue(u"weight", header.isNull(u"weight") ? QVariant(0.0) : header.value(u"weight"));
    }

    void writeLines(const QString& key, const QString& number, const Order& order) {
        Recordset lines = m_lines;
        if (lines.recordCount() == 0)
            return;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            if (lines.textView(u"invno").compare(key, Qt::CaseInsensitive) != 0 ||
                SalesDocuments::allQuantitiesZero(lines))
                continue;
            Shipment s;
            s.cell = SalesDocuments::cellOf(lines);
            s.newShipped = lines.toDouble(u"qshp");
            s.restFromOrdered = true;
            s.wantCost = true;
            const double cost = InvoiceEffects::applyLine(m_ctx.db, order, s);
            if (!m_added) {
                m_added.emplace(m_ctx.db.openForAdd(QStringLiteral("soinvdetail")));
                m_lineMap.emplace(lines, *m_added, SalesDocuments::kLineColumns);
            }
            m_added->addNew();
            m_lineMap->copy(lines, *m_added);
            m_added->setValue(u"cost", cost);
            m_added->setValue(u"invno", number);
            // The counter runs on across the invoices of the batch.
            m_added->setValue(u"autonum", Posting::lineKey(number, m_counter++));
            m_added->update();
        }
    }

    void writeBoxes(const QString& key, const QString& number) {
        Recordset boxes = m_boxes;
        if (boxes.recordCount() == 0)
            return;
        for (boxes.moveFirst(); !boxes.eof(); boxes.moveNext()) {
            if (boxes.textView(u"invno").compare(key, Qt::CaseInsensitive) != 0)
                continue;
            if (!m_boxRows)
                m_boxRows.emplace(m_ctx.db.openForAdd(QStringLiteral("ftdetail")));
            m_boxRows->addNew();
            m_boxRows->setValue(u"invno", number);
            m_boxRows->setValue(u"boxno", boxes.value(u"boxno"));
            m_boxRows->setValue(u"weight", boxes.value(u"weight"));
            m_boxRows->update();
        }
    }

    // The screen's next number moves the source on when it is ahead of what was drawn; the
    // source never goes back.
    void raiseSource() {
        if (m_lastAutoNo <= 0)
            return;
        const Recordset source =
            m_ctx.db.query(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = ?") +
                               m_ctx.db.lockingRead(),
                           {kSource});
        if (source.eof() || NumberSource::leadingNumber(source.text(u"nnextno")) >= m_lastAutoNo)
            return;
        m_ctx.db.execute(QStringLiteral("UPDATE no_setup SET nnextno = ? WHERE sourcename = ?"),
                         {QString::number(m_lastAutoNo), kSource});
    }

    Posting::Context& m_ctx;
    const Recordset& m_headers;
    const Recordset& m_lines;
    const Recordset& m_boxes;
    int m_lastAutoNo;
    int m_counter = 0;
    std::optional<Recordset> m_added;
    std::optional<ColumnMap> m_lineMap;
    std::optional<Recordset> m_boxRows;
};

}  // namespace

QString clsServer::Update_PickTicketInvoice(QString& argUnique, int argdbFlag,
                                            const Recordset& rsHeader, const Recordset& rsDetail,
                                            const Recordset& rsFtDetail, int argLastAutoNo) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    // Pick tickets are invoiced as new invoices only; a posted invoice is edited as any other.
    if (argdbFlag != 1)
        return QStringLiteral("Error : Pick tickets are invoiced as new invoices only.");
    // Answered before the frame reads the first header's date.
    if (rsHeader.recordCount() == 0)
        return kNoTicket;
    return Posting::run(*this, pickInvoiceSetup(), argUnique, argdbFlag, rsHeader,
                        [&](Posting::Context& ctx) {
                            PickInvoicing(ctx, rsHeader, rsDetail, rsFtDetail, argLastAutoNo).run();
                        });
}
