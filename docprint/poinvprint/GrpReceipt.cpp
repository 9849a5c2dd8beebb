/*
 * Draws the head, the grouped rows and the foot page by page, by the same path for print and
 * preview. Only the stamping differs: overlay serves printed pages and previewOverlay serves the
 * preview. Both place the company block by the marks that drawHead recorded, so pageHead must have
 * run before either.
 */
#include "docprint/poinvprint/GrpReceipt.h"

#include "docprint/common/DocumentRun.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/PageFoot.h"
#include "docprint/poinvprint/ReceiptHead.h"
#include "ui/page/PageWriter.h"

namespace poinv {

namespace {

// Built once and shared by all receipts. Items AB12-RED and AB12-BLUE both have the stem AB12, so
// at the same unit price they belong to one group.
const GroupedRows& rows() {
    static const GroupedRows r{
        [](const Recordset& line) { return grouping::stemOf(line.text(u"itemno")); }, false, true};
    return r;
}

// The stored totals of the receipt; none of the lines is summed.
foot::Style footStyle() {
    foot::Style s;
    // Each total names its receipt column, so pageFoot passes the record and fills in no figures
    // itself.
    s.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount")},
                {QStringLiteral("Freight"), QStringLiteral("freight")},
                {QStringLiteral("Discount"), QStringLiteral("dc")},
                {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    return s;
}

}  // namespace

std::shared_ptr<const docjob::Style> grpReceipt() {
    return std::make_shared<GrpReceipt>();
}

void GrpReceipt::pageHead(docjob::Job& job) const {
    HeadStyle s;
    s.pageLabel = true;
    s.columns = kGroupColumns.toString();
    s.captions = kGroupCaptions.toString();
    drawHead(job, s);
}

bool GrpReceipt::body(docjob::Job& job, Recordset& lines) const {
    // Page checks are on for print as well as preview, so true here means the receipt needs
    // another page.
    return rows().body(job, lines);
}

void GrpReceipt::pageFoot(docjob::Job& job, bool last) const {
    const Recordset& r = job.order;
    if (last)
        for (QStringView column : {u"amount", u"freight", u"dc", u"total"})
            job.money(r, column);
    foot::Values v;
    v.lineTop = job.lineTop;
    // Tells the foot that the receipt goes on, which sets a middle page apart from the closing
    // one.
    v.linesRemain = !last;
    v.remark = r.value(u"remark");
    foot::draw(job.w, footStyle(), r, v);
}

void GrpReceipt::overlay(docjob::Job& job, int n, int count) const {
    docrun::Overlay o;
    o.pageLabel = job.marks.pageLabel;
    o.headerTop = job.marks.titleLine.value_or(720);
    // pageHead already drew the "Page:     " text, so only the number is left to stamp.
    o.labelText.clear();
    o.labelPoints = 12;
    o.namePoints = 20;
    o.addressPoints = 10;
    head::keepCompanyBlock(o, job.marks.dateBoxLeft, job.marks.addressTop);
    docrun::stampPage(job.w, job.ctx.company, o, n, count);
}

void GrpReceipt::previewOverlay(page::PageWriter& w, const LayoutContext& ctx,
                                const docjob::RunMarks& marks, int n, int count) const {
    stampGroupedPreview(w, ctx, marks, n, count);
}

}  // namespace poinv
