/*
 * Turns sales orders into printed pages, as order sheets or picking sheets, from a style record
 * that supplies the captions, column formats and row builders. begin() must come first: it works
 * out how low a row may end and forgets the title position of an earlier run. drawOrder() then
 * runs once per order and repeats head, rows and foot until the lines are used up. The heads leave
 * positions in members: the foot reads the top of the item area, and stamp() reads the title and
 * address positions. stamp() comes last, because the page count it writes is known once all pages
 * exist.
 */
#include "docprint/sopickprint/layouts/StandardOrderFrame.h"

#include <algorithm>
#include <cmath>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FootFit.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/sopickprint/layouts/OrderFrameParts.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

using namespace orderframe;

namespace {

// The telephone and the contact share the last line, two blanks apart, under the lines that
// customerLines() adds.
NullJoin billToBlock(const Recordset& c) {
    NullJoin j;
    customerLines(j, c).text(kCr);
    j.field(c.value(u"tel")).text(QStringLiteral("  "));
    j.field(c.value(u"contact"));
    return j;
}

// No ship-to name is an empty first line.
NullJoin shipToBlock(const Recordset& o) {
    NullJoin j;
    j.field(o.value(u"sadressname")).text(kCr);
    shipToLines(j, o);
    return j;
}

}  // namespace

// A fill width of 0 or less gives no leader and avoids the division by zero. With a text of 1000
// and a fill character of 144, (4460 - 1000 - 288) / 144 is 22.03, so 22 characters. A text of
// 4200 leaves -28, which rounds down to -1 and gives an empty string.
QString leader(int textWidth, int fillWidth, QChar fill) {
    if (fillWidth <= 0)
        return {};
    const int n = int(std::floor(double(4460 - textWidth - 2 * fillWidth) / fillWidth));
    return n < 1 ? QString() : QString(n, fill);
}

// The blank is added even when the leader comes out empty. It is not part of the width handed to
// leader(), but the two fill widths taken off there leave room for it in a fixed-pitch font.
QString OrderRowContext::filled(const QString& text, QChar fill) const {
    return text + u' ' + leader(writer.textWidth(text), writer.textWidth(QString(fill)), fill);
}

// The choice hangs on the flag drawOrder() sets once per order, the same one that skips lines with
// nothing on back order, so the quantity shown and the lines printed agree.
QVariant OrderRowContext::quantity(const Recordset& line) const {
    return docfmt::quantity(line.value(backOrder ? u"qbord" : u"qord"));
}

// The comparison is case-sensitive and takes no surrounding blanks: "M" or "m " counts as a plain
// line, as does a Null.
bool isMatrixLine(const Recordset& line) {
    const QVariant t = line.value(u"itype");
    if (t.isNull())
        return false;
    const QString s = t.toString();
    return s == u"m" || s == u"mp";
}

// Gives two cells, bill-to and ship-to. A Null ship-to name matches neither of the two special
// names, so the order's own address lines are printed under an empty first line. Without a
// customer, "same as bill to" has nothing to copy and both cells stay empty; with nullAsEmpty they
// do so even where the order names its own ship-to.
QStringList StandardOrderFrame::addressRow(const Recordset& order,
                                           const std::optional<Recordset>& customer,
                                           bool nullAsEmpty) {
    const QVariant name = order.value(u"sadressname");
    const bool none = !name.isNull() && name.toString() == head::kShipToNone;
    const bool same = !name.isNull() && name.toString() == head::kShipToSameAsBillTo;
    if (!customer) {
        // Nothing to bill to: an empty cell, and where the order names its own ship-to, that.
        if (nullAsEmpty || none || same)
            return {QString(), QString()};
        return {QString(), shipToBlock(order).take()};
    }
    const QString bill = billToBlock(*customer).take();
    if (none)
        return {bill, QString()};
    if (same)
        return {bill, bill};
    return {bill, shipToBlock(order).take()};
}

std::unique_ptr<OrderMarks> StandardOrderFrame::marks(DirectTable& db) const {
    // A grouped order's failing mark is repeated at once, five times more at most, whatever
    // failed but a key that names no row.
    if (m_style.grouped)
        return orderMarks(db, docrun::MarkRetry{6, 0, true, m_style.beforeMarkAttempt});
    return OrderLayout::marks(db);
}

Recordset StandardOrderFrame::selection(DirectTable& db, const PrintWindow& window) const {
    return m_style.generic ? openOrderSelection(db, window) : orderSelection(db, window);
}

// Prepares the writer and the members for one run; drawOrder() relies on the limit set here.
void StandardOrderFrame::begin(page::PageWriter& w, const LayoutContext& ctx) {
    m_company = ctx.company;
    if (m_style.generic)
        w.setMarginTop(300);
    if (m_style.grouped) {
        Connection& c = ctx.db.connection();
        // A query that yields no value is not taken for an empty table: the row is inserted on a
        // count of exactly 0.
        const std::optional<QVariant> rows =
            c.queryValue(QStringLiteral("SELECT COUNT(*) FROM config"));
        if (rows && rows->toInt() == 0)
            c.execute(QStringLiteral("INSERT INTO config (trdate, trno) VALUES (?, ?)"),
                      {ctx.now().date(), 0});
    }
    // A copy of the writer's font, changed to the row font and used for measuring alone, so the
    // writer's own font stays as it was.
    page::Font rowFont = w.font();
    rowFont.name = QStringLiteral("Courier New");
    rowFont.size = 12;
    rowFont.bold = false;
    const int bottom = w.pageHeight() - w.marginBottom();
    page::FontMetricsCache metrics;
    // The higher of two positions wins. With the bottom at 15000 and the default distances,
    // limitAbove gives 13400, while a row font 272 high gives 15000 - 1400 - 272 = 13328, so the
    // limit is 13328. With these defaults a line height over 200 lowers it. The result is narrowed
    // to 16 bits, so it has to stay within 32767.
    m_limit = qint16(
        qMin(bottom - m_style.limitAbove, bottom - m_style.footTop - metrics.lineHeight(rowFont)));
    // The first standard page head of the run sets it again.
    m_top.reset();
}

// The order matters beyond the look of the page: drawOrder() prints a matrix heading whenever the
// item number changes, so lines of one item that are not adjacent get their heading repeated. A
// style with its own reader has to keep them together.
Recordset StandardOrderFrame::lines(DirectTable& db, const Recordset& order) const {
    if (m_style.lines)
        return m_style.lines(db, order.value(u"invno"));
    return docquery::rows(
        db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY linenum, autonum"),
        {order.value(u"invno")});
}

void StandardOrderFrame::dateBox(page::PageWriter& w, const Recordset& o, int width,
                                 const QString& codeFormat) {
    const int right = w.pageWidth() - w.marginRight();
    // The order number's column holds it whole: the box grows to the left.
    const int code = codecols::width(w);
    const QString format = codecols::fitted(codeFormat, code);
    const int grown = codecols::growth(codeFormat, code);
    width += grown;
    // DATE|ORDER NO against the page's right margin; the rows keep room under their letters
    // for the rules drawn 100 and 50 above their ends, lower where the letters' descent
    // reaches there.
    const int boxLeft = right - width;
    // Kept for stamp(), as is the address top below: both bound the company block.
    m_dateBoxLeft = boxLeft;
    w.setCurrentX(boxLeft);
    const int boxTop = w.currentY();
    w.drawLine(boxLeft, boxTop, right, boxTop);
    const int captionsTop = w.currentY() + 350;
    w.setCurrentY(captionsTop);
    w.setTableBorder(0);
    w.setTableSpacing(0, 70);
    w.addTable(format, u"", u"DATE|ORDER NO;");
    w.setTableSpacing(0, 40);
    const int captionsRule = framerule::under(w, captionsTop, w.currentY() - 100);
    w.drawLine(boxLeft, captionsRule, right, captionsRule);
    const int valuesTop = w.currentY() + 250;
    w.setCurrentY(valuesTop);
    w.setCurrentX(right - 2880 - grown);
    NullJoin values(docfmt::date(o.value(u"invdate")));
    values.cell();
    values.field(o.value(u"invno"));
    w.addTableCells(format, {values.takeCells()});
    w.setTableSpacing(0, 0);
    w.setTextAlign(6);
    w.setCurrentY(w.currentY() - 50);
    const int boxBottom = framerule::under(w, valuesTop, w.currentY());
    w.drawLine(boxLeft, boxBottom, right, boxBottom);
    w.drawLine(boxLeft, boxTop, boxLeft, boxBottom);
    // Taken from the fitted format, so the divider follows the columns when the order number's
    // column has grown.
    const int divider = boxLeft + codecols::widths(format, code).value(0);
    w.drawLine(divider, boxTop, divider, boxBottom);
    w.drawLine(right, boxTop, right, boxBottom);
    w.setCurrentY(w.currentY() + 250);
    m_addressTop = w.currentY();
}

// The style flags are tested in turn and the first one set decides the head: generic goes before
// grouped, and grouped before numbered. Without any of them the standard head below is drawn.
void StandardOrderFrame::pageHead(page::PageWriter& w, const Recordset& o,
                                  const std::optional<Recordset>& customer,
                                  const OrderPageKind& kind) {
    if (m_style.generic) {
        genericHead(w, o, customer, kind);
        return;
    }
    if (m_style.grouped) {
        groupedHead(w, o, customer, kind);
        return;
    }
    if (m_style.numbered) {
        numberedHead(w, o, customer, kind);
        return;
    }
    const bool nullAsEmpty = m_style.nullAsEmpty;
    const int left = w.marginLeft();

    w.setFontBold(true);
    w.setFontName(QStringLiteral("Arial"));
    // The first page records where its title starts and later pages go back to that height.
    // stamp() uses one title position for every page, so the title must not move from page to
    // page.
    if (!m_top)
        m_top = w.currentY();
    else
        w.setCurrentY(*m_top);
    w.setFontSize(15);
    w.setTextAlign(8);
    w.text(kind.title + kCr);
    w.paragraph();
    m_titleX = w.currentX();
    m_titleY = w.currentY();
    w.setFontBold(false);
    w.setFontName(QStringLiteral("Courier New"));
    w.setFontSize(10);
    w.paragraph();
    w.setFontSize(12);

    dateBox(w, o);

    w.setTableBorder(0);
    w.setCurrentX(left);
    w.addTableCells(kAddressFormat, {accountCaptions(o)});
    w.addTableCells(kAddressFormat, {addressRow(o, customer, nullAsEmpty)});

    termsAndFrame(w, o, kind);
}

// Lines are ruled to the letter width less the right margin, not to the writer's page width, as in
// itemArea() and pageFoot(). The lower rule is drawn after the captions, since their row decides
// its height.
void StandardOrderFrame::termsAndFrame(page::PageWriter& w, const Recordset& o,
                                       const OrderPageKind& kind) {
    const int left = w.marginLeft();
    const int fixedRight = kLetterWidth - w.marginRight();
    // The terms box at a fixed height, whatever the addresses took.
    const int barTop = termsTop(w.currentY());
    w.setCurrentY(barTop);
    w.drawLine(left, barTop, fixedRight, barTop);
    w.setCurrentY(w.currentY() + 430);
    w.setTableBorder(0);
    w.addTable(codecols::fitted(w, kTermsFormat), u"",
               u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE;");
    const int barBottom = w.currentY();
    w.drawLine(left, barBottom, fixedRight, barBottom);
    w.drawLine(left, barTop, left, barBottom);
    w.drawLine(fixedRight, barTop, fixedRight, barBottom);
    w.setCurrentY(w.currentY() + 300);
    w.addTableCells(codecols::fitted(w, kTermsFormat), {head::orderBarCells(o, QString())});
    itemArea(w, kind, true);
}

void StandardOrderFrame::itemArea(page::PageWriter& w, const OrderPageKind& kind, bool framed) {
    const int left = w.marginLeft();
    const int fixedRight = kLetterWidth - w.marginRight();
    const int bottom = w.pageHeight() - w.marginBottom();
    // pageFoot() draws the column dividers down from here, so the item area has to be laid out
    // before the foot of the same page.
    m_itemTop = w.currentY();
    w.drawLine(left, m_itemTop, fixedRight, m_itemTop);
    if (framed) {
        w.drawLine(left, m_itemTop, left, bottom);
        w.drawLine(fixedRight, m_itemTop, fixedRight, bottom);
        w.drawLine(left, bottom, fixedRight, bottom);
    }
    w.setCurrentY(w.currentY() + 430);
    w.addTable(kind.headingFormat, u"", kind.headingCaptions);
    w.drawLine(left, w.currentY(), fixedRight, w.currentY());
    w.setCurrentY(w.currentY() + 400);
    w.setTableBorder(0);
}

void StandardOrderFrame::pageFoot(page::PageWriter& w, const OrderPageKind& kind,
                                  const OrderFootCall& call) {
    if (!kind.foot)
        return;
    const OrderFoot& foot = *kind.foot;
    if (foot.lastPageOnly && !call.lastPage)
        return;
    // A foot of its own also draws with no bottom margin, and the margin is put back afterwards so
    // that the next page's rows keep their room.
    if (foot.draw) {
        const double bottomMargin = w.marginBottom();
        w.setMarginBottom(0);
        foot.draw(w, call);
        w.setMarginBottom(bottomMargin);
        return;
    }
    const int left = w.marginLeft();
    // Read before the margin is set to 0; read later, it would put the foot rule and the dividers
    // too low by the whole bottom margin.
    const int bottom = w.pageHeight() - w.marginBottom();
    const int rule = bottom - 1400;
    // The foot is a band of fixed place: nothing of it flows onto a page of its own.
    const double bottomMargin = w.marginBottom();
    w.setMarginBottom(0);

    w.setCurrentX(kLetterWidth - 4000 - left - w.marginRight());
    w.setCurrentY(rule);
    if (foot.rule)
        w.drawLine(left, rule, kLetterWidth - w.marginRight(), rule);
    // A divider is picked out by its offset, not its index: the one whose offset equals toBottom
    // runs on to the bottom limit and the others stop at the foot rule.
    for (int x : foot.dividers)
        w.drawLine(left + x, m_itemTop, left + x, x == foot.toBottom ? bottom : rule);
    w.setCurrentY(rule + foot.totalsBelow);
    w.setTextAlign(2);
    // Each row on its line, its amount whole: smaller where a large one would not fit.
    for (const OrderFoot::Total& t :
         foot.totals ? foot.totals(call.order) : std::vector<OrderFoot::Total>{}) {
        w.setFontBold(t.bold);
        headfit::figures(w, foot.totalsFormat, {t.label, t.amount});
        w.setFontBold(false);
    }
    if (foot.remark) {
        const QString remark = foot.remark(call);
        w.setTextAlign(0);
        // The remark keeps above the packer's line the grouped styles stamp under the foot,
        // smaller where it needs more lines than its box has.
        int end = bottom - 50;
        if (m_style.grouped) {
            const double size = w.fontSize();
            w.setFontSize(10);
            // Mirrors the height at which stamp() sets the signature line, measured at the same
            // font size 10. A change to the size or place there has to be made here too, or a long
            // remark can run into that line.
            end = std::min(end, footfit::lowest(w) - w.textHeight(QStringLiteral(" ")) -
                                    framerule::kClearance);
            w.setFontSize(size);
        }
        // The box starts 150 under the foot rule. Without the grouped limit it is 1200 high, from
        // bottom - 1250 to bottom - 50.
        w.boxText(remark, left + 400, bottom - 1250, 6000, end - (bottom - 1250));
    }
    w.setMarginBottom(bottomMargin);
}

// Prints one order from the current record of lines to its end. An order without printable lines
// still gets one page with head and foot, because the loop draws the head before it looks at a
// line.
void StandardOrderFrame::drawOrder(page::PageWriter& w, const Recordset& order, Recordset& lines,
                                   const std::optional<Recordset>& customer, bool picking) {
    const OrderPageKind& kind = picking ? m_style.picking : m_style.order;
    // A type of 0 alone makes an ordinary order; a Null type counts as a back order, like any
    // other number.
    const QVariant type = order.value(u"ordtype");
    double totalQty = 0;
    Money orderTotal;
    OrderRowContext rc{w, type.isNull() || type.toDouble() != 0, m_style.nullAsEmpty, &totalQty,
                       &orderTotal};
    // Every order starts on a fresh page: a document of its own, or a new page of the run's.
    bool firstPage = true;
    m_pageNo = 0;
    // The rows end above the foot: one of several lines that would reach it goes, as it was
    // made, to the top of the next page.
    const int rowsEnd = w.pageHeight() - w.marginBottom() - m_style.footTop - framerule::kClearance;
    // A row already built that did not fit. Its cells are kept and not built again, since a
    // builder that adds to totalQty or orderTotal would count the row twice. consumed tells
    // whether the row used up its line.
    struct Carried {
        QString format;
        QStringList body;
        bool consumed = true;
    };
    std::optional<Carried> carried;
    for (;;) {
        if (!firstPage)
            w.newPage();
        firstPage = false;
        pageHead(w, order, customer, kind);
        const int rowsTop = w.currentY();
        // Empty at the start of each page, so a matrix item that runs on gets its heading again.
        // Plain rows do not clear it.
        QString lastItemNo;
        bool more = false;
        if (carried) {
            w.addTableCells(carried->format, {carried->body});
            if (carried->consumed)
                lines.moveNext();
            else
                lastItemNo = lines.text(u"itemno");  // a matrix heading: its cells follow
            carried.reset();
        }
        while (!lines.eof()) {
            if (rc.backOrder && lines.toDouble(u"qbord") <= 0) {
                lines.moveNext();
                continue;
            }
            bool consumed = true;
            QStringList body;
            QString format = kind.rowFormat;
            // A matrix line of a new item takes two passes: the first prints the heading and
            // leaves the record where it is, the second finds the same item number and prints the
            // cells. A kind with matrixHeading must therefore set matrixCell as well, since
            // calling an empty std::function throws. Without matrixHeading, matrix lines print as
            // plain rows.
            if (kind.matrixHeading && isMatrixLine(lines)) {
                const QString item = lines.text(u"itemno");
                if (item != lastItemNo) {
                    body = kind.matrixHeading(lines, rc);
                    lastItemNo = item;
                    consumed = false;
                } else {
                    body = kind.matrixCell(lines, rc);
                    if (!kind.matrixCellFormat.isEmpty())
                        format = kind.matrixCellFormat;
                }
            } else {
                body = kind.plainRow(lines, rc);
            }
            const bool ruled = kind.ruleBeforePlain && !(kind.matrixHeading && isMatrixLine(lines));
            // The first row under the head is never carried over; otherwise a row taller than the
            // whole area would move from page to page without end. The 115 is counted because a
            // ruled row starts that much lower.
            if (w.currentY() > rowsTop &&
                w.currentY() + (ruled ? 115 : 0) + w.rowHeight(format, body) > rowsEnd) {
                carried = Carried{format, body, consumed};
                more = true;
                break;
            }
            if (ruled) {
                // The rule between rows runs in the gap over the row, clear of its letters.
                w.setCurrentY(w.currentY() + 115);
                // After a row ending at 8000 the rule stands at 8100 and the next row starts at
                // 8115.
                w.drawLine(w.marginLeft(), w.currentY() - 15, w.pageWidth() - w.marginRight(),
                           w.currentY() - 15);
            }
            w.addTableCells(format, {body});
            if (consumed)
                lines.moveNext();
            // A second test, after printing: a row may fit above the foot and still end below the
            // limit. A matrix heading that ends the page has not used its line, so more is true
            // and the next page opens with the heading again.
            if (w.currentY() > m_limit) {
                more = !lines.eof();
                break;
            }
        }
        pageFoot(w, kind, {order, !more, totalQty, orderTotal});
        if (!more)
            return;
    }
}

// Has to run after the last order, because the totals in "n/N" come from the finished page count.
// The positions are those the last page head left, applied to every page.
void StandardOrderFrame::stamp(page::PageWriter& w, const LayoutContext& ctx) {
    if (m_style.numbered)
        return;
    if (m_style.grouped) {
        const int count = w.pageCount();
        const double bottomMargin = w.marginBottom();
        for (int n = 1; n <= count; ++n) {
            w.startOverlay(n);
            w.setFontSize(10);
            // In the room the head left after "Page: ", smaller where a count of more pages
            // than it holds needs it.
            w.setTextAlign(6);
            w.boxText(QStringLiteral("%1/%2").arg(n).arg(count), m_titleX, m_titleY, m_pageRoom,
                      w.textHeight(QStringLiteral("0")));
            // The signature line stands on the last line over the sheet's margin, under the
            // foot band (drawn with no bottom margin, so that it stays on its page).
            w.setMarginBottom(0);
            w.setCurrentY(footfit::lowest(w) - w.textHeight(QStringLiteral(" ")));
            w.setCurrentX(w.marginLeft() + 100);
            // Left-aligned, so that it starts where it is placed.
            w.setTextAlign(6);
            w.setFontBold(true);
            w.text(QStringLiteral("PACKED BY ") + QString(35, u'_'));
            w.setFontBold(false);
            w.setMarginBottom(bottomMargin);
            w.endOverlay();
        }
        return;
    }
    if (m_style.generic) {
        const int count = w.pageCount();
        for (int n = 1; n <= count; ++n) {
            w.startOverlay(n);
            w.setFontSize(10);
            w.setTextAlign(8);
            w.setCurrentX(m_titleX);
            w.setCurrentY(m_titleY);
            w.paragraph(QStringLiteral("Page: %1/%2").arg(n).arg(count));
            w.endOverlay();
        }
        return;
    }
    const QDateTime now = ctx.now();
    docrun::Overlay overlay;
    overlay.pageLabel = QPoint(m_titleX, m_titleY);
    // The top margin stands in where no page head was drawn and so no title height was recorded.
    overlay.headerTop = m_top.value_or(w.marginTop());
    head::keepCompanyBlock(overlay, m_dateBoxLeft, m_addressTop);
    docrun::finishPages(
        w, ctx.company, overlay,
        docfmt::date(now.date()) + QStringLiteral("  ") + docfmt::time(now) + QStringLiteral("  "));
}
