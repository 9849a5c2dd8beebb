/*
 * Feeds a receipt's lines one by one to a group walk and draws each group when the walk hands it
 * back. The walk lives in job.styleState, so a group can go on across a page break: after body
 * returns true it is called again with the same job and cursor.
 */
#include "docprint/poinvprint/GroupedRows.h"

#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/LayoutContext.h"
#include "ui/page/PageWriter.h"

namespace poinv {

namespace {

// The walk of the receipt being drawn, kept in its job from page to page.
grouping::Walk& walkOf(docjob::Job& job) {
    // An empty styleState marks the receipt's first page. GrpByDescReceipt::body makes the same
    // test before calling here, so nothing else may fill it earlier; another type in it would make
    // the cast below throw.
    if (!job.styleState.has_value())
        job.styleState = grouping::Walk();
    return std::any_cast<grouping::Walk&>(job.styleState);
}

}  // namespace

bool GroupedRows::body(docjob::Job& job, Recordset& lines) const {
    grouping::Walk& walk = walkOf(job);
    job.w.setTableBorder(0);
    while (!lines.eof()) {
        const double unit = job.money(lines, u"unit").toDouble();
        job.money(lines, u"qshp");
        // The price enters the walk as text with two decimals, so 2.501 and 2.504 both go in as
        // 2.50.
        const grouping::Line line{name(lines), NumberFormat::format(unit, u"######.00"),
                                  grouping::labelOf(lines.text(u"itemno")),
                                  lines.toDouble(u"qshp")};
        if (const std::optional<grouping::Group> closed = walk.add(line))
            drawGroup(job, *closed);
        // The cursor moves before the page test, so returning true leaves it on the next unread
        // line and no line is walked twice.
        lines.moveNext();
        // A page break in the last line's turn leaves the last group for the next page.
        if (pageChecks && job.full())
            return true;
    }
    if (const std::optional<grouping::Group> last = walk.finish())
        drawGroup(job, *last);
    return false;
}

void GroupedRows::drawGroup(docjob::Job& job, const grouping::Group& g) const {
    page::PageWriter& w = job.w;
    // Worked out from the group's own price and quantity, not added up from the lines: 3 pieces at
    // 2.50 give 7.50.
    const double amount = g.price * g.quantity;
    w.setFontBold(boldGroups);
    w.setCurrentX(w.marginLeft());
    w.addTableCells(kGroupFormat, {{NumberFormat::format(g.quantity, u"###0"), QString(), g.name,
                                    NumberFormat::format(g.price, u"#,##0.00"),
                                    NumberFormat::format(amount, u"#,##0.00")}});
    w.setFontBold(false);
    w.setCurrentX(w.marginLeft());
    w.addTableCells(kMembersFormat,
                    {{QString(), QString(), QString(), QString(), g.members, QString()}});
}

void stampGroupedPreview(page::PageWriter& w, const LayoutContext& ctx,
                         const docjob::RunMarks& marks, int n, int count) {
    docrun::Overlay o;
    o.pageLabel = marks.pageLabel;
    o.headerTop = marks.titleLine.value_or(720);
    o.numbered = false;
    o.namePoints = 20;
    o.addressPoints = 10;
    head::keepCompanyBlock(o, marks.dateBoxLeft, marks.addressTop);
    docrun::stampPage(w, ctx.company, o, n, count);
}

double piecesTotal(Recordset& lines) {
    double total = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        total = Rounding::wholeHalfEven(total + lines.toDouble(u"qshp"));
    // The loop ends past the last line; without this step body would find the end at once and draw
    // no groups. With no lines the cursor is left alone and the total is 0.
    if (lines.recordCount() > 0)
        lines.moveFirst();
    return total;
}

}  // namespace poinv
