#include "docprint/poinvprint/ReceiptHead.h"

#include "common/DirectTable.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "ui/page/PageWriter.h"

namespace poinv {

namespace {

const QString kCr = QStringLiteral("\r");
constexpr int kReferenceTop = 4320;
const QString kRefFormat = QStringLiteral("^2000|^2880|^2880|^2880;");

QStringList referenceValues(const Recordset& r) {
    return {r.text(u"invno"), r.text(u"terms"), r.text(u"shipvia"), r.text(u"fob")};
}

int letterEdge(const page::PageWriter& w) {
    return 12240 - w.marginRight();
}

}  // namespace

int referenceGrowth(page::PageWriter& w, const Recordset& receipt) {
    const QStringList values = referenceValues(receipt);
    QStringList oneLine;
    for (const QString& v : values)
        oneLine << (v.isEmpty() ? v : QStringLiteral("0"));
    return qMax(0, w.rowHeight(kRefFormat, values) - w.rowHeight(kRefFormat, oneLine));
}

QString vendorCell(const docjob::Job& job, bool withPhone) {
    const std::optional<Recordset> v = job.vendor();
    if (!v)
        return {};
    const QString address = v->text(u"uname") + kCr + v->text(u"address1") + kCr +
                            v->text(u"address2") + kCr + v->text(u"city") + QStringLiteral(", ") +
                            v->text(u"st") + u' ' + v->text(u"zip");
    return withPhone ? address + kCr + QStringLiteral("Phone : ") + v->text(u"tel") : address;
}

void drawHead(docjob::Job& job, const HeadStyle& style) {
    page::PageWriter& w = job.w;
    const Recordset& r = job.order;
    const int left = w.marginLeft();
    const int right = w.pageWidth() - w.marginRight();
    const int edge = letterEdge(w);

    // Title.
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setTextAlign(8);
    if (style.printPass)
        job.marks.titleLine = 720;
    if (!job.marks.titleLine)
        job.marks.titleLine = w.currentY();
    w.setCurrentY(*job.marks.titleLine);
    w.text(QStringLiteral("PO RECEIPT") + kCr);

    // The page number's line between two empty ones.
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(style.pageLabel ? 12 : 10);
    w.paragraph();
    if (style.pageLabel)
        w.text(QStringLiteral("Page:     "));
    job.headerY = w.currentY();
    job.marks.pageLabel = QPoint(w.currentX(), w.currentY());
    w.paragraph();
    w.setFontSize(12);

    // Date box against the right margin; the rules drawn 100 and 50 above the rows' ends run
    // under their letters, as in the other documents' date boxes, lower where the letters'
    // descent reaches there.
    const head::Style spacing;
    const int boxLeft = right - 3080;
    w.setCurrentX(boxLeft);
    const int boxTop = w.currentY();
    w.drawLine(boxLeft, boxTop, right, boxTop);
    const int captionsTop = w.currentY() + 350;
    w.setCurrentY(captionsTop);
    w.setTableBorder(0);
    w.setFontBold(style.boldCaptions);
    w.setTableSpacing(0, spacing.dateCaptionSpacing);
    w.addTableCells(u"^1440|^1640;", {{QStringLiteral("DATE"), QStringLiteral("INVOICE NO")}});
    w.setFontBold(false);
    w.setTableSpacing(0, spacing.dateValueSpacing);
    const int captionsRule = framerule::under(w, captionsTop, w.currentY() - 100);
    w.drawLine(boxLeft, captionsRule, right, captionsRule);
    const int valuesTop = w.currentY() + 250;
    w.setCurrentY(valuesTop);
    w.setCurrentX(right - 2880);
    w.addTableCells(u"^1440|^1640;", {{job.date(r, u"invdate"), r.text(u"custpo")}});
    w.setTableSpacing(0, 0);
    if (style.pageLabel)
        w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50);
    const int boxBottom = framerule::under(w, valuesTop, w.currentY() - style.raise);
    w.drawLine(boxLeft, boxBottom, right, boxBottom);
    for (int x : {boxLeft, boxLeft + 1440, right})
        w.drawLine(x, boxTop, x, boxBottom);

    // Vendor box: wider than the margins, it stands at the left margin under either code; the
    // room given under the date values comes off the gap above it, and the address starts
    // right under its caption.
    w.setCurrentY(w.currentY() + 250 - spacing.dateValueSpacing);
    job.marks.dateBoxLeft = boxLeft;
    job.marks.addressTop = w.currentY();
    w.setTableBorder(0);
    const int align = w.textAlign();
    w.setTextAlign(6);
    w.setCurrentX(left);
    w.setFontBold(style.boldCaptions);
    w.addTableCells(u"<5760|<5040;", {{QStringLiteral("VENDOR")}});
    w.setFontBold(false);
    w.setCurrentX(left);
    // The address keeps above the reference box: smaller, or cut, where it is too tall.
    headfit::row(w, u"<5760|<5040;", {vendorCell(job, style.printPass), QString()},
                 kReferenceTop - framerule::kClearance);
    w.setTextAlign(align);

    // Reference box at a fixed height, whatever the vendor's address took.
    const int refTop = kReferenceTop;
    w.setCurrentY(refTop);
    w.drawLine(left, refTop, edge, refTop);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    const QString& refFormat = kRefFormat;
    w.setCurrentX(left);
    w.addTableCells(refFormat, {{QStringLiteral("OUR REF"), QStringLiteral("TERMS"),
                                 QStringLiteral("VIA"), QStringLiteral("FOB")}});
    // The second pass puts the boxes' rules at their fixed heights, or under our taller rows.
    if (style.printPass)
        w.setCurrentY(qMax(4997, w.currentY()));
    const int refBottom = framerule::under(w, refTop + 430, w.currentY() - style.raise);
    w.drawLine(left, refBottom, edge, refBottom);
    w.drawLine(left, refTop, left, refBottom);
    w.drawLine(edge, refTop, edge, refBottom);
    w.setCurrentY(w.currentY() + 300);
    w.setCurrentX(left);
    w.addTableCells(refFormat, {referenceValues(r)});

    // Frame of the line area, down to the bottom limit (in the second pass the page's foot).
    if (style.printPass)
        w.setCurrentY(qMax(5544, w.currentY()));
    const int bottom = w.pageHeight() - (style.printPass ? 720 : w.marginBottom());
    job.lineTop = w.currentY();
    w.drawLine(left, job.lineTop, edge, job.lineTop);
    w.drawLine(left, job.lineTop, left, bottom);
    w.drawLine(edge, job.lineTop, edge, bottom);
    w.drawLine(left, bottom, edge, bottom);

    // Column heads.
    w.setCurrentY(w.currentY() + 430);
    w.setCurrentX(left);
    w.addTableCells(style.columns, {style.captions.split(u'|')});
    if (style.printPass)
        w.setCurrentY(qMax(6221, w.currentY()));
    w.drawLine(left, w.currentY(), edge, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    job.captionBottom = w.currentY();
    w.setTableBorder(0);
}

}  // namespace poinv
