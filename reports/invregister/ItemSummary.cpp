/*
 * Closes an invoice register and, when asked, adds a table of quantity and amount per item. The
 * query repeats the register's selection, its rows go through the same page flow as the register's
 * body, and the page on which the headings land decides the page number handed back. That number
 * is meant for headSummaryPages, which gives the later pages the summary's own column headings.
 */
#include "reports/invregister/ItemSummary.h"

#include <memory>

#include "base/Recordset.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace invregister {

// A line with qshp 3, actualqty 12 and unit 2.00 adds 36 to the quantity and 72.00 to the amount.
ItemSummaryQuery itemSummaryQuery(const ItemSummary& s) {
    ItemSummaryQuery q;
    q.sql = QStringLiteral(
        "SELECT d.itemno AS itemno, SUM(d.qshp * d.actualqty) AS sumqty, "
        "SUM(d.qshp * d.actualqty * d.unit) AS sumamount FROM soinvdetail d "
        "INNER JOIN soinv h ON h.invno = d.invno WHERE h.type = 'INV'");
    // Conditions and selection extend the WHERE clause, so both must be added before the GROUP BY.
    q.sql += s.conditions;
    s.selection.appendWhere(q.sql, q.params);
    q.sql += QStringLiteral(" GROUP BY d.itemno ORDER BY d.itemno");
    return q;
}

namespace {

// Shared by the heading, the rows and the later page headers, which keeps their columns aligned.
const QString& summaryFormat() {
    static const QString format = QStringLiteral("<2500|>1000|>1500;");
    return format;
}

const QString& summaryHeadings() {
    static const QString headings = QStringLiteral("Item No|Qty|Amount");
    return headings;
}

}  // namespace

int writeItemSummary(report::PageFlow& flow, report::ReportReader& reader, const ItemSummary& s,
                     bool detail) {
    // The register's end stands on its page before anything of the summary.
    flow.flush();
    page::PageWriter& w = flow.writer();
    // Taken after the flush, so that rows still held back are on their pages and counted.
    const int registerPage = w.pageCount();
    w.paragraph();
    w.paragraph();
    if (!detail)
        return 0;
    const ItemSummaryQuery q = itemSummaryQuery(s);
    Recordset items = reader.query(q.sql, q.params);
    const QString& format = summaryFormat();
    // The page of the column headings, as the page writer drew them.
    auto headingPage = std::make_shared<int>(0);
    const report::PageFlow::Piece heading = [sansSerif = s.sansSerifHeading,
                                             headingPage](page::PageWriter& w) {
        // The heading changes font, size and spacing; the saved values are put back at its end so
        // that the rows print as before.
        const QString fontName = w.fontName();
        const double fontSize = w.fontSize();
        const int lineSpacing = w.lineSpacing();
        if (sansSerif)
            w.setFontName(QStringLiteral("MS Sans Serif"));
        w.setFontSize(8);
        w.setLineSpacing(100);
        w.setFontBold(true);
        w.setFontSize(10);
        w.paragraph(QStringLiteral("[ Invoice Detail ]"));
        w.setFontBold(false);
        w.setFontSize(8);
        w.paragraph();
        w.setPenWidth(20);
        rule(w);
        w.paragraph();
        w.setCurrentY(w.currentY() - 100);
        w.addTable(summaryFormat(), {}, summaryHeadings());
        // The piece may also be run for measuring or repeating; only the real drawing may set the
        // page.
        if (!report::PageFlow::measuring(w) && !w.repeating())
            *headingPage = w.pageCount();
        w.setCurrentY(w.currentY() + 100);
        rule(w);
        w.setPenWidth(0);
        w.paragraph();
        w.setFontName(fontName);
        w.setFontSize(fontSize);
        w.setLineSpacing(lineSpacing);
    };
    // The page header carries the column headings on the pages after it.
    flow.heading(heading, {}, report::PageFlow::Again::Never);
    for (items.moveFirst(); !items.eof(); items.moveNext())
        flow.row([format, row = report::tableRowText(
                              {items.text(u"itemno"), quantityText(items.toDouble(u"sumqty")),
                               moneyText(items.money(u"sumamount"))})](page::PageWriter& w) {
            w.addTable(format, {}, row);
        });
    // The page is known only once the flow has drawn everything. With the register ending on page
    // 4, headings on page 4 give 5, and headings pushed to page 5 give 5 as well.
    flow.flush();
    // The page of the column headings holds the register's end too, unless they went over.
    return *headingPage > registerPage ? *headingPage : *headingPage + 1;
}

void headSummaryPages(report::PageHeader& header, int firstOwnPage) {
    header.laterHeadingsFrom = firstOwnPage;
    header.laterHeadingRows = {{summaryFormat(), summaryHeadings()}};
}

}  // namespace invregister
