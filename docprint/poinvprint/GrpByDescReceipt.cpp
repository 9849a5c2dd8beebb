/*
 * Draws the grouped receipt in two ways. A preview page gets its head, rows and foot as it is
 * built. A printed page first gets only rows between reserved margins, and overlay later draws the
 * head, the rule and the message box into that reserved room. The margins set here, the heights in
 * overlay and the fixed heights in drawHead therefore depend on each other and must be changed
 * together.
 */
#include "docprint/poinvprint/GrpByDescReceipt.h"

#include "base/NumberFormat.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/DunText.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/PageFoot.h"
#include "docprint/poinvprint/ReceiptHead.h"
#include "ui/page/PageWriter.h"

namespace poinv {

namespace {

const QString kCr = QStringLiteral("\r");
// Printed rows start at 6400, below the line that drawHead's print pass puts under the column
// heads at 6221 or further down.
constexpr int kPrintTop = 6400;
// overlay draws its rule 720 + 1400 = 2120 above the page's end, so 2260 keeps the limit of the
// rows 140 above it.
constexpr int kPrintBottom = 2260;
// Where the later receipts of a print run flow once one has printed its closing block.
constexpr int kPrintBottomAfterClosing = 2360;

QString description(const Recordset& line) {
    return line.text(u"description");
}

// Both variants are built once, on first use, and differ only in the last flag: the preview tests
// for a full page after each line, printing does not.
const GroupedRows& rows(bool preview) {
    static const GroupedRows flowing{&description, true, false};
    static const GroupedRows checked{&description, true, true};
    return preview ? checked : flowing;
}

HeadStyle headStyle(bool printPass) {
    HeadStyle s;
    s.pageLabel = true;
    s.boldCaptions = true;
    s.raise = 50;
    s.printPass = printPass;
    s.columns = kGroupColumns.toString();
    s.captions = kGroupCaptions.toString();
    return s;
}

// job.quantity is set by body on the receipt's first page, so this is valid only after body has
// run.
QString piecesText(const docjob::Job& job) {
    return QStringLiteral("Total Pcs.:") + NumberFormat::format(job.quantity, u"#####0");
}

// The stored totals, the Discount negated unless it is 0.
foot::Values closingValues(const docjob::Job& job) {
    const Recordset& r = job.order;
    foot::Values v;
    v.lineTop = job.lineTop;
    const Money dc = job.money(r, u"dc");
    v.totals = {job.money(r, u"amount").toDouble(), job.money(r, u"freight").toDouble(),
                (dc.isZero() ? dc : -dc).toDouble(), job.money(r, u"total").toDouble()};
    return v;
}

foot::Style footStyle(int noteWidth) {
    foot::Style s;
    // The column names are left empty because closingValues supplies the figures. Its list must
    // keep this same order, or an amount would stand beside the wrong caption.
    s.totals = {{QStringLiteral("Sub Total"), {}},
                {QStringLiteral("Freight"), {}},
                {QStringLiteral("Discount"), {}},
                {QStringLiteral("TOTAL"), {}, true}};
    s.noteWidth = noteWidth;
    s.noteBold = true;
    return s;
}

// Serves only to test whether there is a remark; what gets drawn is the stored text, untrimmed.
QString trimmedRemark(const Recordset& r) {
    return r.text(u"remark").trimmed();
}

}  // namespace

std::shared_ptr<const docjob::Style> grpByDescReceipt() {
    return std::make_shared<GrpByDescReceipt>();
}

void GrpByDescReceipt::setUp(page::PageWriter& w, bool preview) const {
    if (preview)
        return;
    w.setMarginTop(kPrintTop);
    w.setMarginBottom(kPrintBottom);
}

void GrpByDescReceipt::pageHead(docjob::Job& job) const {
    if (job.preview) {
        drawHead(job, headStyle(false));
        return;
    }
    // Printed pages get their head in the second pass; the lines start under it, lower where
    // a reference value wraps there.
    page::PageWriter& w = job.w;
    // The font is set before referenceGrowth measures, since row heights depend on it, and it is
    // the one drawHead uses for the reference values. If they fit on one line the growth is 0 and
    // the rows start at 6400; a wrap that adds 240 moves them to 6640.
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(12);
    w.setMarginTop(kPrintTop + referenceGrowth(w, job.order));
    w.setCurrentY(w.marginTop());
}

bool GrpByDescReceipt::body(docjob::Job& job, Recordset& lines) const {
    // Only on the first page: piecesTotal runs through all lines and puts the cursor back on the
    // first, which on a later page would start the receipt again.
    if (!job.styleState.has_value())
        job.quantity = piecesTotal(lines);
    return rows(job.preview).body(job, lines);
}

void GrpByDescReceipt::pageFoot(docjob::Job& job, bool last) const {
    page::PageWriter& w = job.w;
    const Recordset& r = job.order;
    if (job.preview) {
        // Pages before the last get no totals, only the note, in a narrower box of 6000.
        foot::Values v = last ? closingValues(job) : foot::Values{};
        v.lineTop = job.lineTop;
        v.linesRemain = !last;
        QString note = piecesText(job) + dun::message(job.ctx.configPath);
        if (!trimmedRemark(r).isEmpty())
            note += kCr + QStringLiteral("** REMARKS **") + kCr + r.text(u"remark");
        v.note = note;
        foot::draw(w, footStyle(last ? 7000 : 6000), r, v);
        return;
    }
    // Printing flows without page checks: the one foot is the closing block of the last page,
    // against the page's foot whatever the flowing margin.
    foot::Values v = closingValues(job);
    // The message and the remark are missing here because overlay draws them on every printed
    // page.
    v.note = piecesText(job);
    w.setMarginBottom(720);
    foot::draw(w, footStyle(7000), r, v);
    w.setMarginBottom(kPrintBottomAfterClosing);
}

void GrpByDescReceipt::overlay(docjob::Job& job, int n, int count) const {
    page::PageWriter& w = job.w;
    const Recordset& r = job.order;
    // Comes first because it renews job.marks, which the company block and page number below are
    // placed by.
    drawHead(job, headStyle(true));
    const int left = w.marginLeft();
    const int edge = 12240 - w.marginRight();
    const int rule = w.pageHeight() - 720 - 1400;
    w.setCurrentX(12240 - left - w.marginRight() - 4000);
    w.setCurrentY(rule);
    w.drawLine(left, rule, edge, rule);
    // The message box over the closing block's: its first line is left to "Total Pcs.:".
    QString message = QStringLiteral(" ") + kCr + dun::message(job.ctx.configPath);
    if (!trimmedRemark(r).isEmpty())
        message += kCr + r.text(u"remark");
    w.setTextAlign(0);
    w.setFontBold(true);
    // Starts 100 below the rule and is 1300 high, so it ends exactly 720 above the page's end.
    w.boxText(message, left + 400, w.pageHeight() - 720 - 1300, 7000, 1300);
    w.setFontBold(false);

    docrun::Overlay o;
    o.pageLabel = job.marks.pageLabel;
    o.headerTop = job.marks.titleLine.value_or(720);
    // drawHead has already written "Page:     " and left the point after it in marks.pageLabel, so
    // the stamp brings no label of its own.
    o.labelText.clear();
    o.labelPoints = 12;
    o.namePoints = 24;
    o.addressPoints = 10;
    head::keepCompanyBlock(o, job.marks.dateBoxLeft, job.marks.addressTop);
    docrun::stampPage(w, job.ctx.company, o, n, count);
}

void GrpByDescReceipt::previewOverlay(page::PageWriter& w, const LayoutContext& ctx,
                                      const docjob::RunMarks& marks, int n, int count) const {
    stampGroupedPreview(w, ctx, marks, n, count);
}

}  // namespace poinv
