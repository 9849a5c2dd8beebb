/*
 * Draws the ruled packing list of one invoice through the caller's page writer. PagedRun drives
 * the pages: it calls the head and foot callbacks around the line rows, and the head leaves its
 * positions in a shared variable that the foot and the later page overlay read. On Print the
 * document is opened before the first page, closed after the last foot, then stamped and printed;
 * on preview these steps are skipped. An exception from any of the steps ends in the one handler
 * at the bottom.
 */
#include "docprint/soinvprint/layouts/PackingList.h"

#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/DunText.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/PagedRun.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kLineFormat = QStringLiteral("<2160|<4380|>800|<1000|>850|>1600;");

head::Style packingHead() {
    head::Style s;
    s.title = QStringLiteral("PACKING LIST");
    s.pageLabel.clear();
    s.zipSeparator = QStringLiteral(", ");
    s.bars = head::orderAndShippingBars();
    return s;
}

foot::Style packingFoot() {
    foot::Style s;
    // The running sums of the heading's widths: 2160, + 4380 = 6540, + 800 = 7340, + 1000 = 8340,
    // + 800 = 9140.
    s.columnRules = {2160, 6540, 7340, 8340, 9140};
    s.toBottom = {7340};
    s.endFontSize = 0;
    return s;
}

}  // namespace

QStringList packingListRow(const Recordset& line) {
    NullJoin row;
    row.field(line.value(u"itemno")).cell();
    if (line.textView(u"itype").startsWith(u'm'))
        row.field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    else
        row.field(line.value(u"Description"));
    // The closing cell() opens a fifth, empty cell under UNIT; nothing is added for TOTAL.
    row.cell().number(docfmt::quantity(line.value(u"qshp"))).cell().field(line.value(u"um")).cell();
    return row.takeCells();
}

bool printPackingList(PackingListCall& call) {
    const LayoutContext& ctx = call.ctx;
    page::PageWriter& w = ctx.preview.writer();
    // Both styles are built on the first call and kept for later ones, so nothing that depends on
    // the invoice may go into them.
    static const head::Style headStyle = packingHead();
    static const foot::Style footStyle = packingFoot();
    try {
        w.setDevice(ctx.window.printer);
        w.setTableBorder(0);
        // Its rows are in the head's Courier New 12.
        page::Font rowFont = w.font();
        // A copy used for measuring the limit; changing it leaves the writer's own font as it was.
        rowFont.name = QStringLiteral("Courier New");
        rowFont.size = 12;
        const int limit = pageFullLimit(w, footStyle.ruleAbove, rowFont);
        if (!call.preview)
            w.startDoc();
        // Set before the first head is drawn, which passes it on; the overlay after endDoc()
        // dereferences it and needs a value there.
        call.headerTop = 720;
        const QVariant remark = call.invoice.value(u"Remark");
        // Lives outside the callbacks because each head rewrites it: the foot takes its page's
        // lineTop from it, and the overlay the label position of the last page drawn.
        head::Positions pos;

        PagedRun paged(
            w, limit,
            {[&](Resume) {
                 pos = head::draw(w, headStyle, call.invoice, call.customer,
                                  docquery::shippedTotal(ctx.db, call.invoice.value(u"invno")),
                                  call.headerTop);
                 w.setTableBorder(0);
                 head::columnHeading(w, QStringLiteral("^2160|^4380|^800|^1000|^800|^1600;"),
                                     QStringLiteral("ITEM NO|DESCRIPTION|QTY|U/M|UNIT|TOTAL;"));
                 w.setTableBorder(0);
                 // Repeated under the column heading of each page. Bold is switched off again so
                 // that the line rows do not inherit it.
                 if (dun::isStoreRemark(remark)) {
                     w.setFontBold(true);
                     w.addTableCells(kLineFormat, {{QString(), u' ' + remark.toString()}});
                     w.setFontBold(false);
                 }
             },
             [&](bool) {
                 foot::Values v;
                 v.lineTop = pos.lineTop;
                 v.dunText = dun::resolve(ctx.db, dun::message(ctx.configPath));
                 v.remark = remark;
                 foot::draw(w, footStyle, call.invoice, v);
             }});
        paged.start(Resume::Lines);
        // A line of several lines (a long description wrapped) that passes the limit would
        // reach the foot's rule and its remarks: it opens the next page instead.
        paged.setRowsEnd(w.pageHeight() - w.marginBottom() - footStyle.ruleAbove -
                         framerule::kClearance);
        // The last callback measures the same format and cells that the first one draws. The two
        // must change together, or the room tested would not be the room used.
        paged.rows(
            call.lines, Resume::Lines,
            [&](const Recordset& line) { w.addTableCells(kLineFormat, {packingListRow(line)}); },
            false,
            [&](const Recordset& line) { return w.rowHeight(kLineFormat, packingListRow(line)); });
        // Closes the last page, so it has to come before endDoc().
        paged.foot();

        if (!call.preview) {
            w.endDoc();
            docrun::Overlay overlay{pos.pageLabel, *call.headerTop, true, 10};
            head::keepCompanyBlock(overlay, pos);
            docrun::finishPages(w, ctx.company, overlay);
            w.setJobTitle(QStringLiteral("Packing List ") + call.invoice.text(u"invno"));
            // Fewer copies than asked for count as a failure: with 3 wanted and 2 printed this
            // throws, and the handler below reports it with the writer's own error text.
            if (docrun::printCopies(w, ctx.window.copies) < docfmt::copies(ctx.window.copies))
                throw LayoutError((QStringLiteral("The packing list of invoice %1 did not print. ")
                                       .arg(call.invoice.text(u"invno")) +
                                   w.printError())
                                      .trimmed());
            pagecontrol::refresh(w);
        }
        return true;
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        w.killDoc();
        // On Print the discarded document was this function's own, so the result is true even
        // after a failure; true does not mean that the list was printed.
        return !call.preview;
    }
}
