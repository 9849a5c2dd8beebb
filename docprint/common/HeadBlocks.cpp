/*
 * Draws the top of a document page from a Style: title, date box, addresses, bars and the frame of
 * the line area, in that order down the page. The writer's current y carries from one block to the
 * next, so a tall address block pushes down the bars and the frame, and the places that later
 * passes need are recorded in Positions. The cell builders turn a document or customer record into
 * row cells; the bars hold theirs as functions, called with the document and the shipped total
 * while the head is drawn.
 */
#include "docprint/common/HeadBlocks.h"

#include <algorithm>

#include "docprint/common/CodeColumns.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace head {

namespace {

const QString kCr = QStringLiteral("\r");

// The separator is a parameter because the same block fills the bill-to cell and a ship-to cell
// that repeats it, and a style may give the two different ones.
NullJoin customerBlock(const Recordset& c, const QString& zipSeparator) {
    NullJoin j;
    j.field(c.value(u"uname"))
        .text(kCr)
        .field(c.value(u"address1"))
        .text(kCr)
        .field(c.value(u"address2"))
        .text(kCr)
        .field(c.value(u"City"))
        .text(QStringLiteral(", "))
        .field(c.value(u"st"))
        .text(zipSeparator)
        .field(c.value(u"zip"));
    return j;
}

}  // namespace

// Both bars are drawn with the style's one barFormat, so captions and values keep to six cells
// each, in the same order.
std::vector<Bar> orderAndShippingBars() {
    Bar order{QStringLiteral("PO. NO|TERMS|REP|SHIPPED|SHIPVIA|DUE DATE;"),
              [](const Recordset& d, double) {
                  return NullJoin()
                      .field(d.value(u"custpo"))
                      .cell()
                      .field(d.value(u"terms"))
                      .cell()
                      .field(d.value(u"salesman"))
                      .cell()
                      .text(docfmt::date(d.value(u"orddate")))
                      .cell()
                      .field(d.value(u"shipvia"))
                      .cell()
                      .text(docfmt::date(d.value(u"duedate")))
                      .takeCells();
              }};
    Bar shipping{QStringLiteral("DEPT NO.|TOT QTY|NO. OF BOX|WEIGHT|F.O.B|ACCOUNT NO.;"),
                 [](const Recordset& d, double shipped) {
                     return NullJoin()
                         .field(d.value(u"deptcode"))
                         .cell()
                         .text(docfmt::number(shipped, docfmt::kWholeRounded))
                         .cell()
                         .number(d.value(u"nofbox"))
                         .cell()
                         .text(docfmt::number(d.value(u"Weight"), docfmt::kWeight))
                         .cell()
                         .field(d.value(u"fob"))
                         .cell()
                         .field(d.value(u"CustNo"))
                         .takeCells();
                 }};
    return {order, shipping};
}

// The seventh cell is the caller's, so that a layout can print another date there or leave it
// empty without repeating the row.
QStringList orderBarCells(const Recordset& d, const QString& seventh) {
    return NullJoin()
        .field(d.value(u"custpo"))
        .cell()
        .field(d.value(u"terms"))
        .cell()
        .field(d.value(u"salesman"))
        .cells({docfmt::date(d.value(u"orddate"))})
        .cell()
        .field(d.value(u"shipvia"))
        .cell()
        .field(d.value(u"fob"))
        .cells({seventh, QString()})
        .takeCells();
}

Bar oneOrderBar() {
    return {QStringLiteral("PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;"),
            [](const Recordset& d, double) {
                return orderBarCells(d, docfmt::date(d.value(u"duedate")));
            }};
}

// ruledBars picks the hand-ruled loop in draw(), which sets the table border to 0, so barBorder
// has no effect on this head.
Style oneBarHead(const QString& title) {
    Style s;
    s.title = title;
    s.barsY = 4320;
    s.barFormat = codecols::kReferenceBarFormat.toString();
    s.ruledBars = true;
    s.bars = {oneOrderBar()};
    return s;
}

QString billTo(const std::optional<Recordset>& customer, const Style& style) {
    if (!customer)
        return QString();
    NullJoin j = customerBlock(*customer, style.billToZipSeparator.value_or(style.zipSeparator));
    if (style.billToTel)
        j.text(kCr + QStringLiteral("TEL : ")).field(customer->value(u"tel"));
    return j.take();
}

std::optional<QString> shipTo(const Recordset& d, const std::optional<Recordset>& customer,
                              const Style& style) {
    // With shipToName off the name counts as null: neither marker is looked at, and the address
    // comes from the document's own fields under an empty first line.
    const QVariant name = style.shipToName ? d.value(u"sadressname") : QVariant();
    if (!name.isNull() && name.toString() == kShipToNone)
        return std::nullopt;
    if (!name.isNull() && name.toString() == kShipToSameAsBillTo) {
        // A missing customer only empties the bill-to cell, but here it throws. draw() asks for
        // this cell after the title, date box and address captions are written, so the page is
        // left partly drawn.
        if (!customer)
            throw LayoutError(QStringLiteral("The customer %1 to ship to is not on file.")
                                  .arg(d.text(u"CustNo")));
        // The block takes the ship-to separator and never the TEL line, so it can differ from the
        // bill-to cell beside it.
        return customerBlock(*customer, style.zipSeparator).take();
    }
    NullJoin j;
    j.field(name)
        .text(kCr)
        .field(d.value(u"sAddress1"))
        .text(kCr)
        .field(d.value(u"saddress2"))
        .text(kCr)
        .field(d.value(u"sCity"))
        .text(QStringLiteral(", "))
        .field(d.value(u"sstate"))
        .text(style.zipSeparator)
        .field(d.value(u"szip"));
    return j.take();
}

QStringList addressRow(const Recordset& d, const std::optional<Recordset>& customer,
                       const Style& style) {
    QStringList row{billTo(customer, style)};
    // " None": the ship-to cell stays empty.
    row << shipTo(d, customer, style).value_or(QString());
    return row;
}

Positions draw(page::PageWriter& w, const Style& style, const Recordset& d,
               const std::optional<Recordset>& customer, double shippedTotal,
               std::optional<int>& headerTop, bool numberedLater, int pageNo) {
    Positions at;
    const int right = w.pageWidth() - w.marginRight();

    // Title and page label, right-aligned.
    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    w.setFontSize(15);
    w.setTextAlign(8);
    // The first call of a run stores its y through the reference and later calls return to it. The
    // caller keeps one variable for the run and starts a new run with it empty.
    if (!headerTop)
        headerTop = w.currentY();
    else
        w.setCurrentY(*headerTop);
    w.text(style.title + kCr);
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(style.pageLabelPoints);
    w.paragraph();
    // numberInLabel comes first: it prints pageNo even when numberedLater is set, and pageLabel is
    // then ignored.
    if (style.numberInLabel)
        w.text(QStringLiteral("Page:") + docfmt::quantityText(pageNo));
    else if (!style.pageLabel.isEmpty() && !numberedLater)
        w.text(style.pageLabel);
    // The place is taken whether or not a label was written, since a later pass may write the
    // number there.
    at.pageLabel = QPoint(w.currentX(), w.currentY());
    w.paragraph();
    w.setFontSize(12);

    // Date box, ruled by hand; both tables stand against the right margin.
    at.dateBoxLeft = right - style.dateBoxWidth;
    w.setCurrentX(at.dateBoxLeft);
    at.dateBoxTop = w.currentY();
    w.drawLine(at.dateBoxLeft, at.dateBoxTop, right, at.dateBoxTop);
    const int captionsTop = w.currentY() + 350;
    w.setCurrentY(captionsTop);
    w.setTableBorder(0);
    w.setTableSpacing(0, style.dateCaptionSpacing);
    w.addTable(style.dateFormat, u"", style.dateCaptions);
    w.setTableSpacing(0, style.dateValueSpacing);
    // The box's rules run under the letters of their rows, lower where the font's descent
    // reaches the places they are drawn at.
    const int captionsRule = framerule::under(w, captionsTop, w.currentY() - style.dateRuleAbove);
    w.drawLine(at.dateBoxLeft, captionsRule, right, captionsRule);
    // Measured from the end of the captions row and not from the rule, so a lowered rule does not
    // move the values.
    const int valuesTop = w.currentY() + style.dateValuesGap;
    w.setCurrentY(valuesTop);
    w.setCurrentX(right - style.dateBoxWidth + style.dateValuesInset);
    w.addTableCells(
        style.dateFormat,
        {NullJoin(docfmt::date(d.value(u"invdate"))).cell().field(d.value(u"invno")).takeCells()});
    w.setTableSpacing(0, 0);
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - style.dateBottomUp);
    // What follows keeps its place whatever the bottom rule needs.
    const int next = w.currentY() + 250;
    const int bottom = framerule::under(w, valuesTop, w.currentY());
    w.drawLine(at.dateBoxLeft, bottom, right, bottom);
    // The upright lines wait until here because their lower end is the bottom rule, known only
    // now.
    w.drawLine(at.dateBoxLeft, at.dateBoxTop, at.dateBoxLeft, bottom);
    // The divider is fixed at 1440, the first column of the default dateFormat; it is not read
    // from the style, so a format with another first width does not move it.
    w.drawLine(at.dateBoxLeft + 1440, at.dateBoxTop, at.dateBoxLeft + 1440, bottom);
    w.drawLine(right, at.dateBoxTop, right, bottom);
    w.setCurrentY(next);

    // Addresses.
    at.addressTop = w.currentY();
    w.setTableBorder(0);
    w.setCurrentX(w.marginLeft());
    w.setFontBold(true);
    // billToAccount replaces both captions, so addressCaptions is not used with it.
    w.addTable(style.addressFormat, u"",
               style.billToAccount ? NullJoin(QStringLiteral("BILL TO ( Acct # : "))
                                         .field(d.value(u"CustNo"))
                                         .text(QStringLiteral(" )|SHIP TO"))
                                         .take()
                                   : style.addressCaptions);
    w.setFontBold(false);
    w.addTableCells(style.addressFormat, {addressRow(d, customer, style)});
    const int addressBottom = w.currentY();

    // Bars at their height, or under an address block that reaches it.
    const int left = w.marginLeft();
    // Measured from the style and not from the page width, unlike the date box: the two right
    // edges meet only where the page is as wide as style.frameRight.
    const int frameRight = style.frameRight - w.marginRight();
    // With barsY 4420, an address block ending at 4300 leaves the bars at 4420, and one ending at
    // 4400 moves them to 4460.
    w.setCurrentY(std::max(style.barsY, addressBottom + 60));
    // ruledBars stands in the conditions of both loops, so only one of them draws. Here the values
    // have no rule of their own below: the next bar's top rule, or the frame's, closes them.
    for (std::size_t i = 0; style.ruledBars && i < style.bars.size(); ++i) {
        const int top = w.currentY();
        w.drawLine(left, top, frameRight, top);
        w.setCurrentY(top + 430);
        w.setTableBorder(0);
        w.addTable(codecols::fitted(w, style.barFormat), u"", style.bars[i].captions);
        const int under = w.currentY();
        w.drawLine(left, under, frameRight, under);
        if (style.barSides) {
            w.drawLine(left, top, left, under);
            w.drawLine(frameRight, top, frameRight, under);
        }
        w.setCurrentY(under + 300);
        w.addTableCells(codecols::fitted(w, style.barFormat),
                        {style.bars[i].values(d, shippedTotal)});
    }
    for (std::size_t i = 0; !style.ruledBars && i < style.bars.size(); ++i) {
        // An empty paragraph in a tiny font makes a narrow gap between two boxed bars; the size
        // goes back to 12 for the next bar's text.
        if (i > 0) {
            w.setTableBorder(0);
            w.setFontSize(2);
            w.paragraph();
            w.setFontSize(12);
        }
        w.setTableBorder(style.barBorder);
        w.setFontBold(true);
        w.addTable(codecols::fitted(w, style.barFormat), u"", style.bars[i].captions);
        w.setFontBold(false);
        w.setTableBorder(style.barBorder);
        w.addTableCells(codecols::fitted(w, style.barFormat),
                        {style.bars[i].values(d, shippedTotal)});
    }
    w.setTableBorder(0);

    // Frame of the line area, down to the bottom limit.
    const int limit = w.pageHeight() - w.marginBottom();
    // Wherever the bars ended, the frame starts there; layouts should read lineTop rather than
    // reckon it from barsY.
    at.lineTop = w.currentY();
    w.drawLine(left, at.lineTop, frameRight, at.lineTop);
    if (style.frameSides) {
        w.drawLine(left, at.lineTop, left, limit);
        w.drawLine(frameRight, at.lineTop, frameRight, limit);
    }
    w.drawLine(left, limit, frameRight, limit);
    w.setCurrentY(w.currentY() + style.belowFrame);
    return at;
}

void keepCompanyBlock(docrun::Overlay& overlay, const Positions& at) {
    keepCompanyBlock(overlay, at.dateBoxLeft, at.addressTop);
}

// The block ends kBesideGap short of the date box: a box at 8800 leaves it room up to 8700. Its
// lower limit is the top of the address captions, without a gap.
void keepCompanyBlock(docrun::Overlay& overlay, int dateBoxLeft, int addressTop) {
    overlay.companyRight = dateBoxLeft - kBesideGap;
    overlay.companyBottom = addressTop;
}

// frameRight is reduced by the right margin as in draw(), so pass the style's own value, or the
// rule will not end at the frame's side.
void columnHeading(page::PageWriter& w, const QString& format, const QString& captions,
                   int frameRight) {
    w.setFontBold(true);
    w.addTable(format, u"", captions);
    w.setFontBold(false);
    w.drawLine(w.marginLeft(), w.currentY(), frameRight - w.marginRight(), w.currentY());
    w.setCurrentY(w.currentY() + 400);
}

}  // namespace head
