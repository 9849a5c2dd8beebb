#include "reports/invregister/RegisterList.h"

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace invregister {

namespace {
// The remark's place among the columns of every list format.
constexpr int kRemarkColumn = 9;
}  // namespace

RegisterList::RegisterList(Selection selection, Kind kind, bool shipTo, bool detail)
    : m_selection(std::move(selection)),
      m_kind(kind),
      m_shipTo(shipTo),
      m_detail(detail),
      m_format(format(kind, shipTo)) {}

QString RegisterList::format(Kind kind, bool shipTo) {
    // Columns: invoice, date, ship-to name or customer, order or name, quantity, amount,
    // freight, total, house/factor, remark, terms, pick ticket, on a landscape page. The invoice,
    // customer and pick ticket numbers are code columns, as wide as the widest ten-letter code;
    // the names and the customer's order number wrap at their words in what the figures leave.
    // The remark's ten characters take 1000 twips: in 700 a remark such as "Thank you" wraps
    // and every row takes two lines. The quantity holds 9999999 and the money columns a
    // register total of 99,999,999.99; the term takes 1000, so that a code as long as the
    // number setup draws them (TM00000001) stands on one line, and at least six of the widest
    // letter, the longest terms code.
    const QString figures = QStringLiteral(">660|>1020|>1020|>1020|^400|<1000|<=(6)1000|");
    if (shipTo)
        return QStringLiteral("=1700|<800|<2800|<1700|") + figures + QStringLiteral("=1700;");
    // The receivables invoices have no pick ticket: their name takes its room.
    if (kind == Kind::Receivables)
        return QStringLiteral("=1700|<800|=1700|<3800|") + figures + QStringLiteral(">700;");
    return QStringLiteral("=1700|<800|=1700|<2800|") + figures + QStringLiteral("=1700;");
}

const QString& RegisterList::headings(bool shipTo) {
    static const QString byShipTo =
        QStringLiteral("Inv No|Inv Date|Ship To|PO No|Qty|Amount|Ft|Total|HF|Remark|Term|PickNo;");
    static const QString byCustomer =
        QStringLiteral("Inv No|Inv Date|Cust No|Name|Qty|Amount|Ft|Total|HF|Remark|Term|PickNo;");
    return shipTo ? byShipTo : byCustomer;
}

namespace {

// The invoice number's order, on the index of both engines.
const QString& numberKey() {
    static const QString key = QStringLiteral("lower(h.invno)");
    return key;
}

// Each row's customer name, empty for a customer without one, Null for none found; and what
// the rows are read from. On SQLite the name comes from the index that holds it beside the
// number, not from the customer's row, and is named there: the planner takes the table's own
// unique index on the number, which holds no name. As a column's own search it leaves the
// invoices' plan alone, which a join through that index would not. The server joins.
struct CustomerName {
    QString column, from;
};

CustomerName customerName(Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return {QStringLiteral("(SELECT COALESCE(c.uname, '') FROM customer c INDEXED BY "
                               "customer_uidnameidx WHERE c.uid = h.custno) AS uname"),
                QStringLiteral("soinv h")};
    return {QStringLiteral("CASE WHEN c.uid IS NULL THEN NULL ELSE COALESCE(c.uname, '') END "
                           "AS uname"),
            QStringLiteral("soinv h LEFT JOIN customer c ON c.uid = h.custno")};
}

}  // namespace

report::ReportReader::Pieces RegisterList::listPieces(Connection::Engine engine) const {
    // Each invoice's quantity is summed from its own lines in the same statement (the lines'
    // number index answers it), so the list costs no query per invoice and groups no lines of
    // other invoices. The rows come in the order of the number index on lower(invno), which
    // orders as the key's own case-blind collation does, on both engines, and a piece goes on
    // from the last number read by seeking that index; on SQLite the date is checked in that
    // index rather than searched by its own, which would need a sort, and the server's planner
    // chooses by its statistics. A short period (no more invoices than the first piece asks
    // for, or a small share of them all) is read in one with its date searched by the date
    // index, its few rows sorted.
    const QString kind = QStringLiteral("h.type = 'INV'") + kindCondition(m_kind);
    QString where = kind, searched = kind;
    report::ReportReader::Pieces p;
    m_selection.appendWhere(where, p.params, engine != Connection::Engine::Sqlite);
    QVariantList same;
    m_selection.appendWhere(searched, same, true);
    const CustomerName customer = customerName(engine);
    const QString select =
        QStringLiteral(
            "SELECT h.invno AS invno, h.invdate AS invdate, h.custno AS custno, "
            "h.sadressname AS sadressname, h.custpo AS custpo, h.amount AS amount, "
            "h.freight AS freight, h.total AS total, h.housefactor AS housefactor, "
            "h.remark AS remark, h.terms AS terms, h.srcpickno AS srcpickno, ") +
        customer.column +
        QStringLiteral(
            ", (SELECT SUM(d.qshp * d.actualqty) FROM soinvdetail d WHERE d.invno = "
            "h.invno) AS sumqty, ") +
        numberKey() + QStringLiteral(" AS piecekey FROM ") + customer.from +
        QStringLiteral(" WHERE ");
    p.select = select + where;
    p.key = numberKey();
    if (engine == Connection::Engine::Sqlite && m_selection.byDate) {
        p.searched = select + searched;
        // Counted on the period alone, in an index by date that holds it: the other
        // conditions only leave invoices out.
        p.few = QStringLiteral(
            "SELECT 1 FROM soinv h WHERE h.type = 'INV' AND h.invdate BETWEEN ? AND ?");
        p.fewParams = {m_selection.from, m_selection.to};
        // The invoices outside the period, each bound searched in the same index, the
        // undated ones too: with the period's, every invoice once.
        p.rest = QStringLiteral(
            "SELECT 1 FROM soinv h WHERE h.type = 'INV' AND h.invdate IS NULL UNION ALL "
            "SELECT 1 FROM soinv h WHERE h.type = 'INV' AND h.invdate < ? UNION ALL "
            "SELECT 1 FROM soinv h WHERE h.type = 'INV' AND h.invdate > ?");
        p.restParams = {m_selection.from, m_selection.to};
    }
    return p;
}

RegisterList::Query RegisterList::listQuery(Connection::Engine engine) const {
    const report::ReportReader::Pieces p = listPieces(engine);
    return {p.whole(), p.params};
}

int RegisterList::write(page::PageWriter& w, report::ReportReader& reader) const {
    static const QString sameAsBillTo = QStringLiteral(" Same As Bill To");
    report::PageFlow flow(w);
    Money amount, freight, total;
    // Laid out as the pieces come: page 1 shows before the last invoices are read, and after
    // no more of them than it takes to finish it.
    report::ReportReader::Pieces pieces = listPieces(reader.connection().engine());
    pieces.pageRows = flow.rowsToFinishPage();
    reader.eachPiece(pieces, [&](Recordset& rows) {
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const bool found = !rows.isNull(u"uname");
            QStringList cells;
            cells.reserve(kRemarkColumn + 3);
            cells << rows.text(u"invno")
                  << NumberFormat::formatDate(rows.date(u"invdate"), u"mm/dd/yy");
            if (m_shipTo) {
                const QString shipName = rows.text(u"sadressname");
                cells << (shipName == sameAsBillTo && found ? rows.text(u"uname") : shipName)
                      << rows.text(u"custpo");
            } else {
                cells << rows.text(u"custno")
                      << (found ? rows.text(u"uname") : QStringLiteral("**Not Found**"));
            }
            const Money a = rows.money(u"amount"), f = rows.money(u"freight"),
                        t = rows.money(u"total");
            QString remark = rows.text(u"remark");
            cells << quantityText(rows.toDouble(u"sumqty")) << moneyText(a) << moneyText(f)
                  << moneyText(t) << rows.text(u"housefactor") << QString() << rows.text(u"terms")
                  << rows.text(u"srcpickno");
            // Shown as the table shows them once; the remark each time it is drawn, after it
            // is cut to its one line in the writer's font.
            cells = report::tableRowCells(std::move(cells));
            flow.row([this, cells = std::move(cells),
                      remark = std::move(remark)](page::PageWriter& w) mutable {
                // The remark keeps to its one line; a longer one shows it is cut.
                cells[kRemarkColumn] =
                    report::tableCell(w.oneLineCell(m_format, kRemarkColumn, remark));
                w.addTableCells(m_format, {cells});
            });
            amount += a;
            freight += f;
            total += t;
        }
    });
    const QString label = QStringLiteral("Register Total :");
    const QStringList totals = m_shipTo
                                   ? QStringList{QString(), QString(), label, QString(), QString()}
                                   : QStringList{QString(), QString(), QString(), label, QString()};
    flow.closing([this, row = report::tableRowText(
                            totals + QStringList{moneyText(amount), moneyText(freight),
                                                 moneyText(total)})](page::PageWriter& w) {
        rule(w);
        w.paragraph();
        w.setFontBold(true);
        w.addTable(m_format, {}, row);
        w.setFontBold(false);
    });
    ItemSummary summary;
    summary.selection = m_selection;
    summary.conditions = kindCondition(m_kind);
    summary.sansSerifHeading = true;
    return writeItemSummary(flow, reader, summary, m_detail);
}

}  // namespace invregister
