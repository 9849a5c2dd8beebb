#include "docprint/poprint/PoLongDesc.h"

#include <algorithm>

#include "common/DirectTable.h"
#include "docprint/common/CodeColumns.h"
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
constexpr QStringView kDateBox = u"^1100|^=1400;";
const QString kItemFormat = QStringLiteral("<2000|<4500|>900|<700|>1200|>1500;");
const QString kSecondRow = QStringLiteral("<2000|<8800;");
const QString kQtyTotal = QStringLiteral(">1000|>900|700|>1200|>1500;");
const QString kTotal = QStringLiteral(">1200|>1500;");
// The foot's rule's distance above the bottom margin: the totals and the remarks under it.
constexpr int kFootAbove = 1800;

int areaRight(const page::PageWriter& w) {
    return 12240 - w.marginRight();
}
int bottomOf(const page::PageWriter& w) {
    return w.pageHeight() - w.marginBottom();
}

}  // namespace

Recordset PoLongDesc::lines(const LayoutContext& ctx, const QVariant& invno) const {
    // A line whose item is gone still prints, with an empty name, and counts.
    return docquery::rows(
        ctx.db,
        QStringLiteral("SELECT podetail.*, i.uname AS item_uname, i.unamelong AS item_unamelong "
                       "FROM podetail LEFT JOIN (SELECT uid, MIN(uname) AS uname, "
                       "MIN(unamelong) AS unamelong FROM item GROUP BY uid) i ON i.uid = "
                       "podetail.itemno WHERE podetail.invno = ? ORDER BY podetail.autonum"),
        {invno});
}

QString PoLongDesc::scaledQuantity(double quantity, double scaleFactor) {
    return money(scaleFactor == 0 ? quantity : quantity / scaleFactor, kScaled);
}

void PoLongDesc::pageHead(PoJob& job) const {
    page::PageWriter& w = job.w;
    const Recordset& order = job.order;
    const QString invno = order.text(u"invno");
    const CompanyHeader& c = job.ctx.company;
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(QStringLiteral("Purchase Order") + kCr);
    w.setFontName(QStringLiteral("Times New Roman"));
    const int y0 = w.currentY();
    job.headerY = y0;
    w.setFontSize(10);
    w.setFontBold(false);

    // Date box; the order number's column holds it whole: the box grows to the left.
    const int code = codecols::width(w);
    const QString format = codecols::fitted(kDateBox, code);
    const int grown = codecols::growth(kDateBox, code);
    const int r = w.pageWidth() - w.marginRight();
    const int l = r - 2600 - grown;
    w.setCurrentX(l);
    w.setCurrentY(y0);
    w.drawLine(l, y0, r, y0);
    w.setCurrentY(w.currentY() + 300);
    addRow(w, format, {QStringLiteral("DATE"), QStringLiteral("ORDER NO")});
    w.drawLine(l, w.currentY(), r, w.currentY());
    w.setCurrentY(w.currentY() + 200);
    w.setCurrentX(r - 2880 - grown);
    addRow(w, format, {date(order.value(u"invdate"), invno, u"invdate"), invno});
    // The rows here are lower than the box's measures assume: its bottom edge goes under them.
    const int b = w.currentY();
    w.drawLine(l, b, r, b);
    w.drawLine(l, y0, l, b);
    w.drawLine(l + 1300, y0, l + 1300, b);
    w.drawLine(r, y0, r, b);
    w.setCurrentY(w.currentY() + 650);
    const int addressTop = w.currentY();

    // The company centred on the page, as wide as it can stand left of the date box, above the
    // addresses.
    const int centre = (w.marginLeft() + r) / 2;
    const int half = std::max(0, l - head::kBesideGap - centre);
    w.setTextAlign(7);
    headfit::block(
        w,
        {{c.name, 15, true},
         {c.address1 + kCr + c.address2 + kCr + kCr + c.tel + QStringLiteral("    ") + c.fax, 10,
          true}},
        QRect(centre - half, y0, 2 * half, addressTop - y0));
    w.setFontBold(false);
    w.setCurrentY(addressTop);

    // Addresses.
    const int ml = w.marginLeft();
    w.setTableBorder(0);
    w.setCurrentX(ml);
    w.setTextAlign(6);  // the block is the page's inner width: it stands at the margin
    w.setFontBold(true);
    addRow(w, u"<5760|<5040;",
           {QStringLiteral("VENDOR ADDRESS"), QStringLiteral("SHIP TO ADDRESS")});
    w.setFontBold(false);
    const std::optional<Recordset> vendor = job.vendor();
    QString vendorBlock;
    if (vendor)
        vendorBlock = vendor->text(u"uname") + kCr + vendor->text(u"address1") + kCr +
                      vendor->text(u"address2");
    // The phone lines and the bar stand under the addresses at fixed places: the block keeps to
    // its three lines.
    headfit::rowOfLines(w, u"<5760|<5040;",
                        {vendorBlock, c.name + kCr + c.address1 + kCr + c.address2}, 3);
    w.paragraph();
    w.setTextAlign(6);

    // Phone lines and the ordering employee.
    const auto bold = [&w](const QString& label) {
        w.setFontBold(true);
        w.text(label);
        w.setFontBold(false);
    };
    bold(QStringLiteral("  PHONE: "));
    w.text((vendor ? vendor->text(u"tel") : QString()) + kCr);
    bold(QStringLiteral("  FAX      : "));
    if (vendor)
        w.text(vendor->text(u"fax"));
    w.setCurrentX(vendor ? 6550 : 6657);
    bold(QStringLiteral("ORDER PERSON: "));
    if (const std::optional<Recordset> employee = job.ctx.db.seekEqual(
            QStringLiteral("employee"), QStringLiteral("uididx"), order.value(u"salesman")))
        // On the rest of its line, smaller where it needs: a name that wrapped would stand on
        // the bar.
        headfit::line(w, employee->text(u"uname"), w.currentX(), w.pageWidth() - w.marginRight());

    // Information bar.
    const int rr = areaRight(w);
    const int yb = 4320;
    w.setCurrentY(yb);
    w.drawLine(ml, yb, rr, yb);
    w.setCurrentY(w.currentY() + 300);
    const QString barFormat = QStringLiteral("^2000|^1500|^2200|^1900|^1600|^1600;");
    // Under left alignment a table starts at x: the bar and the item area stand at the margin.
    w.setCurrentX(ml);
    w.setFontBold(true);
    addRow(w, barFormat,
           {QStringLiteral("Ship Via"), QStringLiteral("Terms"), QStringLiteral("FOB Location"),
            QStringLiteral("Contact"), QStringLiteral("ETD"), QStringLiteral("Cancel Date")});
    w.setFontBold(false);
    // The rules follow the rows as drawn: the caption row's bottom, then the value row's.
    const int y = w.currentY();
    w.drawLine(ml, y, rr, y);
    w.setCurrentY(y + 40);
    w.setCurrentX(ml);
    addRow(w, barFormat,
           {order.text(u"shipvia"), order.text(u"terms"), order.text(u"fob"),
            order.text(u"contact"), date(order.value(u"orddate"), invno, u"orddate"),
            date(order.value(u"canceldate"), invno, u"canceldate")});
    const int yv = w.currentY() + 40;
    for (const int x : {ml, ml + 2000, ml + 3500, ml + 5700, ml + 7600, ml + 9200, rr})
        w.drawLine(x, yb, x, yv);
    w.drawLine(ml, yv, rr, yv);
    w.setCurrentY(yv);
}

bool PoLongDesc::body(PoJob& job, Recordset& lines) const {
    page::PageWriter& w = job.w;
    const int ml = w.marginLeft();
    const int rr = areaRight(w);
    const int bottom = bottomOf(w) - 650;
    const int yi = w.currentY();
    job.lineTop = yi;
    w.drawLine(ml, yi, rr, yi);
    w.drawLine(ml, yi, ml, bottom);
    w.drawLine(rr, yi, rr, bottom);
    w.drawLine(ml, bottom, rr, bottom);
    w.setCurrentY(w.currentY() + 350);
    w.setCurrentX(ml);
    w.setFontBold(true);
    addRow(w, kItemFormat,
           {QStringLiteral("ITEM NO"), QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"),
            QStringLiteral("U/M"), QStringLiteral("UNIT"), QStringLiteral("TOTAL")});
    w.setFontBold(false);
    job.captionBottom = w.currentY();
    w.drawLine(ml, job.captionBottom, rr, job.captionBottom);
    w.setCurrentY(w.currentY() + 200);
    w.setTableBorder(0);
    const Basis basis = basisOf(job.order);
    // The rule under a line's rows, its pen's width under their letters; the next line starts
    // under the pen.
    constexpr int kPen = 20;
    // A line whose rows (a long description of several lines) would reach the foot's rule and
    // its totals opens the next page, unless it is the page's first.
    const int rowsTop = w.currentY();
    const int rowsEnd = bottomOf(w) - kFootAbove - framerule::kClearance;

    while (!lines.eof()) {
        const LineAmount a = lineAmount(basis, lines);
        QStringList first, second;
        if (m_noUnitPrice) {
            first = {lines.text(u"dupid"),
                     lines.text(u"item_uname"),
                     scaledQuantity(a.quantity, lines.value(u"scalefactor").toDouble()),
                     QString(),
                     QString(),
                     QString()};
            second = {QString(),
                      QStringLiteral("( ") + lines.text(u"itemno") + QStringLiteral(" )")};
        } else {
            checkAmounts(job, lines, basis);
            first = {lines.text(u"itemno"),
                     QString(),
                     docfmt::quantityText(a.quantity),
                     lines.text(u"um"),
                     money(lines.value(u"unit").toDouble(), kUnitPrice),
                     money(a.amount.toDouble())};
            second = {QString(), lines.text(u"item_unamelong")};
        }
        if (w.currentY() > rowsTop && w.currentY() + w.rowHeight(kItemFormat, first) +
                                              w.rowHeight(kSecondRow, second) + kPen >
                                          rowsEnd)
            return true;
        w.setCurrentX(ml);
        addRow(w, kItemFormat, first);
        addRow(w, kSecondRow, second);
        w.setPenWidth(kPen);
        const int rule = w.currentY() + kPen / 2;
        w.drawLine(ml + 2000, rule, rr, rule);
        w.setPenWidth(0);
        w.setCurrentY(rule + kPen / 2);
        job.quantity += a.quantity;
        job.total += a.amount;
        lines.moveNext();
        if (job.full())
            return !lines.eof();
    }
    return false;
}

void PoLongDesc::pageFoot(PoJob& job, bool last) const {
    page::PageWriter& w = job.w;
    const int ml = w.marginLeft();
    const int rr = areaRight(w);
    const int b = bottomOf(w);
    const Recordset& order = job.order;
    w.setCurrentX(12240 - ml - w.marginRight() - 4000);
    const int top = b - kFootAbove;
    w.setCurrentY(top);
    w.drawLine(ml, top, rr, top);
    w.drawLine(ml + 2000, job.lineTop, ml + 2000, top);
    w.drawLine(ml + 5500, top, ml + 5500, b - 650);
    for (const int x : {ml + 6500, ml + 7400, ml + 8100, ml + 9300})
        w.drawLine(x, job.lineTop, x, job.captionBottom);
    w.setTextAlign(2);
    w.setCurrentY(w.currentY() + 150);

    if (m_noUnitPrice) {
        const QStringList blank{QStringLiteral(" ")};
        addRow(w, kQtyTotal, blank);
        addRow(w, kTotal, blank);
        addRow(w, kTotal, blank);
        addRow(w, kTotal, blank);
    } else {
        QStringList v(5);
        if (last) {
            const Money freight = job.money(order, u"freight");
            const Money tax = job.money(order, u"tax");
            const Money dc = job.money(order, u"dc");
            v = {money(job.quantity, kWhole), money(job.total.toDouble()),
                 money(freight.toDouble()), money(dc.toDouble()),
                 money((job.total + freight + tax - dc).toDouble())};
        }
        addRow(w, kQtyTotal,
               {QStringLiteral("Qty Total:"), v[0], QString(), QStringLiteral("Sub Total:"), v[1]});
        addRow(w, kTotal, {QStringLiteral("Freight:"), v[2]});
        addRow(w, kTotal, {QStringLiteral("Discount:"), v[3]});
        w.setFontBold(true);
        addRow(w, kTotal, {QStringLiteral("TOTAL:"), v[4]});
    }
    w.setFontBold(false);

    w.setTextAlign(0);
    // The remarks in the box over the signature's rule, smaller where they need more lines.
    w.boxText(QStringLiteral("** REMARKS **") + kCr + order.text(u"remark"), ml + 400, b - 1650,
              5000, 1000 - framerule::kClearance);
    w.paragraph();
    w.setFontBold(true);
    w.text(QStringLiteral("Signature:") + QString(140, u' ') + QStringLiteral("Date:") + kCr);
    w.setFontBold(false);
    w.text(
        QStringLiteral("Our P/O number must appear on all invoices,shipping papers and packages"));
    w.drawLine(1600, w.currentY(), 7000, w.currentY());
    w.drawLine(8800, w.currentY(), 11500, w.currentY());
}

void PoLongDesc::overlay(PoJob& job, int n, int count) const {
    page::PageWriter& w = job.w;
    // The date box's top rule runs at the head's line, under the title's end: the page number
    // stands on the title's line, left of the title, its letters clear of the rule.
    const QString label = QStringLiteral("Page: %1/%2").arg(n).arg(count);
    const QString font = w.fontName();
    const double size = w.fontSize();
    const bool bold = w.fontBold();
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setFontBold(true);
    const int title = w.textWidth(QStringLiteral("Purchase Order"));
    w.setFontName(font);
    w.setFontSize(size);
    w.setFontBold(bold);
    w.setTextAlign(6);
    w.setCurrentX(w.pageWidth() - w.marginRight() - title - 200 - w.textWidth(label));
    w.setCurrentY(job.headerY - framerule::letterDepth(w) - framerule::kClearance);
    w.paragraph(label);
    w.setTextAlign(8);
    w.setLineSpacing(100);
}

}  // namespace po
