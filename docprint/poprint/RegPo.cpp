/*
 * Draws the standard purchase order in steps that pass positions and sums to each other through
 * the PoJob. pageHead leaves the header line, the order box's left edge and the top of the
 * addresses, which overlay needs to place its texts. body leaves the top of the line table, from
 * which pageFoot draws the column rules, and adds each printed line to the total that the last
 * foot shows. So pageHead must come before overlay, and body before pageFoot, on the same job.
 */
#include "docprint/poprint/RegPo.h"

#include "common/DirectTable.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/poprint/PoRows.h"
#include "ui/page/PageWriter.h"

namespace po {

namespace {

const QString kCr = QStringLiteral("\r");
// The widths fix the column rules in pageFoot: 2240, then 2240 + 4760 = 7000, + 900 = 7900, + 1300
// = 9200 from the left margin. Change a width and those offsets must follow.
const QString kLineFormat = QStringLiteral("<2240|<4760|>900|>1300|>1600;");
const QString kTotalsFormat = QStringLiteral(">1600|>1550;");

int frameRight(const page::PageWriter& w) {
    return 12240 - w.marginRight();
}
int bottomOf(const page::PageWriter& w) {
    return w.pageHeight() - w.marginBottom();
}

}  // namespace

// Either of the two dates printed here stops the job with a LayoutError when it is Null, possibly
// after part of the head is drawn.
void RegPo::pageHead(PoJob& job) const {
    page::PageWriter& w = job.w;
    const Recordset& order = job.order;
    const QString invno = order.text(u"invno");
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(QStringLiteral("Purchase Order") + kCr);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.setFontBold(false);
    w.setTextAlign(8);
    w.paragraph();
    // Taken between two empty paragraphs: the first sets the line off from the title, the second
    // keeps it free for the page number that overlay writes there.
    job.headerY = w.currentY();
    w.paragraph();
    w.setFontSize(12);

    // Order box.
    const int r = w.pageWidth() - w.marginRight();
    // 3080 is the sum of the box's two columns, 1440 + 1640; the divider below stands at l + 1440
    // for the same reason.
    const int l = r - 3080;
    w.setCurrentX(l);
    const int t = w.currentY();
    job.marks.dateBoxLeft = l;
    w.drawLine(l, t, r, t);
    w.setCurrentY(w.currentY() + 350);
    w.setTableBorder(0);
    addRow(w, u"^1440|^1640;", {QStringLiteral("DATE"), QStringLiteral("ORDER NO")});
    w.drawLine(l, w.currentY(), r, w.currentY());
    w.setCurrentY(w.currentY() + 250);
    w.setCurrentX(r - 2880);
    addRow(w, u"^1440|^1640;", {date(order.value(u"invdate"), invno, u"invdate"), invno});
    // The rows here are lower than the box's measures assume: its bottom edge goes under them.
    const int b = w.currentY();
    w.drawLine(l, b, r, b);
    w.drawLine(l, t, l, b);
    w.drawLine(l + 1440, t, l + 1440, b);
    w.drawLine(r, t, r, b);
    w.setCurrentY(w.currentY() + 200);

    // Vendor and ship-to: each filled cell begins with an empty line.
    const int ml = w.marginLeft();
    w.setTableBorder(0);
    w.setCurrentX(ml);
    // The block is as wide as the page's inner width: it stands at the left margin.
    w.setTextAlign(6);
    // Kept as the lower limit for the company block that overlay fits in beside the order box.
    job.marks.addressTop = w.currentY();
    addRow(w, u"<5760|<5040;", {QStringLiteral("VENDOR"), QStringLiteral("SHIP TO")});
    // Stays empty when the job has no vendor; the ship-to cell still prints.
    QString vendorCell;
    if (const std::optional<Recordset> v = job.vendor())
        vendorCell =
            kCr + v->text(u"uname") + kCr + v->text(u"address1") + kCr + v->text(u"address2");
    const CompanyHeader& c = job.ctx.company;
    // The addresses keep above the terms bar: smaller, or cut, where they are too tall.
    headfit::row(w, u"<5760|<5040;",
                 {vendorCell, kCr + c.name + kCr + c.address1 + kCr + c.address2},
                 4320 - framerule::kClearance);

    // Terms bar, at a fixed height.
    const int wr = frameRight(w);
    // An absolute position, so the bar stands at the same height however long the addresses are;
    // the limit passed to headfit::row above is derived from the same 4320 and must move with it.
    w.setCurrentY(4320);
    w.drawLine(ml, 4320, wr, 4320);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    const QString termsFormat = QStringLiteral("^3000|^2880|^~1880|^1440|^1440;");
    addRow(w, termsFormat,
           {QStringLiteral("TERMS"), QStringLiteral("VIA"), QStringLiteral("DELIVERY DATE")});
    w.drawLine(ml, w.currentY(), wr, w.currentY());
    w.drawLine(ml, 4320, ml, w.currentY());
    w.drawLine(wr, 4320, wr, w.currentY());
    w.setCurrentY(w.currentY() + 300);
    const Recordset terms =
        docquery::rows(job.ctx.db, QStringLiteral("SELECT uid, uname FROM terms WHERE uid = ?"),
                       {order.text(u"terms")});
    // A code with no row in terms prints as it stands on the order.
    const QString termsText =
        terms.recordCount() == 0 ? order.text(u"terms") : terms.text(u"uname");
    addRow(w, termsFormat,
           {termsText, order.text(u"shipvia"), date(order.value(u"orddate"), invno, u"orddate"),
            QString(), QString()});
}

// Returns true when lines are left for another page, with the recordset still on the first
// unprinted one, and false when all are printed.
bool RegPo::body(PoJob& job, Recordset& lines) const {
    page::PageWriter& w = job.w;
    const int ml = w.marginLeft();
    const int wr = frameRight(w);
    const int bottom = bottomOf(w);
    const int t3 = w.currentY();
    w.drawLine(ml, t3, wr, t3);
    w.drawLine(ml, t3, ml, bottom);
    w.drawLine(wr, t3, wr, bottom);
    w.drawLine(ml, bottom, wr, bottom);
    w.setCurrentY(w.currentY() + 430);
    addRow(w, kLineFormat,
           {QStringLiteral("ITEM NO"), QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"),
            QStringLiteral("UNIT"), QStringLiteral("TOTAL")});
    w.drawLine(ml, w.currentY(), wr, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setTableBorder(0);
    job.lineTop = t3;
    const Basis basis = basisOf(job.order);
    const int rowsTop = w.currentY();
    // A row of several lines that would reach the foot opens the next page.
    const auto overruns = [&](const QStringList& cells) {
        // The first row of a page never counts as overrunning. Without that test a row taller than
        // the page's room would be refused on every page and the job would not advance.
        return w.currentY() > rowsTop && job.overruns(kLineFormat, cells);
    };

    while (!lines.eof()) {
        const QString itemno = lines.text(u"itemno");
        const QString itype = lines.text(u"itype");
        // A heading is due when the item changes, except on "nm" lines, which also leave lastItem
        // alone: item A, an "nm" line of B, then A again gives one heading for A.
        if (itemno != job.lastItem && itype != QStringLiteral("nm")) {
            const QStringList heading{itemno, lines.text(u"description")};
            if (overruns(heading))
                return true;
            addRow(w, kLineFormat, heading);
            // Set only once the heading is printed. The overrun return above leaves it unset, so
            // the next page prints the heading; after the return below, the next page goes
            // straight on with the line.
            job.lastItem = itemno;
            if (job.full())
                return true;  // the group's own line is still to come
        }
        // Matrix lines leave the item number blank, as the heading carries it, and show their row
        // and column texts as the description.
        const bool matrix = itype.startsWith(u'm');
        const QString description =
            matrix ? lines.text(u"rowtext") + QStringLiteral("    ") + lines.text(u"coltext")
                   : lines.text(u"description");
        const LineAmount a = lineAmount(basis, lines);
        checkAmounts(job, lines, basis);
        const QStringList row{matrix ? QString() : itemno, description,
                              docfmt::quantityText(a.quantity),
                              money(lines.value(u"unit").toDouble()), money(a.amount.toDouble())};
        if (overruns(row))
            return true;
        addRow(w, kLineFormat, row);
        // Added only after the row is printed, so a line put off to the next page is not counted
        // twice.
        job.total += a.amount;
        lines.moveNext();
        // A page filled exactly by the last line gives false, so no empty page is asked for.
        if (job.full())
            return !lines.eof();
    }
    return false;
}

void RegPo::pageFoot(PoJob& job, bool last) const {
    page::PageWriter& w = job.w;
    const int ml = w.marginLeft();
    const int wr = frameRight(w);
    const int bottom = bottomOf(w);
    w.setCurrentX(12240 - ml - w.marginRight() - 4000);
    const int t4 = bottom - 1400;
    w.setCurrentY(t4);
    w.drawLine(ml, t4, wr, t4);
    const int t3 = job.lineTop;
    w.drawLine(ml + 2240, t3, ml + 2240, t4);
    // This rule alone runs on to the bottom, parting the remarks from the totals; the others end
    // at the foot's top.
    w.drawLine(ml + 7000, t3, ml + 7000, bottom);
    w.drawLine(ml + 7900, t3, ml + 7900, t4);
    w.drawLine(ml + 9200, t3, ml + 9200, t4);
    w.setTextAlign(2);
    w.setCurrentY(w.currentY() + 200);

    const Recordset& order = job.order;
    // Four empty strings: on pages before the last the captions print without figures.
    QStringList values(4);
    if (last) {
        const Money freight = job.money(order, u"freight");
        const Money tax = job.money(order, u"tax");
        const Money dc = job.money(order, u"dc");
        values = {money(job.total.toDouble()), money(freight.toDouble()), money(dc.toDouble()),
                  money((job.total + freight + tax - dc).toDouble())};
    }
    // Each row on its line, its amount whole: smaller where a large one would not fit.
    headfit::figures(w, kTotalsFormat, {QStringLiteral("Sub Total"), values[0]});
    headfit::figures(w, kTotalsFormat, {QStringLiteral("Freight"), values[1]});
    headfit::figures(w, kTotalsFormat, {QStringLiteral("Discount"), values[2]});
    w.setFontBold(true);
    headfit::figures(w, kTotalsFormat, {QStringLiteral("TOTAL"), values[3]});
    w.setFontBold(false);

    w.setTextAlign(0);
    // From ml + 400 and 6000 wide, the box ends 600 short of the rule at ml + 7000.
    w.boxText(QStringLiteral("** REMARKS **") + kCr + order.text(u"remark"), ml + 400,
              bottom - 1250, 6000, 1200);
}

// Works from the positions kept in the job, not from where the writer stands, since it needs the
// page count as well as the page number.
void RegPo::overlay(PoJob& job, int n, int count) const {
    page::PageWriter& w = job.w;
    const CompanyHeader& c = job.ctx.company;
    w.setTextAlign(8);
    w.setCurrentY(job.headerY);
    w.paragraph(QStringLiteral("Page: %1/%2").arg(n).arg(count));
    w.setLineSpacing(100);
    // The company's name and numbers keep left of the title, the page number and the order
    // box, above the addresses.
    const int top = job.headerY - 300;
    const int left = w.marginLeft();
    w.setTextAlign(6);
    headfit::block(w, {{c.name, 12, true}, {c.tel + QStringLiteral("  ") + c.fax, 10, true}},
                   QRect(left, top, job.marks.dateBoxLeft - head::kBesideGap - left,
                         job.marks.addressTop - top));
}

}  // namespace po
