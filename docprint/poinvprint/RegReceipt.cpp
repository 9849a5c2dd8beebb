/*
 * Draws the standard receipt through the hooks of the document job: head, body, foot and overlay.
 * The body draws lines until the page is full and returns true when more are to come; the
 * recordset then still stands on the next line to draw. The job carries what must outlast a page:
 * the running total and the last item that got a heading. The foot fills in the totals on the last
 * page, so they depend on the body having drawn every line before.
 */
#include "docprint/poinvprint/RegReceipt.h"

#include "docprint/common/DocumentRun.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/PageFoot.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/poinvprint/ReceiptHead.h"
#include "ui/page/PageWriter.h"

namespace poinv {

namespace {

const QString kLineFormat = QStringLiteral("<2240|<4660|>1000|>1300|>1600;");

foot::Style footStyle() {
    foot::Style s;
    // The rules stand at the running sums of the widths in kLineFormat: 2240, 2240 + 4660 = 6900,
    // then 7900 and 9200. A width changed there must be changed here too.
    s.columnRules = {2240, 6900, 7900, 9200};
    s.toBottom = {6900};
    s.totals = {{QStringLiteral("Sub Total"), {}},
                {QStringLiteral("Freight"), {}},
                {QStringLiteral("Discount"), {}},
                {QStringLiteral("TOTAL"), {}, true}};
    s.totalsFormat = QStringLiteral(">1600|>1550;");
    s.noteAbove = 1250;
    s.noteHeight = 1200;
    return s;
}

}  // namespace

std::shared_ptr<const docjob::Style> regReceipt() {
    return std::make_shared<RegReceipt>();
}

void RegReceipt::pageHead(docjob::Job& job) const {
    HeadStyle s;
    s.columns = kLineFormat;
    s.captions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT|TOTAL");
    drawHead(job, s);
}

bool RegReceipt::body(docjob::Job& job, Recordset& lines) const {
    page::PageWriter& w = job.w;
    const int rowsTop = w.currentY();
    // A row of several lines that would reach the foot opens the next page.
    const auto overruns = [&](const QStringList& cells) {
        // The first row of a page is never refused, however tall: refused, it would come back
        // unchanged on each new page and the run would not end.
        return w.currentY() > rowsTop && job.overruns(kLineFormat, cells);
    };
    while (!lines.eof()) {
        const QString itemno = lines.text(u"itemno");
        const QString itype = lines.text(u"itype");
        // The heading goes by the last item that got one, not by the line before.
        if (!lines.isNull(u"itemno") && !lines.isNull(u"itype") && itemno != job.lastItem &&
            itype != QStringLiteral("nm")) {
            const QStringList heading{itemno, lines.text(u"description")};
            if (overruns(heading))
                return true;
            w.addTableCells(kLineFormat, {heading});
            // Set only once the heading is drawn: a heading that did not fit is tried again on the
            // next page.
            job.lastItem = itemno;
            if (job.full())
                return true;  // the line itself comes first on the next page
        }
        const bool matrix = itype.startsWith(u'm');
        const QString description =
            matrix ? lines.text(u"rowtext") + QStringLiteral("    ") + lines.text(u"coltext")
                   : lines.text(u"description");
        const Money unit = job.money(lines, u"unit");
        job.money(lines, u"qshp");
        const double qshp = lines.toDouble(u"qshp");
        // The product becomes Money before it is summed: 3 at 2.50 adds 7.50.
        const Money amount = Money::fromDouble(unit.toDouble() * qshp);
        const QStringList row{matrix ? QString() : itemno, description, docfmt::quantityText(qshp),
                              docfmt::amount(unit.toDouble()), docfmt::amount(amount.toDouble())};
        if (overruns(row))
            return true;
        w.addTableCells(kLineFormat, {row});
        // Total and position move on only after the row is drawn, so a refused row is neither
        // counted nor skipped.
        job.total += amount;
        lines.moveNext();
        if (job.full())
            return !lines.eof();
    }
    return false;
}

void RegReceipt::pageFoot(docjob::Job& job, bool last) const {
    const Recordset& r = job.order;
    foot::Values v;
    v.lineTop = job.lineTop;
    v.linesRemain = !last;
    v.remark = r.value(u"remark");
    v.note = QStringLiteral("** REMARKS **\r") + r.text(u"remark");
    if (last) {
        const Money freight = job.money(r, u"freight");
        const Money tax = job.money(r, u"tax");
        const Money dc = job.money(r, u"dc");
        // The values follow the order of the totals rows in footStyle().
        v.totals = {job.total.toDouble(), freight.toDouble(), dc.toDouble(),
                    (job.total + freight + tax - dc).toDouble()};
    }
    foot::draw(job.w, footStyle(), r, v);
}

void RegReceipt::overlay(docjob::Job& job, int n, int count) const {
    docrun::Overlay o;
    o.pageLabel = QPoint(job.w.marginLeft(), job.headerY);
    o.headerTop = job.marks.titleLine.value_or(720);
    o.namePoints = 20;
    o.addressPoints = 10;
    head::keepCompanyBlock(o, job.marks.dateBoxLeft, job.marks.addressTop);
    docrun::stampPage(job.w, job.ctx.company, o, n, count);
}

}  // namespace poinv
