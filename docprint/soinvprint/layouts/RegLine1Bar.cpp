/*
 * Sets up a one-bar invoice style together with the packing list pass that the style hands over as
 * a callback. Invoice and packing list build their heads and their description cells with the same
 * helpers, so a change there shows in both. The pass draws into a document that is already open:
 * it neither starts nor ends one, and it catches nothing, so an exception leaves it for the
 * caller.
 */
#include "docprint/soinvprint/layouts/RegLine1Bar.h"

#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PagedRun.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace {

bool isVariant(const Recordset& line) {
    return line.textView(u"itype").startsWith(u'm');
}

// Returns the row it was given, so the caller can go on chaining cells. A variant with "RED" and
// "XL" becomes "     RED    XL", its blanks setting it in from the plain descriptions.
NullJoin& description(NullJoin& row, const Recordset& line) {
    if (isVariant(line))
        return row.text(QStringLiteral("     "))
            .field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    return row.field(line.value(u"Description"));
}

head::Style regLine1BarHead(const QString& title) {
    head::Style s = head::oneBarHead(title);
    s.numberInLabel = true;
    s.billToZipSeparator = QStringLiteral(", ");
    return s;
}

// The packing list pass of one invoice, into the run's open document: its pages numbered from
// 1, their foot the two column rules alone. Failures go to the run's error path.
bool packingPass(PackingListCall& call) {
    // Both styles are built once, on the first call, and shared by later ones; the invoice's own
    // data goes in through the draw calls.
    static const head::Style headStyle = regLine1BarHead(QStringLiteral("PACKING LIST"));
    static const foot::Style footStyle = [] {
        foot::Style s;
        s.rule = false;
        s.noteBox = false;
        // The edges of the first two columns: 1640 and 1640 + 4560 = 6200.
        s.columnRules = {1640, 6200};
        s.toBottom = {1640, 6200};
        s.endFontSize = 0;
        return s;
    }();
    const QString rowFormat = QStringLiteral("<1640|<4560|>1000|^1700|^2000;");
    page::PageWriter& w = call.ctx.preview.writer();
    page::Font rowFont = w.font();
    rowFont.name = QStringLiteral("Courier New");
    rowFont.size = 12;
    // This foot draws no rule, so the room to keep free is given as a plain 1400. The limit is cut
    // to 16 bits and has to stay within 32767.
    const int limit = qint16(pageFullLimit(w, 1400, rowFont));
    const double shipped = docquery::shippedTotal(call.ctx.db, call.invoice.value(u"invno"));
    // Local to the call and raised before each head is drawn, so every invoice's packing list
    // starts again at 1.
    int pageNo = 0;
    // Filled by the head and read by the foot of the same page, which needs its lineTop; hence the
    // variable outside both callbacks.
    head::Positions pos;
    PagedRun paged(w, limit,
                   {[&](Resume) {
                        pos = head::draw(w, headStyle, call.invoice, call.customer, shipped,
                                         call.headerTop, false, ++pageNo);
                        head::columnHeading(w, QStringLiteral("^1640|^4560|^1000|^1700|^1900;"),
                                            QStringLiteral("ITEM NO|DESCRIPTION|ORDER|SHIPPED|;"));
                        w.setTableBorder(0);
                    },
                    [&](bool) {
                        foot::Values v;
                        v.lineTop = pos.lineTop;
                        foot::draw(w, footStyle, call.invoice, v);
                    }});
    paged.start(Resume::Lines);
    paged.rows(call.lines, Resume::Lines, [&](const Recordset& line) {
        w.addTableCells(rowFormat, {regLine1BarPackingRow(line)});
    });
    // Rows alone do not finish the last page; this draws its foot.
    paged.foot();
    return true;
}

}  // namespace

// Five cells, one for each column of the invoice's rowFormat.
QStringList regLine1BarRow(const Recordset& line) {
    NullJoin row;
    row.field(line.value(u"itemno")).cell();
    description(row, line)
        .cell()
        .number(docfmt::quantity(line.value(u"qshp")))
        .cells({docfmt::amount(line.value(u"unit")), docfmt::amount(line.value(u"extended"))});
    return row.takeCells();
}

QStringList regLine1BarPackingRow(const Recordset& line) {
    NullJoin row;
    row.field(line.value(u"itemno")).cell();
    description(row, line)
        .cell()
        .number(docfmt::quantity(line.value(u"qord")))
        .cell()
        .number(docfmt::quantity(line.value(u"qshp")))
        .cell();
    // The row already has five cells, the last one empty, as many as the packing format has
    // columns. A plain line therefore ends with seven cells and a variant line with five.
    if (!isVariant(line))
        row.cells({docfmt::amount(line.value(u"unit")), docfmt::amount(line.value(u"extended"))});
    return row.takeCells();
}

InvoiceStyle regLine1BarStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("REGLINE1BAR");
    s.head = regLine1BarHead(QStringLiteral("INVOICE"));
    s.headingFormat = QStringLiteral("^1640|^4960|^1000|^1600|^1600;");
    s.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
    s.rowFormat = QStringLiteral("<1640|<4960|>1000|>1600|>1600;");
    // Takes the value of rowFormat as it stands, so rowFormat must be set first.
    s.closingFormat = s.rowFormat;
    // The rules follow the row widths: 1640, + 4960 = 6600, + 1000 = 7600, + 1600 = 9200.
    s.foot.columnRules = {1640, 6600, 7600, 9200};
    s.foot.toBottom = {7600};
    s.foot.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.endFontSize = 0;
    s.lineRow = regLine1BarRow;
    s.linePoints = 12;
    // Belongs with packingPass below, which relies on a document being open and leaves it open.
    s.documentPerInvoice = false;
    s.closingOptions = false;
    s.storeRemarkRow = false;
    s.stampPages = false;
    s.marksPackingListOnly = true;
    s.packingList = packingPass;
    return s;
}
