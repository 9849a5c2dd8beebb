#include "reports/invregister/ItemSummary.h"

#include "base/Recordset.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace invregister {

ItemSummaryQuery itemSummaryQuery(const ItemSummary& s) {
    ItemSummaryQuery q;
    q.sql = QStringLiteral(
        "SELECT d.itemno AS itemno, SUM(d.qshp * d.actualqty) AS sumqty, "
        "SUM(d.qshp * d.actualqty * d.unit) AS sumamount FROM soinvdetail d "
        "INNER JOIN soinv h ON h.invno = d.invno WHERE h.type = 'INV'");
    q.sql += s.conditions;
    s.selection.appendWhere(q.sql, q.params);
    q.sql += QStringLiteral(" GROUP BY d.itemno ORDER BY d.itemno");
    return q;
}

namespace {

const QString& summaryFormat() {
    static const QString format = QStringLiteral("<2500|>1000|>1500;");
    return format;
}

const QString& summaryHeadings() {
    static const QString headings = QStringLiteral("Item No|Qty|Amount");
    return headings;
}

}  // namespace

int writeItemSummary(page::PageWriter& w, report::ReportReader& reader, const ItemSummary& s,
                     bool detail) {
    const int registerPage = w.pageCount();
    w.paragraph();
    w.paragraph();
    if (!detail)
        return 0;
    const QString fontName = w.fontName();
    const double fontSize = w.fontSize();
    const int lineSpacing = w.lineSpacing();
    if (s.sansSerifHeading)
        w.setFontName(QStringLiteral("MS Sans Serif"));
    w.setFontSize(8);
    w.setLineSpacing(100);
    w.setFontBold(true);
    w.setFontSize(10);
    w.paragraph(QStringLiteral("[ Invoice Detail ]"));
    w.setFontBold(false);
    w.setFontSize(8);
    w.paragraph();
    const QString& format = summaryFormat();
    w.setPenWidth(20);
    rule(w);
    w.paragraph();
    w.setCurrentY(w.currentY() - 100);
    w.addTable(format, {}, summaryHeadings());
    // The page of the column headings holds the register's end too, unless they went over.
    const int headingPage = w.pageCount();
    const int firstOwnPage = headingPage > registerPage ? headingPage : headingPage + 1;
    w.setCurrentY(w.currentY() + 100);
    rule(w);
    w.setPenWidth(0);
    w.paragraph();

    const ItemSummaryQuery q = itemSummaryQuery(s);
    Recordset items = reader.query(q.sql, q.params);
    w.setFontName(fontName);
    w.setFontSize(fontSize);
    w.setLineSpacing(lineSpacing);
    for (items.moveFirst(); !items.eof(); items.moveNext())
        w.addTable(
            format, {},
            report::tableRowText({items.text(u"itemno"), quantityText(items.toDouble(u"sumqty")),
                                  moneyText(items.money(u"sumamount"))}));
    return firstOwnPage;
}

void headSummaryPages(report::PageHeader& header, int firstOwnPage) {
    header.laterHeadingsFrom = firstOwnPage;
    header.laterHeadingRows = {{summaryFormat(), summaryHeadings()}};
}

}  // namespace invregister
