/*
 * Prints each selected order as a table of lines with remarks and totals, under a head drawn by
 * the frame. The calls build on each other: selection() decides which tables the run reads, open()
 * fetches an order's lines from them, body() writes below the top margin, lookups() finds
 * customer, rep and terms, and frame() with header() fills the space above. A ProformaDescriptor
 * switches the differences between the two variants, so both share one path. The choice between
 * picking sheet and order is made separately in body() and header(), and the two must agree or the
 * captions no longer fit the columns.
 */
#include "docprint/sopickprint/layouts/Proforma.h"

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/FlowInvoices.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/OrderRun.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
// The widths of each row format add up to 10800, as do those of the address and remarks tables, so
// the blocks share both edges: 2240 + 4460 + 1000 + 1500 + 1600 = 10800. The lines and their
// captions use the same string, so a changed width moves both.
const QString kPickFormat = QStringLiteral("<2240|<4460|^1000|^1500|^1600;");
const QString kOrderFormat = QStringLiteral("<2000|<4400|^1000|<700|>1300|>1400;");
const QString kInfoFormat = QStringLiteral("^1400|^1500|^1500|^1500|^1500|^1400|^2000;");
const QString kTotalsFormat = QStringLiteral("6900|<2500|>1400;");

// The bill-to cell: name, address, the second line when it holds text, city line, TEL:, ATTN :.
QString billTo(const Recordset& c) {
    NullJoin j;
    j.field(c.value(u"uname")).text(kCr);
    j.field(c.value(u"address1")).text(kCr);
    // An empty second line is left out together with its line break, so the city moves up. A line
    // of blanks is not empty and keeps its place.
    if (!c.textView(u"address2").isEmpty())
        j.text(c.text(u"address2") + kCr);
    j.field(c.value(u"City")).text(QStringLiteral(", "));
    j.field(c.value(u"st")).text(QStringLiteral(" "));
    j.field(c.value(u"zip")).text(kCr + QStringLiteral("TEL:"));
    j.field(c.value(u"tel")).text(kCr + QStringLiteral("ATTN :"));
    j.field(c.value(u"contact"));
    return j.take();
}

// The ship-to cell, its second line governed by the order's own sAddress2.
QString shipTo(const Recordset& o, const std::optional<Recordset>& customer) {
    const QVariant name = o.value(u"sadressname");
    const QString second = o.text(u"sAddress2");
    if (!name.isNull() && name.toString() == head::kShipToNone)
        return {};
    if (!name.isNull() && name.toString() == head::kShipToSameAsBillTo) {
        if (!customer)
            throw LayoutError(QStringLiteral("The customer %1 to ship to is not on file.")
                                  .arg(o.text(u"CustNo")));
        const Recordset& c = *customer;
        NullJoin j;
        j.field(c.value(u"uname")).text(kCr);
        j.field(c.value(u"address1")).text(kCr);
        // Here the customer's own address2 decides about the second line, not the order's
        // sAddress2. The phone and contact of billTo() are left out.
        if (!c.textView(u"address2").isEmpty())
            j.text(c.text(u"address2") + kCr);
        j.field(c.value(u"City")).text(QStringLiteral(", "));
        j.field(c.value(u"st")).text(QStringLiteral(" "));
        j.field(c.value(u"zip"));
        return j.take();
    }
    const QString city = o.text(u"sCity");
    const QString state = o.text(u"sstate");
    const QString zip = o.text(u"szip");
    if (name.isNull()) {
        // The leading break leaves the name's line blank, so the street stands at the height it
        // has under a name.
        if (!second.isEmpty())
            return kCr + o.text(u"sAddress1") + kCr + second + kCr + city + u' ' + state +
                   QStringLiteral(", ") + zip;
        return kCr + o.text(u"sAddress1") + kCr + city + QStringLiteral(", ") + state + u' ' + zip;
    }
    QString s = name.toString() + kCr + o.text(u"sAddress1") + kCr;
    if (!second.isEmpty())
        s += second + kCr;
    return s + city + QStringLiteral(", ") + state + u' ' + zip;
}

// The quantity column: qbord of a back order, else qord, with the leading blank.
QString quantity(const Recordset& line, bool backOrder) {
    return NullJoin().number(docfmt::quantity(line.value(backOrder ? u"qbord" : u"qord"))).take();
}

}  // namespace

ProformaDescriptor impProforma() {
    // Everything but the procedure name keeps the descriptor's defaults, so a changed default
    // changes this variant.
    ProformaDescriptor d;
    d.procedure = QStringLiteral("printImpProforma");
    return d;
}

ProformaDescriptor proFormaVariant() {
    // Leaves out the staged orders and the date in the page line, sorts the lines by autonum
    // alone, starts each body at the height of the first, keeps back order lines that have no
    // back-ordered quantity and adds the e-mail line.
    ProformaDescriptor d;
    d.procedure = QStringLiteral("printProFormaVariant");
    d.staged = false;
    d.autonumOrder = true;
    d.keepBodyStart = true;
    d.allBackOrderLines = true;
    d.datedPageLine = false;
    d.emailLine = true;
    d.orderTitle = QStringLiteral("PRO-FORMA INVOICE");
    d.orderTitlePoints = 12;
    return d;
}

ProformaLayout::ProformaLayout(ProformaDescriptor descriptor, bool serverAgent)
    : m_d(std::move(descriptor)), m_serverAgent(serverAgent) {}

flow::Setup ProformaLayout::setup() const {
    flow::Setup s;
    // The top margin keeps the head's space free: frame() starts at 720, and the body's usual
    // start of 6148 lies 100 under the margin of 6048. A taller head needs both numbers raised.
    s.physicalPage = true;
    s.marginLeft = 720;
    s.marginRight = 720;
    s.marginTop = 6048;
    s.marginBottom = 720;
    return s;
}

Recordset ProformaLayout::selection(DirectTable& db, const PrintWindow& window) {
    Recordset orders = orderSelection(db, window);
    // Cleared first, because the early return below must leave the run on so and sodetail.
    m_staged = false;
    if (!m_d.staged || !m_serverAgent || orders.recordCount() > 0)
        return orders;
    // The terminals' staged orders, by the range even when all new orders were asked for.
    Recordset staged = docquery::rows(
        db, QStringLiteral("SELECT * FROM soserver WHERE invno BETWEEN ? AND ? ORDER BY invno"),
        {window.from, window.to});
    // Stays false when this table has no orders either. open() and markTable() go by it, so the
    // lines and the mark follow the table the orders came from.
    m_staged = staged.recordCount() > 0;
    return staged;
}

QString ProformaLayout::markTable() const {
    return m_staged ? QStringLiteral("soserver") : QStringLiteral("so");
}

QString ProformaLayout::documentName(const Recordset& row) const {
    return QStringLiteral("Sales Order ") + row.text(u"invno");
}

void ProformaLayout::open(flow::Job& job) {
    const QVariant ordtype = job.row.value(u"ordtype");
    // A null type counts as a back order, while text that is no number converts to 0 and does not.
    m_backOrder = ordtype.isNull() || ordtype.toInt() != 0;
    const QString table = m_staged ? QStringLiteral("sodetailserver") : QStringLiteral("sodetail");
    const QString order =
        m_d.autonumOrder ? QStringLiteral("autonum") : QStringLiteral("linenum, autonum");
    // Only the table and sort names, both chosen from the literals above, go into the text of the
    // statement; the order number is bound.
    m_lines = docquery::rows(
        job.ctx.db,
        QStringLiteral("SELECT * FROM %1 WHERE invno = ? ORDER BY %2").arg(table, order),
        {job.row.value(u"invno")});
    if (m_d.emailLine)
        m_email = IniFile::read(job.ctx.configPath, QStringLiteral("PICKINGSHEET"),
                                QStringLiteral("EMail"));
}

QString ProformaLayout::discountLabel(const QVariant& tdcpercent) {
    bool numeric = false;
    // A null or unreadable percentage prints as a gap between the brackets. That label is as long
    // as the other three of the totals, so the colons line up in Courier New.
    if (!tdcpercent.isNull())
        tdcpercent.toString().trimmed().toDouble(&numeric);
    if (!numeric)
        return QStringLiteral("DISCOUNT (  )%   :");
    return QStringLiteral("DISCOUNT (") + docfmt::number(tdcpercent, docfmt::kWeight) +
           QStringLiteral(")%:");
}

void ProformaLayout::body(flow::Job& job) {
    page::PageWriter& w = job.w;
    const bool picking = job.ctx.window.pickingSheets;
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    // With keepBodyStart the first body stays where it begins and its height is stored, and later
    // bodies are set to it. Otherwise each starts at 6148.
    if (!m_d.keepBodyStart)
        w.setCurrentY(6148);
    else if (m_bodyStart)
        w.setCurrentY(*m_bodyStart);
    else
        m_bodyStart = w.currentY();
    const QString& format = picking ? kPickFormat : kOrderFormat;
    w.setFontBold(false);
    w.setLineSpacing(120);
    for (m_lines.moveFirst(); !m_lines.eof(); m_lines.moveNext()) {
        const Recordset& line = m_lines;
        // On a back order a line with qbord 0 is passed over and one with 3 is printed, unless
        // allBackOrderLines is set; an ordinary order prints all its lines.
        if (m_backOrder && !m_d.allBackOrderLines && line.toDouble(u"qbord") <= 0)
            continue;
        const QString qty = quantity(line, m_backOrder);
        // A picking sheet shows no line prices; the underscores leave room to write in the shipped
        // and back-ordered counts. The totals below print either way.
        if (picking)
            w.addTableCells(format, {{cell::stored(line.value(u"itemno")),
                                      cell::stored(line.value(u"Description")) + u' ', qty,
                                      QStringLiteral("_______"), QStringLiteral("_______")}});
        else
            w.addTableCells(
                format,
                {{cell::stored(line.value(u"itemno")), cell::stored(line.value(u"Description")),
                  qty, cell::stored(line.value(u"um")), cell::masked(line.value(u"unit")),
                  cell::masked(line.value(u"extended"))}});
    }
    w.setLineSpacing(100);
    framerule::across(w, w.currentY() + 100);
    w.setCurrentY(w.currentY() + 300);
    w.setFontBold(false);

    w.setFontBold(true);
    // The caption prints even without a remark; a remark of blanks alone counts as none.
    w.addTable(u"10800", u"", u"** REMARKS **");
    w.setFontBold(false);
    const QVariant remark = job.row.value(u"Remark");
    if (!remark.toString().trimmed().isEmpty())
        w.addTableCells(u"10800", {{remark.toString()}});
    framerule::across(w, w.currentY() + 100);
    w.setCurrentY(w.currentY() + 400);

    // Totals at 14050 of the last page: remarks ending below it move them to a new page.
    if (w.currentY() + 880 > 14930)
        w.newPage();
    // The test above sets aside 880 for the rows: at 14050 the sum is 14930 and they stay, at
    // 14051 a new page begins. Either way they start at the same height.
    w.setCurrentY(14050);
    w.setFontBold(true);
    const Recordset& o = job.row;
    // Each row on its line, its amount whole: smaller where a large one would not fit.
    const auto total = [&](const QString& label, QStringView column) {
        headfit::figures(w, kTotalsFormat, {QString(), label, cell::masked(o.value(column))});
    };
    total(QStringLiteral("SUB TOTAL        :"), u"amount");
    total(discountLabel(o.value(u"tdcpercent")), u"dc");
    total(QStringLiteral("SHIPPING CHG     :"), u"freight");
    total(QStringLiteral("TOTAL            :"), u"total");
    w.setFontBold(false);
}

void ProformaLayout::lookups(flow::Job& job) {
    page::PageWriter& w = job.w;
    w.setFontSize(10);
    w.setTextAlign(8);
    DirectTable& db = job.ctx.db;
    m_customer = db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"),
                              job.row.value(u"CustNo"));
    const std::optional<Recordset> employee = db.seekEqual(
        QStringLiteral("employee"), QStringLiteral("uididx"), job.row.value(u"salesman"));
    // Emptied when there is no such employee, or the rep of the order before would be printed.
    m_rep = employee ? cell::stored(employee->value(u"uname")) : QString();
    m_terms = flow::termsText(db, job.row.value(u"terms"));
}

void ProformaLayout::frame(flow::Job& job, int n, int count) {
    page::PageWriter& w = job.w;
    // Position, font and alignment are set afresh, since the writer still has whatever the body or
    // the page before left.
    w.setCurrentY(720);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontBold(false);
    w.setFontSize(10);
    w.setTextAlign(8);
    if (m_d.datedPageLine) {
        const QDateTime now = job.ctx.now();
        w.paragraph(docfmt::date(now.date()) + QStringLiteral("  ") + docfmt::time(now) +
                    QStringLiteral("  Page: %1/%2").arg(n).arg(count));
    } else {
        w.paragraph(QStringLiteral("Page : %1/%2  ").arg(n).arg(count));
    }
    w.paragraph();
    header(job);
}

void ProformaLayout::header(flow::Job& job) {
    page::PageWriter& w = job.w;
    const CompanyHeader& company = job.ctx.company;
    const Recordset& o = job.row;
    const bool picking = job.ctx.window.pickingSheets;

    w.setFontBold(true);
    w.setFontSize(12);
    w.setTextAlign(6);
    // The company's lines each on its line: the bar below stands at a fixed height.
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    headfit::line(w, company.name, left, right);
    w.setFontSize(10);
    headfit::line(w, company.address1 + QStringLiteral("  ") + company.address2, left, right);
    headfit::line(w, company.tel + QStringLiteral("  ") + company.fax, left, right);
    if (m_d.emailLine)
        headfit::line(w, QStringLiteral("E-Mail : ") + m_email, left, right);
    w.paragraph();

    w.setTextAlign(7);
    if (picking) {
        w.setFontSize(12);
        w.text(QStringLiteral("PICKING SHEET") + kCr);
    } else {
        w.setFontSize(m_d.orderTitlePoints);
        w.text(m_d.orderTitle + kCr);
    }

    w.setFontSize(10);
    w.setTableBorder(0);
    w.setCurrentX(w.marginLeft());
    w.addTable(u"<1200|<9600", u"",
               QStringLiteral("DATE   :|") + docfmt::date(job.ctx.now().date()));
    // Stored text goes in as a cell of its own and not inside a string split at the bar, so a bar
    // in it opens no further column.
    w.addTableCells(u"<1200|<9600",
                    {{QStringLiteral("P.O.NO :"), cell::stored(o.value(u"custpo"))}});

    w.setFontBold(true);
    // The captions over the address row's label columns, inside the margins.
    w.addTable(u"<5760|<5040;", u"", u"BILL TO:|SHIP TO:");
    // The bar stands at its fixed height: the addresses keep above it, the ship-to's inside the
    // right margin.
    const QString addressFormat = QStringLiteral("<1200|<4560|<1200|<3840");
    w.setCurrentX(w.marginLeft());
    headfit::row(
        w, addressFormat,
        {QString(), m_customer ? billTo(*m_customer) : QString(), QString(), shipTo(o, m_customer)},
        4608 - framerule::kClearance);

    w.setCurrentY(4608);
    w.setPen(20, 0);
    framerule::across(w, w.currentY());
    w.setCurrentY(w.currentY() + 300);
    w.setPenWidth(0);
    w.setTableBorder(0);
    w.setFontBold(true);
    framerule::ruledRow(
        w, kInfoFormat,
        QStringLiteral("ORDER #|SHIP DATE|CANCEL DATE|SHIP VIA|REP|TERMS|F.O.B").split(u'|'));
    w.setCurrentY(w.currentY() - 100);
    w.setPenStyle(2);
    framerule::across(w, w.currentY());
    w.setCurrentY(w.currentY() + 300);
    // The values follow the captions above in their order, with orddate as the ship date. m_rep
    // and m_terms come from lookups(), which must have run for this order.
    framerule::ruledRow(w, kInfoFormat,
                        {cell::stored(o.value(u"invno")), docfmt::date(o.value(u"orddate")),
                         docfmt::date(o.value(u"CancelDate")), cell::stored(o.value(u"shipvia")),
                         m_rep, m_terms, cell::stored(o.value(u"fob"))});
    w.setFontBold(false);
    w.setPen(20, 0);
    w.setCurrentY(w.currentY() - 100);
    framerule::acrossUnder(w);
    w.setCurrentY(w.currentY() + 400);

    w.setFontBold(true);
    if (picking)
        framerule::ruledRow(
            w, kPickFormat,
            QStringLiteral("ITEM NO|DESCRIPTION|ORDER|SHIPPED|BACK ORDERED").split(u'|'));
    else
        framerule::ruledRow(w, kOrderFormat,
                            QStringLiteral("ITEM NO|DESCRIPTION|QTY|U/M|PRICE|TOTAL").split(u'|'));
    w.setFontBold(false);
    w.setPen(10, 0);
    w.setCurrentY(w.currentY() - 100);
    framerule::acrossUnder(w);
    w.setCurrentY(w.currentY() + 50);
    framerule::acrossUnder(w);
    w.setPen(0, 0);
}

void printProforma(const LayoutContext& ctx, const ProformaDescriptor& descriptor, bool preview,
                   bool serverAgent) {
    // One layout serves the whole run, so m_staged and m_bodyStart carry over from order to order
    // and are gone when the run ends.
    ProformaLayout layout(descriptor, serverAgent);
    flow::run(ctx, layout, preview);
}
